#pragma once
// The GDI object behind an HBRUSH: a solid colour, nothing, a hatch, or a pattern bitmap tiled
// from the device's brush origin.

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/GdiTypes.h"

#include <memory>

namespace platform::gdi {

class Brush : public GdiObject {
public:
    static std::shared_ptr<Brush> Solid(COLORREF color);
    static std::shared_ptr<Brush> Null();
    static std::shared_ptr<Brush> Hatched(int hatch, COLORREF color);
    // The brush keeps a copy of the pattern, so the bitmap may be deleted.
    static std::shared_ptr<Brush> Pattern(Bitmap& bitmap);

    DWORD Type() const override { return OBJ_BRUSH; }
    int Describe(int size, void* buffer) const override;

    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    // For BS_PATTERN: the pattern's pixels; a 1-bit pattern draws its 0 bits in the device's text
    // colour and its 1 bits in its background colour.
    std::shared_ptr<Bitmap> pattern;
    bool monoPattern = false;
};

} // namespace platform::gdi
