/*
 * Draws the parts that system-look controls have in common, using system colours and plain GDI
 * calls. A control builds a ControlPaint for its WM_PAINT, draws through its device with the
 * functions here, and lets the destructor end the paint and add the border. Functions that take a
 * RECT by reference may change it, so a face drawn first hands its inner area on to the text or
 * image drawn next. Objects and colours selected into the device are put back before a function
 * returns.
 */
#include "platform/controls/ControlPaint.h"

#include "platform/controls/ButtonTypes.h"
#include "platform/controls/ControlWindow.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiImages.h"
#include "platform/user/ParentPaint.h"
#include "platform/user/User.h"

#include <array>

namespace platform {

namespace {

// The tick of a checked box, drawn inside its white square one pixel from the edges.
constexpr std::array<const char*, 7> kTick{"......X", ".....XX", "X...XXX", "XX.XXX.",
                                           "XXXXX..", ".XXX...", "..X...."};

void FillColour(HDC dc, const RECT& rect, int sysColor) {
    ::FillRect(dc, &rect, ::GetSysColorBrush(sysColor));
}

// Ellipse uses the pen for the outline and the brush for the inside. Both are selected out again
// before DeleteObject, because GDI objects must not be deleted while a device still holds them.
void DrawFilledEllipse(HDC dc, const RECT& rect, COLORREF line, COLORREF fill) {
    const HPEN pen = ::CreatePen(PS_SOLID, 1, line);
    const HBRUSH brush = ::CreateSolidBrush(fill);
    const HGDIOBJ oldPen = ::SelectObject(dc, pen);
    const HGDIOBJ oldBrush = ::SelectObject(dc, brush);
    ::Ellipse(dc, rect.left, rect.top, rect.right, rect.bottom);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(brush);
    ::DeleteObject(pen);
}

} // namespace

// BeginPaint fills m_paint from inside the initializer list, so m_paint must stay declared before
// m_dc. In the other order its own {} initializer would run later and wipe the paint data.
ControlPaint::ControlPaint(HWND hWnd, HFONT font) : m_hWnd(hWnd), m_dc(::BeginPaint(hWnd, &m_paint)) {
    ::GetClientRect(hWnd, &m_client);
    if (m_dc != nullptr) {
        m_oldFont = ::SelectObject(m_dc, ControlFont(font));
    }
}

// The old font goes back while the device is still valid, then EndPaint releases it. The frame
// comes last because it lies outside the client area and is drawn through a window device of its
// own.
ControlPaint::~ControlPaint() {
    if (m_dc != nullptr) {
        ::SelectObject(m_dc, m_oldFont);
    }
    ::EndPaint(m_hWnd, &m_paint);
    if (m_dc != nullptr) {
        PaintControlFrame(m_hWnd);
    }
}

void SendDrawItem(HWND control, UINT type, UINT state, HDC dc, const RECT& rect) {
    // Zeroed first, so itemID and itemData, which mean nothing for a whole control, reach the
    // parent as 0. The structure can live on the stack because SendMessage returns only after the
    // parent has handled it.
    DRAWITEMSTRUCT draw{};
    draw.CtlType = type;
    draw.CtlID = static_cast<UINT>(::GetDlgCtrlID(control));
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = state;
    draw.hwndItem = control;
    draw.hDC = dc;
    draw.rcItem = rect;
    const HWND parent = ::GetParent(control);
    if (parent != nullptr) {
        ::SendMessage(parent, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
    }
}

bool IsHollowBrush(HBRUSH brush) {
    LOGBRUSH logBrush{};
    // GetObject returns the number of bytes it wrote, so a handle it cannot read as a brush counts
    // as not hollow and takes the ordinary fill.
    return ::GetObject(brush, sizeof logBrush, &logBrush) == sizeof logBrush && logBrush.lbStyle == BS_NULL;
}

void FillControlBackground(HWND control, HDC dc, const RECT& area, HBRUSH brush) {
    if (IsHollowBrush(brush)) {
        // The clip keeps the parent's drawing inside `area`. RestoreDC then removes the clip along
        // with other device settings changed while the parent painted.
        const int saved = ::SaveDC(dc);
        ::IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
        platform::user::PaintParentUnder(control, dc);
        ::RestoreDC(dc, saved);
        return;
    }
    ::FillRect(dc, &area, brush);
}

void RedrawControl(HWND control) {
    ::InvalidateRect(control, nullptr, TRUE);
}

HFONT ControlFont(HFONT given) {
    // The fallback is a stock object owned by the system, so callers need not delete the result.
    return given != nullptr ? given : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

std::string ControlText(HWND hWnd) {
    // One extra byte leaves room for the terminating zero. For "OK" the buffer is 3 bytes,
    // GetWindowText returns 2, and the resize cuts the zero off again.
    std::string text(static_cast<std::size_t>(::GetWindowTextLength(hWnd)) + 1, '\0');
    text.resize(static_cast<std::size_t>(::GetWindowText(hWnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// For a default button of 75 by 23, the raised face leaves 3,3,72,20 and the pushed one 4,4,73,21:
// the same size, one pixel down and right, so the caption moves with the press.
void DrawPushFace(HDC dc, RECT& rect, bool pushed, bool defaulted) {
    if (defaulted) {
        ::FrameRect(dc, &rect, ::GetSysColorBrush(COLOR_WINDOWFRAME));
        ::InflateRect(&rect, -1, -1);
    }
    if (pushed) {
        ::FrameRect(dc, &rect, ::GetSysColorBrush(COLOR_BTNSHADOW));
        ::InflateRect(&rect, -1, -1);
        FillColour(dc, rect, COLOR_BTNFACE);
        ::OffsetRect(&rect, 1, 1);
        ::InflateRect(&rect, -1, -1);
        return;
    }
    ::DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
}

void DrawCheckMark(HDC dc, const RECT& box, UINT check, bool pushed, bool disabled) {
    // The sunken edge takes two pixels a side, so the 13-pixel box leaves 9 by 9. The 7 by 7 tick,
    // started one pixel in, then has a one-pixel margin all round.
    RECT inside = box;
    ::DrawEdge(dc, &inside, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillColour(dc, inside, disabled || pushed ? COLOR_BTNFACE : COLOR_WINDOW);
    if (check == BST_UNCHECKED) {
        return;
    }
    const COLORREF ink =
        ::GetSysColor(disabled || check == BST_INDETERMINATE ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    for (int row = 0; row < static_cast<int>(kTick.size()); ++row) {
        for (int column = 0; kTick[static_cast<std::size_t>(row)][column] != '\0'; ++column) {
            if (kTick[static_cast<std::size_t>(row)][column] == 'X') {
                ::SetPixelV(dc, inside.left + 1 + column, inside.top + 1 + row, ink);
            }
        }
    }
}

void DrawRadioMark(HDC dc, const RECT& box, bool checked, bool pushed, bool disabled) {
    // The right and bottom of an ellipse's rectangle are not drawn. With the box at 0,0 the circle
    // is 0,0,12,12, its centre 6,6 and the dot 4,4,8,8.
    const RECT circle{box.left, box.top, box.left + kMarkSize - 1, box.top + kMarkSize - 1};
    DrawFilledEllipse(dc, circle, ::GetSysColor(COLOR_BTNSHADOW),
                      ::GetSysColor(disabled || pushed ? COLOR_BTNFACE : COLOR_WINDOW));
    if (checked) {
        const int cx = (circle.left + circle.right) / 2;
        const int cy = (circle.top + circle.bottom) / 2;
        const COLORREF ink = ::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
        DrawFilledEllipse(dc, RECT{cx - 2, cy - 2, cx + 2, cy + 2}, ink, ink);
    }
}

void DrawGroupFrame(HDC dc, const RECT& rect, const RECT& gap) {
    // The gap is cut out of the clip region, so the frame can be drawn in one call and still leave
    // the caption's place untouched.
    const int saved = ::SaveDC(dc);
    ::ExcludeClipRect(dc, gap.left, gap.top, gap.right, gap.bottom);
    RECT frame = rect;
    ::DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    ::RestoreDC(dc, saved);
}

void DrawControlText(HDC dc, const std::string& text, RECT& rect, UINT format, bool disabled) {
    const int count = static_cast<int>(text.size());
    // Measuring takes this path even for a disabled control, since the greyed path would draw
    // nothing useful and its offset copy would not report a size through `rect`.
    if (!disabled || (format & DT_CALCRECT) != 0) {
        ::DrawText(dc, text.c_str(), count, &rect, format);
        return;
    }
    const COLORREF old = ::SetTextColor(dc, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    // With an opaque background the grey text would paint over the highlight copy beneath it, so
    // the mode is transparent for both passes.
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    RECT raised = rect;
    ::OffsetRect(&raised, 1, 1);
    ::DrawText(dc, text.c_str(), count, &raised, format);
    ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
    ::DrawText(dc, text.c_str(), count, &rect, format);
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, old);
}

SIZE ImageSize(HANDLE image, UINT type) {
    if (image == nullptr) {
        return SIZE{0, 0};
    }
    if (type == IMAGE_ICON) {
        // GetIconInfo makes new bitmaps that the caller must delete. After that hbmColor is only
        // compared with null. A 32 by 32 icon without colour has a 32 by 64 mask, and halving
        // gives 32.
        ICONINFO info{};
        if (::GetIconInfo(static_cast<HICON>(image), &info) == FALSE) {
            return SIZE{0, 0};
        }
        BITMAP bits{};
        ::GetObject(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bits, &bits);
        ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
        // A mask without colour holds the AND and XOR halves one above the other.
        return SIZE{bits.bmWidth, info.hbmColor != nullptr ? bits.bmHeight : bits.bmHeight / 2};
    }
    BITMAP bits{};
    if (::GetObject(static_cast<HBITMAP>(image), sizeof bits, &bits) == 0) {
        return SIZE{0, 0};
    }
    return SIZE{bits.bmWidth, bits.bmHeight};
}

void DrawControlImage(HDC dc, HANDLE image, UINT type, POINT at) {
    if (image == nullptr) {
        return;
    }
    if (type == IMAGE_ICON) {
        ::DrawIconEx(dc, at.x, at.y, static_cast<HICON>(image), 0, 0, 0, nullptr, DI_NORMAL);
        return;
    }
    // The bitmap is selected out of the memory device before that device goes, because a bitmap
    // can be selected into only one device at a time and the next paint needs it again.
    const SIZE size = ImageSize(image, type);
    const HDC memory = ::CreateCompatibleDC(dc);
    const HGDIOBJ old = ::SelectObject(memory, static_cast<HBITMAP>(image));
    ::BitBlt(dc, at.x, at.y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

} // namespace platform
