/*
 * Saves a rectangle of a Cairo image surface as an opaque PNG. WriteWindowPng asks the installed
 * window surfaces where a window lies on its surface and turns that into an area. WriteSurfacePng
 * clips the area and writes a copy of the pixels, so the source stays unaltered.
 */
#include "platform/display/Snapshot.h"

#include "platform/gdi/WindowSurfaces.h"
#include "platform/user/Presenter.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowTree.h"

#include <algorithm>
#include <cstring>

namespace platform::display {

bool WriteSurfacePng(cairo_surface_t* surface, const RECT& area, const char* path) {
    if (surface == nullptr || path == nullptr) {
        return false;
    }
    // Drawing that Cairo still holds back must reach the memory before it is read directly.
    cairo_surface_flush(surface);
    int sw = cairo_image_surface_get_width(surface);
    int sh = cairo_image_surface_get_height(surface);
    // Clipping keeps the copy loop inside the pixels: an area from -5 to 50 on a surface 40 wide
    // becomes 0 to 40.
    RECT r{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0), std::min<LONG>(area.right, sw),
           std::min<LONG>(area.bottom, sh)};
    if (r.right <= r.left || r.bottom <= r.top) {
        return false;
    }
    // A copy with every pixel opaque: the window's pixels as the screen shows them.
    cairo_surface_t* copy =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, r.right - r.left, r.bottom - r.top);
    const unsigned char* src = cairo_image_surface_get_data(surface);
    int srcStride = cairo_image_surface_get_stride(surface);
    unsigned char* dst = cairo_image_surface_get_data(copy);
    int dstStride = cairo_image_surface_get_stride(copy);
    for (LONG y = r.top; y < r.bottom; ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(src + y * srcStride) + r.left;
        auto* to = reinterpret_cast<std::uint32_t*>(dst + (y - r.top) * dstStride);
        for (LONG x = 0; x < r.right - r.left; ++x) {
            to[x] = from[x] | 0xFF000000u;
        }
    }
    // Cairo must be told that the pixels were written directly before it uses the copy.
    cairo_surface_mark_dirty(copy);
    bool ok = cairo_surface_write_to_png(copy, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(copy);
    return ok;
}

bool WriteWindowPng(HWND hwnd, const char* path) {
    auto* surfaces = platform::gdi::WindowSurfaces();
    platform::gdi::WindowTarget target;
    RECT window;
    if (surfaces == nullptr || !surfaces->Target(hwnd, false, target) || !GetWindowRect(hwnd, &window)) {
        return false;
    }
    // The position is the surface's, the size the screen rectangle's: origin 10,20 and 300 by 200
    // give 10,20,310,220.
    RECT area{target.origin.x, target.origin.y, target.origin.x + (window.right - window.left),
              target.origin.y + (window.bottom - window.top)};
    return WriteSurfacePng(target.surface, area, path);
}

} // namespace platform::display
