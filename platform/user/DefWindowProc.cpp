/*
 * Gives the default answers to window messages. DefWindowProc finds the window in the table, then
 * changes its fields, hands the work to the painting, hit test and drag helpers, or turns one
 * message into others: a position change becomes WM_MOVE and WM_SIZE, and a system command becomes
 * WM_CLOSE, a show call or a drag. The table's lock is held just while fields are read or written
 * and is let go before a message is sent, as the handler may need it.
 */
#include "platform/base/Gbk.h"
#include "platform/user/Focus.h"
#include "platform/user/Frame.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/NonClientPaint.h"
#include "platform/user/Paint.h"
#include "platform/user/User.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowModel.h"
#include "platform/user/WindowScrollBars.h"
#include "platform/user/WindowState.h"
#include "platform/user/WindowTable.h"
#include "platform/user/WindowTree.h"

using platform::user::WindowTable;

namespace {

// WM_MOVE and WM_SIZE for a change that moved or sized the window.
void SendMoveAndSize(HWND hwnd, const WINDOWPOS& pos) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        return;
    }
    POINT client{};
    SIZE size{};
    DWORD style = 0;
    {
        std::lock_guard lock(table.Mutex());
        // The client's origin is the window's corner plus its insets: a window at 100,50 with
        // insets of 4 left and 23 top reports 104,73.
        client =
            POINT{window->rect.left + window->clientInsets.left, window->rect.top + window->clientInsets.top};
        size = platform::user::ClientSizeLocked(*window);
        style = window->style;
    }
    if ((pos.flags & SWP_NOMOVE) == 0) {
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(client.x, client.y));
    }
    // A changed frame counts as a change of size, because the client area can differ while the
    // outer size stays the same.
    if ((pos.flags & SWP_NOSIZE) == 0 || (pos.flags & SWP_FRAMECHANGED) != 0) {
        // Minimised is tested first, so a window with both styles reports SIZE_MINIMIZED, and with
        // it a client of 0 by 0.
        const WPARAM kind = (style & WS_MINIMIZE) != 0   ? SIZE_MINIMIZED
                            : (style & WS_MAXIMIZE) != 0 ? SIZE_MAXIMIZED
                                                         : SIZE_RESTORED;
        if (kind == SIZE_MINIMIZED) {
            size = SIZE{0, 0};
        }
        SendMessage(hwnd, WM_SIZE, kind, MAKELPARAM(size.cx, size.cy));
    }
}

LRESULT SystemCommand(HWND hwnd, WPARAM command) {
    // Windows keeps the low four bits of the command for its own use, so they are masked off:
    // 0xF012 is handled as 0xF010, SC_MOVE.
    switch (command & 0xFFF0) {
    case SC_CLOSE:
        SendMessage(hwnd, WM_CLOSE, 0, 0);
        break;
    case SC_MINIMIZE:
        ShowWindow(hwnd, SW_MINIMIZE);
        break;
    case SC_MAXIMIZE:
        ShowWindow(hwnd, SW_MAXIMIZE);
        break;
    case SC_RESTORE:
        ShowWindow(hwnd, SW_RESTORE);
        break;
    case SC_MOVE: {
        // A window without a caption of its own asks for the move of its caption: the drag follows
        // the pointer while the button that asked stays down (a maximised window does not move).
        POINT cursor{};
        GetCursorPos(&cursor);
        platform::user::BeginDrag(hwnd, HTCAPTION, cursor);
        break;
    }
    default:
        break;
    }
    return 0;
}

} // namespace

// A null procedure answers 0 instead of being called.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    // A handle that is not in the table gets 0 for every message.
    if (!window) {
        return 0;
    }
    switch (message) {
    case WM_NCCREATE:
        // FALSE would make the creation of the window fail.
        return TRUE;
    case WM_NCCALCSIZE: {
        // Both forms of the message fit this cast: NCCALCSIZE_PARAMS, sent when wParam is TRUE,
        // begins with the same rectangle. Insets of 4 on each side turn 0,0,200,100 into
        // 4,4,196,96, and the scroll bars are then taken from what is left.
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (rect != nullptr) {
            std::lock_guard lock(table.Mutex());
            const RECT insets = platform::user::FrameInsets(window->style, window->exStyle);
            rect->left += insets.left;
            rect->top += insets.top;
            rect->right -= insets.right;
            rect->bottom -= insets.bottom;
            platform::user::SubtractScrollBars(window->style, *rect);
        }
        return 0;
    }
    case WM_CLOSE:
        // A window that wants to ask first or stay open has to handle WM_CLOSE itself.
        DestroyWindow(hwnd);
        return 0;
    case WM_SETTEXT: {
        {
            std::lock_guard lock(table.Mutex());
            // A null text clears the title.
            window->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        }
        platform::user::RedrawCaption(hwnd);
        return TRUE;
    }
    case WM_GETTEXTLENGTH: {
        std::lock_guard lock(table.Mutex());
        // Counted in bytes without the terminator, so a double-byte GBK character counts as two.
        return static_cast<LRESULT>(window->text.size());
    }
    case WM_GETTEXT: {
        // wParam is the buffer's size; without room for even a terminator nothing is written.
        if (wParam == 0 || lParam == 0) {
            return 0;
        }
        std::lock_guard lock(table.Mutex());
        return static_cast<LRESULT>(platform::CopyGbk(reinterpret_cast<char*>(lParam), wParam, window->text));
    }
    case WM_WINDOWPOSCHANGED:
        if (lParam != 0) {
            SendMoveAndSize(hwnd, *reinterpret_cast<const WINDOWPOS*>(lParam));
        }
        return 0;
    case WM_SETREDRAW: {
        std::lock_guard lock(table.Mutex());
        // Just the flag changes: turning drawing back on does not repaint here.
        window->redraw = wParam != FALSE;
        return 0;
    }
    case WM_PAINT:
        // Nobody paints: the update region is done with, so that WM_PAINT does not come again. The
        // frame is drawn all the same.
        platform::user::PaintFrameIfDirty(hwnd);
        platform::user::ValidateWindow(hwnd, nullptr);
        return 0;
    case WM_NCPAINT:
        platform::user::PaintNonClient(hwnd);
        return 0;
    case WM_ERASEBKGND:
        // Nothing is erased, and 0 tells the sender so.
        return 0;
    case WM_NCHITTEST:
        return platform::user::DefaultHitTest(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        // Scroll bars and caption buttons come before the double-click test, so the second of two
        // fast presses works them just as the first did.
        if (wParam == static_cast<WPARAM>(HTVSCROLL) || wParam == static_cast<WPARAM>(HTHSCROLL)) {
            platform::user::BeginScrollBarTracking(hwnd, static_cast<int>(wParam),
                                                   POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        }
        if (wParam == static_cast<WPARAM>(HTCLOSE) || wParam == static_cast<WPARAM>(HTMINBUTTON) ||
            wParam == static_cast<WPARAM>(HTMAXBUTTON)) {
            platform::user::BeginCaptionButton(hwnd, static_cast<int>(wParam));
            return 0;
        }
        if (message == WM_NCLBUTTONDBLCLK) {
            // Toggles between maximised and restored, and just for a window with a maximise box; a
            // double click on a border does nothing.
            if (wParam == HTCAPTION && (GetWindowLong(hwnd, GWL_STYLE) & WS_MAXIMIZEBOX) != 0) {
                ShowWindow(hwnd, IsZoomed(hwnd) ? SW_RESTORE : SW_MAXIMIZE);
            }
            return 0;
        }
        {
            const int hit = static_cast<int>(wParam);
            // The codes from HTLEFT to HTBOTTOMRIGHT (10 to 17) are the borders and corners, which
            // size the window; the caption moves it.
            if (hit == HTCAPTION || (hit >= HTLEFT && hit <= HTBOTTOMRIGHT)) {
                platform::user::BeginDrag(hwnd, hit, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            }
            return 0;
        }
    case WM_SETCURSOR: {
        const HWND parent = GetAncestor(hwnd, GA_PARENT);
        // The parent is asked first, and a non-zero answer settles the cursor. A parent that is
        // itself a child and falls back to this default asks its own parent in turn, so the
        // outermost window decides first.
        if ((window->style & WS_CHILD) != 0 && SendMessage(parent, WM_SETCURSOR, wParam, lParam)) {
            return TRUE;
        }
        // The hit code is signed: the low word 0xFFFE has to arrive as -2 (HTERROR), not as 65534.
        return platform::user::DefaultSetCursor(hwnd, static_cast<SHORT>(LOWORD(lParam))) ? TRUE : FALSE;
    }
    case WM_MOUSEACTIVATE: {
        if ((window->style & WS_CHILD) != 0) {
            const HWND parent = GetAncestor(hwnd, GA_PARENT);
            // A parent's answer of 0 counts as no answer, and the window is then activated.
            if (const LRESULT answer = SendMessage(parent, WM_MOUSEACTIVATE, wParam, lParam)) {
                return answer;
            }
        }
        return MA_ACTIVATE;
    }
    case WM_ACTIVATE:
        // The high word is non-zero for a minimised window, which becomes active without taking
        // the focus.
        if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
            SetFocus(hwnd);
        }
        return 0;
    case WM_NCACTIVATE:
        // The caption shows the state it is told, which may differ from the activation (an owner
        // kept looking active beside its popup).
        {
            std::lock_guard lock(table.Mutex());
            window->ncActive = wParam != FALSE;
        }
        platform::user::RedrawCaption(hwnd);
        return TRUE;
    case WM_SYSCOMMAND:
        return SystemCommand(hwnd, wParam);
    case WM_IME_CHAR:
        // A double-byte character from the input method reaches a window as its two bytes, lead
        // byte first, as typed characters do.
        if ((wParam & 0xFF00) != 0) {
            // For 0xB0A1 this posts 0xB0, and the line after it 0xA1; a single-byte 0x41 skips
            // this step.
            PostMessage(hwnd, WM_CHAR, (wParam >> 8) & 0xFF, lParam);
        }
        PostMessage(hwnd, WM_CHAR, wParam & 0xFF, lParam);
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 29 of lParam is set while Alt is down. The command goes to the top-level window, so
        // Alt+F4 typed in a child closes the whole window.
        if (wParam == static_cast<WPARAM>(VK_F4) && (lParam & (1 << 29)) != 0) {
            PostMessage(platform::user::RootOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    default:
        return 0;
    }
}
