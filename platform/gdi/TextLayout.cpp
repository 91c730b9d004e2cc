/*
 * Turns GBK text into a Pango layout that can be measured and drawn line by line. The constructor
 * does the conversion, handling '&' prefixes and line breaks, and records for each character where
 * it ends in GBK and in UTF-8. Pango works in UTF-8 byte offsets while callers count GBK bytes,
 * and CharacterEdges uses the two lists to translate. DrawLine also reports what it drew when a
 * draw listener is present.
 */
#include "platform/gdi/TextLayout.h"

#include "platform/gdi/DrawRecording.h"

#include "platform/base/Gbk.h"

#include <pango/pangocairo.h>

namespace platform::gdi {

namespace {

// The length of the GBK character starting at `i`.
std::size_t CharLength(std::string_view text, std::size_t i) {
    // A lead byte at the end of the text, or before a byte that cannot be a trail byte, counts as
    // one byte. The byte after it is then read afresh, so a line break following a stray lead byte
    // still works.
    if (IsGbkLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
        unsigned char trail = static_cast<unsigned char>(text[i + 1]);
        if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) {
            return 2;
        }
    }
    return 1;
}

} // namespace

// m_gbkEnds and m_utf8Ends must grow together, one entry each per recorded character. With
// prefixes on, "&Open" records 'O' as ending at GBK byte 2 and UTF-8 byte 1.
TextLayout::TextLayout(const Font& font, std::string_view gbk, const Options& options) {
    PangoAttrList* attrs = pango_attr_list_new();
    const LOGFONT& lf = font.Log();
    // Without a range of their own these attributes cover the whole text, unlike the mnemonic
    // underline below.
    if (lf.lfUnderline) {
        pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    }
    if (lf.lfStrikeOut) {
        pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    }
    // Convert character by character, keeping where each one ends in both encodings.
    std::size_t i = 0;
    while (i < gbk.size()) {
        char c = gbk[i];
        if ((options.prefixes || options.hidePrefixes) && c == '&') {
            if (i + 1 >= gbk.size()) {
                break; // a trailing '&' shows nothing
            }
            if (gbk[i + 1] != '&') {
                // The next character is the mnemonic.
                ++i;
                std::size_t n = CharLength(gbk, i);
                std::size_t start = m_utf8.size();
                m_utf8 += GbkToUtf8(gbk.substr(i, n));
                if (!options.hidePrefixes) {
                    PangoAttribute* under = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
                    // The range is in UTF-8 bytes: in "文&A" the 'A' is underlined from 3 to 4, as
                    // "文" takes three bytes.
                    under->start_index = static_cast<guint>(start);
                    under->end_index = static_cast<guint>(m_utf8.size());
                    pango_attr_list_insert(attrs, under);
                }
                i += n;
                m_gbkEnds.push_back(static_cast<int>(i));
                m_utf8Ends.push_back(static_cast<int>(m_utf8.size()));
                continue;
            }
            // The recorded end then covers both bytes: "a&&b" gives GBK ends 1, 3, 4 and UTF-8
            // ends 1, 2, 3.
            ++i; // "&&" is one '&'
        }
        std::size_t n = CharLength(gbk, i);
        if (c == '\r' || c == '\n') {
            // A dropped break gets no entry, so "ab\ncd" has the GBK ends 1, 2, 4, 5.
            if (options.singleLine) {
                i += n;
                continue;
            }
            // "\r\n" and a lone '\r' are line breaks, like '\n'.
            if (c == '\r' && i + 1 < gbk.size() && gbk[i + 1] == '\n') {
                ++i;
            }
            m_utf8 += '\n';
        } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
            // Other control characters draw nothing.
        } else {
            m_utf8 += GbkToUtf8(gbk.substr(i, n));
        }
        i += n;
        // A control character that draws nothing is recorded too, with its UTF-8 end unchanged, so
        // its byte still counts in the GBK offsets.
        m_gbkEnds.push_back(static_cast<int>(i));
        m_utf8Ends.push_back(static_cast<int>(m_utf8.size()));
    }

    m_layout = pango_layout_new(TextContext());
    pango_layout_set_font_description(m_layout, font.Description());
    pango_layout_set_text(m_layout, m_utf8.data(), static_cast<int>(m_utf8.size()));
    pango_layout_set_attributes(m_layout, attrs);
    // The layout holds its own reference to the list, so this one can go.
    pango_attr_list_unref(attrs);
    pango_layout_set_single_paragraph_mode(m_layout, options.singleLine ? TRUE : FALSE);
    if (options.wrapWidth >= 0) {
        // Pango measures in 1/1024 pixel, so 100 becomes 102400. The lower bound of one pixel
        // turns a width of 0 into a very narrow layout.
        pango_layout_set_width(m_layout, std::max(1, options.wrapWidth) * PANGO_SCALE);
        pango_layout_set_wrap(m_layout, PANGO_WRAP_WORD_CHAR);
    }
    if (options.ellipsizeWidth >= 0) {
        // When wrapping is on, its width stays in force and ellipsizeWidth merely switches the
        // ellipsis on.
        if (options.wrapWidth < 0) {
            pango_layout_set_width(m_layout, std::max(1, options.ellipsizeWidth) * PANGO_SCALE);
        }
        pango_layout_set_ellipsize(m_layout,
                                   options.pathEllipsis ? PANGO_ELLIPSIZE_MIDDLE : PANGO_ELLIPSIZE_END);
        // A positive height limits the layout as a whole, while a negative one counts lines per
        // paragraph. Multi-line text that wraps without a maxHeight takes the second branch.
        if (options.wrapWidth >= 0 && options.maxHeight >= 0) {
            pango_layout_set_height(m_layout, std::max(1, options.maxHeight) * PANGO_SCALE);
        } else if (!options.singleLine) {
            pango_layout_set_height(m_layout, -1); // each paragraph its own line, each ellipsized
        }
    }
    if (options.tabWidth > 0) {
        PangoTabArray* tabs = pango_tab_array_new(1, TRUE);
        // The array was created with positions in pixels, so no scaling here. Pango repeats the
        // distance for later tabs, so one stop is enough.
        pango_tab_array_set_tab(tabs, 0, PANGO_TAB_LEFT, options.tabWidth);
        pango_layout_set_tabs(m_layout, tabs);
        pango_tab_array_free(tabs);
    }
}

TextLayout::~TextLayout() {
    g_object_unref(m_layout);
}

int TextLayout::LineCount() const {
    // Pango reports one line even for empty text.
    return m_utf8.empty() ? 0 : pango_layout_get_line_count(m_layout);
}

void TextLayout::LineExtent(int line, int& x, int& width, int& top, int& height) const {
    PangoLayoutIter* iter = pango_layout_get_iter(m_layout);
    // Stops at the last line when `line` is too large, so that line's extent is returned.
    for (int i = 0; i < line && pango_layout_iter_next_line(iter); ++i) {
    }
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    pango_extents_to_pixels(&logical, nullptr);
    pango_layout_iter_free(iter);
    x = logical.x;
    width = logical.width;
    top = logical.y;
    height = logical.height;
}

int TextLayout::Width() const {
    PangoRectangle logical;
    pango_layout_get_pixel_extents(m_layout, nullptr, &logical);
    return m_utf8.empty() ? 0 : logical.width;
}

// Empty text still has the height of one line here, although LineCount and Width give 0 for it.
int TextLayout::Height() const {
    PangoRectangle logical;
    pango_layout_get_pixel_extents(m_layout, nullptr, &logical);
    return logical.height;
}

int TextLayout::Baseline() const {
    // This is the first line's baseline, measured from the top of the layout.
    return PANGO_PIXELS(pango_layout_get_baseline(m_layout));
}

void TextLayout::DrawLine(cairo_t* cr, int line, double x, double y) const {
    PangoLayoutIter* iter = pango_layout_get_iter(m_layout);
    for (int i = 0; i < line && pango_layout_iter_next_line(iter); ++i) {
    }
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    int baseline = pango_layout_iter_get_baseline(iter);
    PangoLayoutLine* l = pango_layout_iter_get_line_readonly(iter);
    // Pango draws from the baseline's start, not from the top left. A line with its top at 16 and
    // its baseline at 29 is drawn at y + 13, and subtracting logical.x cancels the line's own
    // offset.
    cairo_move_to(cr, x - PANGO_PIXELS(logical.x), y + PANGO_PIXELS(baseline - logical.y));
    pango_cairo_show_layout_line(cr, l);
    if (DrawListened()) {
        TellLine(cr, l, x - PANGO_PIXELS(logical.x), y + PANGO_PIXELS(baseline - logical.y));
    }
    pango_layout_iter_free(iter);
}

// Gathers the target, clip, colour, font and text from the cairo context and the layout, so it
// must run before either changes.
void TextLayout::TellLine(cairo_t* cr, PangoLayoutLine* line, double x, double y) const {
    DrawOperation op;
    op.kind = DrawOperation::Kind::Text;
    cairo_surface_t* target = cairo_get_target(cr);
    op.target = cairo_image_surface_get_data(target);
    op.targetWidth = cairo_image_surface_get_width(target);
    op.targetHeight = cairo_image_surface_get_height(target);
    if (cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr); clip != nullptr) {
        // Cairo returns a failure status when the clip cannot be given as rectangles; `rects` then
        // stays empty. The list has to be destroyed in either case.
        for (int i = 0; clip->status == CAIRO_STATUS_SUCCESS && i < clip->num_rectangles; ++i) {
            const cairo_rectangle_t& r = clip->rectangles[i];
            op.rects.push_back(RECT{static_cast<LONG>(r.x), static_cast<LONG>(r.y),
                                    static_cast<LONG>(r.x + r.width), static_cast<LONG>(r.y + r.height)});
        }
        cairo_rectangle_list_destroy(clip);
    }
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    // If the source is not a plain colour, cairo leaves these values alone and black is reported.
    // Alpha is read but not passed on.
    cairo_pattern_get_rgba(cairo_get_source(cr), &red, &green, &blue, &alpha);
    op.colour = kOpaque | static_cast<Pixel>(red * 255) << 16 | static_cast<Pixel>(green * 255) << 8 |
                static_cast<Pixel>(blue * 255);
    if (const PangoFontDescription* font = pango_layout_get_font_description(m_layout); font != nullptr) {
        char* description = pango_font_description_to_string(font);
        op.font = description;
        g_free(description);
    }
    // Pango gives a line's start and length in UTF-8 bytes, which is why they index m_utf8
    // directly.
    op.utf8 =
        m_utf8.substr(static_cast<std::size_t>(line->start_index), static_cast<std::size_t>(line->length));
    op.x = x;
    op.y = y;
    TellDrawn(op);
}

// The two results run in parallel: bytes[i] is the GBK length of the text up to the edge at
// edges[i].
void TextLayout::CharacterEdges(std::vector<int>& edges, std::vector<int>& bytes) const {
    edges.clear();
    bytes = m_gbkEnds;
    for (int end : m_utf8Ends) {
        PangoRectangle pos;
        // The leading edge of the character after this one is this one's trailing edge.
        if (end >= static_cast<int>(m_utf8.size())) {
            // No character follows the end of the text, so the right side of the layout's logical
            // box stands in for the next leading edge.
            PangoRectangle logical;
            pango_layout_get_extents(m_layout, nullptr, &logical);
            edges.push_back(PANGO_PIXELS(logical.x + logical.width));
            continue;
        }
        pango_layout_index_to_pos(m_layout, end, &pos);
        edges.push_back(PANGO_PIXELS(pos.x));
    }
}

} // namespace platform::gdi
