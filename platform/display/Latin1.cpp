/*
 * Converts text between Latin-1 and UTF-8 byte by byte, relying on Latin-1 codes being the first
 * 256 Unicode code points.
 */
#include "platform/display/Latin1.h"

namespace platform::display {

std::string Latin1ToUtf8(const std::string& latin1) {
    std::string utf8;
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            // 0xE9 becomes 0xC3 0xA9: the top two bits, then the low six.
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

std::string Utf8ToLatin1(const std::string& utf8) {
    std::string latin1;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            latin1 += static_cast<char>(c);
            ++i;
            continue;
        }
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        // Lead bytes up to 0xC3 stay below U+0100, so 0xC3 0xA9 folds back to 0xE9; a pair cut
        // short becomes '?'.
        if (length == 2 && c <= 0xC3 && i + 1 < utf8.size()) {
            latin1 += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
        } else {
            latin1 += '?';
        }
        i += length;
    }
    return latin1;
}

} // namespace platform::display
