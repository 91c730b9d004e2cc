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

LONG Mod(LONG a, LONG m) {
    LONG r = a % m;
    return r < 0 ? r + m : r;
}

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

std::shared_ptr<DeviceContext> DeviceContext::CreateMemory() {
    std::shared_ptr<DeviceContext> dc(new DeviceContext());
    dc->memory_ = true;
    dc->state_.pen = StockObjects::Instance().DefaultPen();
    dc->state_.brush = StockObjects::Instance().DefaultBrush();
    dc->state_.font = StockObjects::Instance().DefaultFont();
    dc->state_.bitmap = StockObjects::Instance().DefaultBitmap();
    return dc;
}

std::shared_ptr<DeviceContext> DeviceContext::CreateOnSurface(cairo_surface_t* surface, POINT origin,
                                                              Region clip) {
    std::shared_ptr<DeviceContext> dc(new DeviceContext());
    dc->state_.pen = StockObjects::Instance().DefaultPen();
    dc->state_.brush = StockObjects::Instance().DefaultBrush();
    dc->state_.font = StockObjects::Instance().DefaultFont();
    dc->Retarget(surface, origin, std::move(clip));
    return dc;
}

std::shared_ptr<DeviceContext> DeviceContext::CreateScreen() {
    cairo_surface_t* nowhere = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    auto dc = CreateOnSurface(nowhere, POINT{0, 0}, Region());
    cairo_surface_destroy(nowhere);
    dc->screen_ = true;
    return dc;
}

DeviceContext::~DeviceContext() {
    if (surface_ != nullptr) {
        cairo_surface_destroy(surface_);
    }
}

void DeviceContext::Retarget(cairo_surface_t* surface, POINT origin, Region clip) {
    cairo_surface_reference(surface);
    if (surface_ != nullptr) {
        cairo_surface_destroy(surface_);
    }
    surface_ = surface;
    origin_ = origin;
    baseClip_ = std::move(clip);
    clipValid_ = false;
}

int DeviceContext::Save() {
    saved_.push_back(state_);
    return static_cast<int>(saved_.size());
}

bool DeviceContext::Restore(int level) {
    // A negative level counts back from the latest save; a positive one names a save.
    int target = level < 0 ? static_cast<int>(saved_.size()) + level + 1 : level;
    if (target < 1 || target > static_cast<int>(saved_.size())) {
        return false;
    }
    state_ = saved_[target - 1];
    saved_.resize(target - 1);
    clipValid_ = false;
    return true;
}

cairo_surface_t* DeviceContext::TargetSurface() const {
    if (memory_) {
        return state_.bitmap ? state_.bitmap->Surface() : nullptr;
    }
    return surface_;
}

Pixel* DeviceContext::Row(int y) {
    cairo_surface_t* s = TargetSurface();
    return reinterpret_cast<Pixel*>(cairo_image_surface_get_data(s) +
                                    static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(s));
}

std::ptrdiff_t DeviceContext::Stride() const {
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
        cairo_surface_flush(s);
    }
}

void DeviceContext::EndPixels() {
    if (memory_) {
        if (state_.bitmap) {
            state_.bitmap->Drawn();
        }
        return;
    }
    if (surface_ != nullptr) {
        cairo_surface_mark_dirty(surface_);
    }
    if (changed_ && dirty_.right > dirty_.left && dirty_.bottom > dirty_.top) {
        changed_(dirty_);
    }
    dirty_ = RECT{0, 0, 0, 0};
}

void DeviceContext::Touch(const RECT& area) {
    Grow(dirty_, area);
}

POINT DeviceContext::ToSurface(LONG x, LONG y) const {
    return POINT{x - state_.windowOrg.x + state_.viewportOrg.x + origin_.x,
                 y - state_.windowOrg.y + state_.viewportOrg.y + origin_.y};
}

RECT DeviceContext::ToSurface(const RECT& logical) const {
    POINT a = ToSurface(logical.left, logical.top);
    POINT b = ToSurface(logical.right, logical.bottom);
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

const Region& DeviceContext::EffectiveClip() {
    if (clipValid_) {
        return effective_;
    }
    Region bounds(0, 0, Width(), Height());
    if (screen_) {
        effective_ = Region();
    } else if (memory_) {
        effective_ = bounds;
    } else {
        effective_ = baseClip_.Intersect(bounds);
    }
    if (state_.clip) {
        Region clip = *state_.clip;
        clip.Offset(origin_.x, origin_.y);
        effective_ = effective_.Intersect(clip);
    }
    clipValid_ = true;
    return effective_;
}

int DeviceContext::ClipBox(RECT* logical) {
    const Region& clip = EffectiveClip();
    RECT box = clip.Box();
    LONG dx = origin_.x + state_.viewportOrg.x - state_.windowOrg.x;
    LONG dy = origin_.y + state_.viewportOrg.y - state_.windowOrg.y;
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

std::shared_ptr<Brush> DeviceContext::CurrentBrush() const {
    if (StockObjects::Instance().IsDcBrush(state_.brush.get())) {
        return Brush::Solid(state_.dcBrushColor);
    }
    return state_.brush;
}

std::shared_ptr<Pen> DeviceContext::CurrentPen() const {
    if (StockObjects::Instance().IsDcPen(state_.pen.get())) {
        return std::make_shared<Pen>(PS_SOLID, 0, state_.dcPenColor);
    }
    return state_.pen;
}

Pixel DeviceContext::BrushPixel(const Brush* brush, LONG x, LONG y, bool& skip) const {
    skip = false;
    switch (brush->style) {
    case BS_SOLID:
        return TargetPixel(brush->color);
    case BS_HATCHED: {
        LONG px = Mod(x - state_.brushOrg.x - origin_.x, 8);
        LONG py = Mod(y - state_.brushOrg.y - origin_.y, 8);
        int hatch = std::clamp(brush->hatch, 0, 5);
        if (kHatches[hatch][py] & (0x80 >> px)) {
            return TargetPixel(brush->color);
        }
        skip = state_.bkMode == TRANSPARENT;
        return TargetPixel(state_.bkColor);
    }
    case BS_PATTERN: {
        Bitmap& pattern = *brush->pattern;
        LONG px = Mod(x - state_.brushOrg.x - origin_.x, pattern.Width());
        LONG py = Mod(y - state_.brushOrg.y - origin_.y, pattern.Height());
        Pixel p = pattern.Row(static_cast<int>(py))[px] | kOpaque;
        if (brush->monoPattern) {
            return TargetPixel((p & kRgbMask) ? state_.bkColor : state_.textColor);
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
    if (brush->style == BS_PATTERN && !brush->pattern) {
        return;
    }
    Region target = area.Intersect(EffectiveClip());
    if (target.IsEmpty()) {
        return;
    }
    BeginPixels();
    Pixel* const base = Row(0);
    const std::ptrdiff_t stride = Stride();
    if (brush->style == BS_SOLID && rop3 == 0xF0) {
        // One colour copied: whole rectangles at once, with the stores cairo's own fills use.
        const Pixel p = TargetPixel(brush->color) | kOpaque;
        for (const RECT& r : target.Rects()) {
            if (!pixman_fill(reinterpret_cast<std::uint32_t*>(base), static_cast<int>(stride), 32,
                             static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right - r.left),
                             static_cast<int>(r.bottom - r.top), p)) {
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
                if (rop3 == 0x55) {
                    for (LONG x = r.left; x < r.right; ++x) {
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
                    Pixel p = BrushPixel(brush, x, y, skip);
                    if (!skip) {
                        row[x] = ApplyRop3(rop3, p, 0, row[x]) | kOpaque;
                    }
                }
            }
        }
    }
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
    Grow(dirty_, target.Box());
    EndPixels();
}

void DeviceContext::FillColor(const Region& area, COLORREF color, BYTE rop3) {
    Brush brush;
    brush.style = BS_SOLID;
    brush.color = color;
    FillRegion(area, &brush, rop3);
}

Region DeviceContext::Rasterize(const RECT& bounds, const std::function<void(cairo_t*)>& build) {
    int width = bounds.right - bounds.left;
    int height = bounds.bottom - bounds.top;
    if (width <= 0 || height <= 0 || static_cast<long>(width) * height > Bitmap::kMaxPixels) {
        return Region();
    }
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* cr = cairo_create(mask);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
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
    for (const RECT& r : clip.Rects()) {
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    cairo_clip(cr);
    Grow(dirty_, clip.Box());
    return cr;
}

} // namespace platform::gdi
