/*
 * Runs the window procedure of the edit control. Each window has an EditControl that joins an
 * EditModel, holding text, selection and editing rules, with an EditView, which lays out, draws
 * and finds positions. Keys, mouse and edit messages change the model first; Report then copies
 * changed text to the window and tells the parent, while CaretMoved handles the caret. Drawing
 * happens only in WM_PAINT, so the other handlers just invalidate. The blink timer runs while the
 * edit has the focus.
 */
#include "platform/controls/EditControl.h"

#include "platform/controls/ClipboardText.h"
#include "platform/controls/ControlPaint.h"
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

class EditControl {
public:
    // Made at WM_NCCREATE, before the window holds its text.
    EditControl(HWND hWnd, const CREATESTRUCT& cs);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    EditView::Look LookOf() const;
    void UpdateBar();
    void Scroll(int code);
    void RestartBlink();
    void CaretMoved();
    void Blink();
    void Paint();
    void MoveCaret(std::size_t position, bool extend);
    void PlaceCaret(LPARAM lParam, bool extend);
    void MoveLines(int count);
    void StoreText() const;
    void Report(const EditModel::Outcome& outcome) const;
    void Copy() const;
    void Paste();
    void Clear();

    HWND m_hWnd;
    EditModel m_model;
    // Zero means the text is shown as it is. Any other value also blocks copying and cutting,
    // whatever the ES_PASSWORD style says later.
    char m_passwordChar = 0;
    EditView m_view;
    // Set by WM_SETFONT and not deleted here, so it stays the sender's to free.
    HFONT m_font = nullptr;
    // True from the left button's press until its release or the loss of the capture; mouse moves
    // extend the selection only in between.
    bool m_dragging = false;
    SCROLLINFO m_bar{}; // what the vertical bar was last given
    bool m_caretOn = true;
};

bool ShiftDown() {
    // The high bit of GetKeyState means the key is down. It matches the moment of the message
    // being handled, not the moment of the call.
    return (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

// Gathered afresh for each use, because style bits, focus and font can change between messages.
// Painting and hit testing both take their look from here, so a click lands on the character that
// was drawn there.
EditView::Look EditControl::LookOf() const {
    const auto style = static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE));
    EditView::Look look;
    look.font = m_font;
    look.passwordChar = m_passwordChar;
    look.focused = ::GetFocus() == m_hWnd;
    look.caretOn = m_caretOn;
    look.keepSelection = (style & ES_NOHIDESEL) != 0;
    look.alignment = style & (ES_CENTER | ES_RIGHT);
    // Lines wrap only in a multi-line edit without ES_AUTOHSCROLL.
    look.wrap = m_model.GetRules().multiline && (style & ES_AUTOHSCROLL) == 0;
    return look;
}

// A multi-line edit with a vertical bar shows its lines on it; the bar stays, disabled, while all
// lines fit.
void EditControl::UpdateBar() {
    const auto style = static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE));
    if (!m_model.GetRules().multiline || (style & WS_VSCROLL) == 0) {
        return;
    }
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    // The range runs from 0 to the last line. With 20 lines and 8 visible, nMax is 19 and nPage 8,
    // so the thumb stops at 19 - 8 + 1 = 12.
    bar.nMax = m_view.LineCount() - 1;
    bar.nPage = static_cast<UINT>(m_view.VisibleLines());
    bar.nPos = m_view.FirstLine();
    // Paint calls this each time, even for a caret blink, so the bar is only touched when one of
    // its numbers has changed.
    if (bar.nMax != m_bar.nMax || bar.nPage != m_bar.nPage || bar.nPos != m_bar.nPos) {
        m_bar = bar;
        ::SetScrollInfo(m_hWnd, SB_VERT, &bar, TRUE);
    }
}

void EditControl::Scroll(int code) {
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    // The message carries only 16 bits of the thumb's position; nTrackPos gives all of it.
    bar.fMask = SIF_TRACKPOS;
    ::GetScrollInfo(m_hWnd, SB_VERT, &bar);
    if (m_view.Scroll(code, bar.nTrackPos)) {
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
}

// The caret shows at once and the blink starts over: on the focus and on each move or edit.
void EditControl::RestartBlink() {
    // SetTimer with an id already in use replaces that timer, so the caret stays visible for a
    // full interval after each key.
    m_caretOn = true;
    ::SetTimer(m_hWnd, kBlinkTimer, kBlinkMs, nullptr);
}

// The caret moved or the text changed under it: the caret shows at once.
void EditControl::CaretMoved() {
    // Without the focus no timer is started, as a program may move the selection of an edit the
    // user is not in. The whole client area is repainted because the selection may have changed
    // along with the caret.
    if (::GetFocus() == m_hWnd) {
        RestartBlink();
    }
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void EditControl::Blink() {
    // Stops the timer if a tick arrives after the focus has gone, and leaves the caret in its
    // shown state for the next time.
    if (::GetFocus() != m_hWnd) {
        ::KillTimer(m_hWnd, kBlinkTimer);
        m_caretOn = true;
        return;
    }
    m_caretOn = !m_caretOn;
    // Only the caret's own rectangle is repainted, so a blink does not redraw the whole text.
    const RECT caret = m_view.CaretRect();
    if (!::IsRectEmpty(&caret)) {
        ::InvalidateRect(m_hWnd, &caret, FALSE);
    }
}

// The parent chooses the colours: as an edit, or as a static text when the edit is read-only or
// disabled.
void EditControl::Paint() {
    PAINTSTRUCT ps{};
    const HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (dc != nullptr) {
        // Read-only is taken from the model's rules and the enabled state from the window; either
        // one switches the colour message.
        const bool inactive = m_model.GetRules().readOnly || !::IsWindowEnabled(m_hWnd);
        const HBRUSH brush =
            AskControlColors(m_hWnd, m_hWnd, dc, inactive ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        FillControlBackground(m_hWnd, dc, client, brush);
        m_view.Paint(m_hWnd, dc, m_model, LookOf());
    }
    ::EndPaint(m_hWnd, &ps);
    // The frame lies outside the client area, so it is drawn after EndPaint. The bar comes last,
    // when the view has painted and its line numbers match the current text.
    PaintControlFrame(m_hWnd);
    UpdateBar();
}

// The caret goes to `position`; with `extend` the selection's other end stays.
void EditControl::MoveCaret(std::size_t position, bool extend) {
    const auto pos = static_cast<long>(position);
    // The fixed end is whichever end the caret is not on. With 3 to 7 selected and the caret at 7,
    // extending to 9 selects 3 to 9; with the caret at 3, extending to 1 keeps 7 and selects 1 to
    // 7.
    m_model.SetSelection(extend ? static_cast<long>(m_model.SelectionStart() == m_model.Caret()
                                                        ? m_model.SelectionEnd()
                                                        : m_model.SelectionStart())
                                : pos,
                         pos);
    CaretMoved();
}

void EditControl::PlaceCaret(LPARAM lParam, bool extend) {
    // The coordinates are read as signed numbers, since a captured drag can go left of or above
    // the window and give negative values.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    MoveCaret(m_view.PositionAt(m_hWnd, m_model, LookOf(), point), extend);
}

// Up and down a line or a page in a multi-line edit.
void EditControl::MoveLines(int count) {
    // A single-line edit ignores the request. Otherwise the view finds the position `count` lines
    // away, negative being up, and Shift extends the selection to it.
    if (m_model.GetRules().multiline) {
        MoveCaret(m_view.LineMove(m_hWnd, m_model, LookOf(), count), ShiftDown());
    }
}

// Translates style bits once, when the control is made. Later only EM_SETREADONLY changes a rule,
// so altering the other style bits of a live window has no effect on editing.
EditModel::Rules RulesOf(DWORD style) {
    EditModel::Rules rules;
    rules.multiline = (style & ES_MULTILINE) != 0;
    rules.digitsOnly = (style & ES_NUMBER) != 0;
    rules.readOnly = (style & ES_READONLY) != 0;
    rules.upperCase = (style & ES_UPPERCASE) != 0;
    rules.lowerCase = (style & ES_LOWERCASE) != 0;
    return rules;
}

EditControl::EditControl(HWND hWnd, const CREATESTRUCT& cs)
    : m_hWnd(hWnd), m_model(RulesOf(static_cast<DWORD>(cs.style))),
      m_passwordChar((cs.style & ES_PASSWORD) != 0 ? '*' : 0) {
    // The text comes from the creation arguments, and nobody is notified. A null name gives an
    // empty edit.
    m_model.SetText(cs.lpszName != nullptr ? cs.lpszName : "");
}

// The window's own text follows the model, so that every way of reading it agrees.
void EditControl::StoreText() const {
    ::DefWindowProc(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_model.Text().c_str()));
}

void EditControl::Report(const EditModel::Outcome& outcome) const {
    if (outcome.changed) {
        // The window text is stored before the notifications, so a parent that reads it while
        // handling EN_UPDATE or EN_CHANGE gets the new text. EN_MAXTEXT is checked separately and
        // can follow a change.
        StoreText();
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        NotifyParent(m_hWnd, EN_UPDATE);
        NotifyParent(m_hWnd, EN_CHANGE);
    }
    if (outcome.maxText) {
        NotifyParent(m_hWnd, EN_MAXTEXT);
    }
}

void EditControl::Copy() const {
    // With nothing selected the clipboard keeps what it had, and a password's characters are not
    // put there.
    if (m_passwordChar == 0 && m_model.SelectionStart() != m_model.SelectionEnd()) {
        SetClipboardText(m_model.SelectedText());
    }
}

void EditControl::Paste() {
    if (m_model.GetRules().readOnly) {
        return;
    }
    // No value means there was no text to paste, and the selection is then left as it was rather
    // than replaced by nothing.
    const std::optional<std::string> text = GetClipboardText();
    if (text) {
        Report(m_model.ReplaceSelection(*text, true));
    }
}

void EditControl::Clear() {
    if (!m_model.GetRules().readOnly) {
        Report(m_model.ReplaceSelection("", false));
    }
}

LRESULT EditControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETTEXT:
        m_model.SetText(lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "");
        // Replacing the whole text takes the same route as typing, so the window's copy, the
        // repaint and the parent's notifications follow from Report.
        Report({true, false, false});
        return TRUE;
    case WM_GETDLGCODE: {
        UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        // The dialog may ask without a particular message, in which case lParam is null. Enter is
        // claimed only by a multi-line edit with ES_WANTRETURN; otherwise it is left to the
        // dialog, for example to press its default button.
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        const DWORD style = static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE));
        if (msg != nullptr && m_model.GetRules().multiline && (style & ES_WANTRETURN) != 0 &&
            (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && msg->wParam == VK_RETURN) {
            code |= DLGC_WANTMESSAGE;
        }
        return code;
    }
    case WM_CHAR:
        // Ctrl with a letter arrives as the letter's place in the alphabet: A is 1, V is 22
        // (0x16). CaretMoved runs after each case, even when the text did not change.
        switch (wParam) {
        case 0x01: // Ctrl+A
            m_model.SelectAll();
            break;
        case 0x03: // Ctrl+C
            Copy();
            break;
        case 0x16: // Ctrl+V
            Paste();
            break;
        case 0x18: // Ctrl+X
            Copy();
            // In a password edit Copy does nothing, so clearing as well would lose the text. In a
            // read-only edit Copy works and Clear refuses.
            if (m_passwordChar == 0) {
                Clear();
            }
            break;
        case 0x08:
            Report(m_model.Backspace());
            break;
        default:
            // The character is passed on as one byte, without a sign, so values from 0x80 up do
            // not become negative.
            Report(m_model.TypeChar(static_cast<unsigned char>(wParam)));
            break;
        }
        CaretMoved();
        return 0;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_LEFT:
            m_model.MoveLeft(ShiftDown());
            break;
        case VK_RIGHT:
            m_model.MoveRight(ShiftDown());
            break;
        case VK_HOME:
            m_model.MoveHome(ShiftDown());
            break;
        case VK_END:
            m_model.MoveEnd(ShiftDown());
            break;
        case VK_DELETE:
            Report(m_model.Delete());
            break;
        case VK_UP:
        case VK_DOWN:
            MoveLines(wParam == VK_UP ? -1 : 1);
            // Returns at once because MoveCaret has already called CaretMoved.
            return 0;
        case VK_PRIOR:
        case VK_NEXT:
            // A page is as many lines as are visible: with 8 showing, Page Up moves by -8 and Page
            // Down by 8.
            MoveLines((wParam == VK_PRIOR ? -1 : 1) * m_view.VisibleLines());
            return 0;
        default:
            // Other keys do nothing here; the characters they type arrive separately as WM_CHAR.
            return 0;
        }
        CaretMoved();
        return 0;
    case WM_COPY:
        Copy();
        return 0;
    case WM_CUT:
        Copy();
        if (m_passwordChar == 0) {
            Clear();
        }
        return 0;
    case WM_PASTE:
        Paste();
        return 0;
    case WM_CLEAR:
        Clear();
        return 0;
    case EM_GETSEL: {
        const auto start = static_cast<DWORD>(m_model.SelectionStart());
        const auto end = static_cast<DWORD>(m_model.SelectionEnd());
        // Either pointer may be null. The return value packs 16 bits of each position, so 3 to 7
        // gives 0x00070003, while the pointers receive 32 bits each.
        if (wParam != 0) {
            *reinterpret_cast<DWORD*>(wParam) = start;
        }
        if (lParam != 0) {
            *reinterpret_cast<DWORD*>(lParam) = end;
        }
        return MAKELONG(start, end);
    }
    case EM_SETSEL:
        // Going through int keeps the sign: a wParam of 0xFFFFFFFF becomes -1, where a direct cast
        // to a 64-bit long would give 4294967295.
        m_model.SetSelection(static_cast<long>(static_cast<int>(wParam)),
                             static_cast<long>(static_cast<int>(lParam)));
        CaretMoved();
        return 0;
    case EM_REPLACESEL:
        // Unlike Paste and Clear, no read-only check is made here, so the request goes to the
        // model as it is.
        Report(m_model.ReplaceSelection(lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "", false));
        return 0;
    case EM_LIMITTEXT:
        m_model.SetLimit(static_cast<std::size_t>(wParam));
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(m_model.Limit());
    case EM_SETREADONLY: {
        // Both places must change together: the model's rule governs editing and colours, while
        // the style bit is what others read from the window.
        m_model.MutableRules().readOnly = wParam != 0;
        const DWORD style = static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE));
        ::SetWindowLongPtr(m_hWnd, GWL_STYLE,
                           static_cast<LONG_PTR>(wParam != 0 ? style | ES_READONLY : style & ~ES_READONLY));
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return TRUE;
    }
    case EM_SETPASSWORDCHAR:
        m_passwordChar = static_cast<char>(wParam);
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return 0;
    case EM_GETPASSWORDCHAR:
        // The cast stops a character such as 0xA4 from coming back as -92 instead of 164.
        return static_cast<unsigned char>(m_passwordChar);
    case EM_GETMODIFY:
        return m_model.Modified() ? TRUE : FALSE;
    case EM_SETMODIFY:
        m_model.SetModified(wParam != 0);
        return 0;
    case EM_GETLINECOUNT:
        return m_model.LineCount();
    case WM_SETFOCUS:
        // The caret is made visible and the timer started before the parent hears EN_SETFOCUS, so
        // the edit is already in its focused state when the parent reacts.
        RestartBlink();
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        NotifyParent(m_hWnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        ::KillTimer(m_hWnd, kBlinkTimer);
        m_caretOn = true;
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        NotifyParent(m_hWnd, EN_KILLFOCUS);
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return TRUE; // the paint fills the background with the parent's brush
    case WM_ENABLE:
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam says whether to redraw now; if it is 0 the new font shows at the
        // next paint.
        if (LOWORD(lParam) != 0) {
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_LBUTTONDOWN:
        ::SetFocus(m_hWnd);
        // The focus is taken first, and its handlers, the parent's included, finish before the
        // caret is placed. A selection the parent makes on EN_SETFOCUS is therefore replaced by
        // the click, or extended when Shift is down.
        PlaceCaret(lParam, ShiftDown());
        m_dragging = true;
        ::SetCapture(m_hWnd);
        return 0;
    case WM_MOUSEMOVE:
        if (m_dragging) {
            PlaceCaret(lParam, true);
        }
        return 0;
    case WM_LBUTTONUP:
        m_dragging = false;
        // The capture is released only if this window still holds it, so another window's capture
        // is not broken off.
        if (::GetCapture() == m_hWnd) {
            ::ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Another window can take the capture before the button is released. Without this, later
        // mouse moves would go on changing the selection.
        m_dragging = false;
        return 0;
    case WM_VSCROLL:
        if (m_model.GetRules().multiline) {
            Scroll(LOWORD(wParam));
        }
        return 0;
    case WM_MOUSEWHEEL:
        if (!m_model.GetRules().multiline) {
            // DefWindowProc passes the wheel on to the parent, so a scrolling parent still moves
            // while the pointer is over a single-line edit.
            return ::DefWindowProc(m_hWnd, message, wParam, lParam);
        }
        if (m_view.ScrollTo(m_view.FirstLine() -
                            static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA * kWheelLines)) {
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        }
        return 0;
    case WM_TIMER:
        if (wParam != kBlinkTimer) {
            return ::DefWindowProc(m_hWnd, message, wParam, lParam);
        }
        Blink();
        return 0;
    case EM_GETFIRSTVISIBLELINE:
        return m_view.FirstLine();
    default:
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    }
}

} // namespace

// The EditControl is made at WM_NCCREATE and deleted at WM_NCDESTROY by the template. Messages
// outside that span go to DefWindowProc and never reach EditControl::WindowProc.
LRESULT EditWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlWindowProc<EditControl>(hWnd, message, wParam, lParam);
}

} // namespace platform
