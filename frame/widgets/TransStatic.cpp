#include "frame/widgets/TransStatic.h"

#include "frame/base/FramePaint.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <algorithm>

namespace frame {

namespace {

constexpr char kDots[] = "... ";
constexpr COLORREF kSeeThrough = RGB(255, 255, 255);

// The byte length of the character that starts at `at`: a byte with the high bit and the one after
// it are one character.
std::size_t CharLength(std::string_view text, std::size_t at) {
    return (static_cast<unsigned char>(text[at]) & 0x80) != 0 && at + 1 < text.size() ? 2 : 1;
}

} // namespace

CTransStatic::CTransStatic() {
    const LOGFONT font = frame::FrameFont("宋体");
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

void CTransStatic::SetMaxLines(int lines) {
    m_nMaxLines = std::clamp(lines, 1, 5);
}

void CTransStatic::SetText(const char* text) {
    m_strText = text != nullptr ? text : "";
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
    if (measure(text) < width) {
        return std::string(text);
    }
    // The longest whole-character prefix that leaves room for the dots, and the longest one that
    // fits alone for a label too small for them.
    std::string dotted;
    std::string plain;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t next = at + CharLength(text, at);
        const std::string_view prefix = text.substr(0, next);
        if (measure(std::string(prefix) + kDots) < width) {
            dotted = std::string(prefix) + kDots;
        }
        if (measure(prefix) < width) {
            plain = std::string(prefix);
        } else {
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

void CTransStatic::Draw(HDC dc) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    if (m_hBack != nullptr) {
        RECT place{};
        ::GetWindowRect(m_hWnd, &place);
        ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<POINT*>(&place), 2);
        const HDC source = CreateCompatibleDC(dc);
        const HGDIOBJ old = SelectObject(source, m_hBack);
        BitBlt(dc, 0, 0, client.right + 1, client.bottom + 1, source, place.left, place.top, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    }
    if (m_hMask != nullptr) {
        const HDC source = CreateCompatibleDC(dc);
        const HGDIOBJ old = SelectObject(source, m_hMask);
        TransparentBlt(dc, 0, 0, client.right, client.bottom, source, 0, 0, client.right, client.bottom,
                       kSeeThrough);
        SelectObject(source, old);
        DeleteDC(source);
    }
    const HGDIOBJ oldFont = SelectObject(dc, m_hFont);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = ::SetTextColor(dc, m_crText);
    const auto measure = [dc](std::string_view text) {
        SIZE extent{};
        GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &extent);
        return static_cast<int>(extent.cx);
    };
    SIZE full{};
    GetTextExtentPoint32(dc, m_strText.c_str(), static_cast<int>(m_strText.size()), &full);
    const std::string shown = Shorten(m_strText, client.right, measure);
    const int x = shown == m_strText ? TextLeft(client.right, full.cx, m_bCentred != 0) : 0;
    TextOut(dc, x, client.bottom - full.cy, shown.c_str(), static_cast<int>(shown.size()));
    ::SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

void CTransStatic::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(m_hWnd, &paint);
    Draw(dc);
    EndPaint(m_hWnd, &paint);
}

BOOL CTransStatic::OnEraseBkgnd(CDC*) {
    return TRUE;
}

} // namespace frame
