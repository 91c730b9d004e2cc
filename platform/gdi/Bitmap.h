#pragma once
// The GDI object behind an HBITMAP: a cairo image surface, and for a DIB section the Windows-format
// bits the program reads and writes. The surface is what everything draws on; the bits are brought
// into it before a drawing and written back after, unless they are the surface's own memory (a
// top-down 32-bit DIB section).

#include "platform/gdi/DibFormat.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Pixel.h"

#include <cairo.h>

#include <memory>
#include <vector>

namespace platform::gdi {

class Bitmap : public GdiObject {
public:
    // Larger bitmaps are refused: a width or height beyond this, or more pixels than kMaxPixels.
    static constexpr int kMaxSide = 16384;
    static constexpr long kMaxPixels = 32L * 1024 * 1024;

    // A device bitmap of 1 bit (black and white) or 32 bits; null when too large or empty.
    static std::shared_ptr<Bitmap> CreateDevice(int width, int height, bool mono);
    // A 32-bit device bitmap with alpha (premultiplied, as AlphaBlend wants it).
    static std::shared_ptr<Bitmap> CreateWithAlpha(int width, int height);
    // A DIB section of any depth from its header and colour table; `bits` (may be null) is copied
    // in as the initial content. Null for a header it cannot hold.
    static std::shared_ptr<Bitmap> CreateDib(const BITMAPINFO* info, std::size_t infoSize, const void* bits,
                                             std::size_t bitsSize);

    // A device bitmap with the same pixels (alpha kept), for handing out copies.
    std::shared_ptr<Bitmap> Clone();

    ~Bitmap() override;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    DWORD Type() const override { return OBJ_BITMAP; }
    int Describe(int size, void* buffer) const override;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitsPixel() const { return m_bitsPixel; }
    bool IsMono() const { return m_bitsPixel == 1 && !m_isDib; }
    bool IsDib() const { return m_isDib; }
    bool HasAlpha() const { return cairo_image_surface_get_format(m_surface) == CAIRO_FORMAT_ARGB32; }

    // The surface, current with the DIB bits.
    cairo_surface_t* Surface();
    Pixel* Row(int y);
    // Called after drawing on the surface: black and white kept on a 1-bit bitmap, the DIB bits
    // updated.
    void Drawn();

    // The DIB bits the program sees (null for a device bitmap).
    void* Bits() { return m_isDib ? m_bits.data() : nullptr; }
    // A DIB's colour table (empty above 8 bits).
    const std::vector<RGBQUAD>& ColorTable() const { return m_format.Colors(); }
    void SetColorTable(UINT first, UINT count, const RGBQUAD* colors);

    // GetBitmapBits/SetBitmapBits: rows of a device bitmap, 16-bit aligned, 1 or 32 bits a pixel.
    long CopyBitsOut(long size, void* out);
    long CopyBitsIn(long size, const void* in);
    // The content as 32-bit top-down rows or in another DIB format (GetDIBits/SetDIBits).
    int ReadRows(int firstRow, int rows, void* out, BITMAPINFO* info);
    int WriteRows(int firstRow, int rows, const void* in, const BITMAPINFO* info);

private:
    Bitmap(int width, int height, int bitsPixel);
    static bool SizeAllowed(long width, long height);
    void PullBits();
    void PushBits();

    int m_width;
    int m_height;
    int m_bitsPixel;
    cairo_surface_t* m_surface = nullptr;
    bool m_isDib = false;
    bool m_sharedBits = false;
    bool m_topDown = false;
    BITMAPINFOHEADER m_header{};
    DibFormat m_format;
    std::vector<BYTE> m_bits; // the DIB bits; the surface's memory for a top-down 32-bit DIB
};

} // namespace platform::gdi
