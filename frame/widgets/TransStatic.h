#pragma once
// A one-line label drawn over a background its parent paints itself: it copies the matching piece
// of the parent's picture under itself, can lay a picture with white as the see-through colour
// over it, and ends a text that does not fit in "... ", keeping whole characters.

#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/Static.h"

#include <functional>
#include <string>
#include <string_view>

namespace frame {

class CTransStatic : public CStatic {
public:
    CTransStatic();
    ~CTransStatic() override;

    void SetText(const char* text);
    void SetTextString(const std::string& text) { SetText(text.c_str()); }
    void SetNumber(int number);
    void SetTextColor(COLORREF colour) { m_crText = colour; }
    void SetCentered(BOOL centred) { m_bCentred = centred ? 1 : 0; }
    void SetBackBitmap(HBITMAP bitmap) { m_hBack = bitmap; }
    void SetMaskBitmap(HBITMAP bitmap) { m_hMask = bitmap; }
    void SetFont(LOGFONT font);
    // 1 to 5; kept, the drawing shows one line.
    void SetMaxLines(int lines);
    int GetMaxLines() const { return m_nMaxLines; }
    const std::string& GetText() const { return m_strText; }

    // What a label `width` wide shows of `text`, with `measure` giving a text's width: the text
    // when narrower, else the longest run of whole characters followed by "... " that is narrower;
    // a label too small even for the dots shows the whole characters that fit.
    static std::string Shorten(std::string_view text, int width,
                               const std::function<int(std::string_view)>& measure);
    // Where the text starts: the left edge, or centred.
    static int TextLeft(int clientWidth, int textWidth, bool centred);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

private:
    void Draw(HDC dc);

    std::string m_strText;
    HBITMAP m_hBack = nullptr;
    HBITMAP m_hMask = nullptr;
    HFONT m_hFont = nullptr;
    COLORREF m_crText = RGB(255, 255, 255);
    int m_nMaxLines = 3;
    BYTE m_bCentred = 0;
};

} // namespace frame
