/*
 * Answers where a window lies, how much of it shows and which window is under a point, from the
 * rects, styles and parent links in the window table. A rect is relative to the parent's client
 * area, or to the screen for a top-level window, so positions come from climbing the parents and
 * adding each one's client insets. The visible region starts from the window's own area and is cut
 * at each step of the same climb. The thread helpers at the end of the chain of calls are
 * separate: they hand work to the queue of the thread that owns a window.
 */
#include "platform/user/WindowModel.h"

#include "platform/base/CurrentThread.h"
#include "platform/user/Styles.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/WindowTable.h"

#include <algorithm>
#include <mutex>

namespace platform::user {
namespace {

// Null means either a top-level window or a parent no longer in the table; a caller that must tell
// them apart looks at `window.parent` first.
std::shared_ptr<Window> ParentLocked(const Window& window) {
    return window.parent ? WindowTable::Instance().Find(window.parent) : nullptr;
}

RECT Offset(RECT r, POINT by) {
    r.left += by.x;
    r.right += by.x;
    r.top += by.y;
    r.bottom += by.y;
    return r;
}

// The right and bottom edges are outside: a rect from 10 to 20 holds 10 to 19. The window region
// counts from the window's own corner, hence the subtraction.
bool ContainsLocked(const Window& window, POINT inParent) {
    const RECT& r = window.rect;
    if (inParent.x < r.left || inParent.x >= r.right || inParent.y < r.top || inParent.y >= r.bottom) {
        return false;
    }
    return !window.windowRegion || window.windowRegion->Contains(inParent.x - r.left, inParent.y - r.top);
}

} // namespace

HWND RootOf(HWND hwnd) {
    WindowTable& table = WindowTable::Instance();
    std::lock_guard lock(table.Mutex());
    auto window = table.Find(hwnd);
    // The depth limit ends the climb even if the parent links form a loop. When a parent is
    // missing, the last window reached is the answer.
    for (int depth = 0; window && window->parent != nullptr && depth < 4096; ++depth) {
        auto parent = table.Find(window->parent);
        if (!parent) {
            break;
        }
        window = parent;
    }
    return window ? window->handle : nullptr;
}

// A missing parent, or a chain longer than the limit, counts as hidden.
bool IsVisibleLocked(const Window& window) {
    const Window* w = &window;
    std::shared_ptr<Window> hold;
    for (int depth = 0; depth < 4096; ++depth) {
        if ((w->style & WS_VISIBLE) == 0) {
            return false;
        }
        if (w->parent == nullptr) {
            return true;
        }
        // `hold` keeps the parent alive while `w` points into it. The old parent is released only
        // after the next one has been looked up through it.
        hold = ParentLocked(*w);
        if (!hold) {
            return false;
        }
        w = hold.get();
    }
    return false;
}

// Calls ClientOriginLocked on the parent, which calls back here, until a window without a parent
// is reached. A child at left 5 in a parent at screen 100 with a left inset of 4 lies at 109.
POINT WindowOriginLocked(const Window& window) {
    POINT origin{window.rect.left, window.rect.top};
    if (const auto parent = ParentLocked(window)) {
        const POINT client = ClientOriginLocked(*parent);
        origin.x += client.x;
        origin.y += client.y;
    }
    return origin;
}

POINT ClientOriginLocked(const Window& window) {
    const POINT origin = WindowOriginLocked(window);
    return POINT{origin.x + window.clientInsets.left, origin.y + window.clientInsets.top};
}

// Never negative: a window 10 wide with insets of 6 on both sides would give -2 and yields 0.
SIZE ClientSizeLocked(const Window& window) {
    const LONG width =
        window.rect.right - window.rect.left - window.clientInsets.left - window.clientInsets.right;
    const LONG height =
        window.rect.bottom - window.rect.top - window.clientInsets.top - window.clientInsets.bottom;
    return SIZE{std::max<LONG>(width, 0), std::max<LONG>(height, 0)};
}

// The climb starts from 0,0 at the root, so the top-level window's screen position drops out. The
// child at 109 on the screen, with its parent at 100, is at 9 here.
POINT SurfaceOriginLocked(const Window& window) {
    const auto parent = ParentLocked(window);
    if (!parent) {
        return POINT{0, 0};
    }
    const POINT p = SurfaceOriginLocked(*parent);
    return POINT{p.x + parent->clientInsets.left + window.rect.left,
                 p.y + parent->clientInsets.top + window.rect.top};
}

gdi::Region VisibleRegionLocked(const Window& window, bool client, bool overChildren) {
    if (!IsVisibleLocked(window)) {
        return {};
    }
    WindowTable& table = WindowTable::Instance();
    const POINT origin = SurfaceOriginLocked(window);
    const SIZE clientSize = ClientSizeLocked(window);
    // Relative to the window's own corner; `origin` then moves it to the surface.
    RECT area = client
                    ? RECT{window.clientInsets.left, window.clientInsets.top,
                           window.clientInsets.left + clientSize.cx, window.clientInsets.top + clientSize.cy}
                    : RECT{0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top};
    gdi::Region visible(Offset(area, origin));
    if (window.windowRegion) {
        gdi::Region shape = *window.windowRegion;
        shape.Offset(origin.x, origin.y);
        visible = visible.Intersect(shape);
    }
    if (client && !overChildren && (window.style & WS_CLIPCHILDREN) != 0) {
        const POINT childBase{origin.x + window.clientInsets.left, origin.y + window.clientInsets.top};
        for (HWND h : window.children) {
            const auto child = table.Find(h);
            if (child && (child->style & WS_VISIBLE) != 0) {
                visible = visible.Subtract(gdi::Region(Offset(child->rect, childBase)));
            }
        }
    }
    // Each step up: the parent's client area and window region bound it, and siblings in front cut it
    // where the window clips its siblings.
    const Window* w = &window;
    std::shared_ptr<Window> hold;
    for (int depth = 0; w->parent != nullptr && depth < 4096; ++depth) {
        hold = ParentLocked(*w);
        if (!hold) {
            // A broken parent chain shows nothing, in line with IsVisibleLocked.
            return {};
        }
        const Window& parent = *hold;
        const POINT parentOrigin = SurfaceOriginLocked(parent);
        const SIZE parentSize = ClientSizeLocked(parent);
        const POINT parentClient{parentOrigin.x + parent.clientInsets.left,
                                 parentOrigin.y + parent.clientInsets.top};
        visible = visible.Intersect(gdi::Region(
            parentClient.x, parentClient.y, parentClient.x + parentSize.cx, parentClient.y + parentSize.cy));
        if (parent.windowRegion) {
            gdi::Region shape = *parent.windowRegion;
            shape.Offset(parentOrigin.x, parentOrigin.y);
            visible = visible.Intersect(shape);
        }
        if ((w->style & WS_CLIPSIBLINGS) != 0) {
            for (HWND h : parent.children) {
                // Children are listed front to back, so only those before this window can cover
                // it. As `w` climbs, the siblings in front of each ancestor cut the region too.
                if (h == w->handle) {
                    break;
                }
                const auto sibling = table.Find(h);
                if (sibling && (sibling->style & WS_VISIBLE) != 0) {
                    visible = visible.Subtract(gdi::Region(Offset(sibling->rect, parentClient)));
                }
            }
        }
        w = hold.get();
    }
    return visible;
}

// On the window's own thread the work runs at once, without the queue. From another thread it goes
// through the owner's queue, and `result` counts only if RunTask reports success.
LRESULT OnWindowThread(HWND hwnd, std::function<LRESULT()> work, LRESULT whenGone) {
    const auto window = WindowTable::Instance().Find(hwnd);
    auto queue = window ? window->queue.lock() : nullptr;
    if (!queue) {
        return whenGone;
    }
    if (window->threadId == GetCurrentThreadId()) {
        return work();
    }
    LRESULT result = whenGone;
    return queue->RunTask(*ThreadQueue::Current(), std::move(work), &result) ? result : whenGone;
}

// An owner of 0 means the table knows no thread for the handle, which gives false.
bool IsOtherThreadsWindow(HWND hwnd) {
    const DWORD owner = WindowTable::Instance().ThreadOf(hwnd);
    return owner != 0 && owner != GetCurrentThreadId();
}

// Finds the front-most top-level window at the point, then goes down one child level at a time. A
// skipped window is never entered, so its children are left out with it.
HWND HitTestAt(POINT screen, HWND skip) {
    WindowTable& table = WindowTable::Instance();
    std::lock_guard lock(table.Mutex());
    std::shared_ptr<Window> found;
    for (HWND h : table.TopLevels()) {
        const auto w = table.Find(h);
        if (w && h != skip && (w->style & WS_VISIBLE) != 0 && ContainsLocked(*w, screen)) {
            found = w;
            break;
        }
    }
    // A disabled top-level window is itself the answer, and its children are not searched.
    if (!found || (found->style & WS_DISABLED) != 0) {
        return found ? found->handle : nullptr;
    }
    for (int depth = 0; depth < 4096; ++depth) {
        const POINT client = ClientOriginLocked(*found);
        const POINT inClient{screen.x - client.x, screen.y - client.y};
        const SIZE size = ClientSizeLocked(*found);
        // The point is on the frame, outside the client area, so no child can be there.
        if (inClient.x < 0 || inClient.y < 0 || inClient.x >= size.cx || inClient.y >= size.cy) {
            break;
        }
        // Only the front-most child at the point counts. If it is disabled, the siblings behind it
        // are not tried.
        std::shared_ptr<Window> next;
        for (HWND h : found->children) {
            const auto child = table.Find(h);
            if (child && h != skip && (child->style & WS_VISIBLE) != 0 && ContainsLocked(*child, inClient)) {
                next = child;
                break;
            }
        }
        if (!next || (next->style & WS_DISABLED) != 0) {
            break; // a disabled child leaves the point to its parent
        }
        found = next;
    }
    return found->handle;
}

} // namespace platform::user
