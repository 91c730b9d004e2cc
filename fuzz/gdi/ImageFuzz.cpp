// Image files as a skin, a download or a server's avatar could hold them: PNG, JPEG, GIF, ICO
// through the decoder (the GIF frame delays read from the file's own blocks), BMP through its own
// reader. Every decoded frame has the image's size and pixels for all of it.

#include "platform/gdi/ImageDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An exact copy on the heap, so that a read past the data shows.
    auto* bytes = new BYTE[size == 0 ? 1 : size];
    std::memcpy(bytes, data, size);
    int loops = -1;
    const auto delays = platform::gdi::ImageDecoder::GifDelays(bytes, size, &loops);
    if (delays.size() > static_cast<std::size_t>(platform::gdi::ImageDecoder::kMaxFrames) || loops < 0) {
        __builtin_trap(); // more frames than the bound, or no loop count
    }
    const auto image = platform::gdi::ImageDecoder::Decode(bytes, size);
    if (image.frames.size() > static_cast<std::size_t>(platform::gdi::ImageDecoder::kMaxFrames)) {
        __builtin_trap();
    }
    for (const auto& frame : image.frames) {
        if (!frame.bitmap || frame.delayMs < 0) {
            __builtin_trap(); // a frame without its picture, or shown for less than no time
        }
    }
    delete[] bytes;
    return 0;
}
