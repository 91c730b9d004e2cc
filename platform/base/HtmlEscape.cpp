/*
 * Copies text byte by byte, putting entities in place of the five characters that HTML reads as
 * markup or quotes.
 */
#include "platform/base/HtmlEscape.h"

namespace platform {

std::string EscapeHtml(std::string_view text) {
    std::string out;
    // Enough for text with nothing to escape; an entity can make the string grow past it.
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

} // namespace platform
