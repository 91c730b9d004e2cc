/*
 * Copies a GDI bitmap into a vector of 32-bit pixels through GetDIBits, after asking GetObject for
 * its size.
 */
#include "lobby/core/bitmaps/BitmapPixels.h"

#include "platform/gdi/Gdi.h"

#include <cstdlib>

std::vector<DWORD> ReadBitmapPixels(HBITMAP bitmap, int& width, int& height) {
    BITMAP info{};
    width = height = 0;
    if (bitmap == nullptr || GetObject(bitmap, sizeof(info), &info) == 0 || info.bmWidth <= 0 ||
        info.bmHeight == 0) {
        return {};
    }
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = info.bmWidth;
    header.bmiHeader.biHeight = -std::abs(info.bmHeight); // top-down rows
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    // Rows of 32-bit pixels need no padding, so width times height values hold the whole picture.
    std::vector<DWORD> pixels(static_cast<std::size_t>(info.bmWidth) * std::abs(info.bmHeight));
    HDC dc = CreateCompatibleDC(nullptr);
    const int lines = GetDIBits(dc, bitmap, 0, static_cast<UINT>(std::abs(info.bmHeight)), pixels.data(),
                                &header, DIB_RGB_COLORS);
    DeleteDC(dc);
    // The size is filled in only after this test, so a failed read leaves width and height at 0.
    if (lines == 0) {
        return {};
    }
    width = info.bmWidth;
    height = std::abs(info.bmHeight);
    return pixels;
}
