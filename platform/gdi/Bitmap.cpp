/*
 * Holds a bitmap's pixels in a cairo surface and, for a DIB section, also in the DIB's own format,
 * converting between the two around each use. Code that reads or changes pixels first calls
 * PullBits, because the program can write the DIB bits unannounced; code that changes the surface
 * ends with Drawn, which writes the result back. When m_sharedBits is set, both are the same
 * memory and the conversions return at once. The Create functions return null for a refused size
 * or a failed surface.
 */
#include "platform/gdi/Bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::gdi {

// The sides are tested before the product, which keeps it at 16384 * 16384 = 268435456 at most,
// within even a 32-bit long. The pixel limit is tighter: 16384x2048 just passes, 16384x2049 does
// not.
bool Bitmap::SizeAllowed(long width, long height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

Bitmap::Bitmap(int width, int height, int bitsPixel)
    : m_width(width), m_height(height), m_bitsPixel(bitsPixel) {}

// Also frees the surface when a Create function gives up halfway. It goes before the members do,
// because a shared surface uses the memory of m_bits.
Bitmap::~Bitmap() {
    if (m_surface != nullptr) {
        cairo_surface_destroy(m_surface);
    }
}

std::shared_ptr<Bitmap> Bitmap::CreateDevice(int width, int height, bool mono) {
    if (!SizeAllowed(width, height)) {
        return nullptr;
    }
    // A mono bitmap has a 32-bit surface too; just m_bitsPixel says 1, and Drawn holds its pixels
    // to two values.
    std::shared_ptr<Bitmap> bitmap(new Bitmap(width, height, mono ? 1 : 32));
    bitmap->m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // cairo reports failure through the surface's status, not by a null pointer.
    if (cairo_surface_status(bitmap->m_surface) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    // A new device bitmap is black, as Windows gives it (cairo's memory is zeroed).
    return bitmap;
}

std::shared_ptr<Bitmap> Bitmap::CreateWithAlpha(int width, int height) {
    if (!SizeAllowed(width, height)) {
        return nullptr;
    }
    std::shared_ptr<Bitmap> bitmap(new Bitmap(width, height, 32));
    bitmap->m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(bitmap->m_surface) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    return bitmap;
}

std::shared_ptr<Bitmap> Bitmap::CreateDib(const BITMAPINFO* info, std::size_t infoSize, const void* bits,
                                          std::size_t bitsSize) {
    auto format = DibFormat::FromInfo(info, infoSize);
    if (!format) {
        return nullptr;
    }
    const BITMAPINFOHEADER& h = info->bmiHeader;
    long height = std::labs(static_cast<long>(h.biHeight));
    if (!SizeAllowed(h.biWidth, height)) {
        return nullptr;
    }
    std::shared_ptr<Bitmap> bitmap(new Bitmap(h.biWidth, static_cast<int>(height), h.biBitCount));
    bitmap->m_isDib = true;
    bitmap->m_topDown = h.biHeight < 0;
    bitmap->m_header = h;
    // The stored header is rewritten to match what is held, whatever header length and image size
    // the caller gave, since Describe hands it out.
    bitmap->m_header.biSize = sizeof(BITMAPINFOHEADER);
    bitmap->m_header.biCompression = format->HasMasks() ? BI_BITFIELDS : BI_RGB;
    bitmap->m_header.biSizeImage = static_cast<DWORD>(format->Stride(h.biWidth) * height);
    bitmap->m_format = std::move(*format);
    bitmap->m_bits.assign(bitmap->m_header.biSizeImage, 0);
    if (bits != nullptr) {
        // Short input leaves the remaining bits zero, and longer input is cut off at the bitmap's
        // size.
        std::memcpy(bitmap->m_bits.data(), bits, std::min<std::size_t>(bitsSize, bitmap->m_bits.size()));
    }
    cairo_format_t surfaceFormat = h.biBitCount == 32 ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
    // Only this layout has cairo's row order and pixel format. The surface then keeps a raw
    // pointer into m_bits, so that vector must not be resized afterwards.
    bitmap->m_sharedBits = h.biBitCount == 32 && !bitmap->m_format.HasMasks() && bitmap->m_topDown;
    if (bitmap->m_sharedBits) {
        bitmap->m_surface = cairo_image_surface_create_for_data(
            bitmap->m_bits.data(), surfaceFormat, h.biWidth, static_cast<int>(height), h.biWidth * 4);
    } else {
        bitmap->m_surface = cairo_image_surface_create(surfaceFormat, h.biWidth, static_cast<int>(height));
    }
    if (cairo_surface_status(bitmap->m_surface) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    bitmap->PullBits();
    return bitmap;
}

// The copy is a device bitmap even for a DIB section. A 32-bit DIB keeps its alpha; a shallower
// one, even of 1 bit, becomes a 32-bit bitmap without alpha, as IsMono is false for DIBs.
std::shared_ptr<Bitmap> Bitmap::Clone() {
    auto copy = HasAlpha() ? CreateWithAlpha(m_width, m_height) : CreateDevice(m_width, m_height, IsMono());
    if (!copy) {
        return nullptr;
    }
    Surface();
    cairo_surface_flush(m_surface);
    copy->Surface();
    for (int y = 0; y < m_height; ++y) {
        std::memcpy(copy->Row(y), Row(y), static_cast<std::size_t>(m_width) * 4);
    }
    copy->Drawn();
    return copy;
}

// A null buffer asks for the size needed. A DIB whose buffer is too small for a DIBSECTION gets
// the plain BITMAP, and a buffer too small for that gets nothing and returns 0.
int Bitmap::Describe(int size, void* buffer) const {
    BITMAP bm{};
    bm.bmType = 0;
    bm.bmWidth = m_width;
    bm.bmHeight = m_height;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<WORD>(m_bitsPixel);
    if (m_isDib) {
        bm.bmWidthBytes = static_cast<LONG>(m_format.Stride(m_width));
        bm.bmBits = const_cast<BYTE*>(m_bits.data());
    } else {
        // Rows are rounded up to 16 bits: 17 mono pixels take (17 + 15) / 16 * 2 = 4 bytes.
        bm.bmWidthBytes = ((m_width * m_bitsPixel + 15) / 16) * 2;
    }
    if (buffer == nullptr) {
        return m_isDib ? static_cast<int>(sizeof(DIBSECTION)) : static_cast<int>(sizeof(BITMAP));
    }
    if (m_isDib && size >= static_cast<int>(sizeof(DIBSECTION))) {
        DIBSECTION ds{};
        ds.dsBm = bm;
        ds.dsBmih = m_header;
        std::memcpy(ds.dsBitfields, m_format.Masks(), sizeof ds.dsBitfields);
        std::memcpy(buffer, &ds, sizeof ds);
        return sizeof ds;
    }
    if (size < static_cast<int>(sizeof(BITMAP))) {
        return 0;
    }
    std::memcpy(buffer, &bm, sizeof bm);
    return sizeof bm;
}

// For a DIB with separate bits this overwrites the surface from them, so drawing not yet followed
// by Drawn is lost at the next call.
cairo_surface_t* Bitmap::Surface() {
    PullBits();
    return m_surface;
}

// Row 0 is the top one, whatever the DIB's order. Neither pulls the bits nor checks y; the caller
// does both.
Pixel* Bitmap::Row(int y) {
    return reinterpret_cast<Pixel*>(cairo_image_surface_get_data(m_surface) +
                                    static_cast<std::ptrdiff_t>(y) *
                                        cairo_image_surface_get_stride(m_surface));
}

void Bitmap::Drawn() {
    cairo_surface_flush(m_surface);
    if (IsMono()) {
        for (int y = 0; y < m_height; ++y) {
            Pixel* row = Row(y);
            for (int x = 0; x < m_width; ++x) {
                // Drawing can leave colours between black and white, for example at smoothed
                // edges, so each pixel is forced to one of the two.
                row[x] = MonoPixel(row[x]);
            }
        }
    }
    PushBits();
    // Tells cairo that its memory was changed directly, after the flush above made that memory
    // current.
    cairo_surface_mark_dirty(m_surface);
}

void Bitmap::PullBits() {
    if (!m_isDib || m_sharedBits) {
        return;
    }
    cairo_surface_flush(m_surface);
    std::size_t stride = m_format.Stride(m_width);
    for (int y = 0; y < m_height; ++y) {
        // A bottom-up DIB stores its last row first: with height 10, surface row 0 is stored row
        // 9.
        int row = m_topDown ? y : m_height - 1 - y;
        m_format.DecodeRow(m_bits.data() + stride * row, m_width, Row(y));
    }
    cairo_surface_mark_dirty(m_surface);
}

void Bitmap::PushBits() {
    if (!m_isDib || m_sharedBits) {
        return;
    }
    std::size_t stride = m_format.Stride(m_width);
    for (int y = 0; y < m_height; ++y) {
        int row = m_topDown ? y : m_height - 1 - y;
        m_format.EncodeRow(Row(y), m_width, m_bits.data() + stride * row);
    }
}

// Entries past the table's end are dropped: with 16 colours, first 14 and count 4 sets 14 and 15.
// The DIB bits are indices and stay as they are; pulling them again recolours the surface.
void Bitmap::SetColorTable(UINT first, UINT count, const RGBQUAD* colors) {
    auto& table = m_format.Colors();
    for (UINT i = 0; i < count && first + i < table.size(); ++i) {
        table[first + i] = colors[i];
    }
    PullBits();
}

// A null out asks for the total size. Otherwise whole rows are copied: a 20x10 mono bitmap has a
// stride of 4, so a size of 10 yields two rows and returns 8.
long Bitmap::CopyBitsOut(long size, void* out) {
    PullBits();
    long stride = ((m_width * (IsMono() ? 1 : 32) + 15) / 16) * 2;
    long total = stride * m_height;
    if (out == nullptr) {
        return total;
    }
    BYTE* dst = static_cast<BYTE*>(out);
    long copied = 0;
    for (int y = 0; y < m_height && copied + stride <= size; ++y, copied += stride) {
        const Pixel* row = Row(y);
        if (IsMono()) {
            std::memset(dst + copied, 0, stride);
            for (int x = 0; x < m_width; ++x) {
                if (row[x] & 0xFFFFFF) {
                    // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
                    dst[copied + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
                }
            }
        } else {
            std::memcpy(dst + copied, row, static_cast<std::size_t>(m_width) * 4);
        }
    }
    return copied;
}

long Bitmap::CopyBitsIn(long size, const void* in) {
    if (in == nullptr) {
        return 0;
    }
    // Rows that the input does not reach must be current, because Drawn writes the whole bitmap
    // back.
    PullBits();
    long stride = ((m_width * (IsMono() ? 1 : 32) + 15) / 16) * 2;
    const BYTE* src = static_cast<const BYTE*>(in);
    long copied = 0;
    for (int y = 0; y < m_height && copied + stride <= size; ++y, copied += stride) {
        Pixel* row = Row(y);
        for (int x = 0; x < m_width; ++x) {
            if (IsMono()) {
                row[x] = (src[copied + x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFFFFu : kOpaque;
            } else {
                std::memcpy(&row[x], src + copied + 4 * x, 4);
                if (!HasAlpha()) {
                    row[x] |= kOpaque;
                }
            }
        }
    }
    Drawn();
    return copied;
}

int Bitmap::ReadRows(int firstRow, int rows, void* out, BITMAPINFO* info) {
    if (info == nullptr || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) {
        return 0;
    }
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biBitCount == 0 || out == nullptr) {
        // Only the header is asked for: describe the bitmap as it is.
        h.biWidth = m_width;
        h.biHeight = m_height;
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(m_isDib ? m_bitsPixel : 32);
        h.biCompression = BI_RGB;
        // Uses the bit count set just above. Rows are rounded up to 32 bits.
        h.biSizeImage = static_cast<DWORD>(((m_width * h.biBitCount + 31) / 32) * 4 * m_height);
        if (m_isDib && m_bitsPixel <= 8) {
            std::memcpy(info->bmiColors, m_format.Colors().data(),
                        m_format.Colors().size() * sizeof(RGBQUAD));
        }
        return m_height;
    }
    // The caller's table follows its header; a table it leaves to us is filled with ours.
    if (h.biBitCount <= 8 && m_isDib && m_bitsPixel == h.biBitCount) {
        // Must come before FromInfo, which reads the target's colours from this same table.
        std::memcpy(info->bmiColors, m_format.Colors().data(), m_format.Colors().size() * sizeof(RGBQUAD));
    }
    auto target = DibFormat::FromInfo(info, sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    // Rows are converted but not scaled or cropped, so the widths must agree.
    if (!target || h.biWidth != m_width) {
        return 0;
    }
    PullBits();
    bool topDown = h.biHeight < 0;
    std::size_t stride = target->Stride(m_width);
    int done = 0;
    for (int i = 0; i < rows; ++i) {
        int scan = firstRow + i; // scan lines count from the bottom of a bottom-up DIB
        if (scan < 0 || scan >= m_height) {
            break;
        }
        // With height 10, firstRow 2 and rows 3, a bottom-up target gets surface rows 7, 6 and 5.
        // They are packed from the start of out, as the offset uses i, not scan.
        int y = topDown ? scan : m_height - 1 - scan;
        target->EncodeRow(Row(y), m_width, static_cast<BYTE*>(out) + stride * i);
        ++done;
    }
    return done;
}

// The reverse of ReadRows, with the same scan order: in begins with the row for firstRow. Stops at
// the first scan line outside the bitmap and returns the number written, so a negative firstRow
// gives 0.
int Bitmap::WriteRows(int firstRow, int rows, const void* in, const BITMAPINFO* info) {
    if (info == nullptr || in == nullptr) {
        return 0;
    }
    auto source = DibFormat::FromInfo(info, sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    if (!source || info->bmiHeader.biWidth != m_width) {
        return 0;
    }
    // Without this, Drawn would write stale surface rows over DIB bits that this call does not
    // touch.
    PullBits();
    bool topDown = info->bmiHeader.biHeight < 0;
    std::size_t stride = source->Stride(m_width);
    int done = 0;
    for (int i = 0; i < rows; ++i) {
        int scan = firstRow + i;
        if (scan < 0 || scan >= m_height) {
            break;
        }
        int y = topDown ? scan : m_height - 1 - scan;
        source->DecodeRow(static_cast<const BYTE*>(in) + stride * i, m_width, Row(y));
        ++done;
    }
    Drawn();
    return done;
}

} // namespace platform::gdi
