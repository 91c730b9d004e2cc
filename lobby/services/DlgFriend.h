#pragma once
// The friend window (dialog 385, "好友聊天") on the instant-messaging thread: the host of the
// module's window, hidden until the main window places and shows it. Escape never closes it and
// Enter goes to the module's hook only.

#include "lobby/services/YixModuleCtrlHelper.h"
#include "platform/skin/ImageEx.h"
#include "platform/skin/SkinDialog.h"

#include <deque>
#include <mutex>
#include <string>
#include <utility>

constexpr UINT IDD_FRIEND = 385;

// Requests to the friend window, posted to it (or, before it exists, to its thread).
constexpr UINT WM_FRIEND_IDLE = WM_USER + 45;
constexpr UINT WM_FRIEND_OPEN_CHAT = WM_USER + 46; // wParam the user id
constexpr UINT WM_FRIEND_SHOW_MESSAGE = WM_USER + 47;
constexpr UINT WM_FRIEND_MOVE =
    WM_USER + 48; // wParam screen point (signed x low, y high); lParam 0: lay out only
constexpr UINT WM_FRIEND_SHOW = WM_USER + 49; // wParam 5 shows top-most, 0 hides

class CDlgFriend : public CSkinDialog {
public:
    explicit CDlgFriend(CWnd* parent);
    ~CDlgFriend() override;

    // Loads the module (once); 1 when it is there.
    BOOL LoadModule();
    // Loads the module and logs it on for the user through the proxy; 1 when the module took the
    // log-on.
    BOOL LogonModule(DWORD userID, LPCSTR password, IYixModuleNotify* notify, const tagYixProxyInfo& proxy);
    // Releases the module (on the thread that loaded it).
    void ReleaseModule() { m_Helper.Release(); }
    IYixModuleCtrl* GetModule() const { return m_Helper.GetModule(); }

    // The name of a chat request goes with its user id, from any thread, before the request is
    // posted; the request takes it back out.
    void QueueChat(DWORD userID, LPCSTR userName);
    // Carries out one request; TRUE for the five requests, whatever their effect.
    BOOL HandleRequest(UINT message, WPARAM wParam, LPARAM lParam);

    // The window at (x - 200, y - 290), 200 x 500, with the module's window laid out again.
    void MoveToPoint(int x, int y);
    // The module's window over the client area, under the skinned caption.
    void LayoutModule();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnClose() override { ShowWindow(SW_HIDE); }
    void OnOK() override {}
    void OnCancel() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CYixModuleCtrlHelper m_Helper;
    CImageEx m_imgSide;
    std::mutex m_ChatLock;
    std::deque<std::pair<DWORD, std::string>> m_PendingChats;
};
