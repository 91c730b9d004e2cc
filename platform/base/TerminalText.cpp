/*
 * Converts to UTF-8 first and replaces control characters in the result, so the check sees the
 * bytes a terminal would get.
 */
#include "platform/base/TerminalText.h"

#include "platform/base/Gbk.h"

namespace platform {

std::string GbkToTerminal(std::string_view gbk) {
    std::string text = GbkToUtf8(gbk);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) {
            out += '?';
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            out += '?'; // U+0080 to U+009F, which some terminals take as commands too
            // Skips the second byte of the pair, so C2 9B yields one '?' and no stray byte.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace platform
