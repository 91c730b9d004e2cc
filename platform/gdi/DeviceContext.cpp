/*
 * Keeps a device's drawing state and fills areas of its target, a cairo image surface, by writing
 * the pixels directly. FillRegion cuts the area to EffectiveClip, writes between BeginPixels and
 * EndPixels, and adds the written box to m_dirty, which EndPixels hands to the change listener of
 * a device that is not a memory device. A memory device finds its target through the selected
 * bitmap in m_state, the others through m_surface. The effective clip is cached behind
 * m_clipValid, so a change of target, origin or state clip must clear that flag before the next
 * drawing.
 */
#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/DrawRecording.h"
#include "platform/gdi/ObjectTable.h"
#include "platform/gdi/StockObjects.h"

#include <algorithm>

#include <pixman.h>

namespace platform::gdi {

namespace {

// The 8 by 8 hatch patterns: a set bit draws the hatch colour.
constexpr BYTE kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}, // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}, // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08}, // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // HS_DIAGCROSS
};

// The remainder brought into 0 to m - 1 for negative a too, so patterns tile without a seam left
// of and above their origin: Mod(-3, 8) gets -3 from the % and returns 5. m must be positive.
LONG Mod(LONG a, LONG m) {
    LONG r = a % m;
    return r < 0 ? r + m : r;
}

// Widens dirty to the box around both rectangles. An empty r changes nothing, and an empty dirty
// is replaced rather than joined: {0,0,0,0} joined with {10,10,20,20} would wrongly reach back to
// the corner.
void Grow(RECT& dirty, const RECT& r) {
    if (r.right <= r.left || r.bottom <= r.top) {
        return;
    }
    if (dirty.right <= dirty.left || dirty.bottom <= dirty.top) {
        dirty = r;
        return;
    }
    dirty.left = std::min(dirty.left, r.left);
    dirty.top = std::min(dirty.top, r.top);
    dirty.right = std::max(dirty.right, r.right);
    dirty.bottom = std::max(dirty.bottom, r.bottom);
}

} // namespace

std::shared_ptr<DeviceContext> DeviceOf(HDC hdc) {
    return ObjectTable::Instance().Get<DeviceContext>(hdc);
}

// m_surface stays null here, because the target is the bitmap in m_state; Save and Restore
// therefore carry the target along. The constructor is private, so make_shared cannot be used.
std::shared_ptr<DeviceContext> DeviceContext::CreateMemory() {
    std::shared_ptr<DeviceContext> dc(new DeviceContext());
    dc->m_memory = true;
    dc->m_state.pen = StockObjects::Instance().DefaultPen();
    dc->m_state.brush = StockObjects::Instance().DefaultBrush();
    dc->m_state.font = StockObjects::Instance().DefaultFont();
    dc->m_state.bitmap = StockObjects::Instance().DefaultBitmap();
    return dc;
}

std::shared_ptr<DeviceContext> DeviceContext::CreateOnSurface(cairo_surface_t* surface, POINT origin,
                                                              Region clip) {
    std::shared_ptr<DeviceContext> dc(new DeviceContext());
    dc->m_state.pen = StockObjects::Instance().DefaultPen();
    dc->m_state.brush = StockObjects::Instance().DefaultBrush();
    dc->m_state.font = StockObjects::Instance().DefaultFont();
    dc->Retarget(surface, origin, std::move(clip));
    return dc;
}

std::shared_ptr<DeviceContext> DeviceContext::CreateScreen() {
    cairo_surface_t* nowhere = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    auto dc = CreateOnSurface(nowhere, POINT{0, 0}, Region());
    // Retarget took a reference for the device, so the one from creation is given up here.
    cairo_surface_destroy(nowhere);
    dc->m_screen = true;
    return dc;
}

DeviceContext::~DeviceContext() {
    if (m_surface != nullptr) {
        cairo_surface_destroy(m_surface);
    }
}

void DeviceContext::Retarget(cairo_surface_t* surface, POINT origin, Region clip) {
    // The new surface is referenced before the old one is released, so that retargeting to the
    // same surface cannot free it in between.
    cairo_surface_reference(surface);
    if (m_surface != nullptr) {
        cairo_surface_destroy(m_surface);
    }
    m_surface = surface;
    m_origin = origin;
    m_baseClip = std::move(clip);
    m_clipValid = false;
}

// The depth returned is the level Restore takes to come back to this state; the first save is 1.
int DeviceContext::Save() {
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

bool DeviceContext::Restore(int level) {
    // A negative level counts back from the latest save; a positive one names a save.
    int target = level < 0 ? static_cast<int>(m_saved.size()) + level + 1 : level;
    // With three saves, -1 gives 3, the latest, and -3 gives 1. Zero, or a level outside the
    // stack, fails and leaves the state as it was.
    if (target < 1 || target > static_cast<int>(m_saved.size())) {
        return false;
    }
    m_state = m_saved[target - 1];
    // The restored save goes too, with all later ones: restoring level 1 of three leaves the stack
    // empty.
    m_saved.resize(target - 1);
    // The restored state may hold another clip or, on a memory device, another bitmap of another
    // size.
    m_clipValid = false;
    return true;
}

cairo_surface_t* DeviceContext::TargetSurface() const {
    if (m_memory) {
        return m_state.bitmap ? m_state.bitmap->Surface() : nullptr;
    }
    return m_surface;
}

// Needs a target surface and a y inside it; neither is tested here.
Pixel* DeviceContext::Row(int y) {
    cairo_surface_t* s = TargetSurface();
    return reinterpret_cast<Pixel*>(cairo_image_surface_get_data(s) +
                                    static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(s));
}

std::ptrdiff_t DeviceContext::Stride() const {
    // Cairo counts the stride in bytes, callers step Pixel pointers; 400 bytes are 100 pixels of
    // four bytes.
    cairo_surface_t* s = TargetSurface();
    return s ? cairo_image_surface_get_stride(s) / static_cast<std::ptrdiff_t>(sizeof(Pixel)) : 0;
}

int DeviceContext::Width() const {
    cairo_surface_t* s = TargetSurface();
    return s ? cairo_image_surface_get_width(s) : 0;
}

int DeviceContext::Height() const {
    cairo_surface_t* s = TargetSurface();
    return s ? cairo_image_surface_get_height(s) : 0;
}

bool DeviceContext::TargetHasAlpha() const {
    cairo_surface_t* s = TargetSurface();
    return s && cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
}

void DeviceContext::BeginPixels() {
    cairo_surface_t* s = TargetSurface();
    if (s != nullptr) {
        // Lets cairo finish any pending drawing before the memory is read or written directly.
        cairo_surface_flush(s);
    }
}

// Ends what BeginPixels or NewCairo began. A memory device reports through its bitmap and returns
// early, so the listener hears only of surface devices.
void DeviceContext::EndPixels() {
    if (m_memory) {
        if (m_state.bitmap) {
            m_state.bitmap->Drawn();
        }
        return;
    }
    if (m_surface != nullptr) {
        // Tells cairo that the pixels changed without it, so that it drops anything it cached from
        // them.
        cairo_surface_mark_dirty(m_surface);
    }
    if (m_changed && m_dirty.right > m_dirty.left && m_dirty.bottom > m_dirty.top) {
        m_changed(m_dirty);
    }
    // Cleared after the listener has run, so the next call reports only its own area.
    m_dirty = RECT{0, 0, 0, 0};
}

void DeviceContext::Touch(const RECT& area) {
    Grow(m_dirty, area);
}

POINT DeviceContext::ToSurface(LONG x, LONG y) const {
    // With a window origin of 2, a viewport origin of 5 and a device origin of 100, logical x 10
    // becomes surface x 113.
    return POINT{x - m_state.windowOrg.x + m_state.viewportOrg.x + m_origin.x,
                 y - m_state.windowOrg.y + m_state.viewportOrg.y + m_origin.y};
}

RECT DeviceContext::ToSurface(const RECT& logical) const {
    POINT a = ToSurface(logical.left, logical.top);
    POINT b = ToSurface(logical.right, logical.bottom);
    // The corners are sorted, so a rectangle given with left 20 and right 10 still comes out with
    // its left below its right.
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The reference returned is to the cached member, whose content the next recalculation replaces.
const Region& DeviceContext::EffectiveClip() {
    if (m_clipValid) {
        return m_effective;
    }
    Region bounds(0, 0, Width(), Height());
    if (m_screen) {
        m_effective = Region();
    } else if (m_memory) {
        m_effective = bounds;
    } else {
        // Cutting to the surface's bounds matters for memory: the fills write straight to rows and
        // check no coordinate, while the base clip given may reach past the edge.
        m_effective = m_baseClip.Intersect(bounds);
    }
    if (m_state.clip) {
        // A copy is shifted, since the state keeps its clip in device coordinates. Only the device
        // origin is added; window and viewport origins play no part in it.
        Region clip = *m_state.clip;
        clip.Offset(m_origin.x, m_origin.y);
        m_effective = m_effective.Intersect(clip);
    }
    m_clipValid = true;
    return m_effective;
}

int DeviceContext::ClipBox(RECT* logical) {
    const Region& clip = EffectiveClip();
    RECT box = clip.Box();
    // The same shift as in ToSurface, taken off again below to get back to logical coordinates. An
    // empty box is left unshifted.
    LONG dx = m_origin.x + m_state.viewportOrg.x - m_state.windowOrg.x;
    LONG dy = m_origin.y + m_state.viewportOrg.y - m_state.windowOrg.y;
    if (!clip.IsEmpty()) {
        box.left -= dx;
        box.right -= dx;
        box.top -= dy;
        box.bottom -= dy;
    }
    if (logical != nullptr) {
        *logical = box;
    }
    return clip.Complexity();
}

Pixel DeviceContext::TargetPixel(COLORREF color) const {
    Pixel p = PixelFromColor(color);
    return IsMonoTarget() ? MonoPixel(p) : p;
}

// The stock DC brush only marks that the colour is to come from dcBrushColor, so a solid brush is
// made from it on each call. Drawing with m_state.brush directly would miss that colour.
std::shared_ptr<Brush> DeviceContext::CurrentBrush() const {
    if (StockObjects::Instance().IsDcBrush(m_state.brush.get())) {
        return Brush::Solid(m_state.dcBrushColor);
    }
    return m_state.brush;
}

std::shared_ptr<Pen> DeviceContext::CurrentPen() const {
    if (StockObjects::Instance().IsDcPen(m_state.pen.get())) {
        return std::make_shared<Pen>(PS_SOLID, 0, m_state.dcPenColor);
    }
    return m_state.pen;
}

Pixel DeviceContext::BrushPixel(const Brush* brush, LONG x, LONG y, bool& skip) const {
    skip = false;
    switch (brush->style) {
    case BS_SOLID:
        return TargetPixel(brush->color);
    case BS_HATCHED: {
        // The tile starts at the brush origin, not at the filled area, so neighbouring fills join
        // up. With a device origin of 100 and a brush origin of 3, surface x 101 is -2 from the
        // start and takes column 6.
        LONG px = Mod(x - m_state.brushOrg.x - m_origin.x, 8);
        LONG py = Mod(y - m_state.brushOrg.y - m_origin.y, 8);
        // Keeps the index inside the table's six rows; a larger hatch number draws as the last
        // one.
        int hatch = std::clamp(brush->hatch, 0, 5);
        // The high bit is the leftmost column: px 0 tests 0x80 and px 3 tests 0x10.
        if (kHatches[hatch][py] & (0x80 >> px)) {
            return TargetPixel(brush->color);
        }
        skip = m_state.bkMode == TRANSPARENT;
        return TargetPixel(m_state.bkColor);
    }
    case BS_PATTERN: {
        Bitmap& pattern = *brush->pattern;
        LONG px = Mod(x - m_state.brushOrg.x - m_origin.x, pattern.Width());
        LONG py = Mod(y - m_state.brushOrg.y - m_origin.y, pattern.Height());
        // The pattern's own alpha is overridden, so the brush always gives an opaque pixel.
        Pixel p = pattern.Row(static_cast<int>(py))[px] | kOpaque;
        if (brush->monoPattern) {
            return TargetPixel((p & kRgbMask) ? m_state.bkColor : m_state.textColor);
        }
        return IsMonoTarget() ? MonoPixel(p) : p;
    }
    default:
        skip = true;
        return 0;
    }
}

void DeviceContext::FillRegion(const Region& area, const Brush* brush, BYTE rop3) {
    if (brush == nullptr || (brush->style == BS_NULL && RopUsesPattern(rop3))) {
        return;
    }
    // BrushPixel dereferences the pattern without a test, so a pattern brush lacking one has to
    // stop here.
    if (brush->style == BS_PATTERN && !brush->pattern) {
        return;
    }
    // The loops below rely on this cut to stay inside the target's memory.
    Region target = area.Intersect(EffectiveClip());
    if (target.IsEmpty()) {
        return;
    }
    BeginPixels();
    Pixel* const base = Row(0);
    const std::ptrdiff_t stride = Stride();
    // 0xF0 is PATCOPY, whose result is the brush alone, so the old pixels need not be read.
    if (brush->style == BS_SOLID && rop3 == 0xF0) {
        // One colour copied: whole rectangles at once, with the stores cairo's own fills use.
        const Pixel p = TargetPixel(brush->color) | kOpaque;
        for (const RECT& r : target.Rects()) {
            // pixman_fill takes its stride in 32-bit units, which Stride already gives. It returns
            // false when it has no fast way for the fill, and the loop then writes the same
            // pixels.
            if (!pixman_fill(reinterpret_cast<std::uint32_t*>(base), static_cast<int>(stride), 32,
                             static_cast<int>(r.left), static_cast<int>(r.top),
                             static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top), p)) {
                for (LONG y = r.top; y < r.bottom; ++y) {
                    Pixel* row = base + static_cast<std::ptrdiff_t>(y) * stride;
                    std::fill(row + r.left, row + r.right, p);
                }
            }
        }
    } else if (brush->style == BS_SOLID) {
        // One colour by another operation: worked out once, row run by row run.
        const Pixel p = TargetPixel(brush->color);
        for (const RECT& r : target.Rects()) {
            for (LONG y = r.top; y < r.bottom; ++y) {
                Pixel* row = base + static_cast<std::ptrdiff_t>(y) * stride;
                // 0x55 is DSTINVERT, which needs only the target's pixel.
                if (rop3 == 0x55) {
                    for (LONG x = r.left; x < r.right; ++x) {
                        // Inverting also flips the alpha, 0xFF00FF00 giving 0x00FF00FF, so it is
                        // forced back to opaque.
                        row[x] = ~row[x] | kOpaque;
                    }
                } else {
                    for (LONG x = r.left; x < r.right; ++x) {
                        row[x] = ApplyRop3(rop3, p, 0, row[x]) | kOpaque;
                    }
                }
            }
        }
    } else {
        for (const RECT& r : target.Rects()) {
            for (LONG y = r.top; y < r.bottom; ++y) {
                Pixel* row = base + static_cast<std::ptrdiff_t>(y) * stride;
                for (LONG x = r.left; x < r.right; ++x) {
                    bool skip = false;
                    // Hatches and patterns vary by position, so each pixel is asked for; a skipped
                    // one keeps its old value.
                    Pixel p = BrushPixel(brush, x, y, skip);
                    if (!skip) {
                        row[x] = ApplyRop3(rop3, p, 0, row[x]) | kOpaque;
                    }
                }
            }
        }
    }
    // Tested before the operation is built, so that the rectangles are copied only when someone
    // listens.
    if (DrawListened()) {
        DrawOperation op;
        op.kind = DrawOperation::Kind::Fill;
        op.target = base;
        op.targetWidth = Width();
        op.targetHeight = Height();
        op.rects = target.Rects();
        op.colour = brush->style == BS_SOLID ? TargetPixel(brush->color) : kOpaque;
        TellDrawn(op);
    }
    // Must come before EndPixels, which reports and clears the area; afterwards it would wait for
    // the next drawing.
    Grow(m_dirty, target.Box());
    EndPixels();
}

void DeviceContext::FillColor(const Region& area, COLORREF color, BYTE rop3) {
    // A brush on the stack is enough, as FillRegion uses the pointer only during the call.
    Brush brush;
    brush.style = BS_SOLID;
    brush.color = color;
    FillRegion(area, &brush, rop3);
}

// Draws the path into an 8-bit mask the size of bounds and turns each covered run of a row into a
// rectangle one pixel high. Empty bounds, or more pixels than a bitmap may have, give an empty
// region.
Region DeviceContext::Rasterize(const RECT& bounds, const std::function<void(cairo_t*)>& build) {
    int width = bounds.right - bounds.left;
    int height = bounds.bottom - bounds.top;
    if (width <= 0 || height <= 0 || static_cast<long>(width) * height > Bitmap::kMaxPixels) {
        return Region();
    }
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* cr = cairo_create(mask);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Lets build use surface coordinates: the top left of bounds lands on the mask's (0, 0).
    cairo_translate(cr, -bounds.left, -bounds.top);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    build(cr);
    cairo_destroy(cr);
    cairo_surface_flush(mask);
    const unsigned char* data = cairo_image_surface_get_data(mask);
    int stride = cairo_image_surface_get_stride(mask);
    std::vector<RECT> spans;
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        int x = 0;
        while (x < width) {
            while (x < width && row[x] < 128) {
                ++x;
            }
            int start = x;
            while (x < width && row[x] >= 128) {
                ++x;
            }
            if (x > start) {
                // With bounds starting at (10, 5), columns 2 to 4 covered in row 0 become {12, 5,
                // 15, 6}; right and bottom are exclusive.
                spans.push_back(
                    RECT{bounds.left + start, bounds.top + y, bounds.left + x, bounds.top + y + 1});
            }
        }
    }
    cairo_surface_destroy(mask);
    return Region::FromRects(spans.data(), spans.size());
}

cairo_t* DeviceContext::NewCairo() {
    cairo_surface_t* s = TargetSurface();
    cairo_t* cr = cairo_create(s);
    const Region& clip = EffectiveClip();
    // All rectangles go into one path, so the clip is their union. With none, the empty path clips
    // everything away.
    for (const RECT& r : clip.Rects()) {
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    cairo_clip(cr);
    // What the caller will draw is not known yet, so the whole clip box is noted as changed.
    Grow(m_dirty, clip.Box());
    return cr;
}

} // namespace platform::gdi
