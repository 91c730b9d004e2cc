/*
 * Turns the bytes of a BMP file or packed DIB into a Bitmap by rewriting its header into one
 * uniform layout. The public entry points find where the DIB starts and meet in ReadDib, which
 * checks sizes, gathers masks and colours behind a BITMAPINFOHEADER and expands run-length data.
 * Bitmap::CreateDib then receives plain rows whatever the input form was. Input that fails a check
 * gives a null pointer.
 */
#include "platform/gdi/BmpReader.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace platform::gdi {

namespace {

#pragma pack(push, 1)
// Packed so that a memcpy from the data fills it exactly. Width and height are unsigned here, so
// this old header cannot ask for top-down rows.
struct CoreHeader {
    DWORD size;
    WORD width;
    WORD height;
    WORD planes;
    WORD bitCount;
};
#pragma pack(pop)
static_assert(sizeof(CoreHeader) == 12);

// Expands RLE8 or RLE4 data into bottom-up rows of `stride` bytes; false for data that runs past
// its end or its rows.
bool DecodeRle(const BYTE* src, std::size_t size, int bits, int width, int height, std::size_t stride,
               std::vector<BYTE>& out) {
    // Zeroing matters twice: pixels skipped by line ends and deltas show index 0, and the 4-bit
    // case below ORs its halves into the byte.
    out.assign(stride * static_cast<std::size_t>(height), 0);
    int x = 0;
    int y = 0;
    // Pixels beyond the row or the bitmap are dropped, but x still advances, so an overlong run
    // does not wrap onto the next row.
    auto put = [&](BYTE index) {
        if (x < width && y < height) {
            BYTE* row = out.data() + stride * static_cast<std::size_t>(y);
            if (bits == 8) {
                row[x] = index;
            } else {
                // The even pixel is the high half of the byte. Positions only move forward, so no
                // half is written twice.
                row[x / 2] |= static_cast<BYTE>((x % 2 == 0) ? (index << 4) : (index & 0xF));
            }
        }
        ++x;
    };
    std::size_t i = 0;
    while (i + 1 < size) {
        BYTE count = src[i];
        BYTE value = src[i + 1];
        i += 2;
        if (count > 0) {
            for (int n = 0; n < count; ++n) {
                // In RLE4 the two halves of the value alternate: count 3 with value 0x5A writes 5,
                // A, 5.
                put(bits == 8 ? value : static_cast<BYTE>((n % 2 == 0) ? (value >> 4) : (value & 0xF)));
            }
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of bitmap
            return true;
        } else if (value == 2) { // delta
            if (i + 1 >= size) {
                return false;
            }
            x += src[i];
            y += src[i + 1];
            i += 2;
        } else { // an absolute run of `value` pixels, padded to a word
            // For RLE4, 5 pixels take 3 bytes and, with padding, 4. The check below counts the
            // unpadded bytes, so a last run lacking its padding byte is accepted and the loop then
            // ends.
            std::size_t bytes = bits == 8 ? value : (value + 1u) / 2;
            if (i + bytes > size) {
                return false;
            }
            for (int n = 0; n < value; ++n) {
                BYTE b = src[i + (bits == 8 ? n : n / 2)];
                put(bits == 8 ? b : static_cast<BYTE>((n % 2 == 0) ? (b >> 4) : (b & 0xF)));
            }
            i += (bytes + 1) & ~std::size_t{1};
        }
        // y equal to height is allowed, because data may end its last row with an end of line
        // before the end marker; `put` ignores pixels there.
        if (y > height) {
            return false;
        }
    }
    return true; // a missing end marker ends the bitmap
}

} // namespace

// A packed DIB opens with its header size, and the common sizes 12 and 40 cannot be taken for the
// signature.
std::shared_ptr<Bitmap> BmpReader::Read(const BYTE* data, std::size_t size) {
    if (data != nullptr && size >= 2 && data[0] == 'B' && data[1] == 'M') {
        return ReadFile(data, size);
    }
    return ReadPacked(data, size);
}

std::shared_ptr<Bitmap> BmpReader::ReadFile(const BYTE* data, std::size_t size) {
    if (data == nullptr || size < sizeof(BITMAPFILEHEADER) || data[0] != 'B' || data[1] != 'M') {
        return nullptr;
    }
    BITMAPFILEHEADER file;
    // Copied out rather than cast, as the data need not be aligned for the structure.
    std::memcpy(&file, data, sizeof file);
    std::size_t offset = file.bfOffBits;
    const BYTE* dib = data + sizeof file;
    std::size_t dibSize = size - sizeof file;
    // The rows start where the file header says (counted from the file's start).
    if (offset != 0 && (offset < sizeof file || offset > size)) {
        return nullptr;
    }
    // Makes the offset relative to the DIB: with the 14-byte file header, 54 becomes 40. Zero
    // tells ReadDib that the rows follow the colour table.
    return ReadDib(dib, dibSize, offset == 0 ? 0 : offset - sizeof file);
}

std::shared_ptr<Bitmap> BmpReader::ReadPacked(const BYTE* data, std::size_t size) {
    return ReadDib(data, size, 0);
}

std::shared_ptr<Bitmap> BmpReader::ReadDib(const BYTE* data, std::size_t size, std::size_t bitsOffset) {
    if (data == nullptr || size < 4) {
        return nullptr;
    }
    // The first four bytes give the header's size, which tells the old core layout from the newer
    // ones.
    DWORD headerSize;
    std::memcpy(&headerSize, data, 4);
    // The header as a BITMAPINFOHEADER, with room behind it for masks and a full colour table.
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 12 + 256 * sizeof(RGBQUAD), 0);
    BITMAPINFOHEADER h{};
    std::size_t tableStart;
    std::size_t entrySize;
    if (headerSize == sizeof(CoreHeader)) {
        if (size < sizeof(CoreHeader)) {
            return nullptr;
        }
        CoreHeader core;
        std::memcpy(&core, data, sizeof core);
        h.biWidth = core.width;
        h.biHeight = core.height;
        h.biPlanes = core.planes;
        h.biBitCount = core.bitCount;
        h.biCompression = BI_RGB;
        tableStart = sizeof core;
        entrySize = 3; // RGBTRIPLE
    } else if (headerSize >= sizeof(BITMAPINFOHEADER) && headerSize <= size) {
        std::memcpy(&h, data, sizeof h);
        // Longer headers are accepted: the fields past the first 40 bytes are skipped, apart from
        // the masks below.
        tableStart = headerSize;
        entrySize = sizeof(RGBQUAD);
        if (h.biCompression == BI_BITFIELDS) {
            // A header of 52 bytes or more contains the three masks at offset 40. A shorter one
            // has them right after it, which pushes the colour table back 12 bytes.
            if (headerSize >= 52) {
                std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), data + 40, 12);
            } else {
                if (size < headerSize + 12) {
                    return nullptr;
                }
                std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), data + headerSize, 12);
                tableStart += 12;
            }
        }
    } else {
        return nullptr;
    }
    // A negative height means top-down rows and is valid, but the smallest LONG has no positive
    // counterpart, so it is refused before labs.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == std::numeric_limits<LONG>::min() ||
        (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 16 &&
         h.biBitCount != 24 && h.biBitCount != 32)) {
        return nullptr;
    }
    long height = std::labs(static_cast<long>(h.biHeight));
    // Bounds the dimensions before any row buffer is sized from them.
    if (h.biWidth > Bitmap::kMaxSide || height > Bitmap::kMaxSide ||
        h.biWidth * height > Bitmap::kMaxPixels) {
        return nullptr;
    }
    // The colour table.
    UINT colors = 0;
    if (h.biBitCount <= 8) {
        UINT max = 1u << h.biBitCount;
        // Zero means a full table, and a count too large for the depth is cut to it: at 4 bits
        // both 0 and 300 give 16.
        colors = h.biClrUsed == 0 || h.biClrUsed > max ? max : h.biClrUsed;
        if (tableStart + colors * entrySize > size) {
            return nullptr;
        }
        BYTE* table = info.data() + sizeof(BITMAPINFOHEADER);
        for (UINT i = 0; i < colors; ++i) {
            // Copies the three colour bytes and steps each table by its own entry size, which
            // spreads 3-byte core entries out to 4.
            std::memcpy(table + i * sizeof(RGBQUAD), data + tableStart + i * entrySize, 3);
        }
        h.biClrUsed = colors;
    }
    std::size_t tableEnd = tableStart + colors * entrySize;
    // An offset from the file header wins, so a gap between table and rows is tolerated.
    std::size_t rowsAt = bitsOffset != 0 ? bitsOffset : tableEnd;
    if (rowsAt > size) {
        return nullptr;
    }
    const BYTE* rows = data + rowsAt;
    std::size_t rowsSize = size - rowsAt;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, 16
    // bytes.
    std::size_t stride = ((static_cast<std::size_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
    std::vector<BYTE> expanded;
    if (h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4) {
        int bits = h.biCompression == BI_RLE8 ? 8 : 4;
        if (h.biBitCount != bits || h.biHeight < 0) {
            return nullptr; // RLE bitmaps are bottom-up of their own depth
        }
        if (!DecodeRle(rows, rowsSize, bits, h.biWidth, static_cast<int>(height), stride, expanded)) {
            return nullptr;
        }
        // From here the rows point into `expanded`, which must live until CreateDib returns, and
        // the header is changed to describe uncompressed data.
        rows = expanded.data();
        rowsSize = expanded.size();
        h.biCompression = BI_RGB;
    } else if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) {
        return nullptr;
    }
    if (rowsSize < stride * static_cast<std::size_t>(height)) {
        // A file cut short: refused rather than shown half.
        return nullptr;
    }
    // The header is declared as 40 bytes whatever was read, because the masks or colours were
    // placed right behind that size in `info`. The height keeps its sign and with it the row
    // order.
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biSizeImage = 0;
    std::memcpy(info.data(), &h, sizeof h);
    return Bitmap::CreateDib(reinterpret_cast<const BITMAPINFO*>(info.data()), info.size(), rows,
                             stride * static_cast<std::size_t>(height));
}

} // namespace platform::gdi
