#pragma once
// The pixel layout of a DIB (depth, bit fields, colour table), and conversion of its rows from and
// to surface pixels.

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Pixel.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace platform::gdi {

class DibFormat {
public:
    // The layout a BITMAPINFO describes, reading no byte beyond `infoSize`; nothing for a depth,
    // compression or table that is not valid. RLE compressions are accepted (rows are decoded by the
    // BMP reader first) and treated as their uncompressed depth.
    static std::optional<DibFormat> FromInfo(const BITMAPINFO* info, std::size_t infoSize);

    int BitsPixel() const { return m_bitsPixel; }
    std::size_t Stride(int width) const;
    const std::vector<RGBQUAD>& Colors() const { return m_colors; }
    std::vector<RGBQUAD>& Colors() { return m_colors; }
    const DWORD* Masks() const { return m_masks; }
    bool HasMasks() const { return m_hasMasks; }

    void DecodeRow(const BYTE* src, int width, Pixel* out) const;
    void EncodeRow(const Pixel* src, int width, BYTE* out) const;

private:
    BYTE NearestIndex(Pixel p) const;

    int m_bitsPixel = 32;
    bool m_hasMasks = false;
    DWORD m_masks[3] = {0, 0, 0};
    std::vector<RGBQUAD> m_colors;
};

} // namespace platform::gdi
