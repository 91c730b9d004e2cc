#pragma once
// The lobby's one top-level window: hidden until a log-on exists, with the lobby's icon in the
// tray, the boss key that hides the whole lobby, the exit page on close, and the settings saved
// when its window goes.

#include "lobby/app/TrayIcon.h"
#include "lobby/bar/DlgControlBar.h"
#include "lobby/core/navigation/NavigationDlg.h"
#include "platform/skin/SkinFrameWnd.h"

constexpr UINT WM_TRAY_NOTIFY = WM_USER + 10;
constexpr UINT TRAY_ICON_ID = 10;
constexpr int BOSS_KEY_ID = 256;
constexpr UINT_PTR TIMER_TRAY_FLASH = 12;
constexpr LPCSTR MAIN_WINDOW_CLASS = "ZebuloMainWndClass";
// The main window's own messages: the first three come from its caption's close, menu and service
// buttons.
constexpr UINT WM_MAIN_QUIT = WM_SKINFRAME_QUIT;
constexpr UINT WM_MAIN_WEB_MENU = WM_SKINFRAME_MENU;
constexpr UINT WM_MAIN_SERVICE_MENU = WM_SKINFRAME_SERVICE;
constexpr UINT WM_MAIN_MY_INFO = WM_USER + 164;

namespace lobby {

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
    CDlgControlBar& ControlBar() { return m_ControlBar; }
    CNavigationDlg& NavigationBar() { return m_NavigationDlg; }

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMove(int x, int y) override;
    void OnClose() override;
    void OnHotKey(UINT nHotKeyId, UINT nKey1, UINT nKey2) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    // The props client hears when the lobby becomes active.
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;
    void OnNcDestroy() override;
    LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnCopyData(WPARAM wParam, LPARAM lParam);
    LRESULT OnTaskbarCreated(WPARAM wParam, LPARAM lParam);
    LRESULT OnDockFriends(WPARAM wParam, LPARAM lParam);
    LRESULT OnQuitRequest(WPARAM wParam, LPARAM lParam);
    LRESULT OnWebMenu(WPARAM wParam, LPARAM lParam);
    LRESULT OnServiceMenu(WPARAM wParam, LPARAM lParam);
    LRESULT OnMyInfo(WPARAM wParam, LPARAM lParam);
    // A room link of a page in the lobby view (WM_PAGE_ENTER_ROOM): the control bar enters it.
    LRESULT OnPageEnterRoom(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeferredDelete(WPARAM wParam, LPARAM lParam);
    LRESULT OnYixNewMessage(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The lobby view's logged-on flag: set when the game list completed, cleared by the log-out (the
    // logged-on record outlives a log-out, so it tells nothing).
    bool IsLoggedOn() const;
    void ShowNormalTrayIcon();
    // The log-on window to the front, restored, while nobody is logged on.
    void BringLogonWindowForward();
    // Tells the instant-messaging thread to show (5) or hide (0) its window, when it runs.
    void PostFriendShow(WPARAM how);

    HICON m_hNormalIcon = nullptr;
    HICON m_hMessageIcon = nullptr;
    HICON m_hAvatarIcon = nullptr; // the last avatar a notice showed
    CTrayIcon m_TrayIcon{TRAY_ICON_ID};
    int m_bNoticePending = 0;
    CNavigationDlg m_NavigationDlg;
    CDlgControlBar m_ControlBar;
    RECT m_rcPage{};
    bool m_bFlashToggle = false;
};

} // namespace lobby
