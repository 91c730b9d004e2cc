/*
 * Places, draws, hit-tests and operates the scroll bars a window has through its WS_VSCROLL and
 * WS_HSCROLL styles. The bars lie to the right of and below the client area, and painting, hit
 * testing and tracking all take their rectangles from WindowScrollBarRect. A press starts in
 * BeginScrollBarTracking, is carried on by TrackScrollBarMouse and the RepeatScroll timer, and is
 * closed by EndTracking; they share `t_tracking` and depend on the window keeping the mouse
 * capture. The window hears of it through WM_VSCROLL and WM_HSCROLL and has to set the new scroll
 * position itself.
 */
#include "platform/user/WindowScrollBars.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/NonClientPaint.h"
#include "platform/user/ScrollLayout.h"
#include "platform/user/Styles.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/User.h"
#include "platform/user/Window.h"
#include "platform/user/WindowModel.h"
#include "platform/user/WindowTable.h"

#include <mutex>

namespace platform::user {

namespace {

// Anything but SB_VERT counts as horizontal, so SB_BOTH has to be dealt with by the caller.
DWORD BarStyle(int bar) {
    return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}

SCROLLINFO InfoOf(HWND hwnd, int bar) {
    // Starts zeroed: if the call fills in nothing, CanScroll finds 0 > 0 false and the bar counts
    // as unable to move.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(hwnd, bar, &info);
    return info;
}

// A bar that can move: its range is larger than its page.
bool CanScroll(const SCROLLINFO& info) {
    // For a range of 0 to 99, a page of 20 gives 99 - 19 = 80 > 0, which can scroll; a page of 100
    // gives 99 - 99 = 0, which cannot. A page of 0 works like a page of 1.
    return info.nMax - std::max(static_cast<int>(info.nPage) - 1, 0) > info.nMin;
}

// The layout takes the length along the bar first and its thickness second, so the two swap with
// the direction.
ScrollLayout LayoutOf(const RECT& rect, int bar, const SCROLLINFO& info) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    return bar == SB_VERT ? ScrollLayout::Of(height, width, info) : ScrollLayout::Of(width, height, info);
}

// The press being followed on this thread: the mouse belongs to that bar until the button is up.
struct Tracking {
    // Null while no press is being followed.
    HWND hwnd = nullptr;
    int bar = SB_VERT;
    ScrollPart part = ScrollPart::None;
    int grabOffset = 0; // where along the thumb it was taken
    // The last thumb position reported, so that a move which does not change it sends nothing; it
    // is also the position reported at release.
    int trackPos = 0;
    int along = 0;          // the pointer, along the bar
    bool repeating = false; // past the first delay
};
thread_local Tracking t_tracking;

// The timer of a held arrow or page area, set on the window with its own procedure so that the
// window's WM_TIMER never sees it.
constexpr UINT_PTR kRepeatTimer = 0xFFF0;

// How far along the bar a screen point lies.
int AlongBar(HWND hwnd, int bar, POINT screen) {
    // The bar's rect is relative to the window, so both corners are taken off: a pointer at y 250,
    // a window top of 100 and a bar top of 30 give 120.
    RECT window{};
    RECT rect{};
    ::GetWindowRect(hwnd, &window);
    WindowScrollBarRect(hwnd, bar, rect);
    return bar == SB_VERT ? screen.y - window.top - rect.top : screen.x - window.left - rect.left;
}

// The message carries only 16 bits of the position: 70000 arrives as 4464. For thumb moves the
// caller stores the full value with SetScrollTrackPos before sending.
void SendScroll(HWND hwnd, int bar, int code, int pos = 0) {
    ::SendMessage(hwnd, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
                  MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)), 0);
}

void EndTracking(bool release) {
    // The state is cleared before anything else, so code reached from the calls below finds no
    // press in progress, and the repaint draws no part as pressed.
    const Tracking ended = t_tracking;
    t_tracking = Tracking{};
    if (ended.part != ScrollPart::Thumb && ::IsWindow(ended.hwnd)) {
        ::KillTimer(ended.hwnd, kRepeatTimer);
    }
    // The capture is given up only if this window still holds it; otherwise it would be taken from
    // another window.
    if (release && ::GetCapture() == ended.hwnd) {
        ::ReleaseCapture();
    }
    if (::IsWindow(ended.hwnd)) {
        PaintWindowScrollBars(ended.hwnd);
    }
}

void RepeatScroll(HWND hwnd, UINT, UINT_PTR, DWORD) {
    // The timer has outlived its press, or the press is now on a thumb, which does not repeat.
    if (t_tracking.hwnd != hwnd || t_tracking.part == ScrollPart::Thumb) {
        ::KillTimer(hwnd, kRepeatTimer);
        return;
    }
    if (::GetCapture() != hwnd) {
        EndTracking(false); // someone else took the mouse: the press is over
        return;
    }
    // The first tick came after the longer starting delay. Setting the same timer id again
    // replaces it with the repeat interval.
    if (!t_tracking.repeating) {
        t_tracking.repeating = true;
        ::SetTimer(hwnd, kRepeatTimer, kScrollRepeatIntervalMs, &RepeatScroll);
    }
    RECT rect{};
    if (!WindowScrollBarRect(hwnd, t_tracking.bar, rect)) {
        return;
    }
    // Worked out afresh on each tick, since the last scroll may have moved the thumb. RepeatsAt
    // then decides from the pointer's latest place whether the held part still scrolls.
    const ScrollLayout layout = LayoutOf(rect, t_tracking.bar, InfoOf(hwnd, t_tracking.bar));
    if (layout.RepeatsAt(t_tracking.part, t_tracking.along)) {
        SendScroll(hwnd, t_tracking.bar, ScrollCodeOf(t_tracking.part));
    }
}

} // namespace

// The bars come off the right and bottom edges, but never past the opposite edge: a client area 10
// wide with a bar of 17 ends up 0 wide, not -7.
void SubtractScrollBars(DWORD style, RECT& client) {
    if ((style & WS_VSCROLL) != 0) {
        client.right = std::max(client.left, client.right - GetSystemMetrics(SM_CXVSCROLL));
    }
    if ((style & WS_HSCROLL) != 0) {
        client.bottom = std::max(client.top, client.bottom - GetSystemMetrics(SM_CYHSCROLL));
    }
}

// The rect is relative to the window's top-left corner. `out` may be written even when the result
// is false, so use it only on true.
bool WindowScrollBarRect(HWND hwnd, int bar, RECT& out) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window || (bar != SB_HORZ && bar != SB_VERT)) {
        return false;
    }
    std::lock_guard lock(table.Mutex());
    if ((window->style & BarStyle(bar)) == 0) {
        return false;
    }
    const RECT& insets = window->clientInsets;
    const SIZE client = ClientSizeLocked(*window);
    // The bar starts where the client area ends: a left inset of 4 and a client width of 200 put a
    // vertical bar at 204.
    const LONG right = insets.left + client.cx;
    const LONG bottom = insets.top + client.cy;
    out = bar == SB_VERT ? RECT{right, insets.top, right + GetSystemMetrics(SM_CXVSCROLL), bottom}
                         : RECT{insets.left, bottom, right, bottom + GetSystemMetrics(SM_CYHSCROLL)};
    const LONG width = window->rect.right - window->rect.left;
    const LONG height = window->rect.bottom - window->rect.top;
    // In a window too small for it the bar is cut at the window's edge; if nothing is left, it
    // counts as not shown.
    out.right = std::min(out.right, width);
    out.bottom = std::min(out.bottom, height);
    return out.right > out.left && out.bottom > out.top;
}

LRESULT HitTestScrollBars(HWND hwnd, POINT screen) {
    RECT window{};
    if (!::GetWindowRect(hwnd, &window)) {
        return HTNOWHERE;
    }
    const POINT at{screen.x - window.left, screen.y - window.top};
    RECT vertical{};
    RECT horizontal{};
    const bool hasVertical = WindowScrollBarRect(hwnd, SB_VERT, vertical);
    const bool hasHorizontal = WindowScrollBarRect(hwnd, SB_HORZ, horizontal);
    if (hasVertical && ::PtInRect(&vertical, at)) {
        return HTVSCROLL;
    }
    if (hasHorizontal && ::PtInRect(&horizontal, at)) {
        return HTHSCROLL;
    }
    if (hasVertical && hasHorizontal) {
        // The square between the two bars belongs to neither: it has the columns of the vertical
        // bar and the rows of the horizontal one.
        const RECT corner{vertical.left, horizontal.top, vertical.right, horizontal.bottom};
        if (::PtInRect(&corner, at)) {
            return HTSIZE;
        }
    }
    return HTNOWHERE;
}

void PaintWindowScrollBars(HWND hwnd) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        return;
    }
    {
        std::lock_guard lock(table.Mutex());
        if (!IsVisibleLocked(*window)) {
            return; // drawn when the window shows
        }
        // Cleared before drawing, so a change that comes in meanwhile marks the frame again
        // instead of being lost. The early return above leaves the mark of a hidden window in
        // place.
        window->ncDirty = false;
    }
    // SB_HORZ and SB_VERT are 0 and 1 and serve as indexes here.
    RECT rects[2]{};
    const bool shown[2] = {WindowScrollBarRect(hwnd, SB_HORZ, rects[SB_HORZ]),
                           WindowScrollBarRect(hwnd, SB_VERT, rects[SB_VERT])};
    if (!shown[SB_HORZ] && !shown[SB_VERT]) {
        return;
    }
    // The bars lie outside the client area, so drawing needs the device context of the whole
    // window.
    const HDC dc = ::GetWindowDC(hwnd);
    if (dc == nullptr) {
        return;
    }
    const bool enabled = ::IsWindowEnabled(hwnd) != FALSE;
    for (const int bar : {SB_HORZ, SB_VERT}) {
        if (!shown[bar]) {
            continue;
        }
        const SCROLLINFO info = InfoOf(hwnd, bar);
        const bool tracked = t_tracking.hwnd == hwnd && t_tracking.bar == bar;
        DrawScrollBar(dc, rects[bar], bar == SB_VERT, LayoutOf(rects[bar], bar, info),
                      tracked ? t_tracking.part : ScrollPart::None, enabled && CanScroll(info));
    }
    if (shown[SB_HORZ] && shown[SB_VERT]) {
        const RECT corner{rects[SB_VERT].left, rects[SB_HORZ].top, rects[SB_VERT].right,
                          rects[SB_HORZ].bottom};
        ::FillRect(dc, &corner, ::GetSysColorBrush(COLOR_BTNFACE));
    }
    ::ReleaseDC(hwnd, dc);
}

// The frame is always marked, but drawn at once only on the window's own thread; from another
// thread the mark stays for a later paint.
void ScrollBarChanged(HWND hwnd, BOOL redraw) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        return;
    }
    {
        std::lock_guard lock(table.Mutex());
        window->ncDirty = true;
    }
    if (redraw && table.ThreadOf(hwnd) == ::GetCurrentThreadId()) {
        PaintFrameIfDirty(hwnd);
    }
}

void ShowWindowScrollBar(HWND hwnd, int bar, bool show) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        return;
    }
    {
        std::lock_guard lock(table.Mutex());
        const DWORD bits = bar == SB_BOTH ? (WS_VSCROLL | WS_HSCROLL) : BarStyle(bar);
        const DWORD style = show ? (window->style | bits) : (window->style & ~bits);
        // Without a change of style there is no frame to recompute and nothing to redraw.
        if (style == window->style) {
            return;
        }
        // A bar takes room from the client area or gives it back, so SWP_FRAMECHANGED has the
        // insets worked out again. That call comes after the lock is released, as it can reach the
        // window procedure.
        window->style = style;
        window->ncDirty = true;
    }
    ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    ::InvalidateRect(hwnd, nullptr, TRUE);
}

void BeginScrollBarTracking(HWND hwnd, int hit, POINT screen) {
    const int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
    RECT rect{};
    if (!WindowScrollBarRect(hwnd, bar, rect) || !::IsWindowEnabled(hwnd)) {
        return;
    }
    const SCROLLINFO info = InfoOf(hwnd, bar);
    // A bar whose whole range fits in its page ignores the press.
    if (!CanScroll(info)) {
        return;
    }
    const ScrollLayout layout = LayoutOf(rect, bar, info);
    const int along = AlongBar(hwnd, bar, screen);
    const ScrollPart part = layout.PartAt(along);
    if (part == ScrollPart::None) {
        return;
    }
    // Set before the capture, painting and scroll calls, which rely on it or may run code that
    // does. The grab offset keeps the thumb from jumping: taken at 60 with its start at 50, the
    // offset is 10, and a pointer at 75 later puts the start at 65.
    t_tracking = Tracking{hwnd, bar, part, along - layout.thumbStart, info.nPos, along, false};
    ::SetCapture(hwnd);
    PaintWindowScrollBars(hwnd);
    if (part == ScrollPart::Thumb) {
        ::SetScrollTrackPos(hwnd, bar, info.nPos);
    } else {
        ::SetTimer(hwnd, kRepeatTimer, kScrollRepeatDelayMs, &RepeatScroll);
        // The first step goes out at once, without waiting for the timer. The timer is already set
        // by then, so if the press ends inside the window's handler, EndTracking can still kill
        // it.
        SendScroll(hwnd, bar, ScrollCodeOf(part));
    }
}

// True means the message was used up here. While a press lasts that covers each mouse message for
// the window, including those that change nothing.
bool TrackScrollBarMouse(const MSG& msg) {
    if (t_tracking.hwnd == nullptr || msg.hwnd != t_tracking.hwnd || !IsMouseMessage(msg.message)) {
        return false;
    }
    const HWND hwnd = t_tracking.hwnd;
    const int bar = t_tracking.bar;
    if (::GetCapture() != hwnd || !::IsWindow(hwnd)) {
        EndTracking(false); // someone else took the mouse: the press is over
        return false;
    }
    t_tracking.along = AlongBar(hwnd, bar, msg.pt);
    if (msg.message == WM_MOUSEMOVE && t_tracking.part == ScrollPart::Thumb) {
        RECT rect{};
        WindowScrollBarRect(hwnd, bar, rect);
        const SCROLLINFO info = InfoOf(hwnd, bar);
        const int pos =
            LayoutOf(rect, bar, info).PositionAt(AlongBar(hwnd, bar, msg.pt) - t_tracking.grabOffset, info);
        // Several pointer positions can map to one scroll position; only a change is reported.
        if (pos != t_tracking.trackPos) {
            t_tracking.trackPos = pos;
            ::SetScrollTrackPos(hwnd, bar, pos);
            SendScroll(hwnd, bar, SB_THUMBTRACK, pos);
        }
    } else if (msg.message == WM_LBUTTONUP) {
        // Copied because EndTracking resets the state. The capture is free and the bar repainted
        // before the window gets the final messages: SB_THUMBPOSITION for a thumb, then
        // SB_ENDSCROLL for any part.
        const Tracking ended = t_tracking;
        EndTracking(true);
        if (ended.part == ScrollPart::Thumb) {
            SendScroll(hwnd, bar, SB_THUMBPOSITION, ended.trackPos);
        }
        SendScroll(hwnd, bar, SB_ENDSCROLL);
    }
    return true;
}

} // namespace platform::user
