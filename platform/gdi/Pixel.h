#pragma once
// Pixels of the drawing surfaces: 32-bit values 0xAARRGGBB in native order (cairo's RGB24 and
// ARGB32 formats, which are also the memory layout of a 32-bit Windows DIB: blue, green, red,
// alpha), and their conversion from and to COLORREF (0x00BBGGRR).

#include "platform/base/Types.h"

#include <cstdint>

namespace platform::gdi {

using Pixel = std::uint32_t;

constexpr Pixel kOpaque = 0xFF000000u;
constexpr Pixel kRgbMask = 0x00FFFFFFu;

constexpr Pixel PixelFromColor(COLORREF c) {
    return kOpaque | (static_cast<Pixel>(GetRValue(c)) << 16) | (static_cast<Pixel>(GetGValue(c)) << 8) |
           GetBValue(c);
}
constexpr COLORREF ColorFromPixel(Pixel p) {
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// Black or white, as a colour lands on a 1-bit bitmap.
constexpr Pixel MonoPixel(Pixel p) {
    unsigned sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    return sum >= 3 * 128 ? 0xFFFFFFFFu : kOpaque;
}

// A ROP3 code's low byte applied bitwise: each result bit is the code's bit at index
// pattern * 4 + source * 2 + destination.
constexpr Pixel ApplyRop3(BYTE rop, Pixel p, Pixel s, Pixel d) {
    switch (rop) {
    case 0xCC:
        return s;
    case 0xF0:
        return p;
    case 0x88:
        return s & d;
    case 0xEE:
        return s | d;
    case 0x66:
        return s ^ d;
    case 0x5A:
        return p ^ d;
    case 0x55:
        return ~d;
    case 0x33:
        return ~s;
    case 0x00:
        return 0;
    case 0xFF:
        return ~0u;
    case 0xAA:
        return d;
    default:
        break;
    }
    Pixel result = 0;
    for (int i = 0; i < 8; ++i) {
        if (rop & (1 << i)) {
            result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        }
    }
    return result;
}

// The ROP3 byte that does what a binary raster operation (R2_*) does with the pen as the pattern.
constexpr BYTE Rop3FromRop2(int rop2) {
    unsigned table = static_cast<unsigned>(rop2 - 1) & 0xF; // bit index pen * 2 + destination
    BYTE rop = 0;
    for (int i = 0; i < 8; ++i) {
        int pen = (i >> 2) & 1;
        int dst = i & 1;
        if (table & (1u << (pen * 2 + dst))) {
            rop |= static_cast<BYTE>(1 << i);
        }
    }
    return rop;
}

// Whether a ROP3 byte reads the source or the pattern.
constexpr bool RopUsesSource(BYTE rop) {
    return ((rop >> 2) & 0x33) != (rop & 0x33);
}
constexpr bool RopUsesPattern(BYTE rop) {
    return ((rop >> 4) & 0x0F) != (rop & 0x0F);
}

} // namespace platform::gdi
