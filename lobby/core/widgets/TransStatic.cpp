#include "lobby/core/widgets/TransStatic.h"

#include "platform/base/Format.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <cstring>

namespace {

LOGFONT DefaultFont() {
    LOGFONT font{};
    font.lfHeight = 12;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = GB2312_CHARSET;
    font.lfOutPrecision = OUT_STROKE_PRECIS;
    font.lfClipPrecision = CLIP_CHARACTER_PRECIS;
    font.lfPitchAndFamily = VARIABLE_PITCH;
    std::strcpy(font.lfFaceName, "宋体");
    return font;
}

int TextWidth(HDC dc, const std::string& text) {
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// The bytes of the character at `at`: two for a lead byte with a byte after it.
std::size_t CharLength(const std::string& text, std::size_t at) {
    return (static_cast<unsigned char>(text[at]) & 0x80) != 0 && at + 1 < text.size() ? 2 : 1;
}

} // namespace

BEGIN_MESSAGE_MAP(CTransStatic, CStatic)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CTransStatic::CTransStatic() {
    const LOGFONT font = DefaultFont();
    m_hFont = CreateFontIndirect(&font);
}

CTransStatic::~CTransStatic() {
    if (m_hFont != nullptr) {
        DeleteObject(m_hFont);
    }
}

void CTransStatic::SetFont(LOGFONT font) {
    if (m_hFont != nullptr) {
        DeleteObject(m_hFont);
    }
    m_hFont = CreateFontIndirect(&font);
}

void CTransStatic::SetText(LPCSTR text) {
    m_strText = text != nullptr ? text : "";
    if (GetSafeHwnd() != nullptr) {
        Invalidate(TRUE);
    }
}

void CTransStatic::SetNumber(int number) {
    m_strText = platform::FormatString("%d", number);
    if (GetSafeHwnd() == nullptr) {
        return;
    }
    HDC dc = ::GetDC(m_hWnd);
    if (m_hBackBitmap == nullptr) {
        RECT client{};
        GetClientRect(&client);
        HBRUSH back = reinterpret_cast<HBRUSH>(
            ::SendMessage(::GetParent(m_hWnd), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                          reinterpret_cast<LPARAM>(m_hWnd)));
        FillRect(dc, &client, back != nullptr ? back : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    Draw(dc);
    ::ReleaseDC(m_hWnd, dc);
}

std::vector<std::string> CTransStatic::WrapLines(HDC dc, const std::string& text, int width) {
    if (TextWidth(dc, text) < width) {
        return {text};
    }
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size() && static_cast<int>(lines.size()) < TRANS_STATIC_MAX_LINES) {
        std::string line;
        std::size_t last = 0; // the bytes of the character appended last
        while (at < text.size() && TextWidth(dc, line) < width) {
            last = CharLength(text, at);
            if (line.size() + last > TRANS_STATIC_LINE_BYTES) {
                last = 0;
                break;
            }
            line.append(text, at, last);
            at += last;
        }
        if (last != 0 && TextWidth(dc, line) >= width) {
            line.resize(line.size() - last);
            at -= last;
        }
        // A character wider than the label goes back every time: the lines stay empty.
        lines.push_back(line);
    }
    return lines;
}

void CTransStatic::Draw(HDC dc) {
    RECT client{};
    GetClientRect(&client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (m_hBackBitmap != nullptr) {
        RECT window{};
        GetWindowRect(&window);
        ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<POINT*>(&window), 2);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, m_hBackBitmap);
        BitBlt(dc, 0, 0, width + 1, height + 1, memory, window.left, window.top, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    if (m_hMaskBitmap != nullptr) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, m_hMaskBitmap);
        TransparentBlt(dc, 0, 0, width, height, memory, 0, 0, width, height, RGB(255, 255, 255));
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    HGDIOBJ oldFont = SelectObject(dc, m_hFont);
    SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, m_crText);
    const std::vector<std::string> lines = WrapLines(dc, m_strText, width);
    SIZE extent{};
    if (TextWidth(dc, m_strText) < width) {
        GetTextExtentPoint32(dc, m_strText.c_str(), static_cast<int>(m_strText.size()), &extent);
        TextOut(dc, client.left, client.bottom - extent.cy, m_strText.c_str(), static_cast<int>(m_strText.size()));
    } else {
        int offset = 0;
        for (const std::string& line : lines) {
            GetTextExtentPoint32(dc, line.empty() ? " " : line.c_str(), line.empty() ? 1 : static_cast<int>(line.size()),
                                 &extent);
            TextOut(dc, client.left, client.top + offset, line.c_str(), static_cast<int>(line.size()));
            offset += extent.cy + 2;
        }
    }
    SelectObject(dc, oldFont);
}

void CTransStatic::OnPaint() {
    PAINTSTRUCT ps{};
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    Draw(dc);
    ::EndPaint(m_hWnd, &ps);
}
