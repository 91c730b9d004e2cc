/*
 * Hosts the window of an instant-messaging module and turns requests that arrive as window
 * messages into calls on that module. WindowProc takes the WM_FRIEND_ range out of normal dispatch
 * and hands it to HandleRequest, which moves, shows or hides the window, or calls the module. A
 * chat request carries only a user id, so QueueChat has to store the name under m_ChatLock before
 * the request is posted. Layout and requests work without a module too: they test the pointer and
 * do nothing with it when it is null.
 */
#include "lobby/services/DlgFriend.h"

#include "lobby/core/settings/GlobalSettings.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/User.h"
#include "platform/user/VirtualKeys.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 500;
constexpr COLORREF kSkinColour = RGB(49, 138, 228);
constexpr COLORREF kKey = RGB(255, 0, 255);

// The static local runs the registration once, however many dialogs are constructed.
void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_FRIEND;
        t.caption = "好友聊天";
        t.fontFace = "MS Shell Dlg";
        t.fontPoints = 8;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.cx = 162;
        t.cy = 309;
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

// The range takes in WM_CHAR as well as key-down and key-up, so the Escape and Enter tests below
// catch each stage of a key press.
bool IsKeyMessage(UINT message) {
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

} // namespace

CDlgFriend::CDlgFriend(CWnd* parent) : CSkinDialog(IDD_FRIEND, parent) {
    // The base receives only the template's number, so the template must be registered before the
    // window is created from it.
    RegisterTemplate();
}

CDlgFriend::~CDlgFriend() {
    m_Helper.Release();
}

BOOL CDlgFriend::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    m_imgSide.LoadImage(g_GlobalSettings.GetSkinPath("\\Common\\BG_FRIEND_HIDE.BMP"));
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetSkinColor(kSkinColour, 0);
    return TRUE;
}

BOOL CDlgFriend::LoadModule() {
    // A module already present is kept. After a failure the next call tries again, provided the
    // pointer is still null.
    if (m_Helper.GetModule() == nullptr && !m_Helper.Create()) {
        return FALSE;
    }
    return m_Helper.GetModule() != nullptr ? TRUE : FALSE;
}

BOOL CDlgFriend::LogonModule(DWORD userID, LPCSTR password, IYixModuleNotify* notify,
                             const tagYixProxyInfo& proxy) {
    if (!LoadModule()) {
        return FALSE;
    }
    // The lobby keeps no separate instant-messaging password: the log-on password serves (flag 0).
    const std::string id = std::to_string(userID);
    return m_Helper.GetModule()->Logon(this, notify, id.c_str(), password, 1, 0, 0, &proxy, 0) != 0 ? TRUE
                                                                                                    : FALSE;
}

void CDlgFriend::LayoutModule() {
    IYixModuleCtrl* module = m_Helper.GetModule();
    // WM_SIZE can arrive before the module is loaded, so a missing module or window simply means
    // there is nothing to lay out.
    if (module == nullptr || m_hWnd == nullptr) {
        return;
    }
    RECT client{};
    GetClientRect(&client);
    module->MoveWindow(0, -GetYExcursionPos(), client.right, client.bottom);
}

void CDlgFriend::MoveToPoint(int x, int y) {
    // The point is on the window's right edge, 290 pixels below its top: (1000, 700) gives left
    // 800 and top 410.
    MoveWindow(x - kWidth, y - 290, kWidth, kHeight, TRUE);
    // A move that leaves the size unchanged sends no WM_SIZE, so the layout can't be left to
    // OnSize.
    LayoutModule();
    Invalidate(FALSE);
}

void CDlgFriend::OnSize(UINT nType, int cx, int cy) {
    LayoutModule();
    CSkinDialog::OnSize(nType, cx, cy);
}

void CDlgFriend::OnPaint() {
    PAINTSTRUCT ps{};
    const HDC window = ::BeginPaint(m_hWnd, &ps);
    RECT client{};
    GetClientRect(&client);
    const HBRUSH back = CreateSolidBrush(GetSkinColor());
    FillRect(window, &client, back);
    DeleteObject(back);
    if (!m_imgSide.IsNull()) {
        CDC dc(window);
        // Only the left half of the bitmap is drawn: one 40 pixels wide gives a strip 20 wide,
        // starting halfway down the client area.
        const int half = m_imgSide.GetWidth() / 2;
        m_imgSide.DrawImageTrans(&dc, kKey, 0, client.bottom / 2, half, m_imgSide.GetHeight(), 0, 0, half,
                                 m_imgSide.GetHeight());
    }
    ::EndPaint(m_hWnd, &ps);
}

void CDlgFriend::QueueChat(DWORD userID, LPCSTR userName) {
    std::lock_guard<std::mutex> guard(m_ChatLock);
    // The name is copied, so the caller's buffer may go once this returns. It is cut to 31 bytes,
    // and null becomes an empty name.
    m_PendingChats.emplace_back(userID,
                                userName != nullptr ? std::string(userName).substr(0, 31) : std::string());
}

BOOL CDlgFriend::HandleRequest(UINT message, WPARAM wParam, LPARAM lParam) {
    IYixModuleCtrl* module = m_Helper.GetModule();
    switch (message) {
    case WM_FRIEND_IDLE:
        return TRUE;
    case WM_FRIEND_OPEN_CHAT: {
        std::string name;
        {
            // The lock covers only the search and removal. OpenChat runs after it is released, so
            // a thread in QueueChat never waits for the module.
            std::lock_guard<std::mutex> guard(m_ChatLock);
            // The oldest entry for the user is taken, so two requests for one id use their names
            // in the order queued. With no entry the chat opens under an empty name.
            const auto found = std::find_if(m_PendingChats.begin(), m_PendingChats.end(),
                                            [wParam](const auto& chat) { return chat.first == wParam; });
            if (found != m_PendingChats.end()) {
                name = found->second;
                m_PendingChats.erase(found);
            }
        }
        if (module != nullptr) {
            module->OpenChat(static_cast<DWORD>(wParam), name.c_str());
        }
        return TRUE;
    }
    case WM_FRIEND_SHOW_MESSAGE:
        if (module != nullptr) {
            module->ShowPendingMessage();
        }
        return TRUE;
    case WM_FRIEND_MOVE:
        if (m_hWnd != nullptr && lParam != 0) {
            // Screen points left of or above the first screen are negative.
            MoveToPoint(static_cast<short>(LOWORD(wParam)), static_cast<short>(HIWORD(wParam)));
        } else if (m_hWnd != nullptr) {
            LayoutModule();
        }
        return TRUE;
    case WM_FRIEND_SHOW:
        // Any value other than 5 and 0 changes nothing, yet still counts as handled.
        if (m_hWnd != nullptr && wParam == 5) {
            ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
            ShowWindow(SW_SHOW);
        } else if (m_hWnd != nullptr && wParam == 0) {
            ShowWindow(SW_HIDE);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT CDlgFriend::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The five request numbers are consecutive, WM_USER + 45 to + 49. A new request outside that
    // run would go to the base class unless this test is widened.
    if (message >= WM_FRIEND_IDLE && message <= WM_FRIEND_SHOW) {
        HandleRequest(message, wParam, lParam);
        return 0;
    }
    return CSkinDialog::WindowProc(message, wParam, lParam);
}

BOOL CDlgFriend::OnEraseBkgnd(CDC*) {
    // Reports the background as erased, which avoids flicker; OnPaint fills the whole client area
    // itself.
    return TRUE;
}

BOOL CDlgFriend::PreTranslateMessage(MSG* pMsg) {
    // Only key messages carry key codes: a mouse or timer message whose first parameter happens to
    // be 13 or 27 is not a key.
    if (IsKeyMessage(pMsg->message) && pMsg->wParam == VK_ESCAPE) {
        return TRUE;
    }
    if (IsKeyMessage(pMsg->message) && pMsg->wParam == VK_RETURN) {
        // The hook's answer is dropped and TRUE returned, so Enter never reaches the dialog's
        // default-button handling.
        m_Helper.PreTranslateMessage(pMsg);
        return TRUE;
    }
    if (m_Helper.GetModule() != nullptr) {
        return m_Helper.PreTranslateMessage(pMsg);
    }
    return CSkinDialog::PreTranslateMessage(pMsg);
}
