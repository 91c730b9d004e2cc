/*
 * Draws and runs a static control, whose style decides at paint time whether it shows text, an
 * image, a filled or framed rectangle, an etched line or whatever its owner draws. The text stays
 * with the window, while the object remembers the font and the image. Messages that change any of
 * these store the new value first and then ask for a repaint, which reads the style and state
 * again. Clicks and enabling are reported to the parent under SS_NOTIFY.
 */
#include "platform/controls/StaticControl.h"

#include "platform/controls/ControlPaint.h"
#include "platform/controls/ControlWindow.h"
#include "platform/controls/DialogTypes.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/controls/StaticTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace platform {

namespace {

class StaticControl {
public:
    explicit StaticControl(HWND hWnd) : m_hWnd(hWnd) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD Style() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
    // The kind is a number in the low five bits, not a set of flags, so it has to be compared
    // whole: SS_GRAYRECT (0x05) contains the bit of SS_CENTER (0x01).
    DWORD Kind() const { return Style() & SS_TYPEMASK; }
    bool Notifies() const { return (Style() & SS_NOTIFY) != 0; }

    // Sets the image (a bitmap or an icon) and gives back the one before; a control that does not
    // centre its image takes the image's size.
    HANDLE SetImage(UINT type, HANDLE image);
    void Paint();
    void PaintText(HDC dc, const RECT& client, bool disabled);
    void PaintImage(HDC dc, const RECT& client);

    HWND m_hWnd;
    // Neither the font nor the image is deleted by this class; both stay the responsibility of
    // whoever sent them.
    HFONT m_font = nullptr;
    HANDLE m_image = nullptr;
    // Kept in step with m_image, since the handle alone does not say how to measure or draw it.
    UINT m_imageType = IMAGE_BITMAP;
};

HANDLE StaticControl::SetImage(UINT type, HANDLE image) {
    const HANDLE previous = m_image;
    m_image = image;
    m_imageType = type;
    // A null image clears the control but leaves its size as it was.
    if (image != nullptr && (Style() & SS_CENTERIMAGE) == 0) {
        const SIZE size = ImageSize(image, type);
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RedrawControl(m_hWnd);
    return previous;
}

void StaticControl::PaintText(HDC dc, const RECT& client, bool disabled) {
    const DWORD style = Style();
    UINT format = DT_EXPANDTABS;
    switch (Kind()) {
    case SS_CENTER:
        format |= DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format |= DT_RIGHT | DT_WORDBREAK;
        break;
    // No flag is added: lines are not wrapped, but line breaks in the text still start new ones,
    // unlike SS_SIMPLE, which keeps everything on one line.
    case SS_LEFTNOWORDWRAP:
        break;
    case SS_SIMPLE:
        format |= DT_SINGLELINE;
        break;
    // SS_LEFT arrives here, as does any kind without a case of its own.
    default:
        format |= DT_WORDBREAK;
        break;
    }
    // DT_VCENTER works only together with DT_SINGLELINE, so wrapping has to be taken out again.
    if ((style & SS_CENTERIMAGE) != 0) {
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    }
    if ((style & SS_NOPREFIX) != 0) {
        format |= DT_NOPREFIX;
    }
    // Runs after the kind has set its flags, so that it can remove the wrapping they brought:
    // SS_CENTER with this style ends as DT_CENTER and DT_END_ELLIPSIS.
    if ((style & SS_ENDELLIPSIS) != 0) {
        format = (format & ~DT_WORDBREAK) | DT_END_ELLIPSIS;
    }
    RECT area = client;
    DrawControlText(dc, ControlText(m_hWnd), area, format, disabled);
}

void StaticControl::PaintImage(HDC dc, const RECT& client) {
    const SIZE size = ImageSize(m_image, m_imageType);
    POINT at{0, 0};
    if ((Style() & SS_CENTERIMAGE) != 0) {
        // A client rectangle starts at 0,0, so right and bottom are its width and height. An image
        // 32 wide in a client of 100 starts at 34; one 120 wide starts at -10 and is cut equally
        // on both sides.
        at = POINT{(client.right - size.cx) / 2, (client.bottom - size.cy) / 2};
    }
    DrawControlImage(dc, m_image, m_imageType, at);
}

void StaticControl::Paint() {
    const ControlPaint painting(m_hWnd, m_font);
    const HDC dc = painting.Dc();
    if (dc == nullptr) {
        return;
    }
    RECT client = painting.Client();
    const bool disabled = ::IsWindowEnabled(m_hWnd) == FALSE;
    switch (const DWORD kind = Kind()) {
    case SS_OWNERDRAW:
        // The owner paints the item itself and is told of just one state, whether the control is
        // disabled.
        SendDrawItem(m_hWnd, ODT_STATIC, disabled ? ODS_DISABLED : 0, dc, client);
        break;
    // Black, grey and white are names for the window frame, button shadow and window system
    // colours, so what appears follows the user's colour scheme.
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
        ::FillRect(dc, &client,
                   ::GetSysColorBrush(kind == SS_BLACKRECT  ? COLOR_WINDOWFRAME
                                      : kind == SS_GRAYRECT ? COLOR_BTNSHADOW
                                                            : COLOR_WINDOW));
        break;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
        ::FrameRect(dc, &client,
                    ::GetSysColorBrush(kind == SS_BLACKFRAME  ? COLOR_WINDOWFRAME
                                       : kind == SS_GRAYFRAME ? COLOR_BTNSHADOW
                                                              : COLOR_WINDOW));
        break;
    // A line kind draws a single edge, along the top here and along the left for SS_ETCHEDVERT,
    // whatever the control's size.
    case SS_ETCHEDHORZ:
        ::DrawEdge(dc, &client, EDGE_ETCHED, BF_TOP);
        break;
    case SS_ETCHEDVERT:
        ::DrawEdge(dc, &client, EDGE_ETCHED, BF_LEFT);
        break;
    case SS_ETCHEDFRAME:
        ::DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT);
        break;
    default: {
        // Text, bitmap and icon statics fill with the brush their parent gives (a hollow one
        // leaves the parent's background) and draw in the colours it sets.
        const HBRUSH brush = AskControlColors(m_hWnd, m_hWnd, dc, WM_CTLCOLORSTATIC);
        // The parent sets its colours on dc while answering, so the question has to come before
        // anything is drawn.
        FillControlBackground(m_hWnd, dc, client, brush);
        // The kind, not the presence of an image, decides: an image set on a text static is kept
        // and handed back by STM_GETIMAGE but not drawn.
        if (kind == SS_BITMAP || kind == SS_ICON) {
            PaintImage(dc, client);
        } else {
            PaintText(dc, client, disabled);
        }
        break;
    }
    }
    // Drawn last, so that the fill or image does not cover the edge.
    if ((Style() & SS_SUNKEN) != 0) {
        ::DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
    }
}

LRESULT StaticControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_LBUTTONDOWN:
        if (Notifies()) {
            NotifyParent(m_hWnd, STN_CLICKED);
        }
        return 0;
    case WM_LBUTTONDBLCLK:
        if (Notifies()) {
            NotifyParent(m_hWnd, STN_DBLCLK);
        }
        return 0;
    case WM_ENABLE:
        if (Notifies()) {
            NotifyParent(m_hWnd, wParam ? STN_ENABLE : STN_DISABLE);
        }
        // Needed with or without SS_NOTIFY, as disabled text is drawn differently.
        RedrawControl(m_hWnd);
        return 0;
    case WM_SETTEXT: {
        // DefWindowProc stores the text, so it must run before the redraw that reads it back.
        const LRESULT result = ::DefWindowProc(m_hWnd, message, wParam, lParam);
        RedrawControl(m_hWnd);
        return result;
    }
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        // lParam is the sender's wish for an immediate redraw; without it the new font shows at
        // the next paint.
        if (lParam != 0) {
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case STM_SETIMAGE:
        return reinterpret_cast<LRESULT>(
            SetImage(static_cast<UINT>(wParam), reinterpret_cast<HANDLE>(lParam)));
    case STM_GETIMAGE:
        // Answers 0 when the type asked for is not the one held, so an icon is not handed out as a
        // bitmap.
        return static_cast<UINT>(wParam) == m_imageType ? reinterpret_cast<LRESULT>(m_image) : 0;
    case STM_SETICON:
        // Here the handle is in wParam; STM_SETIMAGE has the type there and the handle in lParam.
        return reinterpret_cast<LRESULT>(SetImage(IMAGE_ICON, reinterpret_cast<HANDLE>(wParam)));
    case STM_GETICON:
        return m_imageType == IMAGE_ICON ? reinterpret_cast<LRESULT>(m_image) : 0;
    default:
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT StaticWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlWindowProc<StaticControl>(hWnd, message, wParam, lParam);
}

} // namespace platform
