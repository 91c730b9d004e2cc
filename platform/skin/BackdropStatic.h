#pragma once
// What the see-through labels of the lobby and the game frame share: a static that copies the
// piece of its parent's background picture lying under it, lays an optional mask picture over it
// (white see-through) and draws its text in its own font and colour, never erasing first. How the
// text is laid out (wrapped, or shortened and centred) and when it is drawn are the label's own.

#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/Static.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::skin {

// The labels' font: 12 pixels, normal weight, GB2312, of the given face.
LOGFONT LabelFont(const char* face);

class BackdropStatic : public CStatic {
public:
    ~BackdropStatic() override;
    BackdropStatic(const BackdropStatic&) = delete;
    BackdropStatic& operator=(const BackdropStatic&) = delete;

    void SetBackBitmap(HBITMAP bitmap) { m_back = bitmap; }
    void SetMaskBitmap(HBITMAP bitmap) { m_mask = bitmap; }
    void SetTextColor(COLORREF colour) { m_textColour = colour; }
    // Replaces the font.
    void SetFont(LOGFONT font);
    const std::string& GetText() const { return m_text; }

    // The bytes of the character at `at`: two for a byte with the high bit and a byte after it.
    static std::size_t CharLength(std::string_view text, std::size_t at);

protected:
    // In 宋体 and the given text colour.
    explicit BackdropStatic(COLORREF textColour);

    void StoreText(const char* text) { m_text = text != nullptr ? text : ""; }
    bool HasBackBitmap() const { return m_back != nullptr; }
    // The background piece, the mask, then the text with the font selected, transparent, in the
    // label's colour; the device context is left as it was.
    void Draw(HDC dc);
    // The text into the client rectangle (font, mode and colour selected).
    virtual void DrawText(HDC dc, const RECT& client) = 0;

    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

private:
    std::string m_text;
    HBITMAP m_back = nullptr;
    HBITMAP m_mask = nullptr;
    HFONT m_font = nullptr;
    COLORREF m_textColour;
};

} // namespace platform::skin
