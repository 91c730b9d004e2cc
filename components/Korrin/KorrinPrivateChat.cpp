/*
 * Runs one private chat window from its first opening until its object goes. Open builds the
 * window once and then only shows it again. Messages come in through the object pointer kept in
 * GWLP_USERDATA, go to OnMessage, and from there to LayOut or SendTyped. The input box is
 * subclassed so that its keys become ordinary commands of the window, and a typed line leaves
 * through the m_Send callback. Closing merely hides the window; only its destruction drops the
 * view and the handle, after which Open starts afresh.
 */
#include "components/Korrin/KorrinPrivateChat.h"

#include "components/FilledPaint.h"
#include "components/Korrin/ChatChannelData.h"
#include "components/Korrin/KorrinChatView.h"
#include "components/ModuleWindowClass.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/ControlWindow.h"
#include "platform/controls/EditTypes.h"
#include "platform/user/Focus.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowProc.h"
#include "platform/user/WindowState.h"
#include "platform/user/WindowTree.h"

#include <algorithm>

namespace {

constexpr COLORREF kBack = RGB(226, 239, 252);
constexpr COLORREF kViewBack = RGB(35, 112, 162);
constexpr int kWidth = 380;
constexpr int kHeight = 320;
constexpr int kPad = 6;
constexpr int kRow = 24;
constexpr int kButton = 56;
// The limit set on the box; SendTyped's buffer is two bytes larger, so a full line and its closing
// zero fit.
constexpr int kMaxText = 250;

// The Edit class's own procedure, shared by the boxes of all chat windows; InputProc passes on to
// it whatever it does not take itself.
WNDPROC g_EditProc = nullptr;

// The box sends on Enter and hides its window on Esc, as the room's own input does.
LRESULT CALLBACK InputProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        const HWND window = GetParent(hwnd);
        if (wParam == VK_RETURN) {
            // Posted, not sent, so the box has finished with the key before the window acts. The
            // command looks just like a click on the button.
            PostMessage(window, WM_COMMAND, MAKEWPARAM(IDC_KORRIN_PRIVATE_SEND, BN_CLICKED), 0);
        } else {
            PostMessage(window, WM_CLOSE, 0, 0);
        }
        return 0;
    }
    // The same keys arrive a second time as characters (27 is Esc); they are dropped here so that
    // the Edit procedure never sees them.
    if (message == WM_CHAR && (wParam == '\r' || wParam == '\n' || wParam == 27)) {
        return 0;
    }
    return CallWindowProc(g_EditProc, hwnd, message, wParam, lParam);
}

} // namespace

CKorrinPrivateChat::CKorrinPrivateChat(DWORD userKey, std::string name, std::string programFolder,
                                       std::function<int(DWORD, const std::string&)> send)
    : m_dwUserKey(userKey), m_strName(std::move(name)), m_strProgramFolder(std::move(programFolder)),
      m_Send(std::move(send)) {}

CKorrinPrivateChat::~CKorrinPrivateChat() {
    if (m_pView != nullptr) {
        m_pView->Release();
    }
    if (m_hWnd != nullptr && IsWindow(m_hWnd)) {
        // Cleared before the window is destroyed: WM_DESTROY then goes to the default procedure.
        // Otherwise OnMessage would release the view a second time.
        SetWindowLongPtr(m_hWnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hWnd);
    }
}

bool CKorrinPrivateChat::Open(HWND owner) {
    // A window that was only hidden skips all of this and comes back with its conversation.
    if (m_hWnd == nullptr || !IsWindow(m_hWnd)) {
        m_hWnd = nullptr;
        m_pView = nullptr;
        platform::EnsureControlClasses();
        if (!RegisterUserDataWindowClass<CKorrinPrivateChat>(KORRIN_PRIVATE_CLASS)) {
            return false;
        }
        // Owned by the first window of the owner chain: a user card that asked for the chat closes
        // right after, and would take an owned window with it.
        HWND top = owner != nullptr ? GetAncestor(owner, GA_ROOT) : nullptr;
        for (HWND next = top != nullptr ? GetWindow(top, GW_OWNER) : nullptr; next != nullptr;
             next = GetWindow(top, GW_OWNER)) {
            top = next;
        }
        // Without an owner the window is centred on the screen instead.
        RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (top != nullptr) {
            GetWindowRect(top, &around);
        }
        // Centred, but never left of 0: an owner from 100 to 900 gives 100 + (800 - 380) / 2 =
        // 310, one from 0 to 200 gives -90, raised to 0.
        const int x = std::max(around.left + (around.right - around.left - kWidth) / 2, 0);
        const int y = std::max(around.top + (around.bottom - around.top - kHeight) / 2, 0);
        const std::string title = "与 [ " + m_strName + " ] 私聊";
        m_hWnd = CreateWindowEx(0, KORRIN_PRIVATE_CLASS, title.c_str(),
                                WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, x, y, kWidth, kHeight,
                                top, nullptr, nullptr, nullptr);
        if (m_hWnd == nullptr) {
            return false;
        }
        // From here on messages reach OnMessage; those sent while the window was being created
        // went to the default procedure.
        SetWindowLongPtr(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_pView = CKorrinChatView::Create(nullptr, m_hWnd, m_strProgramFolder.c_str());
        if (m_pView != nullptr) {
            m_pView->SetBackColor(kViewBack);
            const tagChatViewFormat format{1, 0xFFFFFF};
            m_pView->SetTextFormat(&format);
        }
        // The id travels in the menu argument, as is usual for a child window; GetDlgItem finds
        // the box by it later.
        const HWND input = CreateWindowEx(
            0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 10, 10, m_hWnd,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_KORRIN_PRIVATE_INPUT)), nullptr, nullptr);
        SendMessage(input, EM_LIMITTEXT, kMaxText, 0);
        const auto previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(input, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&InputProc)));
        if (g_EditProc == nullptr) {
            g_EditProc = previous;
        }
        CreateWindowEx(0, "Button", "发送", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 10, 10, m_hWnd,
                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_KORRIN_PRIVATE_SEND)), nullptr,
                       nullptr);
        // The children were made with a dummy size, and the window's first sizes came before they
        // existed, so the layout is done once by hand.
        RECT client{};
        GetClientRect(m_hWnd, &client);
        LayOut(client.right, client.bottom);
    }
    ShowWindow(m_hWnd, SW_SHOW);
    SetActiveWindow(m_hWnd);
    SetFocus(GetDlgItem(m_hWnd, IDC_KORRIN_PRIVATE_INPUT));
    return true;
}

// With a client area of 380 x 300 the lower row starts at 300 - 6 - 24 = 270, the view is 368 x
// 258, the box 306 wide and the button starts at 318. The lower bounds keep sizes and places
// positive in a very small window.
void CKorrinPrivateChat::LayOut(int width, int height) {
    const int bottom = std::max(height - kPad - kRow, kPad);
    if (m_pView != nullptr) {
        MoveWindow(m_pView->Window(), kPad, kPad, std::max(width - 2 * kPad, 10),
                   std::max(bottom - 2 * kPad, 10), TRUE);
    }
    MoveWindow(GetDlgItem(m_hWnd, IDC_KORRIN_PRIVATE_INPUT), kPad, bottom,
               std::max(width - 3 * kPad - kButton, 10), kRow, TRUE);
    MoveWindow(GetDlgItem(m_hWnd, IDC_KORRIN_PRIVATE_SEND), std::max(width - kPad - kButton, kPad), bottom,
               kButton, kRow, TRUE);
}

// The text goes to the view as it is, so callers must escape what a user wrote. Without a view, as
// before the first Open, the line is dropped.
void CKorrinPrivateChat::AddLine(const std::string& html) {
    if (m_pView != nullptr) {
        m_pView->AppendHtml(html.c_str(), TRUE, CKorrinChatView::kPrivateLine);
    }
}

void CKorrinPrivateChat::PeerLeft() {
    // This is the value IsLive tests. It also covers a window made anew later, whose box and
    // button start enabled: SendTyped still refuses.
    m_dwUserKey = 0xFFFFFFFF;
    AddLine("<font color='#ffff00'>[ " + korrin::EscapeText(m_strName) +
            " ] 已经离开房间，不能再给他发私聊信息。</font>");
    if (m_hWnd != nullptr) {
        EnableWindow(GetDlgItem(m_hWnd, IDC_KORRIN_PRIVATE_INPUT), FALSE);
        EnableWindow(GetDlgItem(m_hWnd, IDC_KORRIN_PRIVATE_SEND), FALSE);
    }
}

void CKorrinPrivateChat::SendTyped() {
    const HWND input = GetDlgItem(m_hWnd, IDC_KORRIN_PRIVATE_INPUT);
    char text[kMaxText + 2]{};
    GetWindowText(input, text, sizeof text);
    std::string line = text;
    // Line breaks become blanks before the trimming, so a text of nothing but breaks counts as
    // empty.
    std::replace(line.begin(), line.end(), '\r', ' ');
    std::replace(line.begin(), line.end(), '\n', ' ');
    const auto first = line.find_first_not_of(' ');
    if (!IsLive() || first == std::string::npos) {
        SetFocus(input);
        return;
    }
    // Cuts the blanks at both ends: for "  hi  " the first character is at 2, the last at 3, and
    // substr(2, 2) leaves "hi".
    line = line.substr(first, line.find_last_not_of(' ') - first + 1);
    // A line that did not go out stays in the box to be sent again.
    if (m_Send(m_dwUserKey, line) == 0) {
        SetWindowText(input, "");
    }
    SetFocus(input);
}

LRESULT CKorrinPrivateChat::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        const CFilledPaint paint(m_hWnd, kBack);
        return 0;
    }
    case WM_ERASEBKGND:
        // Reported as erased, since WM_PAINT fills the background itself.
        return 1;
    case WM_SIZE:
        LayOut(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_COMMAND:
        // The button and the Enter key both end here; the box's own notifications carry another id
        // and are ignored.
        if (LOWORD(wParam) == IDC_KORRIN_PRIVATE_SEND) {
            SendTyped();
        }
        return 0;
    case WM_CLOSE:
        // Hidden, not destroyed: the conversation is there when he opens it again.
        ShowWindow(m_hWnd, SW_HIDE);
        return 0;
    case WM_DESTROY:
        // The owner went first: the view goes with the window; the next Open makes both again.
        if (m_pView != nullptr) {
            m_pView->Release();
            m_pView = nullptr;
        }
        // Later messages of the dying window must not come back here, where m_hWnd is already
        // null.
        SetWindowLongPtr(m_hWnd, GWLP_USERDATA, 0);
        m_hWnd = nullptr;
        return 0;
    default:
        return DefWindowProc(m_hWnd, message, wParam, lParam);
    }
}
