/*
 * Builds HTML fragments in which the variable text is escaped first.
 */
#include "frame/core/HtmlText.h"

#include "platform/base/Format.h"
#include "platform/base/Gbk.h"

namespace frame {

// The colour parts must lie in 0 to 255, as each is printed as two hex digits: 255, 128, 0 gives
// #ff8000.
std::string UserLinkHtml(unsigned long userId, std::string_view name, int red, int green, int blue) {
    return platform::FormatString(
        "<a href = '%s%s:%d' style='text-decoration:none'><font color ='#%02x%02x%02x' "
        "style = 'font-size:9pt'>%s</font></a>",
        "chatsink://", "user", static_cast<int>(userId), red, green, blue, EscapeHtml(name).c_str());
}

// Escapes one character at a time and stops before the first piece that would not fit: "a<b"
// within 4 bytes gives "a", since "&lt;" would make 5. A lead byte at the very end counts as one
// byte.
std::string EscapeHtmlWithin(std::string_view text, std::size_t maxBytes) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t width =
            platform::IsGbkLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
        const std::string piece = EscapeHtml(text.substr(i, width));
        if (out.size() + piece.size() > maxBytes) {
            break;
        }
        out += piece;
        i += width;
    }
    return out;
}

} // namespace frame
