#pragma once
// How an edit control shows its model: the text (or the password character for each character),
// the selection and the caret, scrolled so that the caret stays in view; and which text position
// a point of the window falls on.

#include "platform/base/Types.h"
#include "platform/controls/EditModel.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

class EditView {
public:
    struct Look {
        HFONT font = nullptr;
        char passwordChar = 0;
        bool focused = false;
        bool caretOn = true;        // the blink's phase: the caret is drawn while focused and on
        bool keepSelection = false; // ES_NOHIDESEL: the selection shows without the focus
        DWORD alignment = 0;        // ES_LEFT, ES_CENTER or ES_RIGHT (single line)
        bool wrap = false;          // multi-line without ES_AUTOHSCROLL: lines break at the width
    };

    // Paints on a device whose colours the control's parent chose (WM_CTLCOLOREDIT/STATIC): the
    // text in its text colour on its background colour (none when the background mode is
    // transparent), the selection in the system's highlight colours.
    void Paint(HWND hWnd, HDC dc, const EditModel& model, const Look& look);
    // The text position nearest to a client point.
    std::size_t PositionAt(HWND hWnd, const EditModel& model, const Look& look, POINT point) const;
    // The text position `count` lines below the caret's line (above when negative; kept within the
    // lines), nearest to the caret's x: the up and down keys of a multi-line edit.
    std::size_t LineMove(HWND hWnd, const EditModel& model, const Look& look, int count) const;

    // The vertical scrolling of a multi-line edit, as the last paint laid it out: the first line
    // shown, the lines and how many fit. The view follows the caret only when the caret or the
    // text changed, so that scrolling by the bar or the wheel stays where it was put.
    // Where the last paint put the caret, drawn or in the off phase of its blink (empty when the
    // edit had no focus or the caret was out of view).
    const RECT& CaretRect() const { return m_caretRect; }
    int FirstLine() const { return m_firstLine; }
    int LineCount() const { return m_lineCount; }
    int VisibleLines() const { return m_visibleLines; }
    // A scroll request (SB_LINEUP ... SB_BOTTOM, SB_THUMBTRACK/SB_THUMBPOSITION to `thumb`); true
    // when the first line changed.
    bool Scroll(int code, int thumb);
    bool ScrollTo(int firstLine);

private:
    // Whether the caret or the text changed since the last paint.
    bool Moved(const EditModel& model) const {
        return model.Caret() != m_seenCaret || model.Text().size() != m_seenLength;
    }
    struct Line {
        std::size_t start = 0; // in the model's text
        std::size_t end = 0;   // before the line break
        bool wrapped = false;  // the line goes on in the next one (a wrap, not a line break)
    };
    // The lines shown: the text's lines, broken to the area's width when the look wraps.
    static std::vector<Line> Lines(HDC dc, const RECT& area, const EditModel& model, const Look& look);
    static void Wrap(HDC dc, int width, const std::string& text, std::size_t start, std::size_t stop,
                     std::vector<Line>& lines);
    // Measures on a device in the look's font: `locate` gets it with the text area, the lines shown
    // and the line height, and finds a text position.
    using Locator = std::function<std::size_t(HDC, const RECT&, const std::vector<Line>&, int)>;
    std::size_t Locate(HWND hWnd, const EditModel& model, const Look& look, const Locator& locate) const;
    // The index of the line that shows the caret at `pos`.
    static std::size_t LineOf(const std::vector<Line>& lines, std::size_t pos);
    // The character boundary of the line nearest to `x`.
    std::size_t NearestOn(HDC dc, const RECT& area, const EditModel& model, const Look& look,
                          const Line& line, int x) const;
    // Whether the caret at `pos` shows on the line: at a wrap it shows at the start of the next.
    static bool Holds(const Line& line, std::size_t pos) {
        return pos >= line.start && (pos < line.end || (pos == line.end && !line.wrapped));
    }
    // The shown text of a line and the shown offset of a text position on it.
    static std::string Shown(const EditModel& model, const Line& line, char passwordChar);
    static std::size_t ShownOffset(const EditModel& model, const Line& line, std::size_t pos,
                                   char passwordChar);
    static int Width(HDC dc, const std::string& text, std::size_t length);
    // Scrolls so that the caret is in view; the left edge of the line's text.
    int LineLeft(HDC dc, const RECT& area, const std::string& shown, const Look& look) const;
    void KeepCaretInView(HDC dc, const RECT& area, const EditModel& model, const Look& look,
                         const std::vector<Line>& lines);
    static RECT TextArea(HWND hWnd);
    // Selects the look's font (or the default one); the old font, and the height of a line.
    static HGDIOBJ SelectFont(HDC dc, const Look& look, int* lineHeight);

    int m_scrollX = 0;
    int m_firstLine = 0;
    int m_lineCount = 1;
    int m_visibleLines = 1;
    RECT m_caretRect{};
    // The caret and text length the view last followed (none before the first paint).
    std::size_t m_seenCaret = std::string::npos;
    std::size_t m_seenLength = std::string::npos;
};

} // namespace platform
