/*
 * Lays out, paints and hit-tests the text of an EditModel. Lines splits the text into rows of byte
 * offsets; Shown and ShownOffset turn a row into the string drawn and offsets into it, so that
 * password characters measure correctly. Paint stores the row counts, scroll position and caret
 * rectangle that ScrollTo and Scroll later work from. PositionAt and LineMove lay the text out
 * again through Locate and return a text position, leaving the model unchanged.
 */
#include "platform/controls/EditView.h"

#include "platform/base/Gbk.h"
#include "platform/controls/ControlPaint.h"
#include "platform/controls/ControlWindow.h"
#include "platform/controls/EditTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/ScrollLayout.h"
#include "platform/user/User.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

// Pixels taken off the left and right of the client area, not off its top or bottom.
constexpr int kMargin = 1;

} // namespace

RECT EditView::TextArea(HWND hWnd) {
    RECT area{};
    ::GetClientRect(hWnd, &area);
    ::InflateRect(&area, -kMargin, 0);
    return area;
}

// Gives at least one row, even for empty text; callers index the result and clamp to its size
// minus one without checking.
std::vector<EditView::Line> EditView::Lines(HDC dc, const RECT& area, const EditModel& model,
                                            const Look& look) {
    const std::string& text = model.Text();
    std::vector<Line> lines;
    std::size_t start = 0;
    for (;;) {
        // Without multiline no break is looked for, so a "\r\n" that came in through SetText stays
        // inside the single row.
        const std::size_t end = model.GetRules().multiline ? text.find("\r\n", start) : std::string::npos;
        const std::size_t stop = end == std::string::npos ? text.size() : end;
        // Password text is not wrapped: Wrap measures the real characters, which are not the ones
        // drawn.
        if (look.wrap && look.passwordChar == 0) {
            Wrap(dc, area.right - area.left, text, start, stop, lines);
        } else {
            lines.push_back({start, stop, false});
        }
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 2;
    }
}

// After the last space that fits (the space stays at the end of its line), or after the last
// character that fits when a word is wider than the line; at least one character a line.
void EditView::Wrap(HDC dc, int width, const std::string& text, std::size_t start, std::size_t stop,
                    std::vector<Line>& lines) {
    for (;;) {
        int fit = 0;
        ::GetTextExtentExPoint(dc, text.c_str() + start, static_cast<int>(stop - start), width, &fit, nullptr,
                               nullptr);
        std::size_t cut = start + static_cast<std::size_t>(fit);
        if (cut >= stop) {
            lines.push_back({start, stop, false});
            return;
        }
        // The search includes the character at the cut, so a space just past the width still ends
        // this row: "ab cd" with 2 characters fitting is cut at 3, giving "ab " and "cd". A space
        // before start belongs to an earlier row and is ignored.
        const std::size_t space = text.rfind(' ', cut);
        if (space != std::string::npos && space >= start) {
            cut = space + 1;
        } else if (cut == start) {
            // Not even one character fits. Taking a whole one anyway moves start forward, without
            // which the loop would never end.
            cut += IsGbkLeadByte(static_cast<unsigned char>(text[start])) && start + 1 < stop ? 2 : 1;
        }
        lines.push_back({start, cut, true});
        start = cut;
    }
}

std::size_t EditView::ShownOffset(const EditModel& model, const Line& line, std::size_t pos,
                                  char passwordChar) {
    // The clamp lets callers pass a position on another row: a selection reaching past this row is
    // trimmed to its ends.
    pos = std::clamp(pos, line.start, line.end);
    if (passwordChar == 0) {
        return pos - line.start;
    }
    // One password character for each character, single or double byte.
    const std::string& text = model.Text();
    std::size_t characters = 0;
    for (std::size_t i = line.start; i < pos; ++characters) {
        i += IsGbkLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < line.end ? 2 : 1;
    }
    return characters;
}

std::string EditView::Shown(const EditModel& model, const Line& line, char passwordChar) {
    if (passwordChar == 0) {
        return model.Text().substr(line.start, line.end - line.start);
    }
    return std::string(ShownOffset(model, line, line.end, passwordChar), passwordChar);
}

// Measures only the first length bytes of the shown string, in the font now selected in the DC, so
// SelectFont has to come first.
int EditView::Width(HDC dc, const std::string& text, std::size_t length) {
    SIZE size{};
    ::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(std::min(length, text.size())), &size);
    return size.cx;
}

int EditView::LineLeft(HDC dc, const RECT& area, const std::string& shown, const Look& look) const {
    // Alignment applies only while the row fits: 60 pixels of text in 100 leave 40, so centred
    // text starts 20 in. A wider row starts at the left edge, less the horizontal scroll.
    const int free = (area.right - area.left) - Width(dc, shown, shown.size());
    if (free > 0 && look.alignment == ES_RIGHT) {
        return area.left + free;
    }
    if (free > 0 && look.alignment == ES_CENTER) {
        return area.left + free / 2;
    }
    return area.left - m_scrollX;
}

void EditView::KeepCaretInView(HDC dc, const RECT& area, const EditModel& model, const Look& look,
                               const std::vector<Line>& lines) {
    const std::size_t caret = model.Caret();
    const int caretLine = static_cast<int>(LineOf(lines, caret));
    // Scrolls by the fewest rows that show the caret: with 5 rows visible from row 0, a caret on
    // row 7 makes row 3 the first.
    if (caretLine < m_firstLine) {
        m_firstLine = caretLine;
    } else if (caretLine >= m_firstLine + m_visibleLines) {
        m_firstLine = caretLine - m_visibleLines + 1;
    }
    if (look.wrap) {
        m_scrollX = 0; // every line fits across
        return;
    }
    const Line& line = lines[static_cast<std::size_t>(caretLine)];
    const std::string shown = Shown(model, line, look.passwordChar);
    const int x = Width(dc, shown, ShownOffset(model, line, caret, look.passwordChar));
    const int width = area.right - area.left;
    // Scrolls a third of the width beyond what is needed, so the next few characters do not scroll
    // again. With width 90 and no scroll, a caret at 100 sets the scroll to 40 and lands at 60.
    if (x < m_scrollX) {
        m_scrollX = std::max(x - width / 3, 0);
    } else if (x >= m_scrollX + width) {
        m_scrollX = x - width + width / 3;
    }
}

// Hands back the previous font, which the caller must select again before it gives up the DC. The
// height is at least 1 because callers divide by it.
HGDIOBJ EditView::SelectFont(HDC dc, const Look& look, int* lineHeight) {
    const HGDIOBJ old = ::SelectObject(dc, ControlFont(look.font));
    TEXTMETRIC metrics{};
    ::GetTextMetrics(dc, &metrics);
    *lineHeight = std::max<int>(metrics.tmHeight, 1);
    return old;
}

void EditView::Paint(HWND hWnd, HDC dc, const EditModel& model, const Look& look) {
    const RECT area = TextArea(hWnd);
    int lineHeight = 0;
    const HGDIOBJ oldFont = SelectFont(dc, look, &lineHeight);
    const std::vector<Line> lines = Lines(dc, area, model, look);
    // Both counts must be set before KeepCaretInView and ScrollTo, which read them. Only whole
    // rows count as visible: 100 pixels at 16 a row give 6, though the loop below also paints the
    // cut-off seventh.
    m_lineCount = static_cast<int>(lines.size());
    m_visibleLines = std::max<int>((area.bottom - area.top) / lineHeight, 1);
    // Stays empty when the edit has no focus or the caret's row is not painted.
    m_caretRect = RECT{};
    // The caret is brought into view only when Moved reports a change, so other repaints leave a
    // position the user scrolled to alone.
    if (Moved(model)) {
        m_seenCaret = model.Caret();
        m_seenLength = model.Text().size();
        KeepCaretInView(dc, area, model, look, lines);
    }
    ScrollTo(m_firstLine); // the text may have become shorter

    const bool showSelection = look.focused || look.keepSelection;
    const std::size_t selStart = model.SelectionStart();
    const std::size_t selEnd = model.SelectionEnd();
    // A single line sits in the middle of the window's height, as the system's does.
    int y = model.GetRules().multiline ? area.top : area.top + (area.bottom - area.top - lineHeight) / 2;
    // Clipping keeps horizontally scrolled text, which starts left of the area, out of the margin.
    // The state is saved with the control's font already selected, so the old font has to be put
    // back after RestoreDC, not before.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    for (std::size_t i = static_cast<std::size_t>(m_firstLine); i < lines.size() && y < area.bottom; ++i) {
        const Line& line = lines[i];
        const std::string shown = Shown(model, line, look.passwordChar);
        const int left = LineLeft(dc, area, shown, look);
        ::TextOut(dc, left, y, shown.c_str(), static_cast<int>(shown.size()));
        // The row is already drawn in normal colours; the selected part is drawn again over it.
        // The offsets index the shown string, and the band starts where the text before it ends,
        // so both drawings line up.
        if (showSelection && selStart < selEnd && selStart <= line.end && selEnd >= line.start) {
            const std::size_t from = ShownOffset(model, line, selStart, look.passwordChar);
            const std::size_t to = ShownOffset(model, line, selEnd, look.passwordChar);
            const int x1 = left + Width(dc, shown, from);
            const int x2 = left + Width(dc, shown, to);
            const COLORREF oldText = ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
            const COLORREF oldBack = ::SetBkColor(dc, ::GetSysColor(COLOR_HIGHLIGHT));
            const RECT band{x1, y, x2, y + lineHeight};
            ::ExtTextOut(dc, x1, y, ETO_OPAQUE | ETO_CLIPPED, &band, shown.c_str() + from,
                         static_cast<int>(to - from), nullptr);
            ::SetBkColor(dc, oldBack);
            ::SetTextColor(dc, oldText);
        }
        if (look.focused && Holds(line, model.Caret())) {
            const int x = left + Width(dc, shown, ShownOffset(model, line, model.Caret(), look.passwordChar));
            // Recorded even while caretOn is false; only the fill depends on that.
            m_caretRect = RECT{x, y, x + 1, y + lineHeight};
            if (look.caretOn) {
                FillSolid(dc, m_caretRect, ::GetTextColor(dc));
            }
        }
        y += lineHeight;
    }
    ::RestoreDC(dc, saved);
    ::SelectObject(dc, oldFont);
}

std::size_t EditView::LineOf(const std::vector<Line>& lines, std::size_t pos) {
    std::size_t row = 0;
    // Stops at the last row without testing it, so a position no row holds is placed there.
    while (row + 1 < lines.size() && !Holds(lines[row], pos)) {
        ++row;
    }
    return row;
}

bool EditView::ScrollTo(int firstLine) {
    const int before = m_firstLine;
    // The last page stays full: 10 rows with 4 visible allow a first row of at most 6. With fewer
    // rows than fit, only 0 is allowed.
    m_firstLine = std::clamp(firstLine, 0, std::max(m_lineCount - m_visibleLines, 0));
    return m_firstLine != before;
}

bool EditView::Scroll(int code, int thumb) {
    const auto target =
        platform::user::ScrollRequestTarget(code, m_firstLine, m_visibleLines, m_lineCount, thumb);
    // No target means the request scrolls nothing; otherwise the result tells whether the first
    // row really changed.
    return target && ScrollTo(*target);
}

std::size_t EditView::NearestOn(HDC dc, const RECT& area, const EditModel& model, const Look& look,
                                const Line& line, int x) const {
    const std::string shown = Shown(model, line, look.passwordChar);
    const int left = LineLeft(dc, area, shown, look);
    std::size_t best = line.start;
    int bestDistance = std::abs(x - left);
    const std::string& text = model.Text();
    // Measures each character boundary in turn and keeps the closest. With boundaries at 0, 10 and
    // 20, an x of 14 picks the one at 10; a tie keeps the earlier one. Holds leaves out a boundary
    // that does not count as part of this row.
    for (std::size_t pos = line.start; pos < line.end;) {
        pos += IsGbkLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < line.end ? 2 : 1;
        const int at = left + Width(dc, shown, ShownOffset(model, line, pos, look.passwordChar));
        if (std::abs(x - at) < bestDistance && Holds(line, pos)) {
            best = pos;
            bestDistance = std::abs(x - at);
        }
    }
    return best;
}

// Supplies the DC, font and rows that the locate callback needs outside painting, and releases
// them after it returns. The callback must not keep the DC.
std::size_t EditView::Locate(HWND hWnd, const EditModel& model, const Look& look,
                             const Locator& locate) const {
    const RECT area = TextArea(hWnd);
    const HDC dc = ::GetDC(hWnd);
    int lineHeight = 0;
    const HGDIOBJ oldFont = SelectFont(dc, look, &lineHeight);
    const std::size_t pos = locate(dc, area, Lines(dc, area, model, look), lineHeight);
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(hWnd, dc);
    return pos;
}

std::size_t EditView::PositionAt(HWND hWnd, const EditModel& model, const Look& look, POINT point) const {
    return Locate(
        hWnd, model, look, [&](HDC dc, const RECT& area, const std::vector<Line>& lines, int lineHeight) {
            // Has to be the same top that Paint uses, or clicks would land on the wrong row.
            const int top =
                model.GetRules().multiline ? area.top : area.top + (area.bottom - area.top - lineHeight) / 2;
            // With first row 2 and height 16, a point 40 pixels below the top is on row 4. Points
            // above or below the text go to the first or last row.
            const int row =
                std::clamp(m_firstLine + (point.y - top) / lineHeight, 0, static_cast<int>(lines.size()) - 1);
            return NearestOn(dc, area, model, look, lines[static_cast<std::size_t>(row)], point.x);
        });
}

std::size_t EditView::LineMove(HWND hWnd, const EditModel& model, const Look& look, int count) const {
    return Locate(hWnd, model, look, [&](HDC dc, const RECT& area, const std::vector<Line>& lines, int) {
        const std::size_t row = LineOf(lines, model.Caret());
        const Line& line = lines[row];
        const std::string shown = Shown(model, line, look.passwordChar);
        // The horizontal place is measured from the present caret on each call; no column is
        // remembered from an earlier move.
        const int x = LineLeft(dc, area, shown, look) +
                      Width(dc, shown, ShownOffset(model, line, model.Caret(), look.passwordChar));
        // A negative count moves up. Past either end the move stops at the first or last row.
        const int target = std::clamp(static_cast<int>(row) + count, 0, static_cast<int>(lines.size()) - 1);
        return NearestOn(dc, area, model, look, lines[static_cast<std::size_t>(target)], x);
    });
}

} // namespace platform
