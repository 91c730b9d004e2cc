#include "frame/core/HtmlText.h"

#include "platform/base/Format.h"

namespace frame {

std::string EscapeHtml(std::string_view text) {
    std::string out;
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
        }
    }
    return out;
}

std::string UserLinkHtml(unsigned long userId, std::string_view name, int red, int green, int blue) {
    return platform::FormatString("<a href = '%s%s:%d' style='text-decoration:none'><font color ='#%02x%02x%02x' "
                                  "style = 'font-size:9pt'>%s</font></a>",
                                  "chatsink://", "user", static_cast<int>(userId), red, green, blue,
                                  EscapeHtml(name).c_str());
}

std::string StripTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inTag = false;
    for (char c : text) {
        if (inTag) {
            inTag = c != '>';
        } else if (c == '<') {
            inTag = true;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace frame
