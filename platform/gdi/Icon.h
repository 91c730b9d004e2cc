#pragma once
// The object behind an HICON or HCURSOR: a 32-bit image with premultiplied alpha (made from a
// colour bitmap and a mask, or decoded from an icon file), and the hot spot of a cursor.

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GdiObject.h"

#include <memory>

namespace platform::gdi {

class Icon : public GdiObject {
public:
    // Windows reports no GDI object type for an icon.
    DWORD Type() const override { return 0; }

    // From a colour bitmap (may be null) and a 1-bit mask: where the mask is 1 the icon is
    // transparent; a colour bitmap with alpha keeps its alpha; without a colour bitmap, the mask is
    // twice as high, its lower half the image (black and white).
    static std::shared_ptr<Icon> FromBitmaps(Bitmap* color, Bitmap& mask, bool isIcon, POINT hotspot);
    // From a 32-bit image with premultiplied alpha, scaled to `width` by `height` when those are
    // not 0.
    static std::shared_ptr<Icon> FromImage(Bitmap& image, int width, int height, bool isIcon, POINT hotspot);

    std::shared_ptr<Bitmap> image;
    bool isIcon = true;
    POINT hotspot{0, 0};
};

// The icon an HICON names, or null.
std::shared_ptr<Icon> IconOf(HICON icon);

} // namespace platform::gdi
