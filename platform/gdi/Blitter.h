#pragma once
// Pixel transfers between surfaces, with Windows' rules: raster operations over pattern, source and
// destination; black-and-white sources drawn in the destination's text and background colours and
// colour sources landing on black-and-white by the source's background colour; scaling by nearest
// pixel (averaged when HALFTONE shrinks); colour-keyed and alpha-blended transfers.

#include "platform/gdi/DeviceContext.h"

namespace platform::gdi {

class Blitter {
public:
    enum class Mode { Rop, ColorKey, Alpha };

    // The pixels a transfer reads: a device's target, or a bitmap alone.
    struct Source {
        int width = 0;
        int height = 0;
        bool mono = false;
        bool alpha = false;
        COLORREF bkColor = 0xFFFFFF;
        // Row 0 of the pixels and the distance from one row to the next, in pixels.
        const Pixel* base = nullptr;
        std::ptrdiff_t stride = 0;

        const Pixel* Row(int y) const { return base + static_cast<std::ptrdiff_t>(y) * stride; }

        static Source Of(DeviceContext& dc);
        static Source Of(Bitmap& bitmap);
    };

    Blitter(DeviceContext& destination, Mode mode) : m_dst(destination), m_mode(mode) {}
    void SetRop(DWORD rop) { m_rop = static_cast<BYTE>((rop >> 16) & 0xFF); }
    void SetColorKey(COLORREF key) { m_key = PixelFromColor(key) & kRgbMask; }
    void SetBlend(const BLENDFUNCTION& blend) { m_blend = blend; }

    // Transfers the source rectangle (source surface coordinates; a negative size mirrors) onto the
    // destination rectangle (destination surface coordinates). `source` may be null when the
    // raster operation reads no source.
    bool Run(int dx, int dy, int dw, int dh, const Source* source, int sx, int sy, int sw, int sh);

private:
    struct Plan;
    template <class Span> void Walk(const Plan& plan, Span&& span);

    DeviceContext& m_dst;
    Mode m_mode;
    BYTE m_rop = 0xCC;
    Pixel m_key = 0;
    BLENDFUNCTION m_blend{AC_SRC_OVER, 0, 255, 0};
};

} // namespace platform::gdi
