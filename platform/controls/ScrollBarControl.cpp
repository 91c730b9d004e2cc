/*
 * Turns mouse presses, drags and timer ticks on a scroll bar window into scroll messages for its
 * parent, and paints the bar. The range and position live in the window's SB_CTL scroll data and
 * are read anew for every layout; the object itself keeps just the state of the current press. A
 * press takes the capture and fixes the part. An arrow or page area then repeats on a timer, while
 * the thumb follows mouse moves, until the button comes up or the capture is lost.
 */
#include "platform/controls/ScrollBarControl.h"

#include "platform/controls/ControlWindow.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/ScrollLayout.h"
#include "platform/user/User.h"

namespace platform {

namespace {

using platform::user::ScrollLayout;
using platform::user::ScrollPart;

class ScrollBarControl {
public:
    explicit ScrollBarControl(HWND hWnd) : m_hWnd(hWnd) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

private:
    using Part = ScrollPart;

    bool Vertical() const { return (::GetWindowLongPtr(m_hWnd, GWL_STYLE) & SBS_VERT) != 0; }
    SCROLLINFO Info() const {
        // The zeros remain as an empty range if GetScrollInfo fills nothing in.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        ::GetScrollInfo(m_hWnd, SB_CTL, &info);
        return info;
    }
    ScrollLayout LayOut() const {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        // The length along the bar goes first and the thickness second, so the client's sides swap
        // with the direction.
        return Vertical() ? ScrollLayout::Of(client.bottom, client.right, Info())
                          : ScrollLayout::Of(client.right, client.bottom, Info());
    }
    int Along(POINT p) const { return Vertical() ? p.y : p.x; }
    Part PartAt(POINT p) const { return LayOut().PartAt(Along(p)); }
    // Subtracting the grab offset keeps the thumb under the pointer where it was taken: grabbed 6
    // pixels in, a pointer at 60 asks for the position of a thumb starting at 54.
    int PositionAt(int along) const { return LayOut().PositionAt(along - m_grabOffset, Info()); }
    void Send(int code, int pos = 0) const;
    void Release();
    void Repeat();
    void Paint();

    static constexpr UINT_PTR kRepeatTimer = 1;

    HWND m_hWnd;
    Part m_pressed = Part::None;
    int m_grabOffset = 0;
    // The last position reported in a drag; it suppresses repeated messages and supplies the final
    // SB_THUMBPOSITION.
    int m_trackPos = 0;
    int m_along = 0;          // the pointer while pressed
    bool m_repeating = false; // past the first delay
};

void ScrollBarControl::Send(int code, int pos) const {
    const HWND parent = ::GetParent(m_hWnd);
    if (parent != nullptr) {
        ::SendMessage(parent, Vertical() ? WM_VSCROLL : WM_HSCROLL,
                      MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)),
                      reinterpret_cast<LPARAM>(m_hWnd));
    }
}

// Ends the press but leaves the capture alone, because it also runs when the capture has already
// gone elsewhere.
void ScrollBarControl::Release() {
    ::KillTimer(m_hWnd, kRepeatTimer);
    m_pressed = Part::None;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// The held arrow or page area sends its request again.
void ScrollBarControl::Repeat() {
    // A tick already queued can still arrive after KillTimer, so a tick without a held arrow or
    // page area is dropped here.
    if (m_pressed == Part::None || m_pressed == Part::Thumb) {
        ::KillTimer(m_hWnd, kRepeatTimer);
        return;
    }
    // The first tick comes after the longer delay; setting the same timer id again replaces that
    // delay with the repeat interval.
    if (!m_repeating) {
        m_repeating = true;
        ::SetTimer(m_hWnd, kRepeatTimer, platform::user::kScrollRepeatIntervalMs, nullptr);
    }
    // The layout is taken again because the parent may have moved the thumb since the last tick.
    // The timer runs on even when nothing is sent, so repeating can resume once the pointer moves.
    if (LayOut().RepeatsAt(m_pressed, m_along)) {
        Send(platform::user::ScrollCodeOf(m_pressed));
    }
}

void ScrollBarControl::Paint() {
    PAINTSTRUCT ps{};
    const HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (dc != nullptr) {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        platform::user::DrawScrollBar(dc, client, Vertical(), LayOut(), m_pressed, ::IsWindowEnabled(m_hWnd));
    }
    ::EndPaint(m_hWnd, &ps);
}

LRESULT ScrollBarControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The coordinates are signed, since a captured pointer can be left of or above the window.
    // They mean something for the mouse messages alone.
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
    // The second press of a double-click counts as an ordinary press, so fast clicking loses no
    // step.
    case WM_LBUTTONDBLCLK: {
        m_pressed = PartAt(p);
        if (m_pressed == Part::None) {
            return 0;
        }
        ::SetCapture(m_hWnd);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        m_along = Along(p);
        if (m_pressed == Part::Thumb) {
            // A thumb starting at 40 and pressed at 46 gives an offset of 6.
            m_grabOffset = Along(p) - LayOut().thumbStart; // where the thumb was taken
            m_trackPos = Info().nPos;
        } else {
            m_repeating = false;
            ::SetTimer(m_hWnd, kRepeatTimer, platform::user::kScrollRepeatDelayMs, nullptr);
            // The first request goes out at once; the timer brings the later ones.
            Send(platform::user::ScrollCodeOf(m_pressed));
        }
        return 0;
    }
    case WM_TIMER:
        if (wParam == kRepeatTimer) {
            Repeat();
            return 0;
        }
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    case WM_MOUSEMOVE:
        m_along = Along(p);
        if (m_pressed == Part::Thumb) {
            const int pos = PositionAt(Along(p));
            if (pos != m_trackPos) {
                // Recorded before sending: the message carries just 16 bits of the position, and
                // the parent handles it before Send returns.
                m_trackPos = pos;
                ::SetScrollTrackPos(m_hWnd, SB_CTL, pos);
                Send(SB_THUMBTRACK, pos);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (m_pressed != Part::None) {
            // Read before Release clears the part. Release in turn comes before ReleaseCapture,
            // which sends WM_CAPTURECHANGED straight away; with no part pressed, that handler does
            // nothing.
            const bool thumb = m_pressed == Part::Thumb;
            Release();
            ::ReleaseCapture();
            if (thumb) {
                Send(SB_THUMBPOSITION, m_trackPos);
            }
            Send(SB_ENDSCROLL);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window gaining the capture, so a press ends here when the capture passes
        // to something else.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd && m_pressed != Part::None) {
            Release();
        }
        return 0;
    case WM_DESTROY:
        ::KillTimer(m_hWnd, kRepeatTimer);
        return 0;
    // The SBM_ messages work directly on the SB_CTL data, leaving no second copy here that could
    // fall out of step.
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
