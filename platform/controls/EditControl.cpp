#include "platform/controls/EditControl.h"

#include "platform/controls/ClipboardText.h"
#include "platform/controls/ControlWindow.h"
#include "platform/controls/DialogTypes.h"
#include "platform/controls/EditModel.h"
#include "platform/controls/EditTypes.h"
#include "platform/controls/EditView.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace platform {

namespace {

constexpr int kWheelLines = 3; // lines one notch of the wheel scrolls
// The caret's blink: a timer of the edit's own while it has the focus, at the system's usual pace.
constexpr UINT_PTR kBlinkTimer = 0xE417;
constexpr UINT kBlinkMs = 530;

struct EditState {
    EditModel model;
    char passwordChar = 0;
    EditView view;
    HFONT font = nullptr;
    bool dragging = false;
    SCROLLINFO bar{}; // what the vertical bar was last given
    bool caretOn = true;
};

bool ShiftDown() {
    return (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

EditView::Look LookOf(HWND hWnd, const EditState& state) {
    const auto style = static_cast<DWORD>(::GetWindowLongPtr(hWnd, GWL_STYLE));
    EditView::Look look;
    look.font = state.font;
    look.passwordChar = state.passwordChar;
    look.focused = ::GetFocus() == hWnd;
    look.caretOn = state.caretOn;
    look.keepSelection = (style & ES_NOHIDESEL) != 0;
    look.alignment = style & (ES_CENTER | ES_RIGHT);
    look.wrap = state.model.GetRules().multiline && (style & ES_AUTOHSCROLL) == 0;
    return look;
}

// A multi-line edit with a vertical bar shows its lines on it; the bar stays, disabled, while all
// lines fit.
void UpdateBar(HWND hWnd, EditState& state) {
    const auto style = static_cast<DWORD>(::GetWindowLongPtr(hWnd, GWL_STYLE));
    if (!state.model.GetRules().multiline || (style & WS_VSCROLL) == 0) {
        return;
    }
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    bar.nMax = state.view.LineCount() - 1;
    bar.nPage = static_cast<UINT>(state.view.VisibleLines());
    bar.nPos = state.view.FirstLine();
    if (bar.nMax != state.bar.nMax || bar.nPage != state.bar.nPage || bar.nPos != state.bar.nPos) {
        state.bar = bar;
        ::SetScrollInfo(hWnd, SB_VERT, &bar, TRUE);
    }
}

void Scroll(HWND hWnd, EditState& state, int code) {
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_TRACKPOS;
    ::GetScrollInfo(hWnd, SB_VERT, &bar);
    if (state.view.Scroll(code, bar.nTrackPos)) {
        ::InvalidateRect(hWnd, nullptr, FALSE);
    }
}

// The caret shows at once and the blink starts over: on the focus and on each move or edit.
void RestartBlink(HWND hWnd, EditState& state) {
    state.caretOn = true;
    ::SetTimer(hWnd, kBlinkTimer, kBlinkMs, nullptr);
}

// The caret moved or the text changed under it: the caret shows at once.
void CaretMoved(HWND hWnd, EditState& state) {
    if (::GetFocus() == hWnd) {
        RestartBlink(hWnd, state);
    }
    ::InvalidateRect(hWnd, nullptr, FALSE);
}

void Blink(HWND hWnd, EditState& state) {
    if (::GetFocus() != hWnd) {
        ::KillTimer(hWnd, kBlinkTimer);
        state.caretOn = true;
        return;
    }
    state.caretOn = !state.caretOn;
    const RECT caret = state.view.CaretRect();
    if (!::IsRectEmpty(&caret)) {
        ::InvalidateRect(hWnd, &caret, FALSE);
    }
}

// The parent chooses the colours: as an edit, or as a static text when the edit is read-only or
// disabled.
void Paint(HWND hWnd, EditState& state) {
    PAINTSTRUCT ps{};
    const HDC dc = ::BeginPaint(hWnd, &ps);
    if (dc != nullptr) {
        const bool inactive = state.model.GetRules().readOnly || !::IsWindowEnabled(hWnd);
        const HBRUSH brush = AskControlColors(hWnd, hWnd, dc, inactive ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
        RECT client{};
        ::GetClientRect(hWnd, &client);
        ::FillRect(dc, &client, brush);
        state.view.Paint(hWnd, dc, state.model, LookOf(hWnd, state));
    }
    ::EndPaint(hWnd, &ps);
    PaintControlFrame(hWnd);
    UpdateBar(hWnd, state);
}

// The caret goes to `position`; with `extend` the selection's other end stays.
void MoveCaret(HWND hWnd, EditState& state, std::size_t position, bool extend) {
    const auto pos = static_cast<long>(position);
    state.model.SetSelection(extend ? static_cast<long>(state.model.SelectionStart() == state.model.Caret()
                                                            ? state.model.SelectionEnd()
                                                            : state.model.SelectionStart())
                                    : pos,
                             pos);
    CaretMoved(hWnd, state);
}

void PlaceCaret(HWND hWnd, EditState& state, LPARAM lParam, bool extend) {
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    MoveCaret(hWnd, state, state.view.PositionAt(hWnd, state.model, LookOf(hWnd, state), point), extend);
}

// Up and down a line or a page in a multi-line edit.
void MoveLines(HWND hWnd, EditState& state, int count) {
    if (state.model.GetRules().multiline) {
        MoveCaret(hWnd, state, state.view.LineMove(hWnd, state.model, LookOf(hWnd, state), count),
                  ShiftDown());
    }
}

EditModel::Rules RulesOf(DWORD style) {
    EditModel::Rules rules;
    rules.multiline = (style & ES_MULTILINE) != 0;
    rules.digitsOnly = (style & ES_NUMBER) != 0;
    rules.readOnly = (style & ES_READONLY) != 0;
    rules.upperCase = (style & ES_UPPERCASE) != 0;
    rules.lowerCase = (style & ES_LOWERCASE) != 0;
    return rules;
}

// The window's own text follows the model, so that every way of reading it agrees.
void StoreText(HWND hWnd, const EditState& state) {
    ::DefWindowProc(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(state.model.Text().c_str()));
}

void Report(HWND hWnd, const EditState& state, const EditModel::Outcome& outcome) {
    if (outcome.changed) {
        StoreText(hWnd, state);
        ::InvalidateRect(hWnd, nullptr, TRUE);
        NotifyParent(hWnd, EN_UPDATE);
        NotifyParent(hWnd, EN_CHANGE);
    }
    if (outcome.maxText) {
        NotifyParent(hWnd, EN_MAXTEXT);
    }
}

void Copy(const EditState& state) {
    if (state.passwordChar == 0 && state.model.SelectionStart() != state.model.SelectionEnd()) {
        SetClipboardText(state.model.SelectedText());
    }
}

void Paste(HWND hWnd, EditState& state) {
    if (state.model.GetRules().readOnly) {
        return;
    }
    const std::optional<std::string> text = GetClipboardText();
    if (text) {
        Report(hWnd, state, state.model.ReplaceSelection(*text, true));
    }
}

void Clear(HWND hWnd, EditState& state) {
    if (!state.model.GetRules().readOnly) {
        Report(hWnd, state, state.model.ReplaceSelection("", false));
    }
}

} // namespace

LRESULT EditWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        EditState* state = MakeControlState<EditState>(hWnd);
        state->model = EditModel(RulesOf(static_cast<DWORD>(cs->style)));
        state->model.SetText(cs->lpszName != nullptr ? cs->lpszName : "");
        state->passwordChar = (cs->style & ES_PASSWORD) != 0 ? '*' : 0;
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    }
    EditState* state = FindControlState<EditState>(hWnd);
    if (state == nullptr) {
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    }
    EditModel& model = state->model;
    switch (message) {
    case WM_NCDESTROY:
        DropControlState<EditState>(hWnd);
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    case WM_SETTEXT:
        model.SetText(lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "");
        Report(hWnd, *state, {true, false, false});
        return TRUE;
    case WM_GETDLGCODE: {
        UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        const DWORD style = static_cast<DWORD>(::GetWindowLongPtr(hWnd, GWL_STYLE));
        if (msg != nullptr && model.GetRules().multiline && (style & ES_WANTRETURN) != 0 &&
            (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && msg->wParam == VK_RETURN) {
            code |= DLGC_WANTMESSAGE;
        }
        return code;
    }
    case WM_CHAR:
        switch (wParam) {
        case 0x01: // Ctrl+A
            model.SelectAll();
            break;
        case 0x03: // Ctrl+C
            Copy(*state);
            break;
        case 0x16: // Ctrl+V
            Paste(hWnd, *state);
            break;
        case 0x18: // Ctrl+X
            Copy(*state);
            if (state->passwordChar == 0) {
                Clear(hWnd, *state);
            }
            break;
        case 0x08:
            Report(hWnd, *state, model.Backspace());
            break;
        default:
            Report(hWnd, *state, model.TypeChar(static_cast<unsigned char>(wParam)));
            break;
        }
        CaretMoved(hWnd, *state);
        return 0;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_LEFT:
            model.MoveLeft(ShiftDown());
            break;
        case VK_RIGHT:
            model.MoveRight(ShiftDown());
            break;
        case VK_HOME:
            model.MoveHome(ShiftDown());
            break;
        case VK_END:
            model.MoveEnd(ShiftDown());
            break;
        case VK_DELETE:
            Report(hWnd, *state, model.Delete());
            break;
        case VK_UP:
        case VK_DOWN:
            MoveLines(hWnd, *state, wParam == VK_UP ? -1 : 1);
            return 0;
        case VK_PRIOR:
        case VK_NEXT:
            MoveLines(hWnd, *state, (wParam == VK_PRIOR ? -1 : 1) * state->view.VisibleLines());
            return 0;
        default:
            return 0;
        }
        CaretMoved(hWnd, *state);
        return 0;
    case WM_COPY:
        Copy(*state);
        return 0;
    case WM_CUT:
        Copy(*state);
        if (state->passwordChar == 0) {
            Clear(hWnd, *state);
        }
        return 0;
    case WM_PASTE:
        Paste(hWnd, *state);
        return 0;
    case WM_CLEAR:
        Clear(hWnd, *state);
        return 0;
    case EM_GETSEL: {
        const auto start = static_cast<DWORD>(model.SelectionStart());
        const auto end = static_cast<DWORD>(model.SelectionEnd());
        if (wParam != 0) {
            *reinterpret_cast<DWORD*>(wParam) = start;
        }
        if (lParam != 0) {
            *reinterpret_cast<DWORD*>(lParam) = end;
        }
        return MAKELONG(start, end);
    }
    case EM_SETSEL:
        model.SetSelection(static_cast<long>(static_cast<int>(wParam)),
                           static_cast<long>(static_cast<int>(lParam)));
        CaretMoved(hWnd, *state);
        return 0;
    case EM_REPLACESEL:
        Report(hWnd, *state,
               model.ReplaceSelection(lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "", false));
        return 0;
    case EM_LIMITTEXT:
        model.SetLimit(static_cast<std::size_t>(wParam));
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(model.Limit());
    case EM_SETREADONLY: {
        model.MutableRules().readOnly = wParam != 0;
        const DWORD style = static_cast<DWORD>(::GetWindowLongPtr(hWnd, GWL_STYLE));
        ::SetWindowLongPtr(hWnd, GWL_STYLE,
                           static_cast<LONG_PTR>(wParam != 0 ? style | ES_READONLY : style & ~ES_READONLY));
        ::InvalidateRect(hWnd, nullptr, FALSE);
        return TRUE;
    }
    case EM_SETPASSWORDCHAR:
        state->passwordChar = static_cast<char>(wParam);
        ::InvalidateRect(hWnd, nullptr, TRUE);
        return 0;
    case EM_GETPASSWORDCHAR:
        return static_cast<unsigned char>(state->passwordChar);
    case EM_GETMODIFY:
        return model.Modified() ? TRUE : FALSE;
    case EM_SETMODIFY:
        model.SetModified(wParam != 0);
        return 0;
    case EM_GETLINECOUNT:
        return model.LineCount();
    case WM_SETFOCUS:
        RestartBlink(hWnd, *state);
        ::InvalidateRect(hWnd, nullptr, FALSE);
        NotifyParent(hWnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        ::KillTimer(hWnd, kBlinkTimer);
        state->caretOn = true;
        ::InvalidateRect(hWnd, nullptr, FALSE);
        NotifyParent(hWnd, EN_KILLFOCUS);
        return 0;
    case WM_PAINT:
        Paint(hWnd, *state);
        return 0;
    case WM_ERASEBKGND:
        return TRUE; // the paint fills the background with the parent's brush
    case WM_ENABLE:
        ::InvalidateRect(hWnd, nullptr, FALSE);
        return 0;
    case WM_SETFONT:
        state->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam) != 0) {
            ::InvalidateRect(hWnd, nullptr, FALSE);
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state->font);
    case WM_LBUTTONDOWN:
        ::SetFocus(hWnd);
        PlaceCaret(hWnd, *state, lParam, ShiftDown());
        state->dragging = true;
        ::SetCapture(hWnd);
        return 0;
    case WM_MOUSEMOVE:
        if (state->dragging) {
            PlaceCaret(hWnd, *state, lParam, true);
        }
        return 0;
    case WM_LBUTTONUP:
        state->dragging = false;
        if (::GetCapture() == hWnd) {
            ::ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        state->dragging = false;
        return 0;
    case WM_VSCROLL:
        if (model.GetRules().multiline) {
            Scroll(hWnd, *state, LOWORD(wParam));
        }
        return 0;
    case WM_MOUSEWHEEL:
        if (!model.GetRules().multiline) {
            return ::DefWindowProc(hWnd, message, wParam, lParam);
        }
        if (state->view.ScrollTo(state->view.FirstLine() -
                                 static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA * kWheelLines)) {
            ::InvalidateRect(hWnd, nullptr, FALSE);
        }
        return 0;
    case WM_TIMER:
        if (wParam != kBlinkTimer) {
            return ::DefWindowProc(hWnd, message, wParam, lParam);
        }
        Blink(hWnd, *state);
        return 0;
    case EM_GETFIRSTVISIBLELINE:
        return state->view.FirstLine();
    default:
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    }
}

} // namespace platform
