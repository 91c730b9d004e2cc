#pragma once
// The whole screen of a test's X server as it is now, kept as a PNG in the temporary folder for a
// person to look at; the image is the caller's (XDestroyImage), null when it could not be read.

#include <cairo.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace test::xvfb {

inline XImage* GrabScreen(Display* x, const std::string& pngName) {
    XSync(x, False);
    const int width = DisplayWidth(x, DefaultScreen(x));
    const int height = DisplayHeight(x, DefaultScreen(x));
    XImage* image = XGetImage(x, DefaultRootWindow(x), 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return nullptr;
    }
    cairo_surface_t* png = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    auto* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int px = 0; px < width; ++px) {
            row[px] = static_cast<std::uint32_t>(XGetPixel(image, px, y)) & 0xFFFFFF;
        }
    }
    cairo_surface_mark_dirty(png);
    const auto file = std::filesystem::temp_directory_path() / pngName;
    cairo_surface_write_to_png(png, file.c_str());
    cairo_surface_destroy(png);
    std::printf("screenshot %s\n", file.c_str());
    return image;
}

} // namespace test::xvfb
