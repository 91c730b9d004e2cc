/*
 * The constructor selects the DIB section into the device, so what GDI draws through dc() lands in
 * the same memory that At, Raw and the ink scans read through m_bits. Coordinates are not checked:
 * x must stay below the width and y below the height, neither negative. The canvas owns the device
 * and the bitmap.
 */
#pragma once
// A memory device on a 32-bit top-down DIB section, for drawing into and reading pixels back.

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <vector>

namespace test {

class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255)) : m_width(width), m_height(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height puts row 0 at the top, so pixel (x, y) is m_bits[y * m_width + x];
        // 32-bit rows need no padding.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap =
            CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_old = SelectObject(m_dc, m_bitmap);
        Fill(fill);
    }
    ~Canvas() {
        // A bitmap must not be deleted while selected into a device, so the old one goes back
        // first.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    // A copy would release the same handles twice.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    void Fill(COLORREF color) {
        HBRUSH brush = CreateSolidBrush(color);
        RECT all{0, 0, m_width, m_height};
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }
    // The colour at a pixel, read straight from the DIB bits.
    COLORREF At(int x, int y) const {
        DWORD p = m_bits[y * m_width + x];
        // The bits hold 0x00RRGGBB but a COLORREF is 0x00BBGGRR: 0x00FF8000 becomes RGB(255, 128,
        // 0). The top byte is dropped; Raw keeps it.
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // The colours of a rectangle, row by row.
    std::vector<COLORREF> Pixels(int x, int y, int width, int height) const {
        std::vector<COLORREF> pixels;
        for (int row = y; row < y + height; ++row) {
            for (int column = x; column < x + width; ++column) {
                pixels.push_back(At(column, row));
            }
        }
        return pixels;
    }
    DWORD Raw(int x, int y) const { return m_bits[y * m_width + x]; }
    void SetRaw(int x, int y, DWORD value) { m_bits[y * m_width + x] = value; }
    // The box of pixels that differ from `background`; empty when none.
    RECT InkBox(COLORREF background = RGB(255, 255, 255)) const {
        // Starts inside out so that the first ink pixel sets all four edges. Right and bottom are
        // exclusive: one pixel at (3, 5) gives {3, 5, 4, 6}.
        RECT box{m_width, m_height, 0, 0};
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                if (At(x, y) != background) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
            }
        }
        // Any ink makes right at least 1, so 0 means none was found.
        if (box.right == 0) {
            box = RECT{0, 0, 0, 0};
        }
        return box;
    }
    int CountInk(COLORREF background = RGB(255, 255, 255)) const {
        int n = 0;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                n += At(x, y) != background;
            }
        }
        return n;
    }

private:
    int m_width;
    int m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    DWORD* m_bits = nullptr;
};

} // namespace test
