/*
 * Creates fonts, and draws and measures GBK text with the font selected in a device. Each drawing
 * or extent call resolves the device, wraps the bytes in a view with TextOf and builds a
 * TextLayout, which supplies the line and character extents. DrawText and ExtTextOut differ in how
 * they place the text, then both hand the layout to DrawLayout in surface coordinates. Colours,
 * background mode, alignment and current position are read from the device's state, and ExtTextOut
 * may advance that position.
 */
#include "platform/gdi/GdiText.h"

#include "platform/base/Gbk.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/ObjectTable.h"
#include "platform/gdi/TextLayout.h"

#include <algorithm>
#include <cstring>

using platform::gdi::DeviceContext;
using platform::gdi::DeviceOf;
using platform::gdi::Font;
using platform::gdi::ObjectTable;
using platform::gdi::Region;
using platform::gdi::TextLayout;

namespace {

// Null text is empty whatever the count. A count of 0 or more is taken as it stands, without
// looking for a terminator. The view does not own the bytes, so the caller's text must outlive it.
std::string_view TextOf(LPCSTR text, int count) {
    if (text == nullptr) {
        return {};
    }
    return count < 0 ? std::string_view(text) : std::string_view(text, static_cast<std::size_t>(count));
}

void SetSource(cairo_t* cr, COLORREF color) {
    // Cairo takes channels from 0 to 1, so 255 becomes 1.0 and 51 becomes 0.2.
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

// Fills a surface rectangle with the background colour, inside the device's clip.
void FillBackground(DeviceContext& dc, const RECT& surfaceRect) {
    dc.FillColor(Region(surfaceRect), dc.S().bkColor, 0xF0);
}

// Draws the lines of a layout with the top left of its box at surface point (x, y), each line
// placed by `alignment` within `width` (0 left, 1 centre, 2 right).
void DrawLayout(DeviceContext& dc, const TextLayout& layout, int x, int y, int width, int alignment,
                const RECT* clip, bool opaque) {
    // All backgrounds are filled before any glyph is drawn; line by line, the box of one line
    // could cover parts of its neighbour that reach into it.
    for (int i = 0; i < layout.LineCount(); ++i) {
        int lx, lw, lt, lh;
        layout.LineExtent(i, lx, lw, lt, lh);
        // In a width of 100, a line of 40 starts at 30 when centred and at 60 when right aligned.
        // A line wider than the width gets a negative offset: 140 centred starts at -20 and sticks
        // out on both sides.
        int offset = alignment == 1 ? (width - lw) / 2 : alignment == 2 ? width - lw : 0;
        if (opaque) {
            RECT box{x + offset, y + lt, x + offset + lw, y + lt + lh};
            // The cairo clip set further down applies only to the glyphs, so the boxes are cut to
            // the rectangle by hand.
            if (clip != nullptr) {
                box.left = std::max(box.left, clip->left);
                box.top = std::max(box.top, clip->top);
                box.right = std::min(box.right, clip->right);
                box.bottom = std::min(box.bottom, clip->bottom);
            }
            FillBackground(dc, box);
        }
    }
    cairo_t* cr = dc.NewCairo();
    if (clip != nullptr) {
        cairo_rectangle(cr, clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top);
        cairo_clip(cr);
    }
    SetSource(cr, dc.S().textColor);
    for (int i = 0; i < layout.LineCount(); ++i) {
        int lx, lw, lt, lh;
        layout.LineExtent(i, lx, lw, lt, lh);
        // Must match the offset used for the boxes above, or text and background drift apart.
        int offset = alignment == 1 ? (width - lw) / 2 : alignment == 2 ? width - lw : 0;
        layout.DrawLine(cr, i, x + offset, y + lt);
    }
    cairo_destroy(cr);
    dc.EndPixels();
}

} // namespace

HFONT CreateFontIndirect(const LOGFONT* font) {
    return font ? ObjectTable::Instance().AddAs<HFONT>(std::make_shared<Font>(*font)) : nullptr;
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // The LOGFONT fields are single bytes, so the casts keep only the low eight bits of each
    // argument.
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    platform::CopyGbk(lf.lfFaceName, face ? face : "");
    return CreateFontIndirect(&lf);
}

// The format flags become layout options, the layout measures the text, and then DT_CALCRECT
// writes the size back into `rect` and draws nothing, while other calls place and draw the same
// layout.
int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
    auto dcp = DeviceOf(hdc);
    if (!dcp || rect == nullptr) {
        return 0;
    }
    DeviceContext& dc = *dcp;
    const Font& font = *dc.S().font;
    std::string_view gbk = TextOf(text, count);
    // A rectangle with swapped edges counts as zero wide or high instead of passing negative sizes
    // on.
    int width = std::max(0L, static_cast<long>(rect->right - rect->left));
    int height = std::max(0L, static_cast<long>(rect->bottom - rect->top));

    TextLayout::Options options;
    // DT_NOPREFIX overrides DT_HIDEPREFIX, and at most one of the two prefix options is ever set.
    options.prefixes = !(format & DT_NOPREFIX) && !(format & DT_HIDEPREFIX);
    options.hidePrefixes = !(format & DT_NOPREFIX) && (format & DT_HIDEPREFIX);
    options.singleLine = (format & DT_SINGLELINE) != 0;
    // DT_SINGLELINE wins over DT_WORDBREAK.
    bool wordBreak = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
    if (wordBreak) {
        options.wrapWidth = width;
    }
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) {
        options.ellipsizeWidth = width;
        options.pathEllipsis = (format & DT_PATH_ELLIPSIS) != 0;
        // No limit is set while measuring, so DT_CALCRECT is not held to the height of the
        // rectangle passed in.
        if (wordBreak && !(format & DT_CALCRECT)) {
            options.maxHeight = height; // the last line that fits ends with the ellipsis
        }
    }
    if (format & DT_EXPANDTABS) {
        // An average character width of 7 puts the tab width at 56.
        options.tabWidth = 8 * font.Metrics().tmAveCharWidth;
    }
    TextLayout layout(font, gbk, options);
    // Text without lines still counts as one line of the font, so measuring it does not give a
    // height of 0.
    int textHeight = layout.LineCount() == 0 ? font.Metrics().tmHeight : layout.Height();
    if (options.singleLine && layout.LineCount() > 0) {
        textHeight = std::max<int>(textHeight, font.Metrics().tmHeight);
    }
    if (format & DT_EDITCONTROL) {
        // An edit control shows only whole lines.
        int line = std::max<int>(1, font.Metrics().tmHeight);
        // With lines of 16 and a rectangle 40 high, a text height of 70 becomes 40 / 16 * 16 = 32.
        // Requiring room for one line keeps the result from falling to 0.
        if (wordBreak && textHeight > height && height >= line) {
            textHeight = height / line * line;
        }
    }

    if (format & DT_CALCRECT) {
        // The top left corner stays; the right and bottom edges may move either way, as the old
        // size is replaced.
        rect->right = rect->left + layout.Width();
        rect->bottom = rect->top + textHeight;
        return textHeight;
    }

    RECT s = dc.ToSurface(*rect);
    int y = s.top;
    // Vertical placement applies to single lines only. With the top at 10, a height of 40 and text
    // 16 high, DT_VCENTER gives y = 10 + 24 / 2 = 22.
    if (options.singleLine) {
        if (format & DT_VCENTER) {
            y = s.top + (height - textHeight) / 2;
        } else if (format & DT_BOTTOM) {
            y = s.bottom - textHeight;
        }
    }
    // DT_CENTER wins if DT_RIGHT is given too.
    int alignment = (format & DT_CENTER) ? 1 : (format & DT_RIGHT) ? 2 : 0;
    DrawLayout(dc, layout, s.left, y, width, alignment, (format & DT_NOCLIP) ? nullptr : &s,
               dc.S().bkMode == OPAQUE);
    // For text placed vertically, the result runs from the rectangle's top to the text's bottom:
    // with y at 22, the top at 10 and a height of 16, it is 28.
    if (options.singleLine && (format & (DT_VCENTER | DT_BOTTOM))) {
        return y - s.top + textHeight;
    }
    return textHeight;
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const INT* dx) {
    (void)dx; // characters are placed by the font's own advances
    auto dcp = DeviceOf(hdc);
    if (!dcp) {
        return FALSE;
    }
    DeviceContext& dc = *dcp;
    const Font& font = *dc.S().font;
    RECT clip{};
    if (rect != nullptr) {
        clip = dc.ToSurface(*rect);
        // The fill comes before the test for empty text, so a call with no text can still paint
        // the rectangle.
        if (options & ETO_OPAQUE) {
            FillBackground(dc, clip);
        }
    }
    std::string_view gbk = TextOf(text, static_cast<int>(count));
    if (gbk.empty()) {
        return TRUE;
    }
    TextLayout::Options layoutOptions;
    TextLayout layout(font, gbk, layoutOptions);
    UINT align = dc.S().textAlign;
    // With TA_UPDATECP the device's current position replaces x and y.
    POINT at = (align & TA_UPDATECP) ? dc.S().position : POINT{x, y};
    POINT p = dc.ToSurface(at.x, at.y);
    int w = layout.Width();
    int left = p.x;
    // TA_CENTER (6) contains the bit of TA_RIGHT (2), so the whole value is compared, and first; a
    // plain bit test would take right aligned text for centred. TA_BASELINE (24) and TA_BOTTOM (8)
    // below are related in the same way.
    if ((align & TA_CENTER) == TA_CENTER) {
        left -= w / 2;
    } else if (align & TA_RIGHT) {
        left -= w;
    }
    int top = p.y;
    if ((align & TA_BASELINE) == TA_BASELINE) {
        top -= layout.Baseline();
    } else if (align & TA_BOTTOM) {
        top -= layout.Height();
    }
    bool opaque = dc.S().bkMode == OPAQUE && !(options & ETO_OPAQUE);
    // `left` already includes the horizontal alignment, hence alignment 0 with the text's own
    // width.
    DrawLayout(dc, layout, left, top, w, 0, (options & ETO_CLIPPED) && rect ? &clip : nullptr, opaque);
    if (align & TA_UPDATECP) {
        // The position follows the side on which the text was laid: right by its width for left
        // alignment, left by it for right alignment, and not at all when centred.
        dc.S().position.x += ((align & TA_CENTER) == TA_CENTER) ? 0 : (align & TA_RIGHT) ? -w : w;
    }
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
    // A negative count does not mean terminated text here, unlike in DrawText; it would turn into
    // a huge number in the cast to UINT.
    if (count < 0) {
        return FALSE;
    }
    return ExtTextOut(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, LPSIZE size) {
    auto dc = DeviceOf(hdc);
    if (!dc || size == nullptr || count < 0) {
        return FALSE;
    }
    TextLayout layout(*dc->S().font, TextOf(text, count), TextLayout::Options{});
    size->cx = layout.Width();
    // The height is the font's, not the layout's, so it does not depend on the text.
    size->cy = dc->S().font->Metrics().tmHeight;
    return TRUE;
}

BOOL GetTextExtentExPoint(HDC hdc, LPCSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size) {
    auto dc = DeviceOf(hdc);
    if (!dc || count < 0) {
        return FALSE;
    }
    TextLayout layout(*dc->S().font, TextOf(text, count), TextLayout::Options{});
    std::vector<int> edges;
    std::vector<int> ends;
    // For character i, `edges` holds the extent up to its end and `ends` the byte index just after
    // it.
    layout.CharacterEdges(edges, ends);
    int fitted = 0;
    int previousEnd = 0;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        // Both bytes of a double-byte character get the extent after the character.
        for (int b = previousEnd; b < ends[i]; ++b) {
            if (dx != nullptr) {
                dx[b] = edges[i];
            }
        }
        // With edges 8, 24, 32, ends 1, 3, 4 and a limit of 25, `fitted` ends at 3, so a
        // double-byte character is never split. The loop goes on past the limit because `dx` is
        // filled for the characters beyond it too.
        if (maxExtent >= 0 && edges[i] <= maxExtent) {
            fitted = ends[i];
        }
        previousEnd = ends[i];
    }
    if (fit != nullptr) {
        *fit = maxExtent < 0 ? count : fitted;
    }
    if (size != nullptr) {
        size->cx = layout.Width();
        size->cy = dc->S().font->Metrics().tmHeight;
    }
    return TRUE;
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC metrics) {
    auto dc = DeviceOf(hdc);
    if (!dc || metrics == nullptr) {
        return FALSE;
    }
    *metrics = dc->S().font->Metrics();
    return TRUE;
}

int GetTextFace(HDC hdc, int count, LPSTR face) {
    auto dc = DeviceOf(hdc);
    if (!dc) {
        return 0;
    }
    const char* name = dc->S().font->Log().lfFaceName;
    // A null buffer asks for the size, which counts the terminator.
    if (face == nullptr) {
        return static_cast<int>(std::strlen(name)) + 1;
    }
    if (count <= 0) {
        return 0;
    }
    return static_cast<int>(platform::CopyGbk(face, static_cast<std::size_t>(count), name));
}
