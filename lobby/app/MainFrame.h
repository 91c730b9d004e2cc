#pragma once
// The lobby's one top-level window: hidden until a log-on exists, with the lobby's icon in the
// tray, the boss key that hides the whole lobby, the exit page on close, and the settings saved
// when its window goes.

#include "lobby/app/TrayIcon.h"
#include "lobby/logon/LogonRoadWnd.h"
#include "platform/skin/SkinFrameWnd.h"

#include <memory>

constexpr UINT WM_TRAY_NOTIFY = WM_USER + 10;
constexpr UINT TRAY_ICON_ID = 10;
constexpr int BOSS_KEY_ID = 256;
constexpr UINT_PTR TIMER_TRAY_FLASH = 12;
constexpr LPCSTR MAIN_WINDOW_CLASS = "ZebuloMainWndClass";

class CMainFrame : public CSkinFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)

public:
    CMainFrame();
    ~CMainFrame() override;

    // The tray notice of the instant-messaging window: kind 0 the message icon (flashing), kind 2
    // the sender's avatar, any other kind the normal icon.
    void ShowTrayNotice(int kind, int avatarIndex);

    bool IsTrayIconShown() const { return m_TrayIcon.IsShown(); }
    bool IsNoticePending() const { return m_bNoticePending != 0; }
    const RECT& PageRect() const { return m_rcPage; }

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnClose() override;
    void OnHotKey(UINT nHotKeyId, UINT nKey1, UINT nKey2) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    // The props client hears when the lobby becomes active.
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;
    void OnNcDestroy() override;
    LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnCopyData(WPARAM wParam, LPARAM lParam);
    LRESULT OnTaskbarCreated(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The lobby counts as logged on once the settings object holds a logged-on user.
    static bool IsLoggedOn();
    void ShowNormalTrayIcon();

    HICON m_hNormalIcon = nullptr;
    HICON m_hMessageIcon = nullptr;
    HICON m_hAvatarIcon = nullptr; // the last avatar a notice showed
    CTrayIcon m_TrayIcon{TRAY_ICON_ID};
    int m_bNoticePending = 0;
    RECT m_rcPage{};
    bool m_bFlashToggle = false;
    // The log-on road, until the control bar's lobby view takes it over.
    std::unique_ptr<CLogonRoadWnd> m_pLogonRoad;
};
