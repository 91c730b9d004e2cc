/*
 * Runs the window procedure of a scroll-bar control: painting, mouse handling and the SBM_
 * messages. LayOut turns the scroll values into pixels, and both painting and hit testing use it,
 * so what is drawn and what is clicked agree. A press records the part, takes the capture and
 * tells the parent; moves and the release then depend on that recorded part. The mouse code does
 * not set the scroll position: it notifies the parent, which is expected to set it.
 */
#include "platform/mfc/ScrollBarControl.h"

#include "platform/gdi/Gdi.h"
#include "platform/mfc/ControlState.h"
#include "platform/user/User.h"

#include <algorithm>

namespace platform {

namespace {

// In pixels; keeps the thumb large enough to grab when the page is tiny beside the range.
constexpr int kMinThumb = 8;

class ScrollBarControl {
public:
    explicit ScrollBarControl(HWND hWnd) : m_hWnd(hWnd) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    enum class Part { None, LineBack, PageBack, Thumb, PageForward, LineForward };
    struct Layout {
        int length;     // along the bar
        int arrow;      // each arrow's length
        int thumbStart; // from the bar's start
        int thumbLength;
    };

    bool Vertical() const { return (::GetWindowLongPtr(m_hWnd, GWL_STYLE) & SBS_VERT) != 0; }
    SCROLLINFO Info() const {
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        ::GetScrollInfo(m_hWnd, SB_CTL, &info);
        return info;
    }
    Layout LayOut() const;
    int Along(POINT p) const { return Vertical() ? p.y : p.x; }
    Part PartAt(POINT p) const;
    int PositionAt(int along) const;
    void Send(int code, int pos = 0) const;
    void Paint();

    HWND m_hWnd;
    // The part held since the button went down, None otherwise; it decides what moves and the
    // release do.
    Part m_pressed = Part::None;
    // Distance from the thumb's start to the grab point, so the thumb does not jump to the
    // pointer.
    int m_grabOffset = 0;
    // The last position reported in a drag; it suppresses repeats and is sent again on release.
    int m_trackPos = 0;
};

// Example: a bar 200 long and 16 across, range 0 to 99, page 25, position 30. The arrows take 16
// each and the track 168; the thumb is 168 * 25 / 100 = 42. The last position is 75, so the offset
// is 126 * 30 / 75 = 50 and the thumb starts at 66.
ScrollBarControl::Layout ScrollBarControl::LayOut() const {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const int length = Vertical() ? client.bottom : client.right;
    const int across = Vertical() ? client.right : client.bottom;
    // On a bar too short for two square arrows, each gets half the length and the track shrinks to
    // 0 or 1.
    const int arrow = std::min(across, length / 2);
    const int track = std::max(length - 2 * arrow, 0);
    const SCROLLINFO info = Info();
    const int range = info.nMax - info.nMin + 1;
    // The product is formed in 64 bits, since track times page can exceed an int. Without a page
    // size the thumb is square.
    int thumb = info.nPage > 0 && range > 0
                    ? static_cast<int>(static_cast<long long>(track) * info.nPage / range)
                    : across;
    // The track bound is applied last, so a track shorter than the minimum still contains its
    // thumb.
    thumb = std::min(std::max(thumb, kMinThumb), track);
    const int last = info.nMax - std::max(static_cast<int>(info.nPage) - 1, 0);
    // With nowhere to scroll the thumb rests at the track's start, which also avoids dividing by
    // zero.
    const int offset = last > info.nMin ? static_cast<int>(static_cast<long long>(track - thumb) *
                                                           (info.nPos - info.nMin) / (last - info.nMin))
                                        : 0;
    return {length, arrow, arrow + offset, thumb};
}

// The tests run from the ends inward, so each can rely on the earlier ones. Only the coordinate
// along the bar counts.
ScrollBarControl::Part ScrollBarControl::PartAt(POINT p) const {
    const Layout layout = LayOut();
    const int at = Along(p);
    if (at < 0 || at >= layout.length) {
        return Part::None;
    }
    if (at < layout.arrow) {
        return Part::LineBack;
    }
    if (at >= layout.length - layout.arrow) {
        return Part::LineForward;
    }
    if (at < layout.thumbStart) {
        return Part::PageBack;
    }
    return at < layout.thumbStart + layout.thumbLength ? Part::Thumb : Part::PageForward;
}

// The reverse of the thumb placement in LayOut: with the bar of that example, a thumb start of 66
// gives offset 50 and (50 * 75 + 63) / 126 = 30.
int ScrollBarControl::PositionAt(int along) const {
    const Layout layout = LayOut();
    const SCROLLINFO info = Info();
    const int last = info.nMax - std::max(static_cast<int>(info.nPage) - 1, 0);
    const int room = layout.length - 2 * layout.arrow - layout.thumbLength;
    if (room <= 0 || last <= info.nMin) {
        return info.nMin;
    }
    // Clamping lets the pointer run past the track's ends while the position stays within the
    // range.
    const int offset = std::clamp(along - m_grabOffset - layout.arrow, 0, room);
    // Adding half the divisor rounds to the nearest position instead of down.
    return info.nMin +
           static_cast<int>((static_cast<long long>(offset) * (last - info.nMin) + room / 2) / room);
}

// The message holds only the low 16 bits of pos: 70000 arrives as 4464. The call returns after the
// parent has handled it.
void ScrollBarControl::Send(int code, int pos) const {
    const HWND parent = ::GetParent(m_hWnd);
    if (parent != nullptr) {
        ::SendMessage(parent, Vertical() ? WM_VSCROLL : WM_HSCROLL,
                      MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)),
                      reinterpret_cast<LPARAM>(m_hWnd));
    }
}

void ScrollBarControl::Paint() {
    PAINTSTRUCT ps{};
    const HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (dc != nullptr) {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_SCROLLBAR));
        const Layout layout = LayOut();
        const bool vertical = Vertical();
        // Turns a stretch along the bar into a rectangle over its full breadth, so the drawing
        // below serves both directions.
        const auto span = [&](int from, int to) {
            return vertical ? RECT{0, from, client.right, to} : RECT{from, 0, to, client.bottom};
        };
        // This pen is created here, so it must be deselected and then deleted; the system colour
        // brushes are not ours to delete.
        const HPEN pen = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNTEXT));
        const HGDIOBJ oldPen = ::SelectObject(dc, pen);
        const HGDIOBJ oldBrush = ::SelectObject(dc, ::GetSysColorBrush(COLOR_BTNTEXT));
        for (const bool back : {true, false}) {
            RECT arrow = back ? span(0, layout.arrow) : span(layout.length - layout.arrow, layout.length);
            const bool pressed = m_pressed == (back ? Part::LineBack : Part::LineForward);
            ::FillRect(dc, &arrow, ::GetSysColorBrush(COLOR_BTNFACE));
            ::DrawEdge(dc, &arrow, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
            const int cx = (arrow.left + arrow.right) / 2;
            const int cy = (arrow.top + arrow.bottom) / 2;
            // The arrowhead scales with the button: 16 by 16 gives s = 3, a triangle 6 long and 12
            // wide at its base.
            const int s = std::max(std::min(arrow.right - arrow.left, arrow.bottom - arrow.top) / 5, 1);
            POINT triangle[3];
            if (vertical) {
                const int tip = back ? cy - s : cy + s;
                const int base = back ? cy + s : cy - s;
                triangle[0] = {cx, tip};
                triangle[1] = {cx - 2 * s, base};
                triangle[2] = {cx + 2 * s, base};
            } else {
                const int tip = back ? cx - s : cx + s;
                const int base = back ? cx + s : cx - s;
                triangle[0] = {tip, cy};
                triangle[1] = {base, cy - 2 * s};
                triangle[2] = {base, cy + 2 * s};
            }
            ::Polygon(dc, triangle, 3);
        }
        // A disabled bar, or one with no track left, shows no thumb.
        if (layout.length > 2 * layout.arrow && ::IsWindowEnabled(m_hWnd)) {
            RECT thumb = span(layout.thumbStart, layout.thumbStart + layout.thumbLength);
            ::FillRect(dc, &thumb, ::GetSysColorBrush(COLOR_BTNFACE));
            ::DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
        }
        ::SelectObject(dc, oldBrush);
        ::SelectObject(dc, oldPen);
        ::DeleteObject(pen);
    }
    ::EndPaint(m_hWnd, &ps);
}

LRESULT ScrollBarControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased, because Paint fills the whole client area itself; a
        // separate erase would flicker.
        return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        m_pressed = PartAt(p);
        if (m_pressed == Part::None) {
            return 0;
        }
        ::SetCapture(m_hWnd);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        switch (m_pressed) {
        case Part::LineBack:
            Send(SB_LINEUP);
            break;
        case Part::LineForward:
            Send(SB_LINEDOWN);
            break;
        case Part::PageBack:
            Send(SB_PAGEUP);
            break;
        case Part::PageForward:
            Send(SB_PAGEDOWN);
            break;
        // Only the thumb gets here, as None has already returned. Nothing is sent until it moves.
        default:
            m_grabOffset = Along(p) - LayOut().thumbStart; // where the thumb was taken
            m_trackPos = Info().nPos;
            break;
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (m_pressed == Part::Thumb) {
            const int pos = PositionAt(Along(p));
            // Several pixels can map to one position; the parent hears only of changes.
            if (pos != m_trackPos) {
                m_trackPos = pos;
                ::SetScrollTrackPos(m_hWnd, SB_CTL, pos);
                Send(SB_THUMBTRACK, pos);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (m_pressed != Part::None) {
            // Noted before the field is cleared, as the field no longer tells which part was held.
            const bool thumb = m_pressed == Part::Thumb;
            m_pressed = Part::None;
            ::ReleaseCapture();
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
            if (thumb) {
                Send(SB_THUMBPOSITION, m_trackPos);
            }
            Send(SB_ENDSCROLL);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window ends the press without a message to the parent.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd) {
            m_pressed = Part::None;
        }
        return 0;
    case SBM_SETPOS:
        return ::SetScrollPos(m_hWnd, SB_CTL, static_cast<int>(wParam), static_cast<BOOL>(lParam));
    case SBM_GETPOS:
        return ::GetScrollPos(m_hWnd, SB_CTL);
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
        return ::SetScrollRange(m_hWnd, SB_CTL, static_cast<int>(wParam), static_cast<int>(lParam),
                                message == SBM_SETRANGEREDRAW);
    case SBM_GETRANGE:
        return ::GetScrollRange(m_hWnd, SB_CTL, reinterpret_cast<LPINT>(wParam),
                                reinterpret_cast<LPINT>(lParam));
    case SBM_SETSCROLLINFO:
        return ::SetScrollInfo(m_hWnd, SB_CTL, reinterpret_cast<LPCSCROLLINFO>(lParam),
                               static_cast<BOOL>(wParam));
    case SBM_GETSCROLLINFO:
        return ::GetScrollInfo(m_hWnd, SB_CTL, reinterpret_cast<LPSCROLLINFO>(lParam));
    default:
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    }
}

} // namespace

LRESULT ScrollBarWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlWindowProc<ScrollBarControl>(hWnd, message, wParam, lParam);
}

} // namespace platform
