/*
 * Keeps one cairo image surface per top-level window and works out where on it a window may draw.
 * Target and ParentClipTarget find the root window, get its surface, then compute origin and clip
 * under the table's mutex. TakeUpdate hands a window's pending update region to painting and
 * passes on what it covers of the children. The surface map has its own mutex, which is not held
 * together with the table's here.
 */
#include "platform/user/WindowSurfaceStore.h"

#include "platform/user/Messages.h"
#include "platform/user/Presenter.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowModel.h"
#include "platform/user/WindowTable.h"

#include <cairo.h>

namespace platform::user {

void WindowSurfaceStore::SurfaceDeleter::operator()(cairo_surface_t* surface) const {
    cairo_surface_destroy(surface);
}

WindowSurfaceStore& WindowSurfaceStore::Instance() {
    // Never destroyed, so threads still drawing while the program ends find it intact.
    static WindowSurfaceStore* store = new WindowSurfaceStore;
    return *store;
}

// The store keeps ownership: the pointer is good until the window's size changes and this is
// called again, or until Drop. Null for a child or an unknown window.
cairo_surface_t* WindowSurfaceStore::SurfaceOf(HWND topLevel) {
    RECT rect{};
    {
        WindowTable& table = WindowTable::Instance();
        std::lock_guard lock(table.Mutex());
        const auto window = table.Find(topLevel);
        if (!window || window->parent != nullptr) {
            return nullptr;
        }
        rect = window->rect;
    }
    // An empty window still gets a surface: a rectangle from 200 to 200 gives a width of 1.
    const int width = std::max<int>(rect.right - rect.left, 1);
    const int height = std::max<int>(rect.bottom - rect.top, 1);
    std::lock_guard lock(m_mutex);
    auto& slot = m_surfaces[topLevel];
    if (!slot || cairo_image_surface_get_width(slot.get()) != width ||
        cairo_image_surface_get_height(slot.get()) != height) {
        // Replacing the surface destroys the old one with its pixels; the new one starts fully
        // transparent, so the window has to be painted again.
        slot.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    }
    return slot.get();
}

cairo_surface_t* WindowSurfaceStore::Existing(HWND topLevel) {
    std::lock_guard lock(m_mutex);
    const auto it = m_surfaces.find(topLevel);
    return it == m_surfaces.end() ? nullptr : it->second.get();
}

void WindowSurfaceStore::Drop(HWND topLevel) {
    std::lock_guard lock(m_mutex);
    m_surfaces.erase(topLevel);
}

bool WindowSurfaceStore::Target(HWND hwnd, bool client, SurfaceTarget& out) {
    const HWND top = RootOf(hwnd);
    if (top == nullptr) {
        return false;
    }
    out.surface = SurfaceOf(top);
    WindowTable& table = WindowTable::Instance();
    std::lock_guard lock(table.Mutex());
    // Looked up under the lock, as the window may have gone since its root was found.
    const auto window = table.Find(hwnd);
    if (!window || out.surface == nullptr) {
        return false;
    }
    const POINT origin = SurfaceOriginLocked(*window);
    // With the window at (10,20) on the surface and insets of 4 and 30, the client area starts at
    // (14,50).
    out.origin =
        client ? POINT{origin.x + window->clientInsets.left, origin.y + window->clientInsets.top} : origin;
    out.clip = VisibleRegionLocked(*window, client);
    return true;
}

bool WindowSurfaceStore::ParentClipTarget(HWND hwnd, SurfaceTarget& out) {
    const HWND top = RootOf(hwnd);
    if (top == nullptr || top == hwnd) {
        return false;
    }
    out.surface = SurfaceOf(top);
    WindowTable& table = WindowTable::Instance();
    std::lock_guard lock(table.Mutex());
    const auto window = table.Find(hwnd);
    const auto parent = window && window->parent != nullptr ? table.Find(window->parent) : nullptr;
    if (!parent || out.surface == nullptr) {
        return false;
    }
    // The origin is the child's own while the clip below is the parent's, so the child can draw
    // outside its own bounds.
    const POINT origin = SurfaceOriginLocked(*window);
    out.origin = POINT{origin.x + window->clientInsets.left, origin.y + window->clientInsets.top};
    out.clip = VisibleRegionLocked(*parent, true, true);
    return true;
}

bool WindowSurfaceStore::TakeUpdate(HWND hwnd, gdi::Region& update, bool& erase) {
    WindowTable& table = WindowTable::Instance();
    const auto window = table.Find(hwnd);
    if (!window) {
        return false;
    }
    std::vector<std::pair<HWND, gdi::Region>> covered;
    {
        std::lock_guard lock(table.Mutex());
        // Region and flags are taken and reset under one lock, so an invalidation from another
        // thread falls wholly before or after this and is not lost.
        update = window->update;
        erase = window->erasePending;
        window->update = gdi::Region();
        window->erasePending = false;
        window->internalPaint = false;
        // A parent that does not clip its children paints over them: what it covers of them, their
        // frames too, is painted again after it, also for children made since it was invalidated.
        if ((window->style & WS_CLIPCHILDREN) == 0 && !update.IsEmpty()) {
            covered = CoverChildrenLocked(*window, update);
        }
    }
    // Done after the lock is released, from the copied list of handles and regions.
    for (auto& [child, part] : covered) {
        InvalidateWindow(child, &part, true, 0);
    }
    return true;
}

bool WindowSurfaceStore::EraseBackground(HWND hwnd, HDC hdc) {
    return CallWindowProcOf(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) != 0;
}

void WindowSurfaceStore::SurfaceChanged(HWND hwnd, const RECT& surfaceRect) {
    // Without a presenter the pixels just stay in the surface.
    if (auto* presenter = CurrentPresenter()) {
        presenter->SurfaceChanged(RootOf(hwnd), surfaceRect);
    }
}

} // namespace platform::user
