#include "platform/gdi/Blitter.h"

#include <algorithm>
#include <cstdlib>

namespace platform::gdi {

namespace {

// The source index for each destination index along one axis: centre sampling, mirrored when
// the two sizes differ in sign.
std::vector<int> MapAxis(int dstSize, int srcSize, bool mirror) {
    std::vector<int> map(static_cast<std::size_t>(dstSize));
    for (int i = 0; i < dstSize; ++i) {
        long j = (2L * i + 1) * srcSize / (2L * dstSize);
        map[static_cast<std::size_t>(i)] = mirror ? srcSize - 1 - static_cast<int>(j) : static_cast<int>(j);
    }
    return map;
}

BYTE Channel(Pixel p, int shift) {
    return static_cast<BYTE>((p >> shift) & 0xFF);
}

} // namespace

Blitter::Source Blitter::Source::Of(DeviceContext& dc) {
    Source s;
    dc.BeginPixels();
    s.width = dc.Width();
    s.height = dc.Height();
    s.mono = dc.IsMonoTarget();
    s.alpha = dc.TargetHasAlpha();
    s.bkColor = dc.S().bkColor;
    s.row = [&dc](int y) -> const Pixel* { return dc.Row(y); };
    return s;
}

Blitter::Source Blitter::Source::Of(Bitmap& bitmap) {
    Source s;
    cairo_surface_flush(bitmap.Surface());
    s.width = bitmap.Width();
    s.height = bitmap.Height();
    s.mono = bitmap.IsMono();
    s.alpha = bitmap.HasAlpha();
    s.row = [&bitmap](int y) -> const Pixel* { return bitmap.Row(y); };
    return s;
}

Pixel Blitter::Convert(const Source& source, Pixel s) const {
    bool dstMono = dst_.IsMonoTarget();
    if (source.mono && !dstMono) {
        return PixelFromColor((s & kRgbMask) ? dst_.S().bkColor : dst_.S().textColor);
    }
    if (!source.mono && dstMono) {
        return (s & kRgbMask) == (PixelFromColor(source.bkColor) & kRgbMask) ? 0xFFFFFFFFu : kOpaque;
    }
    return s;
}

Pixel Blitter::Combine(Pixel p, Pixel s, Pixel d) const {
    if (mode_ == Mode::ColorKey) {
        return s | kOpaque;
    }
    if (mode_ == Mode::Alpha) {
        unsigned constant = blend_.SourceConstantAlpha;
        unsigned sa = (blend_.AlphaFormat & AC_SRC_ALPHA) ? Channel(s, 24) : 255;
        auto scaled = [&](int shift) { return Channel(s, shift) * constant / 255; };
        if (!(blend_.AlphaFormat & AC_SRC_ALPHA)) {
            // No per-pixel alpha: the source is straight colour weighted by the constant.
            sa = constant;
        } else {
            sa = sa * constant / 255;
        }
        Pixel out = 0;
        for (int shift : {0, 8, 16}) {
            unsigned src =
                (blend_.AlphaFormat & AC_SRC_ALPHA) ? scaled(shift) : Channel(s, shift) * constant / 255;
            unsigned v = src + Channel(d, shift) * (255 - sa) / 255;
            out |= static_cast<Pixel>(std::min(v, 255u)) << shift;
        }
        unsigned da = dst_.TargetHasAlpha() ? sa + Channel(d, 24) * (255 - sa) / 255 : 255;
        return out | (static_cast<Pixel>(std::min(da, 255u)) << 24);
    }
    Pixel result = ApplyRop3(rop_, p, s, d);
    // A plain copy between surfaces with alpha keeps the alpha; everything else is opaque.
    if (rop_ == 0xCC && dst_.TargetHasAlpha()) {
        return result;
    }
    return result | kOpaque;
}

bool Blitter::Run(int dx, int dy, int dw, int dh, const Source* source, int sx, int sy, int sw, int sh) {
    bool usesSource = mode_ != Mode::Rop || RopUsesSource(rop_);
    if (usesSource && (source == nullptr || !source->row)) {
        return false;
    }
    if (dw == 0 || dh == 0 || (usesSource && (sw == 0 || sh == 0))) {
        return true;
    }
    // Normalise both rectangles, remembering mirroring.
    bool mirrorX = (dw < 0) != (sw < 0);
    bool mirrorY = (dh < 0) != (sh < 0);
    int left = dw < 0 ? dx + dw : dx;
    int top = dh < 0 ? dy + dh : dy;
    int width = std::abs(dw);
    int height = std::abs(dh);
    int srcLeft = sw < 0 ? sx + sw : sx;
    int srcTop = sh < 0 ? sy + sh : sy;
    int srcWidth = usesSource ? std::abs(sw) : width;
    int srcHeight = usesSource ? std::abs(sh) : height;
    if (static_cast<long>(width) * height > Bitmap::kMaxPixels ||
        static_cast<long>(srcWidth) * srcHeight > Bitmap::kMaxPixels) {
        return false;
    }

    // The source pixels are read before anything is written, so a device may copy onto itself.
    std::vector<Pixel> src;
    std::vector<bool> srcValid;
    const bool halftone = dst_.S().stretchMode == HALFTONE && (srcWidth > width || srcHeight > height);
    if (usesSource) {
        src.assign(static_cast<std::size_t>(srcWidth) * srcHeight, 0);
        srcValid.assign(src.size(), false);
        for (int y = 0; y < srcHeight; ++y) {
            int yy = srcTop + y;
            if (yy < 0 || yy >= source->height) {
                continue;
            }
            const Pixel* row = source->row(yy);
            for (int x = 0; x < srcWidth; ++x) {
                int xx = srcLeft + x;
                if (xx >= 0 && xx < source->width) {
                    std::size_t i = static_cast<std::size_t>(y) * srcWidth + x;
                    src[i] = row[xx];
                    srcValid[i] = true;
                }
            }
        }
    }
    std::vector<int> mapX = MapAxis(width, srcWidth, mirrorX);
    std::vector<int> mapY = MapAxis(height, srcHeight, mirrorY);

    Region area = Region(left, top, left + width, top + height).Intersect(dst_.EffectiveClip());
    if (area.IsEmpty()) {
        return true;
    }
    dst_.BeginPixels();
    std::shared_ptr<Brush> brush = dst_.CurrentBrush();
    bool usesPattern = mode_ == Mode::Rop && RopUsesPattern(rop_);
    for (const RECT& r : area.Rects()) {
        for (LONG y = r.top; y < r.bottom; ++y) {
            Pixel* row = dst_.Row(static_cast<int>(y));
            int sy0 = mapY[static_cast<std::size_t>(y - top)];
            for (LONG x = r.left; x < r.right; ++x) {
                Pixel s = 0;
                if (usesSource) {
                    int sx0 = mapX[static_cast<std::size_t>(x - left)];
                    std::size_t i = static_cast<std::size_t>(sy0) * srcWidth + sx0;
                    if (!srcValid[i]) {
                        continue;
                    }
                    s = source->alpha ? src[i] : src[i] | kOpaque;
                    if (halftone) {
                        // Average the source block this destination pixel covers.
                        int x0 = static_cast<int>(static_cast<long>(x - left) * srcWidth / width);
                        int x1 = std::max(
                            x0 + 1, static_cast<int>(static_cast<long>(x - left + 1) * srcWidth / width));
                        int y0 = static_cast<int>(static_cast<long>(y - top) * srcHeight / height);
                        int y1 = std::max(
                            y0 + 1, static_cast<int>(static_cast<long>(y - top + 1) * srcHeight / height));
                        unsigned sum[4] = {0, 0, 0, 0};
                        unsigned n = 0;
                        for (int yy = y0; yy < y1; ++yy) {
                            for (int xx = x0; xx < x1; ++xx) {
                                int mx = mirrorX ? srcWidth - 1 - xx : xx;
                                int my = mirrorY ? srcHeight - 1 - yy : yy;
                                Pixel q = src[static_cast<std::size_t>(my) * srcWidth + mx];
                                for (int c = 0; c < 4; ++c) {
                                    sum[c] += Channel(q, c * 8);
                                }
                                ++n;
                            }
                        }
                        s = source->alpha ? 0 : kOpaque;
                        for (int c = 0; c < 4; ++c) {
                            s |= static_cast<Pixel>(sum[c] / n) << (c * 8);
                        }
                    }
                    if (mode_ == Mode::ColorKey && (s & kRgbMask) == key_) {
                        continue;
                    }
                    s = Convert(*source, s);
                }
                Pixel p = 0;
                if (usesPattern) {
                    bool skip = false;
                    p = dst_.BrushPixel(brush.get(), x, y, skip);
                    if (skip) {
                        continue;
                    }
                }
                row[x] = Combine(p, s, row[x]);
            }
        }
    }
    dst_.Touch(area.Box());
    dst_.EndPixels();
    return true;
}

} // namespace platform::gdi
