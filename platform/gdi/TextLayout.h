#pragma once
// A laid-out piece of GBK text in a font: its lines with their extents, drawn through pango. The
// text is converted at this point; a byte that is not GBK becomes a replacement mark.

#include "platform/gdi/Font.h"

#include <cairo.h>
#include <pango/pango.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform::gdi {

class TextLayout {
public:
    struct Options {
        bool prefixes = false;     // '&' underlines the next character, "&&" is '&'
        bool hidePrefixes = false; // '&' is removed without underlining
        bool singleLine = true;    // line breaks are not breaks
        int wrapWidth = -1;        // wrap at word (or, failing that, character) boundaries
        int ellipsizeWidth = -1;   // end with "…" where the text would pass this width
        int maxHeight = -1;        // with wrapping and an ellipsis: lines beyond this height are cut
        bool pathEllipsis = false; // the ellipsis goes in the middle
        int tabWidth = 0;          // pixels between tab stops, 0 for the default
    };

    TextLayout(const Font& font, std::string_view gbk, const Options& options);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    int LineCount() const;
    // A line's logical extent relative to the layout's top left: x offset, width, top and height.
    void LineExtent(int line, int& x, int& width, int& top, int& height) const;
    int Width() const;
    int Height() const;
    int Baseline() const;
    // Draws one line with its logical box's top left at (x, y).
    void DrawLine(cairo_t* cr, int line, double x, double y) const;
    // The x positions after each GBK character (for fitting text into a width); `bytes` receives the
    // GBK byte offset at which each character ends.
    void CharacterEdges(std::vector<int>& edges, std::vector<int>& bytes) const;

private:
    // Tells the draw listener of a line just drawn with its baseline's start at (x, y).
    void TellLine(cairo_t* cr, PangoLayoutLine* line, double x, double y) const;

    PangoLayout* m_layout = nullptr;
    std::string m_utf8;
    std::vector<int> m_gbkEnds;  // per character: GBK byte end offset
    std::vector<int> m_utf8Ends; // per character: UTF-8 byte end offset
};

} // namespace platform::gdi
