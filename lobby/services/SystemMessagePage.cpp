/*
 * Turns a system notice into a small HTML page that lets through only links, font colours and
 * entities. CleanSystemMessage first drops a few fixed tags, then BodyPieces walks the text and
 * yields one finished piece per character, entity or tag, escaping whatever markup it does not
 * accept. SystemMessagePage joins head, pieces and tail within a size limit, and since it adds
 * whole pieces only, no character or tag is split. SystemMessageHtml gives the same body without
 * frame or limit, and expects text that is already cleaned.
 */
#include "lobby/services/SystemMessagePage.h"

#include "platform/base/Gbk.h"
#include "platform/web/WebAddressPolicy.h"

#include <cctype>
#include <vector>

namespace {

constexpr std::string_view kPageHead =
    "<body scroll=no style=\"text-align: right;margin-left:0px;margin-top:0px;background-color:#ffffff;"
    "border-style:none;font:9pt;\"><style type=\"text/css\">a:visited{color:#0000FF;}</style>";
constexpr std::string_view kPageTail = "</body>";

// The length of the character at `at`: 2 for a whole double-byte character, else 1.
std::size_t CharLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // A lead byte without a valid trail byte counts as one character, so a damaged text still
    // moves the scan forward.
    if (platform::IsGbkLeadByte(lead) && at + 1 < text.size() &&
        platform::IsGbkTrailByte(static_cast<unsigned char>(text[at + 1]))) {
        return 2;
    }
    return 1;
}

// Every occurrence of `what` that starts on a character boundary removed.
std::string RemoveAll(std::string_view text, std::string_view what) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        // The comparison is exact in case: an upper-case break tag stays and is later shown as
        // text.
        if (text.substr(at, what.size()) == what) {
            at += what.size();
            continue;
        }
        const std::size_t length = CharLength(text, at);
        out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

bool StartsNoCase(std::string_view text, std::size_t at, std::string_view word) {
    // `at` must not exceed the text's size, or this unsigned difference would wrap. `word` must be
    // lower case, since only the text's side is lowered.
    if (text.size() - at < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) {
            return false;
        }
    }
    return true;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::size_t SkipSpaces(std::string_view text, std::size_t at) {
    while (at < text.size() && IsSpace(text[at])) {
        ++at;
    }
    return at;
}

// One element `<name attribute=value>` with exactly that attribute, starting at `at` ('<'); the
// value and the length of the element, or a length of 0 when the text there is something else.
std::size_t ReadElement(std::string_view text, std::size_t at, std::string_view name,
                        std::string_view attribute, std::string& value) {
    std::size_t i = at + 1;
    if (!StartsNoCase(text, i, name)) {
        return 0;
    }
    i += name.size();
    // A space must follow the name, so a longer name that merely begins with "a" is not taken for
    // a link.
    if (i >= text.size() || !IsSpace(text[i])) {
        return 0;
    }
    i = SkipSpaces(text, i);
    if (!StartsNoCase(text, i, attribute)) {
        return 0;
    }
    i = SkipSpaces(text, i + attribute.size());
    if (i >= text.size() || text[i] != '=') {
        return 0;
    }
    i = SkipSpaces(text, i + 1);
    if (i >= text.size()) {
        return 0;
    }
    std::size_t end = 0;
    if (text[i] == '"' || text[i] == '\'') {
        // The value ends at the same kind of quote that opened it, so the other kind may occur
        // inside.
        end = text.find(text[i], i + 1);
        if (end == std::string_view::npos) {
            return 0;
        }
        value = std::string(text.substr(i + 1, end - i - 1));
        ++end;
    } else {
        end = i;
        // An unquoted value runs to the next space or '>', and may be empty.
        while (end < text.size() && !IsSpace(text[end]) && text[end] != '>') {
            ++end;
        }
        value = std::string(text.substr(i, end - i));
    }
    end = SkipSpaces(text, end);
    // Only spaces may stand before '>', so a second attribute gives 0. `value` is already filled
    // by then, so callers must test the length first. For a link to "x" in double quotes, end is
    // 11 past the '<' and the length is 12.
    return end < text.size() && text[end] == '>' ? end + 1 - at : 0;
}

// Accepts '#' with 3 or 6 hex digits, or a word of 1 to 20 letters that is not checked against
// known colour names. Nothing accepted can hold a quote or a bracket, which is why MarkupAt writes
// the value without escaping it.
bool IsColour(std::string_view value) {
    if (!value.empty() && value[0] == '#') {
        const std::string_view digits = value.substr(1);
        if (digits.size() != 3 && digits.size() != 6) {
            return false;
        }
        for (char c : digits) {
            if (!std::isxdigit(static_cast<unsigned char>(c))) {
                return false;
            }
        }
        return true;
    }
    if (value.empty() || value.size() > 20) {
        return false;
    }
    for (char c : value) {
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// An entity starting at `at` ('&'): its length, or 0.
std::size_t EntityLength(std::string_view text, std::size_t at) {
    std::size_t i = at + 1;
    // Moves the shared `i` over at most `most` accepted characters and returns how many there
    // were. A longer run leaves `i` on a character that is not ';', so the entity is refused:
    // eight decimal digits fail where seven pass.
    const auto digitsWhile = [&](auto accepted, std::size_t most) {
        const std::size_t from = i;
        while (i < text.size() && i - from < most && accepted(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        return i - from;
    };
    std::size_t count = 0;
    if (i < text.size() && text[i] == '#') {
        ++i;
        if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
            ++i;
            count = digitsWhile([](unsigned char c) { return std::isxdigit(c) != 0; }, 6);
        } else {
            count = digitsWhile([](unsigned char c) { return std::isdigit(c) != 0; }, 7);
        }
    } else if (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) {
        count = digitsWhile([](unsigned char c) { return std::isalnum(c) != 0; }, 32);
    }
    // For "&#65;" at 0, i stops at 4 and the length is 5. Without the semicolon the result is 0
    // and the caller escapes the '&'.
    return count > 0 && i < text.size() && text[i] == ';' ? i + 1 - at : 0;
}

// A value inside an attribute's double quotes.
std::string AttributeText(std::string_view value) {
    std::string out;
    // '&' passes unchanged, so an entity already in an address is not escaped a second time.
    for (char c : value) {
        switch (c) {
        case '"':
            out += "&quot;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The markup a notice may carry, at `at` ('<'): appended to `pieces`, and its length; anything
// else there is an escaped '<' of length 1.
std::size_t MarkupAt(std::string_view text, std::size_t at, std::vector<std::string_view>& open,
                     std::vector<std::string>& pieces) {
    std::string value;
    // A link whose address is refused falls through to the end: its '<' is escaped and the rest of
    // the tag is read on as plain text.
    if (const std::size_t length = ReadElement(text, at, "a", "href", value);
        length != 0 && platform::web::IsWebAddress(value)) {
        // The tag is written afresh from its value, so the notice's own spelling, spacing and
        // quotes do not reach the page.
        pieces.push_back("<a href=\"" + AttributeText(value) + "\">");
        open.push_back("</a>");
        return length;
    }
    if (const std::size_t length = ReadElement(text, at, "font", "color", value);
        length != 0 && IsColour(value)) {
        pieces.push_back("<font color=\"" + value + "\">");
        open.push_back("</font>");
        return length;
    }
    for (std::string_view closer : {std::string_view("</a>"), std::string_view("</font>")}) {
        if (StartsNoCase(text, at, closer)) {
            // A closing tag counts only for the innermost open element; otherwise it is shown as
            // text. This keeps the elements properly nested.
            if (!open.empty() && open.back() == closer) {
                pieces.emplace_back(closer);
                open.pop_back();
            } else {
                pieces.push_back("&lt;" + std::string(closer.substr(1, closer.size() - 2)) + "&gt;");
            }
            // The whole closing tag is consumed in both cases, as its text is already in `pieces`.
            return closer.size();
        }
    }
    pieces.emplace_back("&lt;");
    return 1;
}

// The notice's body as pieces that the page's cut keeps whole.
std::vector<std::string> BodyPieces(std::string_view text) {
    std::vector<std::string> pieces;
    std::vector<std::string_view> open; // closing tags of the elements still open, innermost last
    // Each branch moves `at` by at least 1, so the loop ends for whatever text comes in.
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (c == '<') {
            at += MarkupAt(text, at, open, pieces);
            continue;
        }
        if (c == '&') {
            const std::size_t length = EntityLength(text, at);
            // A well-formed entity is copied as one piece, so the page shows its character and the
            // size limit cannot cut it in half.
            pieces.push_back(length != 0 ? std::string(text.substr(at, length)) : std::string("&amp;"));
            at += length != 0 ? length : 1;
            continue;
        }
        if (c == '>' || c == '"') {
            pieces.emplace_back(c == '>' ? "&gt;" : "&quot;");
            ++at;
            continue;
        }
        // A double-byte character is taken whole, so its second byte is never tested as markup.
        const std::size_t length = CharLength(text, at);
        pieces.emplace_back(text.substr(at, length));
        at += length;
    }
    // Elements the notice left open are closed here, innermost first, so they end within the body.
    for (auto closer = open.rbegin(); closer != open.rend(); ++closer) {
        pieces.emplace_back(*closer);
    }
    return pieces;
}

} // namespace

std::string CleanSystemMessage(std::string_view text) {
    std::string cleaned(text);
    // The tags go one after another, each pass working on the result of the one before.
    for (std::string_view tag : {"<br>", "</br>", "<b>", "</b>", "【系统消息】"}) {
        cleaned = RemoveAll(cleaned, tag);
    }
    return cleaned;
}

std::string SystemMessageHtml(std::string_view cleaned) {
    std::string html;
    for (const std::string& piece : BodyPieces(cleaned)) {
        html += piece;
    }
    return html;
}

std::string SystemMessagePage(std::string_view text) {
    std::string page(kPageHead);
    std::vector<std::string> pieces = BodyPieces(CleanSystemMessage(text));
    pieces.emplace_back(kPageTail);
    for (const std::string& piece : pieces) {
        // The head counts towards the limit. The first piece that does not fit ends the page, even
        // if a shorter one follows.
        if (page.size() + piece.size() > SYSTEM_MESSAGE_PAGE_LIMIT) {
            break;
        }
        page += piece;
    }
    return page;
}

bool IsStripOwnAddress(std::string_view url) {
    // Matches the whole address exactly, letter case included.
    return url == "about:blank";
}
