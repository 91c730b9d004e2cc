/*
 * Draws the standard icons with cairo instead of loading them from image files. SystemIcon picks a
 * shape by number, paints it on a fresh bitmap with alpha, using Disc and Glyph for the common
 * parts, and wraps the bitmap in a new Icon on each call.
 */
#include "platform/gdi/SystemIcons.h"

#include <cairo.h>

#include <cmath>

namespace platform::gdi {

namespace {

constexpr int kSize = 32;

void Disc(cairo_t* cr, double r, double g, double b) {
    // Centre (16, 16) and radius 15 leave one pixel free on each side.
    cairo_arc(cr, kSize / 2.0, kSize / 2.0, kSize / 2.0 - 1, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_fill(cr);
}

void Glyph(cairo_t* cr, const char* text) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 22);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    // Centres the inked box, not the text origin. With a width of 12 and a bearing of 1 the origin
    // goes to 9, so the ink starts at 10 and ends at 22.
    cairo_move_to(cr, (kSize - extents.width) / 2 - extents.x_bearing,
                  (kSize - extents.height) / 2 - extents.y_bearing);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_show_text(cr, text);
}

} // namespace

std::shared_ptr<Icon> SystemIcon(int id) {
    // Of the numbers let through, 32512 and 32517 have no case of their own and get the window
    // drawing.
    if (id < 32512 || id > 32517) {
        return nullptr;
    }
    auto image = Bitmap::CreateWithAlpha(kSize, kSize);
    cairo_t* cr = cairo_create(image->Surface());
    switch (id) {
    case 32513: // error
        Disc(cr, 0.85, 0.1, 0.1);
        Glyph(cr, "X");
        break;
    case 32514: // question
        Disc(cr, 0.1, 0.35, 0.8);
        Glyph(cr, "?");
        break;
    case 32515: // warning
        cairo_move_to(cr, kSize / 2.0, 1);
        cairo_line_to(cr, kSize - 1, kSize - 2);
        cairo_line_to(cr, 1, kSize - 2);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.95, 0.75, 0.05);
        cairo_fill(cr);
        Glyph(cr, "!");
        break;
    case 32516: // information
        Disc(cr, 0.1, 0.35, 0.8);
        Glyph(cr, "i");
        break;
    default: // application, logo: a window
        cairo_rectangle(cr, 2, 4, kSize - 4, kSize - 8);
        cairo_set_source_rgb(cr, 1, 1, 1);
        // Keeps the path, so that the stroke below outlines the same rectangle.
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // The outline is one pixel wide and centred on x = 2 and y = 4, so its inner edge lies at
        // 2.5 and 4.5, where the caption bar begins.
        cairo_rectangle(cr, 2.5, 4.5, kSize - 5, 5);
        cairo_set_source_rgb(cr, 0.04, 0.14, 0.42);
        cairo_fill(cr);
        break;
    }
    cairo_destroy(cr);
    image->Drawn();
    auto icon = std::make_shared<Icon>();
    icon->image = image;
    return icon;
}

} // namespace platform::gdi
