#include "components/Korrin/KorrinChatView.h"

#include "components/Korrin/ChatChannelData.h"
#include "components/Korrin/ComponentContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Path.h"
#include "platform/user/Messages.h"
#include "platform/user/Paint.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowGeometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char kClassName[] = "KorrinChatView";
constexpr std::size_t kMaxLines = 500;
constexpr int kLineHeight = 16;

// The colour a "<font ... color='#rrggbb' ...>" tag names; none for other tags.
std::optional<COLORREF> FontColour(std::string_view tag) {
    if (tag.substr(0, 5) != "<font") {
        return std::nullopt;
    }
    const std::size_t hash = tag.find('#', tag.find("color"));
    if (tag.find("color") == std::string_view::npos || hash == std::string_view::npos || hash + 7 > tag.size()) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (std::size_t i = hash + 1; i < hash + 7; ++i) {
        const char c = tag[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                         : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                                : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        value = value << 4 | static_cast<unsigned>(digit);
    }
    return RGB(value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF);
}

// A line as it shows: its text with the tags out and the common entities back to their
// characters, in runs of the colours its font tags give (none: the view's text colour).
CKorrinChatView::Line ParseLine(std::string_view html) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&#39;", '\''}, {"&nbsp;", ' '}};
    CKorrinChatView::Line line;
    std::vector<std::optional<COLORREF>> colours{std::nullopt};
    const auto add = [&](char c) {
        if (line.runs.empty() || line.runs.back().colour != colours.back()) {
            line.runs.push_back({{}, colours.back()});
        }
        line.runs.back().text += c;
        line.plain += c;
    };
    for (std::size_t i = 0; i < html.size(); ++i) {
        if (html[i] == '<') {
            const std::size_t end = html.find('>', i);
            const std::string_view tag = html.substr(i, end == std::string_view::npos ? end : end - i + 1);
            if (tag.substr(0, 6) == "</font" && colours.size() > 1) {
                colours.pop_back();
            } else if (tag.substr(0, 5) == "<font") {
                const std::optional<COLORREF> colour = FontColour(tag);
                colours.push_back(colour ? colour : colours.back());
            }
            if (end == std::string_view::npos) {
                break;
            }
            i = end;
            continue;
        }
        bool replaced = false;
        for (const auto& [entity, character] : kEntities) {
            if (html.substr(i, entity.size()) == entity) {
                add(character);
                i += entity.size() - 1;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            add(html[i]);
        }
    }
    return line;
}

LRESULT CALLBACK ViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* view = reinterpret_cast<CKorrinChatView*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (view != nullptr) {
        switch (message) {
        case WM_PAINT:
            view->Paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;
        default:
            break;
        }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The class names this library's window procedure, so it goes when the library is unloaded: a
// library loaded again registers it afresh.
class ViewClass {
public:
    ViewClass() {
        WNDCLASS wc{};
        wc.lpfnWndProc = ViewProc;
        wc.lpszClassName = kClassName;
        m_bRegistered = RegisterClass(&wc) != 0;
    }
    ~ViewClass() {
        if (m_bRegistered) {
            UnregisterClass(kClassName, nullptr);
        }
    }
    bool Registered() const { return m_bRegistered; }

private:
    bool m_bRegistered = false;
};

bool RegisterViewClass() {
    static const ViewClass viewClass;
    return viewClass.Registered();
}

} // namespace

CKorrinChatView::CKorrinChatView(IChatViewSink* sink, LPCSTR programFolder)
    : m_pSink(sink), m_strProgramFolder(programFolder != nullptr ? programFolder : "") {}

CKorrinChatView* CKorrinChatView::Create(IChatViewSink* sink, HWND parent, LPCSTR programFolder) {
    if (parent == nullptr || !RegisterViewClass()) {
        return nullptr;
    }
    RECT client{};
    GetClientRect(parent, &client);
    auto* view = new CKorrinChatView(sink, programFolder);
    view->m_hWnd = CreateWindowEx(0, kClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom,
                                  parent, nullptr, nullptr, nullptr);
    if (view->m_hWnd == nullptr) {
        delete view;
        return nullptr;
    }
    SetWindowLongPtr(view->m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
    return view;
}

void CKorrinChatView::AppendHtml(LPCSTR html, BOOL newLine, int channel) {
    if (channel >= 0x10000) {
        // The lobby clears a channel this way; the stand-in keeps one list of lines.
        Clear();
        return;
    }
    if (html == nullptr || !m_bShow) {
        return;
    }
    // A piece without its line break continues on the line the next piece ends.
    if (m_bOpenLine && !m_Lines.empty()) {
        Line more = ParseLine(html);
        Line& open = m_Lines.back();
        open.runs.insert(open.runs.end(), more.runs.begin(), more.runs.end());
        open.plain += more.plain;
    } else {
        m_Lines.push_back(ParseLine(html));
    }
    m_bOpenLine = newLine == FALSE;
    if (m_Lines.size() > kMaxLines) {
        m_Lines.pop_front();
    }
    InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CKorrinChatView::AppendUserLink(DWORD userID, LPCSTR name, COLORREF, int) {
    // The name is the user's own text: escaped before it joins the line.
    const std::string link = "<a href=\"chatsink://user:" + std::to_string(userID) + "\">" +
                             korrin::EscapeText(name != nullptr ? name : "") + "</a>";
    AppendHtml(link.c_str(), FALSE, 1);
}

void CKorrinChatView::AppendSystemMessage(LPCSTR html) {
    AppendHtml(html, TRUE, 0);
}

void CKorrinChatView::SetTextFormat(const tagChatViewFormat* format) {
    if (format != nullptr) {
        m_crText = format->crColor;
        InvalidateRect(m_hWnd, nullptr, FALSE);
    }
}

void CKorrinChatView::Clear() {
    m_Lines.clear();
    m_bOpenLine = false;
    InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CKorrinChatView::SaveToFile(int) {
    std::string text;
    for (const Line& line : m_Lines) {
        text += line.plain + "\n";
    }
    platform::WriteFileAtomically(platform::ResolvePath(m_strProgramFolder + "\\ChatHistory\\ChatView.txt"), text);
}

void CKorrinChatView::Release() {
    if (m_hWnd != nullptr) {
        SetWindowLongPtr(m_hWnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hWnd);
    }
    delete this;
}

void CKorrinChatView::GetComponentContext(void** out) {
    if (out != nullptr) {
        *out = &korrin::SharedContext();
    }
}

void CKorrinChatView::SetBackColor(COLORREF colour) {
    m_crBack = colour;
    InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CKorrinChatView::EnableDisplay(BOOL show, BOOL) {
    m_bShow = show != FALSE;
}

void CKorrinChatView::Paint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hWnd, &paint);
    if (dc == nullptr) {
        EndPaint(m_hWnd, &paint);
        return;
    }
    RECT client{};
    GetClientRect(m_hWnd, &client);
    HBRUSH back = CreateSolidBrush(m_crBack);
    FillRect(dc, &client, back);
    DeleteObject(back);
    SetBkMode(dc, TRANSPARENT);
    // Text in the view's own colour would vanish on a background of that colour: it shows black.
    const COLORREF plain = m_crText == m_crBack ? RGB(0, 0, 0) : m_crText;
    // The newest line at the bottom, older ones above as far as they fit.
    int bottom = client.bottom;
    for (auto line = m_Lines.rbegin(); line != m_Lines.rend() && bottom > 0; ++line) {
        int x = client.left + 2;
        for (const Run& run : line->runs) {
            RECT cell{x, bottom - kLineHeight, client.right - 2, bottom};
            SetTextColor(dc, run.colour.value_or(plain));
            const int length = static_cast<int>(run.text.size());
            DrawText(dc, run.text.c_str(), length, &cell, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
            SIZE size{};
            GetTextExtentPoint32(dc, run.text.c_str(), length, &size);
            x += size.cx;
        }
        bottom -= kLineHeight;
    }
    EndPaint(m_hWnd, &paint);
}
