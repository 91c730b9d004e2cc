#include "platform/gdi/Bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::gdi {

bool Bitmap::SizeAllowed(long width, long height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

Bitmap::Bitmap(int width, int height, int bitsPixel)
    : width_(width), height_(height), bitsPixel_(bitsPixel) {}

Bitmap::~Bitmap() {
    if (surface_ != nullptr) {
        cairo_surface_destroy(surface_);
    }
}

std::shared_ptr<Bitmap> Bitmap::CreateDevice(int width, int height, bool mono) {
    if (!SizeAllowed(width, height)) {
        return nullptr;
    }
    std::shared_ptr<Bitmap> bitmap(new Bitmap(width, height, mono ? 1 : 32));
    bitmap->surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(bitmap->surface_) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    // A new device bitmap is black, as Windows gives it (cairo's memory is zeroed).
    return bitmap;
}

std::shared_ptr<Bitmap> Bitmap::CreateWithAlpha(int width, int height) {
    if (!SizeAllowed(width, height)) {
        return nullptr;
    }
    std::shared_ptr<Bitmap> bitmap(new Bitmap(width, height, 32));
    bitmap->surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(bitmap->surface_) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    return bitmap;
}

std::shared_ptr<Bitmap> Bitmap::CreateDib(const BITMAPINFO* info, std::size_t infoSize, const void* bits,
                                          std::size_t bitsSize) {
    auto format = DibFormat::FromInfo(info, infoSize);
    if (!format) {
        return nullptr;
    }
    const BITMAPINFOHEADER& h = info->bmiHeader;
    long height = std::labs(static_cast<long>(h.biHeight));
    if (!SizeAllowed(h.biWidth, height)) {
        return nullptr;
    }
    std::shared_ptr<Bitmap> bitmap(new Bitmap(h.biWidth, static_cast<int>(height), h.biBitCount));
    bitmap->isDib_ = true;
    bitmap->topDown_ = h.biHeight < 0;
    bitmap->header_ = h;
    bitmap->header_.biSize = sizeof(BITMAPINFOHEADER);
    bitmap->header_.biCompression = format->HasMasks() ? BI_BITFIELDS : BI_RGB;
    bitmap->header_.biSizeImage = static_cast<DWORD>(format->Stride(h.biWidth) * height);
    bitmap->format_ = std::move(*format);
    bitmap->bits_.assign(bitmap->header_.biSizeImage, 0);
    if (bits != nullptr) {
        std::memcpy(bitmap->bits_.data(), bits, std::min<std::size_t>(bitsSize, bitmap->bits_.size()));
    }
    cairo_format_t surfaceFormat = h.biBitCount == 32 ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
    bitmap->sharedBits_ = h.biBitCount == 32 && !bitmap->format_.HasMasks() && bitmap->topDown_;
    if (bitmap->sharedBits_) {
        bitmap->surface_ = cairo_image_surface_create_for_data(bitmap->bits_.data(), surfaceFormat, h.biWidth,
                                                               static_cast<int>(height), h.biWidth * 4);
    } else {
        bitmap->surface_ = cairo_image_surface_create(surfaceFormat, h.biWidth, static_cast<int>(height));
    }
    if (cairo_surface_status(bitmap->surface_) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    bitmap->PullBits();
    return bitmap;
}

std::shared_ptr<Bitmap> Bitmap::Clone() {
    auto copy = HasAlpha() ? CreateWithAlpha(width_, height_) : CreateDevice(width_, height_, IsMono());
    if (!copy) {
        return nullptr;
    }
    Surface();
    cairo_surface_flush(surface_);
    copy->Surface();
    for (int y = 0; y < height_; ++y) {
        std::memcpy(copy->Row(y), Row(y), static_cast<std::size_t>(width_) * 4);
    }
    copy->Drawn();
    return copy;
}

int Bitmap::Describe(int size, void* buffer) const {
    BITMAP bm{};
    bm.bmType = 0;
    bm.bmWidth = width_;
    bm.bmHeight = height_;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<WORD>(bitsPixel_);
    if (isDib_) {
        bm.bmWidthBytes = static_cast<LONG>(format_.Stride(width_));
        bm.bmBits = const_cast<BYTE*>(bits_.data());
    } else {
        bm.bmWidthBytes = ((width_ * bitsPixel_ + 15) / 16) * 2;
    }
    if (buffer == nullptr) {
        return isDib_ ? static_cast<int>(sizeof(DIBSECTION)) : static_cast<int>(sizeof(BITMAP));
    }
    if (isDib_ && size >= static_cast<int>(sizeof(DIBSECTION))) {
        DIBSECTION ds{};
        ds.dsBm = bm;
        ds.dsBmih = header_;
        std::memcpy(ds.dsBitfields, format_.Masks(), sizeof ds.dsBitfields);
        std::memcpy(buffer, &ds, sizeof ds);
        return sizeof ds;
    }
    if (size < static_cast<int>(sizeof(BITMAP))) {
        return 0;
    }
    std::memcpy(buffer, &bm, sizeof bm);
    return sizeof bm;
}

cairo_surface_t* Bitmap::Surface() {
    PullBits();
    return surface_;
}

Pixel* Bitmap::Row(int y) {
    return reinterpret_cast<Pixel*>(cairo_image_surface_get_data(surface_) +
                                    static_cast<std::ptrdiff_t>(y) *
                                        cairo_image_surface_get_stride(surface_));
}

void Bitmap::Drawn() {
    cairo_surface_flush(surface_);
    if (IsMono()) {
        for (int y = 0; y < height_; ++y) {
            Pixel* row = Row(y);
            for (int x = 0; x < width_; ++x) {
                row[x] = MonoPixel(row[x]);
            }
        }
    }
    PushBits();
    cairo_surface_mark_dirty(surface_);
}

void Bitmap::PullBits() {
    if (!isDib_ || sharedBits_) {
        return;
    }
    cairo_surface_flush(surface_);
    std::size_t stride = format_.Stride(width_);
    for (int y = 0; y < height_; ++y) {
        int row = topDown_ ? y : height_ - 1 - y;
        format_.DecodeRow(bits_.data() + stride * row, width_, Row(y));
    }
    cairo_surface_mark_dirty(surface_);
}

void Bitmap::PushBits() {
    if (!isDib_ || sharedBits_) {
        return;
    }
    std::size_t stride = format_.Stride(width_);
    for (int y = 0; y < height_; ++y) {
        int row = topDown_ ? y : height_ - 1 - y;
        format_.EncodeRow(Row(y), width_, bits_.data() + stride * row);
    }
}

void Bitmap::SetColorTable(UINT first, UINT count, const RGBQUAD* colors) {
    auto& table = format_.Colors();
    for (UINT i = 0; i < count && first + i < table.size(); ++i) {
        table[first + i] = colors[i];
    }
    PullBits();
}

long Bitmap::CopyBitsOut(long size, void* out) {
    PullBits();
    long stride = ((width_ * (IsMono() ? 1 : 32) + 15) / 16) * 2;
    long total = stride * height_;
    if (out == nullptr) {
        return total;
    }
    BYTE* dst = static_cast<BYTE*>(out);
    long copied = 0;
    for (int y = 0; y < height_ && copied + stride <= size; ++y, copied += stride) {
        const Pixel* row = Row(y);
        if (IsMono()) {
            std::memset(dst + copied, 0, stride);
            for (int x = 0; x < width_; ++x) {
                if (row[x] & 0xFFFFFF) {
                    dst[copied + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
                }
            }
        } else {
            std::memcpy(dst + copied, row, static_cast<std::size_t>(width_) * 4);
        }
    }
    return copied;
}

long Bitmap::CopyBitsIn(long size, const void* in) {
    if (in == nullptr) {
        return 0;
    }
    PullBits();
    long stride = ((width_ * (IsMono() ? 1 : 32) + 15) / 16) * 2;
    const BYTE* src = static_cast<const BYTE*>(in);
    long copied = 0;
    for (int y = 0; y < height_ && copied + stride <= size; ++y, copied += stride) {
        Pixel* row = Row(y);
        for (int x = 0; x < width_; ++x) {
            if (IsMono()) {
                row[x] = (src[copied + x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFFFFu : kOpaque;
            } else {
                std::memcpy(&row[x], src + copied + 4 * x, 4);
                if (!HasAlpha()) {
                    row[x] |= kOpaque;
                }
            }
        }
    }
    Drawn();
    return copied;
}

int Bitmap::ReadRows(int firstRow, int rows, void* out, BITMAPINFO* info) {
    if (info == nullptr || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) {
        return 0;
    }
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biBitCount == 0 || out == nullptr) {
        // Only the header is asked for: describe the bitmap as it is.
        h.biWidth = width_;
        h.biHeight = height_;
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(isDib_ ? bitsPixel_ : 32);
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(((width_ * h.biBitCount + 31) / 32) * 4 * height_);
        if (isDib_ && bitsPixel_ <= 8) {
            std::memcpy(info->bmiColors, format_.Colors().data(), format_.Colors().size() * sizeof(RGBQUAD));
        }
        return height_;
    }
    // The caller's table follows its header; a table it leaves to us is filled with ours.
    if (h.biBitCount <= 8 && isDib_ && bitsPixel_ == h.biBitCount) {
        std::memcpy(info->bmiColors, format_.Colors().data(), format_.Colors().size() * sizeof(RGBQUAD));
    }
    auto target = DibFormat::FromInfo(info, sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    if (!target || h.biWidth != width_) {
        return 0;
    }
    PullBits();
    bool topDown = h.biHeight < 0;
    std::size_t stride = target->Stride(width_);
    int done = 0;
    for (int i = 0; i < rows; ++i) {
        int scan = firstRow + i; // scan lines count from the bottom of a bottom-up DIB
        if (scan < 0 || scan >= height_) {
            break;
        }
        int y = topDown ? scan : height_ - 1 - scan;
        target->EncodeRow(Row(y), width_, static_cast<BYTE*>(out) + stride * i);
        ++done;
    }
    return done;
}

int Bitmap::WriteRows(int firstRow, int rows, const void* in, const BITMAPINFO* info) {
    if (info == nullptr || in == nullptr) {
        return 0;
    }
    auto source = DibFormat::FromInfo(info, sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    if (!source || info->bmiHeader.biWidth != width_) {
        return 0;
    }
    PullBits();
    bool topDown = info->bmiHeader.biHeight < 0;
    std::size_t stride = source->Stride(width_);
    int done = 0;
    for (int i = 0; i < rows; ++i) {
        int scan = firstRow + i;
        if (scan < 0 || scan >= height_) {
            break;
        }
        int y = topDown ? scan : height_ - 1 - scan;
        source->DecodeRow(static_cast<const BYTE*>(in) + stride * i, width_, Row(y));
        ++done;
    }
    Drawn();
    return done;
}

} // namespace platform::gdi
