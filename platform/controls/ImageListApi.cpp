/*
 * Keeps equally sized images in memory as 32-bit pixels and draws them through GDI. Bitmaps are
 * read with ReadPixels and cut up by AddCells, which settles at that moment which pixels are
 * see-through; icons are rendered into a DIB section and copied. Drawing works out the pixels of
 * one cell in the list's scratch bitmap and hands that to AlphaBlend, so the stored cells do not
 * change by being drawn. The scratch bitmap is made at the first draw and lives until
 * ImageList_Destroy. Indexes go through Valid before a cell is touched.
 */
#include "platform/controls/ImageListApi.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiImages.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Cells are kept as premultiplied 0xAARRGGBB pixels, one cell after the other; a transparent
// pixel is all zero. Drawing copies a cell into a scratch DIB section and blends it over the
// device, so transparency, blending and backgrounds need no mask blits.
struct HIMAGELIST__ {
    // Fixed at creation: every cell holds cx * cy pixels, and the scratch bitmap has the same
    // size.
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    COLORREF background = CLR_NONE;
    std::vector<std::vector<std::uint32_t>> cells;
    // EnsureScratch fills these three at the first draw; scratchBits points into scratchBitmap and
    // lasts only as long as that bitmap.
    HDC scratchDc = nullptr;
    HBITMAP scratchBitmap = nullptr;
    std::uint32_t* scratchBits = nullptr;
};

namespace {

using Pixels = std::vector<std::uint32_t>;

// COLORREF holds red in its low byte while the pixels hold it in bits 16 to 23, so the outer bytes
// swap: 0x00332211 becomes 0x00112233.
constexpr std::uint32_t Rgb(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run top down, so pixel (x, y) is at y * width + x with no
    // flipping.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// The bitmap's pixels as 0x00RRGGBB (alpha kept in the top byte), top row first.
bool ReadPixels(HBITMAP bitmap, int* width, int* height, Pixels* pixels) {
    BITMAP bm{};
    if (bitmap == nullptr || ::GetObject(bitmap, sizeof bm, &bm) == 0 || bm.bmWidth <= 0 ||
        bm.bmHeight <= 0) {
        return false;
    }
    *width = bm.bmWidth;
    *height = bm.bmHeight;
    // Rows of 32-bit pixels need no padding, so width * height values hold the whole image.
    pixels->assign(static_cast<std::size_t>(bm.bmWidth) * static_cast<std::size_t>(bm.bmHeight), 0);
    BITMAPINFO info = TopDown32(bm.bmWidth, bm.bmHeight);
    const HDC screen = ::GetDC(nullptr);
    const int lines =
        ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), pixels->data(), &info, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    // Fewer lines than asked for count as a failure: an image is then not added, and a mask is
    // ignored.
    return lines == bm.bmHeight;
}

bool EnsureScratch(HIMAGELIST__& list) {
    if (list.scratchDc != nullptr) {
        return true;
    }
    BITMAPINFO info = TopDown32(list.cx, list.cy);
    void* bits = nullptr;
    list.scratchBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (list.scratchBitmap == nullptr) {
        return false;
    }
    list.scratchDc = ::CreateCompatibleDC(nullptr);
    ::SelectObject(list.scratchDc, list.scratchBitmap);
    list.scratchBits = static_cast<std::uint32_t*>(bits);
    return true;
}

// Cuts the bitmap into cells; `transparent` tells which pixels (by index) are see-through.
template <typename Transparent>
int AddCells(HIMAGELIST list, const Pixels& image, int width, int height, Transparent transparent) {
    if (width < list->cx || height < list->cy) {
        return -1;
    }
    const int first = static_cast<int>(list->cells.size());
    // Only whole cells along the top are taken: a bitmap 70 pixels wide with cx 16 gives 70 / 16 =
    // 4 cells, and the last 6 columns, like the rows below cy, are left out.
    const int count = width / list->cx;
    for (int n = 0; n < count; ++n) {
        Pixels cell(static_cast<std::size_t>(list->cx) * static_cast<std::size_t>(list->cy));
        for (int y = 0; y < list->cy; ++y) {
            for (int x = 0; x < list->cx; ++x) {
                // For width 64, cell n = 2 of cx 16, x = 3 and y = 1 this is 1 * 64 + 2 * 16 + 3 =
                // 99.
                const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(n * list->cx + x);
                // The source's own alpha is dropped: a pixel becomes either zero or fully opaque.
                // Opaque black is therefore 0xFF000000 and is not mistaken for a transparent
                // pixel.
                cell[static_cast<std::size_t>(y * list->cx + x)] =
                    transparent(at) ? 0 : (0xFF000000u | (image[at] & 0xFFFFFFu));
            }
        }
        list->cells.push_back(std::move(cell));
    }
    return first;
}

bool Valid(HIMAGELIST list, int index) {
    return list != nullptr && index >= 0 && index < static_cast<int>(list->cells.size());
}

std::uint32_t Mix(std::uint32_t pixel, std::uint32_t color, unsigned weight) {
    // Mixes the colour into a premultiplied pixel by weight/256, scaled by the pixel's alpha.
    const unsigned a = pixel >> 24;
    std::uint32_t out = pixel & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const unsigned p = (pixel >> shift) & 0xFF;
        // The colour is scaled by the alpha first, so the result stays premultiplied and a
        // transparent pixel stays zero. Opaque black mixed with white at weight 128 gives (0 * 128
        // + 255 * 128) / 256 = 127 in each channel.
        const unsigned c = ((color >> shift) & 0xFF) * a / 255;
        out |= ((p * (256 - weight) + c * weight) / 256) << shift;
    }
    return out;
}

// Lays a premultiplied pixel over a solid colour; the result is opaque. With alpha 128, a channel
// of 128 over 255 gives 128 + 255 * 127 / 255 = 255: no channel runs into its neighbour as long as
// none exceeds the pixel's alpha.
std::uint32_t Over(std::uint32_t pixel, std::uint32_t background) {
    const unsigned a = pixel >> 24;
    std::uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const unsigned p = (pixel >> shift) & 0xFF;
        const unsigned b = (background >> shift) & 0xFF;
        out |= (p + b * (255 - a) / 255) << shift;
    }
    return out;
}

} // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int) {
    if (cx <= 0 || cy <= 0 || cx > 4096 || cy > 4096) {
        return nullptr;
    }
    auto* list = new HIMAGELIST__;
    list->cx = cx;
    list->cy = cy;
    list->flags = flags;
    // `initial` only reserves room, the list still starts empty; the clamp keeps a negative number
    // from turning into a huge size.
    list->cells.reserve(static_cast<std::size_t>(std::clamp(initial, 0, 1024)));
    return list;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
    if (list == nullptr) {
        return FALSE;
    }
    // The context goes first, since GDI does not delete a bitmap that is still selected into one.
    if (list->scratchDc != nullptr) {
        ::DeleteDC(list->scratchDc);
        ::DeleteObject(list->scratchBitmap);
    }
    delete list;
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list) {
    return list == nullptr ? 0 : static_cast<int>(list->cells.size());
}

BOOL ImageList_SetImageCount(HIMAGELIST list, UINT count) {
    if (list == nullptr) {
        return FALSE;
    }
    // Added cells are all zero and thus fully transparent; a smaller count drops cells from the
    // end.
    list->cells.resize(count,
                       Pixels(static_cast<std::size_t>(list->cx) * static_cast<std::size_t>(list->cy)));
    return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
    if (list == nullptr) {
        return FALSE;
    }
    if (cx != nullptr) {
        *cx = list->cx;
    }
    if (cy != nullptr) {
        *cy = list->cy;
    }
    return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
    int width = 0;
    int height = 0;
    Pixels pixels;
    if (list == nullptr || !ReadPixels(image, &width, &height, &pixels)) {
        return -1;
    }
    Pixels maskPixels;
    int maskWidth = 0;
    int maskHeight = 0;
    // The mask counts only in a list made with ILC_MASK and when it has exactly the image's size;
    // otherwise every pixel is taken as opaque.
    const bool masked = (list->flags & ILC_MASK) != 0 && mask != nullptr &&
                        ReadPixels(mask, &maskWidth, &maskHeight, &maskPixels) && maskWidth == width &&
                        maskHeight == height;
    return AddCells(list, pixels, width, height,
                    [&](std::size_t at) { return masked && (maskPixels[at] & 0xFFFFFFu) != 0; });
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask) {
    int width = 0;
    int height = 0;
    Pixels pixels;
    if (list == nullptr || !ReadPixels(image, &width, &height, &pixels)) {
        return -1;
    }
    const std::uint32_t key = Rgb(mask);
    return AddCells(list, pixels, width, height,
                    [&](std::size_t at) { return (pixels[at] & 0xFFFFFFu) == key; });
}

BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask) {
    if (!Valid(list, index)) {
        return FALSE;
    }
    // ImageList_Add converts the image at the end of the list, and its first cell is then moved
    // into place. With 5 images `added` is 5; a bitmap of 3 cells makes the list 8 long, and the
    // resize back to 5 drops the emptied cell and the two extra ones.
    const int added = ImageList_Add(list, image, mask);
    if (added < 0) {
        return FALSE;
    }
    list->cells[static_cast<std::size_t>(index)] = std::move(list->cells[static_cast<std::size_t>(added)]);
    list->cells.resize(static_cast<std::size_t>(added));
    return TRUE;
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
    if (list == nullptr || icon == nullptr || (index != -1 && !Valid(list, index))) {
        return -1;
    }
    // The icon drawn over transparent black: the pixels it paints become opaque.
    Pixels cell(static_cast<std::size_t>(list->cx) * static_cast<std::size_t>(list->cy));
    const BITMAPINFO info = TopDown32(list->cx, list->cy);
    HDC dc = ::CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP target = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (target == nullptr) {
        ::DeleteDC(dc);
        return -1;
    }
    const HGDIOBJ old = ::SelectObject(dc, target);
    auto* pixels = static_cast<std::uint32_t*>(bits);
    std::fill_n(pixels, cell.size(), 0u);
    ::DrawIconEx(dc, 0, 0, icon, list->cx, list->cy, 0, nullptr, DI_NORMAL);
    ::GdiFlush();
    // GDI may batch its drawing, so the flush has to come before the pixels are read straight from
    // memory.
    std::copy_n(pixels, cell.size(), cell.begin());
    ::SelectObject(dc, old);
    ::DeleteObject(target);
    ::DeleteDC(dc);
    if (index == -1) {
        list->cells.push_back(std::move(cell));
        return static_cast<int>(list->cells.size()) - 1;
    }
    list->cells[static_cast<std::size_t>(index)] = std::move(cell);
    return index;
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
    if (list == nullptr) {
        return FALSE;
    }
    if (index == -1) {
        list->cells.clear();
        return TRUE;
    }
    if (!Valid(list, index)) {
        return FALSE;
    }
    // The images after this one move down by one, so indexes the caller has kept for them no
    // longer fit.
    list->cells.erase(list->cells.begin() + index);
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color) {
    if (list == nullptr) {
        return CLR_NONE;
    }
    const COLORREF previous = list->background;
    // The cells are left as they are: the colour is laid under them when drawing.
    list->background = color;
    return previous;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list) {
    return list == nullptr ? CLR_NONE : list->background;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
    return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int cx, int cy, COLORREF background,
                      COLORREF foreground, UINT style) {
    if (!Valid(list, index) || dc == nullptr || !EnsureScratch(*list)) {
        return FALSE;
    }
    const Pixels& cell = list->cells[static_cast<std::size_t>(index)];
    const COLORREF back = background == CLR_DEFAULT ? list->background : background;
    // A background of CLR_NONE draws transparently even without ILD_TRANSPARENT.
    const bool opaque = (style & ILD_TRANSPARENT) == 0 && back != CLR_NONE;
    // Weights are out of 256, as Mix expects: 128 is half and 64 a quarter. ILD_BLEND50 wins when
    // both flags are set.
    const unsigned weight = (style & ILD_BLEND50) != 0 ? 128 : ((style & ILD_BLEND25) != 0 ? 64 : 0);
    const std::uint32_t blend = Rgb(
        foreground == CLR_DEFAULT || foreground == CLR_NONE ? ::GetSysColor(COLOR_HIGHLIGHT) : foreground);
    for (std::size_t i = 0; i < cell.size(); ++i) {
        std::uint32_t p = cell[i];
        // ILD_MASK shows the mask itself, white where the cell is transparent and black elsewhere,
        // and skips both the blend and the background.
        if ((style & ILD_MASK) != 0) {
            p = p == 0 ? 0xFFFFFFFFu : 0xFF000000u;
        } else {
            if (weight != 0) {
                p = Mix(p, blend, weight);
            }
            // The background comes after the blend, so that the colour tints the image and not
            // what lies behind it.
            if (opaque) {
                p = Over(p, Rgb(back));
            }
        }
        list->scratchBits[i] = p;
    }
    ::GdiFlush();
    // AC_SRC_ALPHA expects premultiplied colours, which is how the cells are kept; pixels of zero
    // leave the device as it was.
    const BLENDFUNCTION blendFunction{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // A width or height of zero or less stands for the cell's own; any other size stretches the
    // cell.
    return ::AlphaBlend(dc, x, y, cx > 0 ? cx : list->cx, cy > 0 ? cy : list->cy, list->scratchDc, 0, 0,
                        list->cx, list->cy, blendFunction);
}

HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT) {
    if (!Valid(list, index)) {
        return nullptr;
    }
    const BITMAPINFO info = TopDown32(list->cx, list->cy);
    void* bits = nullptr;
    HBITMAP color = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (color == nullptr) {
        return nullptr;
    }
    const Pixels& cell = list->cells[static_cast<std::size_t>(index)];
    std::copy(cell.begin(), cell.end(), static_cast<std::uint32_t*>(bits));
    Pixels maskBits(cell.size());
    // An icon's mask is white where the screen shows through and black where the colour bitmap
    // covers it.
    std::transform(cell.begin(), cell.end(), maskBits.begin(),
                   [](std::uint32_t p) { return p == 0 ? 0xFFFFFFFFu : 0xFF000000u; });
    void* maskMemory = nullptr;
    HBITMAP mask = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &maskMemory, nullptr, 0);
    if (mask != nullptr) {
        std::copy(maskBits.begin(), maskBits.end(), static_cast<std::uint32_t*>(maskMemory));
    }
    ICONINFO iconInfo{TRUE, 0, 0, mask, color};
    // CreateIconIndirect copies the bitmaps, so both are deleted here whether or not it succeeds.
    HICON icon = ::CreateIconIndirect(&iconInfo);
    ::DeleteObject(color);
    if (mask != nullptr) {
        ::DeleteObject(mask);
    }
    return icon;
}

HIMAGELIST ImageList_Duplicate(HIMAGELIST list) {
    if (list == nullptr) {
        return nullptr;
    }
    // The scratch members stay null and the copy makes its own at its first draw; shared handles
    // would be deleted twice.
    auto* copy = new HIMAGELIST__;
    copy->cx = list->cx;
    copy->cy = list->cy;
    copy->flags = list->flags;
    copy->background = list->background;
    copy->cells = list->cells;
    return copy;
}
