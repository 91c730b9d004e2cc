/*
 * Decodes image bytes into frames of 32-bit bitmaps. Data starting with "BM" goes to BmpReader;
 * the rest goes to gdk-pixbuf, after a walk over the GIF blocks that collects delays and the loop
 * count and checks sizes without decoding pixels. The pixbuf path then copies each frame into a
 * premultiplied bitmap, so the result does not depend on the loader's lifetime. Failure shows as
 * an Image without frames.
 */
#include "platform/gdi/ImageDecoder.h"

#include "platform/gdi/BmpReader.h"
#include "platform/sys/Path.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstring>
#include <fstream>

namespace platform::gdi {

namespace {

// Copies a pixbuf (straight RGBA) into a 32-bit bitmap with premultiplied alpha.
std::shared_ptr<Bitmap> FromPixbuf(GdkPixbuf* pixbuf) {
    int width = gdk_pixbuf_get_width(pixbuf);
    int height = gdk_pixbuf_get_height(pixbuf);
    int channels = gdk_pixbuf_get_n_channels(pixbuf);
    bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    // The copy below reads one byte per channel and at least red, green and blue.
    if (gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || channels < 3) {
        return nullptr;
    }
    auto bitmap = Bitmap::CreateWithAlpha(width, height);
    if (!bitmap) {
        return nullptr;
    }
    bitmap->Surface();
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < height; ++y) {
        // Rows are found by the stride, since a pixbuf row may be padded beyond width * channels.
        // The cast makes the offset wide enough for large images.
        const guchar* src = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        Pixel* row = bitmap->Row(y);
        for (int x = 0; x < width; ++x) {
            const guchar* p = src + x * channels;
            unsigned a = alpha ? p[3] : 255;
            row[x] = (static_cast<Pixel>(a) << 24) | (static_cast<Pixel>(p[0] * a / 255) << 16) |
                     (static_cast<Pixel>(p[1] * a / 255) << 8) | static_cast<Pixel>(p[2] * a / 255);
        }
    }
    bitmap->Drawn();
    return bitmap;
}

bool WithinBitmapLimits(long width, long height) {
    // Both sides are checked before the product is formed, which keeps the multiplication small.
    return width <= Bitmap::kMaxSide && height <= Bitmap::kMaxSide && width * height <= Bitmap::kMaxPixels;
}

// Refuses images beyond the bitmap limits before their pixels are decoded: the loader is told to
// decode them at 1 by 1, and the result is dropped.
void OnSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer tooLarge) {
    if (width <= 0 || height <= 0 || !WithinBitmapLimits(width, height)) {
        *static_cast<bool*>(tooLarge) = true;
        gdk_pixbuf_loader_set_size(loader, 1, 1);
    }
}

bool IsGif(const BYTE* data, std::size_t size) {
    // 13 bytes are the signature and the logical screen descriptor, so WalkGif may read up to
    // data[12] without further checks.
    return data != nullptr && size >= 13 &&
           (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0);
}

std::size_t Word(const BYTE* at) {
    // Little-endian: the bytes 0x40, 0x01 give 320.
    return at[0] | (static_cast<std::size_t>(at[1]) << 8);
}

} // namespace

std::vector<int> ImageDecoder::GifDelays(const BYTE* data, std::size_t size, int* loops) {
    return WalkGif(data, size, loops, nullptr);
}

std::vector<int> ImageDecoder::WalkGif(const BYTE* data, std::size_t size, int* loops, bool* fits) {
    std::vector<int> delays;
    if (loops != nullptr) {
        *loops = 0;
    }
    // For other formats `fits` is left as the caller set it, so DecodeWithPixbuf, which starts
    // with true, goes on to the loader.
    if (!IsGif(data, size)) {
        return delays;
    }
    // The GIF decoder allocates the logical screen and each frame at the sizes the file gives,
    // before any size is reported: they are checked here.
    bool withinLimits = WithinBitmapLimits(Word(data + 6), Word(data + 8));
    std::size_t i = 13;
    if (data[10] & 0x80) {
        // The low three bits give the table size: 7 means 2^8 = 256 colours of 3 bytes, 768 bytes
        // to skip.
        i += 3u * (1u << ((data[10] & 7) + 1)); // global colour table
    }
    int pendingDelay = 0;
    auto skipSubBlocks = [&]() {
        // Each sub-block is a length byte followed by that many bytes, and a zero length ends the
        // chain. The last step passes that zero; in truncated data `i` ends up beyond `size`,
        // which also stops the outer loop.
        while (i < size && data[i] != 0) {
            i += 1u + data[i];
        }
        ++i;
    };
    // Every frame is walked for its size, as the decoder decodes them all; delays are kept for the
    // first kMaxFrames.
    while (i < size) {
        BYTE block = data[i++];
        if (block == 0x3B) { // trailer
            break;
        }
        if (block == 0x21) { // extension
            if (i >= size) {
                break;
            }
            BYTE label = data[i++];
            // `i` stands on the length byte here and stays there, so that skipSubBlocks can skip
            // the extension whether or not it was understood.
            if (label == 0xF9 && i + 5 < size && data[i] >= 4) {
                // The file counts in hundredths of a second: the bytes 10, 0 give 100 ms.
                pendingDelay = (data[i + 2] | (data[i + 3] << 8)) * 10;
            } else if (label == 0xFF && i + 16 < size && data[i] == 11 &&
                       std::memcmp(data + i + 1, "NETSCAPE2.0", 11) == 0 && loops != nullptr) {
                *loops = data[i + 14] | (data[i + 15] << 8);
            }
            skipSubBlocks();
        } else if (block == 0x2C) { // image descriptor
            // The descriptor has 9 bytes: position, width and height as words, then the flags.
            if (i + 9 > size) {
                break;
            }
            withinLimits = withinLimits && WithinBitmapLimits(Word(data + i + 4), Word(data + i + 6));
            BYTE flags = data[i + 8];
            i += 9;
            if (flags & 0x80) {
                i += 3u * (1u << ((flags & 7) + 1));
            }
            ++i; // LZW minimum code size
            skipSubBlocks();
            if (delays.size() < static_cast<std::size_t>(kMaxFrames)) {
                delays.push_back(pendingDelay);
            }
            // A delay applies to the one image that follows its control block; an image without
            // such a block gets 0.
            pendingDelay = 0;
        } else {
            break; // not a GIF block: the rest is garbage
        }
    }
    if (fits != nullptr) {
        *fits = withinLimits;
    }
    return delays;
}

ImageDecoder::Image ImageDecoder::DecodeWithPixbuf(const BYTE* data, std::size_t size) {
    Image image;
    bool gifFits = true;
    // This runs before a loader exists, so a GIF with an oversized screen or frame is refused
    // before gdk-pixbuf sees a byte.
    const std::vector<int> delays = WalkGif(data, size, &image.loops, &gifFits);
    if (!gifFits) {
        return Image{};
    }
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    bool tooLarge = false;
    // The handler writes through the pointer to `tooLarge`, so the variable has to live as long as
    // the loader can still emit the signal.
    g_signal_connect(loader, "size-prepared", G_CALLBACK(OnSizePrepared), &tooLarge);
    GError* error = nullptr;
    bool ok = gdk_pixbuf_loader_write(loader, data, size, &error) != FALSE;
    if (error != nullptr) {
        // Clearing also resets the pointer to null, which GLib requires before `error` is passed
        // to another call.
        g_clear_error(&error);
    }
    // Close stands before `&& ok` so that it runs even after a failed write; a loader must be
    // closed before its last reference goes.
    ok = gdk_pixbuf_loader_close(loader, &error) != FALSE && ok;
    if (error != nullptr) {
        g_clear_error(&error);
    }
    // The animation belongs to the loader, so each path below copies its pixels before releasing
    // the loader.
    GdkPixbufAnimation* animation = ok && !tooLarge ? gdk_pixbuf_loader_get_animation(loader) : nullptr;
    if (animation == nullptr) {
        g_object_unref(loader);
        return image;
    }
    image.width = gdk_pixbuf_animation_get_width(animation);
    image.height = gdk_pixbuf_animation_get_height(animation);
    if (gdk_pixbuf_animation_is_static_image(animation)) {
        GdkPixbuf* still = gdk_pixbuf_animation_get_static_image(animation);
        if (auto bitmap = still ? FromPixbuf(still) : nullptr) {
            image.frames.push_back(Frame{bitmap, 0});
        }
        g_object_unref(loader);
        return image;
    }
    // Step through the animation by its own delays; the frames come composited.
    int count = delays.empty() ? 1 : static_cast<int>(delays.size());
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS // the iterator's clock is a GTimeVal
        GTimeVal time{0, 0};
    // The clock is simulated: it starts at 0 and is advanced by hand, so stepping through the
    // frames does not wait.
    GdkPixbufAnimationIter* iter = gdk_pixbuf_animation_get_iter(animation, &time);
    for (int n = 0; n < count; ++n) {
        GdkPixbuf* frame = gdk_pixbuf_animation_iter_get_pixbuf(iter);
        // The copy comes before the advance, as the iterator may reuse its pixbuf for the next
        // frame.
        auto bitmap = frame ? FromPixbuf(frame) : nullptr;
        if (!bitmap) {
            break;
        }
        int stepMs = gdk_pixbuf_animation_iter_get_delay_time(iter);
        // The delay kept is the file's own; the iterator's delay serves to move the clock to the
        // next frame.
        image.frames.push_back(Frame{bitmap, delays.empty() ? std::max(stepMs, 0) : delays[n]});
        // A negative delay means the frame stays for good, so nothing follows it.
        if (stepMs < 0) {
            break;
        }
        // Milliseconds to microseconds: 100 ms adds 100000.
        g_time_val_add(&time, static_cast<glong>(stepMs) * 1000);
        gdk_pixbuf_animation_iter_advance(iter, &time);
    }
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_object_unref(iter);
    g_object_unref(loader);
    return image;
}

ImageDecoder::Image ImageDecoder::Decode(const BYTE* data, std::size_t size) {
    if (data == nullptr || size == 0 || size > kMaxFileBytes) {
        return Image{};
    }
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        Image image;
        if (auto bitmap = BmpReader::ReadFile(data, size)) {
            image.width = bitmap->Width();
            image.height = bitmap->Height();
            image.frames.push_back(Frame{bitmap, 0});
        }
        return image;
    }
    return DecodeWithPixbuf(data, size);
}

bool ReadImageFile(const std::string& windowsPath, std::vector<BYTE>& out) {
    // Opening at the end makes tellg give the length, which is checked before memory is reserved;
    // the seek back to 0 is then needed before reading.
    std::ifstream in(platform::ResolvePath(windowsPath), std::ios::binary | std::ios::ate);
    if (!in) {
        return false;
    }
    std::streamoff length = in.tellg();
    if (length < 0 || static_cast<std::size_t>(length) > ImageDecoder::kMaxFileBytes) {
        return false;
    }
    out.resize(static_cast<std::size_t>(length));
    in.seekg(0);
    // An empty file reads successfully into an empty vector; Decode then refuses it by its size.
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), length));
}

ImageDecoder::Image ImageDecoder::DecodeFile(const std::string& windowsPath) {
    std::vector<BYTE> bytes;
    if (!ReadImageFile(windowsPath, bytes)) {
        return Image{};
    }
    return Decode(bytes.data(), bytes.size());
}

} // namespace platform::gdi
