/*
 * Draws on a device context's pixels: block transfers, fills, frames, lines, shapes and single
 * pixels. Each drawing call resolves its HDC, fails if there is none, and turns logical
 * coordinates into surface ones with ToSurface. Transfers then configure a Blitter and run it
 * through Transfer, fills and inversions hand a Region to FillRegion or FillColor, and lines go
 * through DrawSegment. The calls share the state kept in the device context: pen, brush, clip,
 * raster mode, fill mode and the current position that MoveToEx and LineTo pass along.
 */
#include "platform/gdi/GdiDraw.h"

#include "platform/gdi/Blitter.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/ObjectTable.h"
#include "platform/gdi/RegionObject.h"
#include "platform/gdi/StockObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

using platform::gdi::Blitter;
using platform::gdi::Brush;
using platform::gdi::DeviceContext;
using platform::gdi::DeviceOf;
using platform::gdi::ObjectTable;
using platform::gdi::Pen;
using platform::gdi::Pixel;
using platform::gdi::Region;

namespace {

// Ternary raster codes hold one result bit for each combination of pattern, source and destination
// bits. 0xF0 has the upper four bits set, where the pattern bit is 1, so the result is the
// pattern. 0x55 is set where the destination bit is 0, so the result is the inverted destination
// and the colour passed with it has no effect.
constexpr BYTE kPatCopy = 0xF0;
constexpr BYTE kDstInvert = 0x55;

// The ternary code sits in bits 16 to 23 of a raster operation; SRCCOPY, 0x00CC0020, gives 0xCC.
BYTE Rop3Of(DWORD rop) {
    return static_cast<BYTE>((rop >> 16) & 0xFF);
}

// A brush handle, or a system colour index plus one.
std::shared_ptr<Brush> BrushOf(HBRUSH brush) {
    // Small handle values are read as colour indexes: 6 becomes the brush of system colour 5. Zero
    // is left out of the range, so a null brush goes to the table lookup and not to index -1.
    auto value = reinterpret_cast<UINT_PTR>(brush);
    if (value > 0 && value <= static_cast<UINT_PTR>(platform::gdi::StockObjects::kSysColors)) {
        brush = platform::gdi::StockObjects::Instance().SysColorBrush(static_cast<int>(value) - 1);
    }
    return ObjectTable::Instance().Get<Brush>(brush);
}

// Runs a blitter that the caller has already bound to the device of `dst` and configured; `dst` is
// resolved again here to place the origin. Just the two origins are converted to surface
// coordinates, while widths and heights are passed on as given.
BOOL Transfer(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
              int srcHeight, Blitter& blitter, bool needsSource) {
    auto to = DeviceOf(dst);
    if (!to) {
        return FALSE;
    }
    DeviceContext& d = *to;
    POINT p = d.ToSurface(x, y);
    std::shared_ptr<DeviceContext> from = src ? DeviceOf(src) : nullptr;
    // A missing source is an error when the operation reads one. Otherwise the run goes ahead with
    // a null source and zero source extents.
    if (needsSource && !from) {
        return FALSE;
    }
    if (!from) {
        return blitter.Run(p.x, p.y, width, height, nullptr, 0, 0, 0, 0) ? TRUE : FALSE;
    }
    POINT q = from->ToSurface(xSrc, ySrc);
    Blitter::Source source = Blitter::Source::Of(*from);
    return blitter.Run(p.x, p.y, width, height, &source, q.x, q.y, srcWidth, srcHeight) ? TRUE : FALSE;
}

// The pixels of a one-pixel line from `a` to `b`, `b` left out, as GDI steps them.
template <typename F> void StepLine(POINT a, POINT b, F&& plot) {
    // Bresenham stepping with one error term for both axes: dx is kept positive and dy negative.
    // From (0,0) to (3,1), dx is 3, dy is -1 and err starts at 2; the plotted pixels are (0,0),
    // (1,0) and (2,1), and the loop ends on reaching (3,1). Equal end points plot nothing.
    LONG dx = std::abs(b.x - a.x);
    LONG dy = -std::abs(b.y - a.y);
    LONG sx = a.x < b.x ? 1 : -1;
    LONG sy = a.y < b.y ? 1 : -1;
    LONG err = dx + dy;
    LONG x = a.x;
    LONG y = a.y;
    long index = 0;
    while (x != b.x || y != b.y) {
        plot(x, y, index++);
        // Both tests must use the error from before this step, so it is doubled into e2 first.
        // When both pass, the step is diagonal.
        LONG e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// The on-off runs of the styled cosmetic pens, in pixels.
bool StyleOn(int style, long index) {
    // Entries alternate between on and off, starting with on, so an even index in a table is a
    // drawn run and an odd one a gap.
    static const int dash[] = {18, 6};
    static const int dot[] = {3, 3};
    static const int dashDot[] = {9, 6, 3, 6};
    static const int dashDotDot[] = {9, 3, 3, 3, 3, 3};
    const int* runs = nullptr;
    int count = 0;
    switch (style) {
    case PS_DASH:
        runs = dash;
        count = 2;
        break;
    case PS_DOT:
        runs = dot;
        count = 2;
        break;
    case PS_DASHDOT:
        runs = dashDot;
        count = 4;
        break;
    case PS_DASHDOTDOT:
        runs = dashDotDot;
        count = 6;
        break;
    default:
        return true;
    }
    int period = 0;
    for (int i = 0; i < count; ++i) {
        period += runs[i];
    }
    // The position within one period is reduced run by run until it falls inside one. For PS_DASH
    // the period is 24: pixel 20 passes the run of 18, leaves 2, and lands in the gap of 6; pixel
    // 24 wraps to 0 and is drawn again.
    long at = index % period;
    for (int i = 0; i < count; ++i) {
        if (at < runs[i]) {
            return i % 2 == 0;
        }
        at -= runs[i];
    }
    return true;
}

// Draws a line segment in surface coordinates with the device's pen.
void DrawSegment(DeviceContext& dc, POINT a, POINT b) {
    // Works in two ways: a pen wider than one pixel is stroked by cairo into a region and filled
    // solid, whatever its style, while a one-pixel pen is stepped pixel by pixel with its style. A
    // missing or null pen draws nothing, and callers go on as if the line were drawn.
    auto pen = dc.CurrentPen();
    if (!pen || pen->IsNull()) {
        return;
    }
    BYTE rop = platform::gdi::Rop3FromRop2(dc.S().rop2);
    if (pen->PixelWidth() > 1) {
        double w = pen->PixelWidth();
        // The box is widened by the full pen width on each side to hold the stroke and its round
        // caps, plus one because right and bottom are exclusive. A line from (10,10) to (20,10)
        // with width 3 gives 7, 7, 24, 14.
        RECT bounds{std::min(a.x, b.x) - pen->PixelWidth(), std::min(a.y, b.y) - pen->PixelWidth(),
                    std::max(a.x, b.x) + pen->PixelWidth() + 1, std::max(a.y, b.y) + pen->PixelWidth() + 1};
        Region shape = DeviceContext::Rasterize(bounds, [&](cairo_t* cr) {
            cairo_set_line_width(cr, w);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            // Half a pixel is added because cairo's whole coordinates lie on pixel corners, and
            // the line should run through pixel centres.
            cairo_move_to(cr, a.x + 0.5, a.y + 0.5);
            cairo_line_to(cr, b.x + 0.5, b.y + 0.5);
            cairo_stroke(cr);
        });
        dc.FillColor(shape, pen->color, rop);
        return;
    }
    const Region& clip = dc.EffectiveClip();
    Pixel on = dc.TargetPixel(pen->color);
    Pixel gap = dc.TargetPixel(dc.S().bkColor);
    bool fillGaps = dc.S().bkMode == OPAQUE;
    int style = pen->BaseStyle();
    dc.BeginPixels();
    // Covers both end points, with one added for the exclusive edges, though StepLine leaves `b`
    // out. It is not reduced to the clip.
    RECT touched{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
    // The index starts at 0 for each segment, so the pen's pattern restarts at each corner of a
    // polyline. It also advances over clipped pixels, which keeps the pattern in place however the
    // line is clipped.
    StepLine(a, b, [&](LONG x, LONG y, long index) {
        if (!clip.Contains(x, y)) {
            return;
        }
        bool isOn = StyleOn(style, index);
        if (!isOn && !fillGaps) {
            return;
        }
        Pixel* row = dc.Row(static_cast<int>(y));
        // Gaps in OPAQUE mode are written with the pattern-copy code, so the background colour
        // replaces the pixel whatever the pen's raster mode. kOpaque is OR-ed in last because an
        // operation such as inversion also changes the bits it covers.
        row[x] =
            platform::gdi::ApplyRop3(isOn ? rop : 0xF0, isOn ? on : gap, 0, row[x]) | platform::gdi::kOpaque;
    });
    dc.Touch(touched);
    dc.EndPixels();
}

// The frame and inside of a shape for the device's pen and brush: `outer` is the shape's full
// extent, `inner(w)` the shape inset by the pen's width w.
template <typename F> BOOL DrawShape(HDC hdc, RECT box, F&& shapeInset) {
    // Builds the shape twice, at full extent and inset by the pen width, fills the inner one with
    // the brush and paints the difference with the pen. For a box from 0 to 10 and a pen of width
    // 2, the inside spans 2 to 8 and the frame is what lies around it. `shapeInset` gets the
    // already reduced rectangle along with the inset, which RoundRect needs for its corners.
    auto dcp = DeviceOf(hdc);
    if (!dcp) {
        return FALSE;
    }
    DeviceContext& dc = *dcp;
    RECT s = dc.ToSurface(box);
    auto pen = dc.CurrentPen();
    auto brush = dc.CurrentBrush();
    bool noPen = !pen || pen->IsNull();
    int w = noPen ? 0 : pen->PixelWidth();
    if (noPen) {
        // Without a pen the shape is one pixel smaller on its right and bottom.
        s.right -= 1;
        s.bottom -= 1;
    }
    Region outer = shapeInset(s, 0);
    // With no pen the inner region equals the outer, so the brush covers the whole reduced shape.
    Region inner = w > 0 ? shapeInset(RECT{s.left + w, s.top + w, s.right - w, s.bottom - w}, w) : outer;
    if (brush) {
        dc.FillRegion(inner, brush.get(), kPatCopy);
    }
    if (!noPen) {
        // Brush and pen areas do not overlap, so a pen mode that reads the destination sees the
        // old pixels and not the fresh fill.
        dc.FillColor(outer.Subtract(inner), pen->color, platform::gdi::Rop3FromRop2(dc.S().rop2));
    }
    return TRUE;
}

} // namespace

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
    // Equal source and destination extents make this a stretch by a factor of one.
    return StretchBlt(dst, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

// The destination is resolved before Transfer does so again, because the Blitter needs a valid
// device when it is constructed.
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop) {
    auto to = DeviceOf(dst);
    if (!to) {
        return FALSE;
    }
    Blitter blitter(*to, Blitter::Mode::Rop);
    blitter.SetRop(rop);
    // A source handle is dropped when the raster code does not read it, so an unusable `src`
    // cannot make a pattern or inversion transfer fail.
    return Transfer(dst, x, y, width, height, platform::gdi::RopUsesSource(Rop3Of(rop)) ? src : nullptr, xSrc,
                    ySrc, srcWidth, srcHeight, blitter, platform::gdi::RopUsesSource(Rop3Of(rop)));
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    // There is no source to give, so codes that read one are refused. For the rest the zero source
    // extents have no effect, as Transfer takes its path without a source.
    if (platform::gdi::RopUsesSource(Rop3Of(rop))) {
        return FALSE;
    }
    return StretchBlt(hdc, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}

BOOL TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, UINT transparent) {
    auto to = DeviceOf(dst);
    // Negative extents are refused here and in AlphaBlend, whereas StretchBlt passes them on to
    // the blitter.
    if (!to || width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0) {
        return FALSE;
    }
    Blitter blitter(*to, Blitter::Mode::ColorKey);
    blitter.SetColorKey(transparent);
    return Transfer(dst, x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, blitter, true);
}

BOOL AlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, BLENDFUNCTION blend) {
    auto to = DeviceOf(dst);
    // AC_SRC_OVER is the one blend operation accepted; the constant alpha and the alpha format
    // travel inside `blend` to the blitter.
    if (!to || width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0 || blend.BlendOp != AC_SRC_OVER) {
        return FALSE;
    }
    Blitter blitter(*to, Blitter::Mode::Alpha);
    blitter.SetBlend(blend);
    return Transfer(dst, x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, blitter, true);
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    auto dc = DeviceOf(hdc);
    auto b = BrushOf(brush);
    if (!dc || !b || rect == nullptr) {
        return 0;
    }
    // Right and bottom are exclusive, as in the regions built from the rectangle. The current
    // brush and raster mode are not consulted.
    dc->FillRegion(Region(dc->ToSurface(*rect)), b.get(), kPatCopy);
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    auto dc = DeviceOf(hdc);
    auto b = BrushOf(brush);
    if (!dc || !b || rect == nullptr) {
        return 0;
    }
    RECT s = dc->ToSurface(*rect);
    // The frame is one surface pixel thick: a 4 by 3 rectangle loses its 2 by 1 inside and leaves
    // 10 pixels.
    Region frame = Region(s).Subtract(Region(s.left + 1, s.top + 1, s.right - 1, s.bottom - 1));
    dc->FillRegion(frame, b.get(), kPatCopy);
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
    auto dc = DeviceOf(hdc);
    if (!dc || rect == nullptr) {
        return FALSE;
    }
    // Inversion ignores the colour argument, hence the 0. A second call with the same rectangle
    // restores the pixels.
    dc->FillColor(Region(dc->ToSurface(*rect)), 0, kDstInvert);
    return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
    auto dc = DeviceOf(hdc);
    if (!dc || rect == nullptr) {
        return FALSE;
    }
    // Every other pixel of the frame, inverted, so that drawing it twice takes it away.
    RECT s = dc->ToSurface(*rect);
    Region frame = Region(s).Subtract(Region(s.left + 1, s.top + 1, s.right - 1, s.bottom - 1));
    std::vector<RECT> dots;
    for (const RECT& r : frame.Rects()) {
        for (LONG y = r.top; y < r.bottom; ++y) {
            for (LONG x = r.left; x < r.right; ++x) {
                // The parity is counted from the rectangle's own corner, not from the surface
                // origin, so the same rectangle picks the same dots each time. On a top row five
                // pixels wide, offsets 0, 2 and 4 are inverted; the left pixel of the next row has
                // the sum 1 and is skipped.
                if (((x - s.left) + (y - s.top)) % 2 == 0) {
                    dots.push_back(RECT{x, y, x + 1, y + 1});
                }
            }
        }
    }
    // The dots are gathered into one region and inverted in a single fill.
    dc->FillColor(Region::FromRects(dots.data(), dots.size()), 0, kDstInvert);
    return TRUE;
}

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
    auto dc = DeviceOf(hdc);
    if (!dc || rect == nullptr) {
        return FALSE;
    }
    // A working copy that each ring shrinks, so the inner ring and the middle are drawn inside
    // what came before. The caller's rectangle changes only with BF_ADJUST.
    RECT r = *rect;
    auto& stock = platform::gdi::StockObjects::Instance();
    auto line = [&](const RECT& area, int sysColor) {
        dc->FillColor(Region(dc->ToSurface(area)), stock.SysColor(sysColor), kPatCopy);
    };
    // One ring of the edge: top-left and bottom-right colours.
    auto ring = [&](int topLeft, int bottomRight) {
        // BF_MONO replaces both colours here, so it also overrides the flat and raised choices
        // made below.
        if (flags & BF_MONO) {
            topLeft = bottomRight = COLOR_WINDOWFRAME;
        }
        // The order decides the corners: bottom and right are drawn after top and left, so the
        // top-right and bottom-left pixels take the bottom-right colour when those sides are asked
        // for.
        if (flags & BF_TOP) {
            line(RECT{r.left, r.top, r.right, r.top + 1}, topLeft);
        }
        if (flags & BF_LEFT) {
            line(RECT{r.left, r.top, r.left + 1, r.bottom}, topLeft);
        }
        if (flags & BF_BOTTOM) {
            line(RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
        }
        if (flags & BF_RIGHT) {
            line(RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
        }
        // Just the sides that were drawn move inwards. With all four sides and two rings, 0, 0,
        // 20, 10 becomes 2, 2, 18, 8.
        r.left += (flags & BF_LEFT) ? 1 : 0;
        r.top += (flags & BF_TOP) ? 1 : 0;
        r.right -= (flags & BF_RIGHT) ? 1 : 0;
        r.bottom -= (flags & BF_BOTTOM) ? 1 : 0;
    };
    bool flat = (flags & BF_FLAT) != 0;
    // BDR_OUTER covers both the raised and the sunken bit, so the last branch is the sunken case.
    // If both bits are set, raised wins. The inner ring is chosen in the same way.
    if (edge & BDR_OUTER) {
        if (flat) {
            ring(COLOR_BTNSHADOW, COLOR_BTNSHADOW);
        } else if (edge & BDR_RAISEDOUTER) {
            ring(COLOR_3DLIGHT, COLOR_3DDKSHADOW);
        } else {
            ring(COLOR_3DSHADOW, COLOR_3DHILIGHT);
        }
    }
    if (edge & BDR_INNER) {
        if (flat) {
            ring(COLOR_BTNFACE, COLOR_BTNFACE);
        } else if (edge & BDR_RAISEDINNER) {
            ring(COLOR_3DHILIGHT, COLOR_3DSHADOW);
        } else {
            ring(COLOR_3DDKSHADOW, COLOR_3DLIGHT);
        }
    }
    if (flags & BF_MIDDLE) {
        line(r, (flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE);
    }
    if (flags & BF_ADJUST) {
        *rect = r;
    }
    return TRUE;
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
    auto dc = DeviceOf(hdc);
    auto b = BrushOf(brush);
    const Region* region = platform::gdi::RegionOf(rgn);
    if (!dc || !b || region == nullptr) {
        return FALSE;
    }
    // A region is in logical coordinates for filling.
    Region area = *region;
    // The surface position of the logical origin serves as the offset for the whole region. It is
    // applied to a copy, since the region behind the handle belongs to the caller and must stay
    // where it is.
    POINT o = dc->ToSurface(0, 0);
    area.Offset(o.x, o.y);
    dc->FillRegion(area, b.get(), kPatCopy);
    return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN rgn) {
    auto dc = DeviceOf(hdc);
    if (!dc) {
        return FALSE;
    }
    // FillRgn takes a handle, so the current brush is looked up in the object table by address. If
    // that yields no handle, nothing is painted and the call fails.
    HBRUSH brush = reinterpret_cast<HBRUSH>(ObjectTable::Instance().HandleOf(dc->CurrentBrush().get()));
    return brush ? FillRgn(hdc, rgn, brush) : FALSE;
}

BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height) {
    auto dc = DeviceOf(hdc);
    auto b = BrushOf(brush);
    const Region* region = platform::gdi::RegionOf(rgn);
    // Extents below 1 must be refused: they are the step sizes of the loops below, and a step of 0
    // would never end.
    if (!dc || !b || region == nullptr || width < 1 || height < 1) {
        return FALSE;
    }
    // The frame is the region less the region shrunk by the width and height: a point stays in
    // the shrunk region only if its whole neighbourhood lies in the region.
    Region shrunk = *region;
    // Each loop visits minus the extent, 0 and plus the extent, giving nine shifted copies to
    // intersect. For a region spanning 0 to 10 and a width of 2, the copies leave 2 to 8, so the
    // frame is 0 to 2 and 8 to 10, inside the region's own edge.
    for (int dx = -width; dx <= width; dx += width) {
        for (int dy = -height; dy <= height; dy += height) {
            Region moved = *region;
            moved.Offset(dx, dy);
            shrunk = shrunk.Intersect(moved);
        }
    }
    Region frame = region->Subtract(shrunk);
    POINT o = dc->ToSurface(0, 0);
    frame.Offset(o.x, o.y);
    dc->FillRegion(frame, b.get(), kPatCopy);
    return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN rgn) {
    auto dc = DeviceOf(hdc);
    const Region* region = platform::gdi::RegionOf(rgn);
    if (!dc || region == nullptr) {
        return FALSE;
    }
    Region area = *region;
    POINT o = dc->ToSurface(0, 0);
    area.Offset(o.x, o.y);
    // As with FillRgn, a shifted copy is used; inverting the same region twice brings the pixels
    // back.
    dc->FillColor(area, 0, kDstInvert);
    return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
    auto dc = DeviceOf(hdc);
    if (!dc) {
        return FALSE;
    }
    // The old position is handed out before it is overwritten. It is stored in logical
    // coordinates, and LineTo converts it when it draws.
    if (previous != nullptr) {
        *previous = dc->S().position;
    }
    dc->S().position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    auto dc = DeviceOf(hdc);
    if (!dc) {
        return FALSE;
    }
    POINT from = dc->S().position;
    DrawSegment(*dc, dc->ToSurface(from.x, from.y), dc->ToSurface(x, y));
    // The position moves even when the pen draws nothing. A one-pixel line leaves its end pixel
    // out, and the next LineTo starts on that pixel.
    dc->S().position = POINT{x, y};
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    auto dc = DeviceOf(hdc);
    if (!dc || points == nullptr || count < 2) {
        return FALSE;
    }
    // Neither reads nor moves the current position. Each segment starts on the point the previous
    // one left out, so a one-pixel pen leaves just the last point of the line undrawn.
    for (int i = 0; i + 1 < count; ++i) {
        DrawSegment(*dc, dc->ToSurface(points[i].x, points[i].y),
                    dc->ToSurface(points[i + 1].x, points[i + 1].y));
    }
    return TRUE;
}

int SetPolyFillMode(HDC hdc, int mode) {
    auto dc = DeviceOf(hdc);
    // 0 signals failure and cannot be mistaken for an old mode, as ALTERNATE is 1 and WINDING is
    // 2. Polygon reads the mode when it fills.
    if (!dc || (mode != ALTERNATE && mode != WINDING)) {
        return 0;
    }
    int old = dc->S().polyFillMode;
    dc->S().polyFillMode = mode;
    return old;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    auto dc = DeviceOf(hdc);
    if (!dc || points == nullptr || count < 2) {
        return FALSE;
    }
    std::vector<POINT> s(static_cast<std::size_t>(count));
    constexpr LONG kFar = std::numeric_limits<LONG>::max();
    // Starts inside out, so the first point sets all four sides.
    RECT bounds{kFar, kFar, -kFar, -kFar};
    for (int i = 0; i < count; ++i) {
        s[i] = dc->ToSurface(points[i].x, points[i].y);
        bounds.left = std::min(bounds.left, s[i].x);
        bounds.top = std::min(bounds.top, s[i].y);
        bounds.right = std::max(bounds.right, s[i].x + 1);
        bounds.bottom = std::max(bounds.bottom, s[i].y + 1);
    }
    auto brush = dc->CurrentBrush();
    // The inside is filled before the outline is drawn, so the pen's pixels end up on top.
    if (brush) {
        bool winding = dc->S().polyFillMode == WINDING;
        Region inside = DeviceContext::Rasterize(bounds, [&](cairo_t* cr) {
            cairo_set_fill_rule(cr, winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
            cairo_move_to(cr, s[0].x + 0.5, s[0].y + 0.5);
            for (int i = 1; i < count; ++i) {
                cairo_line_to(cr, s[i].x + 0.5, s[i].y + 0.5);
            }
            cairo_close_path(cr);
            cairo_fill(cr);
        });
        dc->FillRegion(inside, brush.get(), kPatCopy);
    }
    for (int i = 0; i < count; ++i) {
        // The remainder brings the last segment back to the first point, closing the outline
        // without the caller repeating it.
        DrawSegment(*dc, s[i], s[(i + 1) % count]);
    }
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    auto dc = DeviceOf(hdc);
    auto pen = dc ? dc->CurrentPen() : nullptr;
    // Solid and inside-frame pens, and the case of no pen, go to DrawShape, which paints the frame
    // as an area and so knows no pattern. Other styles need lines stepped along each side.
    if (dc && pen && !pen->IsNull() && pen->BaseStyle() != PS_SOLID && pen->BaseStyle() != PS_INSIDEFRAME) {
        // A styled pen steps its pattern around the frame.
        auto brush = dc->CurrentBrush();
        RECT s = dc->ToSurface(RECT{left, top, right, bottom});
        if (brush) {
            dc->FillRegion(Region(s.left + 1, s.top + 1, s.right - 1, s.bottom - 1), brush.get(), kPatCopy);
        }
        // Right and bottom are exclusive, so the lines run one pixel inside them: 0, 0, 10, 6 has
        // its far corner at (9,5). Each side leaves out its end point, which the next side starts
        // with.
        POINT corners[] = {
            {s.left, s.top}, {s.right - 1, s.top}, {s.right - 1, s.bottom - 1}, {s.left, s.bottom - 1}};
        for (int i = 0; i < 4; ++i) {
            DrawSegment(*dc, corners[i], corners[(i + 1) % 4]);
        }
        return TRUE;
    }
    return DrawShape(hdc, RECT{left, top, right, bottom}, [](const RECT& r, int) { return Region(r); });
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
    return DrawShape(hdc, RECT{left, top, right, bottom}, [&](const RECT& r, int inset) {
        // The corner sizes are full ellipse diameters, so an inset on both sides takes off twice
        // its amount. A corner of 10 with a pen of 3 becomes 4 inside; with a pen of 6 it would be
        // -2 and is held at 0.
        return Region::RoundRect(r, std::max(0, cornerWidth - 2 * inset),
                                 std::max(0, cornerHeight - 2 * inset));
    });
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    // The inner ellipse is fitted to the inset rectangle, so the inset itself is not needed.
    return DrawShape(hdc, RECT{left, top, right, bottom},
                     [](const RECT& r, int) { return Region::Ellipse(r); });
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    auto dc = DeviceOf(hdc);
    if (!dc) {
        return CLR_INVALID;
    }
    POINT p = dc->ToSurface(x, y);
    // The clip test comes before the row access, so the pixel index is not used for a point
    // outside the clip.
    if (!dc->EffectiveClip().Contains(p.x, p.y)) {
        return CLR_INVALID;
    }
    dc->BeginPixels();
    Pixel value = dc->TargetPixel(color);
    dc->Row(static_cast<int>(p.y))[p.x] = value;
    dc->Touch(RECT{p.x, p.y, p.x + 1, p.y + 1});
    dc->EndPixels();
    // Returns the colour converted back from the stored pixel value, not `color` itself.
    return platform::gdi::ColorFromPixel(value);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) {
    return SetPixel(hdc, x, y, color) != CLR_INVALID;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    auto dc = DeviceOf(hdc);
    if (!dc) {
        return CLR_INVALID;
    }
    POINT p = dc->ToSurface(x, y);
    // A point outside the clip gives CLR_INVALID, the same answer as a missing device, so a caller
    // cannot tell the two apart.
    if (!dc->EffectiveClip().Contains(p.x, p.y)) {
        return CLR_INVALID;
    }
    dc->BeginPixels();
    return platform::gdi::ColorFromPixel(dc->Row(static_cast<int>(p.y))[p.x]);
}
