/*
 * Keeps a label's text and draws it on one line, shortened to the label's width. SetText stores
 * the text and draws at once if the window exists, and SetNumber goes through it. DrawText
 * measures with the target DC and hands that measure to Shorten, which needs no window of its own.
 */
#include "frame/widgets/TransStatic.h"

#include "platform/base/Format.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <algorithm>

namespace frame {

namespace {

constexpr char kDots[] = "... ";

} // namespace

CTransStatic::CTransStatic() : BackdropStatic(RGB(255, 255, 255)) {}

void CTransStatic::SetMaxLines(int lines) {
    // Values outside the range are pulled in: 0 becomes 1 and 9 becomes 5.
    m_nMaxLines = std::clamp(lines, 1, 5);
}

void CTransStatic::SetText(const char* text) {
    StoreText(text);
    if (m_hWnd == nullptr) {
        return;
    }
    const HDC dc = ::GetDC(m_hWnd);
    Draw(dc);
    ::ReleaseDC(m_hWnd, dc);
}

void CTransStatic::SetNumber(int number) {
    SetText(platform::FormatString("%d", number).c_str());
}

std::string CTransStatic::Shorten(std::string_view text, int width,
                                  const std::function<int(std::string_view)>& measure) {
    // The comparison is strict: a text exactly as wide as the label is shortened.
    if (measure(text) < width) {
        return std::string(text);
    }
    // The longest whole-character prefix that leaves room for the dots, and the longest one that
    // fits alone for a label too small for them.
    std::string dotted;
    std::string plain;
    // With 10 units per byte and a width of 60, "abcdefgh" gives "a... " (50), since "ab... " is
    // already 60. At width 30 the dots alone take 40, so "ab" is shown.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t next = at + CharLength(text, at);
        const std::string_view prefix = text.substr(0, next);
        if (measure(std::string(prefix) + kDots) < width) {
            dotted = std::string(prefix) + kDots;
        }
        if (measure(prefix) < width) {
            plain = std::string(prefix);
        } else {
            // Longer prefixes are no narrower, so the search can stop here.
            break;
        }
        at = next;
    }
    if (dotted.empty() && measure(kDots) < width) {
        dotted = kDots;
    }
    return dotted.empty() ? plain : dotted;
}

int CTransStatic::TextLeft(int clientWidth, int textWidth, bool centred) {
    return centred ? clientWidth / 2 - textWidth / 2 : 0;
}

void CTransStatic::DrawText(HDC dc, const RECT& client) {
    const auto measure = [dc](std::string_view text) {
        SIZE extent{};
        GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &extent);
        return static_cast<int>(extent.cx);
    };
    const std::string& text = GetText();
    SIZE full{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &full);
    const std::string shown = Shorten(text, client.right, measure);
    // A shortened text starts at the left edge even in a centred label.
    const int x = shown == text ? TextLeft(client.right, full.cx, m_bCentred != 0) : 0;
    // The text sits on the bottom edge: 12 high in a 20-high label, it starts at y 8.
    TextOut(dc, x, client.bottom - full.cy, shown.c_str(), static_cast<int>(shown.size()));
}

} // namespace frame
