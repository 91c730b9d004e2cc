#pragma once
// A one-line label drawn over a background its parent paints itself: it copies the matching piece
// of the parent's picture under itself, can lay a picture with white as the see-through colour
// over it, and ends a text that does not fit in "... ", keeping whole characters.

#include "platform/skin/BackdropStatic.h"

#include <functional>
#include <string>
#include <string_view>

namespace frame {

class CTransStatic : public platform::skin::BackdropStatic {
public:
    // White text.
    CTransStatic();

    // The text is drawn at once, over what the label showed.
    void SetText(const char* text);
    void SetTextString(const std::string& text) { SetText(text.c_str()); }
    void SetNumber(int number);
    void SetCentered(BOOL centred) { m_bCentred = centred ? 1 : 0; }
    // 1 to 5; kept, the drawing shows one line.
    void SetMaxLines(int lines);
    int GetMaxLines() const { return m_nMaxLines; }

    // What a label `width` wide shows of `text`, with `measure` giving a text's width: the text
    // when narrower, else the longest run of whole characters followed by "... " that is narrower;
    // a label too small even for the dots shows the whole characters that fit.
    static std::string Shorten(std::string_view text, int width,
                               const std::function<int(std::string_view)>& measure);
    // Where the text starts: the left edge, or centred.
    static int TextLeft(int clientWidth, int textWidth, bool centred);

protected:
    void DrawText(HDC dc, const RECT& client) override;

private:
    int m_nMaxLines = 3;
    BYTE m_bCentred = 0;
};

} // namespace frame
