/*
 * Keeps a chat log as parsed lines and draws it in a child window, newest line at the bottom.
 * Incoming markup is parsed once, on arrival, into runs of one colour, link and style, plus a
 * plain copy that saving and WM_GETTEXT use. Painting wraps those runs into 16-pixel rows of text
 * and picture cells for the current width, and records where each link was drawn. Clicks and the
 * hand cursor are tested against the link rectangles of the last paint, and the sink is told what
 * was clicked. Create makes the object and its window together, and Release ends both.
 */
#include "components/Korrin/KorrinChatView.h"

#include "components/FilledPaint.h"
#include "components/Korrin/ChatChannelData.h"
#include "components/Korrin/ComponentContext.h"
#include "components/Korrin/KorrinPickers.h"
#include "components/ModuleWindowClass.h"
#include "platform/base/Gbk.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/Paint.h"
#include "platform/user/Rects.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowGeometry.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char kClassName[] = "KorrinChatView";
// Once the list passes this length the oldest line is dropped, so a long session keeps a bounded
// log.
constexpr std::size_t kMaxLines = 500;
// Height of a text row in pixels. It is also the drawn size of an emotion picture and the smallest
// width a line is wrapped to.
constexpr int kLineHeight = 16;

// The colour a "<font ... color='#rrggbb' ...>" tag names; none for other tags.
std::optional<COLORREF> FontColour(std::string_view tag) {
    if (tag.substr(0, 5) != "<font") {
        return std::nullopt;
    }
    // The search for '#' starts at "color", so a '#' in an earlier attribute is not taken. The
    // last test below makes sure six characters follow it: with '#' at 13 the tag must be at least
    // 20 long.
    const std::size_t hash = tag.find('#', tag.find("color"));
    if (tag.find("color") == std::string_view::npos || hash == std::string_view::npos ||
        hash + 7 > tag.size()) {
        return std::nullopt;
    }
    // Six hex digits shift in from the left, red first: "ff8000" gives 0xFF8000, which RGB turns
    // into red 255, green 128, blue 0. One bad digit rejects the whole colour.
    unsigned value = 0;
    for (std::size_t i = hash + 1; i < hash + 7; ++i) {
        const char c = tag[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        value = value << 4 | static_cast<unsigned>(digit);
    }
    return RGB(value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF);
}

// The address of an "<a ... href = 'address' ...>" tag, quoted either way; empty without one.
std::string LinkAddress(std::string_view tag) {
    std::size_t at = tag.find("href");
    if (at == std::string_view::npos) {
        return {};
    }
    at = tag.find_first_not_of(' ', at + 4);
    if (at == std::string_view::npos || tag[at] != '=') {
        return {};
    }
    at = tag.find_first_not_of(' ', at + 1);
    if (at == std::string_view::npos || (tag[at] != '"' && tag[at] != '\'')) {
        return {};
    }
    // The address ends at the same kind of quote that opened it, so the other kind may stand
    // inside. A missing closing quote gives no address.
    const std::size_t end = tag.find(tag[at], at + 1);
    return end == std::string_view::npos ? std::string() : std::string(tag.substr(at + 1, end - at - 1));
}

// A line as it shows: its text with the tags out and the common entities back to their
// characters, in runs of the colours its font tags give (none: the view's text colour).
CKorrinChatView::Line ParseLine(std::string_view html) {
    // The first match wins, so "&nbsp;" must stand before "&nbsp"; the other way round its
    // semicolon would show as text.
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&lt;", '<'},   {"&gt;", '>'},   {"&amp;", '&'}, {"&quot;", '"'},
        {"&#39;", '\''}, {"&nbsp;", ' '}, {"&nbsp", ' '}};
    CKorrinChatView::Line line;
    // A stack of open font colours. The bottom entry means "no colour given" and is never popped,
    // so back() is valid even after surplus closing font tags.
    std::vector<std::optional<COLORREF>> colours{std::nullopt};
    std::string link;
    // How deep inside "<b>", "<i>" and "<u>" the text is; a closing tag without its opening one
    // changes nothing.
    int depth[3]{};
    const auto style = [&] {
        return (depth[0] > 0 ? CKorrinChatView::kBold : 0u) | (depth[1] > 0 ? CKorrinChatView::kItalic : 0u) |
               (depth[2] > 0 ? CKorrinChatView::kUnderline : 0u);
    };
    // Starts a new run only when colour, link or style differs from the last one, and keeps the
    // plain copy in step. Adding single bytes splits no GBK character: its second byte is 0x40 or
    // higher, so it cannot be mistaken for '<', '>' or '&', and runs change only at tags.
    const auto add = [&](char c) {
        if (line.runs.empty() || line.runs.back().colour != colours.back() || line.runs.back().link != link ||
            line.runs.back().style != style()) {
            line.runs.push_back({{}, colours.back(), link, style()});
        }
        line.runs.back().text += c;
        line.plain += c;
    };
    for (std::size_t i = 0; i < html.size(); ++i) {
        if (html[i] == '<') {
            const std::size_t end = html.find('>', i);
            // Without a closing '>' the tag is the whole rest of the text. It still takes effect
            // below, then the loop ends and none of it shows.
            const std::string_view tag = html.substr(i, end == std::string_view::npos ? end : end - i + 1);
            static constexpr char kStyleTags[] = {'b', 'i', 'u'};
            // The letter must be followed by '>' or a space, so "<b>" and "</b>" match but "<br>"
            // does not.
            const auto* styleTag = std::find_if(std::begin(kStyleTags), std::end(kStyleTags), [&](char name) {
                const std::size_t at = tag.size() > 1 && tag[1] == '/' ? 2 : 1;
                return tag.size() > at + 1 && tag[at] == name && (tag[at + 1] == '>' || tag[at + 1] == ' ');
            });
            if (styleTag != std::end(kStyleTags)) {
                int& count = depth[styleTag - std::begin(kStyleTags)];
                count = tag[1] == '/' ? std::max(count - 1, 0) : count + 1;
            } else if (tag.substr(0, 6) == "</font" && colours.size() > 1) {
                colours.pop_back();
            } else if (tag.substr(0, 3) == "<a " || tag == "<a>") {
                link = LinkAddress(tag);
            } else if (tag.substr(0, 3) == "</a") {
                link.clear();
            } else if (tag.substr(0, 5) == "<font") {
                const std::optional<COLORREF> colour = FontColour(tag);
                // A font tag without a readable colour repeats the current one. Its closing tag
                // then has an entry of its own to pop and leaves the outer colour in place.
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
                // The loop adds the last step itself: "&lt;" is four bytes, so i moves by three
                // here. Decoded characters are not scanned again, so "&amp;lt;" shows as "&lt;"
                // and a decoded '<' never opens a tag.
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

} // namespace

// The pictures are loaded from the member string, not the argument, which may be null. The folder
// member must therefore be declared before the bitmap in the class, since members are initialised
// in declaration order.
CKorrinChatView::CKorrinChatView(IChatViewSink* sink, LPCSTR programFolder)
    : m_pSink(sink), m_strProgramFolder(programFolder != nullptr ? programFolder : ""),
      m_hEmotions(korrin::LoadEmotionPictures(m_strProgramFolder)) {}

CKorrinChatView::~CKorrinChatView() {
    if (m_hEmotions != nullptr) {
        DeleteObject(m_hEmotions);
    }
}

// Fills the parent's client area as it is now. Returns null, with nothing left behind, when the
// parent is null or the class or window cannot be made; otherwise the caller ends the view with
// Release.
CKorrinChatView* CKorrinChatView::Create(IChatViewSink* sink, HWND parent, LPCSTR programFolder) {
    if (parent == nullptr || !RegisterUserDataWindowClass<CKorrinChatView>(kClassName)) {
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
    // The window's user data leads to the object from here until Release clears it. It is not yet
    // set for the messages sent during CreateWindowEx.
    SetWindowLongPtr(view->m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
    return view;
}

// A channel of 0x10000 or more is a command to clear; it works even with null text or with display
// switched off.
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
        // The added piece is parsed by itself, so colours or styles left open in the earlier piece
        // do not carry over. The joined line keeps the channel of its first piece, and the filter
        // judges it by that.
        Line more = ParseLine(html);
        Line& open = m_Lines.back();
        open.runs.insert(open.runs.end(), more.runs.begin(), more.runs.end());
        open.plain += more.plain;
    } else {
        m_Lines.push_back(ParseLine(html));
        m_Lines.back().channel = channel;
    }
    m_bOpenLine = newLine == FALSE;
    // A call adds at most one line, so removing one is enough to stay at the limit.
    if (m_Lines.size() > kMaxLines) {
        m_Lines.pop_front();
    }
    InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CKorrinChatView::AppendUserLink(DWORD userID, LPCSTR name, COLORREF, int) {
    // The name is the user's own text: escaped before it joins the line.
    const std::string link = "<a href=\"chatsink://user:" + std::to_string(userID) + "\">" +
                             korrin::EscapeText(name != nullptr ? name : "") + "</a>";
    // The line stays open, so the next text appended follows the name on the same line and stays
    // on channel 1. The colour argument is not used.
    AppendHtml(link.c_str(), FALSE, 1);
}

void CKorrinChatView::AppendSystemMessage(LPCSTR html) {
    AppendHtml(html, TRUE, 0);
}

// Only the colour is taken from the format. It applies at the next paint to text without a font
// colour, including lines already in the list.
void CKorrinChatView::SetTextFormat(const tagChatViewFormat* format) {
    if (format != nullptr) {
        m_crText = format->crColor;
        InvalidateRect(m_hWnd, nullptr, FALSE);
    }
}

void CKorrinChatView::Clear() {
    m_Lines.clear();
    // Without this reset the view would still count a line as unfinished after its text is gone.
    m_bOpenLine = false;
    InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Writes what the filter lets through, as plain text without markup. A failed write is reported as
// a line in the view, added after the text was gathered.
void CKorrinChatView::SaveToFile(int) {
    std::string text;
    for (const Line& line : m_Lines) {
        if (Shows(line)) {
            text += line.plain + "\n";
        }
    }
    // The player's own files go to his data folder, never to the program folder.
    const std::string file = platform::UserDataFolder() + "\\ChatHistory\\ChatView.txt";
    if (!platform::WriteFileAtomically(platform::ResolvePath(file), text)) {
        const std::string notice =
            "<font color='#ff0000'>聊天记录没有保存成功：" + korrin::EscapeText(file) + "</font>";
        AppendHtml(notice.c_str(), TRUE, 0);
    }
}

void CKorrinChatView::Release() {
    if (m_hWnd != nullptr) {
        // The link to the object is cut first, so messages sent while the window is destroyed no
        // longer find it through the user data. The object deletes itself, so it must come from
        // new, and no pointer to it may be used afterwards.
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

// Lines that arrive while display is off are dropped, not held back for later. Lines already in
// the list stay and are still painted.
void CKorrinChatView::EnableDisplay(BOOL show, BOOL) {
    m_bShow = show != FALSE;
}

void CKorrinChatView::Paint() {
    const CFilledPaint paint(m_hWnd, m_crBack);
    const HDC dc = paint.GetDC();
    if (dc == nullptr) {
        return;
    }
    const RECT& client = paint.Client();
    // Text in the view's own colour would vanish on a background of that colour: it shows black.
    const COLORREF plain = m_crText == m_crBack ? RGB(0, 0, 0) : m_crText;
    // The view's font in each style, made for this paint from the font the window draws with.
    LOGFONT base{};
    GetObject(GetCurrentObject(dc, OBJ_FONT), sizeof base, &base);
    HFONT fonts[8]{};
    // The loop index is itself the style mask, so the three flags must fit in its low three bits.
    // A run's style then picks its font directly.
    for (unsigned style = 0; style < 8; ++style) {
        LOGFONT font = base;
        font.lfWeight = (style & kBold) != 0 ? FW_BOLD : base.lfWeight;
        font.lfItalic = (style & kItalic) != 0 ? TRUE : base.lfItalic;
        font.lfUnderline = (style & kUnderline) != 0 ? TRUE : base.lfUnderline;
        fonts[style] = CreateFontIndirect(&font);
    }
    const HGDIOBJ oldFont = SelectObject(dc, fonts[0]);
    HDC pictures = m_hEmotions != nullptr ? CreateCompatibleDC(dc) : nullptr;
    const HGDIOBJ oldPicture = pictures != nullptr ? SelectObject(pictures, m_hEmotions) : nullptr;
    // Two pixels stay free on each side: a client 200 wide gives left 2 and width 196. The lower
    // bound keeps room for a picture in a very narrow window.
    const int left = client.left + 2;
    const int width = std::max<int>(client.right - 2 - left, kLineHeight);
    // The newest line at the bottom, older ones above as far as they fit; a wrapped line's rows
    // keep their order.
    m_Links.clear();
    int bottom = client.bottom;
    // Stops once the top is reached. With a height of 40, rows end at 40, 24 and 8, the last one
    // cut off at the top, and older lines are not even wrapped.
    for (auto line = m_Lines.rbegin(); line != m_Lines.rend() && bottom > 0; ++line) {
        if (!Shows(*line)) {
            continue;
        }
        const std::vector<Row> rows = Wrap(dc, *line, width, fonts);
        for (auto row = rows.rbegin(); row != rows.rend() && bottom > 0; ++row) {
            for (const Cell& cell : *row) {
                const int x = left + cell.x;
                if (cell.emotion >= 0) {
                    // The bitmap is a strip of square cells, one per emotion number. The cell is
                    // scaled to the row height, and its magenta pixels are left out.
                    TransparentBlt(dc, x, bottom - kLineHeight, kLineHeight, kLineHeight, pictures,
                                   cell.emotion * korrin::kEmotionCell, 0, korrin::kEmotionCell,
                                   korrin::kEmotionCell, RGB(255, 0, 255));
                    continue;
                }
                const Run& run = *cell.run;
                const COLORREF colour = run.colour.value_or(plain);
                SetTextColor(dc, colour);
                SelectObject(dc, fonts[run.style & 7]);
                RECT box{x, bottom - kLineHeight, x + cell.width, bottom};
                DrawText(dc, run.text.c_str() + cell.from, static_cast<int>(cell.length), &box,
                         DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
                // Each drawn cell of a link gets its own rectangle, so a link wrapped over two
                // rows can be clicked on both.
                if (!run.link.empty()) {
                    // Links are underlined and remembered where they show.
                    HPEN pen = CreatePen(PS_SOLID, 1, colour);
                    HGDIOBJ old = SelectObject(dc, pen);
                    MoveToEx(dc, x, bottom - 2, nullptr);
                    LineTo(dc, x + cell.width, bottom - 2);
                    SelectObject(dc, old);
                    DeleteObject(pen);
                    m_Links.push_back({box, run.link});
                }
            }
            bottom -= kLineHeight;
        }
    }
    // Bitmap and fonts are taken out of their device contexts before anything is deleted, because
    // GDI objects must not be deleted while selected. The bitmap itself lives on until the
    // destructor.
    if (pictures != nullptr) {
        SelectObject(pictures, oldPicture);
        DeleteDC(pictures);
    }
    SelectObject(dc, oldFont);
    for (HFONT font : fonts) {
        DeleteObject(font);
    }
}

// Measures with the same fonts Paint draws with, and changes the font selected in dc. Cells point
// into the line's runs, so the line must stay unchanged while the rows are in use.
std::vector<CKorrinChatView::Row> CKorrinChatView::Wrap(HDC dc, const Line& line, int width,
                                                        const HFONT (&fonts)[8]) const {
    // Starting with one row means a line without text still takes up a blank row.
    std::vector<Row> rows(1);
    int x = 0;
    const auto newRow = [&] {
        rows.emplace_back();
        x = 0;
    };
    for (const Run& run : line.runs) {
        SelectObject(dc, fonts[run.style & 7]);
        const std::string& text = run.text;
        std::size_t from = 0;
        while (from < text.size()) {
            if (x >= width) {
                newRow();
            }
            // A link's text never hides a picture: its code shows as typed.
            std::size_t at = std::string::npos;
            const int emotion =
                m_hEmotions != nullptr && run.link.empty() ? korrin::FindEmotion(text, from, &at) : -1;
            if (emotion >= 0 && at == from) {
                // A picture that does not fit moves to the next row. At the start of a row it is
                // placed regardless, otherwise this would never end.
                if (x > 0 && x + kLineHeight > width) {
                    newRow();
                }
                rows.back().push_back({&run, from, 0, emotion, x, kLineHeight});
                // One pixel of space follows the 16 of the picture. The cell has text length 0,
                // and the whole code is skipped in the text.
                x += kLineHeight + 1;
                from += korrin::EmotionCodes()[static_cast<std::size_t>(emotion)].size();
                continue;
            }
            // Text is measured only up to the next emotion code, which the following pass then
            // handles as a picture.
            const std::size_t end = emotion >= 0 ? at : text.size();
            const int length = static_cast<int>(end - from);
            int fit = 0;
            SIZE size{};
            GetTextExtentExPoint(dc, text.c_str() + from, length, width - x, &fit, nullptr, &size);
            if (fit >= length) {
                rows.back().push_back({&run, from, static_cast<std::size_t>(length), -1, x, size.cx});
                x += size.cx;
                from = end;
                continue;
            }
            // The piece is wider than the row's rest: break after its last space that fits, else
            // between characters; a row that takes not even one character takes one anyway.
            const std::string_view fitted(text.c_str() + from, static_cast<std::size_t>(fit));
            // Example: if 12 bytes of "hello big world" fit, the last space among them is at 9, so
            // 10 bytes are taken and "world" starts the next row. A space at position 0 is
            // ignored, as breaking there would leave a row with only a space.
            const std::size_t space = fitted.rfind(' ');
            std::size_t take =
                space != std::string_view::npos && space > 0 ? space + 1 : static_cast<std::size_t>(fit);
            // Nothing fits in what is left of this row, so the same text is tried again on a fresh
            // one.
            if (take == 0 && x > 0) {
                newRow();
                continue;
            }
            if (take == 0) {
                // Both bytes of a GBK character are taken together. Taking at least one byte also
                // guarantees that the loop moves on.
                take = platform::IsGbkLeadByte(static_cast<unsigned char>(text[from])) && length > 1 ? 2 : 1;
            }
            GetTextExtentPoint32(dc, text.c_str() + from, static_cast<int>(take), &size);
            rows.back().push_back({&run, from, take, -1, x, size.cx});
            from += take;
            newRow();
        }
    }
    return rows;
}

LRESULT CKorrinChatView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased. Paint fills it anyway, and a separate erase would make
        // the window flicker.
        return 1;
    case WM_GETTEXTLENGTH:
    case WM_GETTEXT: {
        // The text is the lines that show, one a line, as a reader of the screen takes it.
        std::string text;
        for (const Line& line : m_Lines) {
            if (Shows(line)) {
                text += line.plain + "\n";
            }
        }
        if (message == WM_GETTEXTLENGTH) {
            return static_cast<LRESULT>(text.size());
        }
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (buffer == nullptr || wParam == 0) {
            return 0;
        }
        // One byte is kept for the terminator: a buffer of 10 gets at most 9 bytes of text. The
        // result does not count the terminator.
        const std::size_t copied = std::min<std::size_t>(text.size(), wParam - 1);
        std::memcpy(buffer, text.data(), copied);
        buffer[copied] = '\0';
        return static_cast<LRESULT>(copied);
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        Click(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, message == WM_RBUTTONUP);
        return 0;
    case WM_SETCURSOR: {
        // WM_SETCURSOR carries no position, so the cursor is asked for and converted to client
        // coordinates, which the link rectangles use. Returning TRUE keeps the default handling
        // from setting the arrow again.
        POINT at{};
        GetCursorPos(&at);
        ScreenToClient(m_hWnd, &at);
        if (LOWORD(lParam) == HTCLIENT && IsOverLink(at)) {
            SetCursor(LoadCursor(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    }
    default:
        break;
    }
    return DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Values 4 and 5 choose a mode, while 0 to 2 flip one block each; other values are ignored.
void CKorrinChatView::SetFilter(int filter) {
    if (filter == 4 || filter == 5) {
        m_nFilter = filter;
        InvalidateRect(m_hWnd, nullptr, FALSE);
        return;
    }
    if (filter < 0 || filter > 2) {
        return;
    }
    // Private (0), public (1) and to-me (2) lines go off or on; the sink hears the new state as
    // kinds 4, 2 and 3.
    m_bBlock[filter] = !m_bBlock[filter];
    static constexpr int kKinds[3] = {4, 2, 3};
    // The sink gets the address of a pointer to this local, valid only during the call. With
    // m_bBlock[1] at 0, SetFilter(1) sets it to 1 and reports kind 2 with value 1, where 1 means
    // blocked.
    int value = m_bBlock[filter];
    int* pointer = &value;
    if (m_pSink != nullptr) {
        m_pSink->OnSettingChanged(kKinds[filter], &pointer);
    }
}

bool CKorrinChatView::Shows(const Line& line) const {
    // This mode shows channel 2 alone and ignores the blocks.
    if (m_nFilter == 5) {
        return line.channel == 2;
    }
    // A line to the local user counts as private too, so either block 0 or block 2 hides it. Lines
    // on channels not named here cannot be blocked.
    const bool toMe = line.channel == kLineToMe;
    const bool blocked = (line.channel == kPublicLine && m_bBlock[1] != 0) ||
                         ((line.channel == kPrivateLine || toMe) && m_bBlock[0] != 0) ||
                         (toMe && m_bBlock[2] != 0);
    return !blocked;
}

bool CKorrinChatView::IsOverLink(POINT at) const {
    return std::any_of(m_Links.begin(), m_Links.end(),
                       [&](const LinkSpot& spot) { return PtInRect(&spot.rect, at) != 0; });
}

// Returns true when a link was hit and there is a sink to tell, even if a right click on an
// ordinary address then does nothing.
bool CKorrinChatView::Click(POINT at, bool menu) {
    const auto spot = std::find_if(m_Links.begin(), m_Links.end(),
                                   [&](const LinkSpot& s) { return PtInRect(&s.rect, at) != 0; });
    if (spot == m_Links.end() || m_pSink == nullptr) {
        return false;
    }
    // The sink may clear or repaint the view: the address is copied first.
    const std::string link = spot->link;
    constexpr std::string_view kScheme = "chatsink://";
    if (link.compare(0, kScheme.size(), kScheme) != 0) {
        if (!menu) {
            m_pSink->OpenUrl(link.c_str());
        }
        return true;
    }
    // What follows the scheme is split at its first colon: "user:42" gives keyword "user" and
    // value "42". Without a colon the whole rest is the keyword and the value is empty.
    const std::string rest = link.substr(kScheme.size());
    const std::size_t colon = rest.find(':');
    const std::string keyword = rest.substr(0, colon);
    const std::string value = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
    if (menu) {
        // The sink gets screen coordinates for its menu, while the click itself came in client
        // coordinates.
        POINT screen = at;
        ClientToScreen(m_hWnd, &screen);
        m_pSink->OnLinkMenu(screen.x, screen.y, keyword.c_str(), value.c_str());
    } else {
        m_pSink->OnLinkClicked(keyword.c_str(), value.c_str());
    }
    return true;
}
