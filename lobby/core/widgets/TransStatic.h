#pragma once
// A label drawn over the part of its parent's background picture that lies under it, with an
// optional mask picture (white transparent) on top. A text that fits is drawn on one line at the
// bottom; a longer one wraps from the top over at most five lines, never splitting a double-byte
// character.

#include "platform/mfc/Static.h"

#include <string>
#include <vector>

constexpr int TRANS_STATIC_MAX_LINES = 5;
constexpr int TRANS_STATIC_LINE_BYTES = 31;

class CTransStatic : public CStatic {
public:
    CTransStatic();
    ~CTransStatic() override;

    void SetBackBitmap(HBITMAP bitmap) { m_hBackBitmap = bitmap; }
    void SetMaskBitmap(HBITMAP bitmap) { m_hMaskBitmap = bitmap; }
    void SetTextColor(COLORREF colour) { m_crText = colour; }
    void SetFont(LOGFONT font);
    void SetText(LPCSTR text);
    void SetTextString(const std::string& text) { SetText(text.c_str()); }
    // Draws the number at once into the window. Without a background picture the label is cleared
    // first (drawing over the old text would leave both readable).
    void SetNumber(int number);
    const std::string& GetText() const { return m_strText; }

    // The lines a text takes in `width` pixels with the font selected into `dc`: one line when the
    // whole text is narrower, else the wrapped lines (at most five).
    static std::vector<std::string> WrapLines(HDC dc, const std::string& text, int width);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

    DECLARE_MESSAGE_MAP()

private:
    void Draw(HDC dc);

    std::string m_strText;
    HBITMAP m_hBackBitmap = nullptr;
    HBITMAP m_hMaskBitmap = nullptr;
    HFONT m_hFont = nullptr;
    COLORREF m_crText = RGB(0, 0, 0);
};
