#pragma once
// The memory surfaces of the top-level windows, and what drawing on a window needs from the window
// model: the surface, the origin of the window on it and the visible part. A child draws into its
// top-level window's surface, offset and clipped.

#include "platform/base/Types.h"
#include "platform/gdi/Region.h"

#include <map>
#include <memory>
#include <mutex>

typedef struct _cairo_surface cairo_surface_t;

namespace platform::user {

struct SurfaceTarget {
    cairo_surface_t* surface = nullptr; // owned by the store
    POINT origin{0, 0};                 // where (0,0) of the client (or window) area lies on it
    gdi::Region clip;                   // the visible part, in surface coordinates
};

class WindowSurfaceStore {
public:
    static WindowSurfaceStore& Instance();

    // The surface of a top-level window, made or re-made at the window's size.
    cairo_surface_t* SurfaceOf(HWND topLevel);
    cairo_surface_t* Existing(HWND topLevel);
    void Drop(HWND topLevel);

    // What a device context on the window (client area, or the whole window) draws into.
    bool Target(HWND hwnd, bool client, SurfaceTarget& out);
    // The window's client area clipped to its parent's visible client area, over the parent's
    // children; false for a top-level window.
    bool ParentClipTarget(HWND hwnd, SurfaceTarget& out);
    // BeginPaint's first half: takes and validates the update region (client coordinates); `erase`
    // tells whether an erase is owed.
    bool TakeUpdate(HWND hwnd, gdi::Region& update, bool& erase);
    // BeginPaint's second half, with a device already limited to the update region: WM_ERASEBKGND;
    // true when the window erased its background.
    bool EraseBackground(HWND hwnd, HDC hdc);
    // Pixels of the window's surface changed (surface coordinates): the presenter is told.
    void SurfaceChanged(HWND hwnd, const RECT& surfaceRect);

private:
    WindowSurfaceStore() = default;
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* surface) const;
    };
    std::mutex m_mutex;
    std::map<HWND, std::unique_ptr<cairo_surface_t, SurfaceDeleter>> m_surfaces;
};

} // namespace platform::user
