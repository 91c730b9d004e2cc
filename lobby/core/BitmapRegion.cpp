/*
 * Turns a bitmap into a window region by scanning each row for runs of pixels outside the key
 * colour range. Each run becomes a rectangle one pixel high. The rectangles collect in a vector,
 * which AddBatch converts and merges into the growing region whenever it is full, and once more at
 * the end.
 */
#include "lobby/core/BitmapRegion.h"

#include "lobby/core/BitmapPixels.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Rectangles are turned into a region in batches, so a large bitmap never needs one huge record.
constexpr std::size_t kBatch = 2000;

// Merges the rectangles into result, which starts out null. The first part simply becomes the
// result; later ones are joined to it and then deleted, so one handle remains to be owned.
void AddBatch(HRGN& result, const std::vector<RECT>& rects) {
    if (rects.empty()) {
        return;
    }
    // The record is a header followed directly by the rectangles, in one block, as ExtCreateRegion
    // expects.
    std::vector<char> buffer(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = static_cast<DWORD>(rects.size());
    data->rdh.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
    RECT bound{rects.front()};
    for (const RECT& r : rects) {
        bound.left = std::min(bound.left, r.left);
        bound.top = std::min(bound.top, r.top);
        bound.right = std::max(bound.right, r.right);
        bound.bottom = std::max(bound.bottom, r.bottom);
    }
    data->rdh.rcBound = bound;
    std::memcpy(data->Buffer, rects.data(), rects.size() * sizeof(RECT));
    HRGN part = ExtCreateRegion(nullptr, static_cast<DWORD>(buffer.size()), data);
    if (part == nullptr) {
        return;
    }
    if (result == nullptr) {
        result = part;
    } else {
        CombineRgn(result, result, part, RGN_OR);
        DeleteObject(part);
    }
}

} // namespace

// The caller owns the region returned. Null means the pixels could not be read, while a bitmap
// wholly in the key range gives an empty region.
HRGN CreateRegionFromBitmap(HBITMAP bitmap, COLORREF key, COLORREF tolerance) {
    int width = 0, height = 0;
    const std::vector<DWORD> pixels = ReadBitmapPixels(bitmap, width, height);
    if (pixels.empty()) {
        return nullptr;
    }
    auto low = [](COLORREF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    // The upper bound stops at 255: a key value of 250 with tolerance 16 gives 255, not 266.
    auto high = [&](int shift) { return std::min(255, low(key, shift) + low(tolerance, shift)); };
    const int lowR = low(key, 0), lowG = low(key, 8), lowB = low(key, 16);
    const int highR = high(0), highG = high(8), highB = high(16);
    auto transparent = [&](DWORD pixel) {
        // 32-bit DIB pixels are 0x00RRGGBB.
        const int r = static_cast<int>((pixel >> 16) & 0xFF);
        const int g = static_cast<int>((pixel >> 8) & 0xFF);
        const int b = static_cast<int>(pixel & 0xFF);
        return r >= lowR && r <= highR && g >= lowG && g <= highG && b >= lowB && b <= highB;
    };
    HRGN result = nullptr;
    std::vector<RECT> rects;
    rects.reserve(100);
    for (int y = 0; y < height; ++y) {
        const DWORD* row = &pixels[static_cast<std::size_t>(y) * width];
        for (int x = 0; x < width;) {
            if (transparent(row[x])) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && !transparent(row[x])) {
                ++x;
            }
            // Right and bottom are exclusive: opaque pixels 3 to 5 of row y give {3, y, 6, y + 1}.
            rects.push_back(RECT{start, y, x, y + 1});
            if (rects.size() == kBatch) {
                AddBatch(result, rects);
                rects.clear();
            }
        }
    }
    // Adds the remainder short of a full batch; an empty one changes nothing.
    AddBatch(result, rects);
    return result != nullptr ? result : CreateRectRgn(0, 0, 0, 0);
}
