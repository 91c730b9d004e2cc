/*
 * Carries out a pixel transfer in two stages: Run works out the geometry, clipping, sampling and
 * source location in a Plan, then Walk goes over the plan's rectangles row by row and hands
 * matching destination and source runs to a small loop chosen for the mode. Sources are described
 * beforehand by Source::Of, which gives Run a plain base pointer and stride. Sampling maps and
 * scratch rows live in per-thread buffers that the plan points into, so one transfer must finish
 * on a thread before the next begins there. When someone listens, the finished transfer is also
 * reported as a DrawOperation.
 */
#include "platform/gdi/Blitter.h"

#include "platform/gdi/DrawRecording.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace platform::gdi {

namespace {

// How a source pixel changes on its way between a black-and-white and a colour surface.
enum class Conversion { None, MonoToColour, ColourToMono };

// Filled once per transfer in Run: the first two come from the destination's state, the key from
// the source.
struct Colours {
    Pixel background; // a mono source's 1 bits on colour
    Pixel text;       // its 0 bits
    Pixel sourceKey;  // the colour source's background, white on mono
};

// The choice is made at compile time, so the pixel loops carry no branch for it. Both tests mask
// the pixel first, because the alpha byte must not decide whether a mono pixel is a 1 or whether a
// colour equals the background. sourceKey must therefore arrive already masked, as Run prepares
// it.
template <Conversion C> Pixel Convert(const Colours& colours, Pixel s) {
    if constexpr (C == Conversion::MonoToColour) {
        return (s & kRgbMask) ? colours.background : colours.text;
    } else if constexpr (C == Conversion::ColourToMono) {
        return (s & kRgbMask) == colours.sourceKey ? 0xFFFFFFFFu : kOpaque;
    } else {
        return s;
    }
}

// Turns the runtime choice into a type: the callee reads it back with decltype(c)::value as a
// constant, and its loops are compiled once for each conversion.
template <class F> void WithConversion(Conversion c, F&& run) {
    switch (c) {
    case Conversion::MonoToColour:
        run(std::integral_constant<Conversion, Conversion::MonoToColour>{});
        break;
    case Conversion::ColourToMono:
        run(std::integral_constant<Conversion, Conversion::ColourToMono>{});
        break;
    default:
        run(std::integral_constant<Conversion, Conversion::None>{});
        break;
    }
}

// The shift is 0, 8 or 16 for a colour channel and 24 for alpha.
BYTE Channel(Pixel p, int shift) {
    return static_cast<BYTE>((p >> shift) & 0xFF);
}

// Scratch memory kept by each thread between transfers: fresh pages cost far more than the copy.
std::vector<Pixel>& Scratch(int which) {
    // Slot 0 holds the copy of an overlapping source and slot 1 the row Walk assembles. One
    // transfer can need both at once, so they must stay separate.
    thread_local std::vector<Pixel> buffers[2];
    return buffers[which];
}

// The buffer grows but is not shrunk here, and it still holds pixels of earlier transfers, so
// callers must write before they read. A later, larger request for the same slot may move the
// memory and leave this pointer dangling.
Pixel* ScratchOf(int which, std::size_t size) {
    std::vector<Pixel>& buffer = Scratch(which);
    if (buffer.size() < size) {
        buffer.resize(size);
    }
    return buffer.data();
}

// Slot 0 serves columns and slot 1 rows. The plan keeps pointers to these vectors, so a transfer
// started inside another on the same thread would overwrite the maps in use.
std::vector<int>& AxisMap(int which) {
    thread_local std::vector<int> maps[2];
    return maps[which];
}

// The source index (absolute, in source surface coordinates) for each destination index from
// `first` to `last` along one axis: centre sampling, mirrored when the two sizes differ in sign.
void MapAxis(std::vector<int>& map, int first, int last, int dstSize, int srcSize, bool mirror,
             int srcOrigin) {
    // An empty or reversed range gives an empty map.
    map.resize(static_cast<std::size_t>(std::max(0, last - first)));
    for (int i = first; i < last; ++i) {
        // Takes the source pixel under the destination pixel's centre, (i + 1/2) * srcSize /
        // dstSize, doubled to stay in integers. Shrinking 6 to 2 gives 1*6/4 = 1 and 3*6/4 = 4;
        // growing 2 to 4 gives 0, 0, 1, 1.
        long j = (2L * i + 1) * srcSize / (2L * dstSize);
        // Mirroring counts from the far end: in the 6 to 2 case, 1 and 4 become 4 and 1.
        int k = mirror ? srcSize - 1 - static_cast<int>(j) : static_cast<int>(j);
        map[static_cast<std::size_t>(i - first)] = srcOrigin + k;
    }
}

// The destination indices first..last whose mapped source index lies in [low, high): the map is
// monotonic, so they form one run.
void ValidRun(const std::vector<int>& map, int first, int low, int high, int& from, int& to) {
    // With nothing inside the range both results equal `first`, which the caller recognises as an
    // empty run.
    from = first;
    to = first;
    int best = 0;
    int start = -1;
    // Goes one step past the end so that a run reaching the last entry is closed too; the size
    // test comes first and keeps map[i] from being read there. For the map -1, 0, 1, 2 with first
    // 10 and range [0, 2), the run starts at 1, closes at 3 and yields 11 to 13.
    for (std::size_t i = 0; i <= map.size(); ++i) {
        bool inside = i < map.size() && map[i] >= low && map[i] < high;
        if (inside && start < 0) {
            start = static_cast<int>(i);
        } else if (!inside && start >= 0) {
            if (static_cast<int>(i) - start > best) {
                best = static_cast<int>(i) - start;
                from = first + start;
                to = first + static_cast<int>(i);
            }
            start = -1;
        }
    }
}

// A row copied with its alpha set opaque, four pixels to an operation: the compiler does not make
// vector code of the plain loop at this optimisation level, and the loop was three times the cost
// of cairo's own copy of a whole window.
void CopyOpaque(Pixel* d, const Pixel* s, int n) {
    using Four = Pixel __attribute__((vector_size(16)));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        Four v;
        // memcpy makes the load and the store valid at any pixel address, since a run can start at
        // a column that is not 16-byte aligned.
        std::memcpy(&v, s + i, sizeof v);
        v |= kOpaque;
        std::memcpy(d + i, &v, sizeof v);
    }
    // The one to three pixels left over: a run of 7 takes one group of four and three single
    // steps.
    for (; i < n; ++i) {
        d[i] = s[i] | kOpaque;
    }
}

} // namespace

// One transfer worked out before any pixel moves.
struct Blitter::Plan {
    Region area; // destination pixels written, surface coordinates
    // The destination's row 0, with the stride counted in pixels rather than bytes.
    Pixel* dstBase = nullptr;
    std::ptrdiff_t dstStride = 0;
    bool usesSource = false;
    // Where source pixels are read: the source itself, or a copy of the part read when the two
    // share memory. (viewLeft, viewTop) is the view's first pixel in source coordinates.
    const Pixel* viewBase = nullptr;
    std::ptrdiff_t viewStride = 0;
    // These bounds are in source coordinates and exclusive at right and bottom, so code that
    // samples need not know whether it reads the source or a copy.
    int viewLeft = 0;
    int viewTop = 0;
    int viewRight = 0;
    int viewBottom = 0;
    // Indexed by destination coordinate minus mapX0 or mapY0, giving a source coordinate. Both
    // stay null when no source is read.
    const std::vector<int>* mapX = nullptr;
    const std::vector<int>* mapY = nullptr;
    int mapX0 = 0;
    int mapY0 = 0;
    // Source columns run one for one with the destination's, so a run can be read in place. Rows
    // may still be scaled or mirrored through mapY.
    bool identityX = false;
    // Averaging a shrink.
    bool halftone = false;
    // The whole normalised rectangles before clipping. Average measures its blocks from them, so a
    // clipped redraw averages the same blocks as a full one.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int srcLeft = 0;
    int srcTop = 0;
    int srcWidth = 0;
    int srcHeight = 0;
    bool mirrorX = false;
    bool mirrorY = false;
    bool sourceAlpha = false;

    // Takes a source row and makes no range check: y must lie within viewTop and viewBottom.
    const Pixel* ViewRow(int y) const {
        return viewBase + static_cast<std::ptrdiff_t>(y - viewTop) * viewStride;
    }
    // Checked access for averaging, where a block can hang over the edge of the source; pixels
    // outside read as 0.
    Pixel ViewAt(int x, int y) const {
        if (x < viewLeft || x >= viewRight || y < viewTop || y >= viewBottom) {
            return 0;
        }
        return ViewRow(y)[x - viewLeft];
    }
    // The average of the source block a destination pixel covers.
    Pixel Average(LONG x, LONG y) const {
        // Block edges come from the same formula at x and x + 1, so neighbours meet without gap or
        // overlap. For 5 source columns on 2 destination columns the blocks are 0 to 2 and 2 to 5.
        int x0 = static_cast<int>(static_cast<long>(x - left) * srcWidth / width);
        // When only the other axis shrinks, both edges can round to the same column. Going from 2
        // columns to 4, the first block would be 0 to 0; forcing one column keeps n above zero for
        // the division below.
        int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long>(x - left + 1) * srcWidth / width));
        int y0 = static_cast<int>(static_cast<long>(y - top) * srcHeight / height);
        int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long>(y - top + 1) * srcHeight / height));
        unsigned sum[4] = {0, 0, 0, 0};
        unsigned n = 0;
        for (int yy = y0; yy < y1; ++yy) {
            for (int xx = x0; xx < x1; ++xx) {
                // The block is found in unmirrored terms and then reflected inside the source
                // rectangle.
                int mx = mirrorX ? srcWidth - 1 - xx : xx;
                int my = mirrorY ? srcHeight - 1 - yy : yy;
                Pixel q = ViewAt(srcLeft + mx, srcTop + my);
                for (int c = 0; c < 4; ++c) {
                    sum[c] += Channel(q, c * 8);
                }
                ++n;
            }
        }
        // Without source alpha the top byte starts full, so whatever the source holds there cannot
        // make the average translucent.
        Pixel s = sourceAlpha ? 0 : kOpaque;
        for (int c = 0; c < 4; ++c) {
            s |= static_cast<Pixel>(sum[c] / n) << (c * 8);
        }
        return s;
    }
};

// Calls `span(destination, source, count, x, y)` for each run of one row of the area, the source
// run (null without a source) laid out pixel for pixel beside the destination's.
template <class Span> void Blitter::Walk(const Plan& plan, Span&& span) {
    // One assembled row, as wide as the area's bounding box and therefore wide enough for each
    // rectangle in it. It is reused for each row, so a span must consume its source before
    // returning.
    Pixel* line = nullptr;
    if (plan.usesSource && (!plan.identityX || plan.halftone)) {
        line = ScratchOf(1, static_cast<std::size_t>(plan.area.Box().right - plan.area.Box().left));
    }
    for (const RECT& r : plan.area.Rects()) {
        const int n = static_cast<int>(r.right - r.left);
        for (LONG y = r.top; y < r.bottom; ++y) {
            Pixel* d = plan.dstBase + static_cast<std::ptrdiff_t>(y) * plan.dstStride + r.left;
            const Pixel* s = nullptr;
            if (plan.usesSource) {
                const int sy = (*plan.mapY)[static_cast<std::size_t>(y - plan.mapY0)];
                if (plan.halftone) {
                    for (int i = 0; i < n; ++i) {
                        line[i] = plan.Average(r.left + i, y);
                    }
                    s = line;
                } else if (plan.identityX) {
                    // No copying here: the map gives the source column under r.left, and the
                    // columns after it follow in order.
                    s = plan.ViewRow(sy) +
                        ((*plan.mapX)[static_cast<std::size_t>(r.left - plan.mapX0)] - plan.viewLeft);
                } else {
                    const Pixel* row = plan.ViewRow(sy);
                    // The map begins at mapX0, the left edge of the clipped box, which can lie
                    // left of this rectangle.
                    const int* map = plan.mapX->data() + (r.left - plan.mapX0);
                    for (int i = 0; i < n; ++i) {
                        line[i] = row[map[i] - plan.viewLeft];
                    }
                    s = line;
                }
            }
            span(d, s, n, r.left, y);
        }
    }
}

Blitter::Source Blitter::Source::Of(DeviceContext& dc) {
    Source s;
    // Comes before the target's row address is taken below.
    dc.BeginPixels();
    s.width = dc.Width();
    s.height = dc.Height();
    s.mono = dc.IsMonoTarget();
    s.alpha = dc.TargetHasAlpha();
    s.bkColor = dc.S().bkColor;
    // An empty target keeps a null base and a zero stride; Run then finds no valid sample and
    // writes nothing.
    if (s.width > 0 && s.height > 0) {
        s.base = dc.Row(0);
        s.stride = dc.Stride();
    }
    return s;
}

Blitter::Source Blitter::Source::Of(Bitmap& bitmap) {
    Source s;
    // Makes cairo finish pending drawing into the image memory before its rows are read directly.
    cairo_surface_flush(bitmap.Surface());
    s.width = bitmap.Width();
    s.height = bitmap.Height();
    s.mono = bitmap.IsMono();
    s.alpha = bitmap.HasAlpha();
    s.base = bitmap.Row(0);
    // Cairo reports the stride in bytes, while Source counts pixels. The background colour stays
    // at its default white, as a bitmap alone has no device state.
    s.stride = cairo_image_surface_get_stride(bitmap.Surface()) / static_cast<std::ptrdiff_t>(sizeof(Pixel));
    return s;
}

// Returns false for a missing source or an oversized rectangle, and true when there is simply
// nothing to write, such as a zero size or a fully clipped area. The order matters: the area is
// clipped, then cut to valid samples, then an overlapping source is set aside, and only then are
// pixels written.
bool Blitter::Run(int dx, int dy, int dw, int dh, const Source* source, int sx, int sy, int sw, int sh) {
    // The colour-key and alpha modes read a source whatever m_rop holds.
    bool usesSource = m_mode != Mode::Rop || RopUsesSource(m_rop);
    if (usesSource && source == nullptr) {
        return false;
    }
    if (dw == 0 || dh == 0 || (usesSource && (sw == 0 || sh == 0))) {
        return true;
    }
    // Normalise both rectangles, remembering mirroring.
    Plan plan;
    // Negative sizes on both sides cancel out; only differing signs mirror.
    plan.mirrorX = (dw < 0) != (sw < 0);
    plan.mirrorY = (dh < 0) != (sh < 0);
    // A negative size extends back from the given point: dx 10 with dw -4 covers columns 6 to 9,
    // so left is 6 and width 4.
    const int left = dw < 0 ? dx + dw : dx;
    const int top = dh < 0 ? dy + dh : dy;
    const int width = std::abs(dw);
    const int height = std::abs(dh);
    const int srcLeft = sw < 0 ? sx + sw : sx;
    const int srcTop = sh < 0 ? sy + sh : sy;
    // Without a source the source size arguments mean nothing, so the destination's size stands in
    // and the limit below tests the same area twice.
    const int srcWidth = usesSource ? std::abs(sw) : width;
    const int srcHeight = usesSource ? std::abs(sh) : height;
    if (static_cast<long>(width) * height > Bitmap::kMaxPixels ||
        static_cast<long>(srcWidth) * srcHeight > Bitmap::kMaxPixels) {
        return false;
    }

    plan.area = Region(left, top, left + width, top + height).Intersect(m_dst.EffectiveClip());
    if (plan.area.IsEmpty()) {
        return true;
    }
    m_dst.BeginPixels();
    plan.dstBase = m_dst.Row(0);
    plan.dstStride = m_dst.Stride();
    plan.usesSource = usesSource;
    if (usesSource) {
        // Only destination pixels whose sample lies inside the source are written.
        const RECT box = plan.area.Box();
        std::vector<int>& mapX = AxisMap(0);
        std::vector<int>& mapY = AxisMap(1);
        // The maps cover just the clipped box, but indices count from the unclipped left and top,
        // so clipping does not shift which source pixel a destination pixel gets.
        MapAxis(mapX, static_cast<int>(box.left) - left, static_cast<int>(box.right) - left, width, srcWidth,
                plan.mirrorX, srcLeft);
        MapAxis(mapY, static_cast<int>(box.top) - top, static_cast<int>(box.bottom) - top, height, srcHeight,
                plan.mirrorY, srcTop);
        int x0 = 0;
        int x1 = 0;
        int y0 = 0;
        int y1 = 0;
        // Passing the box's edge as `first` makes the results destination surface coordinates,
        // ready to intersect with the area.
        ValidRun(mapX, static_cast<int>(box.left), 0, source->width, x0, x1);
        ValidRun(mapY, static_cast<int>(box.top), 0, source->height, y0, y1);
        if (x1 <= x0 || y1 <= y0) {
            return true;
        }
        if (x0 != box.left || x1 != box.right || y0 != box.top || y1 != box.bottom) {
            plan.area = plan.area.Intersect(Region(x0, y0, x1, y1));
            if (plan.area.IsEmpty()) {
                return true;
            }
        }
        // The map origins stay at the box the maps were built for, even if the area has just been
        // cut smaller; taking the new box would shift each lookup.
        plan.mapX = &mapX;
        plan.mapY = &mapY;
        plan.mapX0 = static_cast<int>(box.left);
        plan.mapY0 = static_cast<int>(box.top);
        plan.identityX = width == srcWidth && !plan.mirrorX;
        // Averaging applies if at least one axis shrinks; otherwise HALFTONE samples the nearest
        // pixel like the other stretch modes.
        plan.halftone = m_dst.S().stretchMode == HALFTONE && (srcWidth > width || srcHeight > height);
        plan.left = left;
        plan.top = top;
        plan.width = width;
        plan.height = height;
        plan.srcLeft = srcLeft;
        plan.srcTop = srcTop;
        plan.srcWidth = srcWidth;
        plan.srcHeight = srcHeight;
        plan.sourceAlpha = source->alpha;

        // The part of the source that is read.
        int readLeft = 0;
        int readTop = 0;
        int readRight = source->width;
        int readBottom = source->height;
        // An average reads a whole block around the mapped pixel, so the full source rectangle is
        // needed, cut to the surface.
        if (plan.halftone) {
            readLeft = std::max(0, srcLeft);
            readTop = std::max(0, srcTop);
            readRight = std::min(source->width, srcLeft + srcWidth);
            readBottom = std::min(source->height, srcTop + srcHeight);
        } else {
            const RECT read = plan.area.Box();
            // The maps are monotonic, so their end entries bound what is read. A mirrored map
            // descends, hence min and max: entries 5, 4, 3 give the range 3 to 6, exclusive at the
            // end.
            auto span = [](const std::vector<int>& map, int first, LONG from, LONG to, int& low, int& high) {
                int a = map[static_cast<std::size_t>(from - first)];
                int b = map[static_cast<std::size_t>(to - 1 - first)];
                low = std::min(a, b);
                high = std::max(a, b) + 1;
            };
            span(mapX, plan.mapX0, read.left, read.right, readLeft, readRight);
            span(mapY, plan.mapY0, read.top, read.bottom, readTop, readBottom);
        }
        plan.viewBase = source->base;
        plan.viewStride = source->stride;
        plan.viewLeft = 0;
        plan.viewTop = 0;
        plan.viewRight = source->width;
        plan.viewBottom = source->height;
        // A device copying onto itself: the part read is taken aside before anything is written.
        const Pixel* dstEnd = plan.dstBase + plan.dstStride * m_dst.Height();
        const Pixel* srcEnd = source->base + source->stride * source->height;
        // Compares the memory of the whole surfaces, not the two rectangles, so a transfer within
        // one surface goes through the copy even if its rectangles are apart. Without it, a scroll
        // could read pixels it had already overwritten.
        if (readRight > readLeft && readBottom > readTop && source->base < dstEnd && plan.dstBase < srcEnd) {
            const int w = readRight - readLeft;
            const int h = readBottom - readTop;
            // Slot 0, because Walk may use slot 1 for its row while this copy is being read.
            Pixel* copy = ScratchOf(0, static_cast<std::size_t>(w) * h);
            for (int y = 0; y < h; ++y) {
                std::memcpy(copy + static_cast<std::ptrdiff_t>(y) * w, source->Row(readTop + y) + readLeft,
                            static_cast<std::size_t>(w) * sizeof(Pixel));
            }
            plan.viewBase = copy;
            plan.viewStride = w;
            // The copy starts at the first pixel read, so the view's origin moves with it and the
            // maps keep working in source coordinates.
            plan.viewLeft = readLeft;
            plan.viewTop = readTop;
            plan.viewRight = readRight;
            plan.viewBottom = readBottom;
        }
    }

    // Brushes matter to raster operations alone; the other modes leave `solid` at 0 and skip the
    // brush lookup.
    const bool usesPattern = m_mode == Mode::Rop && RopUsesPattern(m_rop);
    std::shared_ptr<Brush> brush = usesPattern ? m_dst.CurrentBrush() : nullptr;
    const bool solidPattern = brush && brush->style == BS_SOLID;
    const Pixel solid = solidPattern ? m_dst.TargetPixel(brush->color) : 0;
    const bool dstAlpha = m_dst.TargetHasAlpha();
    const BYTE rop = m_rop;
    // The pattern's pixel at a point; false where the brush leaves the destination alone.
    auto pattern = [&](LONG x, LONG y, Pixel& p) {
        // Also true when no pattern is used, so that source-only operations still write each
        // pixel.
        if (!usesPattern || solidPattern) {
            p = solid;
            return true;
        }
        // The operation wants a pattern but no brush is selected: the destination stays as it is.
        if (!brush) {
            return false;
        }
        bool skip = false;
        p = m_dst.BrushPixel(brush.get(), x, y, skip);
        return !skip;
    };

    if (!usesSource) {
        if (solidPattern || !usesPattern) {
            Walk(plan, [&](Pixel* d, const Pixel*, int n, LONG, LONG) {
                // The result is the pattern itself, so a fill replaces the per-pixel operation.
                if (rop == 0xF0) {
                    std::fill(d, d + n, solid | kOpaque);
                    return;
                }
                for (int i = 0; i < n; ++i) {
                    // The source operand is a placeholder 0, since this operation was found not to
                    // read it.
                    d[i] = ApplyRop3(rop, solid, 0, d[i]) | kOpaque;
                }
            });
        } else {
            Walk(plan, [&](Pixel* d, const Pixel*, int n, LONG x, LONG y) {
                for (int i = 0; i < n; ++i) {
                    Pixel p = 0;
                    if (pattern(x + i, y, p)) {
                        d[i] = ApplyRop3(rop, p, 0, d[i]) | kOpaque;
                    }
                }
            });
        }
    } else {
        const bool dstMono = m_dst.IsMonoTarget();
        // Converts only when one side is mono and the other is not; between two surfaces of the
        // same kind pixels pass through unchanged.
        const Conversion conversion = source->mono && !dstMono   ? Conversion::MonoToColour
                                      : !source->mono && dstMono ? Conversion::ColourToMono
                                                                 : Conversion::None;
        const Colours colours{PixelFromColor(m_dst.S().bkColor), PixelFromColor(m_dst.S().textColor),
                              PixelFromColor(source->bkColor) & kRgbMask};
        const Pixel fill = source->alpha ? 0 : kOpaque; // a source without alpha reads opaque
        WithConversion(conversion, [&](auto c) {
            constexpr Conversion C = decltype(c)::value;
            if (m_mode == Mode::ColorKey) {
                const Pixel key = m_key;
                Walk(plan, [&](Pixel* d, const Pixel* s, int n, LONG, LONG) {
                    for (int i = 0; i < n; ++i) {
                        Pixel v = s[i] | fill;
                        // The key is compared with the source pixel before conversion and without
                        // alpha; m_key was masked when it was set.
                        if ((v & kRgbMask) != key) {
                            d[i] = Convert<C>(colours, v) | kOpaque;
                        }
                    }
                });
            } else if (m_mode == Mode::Alpha) {
                const unsigned constant = m_blend.SourceConstantAlpha;
                const bool perPixel = (m_blend.AlphaFormat & AC_SRC_ALPHA) != 0;
                Walk(plan, [&](Pixel* d, const Pixel* s, int n, LONG, LONG) {
                    for (int i = 0; i < n; ++i) {
                        const Pixel v = Convert<C>(colours, s[i] | fill);
                        // The source's own alpha weakens the destination only; the source colours
                        // are scaled by the constant alone, so they must be premultiplied. With
                        // constant 128 and pixel alpha 128, sa is 64: a source channel of 100 over
                        // 200 gives 50 + 200*191/255 = 50 + 149 = 199.
                        const unsigned sa = perPixel ? Channel(v, 24) * constant / 255 : constant;
                        Pixel out = 0;
                        for (int shift : {0, 8, 16}) {
                            unsigned value =
                                Channel(v, shift) * constant / 255 + Channel(d[i], shift) * (255 - sa) / 255;
                            // The clamp matters when a source colour exceeds its alpha: channel
                            // 255 with alpha 0 over 255 would sum to 510 and spill into the next
                            // channel.
                            out |= static_cast<Pixel>(std::min(value, 255u)) << shift;
                        }
                        // A target without alpha stays opaque; otherwise coverage adds up by the
                        // same source-over rule as the colours.
                        unsigned da = dstAlpha ? sa + Channel(d[i], 24) * (255 - sa) / 255 : 255;
                        d[i] = out | (static_cast<Pixel>(std::min(da, 255u)) << 24);
                    }
                });
            } else if (rop == 0xCC && C == Conversion::None) {
                // A plain copy between surfaces with alpha keeps the alpha; everything else is opaque.
                const bool keepAlpha = source->alpha && dstAlpha;
                Walk(plan, [&](Pixel* d, const Pixel* s, int n, LONG, LONG) {
                    if (keepAlpha) {
                        std::memmove(d, s, static_cast<std::size_t>(n) * sizeof(Pixel));
                        return;
                    }
                    CopyOpaque(d, s, n);
                });
            } else {
                // A plain copy gets here only when a conversion is needed, and on an alpha target
                // it keeps the converted pixel's alpha. Other operations combine the alpha byte
                // along with the colours, so it is set opaque afterwards.
                const Pixel opaque = rop == 0xCC && dstAlpha ? 0 : kOpaque;
                Walk(plan, [&](Pixel* d, const Pixel* s, int n, LONG x, LONG y) {
                    for (int i = 0; i < n; ++i) {
                        Pixel p = 0;
                        if (pattern(x + i, y, p)) {
                            d[i] = ApplyRop3(rop, p, Convert<C>(colours, s[i] | fill), d[i]) | opaque;
                        }
                    }
                });
            }
        });
    }
    // The record, including its copy of the rectangles, is built only if there is a listener.
    if (DrawListened()) {
        DrawOperation op;
        op.kind = !usesSource                          ? DrawOperation::Kind::Fill
                  : m_mode == Mode::Rop && rop == 0xCC ? DrawOperation::Kind::Copy
                                                       : DrawOperation::Kind::Blend;
        op.target = plan.dstBase;
        op.targetWidth = m_dst.Width();
        op.targetHeight = m_dst.Height();
        op.rects = plan.area.Rects();
        // Meaningful for a solid brush; in other cases `solid` is 0.
        op.colour = solid | kOpaque;
        if (usesSource) {
            op.sourceWidth = source->width;
            op.sourceHeight = source->height;
            // Add this to a source coordinate to get the destination one in an unscaled,
            // unmirrored copy: left 50 and srcLeft 20 give 30.
            op.offsetX = left - srcLeft;
            op.offsetY = top - srcTop;
        }
        TellDrawn(op);
    }
    // Reported after the pixels are written, and as one bounding box, which may include gaps the
    // clip left untouched.
    m_dst.Touch(plan.area.Box());
    m_dst.EndPixels();
    return true;
}

} // namespace platform::gdi
