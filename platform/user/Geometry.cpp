/*
 * Reads, changes and converts window positions. Moves and sizes, including MoveWindow,
 * CenterWindow and deferred sets, end in SetWindowPos, which asks the window procedure, stores the
 * new rectangle and z-order, repaints, reports the change, and then activates and presents. A
 * window's stored rectangle is relative to its parent's client area, or to the screen for a
 * top-level window, and the coordinate functions convert through client origins. The window
 * table's mutex guards the stored fields and is let go before window procedures are called.
 */
#include "platform/user/User.h"
#include "platform/user/WindowGeometry.h"

#include "platform/base/LastError.h"
#include "platform/user/Frame.h"
#include "platform/user/Messages.h"
#include "platform/user/Presenter.h"
#include "platform/user/Rects.h"
#include "platform/user/RemoteWindows.h"
#include "platform/user/Styles.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowLifecycle.h"
#include "platform/user/WindowModel.h"
#include "platform/user/WindowTable.h"
#include "platform/user/WindowTree.h"
#include "platform/user/WorkArea.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

using platform::user::Window;
using platform::user::WindowTable;

namespace {

bool IsTopmost(const Window& w) {
    return (w.exStyle & WS_EX_TOPMOST) != 0;
}

// Moves the window within its siblings as SetWindowPos's insert-after asks.
void ApplyZOrderLocked(WindowTable& table, Window& window, HWND after) {
    std::vector<HWND>* siblings = table.SiblingsOf(window);
    if (siblings == nullptr) {
        return;
    }
    // The topmost band exists for top-level windows alone. HWND_TOPMOST and HWND_NOTOPMOST set or
    // clear the style and then mean the front of the band, while HWND_BOTTOM also takes a window
    // out of the topmost band.
    const bool topLevel = window.parent == nullptr;
    if (topLevel && after == HWND_TOPMOST) {
        window.exStyle |= WS_EX_TOPMOST;
        after = HWND_TOP;
    } else if (topLevel && after == HWND_NOTOPMOST) {
        window.exStyle &= ~WS_EX_TOPMOST;
        after = HWND_TOP;
    } else if (topLevel && after == HWND_BOTTOM) {
        window.exStyle &= ~WS_EX_TOPMOST;
    } else if (after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        // A child cannot be topmost, so either topmost request just brings it to the front of its
        // siblings.
        after = HWND_TOP;
    }
    // The window leaves the list before its new place is looked up, because erasing afterwards
    // would make the iterator invalid.
    std::erase(*siblings, window.handle);
    auto pos = siblings->begin();
    if (after == HWND_TOP) {
        if (topLevel && !IsTopmost(window)) {
            // The front of the list is the top. An ordinary window goes before the first sibling
            // that is not topmost, which is behind the topmost ones; if every sibling is topmost,
            // it goes to the end.
            pos = std::find_if(siblings->begin(), siblings->end(), [&](HWND h) {
                const auto w = table.Find(h);
                return w && !IsTopmost(*w);
            });
        }
    } else if (after == HWND_BOTTOM) {
        pos = siblings->end();
    } else {
        pos = std::find(siblings->begin(), siblings->end(), after);
        // The window lands directly behind `after`. If `after` is not among the siblings, it goes
        // to the front.
        pos = pos == siblings->end() ? siblings->begin() : pos + 1;
    }
    siblings->insert(pos, window.handle);
    if (!topLevel) {
        return;
    }
    // Owned windows stay in front of their owner.
    std::vector<HWND> owned;
    // The owned windows are gathered first because the next loop reorders the list being read.
    // Each is then put directly before the owner, which keeps their order: owned A and B around
    // owner W end as A, B, W.
    for (HWND h : *siblings) {
        if (const auto w = table.Find(h); w && w->owner == window.handle) {
            owned.push_back(h);
        }
    }
    for (HWND h : owned) {
        std::erase(*siblings, h);
        const auto at = std::find(siblings->begin(), siblings->end(), window.handle);
        siblings->insert(at, h);
    }
}

// Invalidates the part of the parent's client area that `rect` (parent client coordinates) covers.
void InvalidateInParent(HWND parent, const RECT& rect) {
    const platform::gdi::Region area(rect);
    platform::user::InvalidateWindow(parent, &area, true, 1);
}

// Fills `rect` from the window under the table's lock; the desktop window's rectangles are the screen.
template <typename F> BOOL ReadRect(HWND hwnd, LPRECT rect, F fill) {
    if (rect == nullptr) {
        return FALSE;
    }
    if (hwnd == GetDesktopWindow()) {
        const platform::user::ScreenInfo screen = platform::user::Screen();
        *rect = RECT{0, 0, screen.width, screen.height};
        return TRUE;
    }
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The lock covers `fill`, whose helpers read the window's fields and expect the mutex to be
    // held already.
    std::lock_guard lock(table.Mutex());
    *rect = fill(*window);
    return TRUE;
}

// Adds (sign 1) or takes away (sign -1) the screen position of the window's client area.
BOOL ShiftByClientOrigin(HWND hwnd, LPPOINT pt, int sign) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window || pt == nullptr) {
        return FALSE;
    }
    std::lock_guard lock(table.Mutex());
    // The client origin is in screen coordinates, so adding it turns client coordinates into
    // screen ones and subtracting it does the reverse.
    const POINT origin = platform::user::ClientOriginLocked(*window);
    pt->x += sign * origin.x;
    pt->y += sign * origin.y;
    return TRUE;
}

// The arguments of one SetWindowPos call, kept until the set is ended.
struct DeferredPos {
    HWND hwnd;
    HWND after;
    int x, y, cx, cy;
    UINT flags;
};
// The open deferred sets by number, guarded by `mutex`. Numbering starts at 1 so that the first
// set's handle is not null, which callers read as failure.
struct DeferredSets {
    std::mutex mutex;
    std::map<DWORD, std::vector<DeferredPos>> byHandle;
    DWORD next = 1;
};
// Allocated once and never destroyed, so it stays usable while static objects are torn down at
// exit.
DeferredSets& TheDeferred() {
    static DeferredSets* sets = new DeferredSets;
    return *sets;
}

} // namespace

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    const BOOL own = ReadRect(hwnd, rect, [](const Window& window) {
        // The stored rectangle supplies the size alone; its position is relative to the parent, so
        // the screen position comes from the window's origin.
        const POINT origin = platform::user::WindowOriginLocked(window);
        return RECT{origin.x, origin.y, origin.x + window.rect.right - window.rect.left,
                    origin.y + window.rect.bottom - window.rect.top};
    });
    // A handle found in our own table is never asked of another process, even when reading it
    // failed.
    if (own || rect == nullptr || WindowTable::Instance().Find(hwnd)) {
        return own;
    }
    // A top-level window of another process (a game frame's, to centre a window on) is asked of
    // its owner.
    return platform::user::RemoteWindows::Instance().GetRect(hwnd, rect) ? TRUE : FALSE;
}

// The client area is given in its own coordinates, so left and top are 0 and right and bottom are
// the size.
BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    return ReadRect(hwnd, rect, [](const Window& window) {
        const SIZE size = platform::user::ClientSizeLocked(window);
        return RECT{0, 0, size.cx, size.cy};
    });
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    // A window of another thread has the whole call repeated on that thread, so that its procedure
    // gets the position messages there.
    if (platform::user::IsOtherThreadsWindow(hwnd)) {
        return static_cast<BOOL>(platform::user::OnWindowThread(
            hwnd, [=] { return static_cast<LRESULT>(SetWindowPos(hwnd, insertAfter, x, y, cx, cy, flags)); },
            FALSE));
    }
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    RECT old{};
    bool wasVisible = false;
    bool topLevel = false;
    {
        // The old state is copied in a short locked block because the messages below run window
        // procedures, which may call back into these functions.
        std::lock_guard lock(table.Mutex());
        old = window->rect;
        wasVisible = platform::user::IsVisibleLocked(*window);
        topLevel = window->parent == nullptr;
    }
    WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
    if ((flags & SWP_NOMOVE) != 0) {
        // The parts the caller left out are filled with the current values, so the steps below can
        // build the new rectangle without caring which parts were given.
        pos.x = old.left;
        pos.y = old.top;
    }
    if ((flags & SWP_NOSIZE) != 0) {
        pos.cx = old.right - old.left;
        pos.cy = old.bottom - old.top;
    }
    if ((flags & SWP_NOSENDCHANGING) == 0) {
        // The procedure receives a pointer to `pos` and may change the position, size, order or
        // flags. That is why the steps that carry out the change read `pos.flags` and not `flags`.
        platform::user::CallWindowProcOf(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    }
    // The window's minimum tracking size applies to top-level windows being sized. A minimised
    // window is exempt, since its small size would otherwise be forced up. ApplyMinMaxInfo is
    // called before the lock is taken.
    if (topLevel && (pos.flags & SWP_NOSIZE) == 0 && (GetWindowLong(hwnd, GWL_STYLE) & WS_MINIMIZE) == 0) {
        platform::user::ApplyMinMaxInfo(hwnd);
        std::lock_guard lock(table.Mutex());
        pos.cx = std::max<int>(pos.cx, window->minTrack.x);
        pos.cy = std::max<int>(pos.cy, window->minTrack.y);
    }
    // Negative sizes become 0, so the stored rectangle is never inverted.
    pos.cx = std::max(pos.cx, 0);
    pos.cy = std::max(pos.cy, 0);
    const RECT now{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
    // Compared with the real old rectangle, not with the flags: a request for the place the window
    // already has counts as no move.
    const bool moved = now.left != old.left || now.top != old.top;
    const bool sized =
        (now.right - now.left) != (old.right - old.left) || (now.bottom - now.top) != (old.bottom - old.top);
    HWND parent = nullptr;
    bool visible = false;
    {
        std::lock_guard lock(table.Mutex());
        // Rectangle, visibility and z-order change under one lock, so another thread that takes it
        // does not see half of the change.
        window->rect = now;
        if ((pos.flags & SWP_SHOWWINDOW) != 0) {
            window->style |= WS_VISIBLE;
        }
        if ((pos.flags & SWP_HIDEWINDOW) != 0) {
            window->style &= ~WS_VISIBLE;
        }
        if ((pos.flags & SWP_NOZORDER) == 0) {
            ApplyZOrderLocked(table, *window, pos.hwndInsertAfter);
        }
        parent = window->parent;
        visible = platform::user::IsVisibleLocked(*window);
    }
    // The client area depends on the frame, so its insets are worked out again after a size change
    // or when the caller says that the frame styles changed.
    if (sized || (pos.flags & SWP_FRAMECHANGED) != 0) {
        platform::user::UpdateClientInsets(hwnd);
    }
    const bool changed = moved || sized || visible != wasVisible || (pos.flags & SWP_NOZORDER) == 0;
    if ((pos.flags & SWP_NOREDRAW) == 0 && changed) {
        // A child uncovers part of its parent, so both its old and new places are repainted there.
        // A top-level window repaints itself when sized or newly shown; a mere move keeps its
        // contents.
        if (parent != nullptr && (wasVisible || visible)) {
            InvalidateInParent(parent, old);
            InvalidateInParent(parent, now);
        } else if (visible && (sized || !wasVisible)) {
            platform::user::InvalidateWindow(hwnd, nullptr, true, 1);
        }
    }
    // The report tells what really happened: moving a window to where it already is arrives with
    // SWP_NOMOVE set.
    pos.flags |= (moved ? 0 : SWP_NOMOVE) | (sized ? 0 : SWP_NOSIZE);
    platform::user::CallWindowProcOf(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    // A window that has just been hidden must not keep the activation or the focus.
    if (wasVisible && !visible) {
        platform::user::ForgetActiveAndFocus(hwnd, false);
    }
    // Showing or restacking a visible top-level window activates it unless SWP_NOACTIVATE is
    // given. The caller's own flags decide here, not those the window procedure may have changed.
    if (topLevel && visible && (flags & SWP_NOACTIVATE) == 0 &&
        ((flags & SWP_SHOWWINDOW) != 0 || (flags & SWP_NOZORDER) == 0)) {
        platform::user::Activate(hwnd, 1);
    }
    platform::user::PresentTopLevel(platform::user::RootOf(hwnd));
    return TRUE;
}

// Leaves out both SWP_NOZORDER and SWP_NOACTIVATE, so a visible top-level window is activated as
// well as raised.
BOOL BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// `count` merely reserves room; a set may grow beyond it, and 0 is allowed.
HDWP BeginDeferWindowPos(int count) {
    if (count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    DeferredSets& sets = TheDeferred();
    std::lock_guard lock(sets.mutex);
    const DWORD id = sets.next++;
    sets.byHandle[id].reserve(static_cast<std::size_t>(count));
    return DwordToHandle<HDWP>(id);
}

// Records a change without moving anything. The caller must go on with the returned handle,
// because null means that the set is gone.
HDWP DeferWindowPos(HDWP info, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    DeferredSets& sets = TheDeferred();
    std::lock_guard lock(sets.mutex);
    const auto it = sets.byHandle.find(HandleToDword(info));
    if (it == sets.byHandle.end() || !IsWindow(hwnd)) {
        if (it != sets.byHandle.end()) {
            sets.byHandle.erase(it); // as on Windows, a failed step ends the whole set
        }
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A later request for the same window replaces the parts it gives.
    for (DeferredPos& p : it->second) {
        // Merging keeps one entry per window. A move with SWP_NOSIZE followed by a size with
        // SWP_NOMOVE ends with both flags cleared, so a single SetWindowPos does both.
        if (p.hwnd == hwnd) {
            if ((flags & SWP_NOMOVE) == 0) {
                p.x = x;
                p.y = y;
                p.flags &= ~SWP_NOMOVE;
            }
            if ((flags & SWP_NOSIZE) == 0) {
                p.cx = cx;
                p.cy = cy;
                p.flags &= ~SWP_NOSIZE;
            }
            if ((flags & SWP_NOZORDER) == 0) {
                p.after = insertAfter;
                p.flags &= ~SWP_NOZORDER;
            }
            // The remaining flags add up: once a request has given SWP_NOACTIVATE, for example, it
            // stays for that window.
            p.flags |= flags & ~(SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
            return info;
        }
    }
    it->second.push_back(DeferredPos{hwnd, insertAfter, x, y, cx, cy, flags});
    return info;
}

BOOL EndDeferWindowPos(HDWP info) {
    std::vector<DeferredPos> list;
    {
        DeferredSets& sets = TheDeferred();
        std::lock_guard lock(sets.mutex);
        const auto it = sets.byHandle.find(HandleToDword(info));
        if (it == sets.byHandle.end()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // The set is taken out under the lock and carried out after it is released. SetWindowPos
        // runs window procedures, and one that opened a deferred set of its own would otherwise
        // block on this mutex.
        list.swap(it->second);
        sets.byHandle.erase(it);
    }
    BOOL ok = TRUE;
    for (const DeferredPos& p : list) {
        // A failed window makes the result FALSE but does not stop the others from being placed.
        ok &= SetWindowPos(p.hwnd, p.after, p.x, p.y, p.cx, p.cy, p.flags);
    }
    return ok;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
    return ShiftByClientOrigin(hwnd, pt, 1);
}

BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
    return ShiftByClientOrigin(hwnd, pt, -1);
}

// A null window stands for the screen, whose origin is 0, 0. With client origins (100, 50) and
// (30, 20) the shift is (70, 30), so the point (5, 5) becomes (75, 35). The shift is returned
// packed, x in the low word and y in the high word; as 0 is also a real shift, failure sets the
// last error.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a{0, 0};
    POINT b{0, 0};
    if ((from != nullptr && !ClientToScreen(from, &a)) || (to != nullptr && !ClientToScreen(to, &b))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    const LONG dx = a.x - b.x;
    const LONG dy = a.y - b.y;
    for (UINT i = 0; points != nullptr && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

// Grows a wanted client rectangle to the window rectangle around it. For WS_CAPTION without a
// menu, {0, 0, 100, 50} becomes {-3, -22, 103, 53}.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (rect == nullptr) {
        return FALSE;
    }
    const RECT insets = platform::user::FrameInsets(style, exStyle);
    rect->left -= insets.left;
    rect->top -= insets.top + (menu ? GetSystemMetrics(SM_CYMENU) : 0);
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
    return AdjustWindowRectEx(rect, style, menu, 0);
}

HWND WindowFromPoint(POINT pt) {
    return platform::user::HitTestAt(pt);
}

// `pt` is in the parent's client coordinates. Outside the client area the result is null, and
// inside it but on no child the result is the parent itself.
HWND ChildWindowFromPoint(HWND parent, POINT pt) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(parent);
    if (!window) {
        return nullptr;
    }
    std::lock_guard lock(table.Mutex());
    const SIZE size = platform::user::ClientSizeLocked(*window);
    if (pt.x < 0 || pt.y < 0 || pt.x >= size.cx || pt.y >= size.cy) {
        return nullptr;
    }
    // Direct children are tried from the front, so the topmost one at the point wins. Hidden and
    // disabled children count too.
    for (HWND h : window->children) {
        const auto child = table.Find(h);
        if (child && PtInRect(&child->rect, pt)) {
            return h;
        }
    }
    return parent;
}

BOOL CenterWindow(HWND hwnd, HWND relativeTo) {
    RECT rect{};
    if (!GetWindowRect(hwnd, &rect)) {
        return FALSE;
    }
    if (relativeTo == nullptr) {
        // GWLP_HWNDPARENT gives the owner of a top-level window and the parent of a child.
        relativeTo = reinterpret_cast<HWND>(GetWindowLongPtr(hwnd, GWLP_HWNDPARENT));
    }
    RECT area{};
    // The work area stands in when there is nothing to centre on, or when that window's rectangle
    // cannot be read or is empty.
    if (relativeTo == nullptr || !GetWindowRect(relativeTo, &area) || IsRectEmpty(&area)) {
        SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    }
    const LONG width = rect.right - rect.left;
    const LONG height = rect.bottom - rect.top;
    // Half of the spare room goes on each side: a window 200 wide in an area from 0 to 800 starts
    // at 300. A window larger than the area starts before its left or top edge.
    POINT topLeft{area.left + (area.right - area.left - width) / 2,
                  area.top + (area.bottom - area.top - height) / 2};
    const HWND parent =
        (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) != 0 ? GetAncestor(hwnd, GA_PARENT) : nullptr;
    if (parent != nullptr) {
        // The position so far is in screen coordinates, but SetWindowPos takes a child's position
        // in its parent's client area.
        ScreenToClient(parent, &topLeft);
    } else {
        // Centred on a window near the screen's edge, it still keeps its caption on the screen.
        const RECT kept =
            platform::user::KeptInWorkArea(RECT{topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height});
        topLeft = POINT{kept.left, kept.top};
    }
    return SetWindowPos(hwnd, nullptr, topLeft.x, topLeft.y, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
