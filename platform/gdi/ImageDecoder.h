#pragma once
// Decodes image files: BMP itself (for Windows' exact semantics), and PNG, JPEG, GIF (every frame
// with its delay) and ICO through gdk-pixbuf. Images larger than the bitmap limits, or animations
// of more than kMaxFrames frames, are refused or cut, never decoded unbounded.

#include "platform/gdi/Bitmap.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform::gdi {

class ImageDecoder {
public:
    static constexpr int kMaxFrames = 512;
    static constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;

    struct Frame {
        std::shared_ptr<Bitmap> bitmap; // 32 bits; with premultiplied alpha unless a BMP
        int delayMs = 0;                // how long the frame shows; 0 for a still image
    };
    struct Image {
        std::vector<Frame> frames; // empty when the data is no image
        int width = 0;
        int height = 0;
        int loops = 0; // GIF loop count, 0 for ever
    };

    static Image Decode(const BYTE* data, std::size_t size);
    // A Windows path (GBK), resolved case-insensitively.
    static Image DecodeFile(const std::string& windowsPath);
    // The frame delays of a GIF in milliseconds, read from its blocks (at most kMaxFrames); empty
    // if the data is no GIF.
    static std::vector<int> GifDelays(const BYTE* data, std::size_t size, int* loops = nullptr);

private:
    static Image DecodeWithPixbuf(const BYTE* data, std::size_t size);
    // GifDelays, and in `fits` whether the logical screen and every frame are within the bitmap
    // limits.
    static std::vector<int> WalkGif(const BYTE* data, std::size_t size, int* loops, bool* fits);
};

// Reads a whole file (a Windows path), at most ImageDecoder::kMaxFileBytes; false if it cannot.
bool ReadImageFile(const std::string& windowsPath, std::vector<BYTE>& out);

} // namespace platform::gdi
