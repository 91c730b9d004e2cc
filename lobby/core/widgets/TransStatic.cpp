/*
 * Draws a label's text and refreshes it when it changes. Both setters store the text first and
 * touch the screen only once a window exists: SetText leaves the drawing to the next paint, while
 * SetNumber draws at once. DrawText compares the text's width with the label's and either puts it
 * on one line or goes through WrapLines.
 */
#include "lobby/core/widgets/TransStatic.h"

#include "platform/base/Format.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace {

int TextWidth(HDC dc, const std::string& text) {
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

} // namespace

namespace lobby {

BEGIN_MESSAGE_MAP(CTransStatic, CStatic)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CTransStatic::CTransStatic() : BackdropStatic(RGB(0, 0, 0)) {}

void CTransStatic::SetText(LPCSTR text) {
    StoreText(text);
    if (GetSafeHwnd() != nullptr) {
        Invalidate(TRUE);
    }
}

void CTransStatic::SetNumber(int number) {
    StoreText(platform::FormatString("%d", number).c_str());
    if (GetSafeHwnd() == nullptr) {
        return;
    }
    HDC dc = ::GetDC(m_hWnd);
    if (!HasBackBitmap()) {
        RECT client{};
        GetClientRect(&client);
        // Asks the parent for the brush a static control gets when it paints, so the cleared area
        // matches the dialog; white is used when the parent returns none.
        HBRUSH back = reinterpret_cast<HBRUSH>(::SendMessage(::GetParent(m_hWnd), WM_CTLCOLORSTATIC,
                                                             reinterpret_cast<WPARAM>(dc),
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
            // Counts bytes, not characters: fifteen double-byte characters make 30, a sixteenth
            // would make 32, so the line ends at 30. Clearing `last` keeps the step below from
            // taking back a character that was not appended.
            if (line.size() + last > TRANS_STATIC_LINE_BYTES) {
                last = 0;
                break;
            }
            line.append(text, at, last);
            at += last;
        }
        // The loop stops after the character that reached the width, so that one is taken back and
        // starts the next line: at 12 pixels each in a width of 100, nine reach 108 and eight
        // stay.
        if (last != 0 && TextWidth(dc, line) >= width) {
            line.resize(line.size() - last);
            at -= last;
        }
        // A character wider than the label goes back every time: the lines stay empty.
        lines.push_back(line);
    }
    return lines;
}

void CTransStatic::DrawText(HDC dc, const RECT& client) {
    const int width = client.right - client.left;
    const std::string& text = GetText();
    SIZE extent{};
    if (TextWidth(dc, text) < width) {
        GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        TextOut(dc, client.left, client.bottom - extent.cy, text.c_str(), static_cast<int>(text.size()));
        return;
    }
    int offset = 0;
    for (const std::string& line : WrapLines(dc, text, width)) {
        // An empty line is measured as a space so that it still takes up a row.
        GetTextExtentPoint32(dc, line.empty() ? " " : line.c_str(),
                             line.empty() ? 1 : static_cast<int>(line.size()), &extent);
        TextOut(dc, client.left, client.top + offset, line.c_str(), static_cast<int>(line.size()));
        offset += extent.cy + 2;
    }
}

} // namespace lobby
