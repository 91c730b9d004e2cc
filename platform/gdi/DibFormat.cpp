/*
 * Converts single DIB rows to and from 32-bit surface pixels. FromInfo checks the header and fills
 * in the depth, the masks and the colour table, and DecodeRow and EncodeRow then choose their loop
 * by that depth without checking again. Depths up to 8 go through the colour table, 16 and masked
 * 32 through Extract and Insert, and the rest are moved as bytes. Buffers must hold a whole row,
 * and which row of the image it is remains the caller's business.
 */
#include "platform/gdi/DibFormat.h"

#include <bit>
#include <cstring>

namespace platform::gdi {

namespace {

// A field of a bit-field pixel scaled to eight bits.
unsigned Extract(DWORD value, DWORD mask) {
    // No mask means no such field; countr_zero would give 32, and a shift by that is undefined.
    if (mask == 0) {
        return 0;
    }
    int shift = std::countr_zero(mask);
    int bits = std::popcount(mask);
    unsigned v = (value & mask) >> shift;
    if (bits >= 8) {
        // A wider field keeps its top eight bits: 1023 in ten bits becomes 255.
        return v >> (bits - 8);
    }
    // Repeat the high bits into the low ones so that full intensity stays full.
    unsigned out = v << (8 - bits);
    // In five bits, 31 becomes 0xF8 and then 0xF8 | 0x07 = 0xFF, while 16 becomes 0x80 | 0x04 =
    // 0x84. Narrower fields need more passes; a single bit takes seven.
    for (int have = bits; have < 8; have += bits) {
        out |= out >> bits;
    }
    return out & 0xFF;
}

// The way back from Extract, dropping the low bits a narrow field cannot hold: 0x84 with mask
// 0x03E0 is cut to 16 and shifted up to 0x0200. Fields of up to eight bits survive Extract and
// Insert unchanged.
DWORD Insert(unsigned v8, DWORD mask) {
    if (mask == 0) {
        return 0;
    }
    int shift = std::countr_zero(mask);
    int bits = std::popcount(mask);
    DWORD v = bits >= 8 ? static_cast<DWORD>(v8) << (bits - 8) : v8 >> (8 - bits);
    return (v << shift) & mask;
}

Pixel FromQuad(const RGBQUAD& q) {
    return kOpaque | (static_cast<Pixel>(q.rgbRed) << 16) | (static_cast<Pixel>(q.rgbGreen) << 8) | q.rgbBlue;
}

} // namespace

std::optional<DibFormat> DibFormat::FromInfo(const BITMAPINFO* info, std::size_t infoSize) {
    if (info == nullptr || infoSize < sizeof(BITMAPINFOHEADER)) {
        return std::nullopt;
    }
    BITMAPINFOHEADER h;
    // Copied out, so the caller's pointer needs no alignment.
    std::memcpy(&h, info, sizeof h);
    // Bounding biSize by infoSize also keeps the subtraction for the colour table below from
    // wrapping.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > infoSize) {
        return std::nullopt;
    }
    DibFormat f;
    f.m_bitsPixel = h.biBitCount;
    switch (h.biBitCount) {
    case 1:
    case 4:
    case 8:
        if (h.biCompression != BI_RGB && !(h.biCompression == BI_RLE8 && h.biBitCount == 8) &&
            !(h.biCompression == BI_RLE4 && h.biBitCount == 4)) {
            return std::nullopt;
        }
        break;
    case 16:
    case 32:
        if (h.biCompression == BI_BITFIELDS) {
            f.m_hasMasks = true;
            // For a plain 40-byte header the masks follow it directly, which is offset 40 as well.
            std::size_t at = h.biSize >= 52 ? 40 : h.biSize; // V4 and V5 headers hold the masks
            if (at + 12 > infoSize) {
                return std::nullopt;
            }
            std::memcpy(f.m_masks, reinterpret_cast<const BYTE*>(info) + at, 12);
        } else if (h.biCompression != BI_RGB) {
            return std::nullopt;
        } else if (h.biBitCount == 16) {
            // Uncompressed 16-bit pixels have five bits for each colour, with the top bit unused.
            f.m_masks[0] = 0x7C00;
            f.m_masks[1] = 0x03E0;
            f.m_masks[2] = 0x001F;
        } else {
            // These masks only describe the layout to callers of Masks; m_hasMasks stays false, so
            // rows are copied whole.
            f.m_masks[0] = 0x00FF0000;
            f.m_masks[1] = 0x0000FF00;
            f.m_masks[2] = 0x000000FF;
        }
        break;
    case 24:
        if (h.biCompression != BI_RGB) {
            return std::nullopt;
        }
        break;
    default:
        return std::nullopt;
    }
    if (h.biBitCount <= 8) {
        UINT max = 1u << h.biBitCount;
        // Zero stands for a full table, and a count above what the depth can index is cut: at 4
        // bits both give 16.
        UINT count = h.biClrUsed == 0 || h.biClrUsed > max ? max : h.biClrUsed;
        std::size_t at = h.biSize;
        std::size_t room = (infoSize - at) / sizeof(RGBQUAD);
        if (room < count) {
            // A table cut short by the data given: what is there is used, the rest is black.
            count = static_cast<UINT>(room);
        }
        // The table has its full size whatever the file gave, because DecodeRow indexes it
        // unchecked with any value the depth allows. Whoever changes it through Colors must keep
        // that size.
        f.m_colors.resize(max, RGBQUAD{0, 0, 0, 0});
        std::memcpy(f.m_colors.data(), reinterpret_cast<const BYTE*>(info) + at, count * sizeof(RGBQUAD));
    }
    return f;
}

std::size_t DibFormat::Stride(int width) const {
    // Rows are padded to whole 32-bit units: 10 pixels at 24 bits are 240 bits, rounded up to 8
    // units or 32 bytes. The width must not be negative.
    return ((static_cast<std::size_t>(width) * m_bitsPixel + 31) / 32) * 4;
}

void DibFormat::DecodeRow(const BYTE* src, int width, Pixel* out) const {
    switch (m_bitsPixel) {
    case 1:
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel is the high bit: x 10 is in byte 1, shifted down by 5.
            out[x] = FromQuad(m_colors[(src[x >> 3] >> (7 - (x & 7))) & 1]);
        }
        break;
    case 4:
        for (int x = 0; x < width; ++x) {
            // Even pixels are in the high half of the byte, odd ones in the low half.
            out[x] = FromQuad(m_colors[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF]);
        }
        break;
    case 8:
        for (int x = 0; x < width; ++x) {
            out[x] = FromQuad(m_colors[src[x]]);
        }
        break;
    case 16:
        for (int x = 0; x < width; ++x) {
            // The pixel is stored low byte first.
            DWORD v = src[2 * x] | (src[2 * x + 1] << 8);
            out[x] = kOpaque | (Extract(v, m_masks[0]) << 16) | (Extract(v, m_masks[1]) << 8) |
                     Extract(v, m_masks[2]);
        }
        break;
    case 24:
        for (int x = 0; x < width; ++x) {
            const BYTE* p = src + 3 * x;
            // The bytes are stored blue, green, red.
            out[x] = kOpaque | (static_cast<Pixel>(p[2]) << 16) | (static_cast<Pixel>(p[1]) << 8) | p[0];
        }
        break;
    case 32:
        if (!m_hasMasks) {
            std::memcpy(out, src, static_cast<std::size_t>(width) * 4); // the surface's own layout, alpha too
            break;
        }
        for (int x = 0; x < width; ++x) {
            DWORD v;
            std::memcpy(&v, src + 4 * x, 4);
            out[x] = kOpaque | (Extract(v, m_masks[0]) << 16) | (Extract(v, m_masks[1]) << 8) |
                     Extract(v, m_masks[2]);
        }
        break;
    default:
        break;
    }
}

// Picks the smallest squared distance over red, green and blue, ignoring alpha. Equal distances go
// to the lower index, and an empty table gives 0.
BYTE DibFormat::NearestIndex(Pixel p) const {
    int best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < m_colors.size(); ++i) {
        const RGBQUAD& q = m_colors[i];
        long dr = static_cast<long>((p >> 16) & 0xFF) - q.rgbRed;
        long dg = static_cast<long>((p >> 8) & 0xFF) - q.rgbGreen;
        long db = static_cast<long>(p & 0xFF) - q.rgbBlue;
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
            if (d == 0) {
                break;
            }
        }
    }
    return static_cast<BYTE>(best);
}

void DibFormat::EncodeRow(const Pixel* src, int width, BYTE* out) const {
    switch (m_bitsPixel) {
    case 1:
    case 4:
    case 8: {
        int per = 8 / m_bitsPixel;
        // The indexes are ORed in below, so the row must start at zero; this clears the padding
        // too.
        std::memset(out, 0, Stride(width));
        Pixel last = 0;
        // The remembered colour and index must match from the start, or a row beginning with pixel
        // 0 would take a wrong index. Runs of one colour then search the table once.
        BYTE lastIndex = NearestIndex(0);
        for (int x = 0; x < width; ++x) {
            if (src[x] != last) {
                last = src[x];
                lastIndex = NearestIndex(last);
            }
            // The reverse of the shifts in DecodeRow: at 4 bits x 0 shifts by 4 and x 1 by 0; at 1
            // bit x 10 shifts by 5.
            int shift = (per - 1 - x % per) * m_bitsPixel;
            out[x / per] |= static_cast<BYTE>(lastIndex << shift);
        }
        break;
    }
    case 16:
        for (int x = 0; x < width; ++x) {
            Pixel p = src[x];
            DWORD v = Insert((p >> 16) & 0xFF, m_masks[0]) | Insert((p >> 8) & 0xFF, m_masks[1]) |
                      Insert(p & 0xFF, m_masks[2]);
            out[2 * x] = static_cast<BYTE>(v);
            out[2 * x + 1] = static_cast<BYTE>(v >> 8);
        }
        break;
    case 24:
        for (int x = 0; x < width; ++x) {
            out[3 * x] = static_cast<BYTE>(src[x]);
            out[3 * x + 1] = static_cast<BYTE>(src[x] >> 8);
            out[3 * x + 2] = static_cast<BYTE>(src[x] >> 16);
        }
        break;
    case 32:
        if (!m_hasMasks) {
            std::memcpy(out, src, static_cast<std::size_t>(width) * 4);
            break;
        }
        for (int x = 0; x < width; ++x) {
            Pixel p = src[x];
            DWORD v = Insert((p >> 16) & 0xFF, m_masks[0]) | Insert((p >> 8) & 0xFF, m_masks[1]) |
                      Insert(p & 0xFF, m_masks[2]);
            std::memcpy(out + 4 * x, &v, 4);
        }
        break;
    default:
        break;
    }
}

} // namespace platform::gdi
