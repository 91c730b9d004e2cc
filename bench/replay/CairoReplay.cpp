#include "bench/replay/CairoReplay.h"

#include <pango/pangocairo.h>

#include <algorithm>

namespace bench {

using platform::gdi::DrawOperation;

namespace {

// Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xFF8000 becomes 1.0, 0.502, 0.
void SetColour(cairo_t* cr, platform::gdi::Pixel p) {
    cairo_set_source_rgb(cr, ((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, (p & 0xFF) / 255.0);
}

void AddRects(cairo_t* cr, const std::vector<RECT>& rects) {
    for (const RECT& r : rects) {
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
}

} // namespace

CairoReplay::~CairoReplay() {
    Clear();
}

void CairoReplay::Clear() {
    for (auto& [key, target] : m_targets) {
        cairo_destroy(target.cr);
        cairo_surface_destroy(target.surface);
    }
    for (auto& [size, source] : m_sources) {
        cairo_surface_destroy(source);
    }
    for (auto& [name, font] : m_fonts) {
        pango_font_description_free(font);
    }
    m_targets.clear();
    m_sources.clear();
    m_fonts.clear();
    m_operations.clear();
}

// Clearing first matters because targets are found by address alone: a surface left from an
// earlier recording could have another size. Operations without a target or with an empty one are
// dropped, so TargetOf gets positive sizes.
void CairoReplay::Record(const std::function<void()>& paint) {
    Clear();
    platform::gdi::SetDrawListener([this](const DrawOperation& op) {
        if (op.target != nullptr && op.targetWidth > 0 && op.targetHeight > 0) {
            m_operations.push_back(op);
        }
    });
    paint();
    platform::gdi::SetDrawListener({});
    Replay();
}

CairoReplay::Target& CairoReplay::TargetOf(const DrawOperation& op) {
    Target& target = m_targets[op.target];
    if (target.surface == nullptr) {
        target.surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, op.targetWidth, op.targetHeight);
        target.cr = cairo_create(target.surface);
    }
    return target;
}

// One surface serves all operations with the same source size. Sizes below 1 are raised to 1 in
// the key and the surface alike, so 0 by 5 shares the 1 by 5 source.
cairo_surface_t* CairoReplay::SourceOf(int width, int height) {
    cairo_surface_t*& source = m_sources[{std::max(1, width), std::max(1, height)}];
    if (source == nullptr) {
        source = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height));
        cairo_t* cr = cairo_create(source);
        cairo_set_source_rgba(cr, 0.5, 0.25, 0.75, 0.5); // partly transparent: a blend does its arithmetic
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    return source;
}

const PangoFontDescription* CairoReplay::FontOf(const std::string& description) {
    PangoFontDescription*& font = m_fonts[description];
    if (font == nullptr) {
        font = pango_font_description_from_string(description.c_str());
    }
    return font;
}

void CairoReplay::Replay() {
    for (const DrawOperation& op : m_operations) {
        cairo_t* cr = TargetOf(op).cr;
        // Operations on one target share its context, so the save and restore keep an operator or
        // a text clip from reaching the next one.
        cairo_save(cr);
        switch (op.kind) {
        case DrawOperation::Kind::Fill:
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            SetColour(cr, op.colour);
            AddRects(cr, op.rects);
            cairo_fill(cr);
            break;
        case DrawOperation::Kind::Copy:
        case DrawOperation::Kind::Blend:
            cairo_set_operator(cr, op.kind == DrawOperation::Kind::Copy ? CAIRO_OPERATOR_SOURCE
                                                                        : CAIRO_OPERATOR_OVER);
            // The offset places the source's origin in target coordinates; the rectangles then
            // choose which pixels are written.
            cairo_set_source_surface(cr, SourceOf(op.sourceWidth, op.sourceHeight), op.offsetX, op.offsetY);
            AddRects(cr, op.rects);
            cairo_fill(cr);
            break;
        case DrawOperation::Kind::Text: {
            AddRects(cr, op.rects);
            cairo_clip(cr);
            SetColour(cr, op.colour);
            PangoLayout* layout = pango_cairo_create_layout(cr);
            pango_layout_set_font_description(layout, FontOf(op.font));
            pango_layout_set_text(layout, op.utf8.data(), static_cast<int>(op.utf8.size()));
            cairo_move_to(cr, op.x, op.y);
            // Draws the first line only, with its baseline starting at the current point. The
            // layout owns the line, so it is released afterwards.
            pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout, 0));
            g_object_unref(layout);
            break;
        }
        }
        cairo_restore(cr);
    }
    // Completes any pending drawing, so that its cost falls within the replay's time.
    for (auto& [key, target] : m_targets) {
        cairo_surface_flush(target.surface);
    }
}

} // namespace bench
