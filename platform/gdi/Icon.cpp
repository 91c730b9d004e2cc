/*
 * Turns GDI bitmaps into icon objects and looks icons up by handle. Both builders allocate a fresh
 * alpha bitmap, fill it with premultiplied pixels, call Drawn() once the writing is finished and
 * only then hand the image to a new Icon. A null result means the sizes do not fit or the bitmap
 * could not be created.
 */
#include "platform/gdi/Icon.h"

#include "platform/gdi/ObjectTable.h"

namespace platform::gdi {

// Get casts dynamically, so a handle that names another kind of object gives null, as an unknown
// one does.
std::shared_ptr<Icon> IconOf(HICON icon) {
    return ObjectTable::Instance().Get<Icon>(icon);
}

std::shared_ptr<Icon> Icon::FromBitmaps(Bitmap* color, Bitmap& mask, bool isIcon, POINT hotspot) {
    int width = mask.Width();
    // Without a colour bitmap a 32 by 64 mask makes a 32 by 32 icon: rows 0 to 31 are the mask,
    // rows 32 to 63 the picture.
    int height = color ? mask.Height() : mask.Height() / 2;
    if (color && (color->Width() != width || color->Height() < height)) {
        return nullptr;
    }
    auto image = Bitmap::CreateWithAlpha(width, height);
    if (!image) {
        return nullptr;
    }
    mask.Surface();
    bool colorAlpha = false;
    if (color && color->HasAlpha()) {
        color->Surface();
        // A 32-bit colour bitmap carries its own transparency when its alpha varies; all zero (as
        // GDI leaves it) or all opaque (as drawing here leaves it) means the mask decides.
        bool someClear = false;
        bool someSet = false;
        for (int y = 0; y < height; ++y) {
            const Pixel* row = color->Row(y);
            for (int x = 0; x < width; ++x) {
                unsigned a = row[x] >> 24;
                someClear = someClear || a < 255;
                someSet = someSet || a > 0;
            }
        }
        colorAlpha = someClear && someSet;
    } else if (color) {
        color->Surface();
    }
    image->Surface();
    for (int y = 0; y < height; ++y) {
        const Pixel* andRow = mask.Row(y);
        const Pixel* xorRow = color ? color->Row(y) : mask.Row(y + height);
        Pixel* out = image->Row(y);
        for (int x = 0; x < width; ++x) {
            bool transparent = (andRow[x] & kRgbMask) != 0;
            Pixel c = xorRow[x];
            // A masked pixel becomes 0 even when the colour has alpha. Otherwise alpha 128 with
            // red 200 stores red 200 * 128 / 255 = 100.
            if (colorAlpha && !transparent) {
                unsigned a = c >> 24;
                // Icon colours carry straight alpha: premultiply.
                out[x] = (a << 24) | ((((c >> 16) & 0xFF) * a / 255) << 16) |
                         ((((c >> 8) & 0xFF) * a / 255) << 8) | ((c & 0xFF) * a / 255);
            } else {
                out[x] = transparent ? 0 : (c | kOpaque);
            }
        }
    }
    image->Drawn();
    auto icon = std::make_shared<Icon>();
    icon->image = image;
    icon->isIcon = isIcon;
    icon->hotspot = hotspot;
    return icon;
}

std::shared_ptr<Icon> Icon::FromImage(Bitmap& source, int width, int height, bool isIcon, POINT hotspot) {
    int w = width > 0 ? width : source.Width();
    int h = height > 0 ? height : source.Height();
    auto image = Bitmap::CreateWithAlpha(w, h);
    if (!image) {
        return nullptr;
    }
    cairo_t* cr = cairo_create(image->Surface());
    // The scale must be set before the source, because cairo fixes the pattern to the
    // transformation in force when the source is set.
    cairo_scale(cr, static_cast<double>(w) / source.Width(), static_cast<double>(h) / source.Height());
    cairo_set_source_surface(cr, source.Surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    image->Drawn();
    auto icon = std::make_shared<Icon>();
    icon->image = image;
    icon->isIcon = isIcon;
    // The hot spot scales with the image.
    icon->hotspot = POINT{hotspot.x * w / source.Width(), hotspot.y * h / source.Height()};
    return icon;
}

} // namespace platform::gdi
