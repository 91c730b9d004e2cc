/*
 * Draws push buttons, check boxes and radio buttons and handles their mouse, keyboard and button
 * messages in place of the system control. Binding makes the control owner-drawn, so WindowProc
 * answers from m_nKind, m_nCheck and m_bPushed rather than from the button type in the window
 * style. Mouse, Space and BM_CLICK all end in Click, which lets the derived class change its state
 * in OnClicked and then notifies the parent. Painting starts in DrawItem, which lays the tile in a
 * memory bitmap, passes to DrawFace with DrawContent and DrawMark, and ends with one copy to the
 * screen.
 */
#include "frame/widgets/MacButton.h"

#include "platform/controls/ButtonTypes.h"
#include "platform/controls/DialogTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/skin/Image.h"
#include "platform/user/User.h"

#include <string>

namespace {

// A pen or brush selected for the life of the object.
class Selected {
public:
    template <typename H>
    Selected(HDC dc, H object, bool owned)
        : m_dc(dc), m_object(reinterpret_cast<HGDIOBJ>(object)), m_owned(owned) {
        m_old = SelectObject(dc, m_object);
    }
    // The earlier object goes back first, because a pen or brush must not be deleted while a
    // device context still has it selected. Nested instances unwind in reverse order, so each one
    // restores what it found.
    ~Selected() {
        SelectObject(m_dc, m_old);
        if (m_owned) {
            DeleteObject(m_object);
        }
    }
    // A copy would restore and delete the same object a second time.
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_object;
    HGDIOBJ m_old = nullptr;
    bool m_owned;
};

bool IsArrow(WPARAM key) {
    return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}

} // namespace

CMacButton::CMacButton(int kind) : m_nKind(kind) {}

CMacButton::~CMacButton() = default;

BOOL CMacButton::IsPushLike() const {
    return m_hWnd != nullptr && (GetStyle() & BS_PUSHLIKE) != 0 ? TRUE : FALSE;
}

// For a client area of 100 x 21 the top is (21 - 13) / 2 = 4, so the mark is {1, 4, 14, 17} at the
// left, or {86, 4, 99, 17} with BS_LEFTTEXT.
RECT CMacButton::MarkRect(const RECT& client, DWORD style) {
    const int top = client.top + (client.bottom - client.top - kMarkSize) / 2;
    const int left = (style & BS_LEFTTEXT) != 0 ? client.right - kMarkSize - 1 : client.left + 1;
    return RECT{left, top, left + kMarkSize, top + kMarkSize};
}

void CMacButton::PreSubclassWindow() {
    // The type is read before BS_OWNERDRAW overwrites it; from then on m_bAuto is what remembers
    // it. Anything but a plain BS_RADIOBUTTON or BS_CHECKBOX counts as auto, a control that was
    // already owner-drawn included.
    const DWORD kind = GetStyle() & BS_TYPEMASK;
    m_bAuto = kind != BS_RADIOBUTTON && kind != BS_CHECKBOX;
    if (kind != BS_OWNERDRAW) {
        ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    }
    CButton::PreSubclassWindow();
}

void CMacButton::SetCheck(int nCheck) {
    if (m_nKind == kPushButton || nCheck == m_nCheck) {
        return;
    }
    // The value is kept as given, and drawing takes any non-zero value as checked. Before binding
    // it is just stored, to be shown by the first drawing. The parent is not notified from here.
    m_nCheck = nCheck;
    if (m_hWnd == nullptr) {
        return;
    }
    if (IsPushLike()) {
        Invalidate(FALSE);
    } else {
        RECT client{};
        GetClientRect(&client);
        const RECT mark = MarkRect(client, GetStyle());
        InvalidateRect(&mark, FALSE);
    }
}

void CMacButton::SetPushed(bool pushed) {
    if (m_bPushed != pushed) {
        m_bPushed = pushed;
        Invalidate(FALSE);
    }
}

// SendMessage returns only after the parent has handled the notice, so callers must finish their
// own state changes before calling this and touch no member afterwards.
void CMacButton::Click() {
    OnClicked();
    // The parent may close the dialog on the notice: nothing of this object is used after it.
    const HWND self = m_hWnd;
    const HWND parent = ::GetParent(self);
    if (parent != nullptr) {
        ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<UINT>(::GetDlgCtrlID(self)), BN_CLICKED),
                      reinterpret_cast<LPARAM>(self));
    }
}

LRESULT CMacButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case BM_GETCHECK:
        return m_nCheck;
    case BM_SETCHECK:
        SetCheck(static_cast<int>(wParam));
        return 0;
    case BM_GETSTATE:
        // The parts are separate bits: a checked button held down with the focus gives 1 | 4 | 8 =
        // 13.
        return m_nCheck | (m_bPushed ? BST_PUSHED : 0) | (::GetFocus() == m_hWnd ? BST_FOCUS : 0);
    case BM_CLICK:
        if (IsWindowEnabled()) {
            Click();
        }
        return 0;
    case WM_GETDLGCODE:
        if (m_nKind == kRadioButton) {
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        }
        return m_nKind == kPushButton ? DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON : DLGC_BUTTON;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        // The tracker calls back to show the held state and to click. Returning 0 keeps these
        // messages from the base class, so no second tracking runs beside this one.
        m_Press.Handle(
            m_hWnd, message, lParam, [this](bool pushed) { SetPushed(pushed); }, [this] { Click(); });
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            m_bSpaceDown = true;
            SetPushed(true);
            return 0;
        }
        if (IsArrow(wParam) && OnArrowKey(static_cast<UINT>(wParam))) {
            return 0;
        }
        break;
    case WM_KEYUP:
        // Space clicks on release, and only if its press was seen here: a key pressed in another
        // control and released in this one does nothing.
        if (wParam == VK_SPACE && m_bSpaceDown) {
            m_bSpaceDown = false;
            SetPushed(false);
            Click();
            return 0;
        }
        break;
    case WM_KILLFOCUS:
        // Losing the focus abandons a held Space, so its later release does not click.
        m_bSpaceDown = false;
        SetPushed(false);
        break;
    default:
        break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}

void CMacButton::DrawItem(LPDRAWITEMSTRUCT item) {
    const RECT& rc = item->rcItem;
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    const HDC memory = CreateCompatibleDC(item->hDC);
    const HBITMAP bitmap = CreateCompatibleBitmap(item->hDC, width, height);
    const int saved = SaveDC(memory);
    const HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    // With no brush selected, the outline shapes drawn later leave the tile visible inside them.
    SelectObject(memory, GetStockObject(NULL_BRUSH));
    {
        // Loaded for each drawing and let go at its end.
        CImage tile;
        CDC dc(memory);
        if (tile.LoadBitmap(kTileBitmap, nullptr)) {
            tile.TitleDrawImage(&dc, 0, 0, width, height);
        }
        // The wrapper must give the handle up here, or its destructor would delete the memory
        // context still needed below.
        dc.Detach();
    }
    const RECT local{0, 0, width, height};
    const bool disabled = (item->itemState & ODS_DISABLED) != 0;
    DrawFace(memory, local, m_bPushed, disabled, (item->itemState & ODS_FOCUS) != 0);
    BitBlt(item->hDC, rc.left, rc.top, width, height, memory, 0, 0, SRCCOPY);
    // The bitmap has to leave the context before DeleteObject can free it.
    SelectObject(memory, oldBitmap);
    RestoreDC(memory, saved);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

void CMacButton::DrawFace(HDC dc, const RECT& rect, bool pushed, bool disabled, bool focused) {
    RECT content = rect;
    if (m_nKind == kPushButton || IsPushLike()) {
        // A push-like check box or radio button looks pressed while it is checked; for a push
        // button the check stays 0, so only the press counts.
        const bool down = pushed || m_nCheck != 0;
        Selected pen(dc, CreatePen(PS_SOLID, 1, GetSysColor(down ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW)),
                     true);
        RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, 6, 6);
        if (down) {
            Selected inner(dc, CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)), true);
            MoveToEx(dc, rect.left + 2, rect.bottom - 3, nullptr);
            LineTo(dc, rect.left + 2, rect.top + 2);
            LineTo(dc, rect.right - 2, rect.top + 2);
            ::OffsetRect(&content, 1, 1);
        }
        DrawContent(dc, content, disabled);
    } else {
        const RECT mark = MarkRect(rect, GetStyle());
        if ((GetStyle() & BS_LEFTTEXT) != 0) {
            content.right = mark.left - 4;
        } else {
            content.left = mark.right + 4;
        }
        DrawContent(dc, content, disabled);
        DrawMark(dc, mark, pushed, disabled);
    }
    // DrawFocusRect inverts pixels, so drawing it twice would erase it; each drawing starts on a
    // new bitmap, which avoids that.
    if (focused && GetWindowTextLength() > 0) {
        RECT focus = content;
        ::InflateRect(&focus, -1, -1);
        ::DrawFocusRect(dc, &focus);
    }
}

void CMacButton::DrawContent(HDC dc, const RECT& area, bool disabled) const {
    // A picture replaces the caption altogether and is centred at its own size, without scaling.
    const HBITMAP picture = GetBitmap();
    if (picture != nullptr) {
        BITMAP info{};
        GetObject(picture, sizeof(info), &info);
        const HDC source = CreateCompatibleDC(dc);
        const HGDIOBJ old = SelectObject(source, picture);
        const int x = area.left + (area.right - area.left - info.bmWidth) / 2;
        const int y = area.top + (area.bottom - area.top - info.bmHeight) / 2;
        BitBlt(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
        return;
    }
    const int length = GetWindowTextLength();
    if (length <= 0) {
        return;
    }
    // One extra byte makes room for the terminator that GetWindowText writes; it is trimmed off
    // again afterwards.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowText(text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    const HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
    const HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = ::SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    const bool centred = m_nKind == kPushButton || IsPushLike();
    RECT place = area;
    DrawText(dc, text.c_str(), length, &place, (centred ? DT_CENTER : DT_LEFT) | DT_VCENTER | DT_SINGLELINE);
    ::SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    if (oldFont != nullptr) {
        SelectObject(dc, oldFont);
    }
}

void CMacButton::DrawMark(HDC dc, const RECT& mark, bool pushed, bool disabled) const {
    const COLORREF ink = GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    Selected pen(dc, CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW)), true);
    Selected brush(dc, CreateSolidBrush(pushed ? GetSysColor(COLOR_BTNFACE) : RGB(255, 255, 255)), true);
    if (m_nKind == kRadioButton) {
        Ellipse(dc, mark.left, mark.top, mark.right, mark.bottom);
        if (m_nCheck != 0) {
            Selected dotPen(dc, CreatePen(PS_SOLID, 1, ink), true);
            Selected dot(dc, CreateSolidBrush(ink), true);
            // An inset of 4 on each side of the 13-pixel mark leaves a dot 5 pixels across.
            Ellipse(dc, mark.left + 4, mark.top + 4, mark.right - 4, mark.bottom - 4);
        }
        return;
    }
    RoundRect(dc, mark.left, mark.top, mark.right, mark.bottom, 3, 3);
    if (m_nCheck != 0) {
        Selected tick(dc, CreatePen(PS_SOLID, 2, ink), true);
        const POINT points[] = {
            {mark.left + 3, mark.top + 6}, {mark.left + 5, mark.top + 9}, {mark.right - 3, mark.top + 3}};
        Polyline(dc, points, 3);
    }
}
