// BMP files and packed DIBs as a skin, a download or a resource could hold them: read or refused,
// never read past.

#include "platform/gdi/BmpReader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An exact copy on the heap, so that a read past the data shows.
    auto* bytes = new BYTE[size == 0 ? 1 : size];
    std::memcpy(bytes, data, size);
    platform::gdi::BmpReader::Read(bytes, size);
    platform::gdi::BmpReader::ReadPacked(bytes, size);
    delete[] bytes;
    return 0;
}
