#pragma once
// Reads BMP files and packed DIBs (the form a bitmap resource takes) of every depth: 1, 4 and 8 bits
// with their colour tables, 16 and 32 bits plain or with bit fields, 24 bits, and the RLE4 and
// RLE8 compressions; old core headers as well. Anything cut short, oversized or inconsistent is
// refused, never read past.

#include "platform/gdi/Bitmap.h"

#include <cstddef>
#include <memory>

namespace platform::gdi {

class BmpReader {
public:
    // A file beginning with "BM".
    static std::shared_ptr<Bitmap> ReadFile(const BYTE* data, std::size_t size);
    // A packed DIB: header, masks, colour table, rows.
    static std::shared_ptr<Bitmap> ReadPacked(const BYTE* data, std::size_t size);
    // Either, told apart by the "BM" signature.
    static std::shared_ptr<Bitmap> Read(const BYTE* data, std::size_t size);

private:
    static std::shared_ptr<Bitmap> ReadDib(const BYTE* data, std::size_t size, std::size_t bitsOffset);
};

} // namespace platform::gdi
