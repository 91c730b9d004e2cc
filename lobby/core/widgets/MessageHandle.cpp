/*
 * Turns chat text into HTML and hands it to the chat view. Most Insert methods go through Append,
 * which has FormatText wrap the text in a font tag and then picks the view call by line type; raw
 * HTML, user links and system messages go to the view directly. The view pointer is read afresh on
 * each call, so the view may appear or go away between calls. Without one, InsertSystemMessage
 * returns FALSE, while the other Insert methods still return TRUE.
 */
#include "lobby/core/widgets/MessageHandle.h"

#include "lobby/core/options/LobbyOptions.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/base/HtmlEscape.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Path.h"

#include <cstdio>
#include <cstring>

namespace {

// The program folder as one valid "file:///" address ending in '/': the real path, forward
// slashes, and the characters a URL or the quoted HTML attribute around it cannot carry escaped.
std::string FolderUrl(const std::string& windowsFolder) {
    std::string path = platform::Utf8ToGbk(platform::ResolvePath(windowsFolder));
    if (path.empty() || path.front() != '/') {
        path.insert(path.begin(), '/');
    }
    if (path.back() != '/') {
        path += '/';
    }
    std::string url = "file://";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        // Works byte by byte: a space becomes %20, and a '%' in the folder name becomes %25, so it
        // is not read as an escape. Bytes from 0x80 up stay as they are.
        if (byte <= 0x20 || byte == 0x7F || std::strchr("\"'#%?<>\\^`{|}", c) != nullptr) {
            url += platform::FormatString("%%%02X", byte);
        } else {
            url += c;
        }
    }
    return url;
}

constexpr int kFontSize = 9;
constexpr COLORREF kSystemColour = RGB(255, 150, 0);

// The search goes on after the inserted text, so a replacement that contains `from` is not
// replaced again. An empty `from` would never end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

std::string Colour(COLORREF colour) {
    return platform::FormatString("#%02x%02x%02x", GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// The text cut to fit `limit` bytes with its zero, at a character boundary.
std::string Cut(std::string text, std::size_t limit) {
    // The limit must be at least 1, or the subtraction wraps round; a limit of 1 leaves an empty
    // text.
    text.resize(platform::GbkPrefixLength(text, limit - 1));
    return text;
}

} // namespace

std::string EscapeHtml(std::string_view text) {
    return platform::EscapeHtml(text);
}

int ForwardMessageToSink(IChatView* view, LPCSTR text, BOOL newLine, int channel) {
    if (view == nullptr) {
        return 0;
    }
    view->AppendHtml(text, newLine, channel);
    return 1;
}

// Keeps the address of the caller's view pointer, which must outlive this object. The folder must
// end with a separator, because file names are appended to it directly.
CMessageHandle::CMessageHandle(IChatView* const* view, LPCSTR programFolder)
    : m_ppChatView(view), m_strProgramFolder(programFolder != nullptr ? programFolder : "") {}

std::string CMessageHandle::FormatText(LPCSTR text, COLORREF colour, BOOL newLine, BYTE type,
                                       int size) const {
    std::string body = text != nullptr ? text : "";
    ReplaceAll(body, "\n", "<BR>");
    if (body.find("%local_directory%") != std::string::npos) {
        ReplaceAll(body, "%local_directory%", FolderUrl(m_strProgramFolder));
        // Only a text with the placeholder is cut, and before the font tags go round it, so the
        // closing tag stays.
        body = Cut(std::move(body), CHAT_LOCAL_TEXT_MAX);
    }
    std::string html =
        platform::FormatString("<font style='font-size:%dpt;' COLOR='%s'>", size, Colour(colour).c_str()) +
        body + "</font>";
    // AppendLine takes no new-line flag, so an own line carries its break in the HTML; the other
    // types pass the flag to AppendHtml.
    if (type == CHAT_LINE_OWN && newLine) {
        html += "<BR>";
    }
    return html;
}

void CMessageHandle::Append(LPCSTR text, COLORREF colour, BOOL newLine, BYTE type) const {
    IChatView* view = *m_ppChatView;
    if (view == nullptr || type > CHAT_LINE_NOTICE) {
        return;
    }
    const std::string html = FormatText(text, colour, newLine, type, kFontSize);
    if (type == CHAT_LINE_OWN) {
        view->AppendLine(html.c_str());
    } else {
        // The public type goes out as channel 1, the others under their own value; ClearChannel
        // maps them the same way.
        view->AppendHtml(html.c_str(), newLine, type == CHAT_LINE_PUBLIC ? 1 : type);
    }
}

BOOL CMessageHandle::InsertLink(LPCSTR key, LPCSTR shown) {
    const std::string link = platform::FormatString("<a href=\"chatsink://CorvaneUrl:%s\">%s</a>",
                                                    key != nullptr ? key : "", shown != nullptr ? shown : "");
    Append(link.c_str(), g_LobbyOptions.m_crChatLink, FALSE, CHAT_LINE_PUBLIC);
    return TRUE;
}

BOOL CMessageHandle::InsertUserLink(DWORD userID, LPCSTR name) {
    // Three pieces in order, all without a new line, so that the brackets and the name stay on one
    // line.
    Append("[ ", g_LobbyOptions.m_crChatUserName, FALSE, CHAT_LINE_PUBLIC);
    InsertUser(userID, name);
    Append("&nbsp]", g_LobbyOptions.m_crChatUserName, FALSE, CHAT_LINE_PUBLIC);
    return TRUE;
}

BOOL CMessageHandle::InsertHtml(LPCSTR text, COLORREF colour, BOOL newLine) {
    Append(text, colour, newLine, CHAT_LINE_OWN);
    return TRUE;
}

BOOL CMessageHandle::InsertText(LPCSTR text, BOOL newLine) {
    Append(text, g_LobbyOptions.m_crChatPlainText, newLine, CHAT_LINE_PUBLIC);
    return TRUE;
}

BOOL CMessageHandle::InsertRaw(LPCSTR text, BOOL newLine) {
    if (IChatView* view = *m_ppChatView; view != nullptr) {
        // Skips FormatText: no font tag is added, and line breaks and the folder placeholder stay
        // as written.
        view->AppendHtml(text, newLine, 0);
    }
    return TRUE;
}

BOOL CMessageHandle::InsertTextTo(LPCSTR text, COLORREF colour, BOOL newLine, BYTE type) {
    Append(text, colour, newLine, type);
    return TRUE;
}

BOOL CMessageHandle::InsertUser(DWORD userID, LPCSTR name) {
    if (IChatView* view = *m_ppChatView; view != nullptr) {
        view->AppendUserLink(userID, name, g_LobbyOptions.m_crChatUserName, kFontSize);
    }
    return TRUE;
}

std::string CMessageHandle::FormatSystemMessage(LPCSTR text) const {
    std::string body = text != nullptr ? text : "";
    const std::string picture = m_strProgramFolder + "images\\sysmessage.gif";
    std::string head;
    if (PathFileExists(picture.c_str())) {
        // The picture takes the place of the caption in the text, so the caption and its markup
        // are removed; without the picture the text keeps both.
        for (std::string_view tag : {"<br>", "</br>", "<b>", "</b>", "【系统消息】"}) {
            ReplaceAll(body, tag, "");
        }
        head = platform::FormatString(
            "<font color='%s' style='font-size:9pt'><img src = '%simages/sysmessage.gif' "
            "align='absmiddle' style='margin-top:1px;margin-bottom:3px'> ",
            Colour(kSystemColour).c_str(), FolderUrl(m_strProgramFolder).c_str());
    } else {
        head =
            platform::FormatString("<font color='%s' style='font-size:9pt'>", Colour(kSystemColour).c_str());
    }
    // The limit cuts the text, never the markup around it.
    const std::string tail = "</font>";
    // The 1 keeps the subtraction from wrapping when the markup alone fills the limit; the text is
    // then empty. With a limit of 1024, a head of 200 and a tail of 7, room is 817: up to 816
    // bytes of text and the zero.
    const std::size_t room = CHAT_SYSTEM_HTML_MAX > head.size() + tail.size()
                                 ? CHAT_SYSTEM_HTML_MAX - head.size() - tail.size()
                                 : 1;
    return head + Cut(std::move(body), room) + tail;
}

BOOL CMessageHandle::InsertSystemMessage(LPCSTR text) {
    IChatView* view = *m_ppChatView;
    if (view == nullptr) {
        return FALSE;
    }
    view->AppendSystemMessage(FormatSystemMessage(text).c_str());
    return TRUE;
}

BOOL CMessageHandle::ClearChannel(BYTE type) {
    IChatView* view = *m_ppChatView;
    if (view != nullptr && (type == CHAT_LINE_PUBLIC || type == CHAT_LINE_CLUB || type == CHAT_LINE_NOTICE)) {
        // Clearing is an empty text sent with 0x10000 added to the channel number. Own lines and
        // unknown types are ignored, still with TRUE.
        view->AppendHtml("", FALSE, 0x10000 + (type == CHAT_LINE_PUBLIC ? 1 : type));
    }
    return TRUE;
}
