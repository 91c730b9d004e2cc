/*
 * Turns a function of x and y into a picture, either as BMP bytes in memory or as a PNG on disk.
 * Both writers call the function with row 0 at the top, so one function gives the same picture in
 * either format. ScopedBitmapResource lends such bytes to the shared ResourceStore until its
 * destructor removes them. PumpMessages lets the windows under test react before a test looks at
 * them.
 */
#pragma once
// Helpers of the skinned library's tests: pictures (24-bit BMP file bytes and PNG files written
// here from a colour per pixel, independently of the readers under test), bitmap resources, and
// running the messages that are waiting.

#include "platform/base/Types.h"
#include "platform/gdi/ResourceStore.h"
#include "platform/user/User.h"

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test::skin {

using PixelFn = std::function<COLORREF(int x, int y)>;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kKey = RGB(255, 0, 255); // the skins' transparent magenta

// Each row is padded to a multiple of four bytes, as the format demands: a width of 5 needs 15
// bytes of colour and gets a stride of 16.
inline std::string Bmp24(int width, int height, const PixelFn& pixel) {
    const int stride = (width * 3 + 3) & ~3;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(stride * height);
    std::string out;
    // Emits the lowest byte first whatever the host's byte order, so put(54, 4) appends 36 00 00
    // 00 in hex.
    auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    };
    out += "BM";
    // 54 is the 14-byte file header plus the 40-byte info header, hence also the offset of the
    // pixels below. A 2 x 2 picture has a stride of 8, 16 bytes of data and a file size of 70.
    put(54 + dataSize, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(static_cast<std::uint32_t>(width), 4);
    put(static_cast<std::uint32_t>(height), 4); // bottom-up
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(dataSize, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF c = pixel(x, y);
            out.push_back(static_cast<char>(GetBValue(c)));
            out.push_back(static_cast<char>(GetGValue(c)));
            out.push_back(static_cast<char>(GetRValue(c)));
        }
        out.append(static_cast<std::size_t>(stride - width * 3), '\0');
    }
    return out;
}

inline bool WritePng(const std::string& linuxPath, int width, int height, const PixelFn& pixel) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // Cairo's stride counts bytes and may exceed width * 4, so the row is found on the byte
        // pointer before the cast.
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            const COLORREF c = pixel(x, y);
            // COLORREF keeps red in its low byte and cairo keeps blue there, so the channels
            // change places: kRed, 0x000000FF, becomes 0xFFFF0000.
            row[x] = 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    }
    // Cairo has to be told that the pixels were changed directly, before it reads the surface
    // again for the PNG.
    cairo_surface_mark_dirty(surface);
    const bool written = cairo_surface_write_to_png(surface, linuxPath.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

// Dispatches the thread's waiting messages (paints and input included), a bounded number.
inline void PumpMessages() {
    MSG msg;
    // The limit keeps a window that invalidates itself on each paint from holding the test here
    // forever.
    for (int i = 0; i < 1000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// A bitmap resource of the store, as file bytes, for the life of the object.
class ScopedBitmapResource {
public:
    ScopedBitmapResource(HINSTANCE module, UINT id, const std::string& bytes) : m_module(module), m_id(id) {
        platform::gdi::ResourceStore::Instance().Add(m_module, platform::gdi::ResourceStore::Kind::Bitmap,
                                                     MAKEINTRESOURCE(m_id),
                                                     std::vector<BYTE>(bytes.begin(), bytes.end()));
    }
    ~ScopedBitmapResource() {
        platform::gdi::ResourceStore::Instance().Remove(m_module, platform::gdi::ResourceStore::Kind::Bitmap,
                                                        MAKEINTRESOURCE(m_id));
    }
    // A copy would remove the same resource a second time, and the first removal would take it
    // from the object still in use.
    ScopedBitmapResource(const ScopedBitmapResource&) = delete;
    ScopedBitmapResource& operator=(const ScopedBitmapResource&) = delete;

private:
    HINSTANCE m_module;
    UINT m_id;
};

} // namespace test::skin
