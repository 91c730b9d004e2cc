/*
 * Handles the input, check state and focus of button windows. ButtonWindowProc keeps one
 * ButtonState per window, made at WM_NCCREATE and dropped at WM_NCDESTROY, and reads the kind of
 * button afresh from the window style each time. Mouse, space bar and BM_CLICK all end in Click,
 * which changes the check of the automatic kinds and then notifies the parent. Pressing only sets
 * the pushed look; the click comes with the release.
 */
#include "platform/mfc/ButtonControl.h"

#include "platform/mfc/ButtonTypes.h"
#include "platform/mfc/ControlState.h"
#include "platform/mfc/DialogTypes.h"
#include "platform/user/User.h"

namespace platform {

namespace {

// With this style bit set, focus changes are reported to the parent as well.
constexpr DWORD BS_NOTIFY_STYLE = 0x4000;

struct ButtonState {
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    bool tracking = false;
    bool focused = false;
};

DWORD Kind(HWND hWnd) {
    return static_cast<DWORD>(::GetWindowLongPtr(hWnd, GWL_STYLE)) & BS_TYPEMASK;
}

bool IsRadio(DWORD kind) {
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

// The automatic radio buttons of the group `hWnd` belongs to (the group starts at a WS_GROUP).
void UncheckOtherRadios(HWND hWnd) {
    // Siblings A (WS_GROUP), B, C, D (WS_GROUP) with C clicked: the walk goes back to A, then
    // forward unchecking A and B, and stops at D. Without any WS_GROUP before it, the group starts
    // at the first sibling.
    HWND first = hWnd;
    while ((::GetWindowLongPtr(first, GWL_STYLE) & WS_GROUP) == 0) {
        const HWND previous = ::GetWindow(first, GW_HWNDPREV);
        if (previous == nullptr) {
            break;
        }
        first = previous;
    }
    for (HWND sibling = first; sibling != nullptr; sibling = ::GetWindow(sibling, GW_HWNDNEXT)) {
        if (sibling != first && (::GetWindowLongPtr(sibling, GWL_STYLE) & WS_GROUP) != 0) {
            break;
        }
        if (sibling != hWnd && Kind(sibling) == BS_AUTORADIOBUTTON) {
            ::SendMessage(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
}

void Click(HWND hWnd, ButtonState& state) {
    switch (Kind(hWnd)) {
    case BS_AUTOCHECKBOX:
        state.check = state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        break;
    case BS_AUTO3STATE:
        // Cycles 0, 1, 2 and back to 0: unchecked, checked, indeterminate.
        state.check = (state.check + 1) % 3;
        break;
    case BS_AUTORADIOBUTTON:
        state.check = BST_CHECKED;
        UncheckOtherRadios(hWnd);
        break;
    default:
        break;
    }
    ::InvalidateRect(hWnd, nullptr, FALSE);
    // Comes last because the parent's handler may destroy this window, and `state` with it;
    // nothing may touch `state` after this call, in the callers either.
    NotifyParent(hWnd, BN_CLICKED);
}

void SetPushed(HWND hWnd, ButtonState& state, bool pushed) {
    if (state.pushed != pushed) {
        state.pushed = pushed;
        ::InvalidateRect(hWnd, nullptr, FALSE);
    }
}

bool Inside(HWND hWnd, LPARAM lParam) {
    RECT client{};
    ::GetClientRect(hWnd, &client);
    // While the mouse is captured, points left of or above the window arrive as negative 16-bit
    // values. An x of -5 is the word 0xFFFB; without the SHORT cast it would read as 65531.
    const POINT p{static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                  static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)))};
    return ::PtInRect(&client, p) != FALSE;
}

UINT DialogCode(HWND hWnd) {
    const DWORD kind = Kind(hWnd);
    switch (kind) {
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_OWNERDRAW:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return IsRadio(kind) ? DLGC_BUTTON | DLGC_RADIOBUTTON : DLGC_BUTTON;
    }
}

} // namespace

LRESULT ButtonWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        MakeControlState<ButtonState>(hWnd);
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    }
    ButtonState* state = FindControlState<ButtonState>(hWnd);
    // Messages sent before WM_NCCREATE or after WM_NCDESTROY find no state and get the default
    // handling.
    if (state == nullptr) {
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    }
    switch (message) {
    case WM_NCDESTROY:
        DropControlState<ButtonState>(hWnd);
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DialogCode(hWnd);
    case BM_GETCHECK:
        return state->check;
    case BM_SETCHECK:
        // Two bits hold the three check values and keep BST_PUSHED and BST_FOCUS, which
        // BM_GETSTATE adds, out of the stored check.
        state->check = static_cast<UINT>(wParam) & 3;
        ::InvalidateRect(hWnd, nullptr, FALSE);
        return 0;
    case BM_GETSTATE:
        return state->check | (state->pushed ? BST_PUSHED : 0) | (state->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
        SetPushed(hWnd, *state, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        // Only the low 16 bits, the button's own, are replaced: 0x50010000 with a new style of 9
        // becomes 0x50010009, so visibility and the tab stop survive.
        const DWORD style = static_cast<DWORD>(::GetWindowLongPtr(hWnd, GWL_STYLE));
        ::SetWindowLongPtr(hWnd, GWL_STYLE, static_cast<LONG_PTR>((style & ~0xFFFFu) | (wParam & 0xFFFF)));
        if (lParam != 0) {
            ::InvalidateRect(hWnd, nullptr, TRUE);
        }
        return 0;
    }
    case BM_CLICK:
        if (::IsWindowEnabled(hWnd)) {
            Click(hWnd, *state);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (Kind(hWnd) == BS_GROUPBOX) {
            return 0;
        }
        ::SetFocus(hWnd);
        ::SetCapture(hWnd);
        state->tracking = true;
        SetPushed(hWnd, *state, true);
        return 0;
    case WM_MOUSEMOVE:
        if (state->tracking) {
            SetPushed(hWnd, *state, Inside(hWnd, lParam));
        }
        return 0;
    case WM_LBUTTONUP:
        if (state->tracking) {
            state->tracking = false;
            // Decided before the capture is released. A button let go outside its client area
            // gives no click.
            const bool clicked = Inside(hWnd, lParam);
            SetPushed(hWnd, *state, false);
            ::ReleaseCapture();
            if (clicked) {
                Click(hWnd, *state);
            }
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture in mid-press cancels it: the later button-up finds tracking off and
        // does not click.
        state->tracking = false;
        SetPushed(hWnd, *state, false);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            SetPushed(hWnd, *state, true);
        }
        return 0;
    case WM_KEYUP:
        // A release of the space bar counts only while the button is pushed, so a key pressed in
        // another window does not click here.
        if (wParam == VK_SPACE && state->pushed) {
            SetPushed(hWnd, *state, false);
            Click(hWnd, *state);
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        state->focused = message == WM_SETFOCUS;
        ::InvalidateRect(hWnd, nullptr, FALSE);
        if ((::GetWindowLongPtr(hWnd, GWL_STYLE) & BS_NOTIFY_STYLE) != 0) {
            NotifyParent(hWnd, message == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
        }
        return 0;
    case WM_ENABLE:
        ::InvalidateRect(hWnd, nullptr, FALSE);
        return 0;
    default:
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    }
}

} // namespace platform
