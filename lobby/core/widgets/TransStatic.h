#pragma once
// A label drawn over the part of its parent's background picture that lies under it, with an
// optional mask picture (white transparent) on top. A text that fits is drawn on one line at the
// bottom; a longer one wraps from the top over at most five lines, never splitting a double-byte
// character.

#include "platform/skin/BackdropStatic.h"

#include <string>
#include <vector>

constexpr int TRANS_STATIC_MAX_LINES = 5;
constexpr int TRANS_STATIC_LINE_BYTES = 31;

namespace lobby {

class CTransStatic : public platform::skin::BackdropStatic {
public:
    // Black text.
    CTransStatic();

    void SetText(LPCSTR text);
    void SetTextString(const std::string& text) { SetText(text.c_str()); }
    // Draws the number at once into the window. Without a background picture the label is cleared
    // first (drawing over the old text would leave both readable).
    void SetNumber(int number);

    // The lines a text takes in `width` pixels with the font selected into `dc`: one line when the
    // whole text is narrower, else the wrapped lines (at most five).
    static std::vector<std::string> WrapLines(HDC dc, const std::string& text, int width);

protected:
    void DrawText(HDC dc, const RECT& client) override;

    DECLARE_MESSAGE_MAP()
};

} // namespace lobby
