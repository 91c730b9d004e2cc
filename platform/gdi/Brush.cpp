/*
 * Builds the kinds of brush that drawing code selects, each as a shared object whose style says
 * which other fields count, and describes a brush in LOGBRUSH form.
 */
#include "platform/gdi/Brush.h"

#include <cstring>

namespace platform::gdi {

std::shared_ptr<Brush> Brush::Solid(COLORREF color) {
    auto brush = std::make_shared<Brush>();
    brush->style = BS_SOLID;
    // Keeps the three colour bytes and drops the high byte.
    brush->color = color & 0xFFFFFF;
    return brush;
}

std::shared_ptr<Brush> Brush::Null() {
    auto brush = std::make_shared<Brush>();
    brush->style = BS_NULL;
    return brush;
}

std::shared_ptr<Brush> Brush::Hatched(int hatch, COLORREF color) {
    auto brush = std::make_shared<Brush>();
    brush->style = BS_HATCHED;
    brush->hatch = hatch;
    brush->color = color & 0xFFFFFF;
    return brush;
}

// Copies the pixels, so the brush does not depend on the bitmap afterwards. Returns null if the
// copy cannot be created.
std::shared_ptr<Brush> Brush::Pattern(Bitmap& bitmap) {
    auto brush = std::make_shared<Brush>();
    brush->style = BS_PATTERN;
    brush->monoPattern = bitmap.IsMono();
    brush->pattern = Bitmap::CreateDevice(bitmap.Width(), bitmap.Height(), false);
    if (!brush->pattern) {
        return nullptr;
    }
    cairo_surface_t* source = bitmap.Surface();
    cairo_surface_flush(source);
    for (int y = 0; y < bitmap.Height(); ++y) {
        // Goes row by row, at 4 bytes a pixel, so the two surfaces may have different strides.
        std::memcpy(brush->pattern->Row(y), bitmap.Row(y), static_cast<std::size_t>(bitmap.Width()) * 4);
    }
    brush->pattern->Drawn();
    return brush;
}

// A null buffer asks for the size needed; a buffer too small gets 0 and is left untouched.
int Brush::Describe(int size, void* buffer) const {
    if (buffer == nullptr) {
        return sizeof(LOGBRUSH);
    }
    if (size < static_cast<int>(sizeof(LOGBRUSH))) {
        return 0;
    }
    LOGBRUSH lb{style, color, static_cast<ULONG_PTR>(hatch)};
    std::memcpy(buffer, &lb, sizeof lb);
    return sizeof lb;
}

} // namespace platform::gdi
