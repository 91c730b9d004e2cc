/*
 * Keeps the range, page, position and drag position of a window's scroll bars, and scrolls client
 * areas. The bars' records live in the window's entry in WindowTable, and WithBar reaches them
 * while holding the table's lock. SetScrollInfo and SetScrollPos note inside the lock what
 * changed, then update the bar on screen once it is released. Positions pass through ClampPos
 * before they are stored, so callers may ask for one out of range. ScrollWindowEx uses none of
 * these records: it moves child windows and invalidates the area.
 */
#include "platform/user/ScrollBars.h"

#include "platform/user/Paint.h"
#include "platform/user/Window.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowScrollBars.h"
#include "platform/user/WindowState.h"
#include "platform/user/WindowTable.h"
#include "platform/user/WindowTree.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

using platform::user::Window;
using platform::user::WindowTable;

// Runs `use` on the bar's record under the table's lock; false for a dead window or a bad bar.
template <typename Use> bool WithBar(HWND hwnd, int bar, Use use) {
    // SB_BOTH names two bars and has no record of its own, so it is refused too; this keeps the
    // index into scrollBars within 0 to 2.
    if (bar < SB_HORZ || bar > SB_CTL) {
        return false;
    }
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        return false;
    }
    std::lock_guard lock(table.Mutex());
    use(window->scrollBars[bar]);
    return true;
}

// With min 0, max 99 and page 10 the last position is 90; a page of 0 or 1 allows 99. A page
// larger than the range puts last below min, and the std::max with bar.min then keeps the bounds
// valid for std::clamp, so the bar rests at min.
int ClampPos(const Window::ScrollBar& bar, int pos) {
    const int last = bar.max - std::max(static_cast<int>(bar.page) - 1, 0);
    return std::clamp(pos, bar.min, std::max(last, bar.min));
}

// trackPos is not compared, so a difference in it alone is no change.
bool operator==(const Window::ScrollBar& a, const Window::ScrollBar& b) {
    return a.min == b.min && a.max == b.max && a.page == b.page && a.pos == b.pos;
}

// A control repaints its client area; a window's bars are drawn in its frame.
void Repaint(HWND hwnd, int bar, BOOL redraw, bool changed) {
    // A control is invalidated whenever redraw is set, changed or not. A frame bar is reported
    // only on a change, but then even when redraw is FALSE, which is passed on.
    if (bar == SB_CTL) {
        if (redraw) {
            InvalidateRect(hwnd, nullptr, TRUE);
        }
    } else if (changed) {
        platform::user::ScrollBarChanged(hwnd, redraw);
    }
}

} // namespace

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
    if (info == nullptr) {
        return 0;
    }
    int pos = 0;
    bool changed = false;
    bool needed = false;
    WithBar(hwnd, bar, [&](Window::ScrollBar& state) {
        const Window::ScrollBar before = state;
        // The range is stored first because the page limit and the clamp below depend on it. A max
        // below min is raised to min, leaving one position.
        if (info->fMask & SIF_RANGE) {
            state.min = info->nMin;
            state.max = std::max(info->nMax, info->nMin);
        }
        if (info->fMask & SIF_PAGE) {
            state.page = std::min<UINT>(info->nPage, static_cast<UINT>(state.max - state.min + 1));
        }
        if (info->fMask & SIF_POS) {
            state.pos = info->nPos;
        }
        // Clamped even when no position was given, since a smaller range or larger page can leave
        // the old one past the end.
        state.pos = ClampPos(state, state.pos);
        pos = state.pos;
        changed = !(before == state);
        // Clamping max gives the furthest reachable position. For 0 to 9, a page of 10 gives 0 and
        // needs no bar; a page of 9 gives 1 and does.
        needed = ClampPos(state, state.max) > state.min;
    });
    // A window's bar shows while its range is larger than its page (or, asked to, stays disabled).
    if (bar != SB_CTL && (info->fMask & (SIF_RANGE | SIF_PAGE)) != 0) {
        platform::user::ShowWindowScrollBar(hwnd, bar, needed || (info->fMask & SIF_DISABLENOSCROLL) != 0);
    }
    Repaint(hwnd, bar, redraw, changed);
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
    if (info == nullptr) {
        return FALSE;
    }
    return WithBar(hwnd, bar,
                   [&](Window::ScrollBar& state) {
                       // Only fields named in the mask are written; the others keep the caller's
                       // values.
                       if (info->fMask & SIF_RANGE) {
                           info->nMin = state.min;
                           info->nMax = state.max;
                       }
                       if (info->fMask & SIF_PAGE) {
                           info->nPage = state.page;
                       }
                       if (info->fMask & SIF_POS) {
                           info->nPos = state.pos;
                       }
                       if (info->fMask & SIF_TRACKPOS) {
                           info->nTrackPos = state.trackPos;
                       }
                   })
               ? TRUE
               : FALSE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    int previous = 0;
    bool changed = false;
    WithBar(hwnd, bar, [&](Window::ScrollBar& state) {
        // The result is the position before the call, whereas SetScrollInfo returns the new one.
        previous = state.pos;
        state.pos = ClampPos(state, pos);
        changed = state.pos != previous;
    });
    Repaint(hwnd, bar, redraw, changed);
    return previous;
}

int GetScrollPos(HWND hwnd, int bar) {
    int pos = 0;
    WithBar(hwnd, bar, [&](Window::ScrollBar& state) { pos = state.pos; });
    return pos;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    // Only SIF_RANGE is in the mask, so the zero page and position are ignored and the stored page
    // stays.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minPos, maxPos, 0, 0, 0};
    SetScrollInfo(hwnd, bar, &info, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
    return WithBar(hwnd, bar,
                   [&](Window::ScrollBar& state) {
                       if (minPos != nullptr) {
                           *minPos = state.min;
                       }
                       if (maxPos != nullptr) {
                           *maxPos = state.max;
                       }
                   })
               ? TRUE
               : FALSE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    if (!IsWindow(hwnd) || bar < SB_HORZ || bar > SB_BOTH) {
        return FALSE;
    }
    if (bar == SB_CTL) {
        ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    platform::user::ShowWindowScrollBar(hwnd, bar, show != FALSE);
    return TRUE;
}

BOOL SetScrollTrackPos(HWND hwnd, int bar, int pos) {
    // Leaves pos alone and repaints nothing; GetScrollInfo hands the value out under SIF_TRACKPOS.
    return WithBar(hwnd, bar, [&](Window::ScrollBar& state) { state.trackPos = ClampPos(state, pos); })
               ? TRUE
               : FALSE;
}

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* rect, const RECT*, HRGN, LPRECT updateRect,
                   UINT flags) {
    RECT area{};
    if (rect != nullptr) {
        area = *rect;
    } else {
        GetClientRect(hwnd, &area);
    }
    if ((flags & SW_SCROLLCHILDREN) != 0 || rect == nullptr) {
        // The children are listed before the first one moves, so nothing a move sets off can
        // disturb the walk through the siblings.
        std::vector<HWND> children;
        for (HWND child = GetWindow(hwnd, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            children.push_back(child);
        }
        for (const HWND child : children) {
            RECT place{};
            GetWindowRect(child, &place);
            // GetWindowRect gives screen coordinates, but a child is placed in its parent's client
            // coordinates. A child at (10, 40) scrolled by dy -16 goes to (10, 24).
            POINT topLeft{place.left, place.top};
            ScreenToClient(hwnd, &topLeft);
            SetWindowPos(child, nullptr, topLeft.x + dx, topLeft.y + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // The surface keeps no separate copy to move, so the whole area is painted again.
    InvalidateRect(hwnd, &area, (flags & SW_ERASE) != 0 || rect == nullptr);
    if (updateRect != nullptr) {
        *updateRect = area;
    }
    return 2; // SIMPLEREGION
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip) {
    return ScrollWindowEx(hwnd, dx, dy, rect, clip, nullptr, nullptr, SW_INVALIDATE | SW_ERASE) != 0;
}
