/*
 * Creates bitmaps, moves their bits and colour tables in and out, and draws DIB rows onto a
 * device. A creator builds a Bitmap first and registers it in the shared ObjectTable last, so a
 * failed build leaves no handle behind. The other calls turn a handle back into its Bitmap, or
 * work on the bitmap selected into a memory device. DIB rows are drawn by wrapping them in a
 * temporary Bitmap that a Blitter then reads. Bad arguments are answered with a null handle or 0.
 */
#include "platform/gdi/GdiBitmaps.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Blitter.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/ObjectTable.h"

#include <cstdlib>

using platform::gdi::Bitmap;
using platform::gdi::Blitter;
using platform::gdi::DeviceContext;
using platform::gdi::DeviceOf;
using platform::gdi::ObjectTable;

namespace {

// The shared_ptr keeps the bitmap alive until the caller is done, even if its handle is removed
// meanwhile.
std::shared_ptr<Bitmap> BitmapOf(HBITMAP bitmap) {
    return ObjectTable::Instance().Get<Bitmap>(bitmap);
}

// The bytes a packed BITMAPINFO takes (header, masks, colour table) as far as its header tells.
std::size_t InfoSize(const BITMAPINFO* info) {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    std::size_t size = h.biSize;
    // Three DWORD masks follow a plain BITMAPINFOHEADER. The longer headers count their masks in
    // biSize already, so adding 12 for them would misplace the colour table.
    if (h.biCompression == BI_BITFIELDS && h.biSize == sizeof(BITMAPINFOHEADER)) {
        size += 12;
    }
    if (h.biBitCount <= 8) {
        UINT max = 1u << h.biBitCount;
        // A biClrUsed of 0 means a full table, and a larger count than the depth allows is cut to
        // it. At 8 bits, 0 gives 256 entries or 1024 bytes; at 4 bits, 100 is cut to 16 entries or
        // 64 bytes.
        size += (h.biClrUsed == 0 || h.biClrUsed > max ? max : h.biClrUsed) * sizeof(RGBQUAD);
    }
    return size;
}

// A bitmap made from DIB rows, for drawing them.
std::shared_ptr<Bitmap> FromDib(const void* bits, const BITMAPINFO* info) {
    // The size is tested before other header fields are read, because the shorter BITMAPCOREHEADER
    // lays them out differently.
    if (bits == nullptr || info == nullptr || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) {
        return nullptr;
    }
    const BITMAPINFOHEADER& h = info->bmiHeader;
    auto format = platform::gdi::DibFormat::FromInfo(info, InfoSize(info));
    if (!format || h.biWidth <= 0) {
        return nullptr;
    }
    // biHeight is negative for a top-down DIB, so the byte count takes its absolute value: with a
    // stride of 12, heights 5 and -5 both give 60.
    std::size_t size = format->Stride(h.biWidth) * static_cast<std::size_t>(std::labs(h.biHeight));
    return Bitmap::CreateDib(info, InfoSize(info), bits, size);
}

} // namespace

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    auto dc = DeviceOf(hdc);
    if (!dc) {
        return nullptr;
    }
    // Only a memory device can ask for black and white; other devices get the colour kind.
    bool mono = dc->IsMemory() && dc->S().bitmap && dc->S().bitmap->IsMono();
    if (width == 0 || height == 0) {
        // An empty request gets the 1 by 1 black-and-white bitmap, as Windows gives.
        return ObjectTable::Instance().AddAs<HBITMAP>(Bitmap::CreateDevice(1, 1, true));
    }
    auto bitmap = Bitmap::CreateDevice(width, height, mono);
    return bitmap ? ObjectTable::Instance().AddAs<HBITMAP>(bitmap) : nullptr;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPixel, const void* bits) {
    if (planes != 1 || (bitsPixel != 1 && bitsPixel != 32 && bitsPixel != 24 && bitsPixel != 16 &&
                        bitsPixel != 8 && bitsPixel != 4)) {
        return nullptr;
    }
    if (width == 0 || height == 0) {
        return ObjectTable::Instance().AddAs<HBITMAP>(Bitmap::CreateDevice(1, 1, true));
    }
    auto bitmap = Bitmap::CreateDevice(width, height, bitsPixel == 1);
    if (!bitmap) {
        return nullptr;
    }
    if (bits != nullptr && (bitsPixel == 1 || bitsPixel == 32)) {
        // Rows are padded to 16 bits: 17 pixels at 1 bit a pixel make (17 + 15) / 16 = 2 words, or
        // 4 bytes.
        long stride = ((width * static_cast<long>(bitsPixel) + 15) / 16) * 2;
        bitmap->CopyBitsIn(stride * height, bits);
    }
    return ObjectTable::Instance().AddAs<HBITMAP>(bitmap);
}

HBITMAP CreateBitmapIndirect(const BITMAP* bitmap) {
    return bitmap ? CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel,
                                 bitmap->bmBits)
                  : nullptr;
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
    (void)hdc;
    (void)offset;
    // Memory from a file mapping is refused, so `section` must be null, and `offset`, which counts
    // into that mapping, has no meaning.
    if (info == nullptr || usage != DIB_RGB_COLORS || section != nullptr ||
        info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) {
        return nullptr;
    }
    auto bitmap = Bitmap::CreateDib(info, InfoSize(info), nullptr, 0);
    if (!bitmap) {
        // The caller's pointer is cleared so that it does not keep an old value beside the null
        // handle.
        if (bits != nullptr) {
            *bits = nullptr;
        }
        return nullptr;
    }
    if (bits != nullptr) {
        *bits = bitmap->Bits();
    }
    return ObjectTable::Instance().AddAs<HBITMAP>(bitmap);
}

LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits) {
    auto b = BitmapOf(bitmap);
    return b ? b->CopyBitsOut(size, bits) : 0;
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits) {
    auto b = BitmapOf(bitmap);
    return b ? b->CopyBitsIn(static_cast<long>(size), bits) : 0;
}

int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage) {
    auto b = BitmapOf(bitmap);
    // The device must be valid although only the bitmap is read. SetDIBits makes no such demand.
    if (!DeviceOf(hdc) || !b || usage != DIB_RGB_COLORS) {
        return 0;
    }
    return b->ReadRows(static_cast<int>(start), static_cast<int>(lines), bits, info);
}

int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage) {
    (void)hdc;
    auto b = BitmapOf(bitmap);
    if (!b || usage != DIB_RGB_COLORS) {
        return 0;
    }
    return b->WriteRows(static_cast<int>(start), static_cast<int>(lines), bits, info);
}

UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors) {
    auto dc = DeviceOf(hdc);
    if (!dc || !dc->IsMemory() || !dc->S().bitmap || colors == nullptr) {
        return 0;
    }
    const auto& table = dc->S().bitmap->ColorTable();
    UINT n = 0;
    // Stops at the end of the table, so the result can be less than `count`; a `start` past the
    // end gives 0.
    for (; n < count && start + n < table.size(); ++n) {
        colors[n] = table[start + n];
    }
    return n;
}

UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors) {
    auto dc = DeviceOf(hdc);
    if (!dc || !dc->IsMemory() || !dc->S().bitmap || colors == nullptr) {
        return 0;
    }
    auto& bitmap = *dc->S().bitmap;
    UINT size = static_cast<UINT>(bitmap.ColorTable().size());
    // Testing `start` first keeps the unsigned subtraction from wrapping. With 256 entries, start
    // 250 and count 10 set 6.
    UINT n = start < size ? std::min(count, size - start) : 0;
    bitmap.SetColorTable(start, n, colors);
    return n;
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop) {
    auto dc = DeviceOf(hdc);
    auto source = usage == DIB_RGB_COLORS ? FromDib(bits, info) : nullptr;
    if (!dc || !source) {
        return 0;
    }
    // Source coordinates count from the DIB's top row as it is shown; a bottom-up DIB's ySrc counts
    // from its bottom.
    int top = info->bmiHeader.biHeight > 0 ? source->Height() - ySrc - srcHeight : ySrc;
    Blitter blitter(*dc, Blitter::Mode::Rop);
    blitter.SetRop(rop);
    Blitter::Source s = Blitter::Source::Of(*source);
    POINT p = dc->ToSurface(xDest, yDest);
    // For a bottom-up DIB of 100 rows, ySrc 0 and srcHeight 20 make `top` 100 - 0 - 20 = 80, the
    // lowest 20 rows as shown. Success is reported as the number of source rows.
    return blitter.Run(p.x, p.y, destWidth, destHeight, &s, xSrc, top, srcWidth, srcHeight) ? srcHeight : 0;
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
    (void)startScan;
    (void)lines;
    int w = static_cast<int>(width);
    int h = static_cast<int>(height);
    // Source and destination get the same size, so nothing is scaled, and success returns
    // `height`.
    return StretchDIBits(hdc, xDest, yDest, w, h, xSrc, ySrc, w, h, bits, info, usage, SRCCOPY);
}

BOOL GdiFlush() {
    return TRUE;
}
