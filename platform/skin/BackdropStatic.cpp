/*
 * Paints a label that seems to lie directly on its parent's picture: Draw copies the matching
 * piece of background, lays the mask over it and lets the subclass write the text. The two bitmaps
 * are borrowed and must outlive their use here, while the font is created and deleted by this
 * class.
 */
#include "platform/skin/BackdropStatic.h"

#include "platform/base/Gbk.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace platform::skin {

LOGFONT LabelFont(const char* face) {
    LOGFONT font{};
    font.lfHeight = 12;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = GB2312_CHARSET;
    font.lfOutPrecision = OUT_STROKE_PRECIS;
    font.lfClipPrecision = CLIP_CHARACTER_PRECIS;
    font.lfPitchAndFamily = VARIABLE_PITCH;
    platform::CopyGbk(font.lfFaceName, face);
    return font;
}

BackdropStatic::BackdropStatic(COLORREF textColour) : m_textColour(textColour) {
    const LOGFONT font = LabelFont("宋体");
    m_font = CreateFontIndirect(&font);
}

BackdropStatic::~BackdropStatic() {
    if (m_font != nullptr) {
        DeleteObject(m_font);
    }
}

void BackdropStatic::SetFont(LOGFONT font) {
    if (m_font != nullptr) {
        DeleteObject(m_font);
    }
    // Deleting the old font first is possible because Draw selects it only while painting and puts
    // the previous one back.
    m_font = CreateFontIndirect(&font);
}

// `at` must lie inside the text. A high byte that ends the text counts as one, so a walk by these
// lengths never passes the end.
std::size_t BackdropStatic::CharLength(std::string_view text, std::size_t at) {
    return (static_cast<unsigned char>(text[at]) & 0x80) != 0 && at + 1 < text.size() ? 2 : 1;
}

void BackdropStatic::Draw(HDC dc) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    if (m_back != nullptr) {
        // The window's screen rectangle, mapped as two corner points, becomes its place in the
        // parent: a label at (30, 40) copies the background from (30, 40).
        RECT place{};
        ::GetWindowRect(m_hWnd, &place);
        ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<POINT*>(&place), 2);
        const HDC source = CreateCompatibleDC(dc);
        const HGDIOBJ old = SelectObject(source, m_back);
        BitBlt(dc, 0, 0, client.right + 1, client.bottom + 1, source, place.left, place.top, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    }
    if (m_mask != nullptr) {
        const HDC source = CreateCompatibleDC(dc);
        const HGDIOBJ old = SelectObject(source, m_mask);
        TransparentBlt(dc, 0, 0, client.right, client.bottom, source, 0, 0, client.right, client.bottom,
                       RGB(255, 255, 255));
        SelectObject(source, old);
        DeleteDC(source);
    }
    const HGDIOBJ oldFont = SelectObject(dc, m_font);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = ::SetTextColor(dc, m_textColour);
    DrawText(dc, client);
    ::SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

void BackdropStatic::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    Draw(dc);
    ::EndPaint(m_hWnd, &paint);
}

} // namespace platform::skin
