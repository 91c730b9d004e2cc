/*
 * Draws and runs push buttons, check boxes, radio buttons, group boxes and owner-drawn buttons,
 * told apart by the type bits of the window style. Messages come in through ButtonWindowProc and
 * reach the WindowProc of a ButtonControl, where input changes the pushed, checked and focused
 * state and asks for a redraw. Paint then picks the drawing by kind. The mouse, the Space key and
 * BM_CLICK all lead to Click, which settles the check state before the parent hears of it. Radio
 * buttons and default push buttons also depend on their siblings, which are found by walking the
 * parent's child windows.
 */
#include "platform/controls/ButtonControl.h"

#include "platform/controls/ButtonPress.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/ControlPaint.h"
#include "platform/controls/ControlWindow.h"
#include "platform/controls/DialogTypes.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace platform {

namespace {

DWORD Style(HWND hWnd) {
    return static_cast<DWORD>(::GetWindowLongPtr(hWnd, GWL_STYLE));
}

// Read from the live style each time, since BM_SETSTYLE can change the kind while the window
// exists.
DWORD Kind(HWND hWnd) {
    return Style(hWnd) & BS_TYPEMASK;
}

bool IsRadio(DWORD kind) {
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

bool IsCheck(DWORD kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}

// Owner-drawn buttons and push-like check boxes do not count, so giving them the focus leaves the
// default frame where it is.
bool IsPush(DWORD kind) {
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
}

// The state of one button window. Check value, pushed and focused flags live here, while kind and
// alignment stay in the window style. Font and image are borrowed: nothing here deletes them.
class ButtonControl {
public:
    explicit ButtonControl(HWND hWnd) : m_hWnd(hWnd) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    bool ShowsDefault() const;
    RECT DrawCaption(HDC dc, const RECT& area, UINT format, bool disabled) const;
    void PaintPush(HDC dc, const RECT& client, bool disabled) const;
    void PaintMarked(HDC dc, const RECT& client, bool disabled) const;
    void Paint();
    void Click();
    void SetPushed(bool pushed);

    HWND m_hWnd;
    UINT m_check = BST_UNCHECKED;
    bool m_pushed = false;
    ButtonPress m_press;
    bool m_focused = false;
    HFONT m_font = nullptr;
    HANDLE m_image = nullptr;
    // The type given with the last BM_SETIMAGE; BM_GETIMAGE returns the image only when asked for
    // this same type.
    UINT m_imageType = IMAGE_BITMAP;
};

// Whether the button shows the default button's frame: a focused push button is the default
// while it has the focus; the default push button is, unless another push button has the focus.
bool ButtonControl::ShowsDefault() const {
    if (m_focused) {
        return true;
    }
    if (Kind(m_hWnd) != BS_DEFPUSHBUTTON) {
        return false;
    }
    // Only a push button under the same parent takes the frame away: focus in an edit box beside
    // this button, or in another dialog, leaves the frame here.
    const HWND focus = ::GetFocus();
    return focus == nullptr || focus == m_hWnd || ::GetParent(focus) != ::GetParent(m_hWnd) ||
           !HasWindowClass(focus, "Button") || !IsPush(Kind(focus));
}

// A push button taking or losing the focus moves the default frame: the default buttons beside it
// are drawn again.
void RedrawDefaultSiblings(HWND hWnd) {
    const HWND parent = ::GetParent(hWnd);
    if (parent == nullptr || !IsPush(Kind(hWnd))) {
        return;
    }
    for (HWND sibling = ::GetWindow(parent, GW_CHILD); sibling != nullptr;
         sibling = ::GetWindow(sibling, GW_HWNDNEXT)) {
        // The sibling works out its frame in ShowsDefault when it paints, so invalidating it is
        // enough.
        if (sibling != hWnd && HasWindowClass(sibling, "Button") && Kind(sibling) == BS_DEFPUSHBUTTON) {
            ::InvalidateRect(sibling, nullptr, FALSE);
        }
    }
}

// The DrawText format of the caption from the alignment styles; `horizontal` is the kind's own
// alignment when the style names none.
UINT CaptionFormat(DWORD style, UINT horizontal) {
    UINT format = (style & BS_MULTILINE) != 0 ? DT_WORDBREAK : DT_SINGLELINE;
    // BS_CENTER is the left and right bits together, so the mask leaves four cases; the default is
    // the one with neither bit set.
    switch (style & BS_CENTER) {
    case BS_LEFT:
        return format | DT_LEFT;
    case BS_RIGHT:
        return format | DT_RIGHT;
    case BS_CENTER:
        return format | DT_CENTER;
    default:
        return format | horizontal;
    }
}

// Draws the caption (text, or the image of BS_BITMAP / BS_ICON) aligned in `area`; gives back
// where it went.
RECT ButtonControl::DrawCaption(HDC dc, const RECT& area, UINT format, bool disabled) const {
    const DWORD style = Style(m_hWnd);
    // A style that asks for an image falls back to the text while no image has been set.
    const bool image = (style & (BS_BITMAP | BS_ICON)) != 0 && m_image != nullptr;
    const std::string text = image ? std::string() : ControlText(m_hWnd);
    RECT placed = area;
    if (image) {
        const SIZE size = ImageSize(m_image, m_imageType);
        placed.right = placed.left + size.cx;
        placed.bottom = placed.top + size.cy;
    } else {
        // DT_CALCRECT only measures: placed becomes the size of the text and nothing is drawn yet.
        DrawControlText(dc, text, placed, format | DT_CALCRECT, false);
    }
    const LONG width = placed.right - placed.left;
    const LONG height = placed.bottom - placed.top;
    LONG left = area.left;
    // With an area from 10 to 110 and a width of 40, centring gives (10 + 110 - 40) / 2 = 40 and
    // right alignment 110 - 40 = 70.
    if ((format & DT_CENTER) != 0) {
        left = (area.left + area.right - width) / 2;
    } else if ((format & DT_RIGHT) != 0) {
        left = area.right - width;
    }
    LONG top = (area.top + area.bottom - height) / 2;
    // BS_VCENTER is the top and bottom bits together; with both or neither set, the caption stays
    // centred.
    if ((style & BS_VCENTER) == BS_TOP) {
        top = area.top;
    } else if ((style & BS_VCENTER) == BS_BOTTOM) {
        top = area.bottom - height;
    }
    placed = RECT{left, top, left + width, top + height};
    if (image) {
        DrawControlImage(dc, m_image, m_imageType, POINT{left, top});
    } else {
        RECT line = placed;
        // The rectangle already sits where the alignment put it, so the horizontal flags are taken
        // out of the format.
        DrawControlText(dc, text, line, format & ~(DT_CENTER | DT_RIGHT), disabled);
    }
    return placed;
}

void ButtonControl::PaintPush(HDC dc, const RECT& client, bool disabled) const {
    // The parent is asked as for any button, but a push button's face keeps the system colours.
    AskControlColors(m_hWnd, m_hWnd, dc, WM_CTLCOLORBTN);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    ::SetBkMode(dc, TRANSPARENT);
    // A push-like check box or radio button looks held down as long as it is checked; a real push
    // button does so only while pressed.
    const bool pushed = m_pushed || (!IsPush(Kind(m_hWnd)) && m_check == BST_CHECKED);
    RECT face = client;
    DrawPushFace(dc, face, pushed, IsPush(Kind(m_hWnd)) && ShowsDefault());
    RECT area = face;
    ::InflateRect(&area, -2, -1);
    DrawCaption(dc, area, CaptionFormat(Style(m_hWnd), DT_CENTER), disabled);
    if (m_focused) {
        RECT focus = face;
        ::InflateRect(&focus, -2, -2);
        ::DrawFocusRect(dc, &focus);
    }
}

// A box its parent makes see-through shows the parent's drawing inside it.
void PaintGroup(HWND hWnd, HDC dc, const RECT& client, bool disabled) {
    const HBRUSH brush = AskControlColors(hWnd, hWnd, dc, WM_CTLCOLORSTATIC);
    if (IsHollowBrush(brush)) {
        FillControlBackground(hWnd, dc, client, brush);
    }
    const std::string text = ControlText(hWnd);
    RECT caption{0, 0, client.right, 0};
    DrawControlText(dc, text, caption, DT_SINGLELINE | DT_CALCRECT, false);
    // An empty caption counts as zero width, which skips the widening of the gap, the fill and the
    // text below.
    const LONG width = text.empty() ? 0 : caption.right - caption.left;
    const LONG height = caption.bottom - caption.top;
    LONG left = client.left + 8;
    const DWORD align = Style(hWnd) & BS_CENTER;
    if (align == BS_CENTER) {
        left = (client.left + client.right - width) / 2;
    } else if (align == BS_RIGHT) {
        left = client.right - 8 - width;
    }
    caption = RECT{left, client.top, left + width, client.top + height};
    RECT gap = caption;
    if (width > 0) {
        ::InflateRect(&gap, 2, 0);
    }
    // The top edge of the frame runs through the middle of the caption: a caption 16 high puts it
    // 8 below the client's top.
    DrawGroupFrame(dc, RECT{client.left, client.top + height / 2, client.right, client.bottom}, gap);
    if (width > 0) {
        ::FillRect(dc, &gap, brush);
        DrawControlText(dc, text, caption, DT_SINGLELINE | DT_LEFT, disabled);
    }
}

// Puts the mark at the left edge, or at the right with BS_RIGHTBUTTON, centred vertically, and
// leaves the caption the remaining width less a gap of 4.
void ButtonControl::PaintMarked(HDC dc, const RECT& client, bool disabled) const {
    const HBRUSH brush = AskControlColors(m_hWnd, m_hWnd, dc, WM_CTLCOLORSTATIC);
    FillControlBackground(m_hWnd, dc, client, brush);
    const bool markRight = (Style(m_hWnd) & BS_RIGHTBUTTON) != 0;
    const LONG top = (client.top + client.bottom - kMarkSize) / 2;
    const LONG left = markRight ? client.right - kMarkSize : client.left;
    const RECT box{left, top, left + kMarkSize, top + kMarkSize};
    if (IsRadio(Kind(m_hWnd))) {
        DrawRadioMark(dc, box, m_check == BST_CHECKED, m_pushed, disabled);
    } else {
        DrawCheckMark(dc, box, m_check, m_pushed, disabled);
    }
    RECT area = client;
    if (markRight) {
        area.right -= kMarkSize + 4;
    } else {
        area.left += kMarkSize + 4;
    }
    RECT placed = DrawCaption(dc, area, CaptionFormat(Style(m_hWnd), DT_LEFT), disabled);
    // The focus rectangle goes round the caption as it was placed, one pixel outside it, and is
    // clipped so that a long caption cannot carry it past the client area.
    if (m_focused) {
        ::InflateRect(&placed, 1, 1);
        ::IntersectRect(&placed, &placed, &client);
        ::DrawFocusRect(dc, &placed);
    }
}

void ButtonControl::Paint() {
    const ControlPaint painting(m_hWnd, m_font);
    const HDC dc = painting.Dc();
    if (dc == nullptr) {
        return;
    }
    const RECT& client = painting.Client();
    const bool disabled = ::IsWindowEnabled(m_hWnd) == FALSE;
    const DWORD kind = Kind(m_hWnd);
    // Owner-drawn buttons and group boxes are settled first, so BS_PUSHLIKE has an effect only on
    // the other kinds.
    if (kind == BS_OWNERDRAW) {
        SendDrawItem(m_hWnd, ODT_BUTTON,
                     (m_pushed ? ODS_SELECTED : 0) | (m_focused ? ODS_FOCUS : 0) |
                         (disabled ? ODS_DISABLED : 0),
                     dc, client);
    } else if (kind == BS_GROUPBOX) {
        PaintGroup(m_hWnd, dc, client, disabled);
    } else if (IsPush(kind) || (Style(m_hWnd) & BS_PUSHLIKE) != 0) {
        PaintPush(dc, client, disabled);
    } else if (IsCheck(kind) || IsRadio(kind)) {
        PaintMarked(dc, client, disabled);
    }
}

// The automatic radio buttons of the group `hWnd` belongs to (the group starts at a WS_GROUP).
void UncheckOtherRadios(HWND hWnd) {
    // Walks back to the start of the group, or to the first sibling if no WS_GROUP is found, then
    // forward to the next one. With A (WS_GROUP), B, C and D (WS_GROUP), a click on C goes back to
    // A, unchecks A and B and stops at D.
    HWND first = hWnd;
    while ((::GetWindowLongPtr(first, GWL_STYLE) & WS_GROUP) == 0) {
        const HWND previous = ::GetWindow(first, GW_HWNDPREV);
        if (previous == nullptr) {
            break;
        }
        first = previous;
    }
    for (HWND sibling = first; sibling != nullptr; sibling = ::GetWindow(sibling, GW_HWNDNEXT)) {
        // The first window usually carries WS_GROUP itself and has to be exempt, or the loop would
        // end before it began.
        if (sibling != first && (::GetWindowLongPtr(sibling, GWL_STYLE) & WS_GROUP) != 0) {
            break;
        }
        if (sibling != hWnd && Kind(sibling) == BS_AUTORADIOBUTTON) {
            ::SendMessage(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
}

// Only the automatic kinds change their own mark; BS_CHECKBOX, BS_RADIOBUTTON and BS_3STATE just
// notify, and their mark changes through BM_SETCHECK.
void ButtonControl::Click() {
    switch (Kind(m_hWnd)) {
    case BS_AUTOCHECKBOX:
        m_check = m_check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        break;
    case BS_AUTO3STATE:
        // Cycles through unchecked (0), checked (1) and indeterminate (2), then back: (2 + 1) % 3
        // = 0.
        m_check = (m_check + 1) % 3;
        break;
    case BS_AUTORADIOBUTTON:
        m_check = BST_CHECKED;
        UncheckOtherRadios(m_hWnd);
        break;
    default:
        break;
    }
    RedrawControl(m_hWnd);
    // Sent last, so that a parent asking BM_GETCHECK in its handler gets the new state.
    NotifyParent(m_hWnd, BN_CLICKED);
}

void ButtonControl::SetPushed(bool pushed) {
    // A held Space key repeats WM_KEYDOWN; only a real change is worth a redraw.
    if (m_pushed != pushed) {
        m_pushed = pushed;
        RedrawControl(m_hWnd);
    }
}

// The answer to WM_GETDLGCODE, which tells a dialog how to treat the button. An owner-drawn button
// answers like a push button that is not the default, and a group box like static text.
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

LRESULT ButtonControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        return DialogCode(m_hWnd);
    case WM_NCHITTEST:
        // A group box only frames the controls inside it: the mouse goes through to them.
        return Kind(m_hWnd) == BS_GROUPBOX ? HTTRANSPARENT : ::DefWindowProc(m_hWnd, message, wParam, lParam);
    case BM_GETCHECK:
        return m_check;
    case BM_SETCHECK:
        m_check = static_cast<UINT>(wParam) & 3;
        RedrawControl(m_hWnd);
        return 0;
    case BM_GETSTATE:
        // The check value fills the low two bits and the flags lie above them: a checked button
        // with the focus gives 1 | 8 = 9.
        return m_check | (m_pushed ? BST_PUSHED : 0) | (m_focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
        SetPushed(wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        // Only the low 16 bits, the button's own styles, are replaced; window styles such as
        // WS_GROUP lie above and survive. Style 0x50010000 with wParam 1 becomes 0x50010001.
        const DWORD style = static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE));
        ::SetWindowLongPtr(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>((style & ~0xFFFFu) | (wParam & 0xFFFF)));
        if (lParam != 0) {
            RedrawControl(m_hWnd);
        }
        return 0;
    }
    case BM_CLICK:
        // On a disabled button the message changes no mark and sends no BN_CLICKED.
        if (::IsWindowEnabled(m_hWnd)) {
            Click();
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (Kind(m_hWnd) != BS_GROUPBOX) {
            // m_press gets the whole run of mouse messages, loss of capture included, and reports
            // back through the two callbacks, one for the pushed look and one for the click.
            m_press.Handle(
                m_hWnd, message, lParam, [this](bool pushed) { SetPushed(pushed); }, [this] { Click(); });
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            SetPushed(true);
        }
        return 0;
    case WM_KEYUP:
        // Without the m_pushed test, releasing a Space that was pressed in another window would
        // click this button.
        if (wParam == VK_SPACE && m_pushed) {
            // Released before Click, so the parent's BN_CLICKED handler finds the button up again.
            SetPushed(false);
            Click();
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        m_focused = message == WM_SETFOCUS;
        RedrawControl(m_hWnd);
        RedrawDefaultSiblings(m_hWnd);
        // Focus changes are reported only to a parent that asked for them by style, whereas
        // BN_CLICKED goes out regardless.
        if ((Style(m_hWnd) & BS_NOTIFY) != 0) {
            NotifyParent(m_hWnd, message == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
        }
        return 0;
    case WM_ENABLE:
        RedrawControl(m_hWnd);
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_SETTEXT: {
        // The default procedure stores the new text, so it has to run before the redraw that shows
        // it.
        const LRESULT result = ::DefWindowProc(m_hWnd, message, wParam, lParam);
        RedrawControl(m_hWnd);
        return result;
    }
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        if (lParam != 0) {
            RedrawControl(m_hWnd);
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case BM_SETIMAGE: {
        // The former image goes back to the sender, which can then free it.
        const HANDLE previous = m_image;
        m_image = reinterpret_cast<HANDLE>(lParam);
        m_imageType = static_cast<UINT>(wParam);
        RedrawControl(m_hWnd);
        return reinterpret_cast<LRESULT>(previous);
    }
    case BM_GETIMAGE:
        return static_cast<UINT>(wParam) == m_imageType ? reinterpret_cast<LRESULT>(m_image) : 0;
    default:
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT ButtonWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The template works on the class through its public part: the constructor from a window
    // handle and WindowProc.
    return ControlWindowProc<ButtonControl>(hWnd, message, wParam, lParam);
}

} // namespace platform
