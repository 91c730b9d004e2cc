/*
 * Records which parts of windows need painting and turns them into WM_PAINT. Invalidating adds to
 * a window's update region and wakes its thread's queue; the paint source installed at start-up
 * then finds a window for that thread, and finds it again until it is validated. The Invalidate
 * and Validate calls all go through RedrawWindow, while UpdateWindow sends WM_PAINT at once
 * instead of waiting for the queue. The window table's mutex guards this state and is released
 * before messages are sent or children are invalidated.
 */
#include "platform/user/Paint.h"
#include "platform/user/ParentPaint.h"
#include "platform/user/User.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/PaintRedirect.h"
#include "platform/gdi/RegionObject.h"
#include "platform/user/Messages.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/WindowModel.h"
#include "platform/user/WindowTable.h"

#include <functional>
#include <mutex>

using platform::gdi::Region;
using platform::user::Window;
using platform::user::WindowTable;

namespace platform::user {
namespace {

void WakeOwner(const Window& window) {
    if (auto queue = window.queue.lock()) {
        queue->Wake();
    }
}

// Depth first, parents before children, front to back: the window of the thread that needs painting.
HWND FindPaintLocked(WindowTable& table, const std::vector<HWND>& list, DWORD threadId,
                     const MessageFilter& filter) {
    for (HWND h : list) {
        const auto w = table.Find(h);
        // A window that is hidden or has redrawing turned off hides its whole subtree from the
        // search.
        if (!w || (w->style & WS_VISIBLE) == 0 || !w->redraw) {
            continue;
        }
        if (w->threadId == threadId && (!w->update.IsEmpty() || w->internalPaint)) {
            // The filter is tried on a made-up WM_PAINT for this window. If it does not match, the
            // search goes on into the children.
            MSG probe{};
            probe.hwnd = h;
            probe.message = WM_PAINT;
            if (filter.Matches(probe)) {
                return h;
            }
        }
        // Children are searched even when this window belongs to another thread, as they may
        // belong to this one.
        if (HWND child = FindPaintLocked(table, w->children, threadId, filter)) {
            return child;
        }
    }
    return nullptr;
}

} // namespace

// `region` is in client coordinates, null meaning the whole client area. `children` is 1 to
// include them, 0 to leave them out, and -1 to include them unless the window has WS_CLIPCHILDREN.
void InvalidateWindow(HWND hwnd, const Region* region, bool erase, int children) {
    WindowTable& table = WindowTable::Instance();
    std::vector<std::pair<HWND, Region>> childParts;
    {
        std::lock_guard lock(table.Mutex());
        const auto window = table.Find(hwnd);
        if (!window || !IsVisibleLocked(*window)) {
            return; // a hidden window is painted whole when it shows
        }
        const SIZE size = ClientSizeLocked(*window);
        Region part(0, 0, size.cx, size.cy);
        if (region != nullptr) {
            // Cut to the client area: in a client of 200 by 100, the rectangle (150, 50, 300, 200)
            // becomes (150, 50, 200, 100).
            part = part.Intersect(*region);
        }
        if (part.IsEmpty()) {
            return;
        }
        window->update = window->update.Union(part);
        // Once asked for, erasing stays pending even if a later call does not ask for it.
        window->erasePending |= erase;
        WakeOwner(*window);
        const bool withChildren = children == 1 || (children == -1 && (window->style & WS_CLIPCHILDREN) == 0);
        if (withChildren) {
            childParts = CoverChildrenLocked(*window, part);
        }
    }
    // Done after the lock is released, since each call takes it itself.
    for (auto& [child, part] : childParts) {
        InvalidateWindow(child, &part, erase, children);
    }
}

// Returns, for each visible child that `part` touches, the touched area in that child's client
// coordinates. The caller holds the table's lock and passes `part` in the parent's client
// coordinates.
std::vector<std::pair<HWND, Region>> CoverChildrenLocked(const Window& parent, const Region& part) {
    WindowTable& table = WindowTable::Instance();
    std::vector<std::pair<HWND, Region>> childParts;
    for (HWND h : parent.children) {
        const auto child = table.Find(h);
        if (!child || (child->style & WS_VISIBLE) == 0) {
            continue;
        }
        Region inChild = part.Intersect(Region(child->rect));
        const RECT& r = child->rect;
        const RECT& insets = child->clientInsets;
        const Region client(r.left + insets.left, r.top + insets.top, r.right - insets.right,
                            r.bottom - insets.bottom);
        // Something outside the child's client area is touched, so its frame must be drawn again.
        // internalPaint makes FindPaintLocked report the child even if its update region stays
        // empty.
        if (!inChild.Subtract(client).IsEmpty()) {
            child->ncDirty = true;
            child->internalPaint = true;
            WakeOwner(*child);
        }
        // For a child at (20, 30, 120, 90) with insets of 2, a part (0, 0, 50, 50) meets it in
        // (20, 30, 50, 50) and becomes (-2, -2, 28, 18). InvalidateWindow then cuts off the
        // negative strip, which is the frame.
        inChild.Offset(-r.left - insets.left, -r.top - insets.top);
        if (!inChild.IsEmpty()) {
            childParts.emplace_back(h, std::move(inChild));
        }
    }
    return childParts;
}

void ValidateWindow(HWND hwnd, const Region* region) {
    WindowTable& table = WindowTable::Instance();
    std::lock_guard lock(table.Mutex());
    const auto window = table.Find(hwnd);
    if (!window) {
        return;
    }
    // No region validates everything. A pending erase is dropped just when nothing is left to
    // paint, but internalPaint below is cleared even by a partial validation.
    window->update = region ? window->update.Subtract(*region) : Region();
    if (window->update.IsEmpty()) {
        window->erasePending = false;
    }
    window->internalPaint = false;
}

void InstallPaintSource() {
    ThreadQueue::SetPaintSource([](DWORD threadId, const MessageFilter& filter, bool, MSG* msg) {
        WindowTable& table = WindowTable::Instance();
        std::lock_guard lock(table.Mutex());
        const HWND hwnd = FindPaintLocked(table, table.TopLevels(), threadId, filter);
        if (hwnd == nullptr) {
            return false;
        }
        *msg = MSG{};
        msg->hwnd = hwnd;
        msg->message = WM_PAINT;
        msg->pt = table.CursorPos();
        return true; // WM_PAINT stays until the window is validated
    });
}

namespace {
// Initialising this constant installs the source when the program's static objects are set up; no
// other call is needed.
const bool paintSourceInstalled = (InstallPaintSource(), true);
}

// Has the parent's window procedure paint into the child's device context, within its current
// clip, so that the parent's look appears beneath the child.
void PaintParentUnder(HWND child, HDC hdc) {
    HWND parent = nullptr;
    {
        WindowTable& table = WindowTable::Instance();
        std::lock_guard lock(table.Mutex());
        const auto window = table.Find(child);
        if (!window || (window->style & WS_CHILD) == 0 || window->parent == nullptr) {
            return;
        }
        const auto up = table.Find(window->parent);
        // The redirection is the painting thread's: a parent of another thread paints on its own.
        if (!up || up->threadId != ::GetCurrentThreadId()) {
            return;
        }
        // Copied out so that the parent's procedure runs without the lock.
        parent = window->parent;
    }
    const auto device = gdi::DeviceOf(hdc);
    if (!device || device->IsMemory()) {
        return;
    }
    gdi::Region clip = device->EffectiveClip();
    if (clip.IsEmpty()) {
        return;
    }
    // A named object, so that it lives until the parent's procedure has returned.
    const gdi::RedirectedPaint redirected(parent, std::move(clip));
    CallWindowProcOf(parent, WM_PAINT, 0, 0);
}

} // namespace platform::user

namespace {

// The region a call names: a rectangle, an HRGN, or null for everything.
bool RegionFrom(const RECT* rect, HRGN rgn, Region& out, bool& whole) {
    whole = false;
    // A region wins over a rectangle when both are given. False means a handle that is no region;
    // with `whole` set, `out` is left as it was.
    if (rgn != nullptr) {
        const Region* r = platform::gdi::RegionOf(rgn);
        if (r == nullptr) {
            return false;
        }
        out = *r;
        return true;
    }
    if (rect != nullptr) {
        out = Region(*rect);
        return true;
    }
    whole = true;
    return true;
}

} // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
    return RedrawWindow(hwnd, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    // Limited to this window: its children keep their own update regions.
    return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL ValidateRgn(HWND hwnd, HRGN region) {
    return RedrawWindow(hwnd, nullptr, region, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL UpdateWindow(HWND hwnd) {
    const auto window = WindowTable::Instance().Find(hwnd);
    if (!window) {
        return FALSE;
    }
    bool needs = false;
    {
        std::lock_guard lock(WindowTable::Instance().Mutex());
        // Decided under the lock, sent after it. With nothing to paint no message goes out, and
        // the call still succeeds.
        needs = platform::user::IsVisibleLocked(*window) && window->redraw &&
                (!window->update.IsEmpty() || window->internalPaint);
    }
    if (needs) {
        SendMessage(hwnd, WM_PAINT, 0, 0);
    }
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
    if (hwnd == nullptr || !IsWindow(hwnd)) {
        return FALSE;
    }
    Region area;
    bool whole = false;
    if (!RegionFrom(rect, region, area, whole)) {
        return FALSE;
    }
    // RDW_ALLCHILDREN wins over RDW_NOCHILDREN; with neither, -1 leaves the choice to the window's
    // style.
    const int children = (flags & RDW_ALLCHILDREN) != 0 ? 1 : (flags & RDW_NOCHILDREN) != 0 ? 0 : -1;
    if ((flags & RDW_INVALIDATE) != 0) {
        platform::user::InvalidateWindow(hwnd, whole ? nullptr : &area, (flags & RDW_ERASE) != 0, children);
    }
    if ((flags & RDW_INTERNALPAINT) != 0) {
        const auto window = WindowTable::Instance().Find(hwnd);
        std::lock_guard lock(WindowTable::Instance().Mutex());
        window->internalPaint = true;
    }
    if ((flags & RDW_VALIDATE) != 0) {
        // A std::function, because the lambda calls itself by name to walk down the tree.
        std::function<void(HWND, const Region*)> validate = [&](HWND h, const Region* part) {
            platform::user::ValidateWindow(h, part);
            if (children != 1) {
                return;
            }
            std::vector<HWND> kids;
            if (const auto w = WindowTable::Instance().Find(h)) {
                std::lock_guard lock(WindowTable::Instance().Mutex());
                // Copied, as the recursion takes the lock itself.
                kids = w->children;
            }
            for (HWND k : kids) {
                validate(k, nullptr);
            }
        };
        validate(hwnd, whole ? nullptr : &area);
    }
    // Comes last, so that it paints what this same call has just invalidated.
    if ((flags & RDW_UPDATENOW) != 0) {
        UpdateWindow(hwnd);
        if (children == 1) {
            std::vector<HWND> kids;
            // The children are read after the window has painted, since its handler may have
            // changed them. One destroyed in the meantime fails the IsWindow check and is skipped.
            if (const auto w = WindowTable::Instance().Find(hwnd)) {
                std::lock_guard lock(WindowTable::Instance().Mutex());
                kids = w->children;
            }
            for (HWND k : kids) {
                RedrawWindow(k, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            }
        }
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    const auto window = WindowTable::Instance().Find(hwnd);
    if (!window) {
        return FALSE;
    }
    std::lock_guard lock(WindowTable::Instance().Mutex());
    if (rect != nullptr) {
        *rect = window->update.Box();
    }
    // True when there is something to paint, also when the caller passes no rectangle.
    return window->update.IsEmpty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL) {
    const auto window = WindowTable::Instance().Find(hwnd);
    if (!window) {
        return ERROR;
    }
    Region update;
    {
        std::lock_guard lock(WindowTable::Instance().Mutex());
        update = window->update;
    }
    // Taken before the region is moved away below.
    const int complexity = update.Complexity();
    return platform::gdi::SetRegion(region, std::move(update)) ? complexity : ERROR;
}
