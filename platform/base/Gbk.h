#pragma once
// GBK (code page 936) text: every narrow string inside the programs is GBK. Conversion to UTF-8
// happens only where text leaves for Linux (file names, drawing, titles, the clipboard, logs).

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// A byte that starts a double-byte GBK character.
constexpr bool IsGbkLeadByte(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}
// A byte that may end a double-byte GBK character.
constexpr bool IsGbkTrailByte(unsigned char c) {
    return c >= 0x40 && c <= 0xFE && c != 0x7F;
}

// GBK to UTF-8; a byte sequence that is not GBK becomes U+FFFD, never an error.
std::string GbkToUtf8(std::string_view gbk);
// UTF-8 to GBK; a character GBK cannot hold, or a byte that is not UTF-8, becomes '?'.
std::string Utf8ToGbk(std::string_view utf8);

// The length of the longest prefix of `text` of at most `maxBytes` bytes that ends on a character
// boundary (a lead byte whose trail byte falls outside is left out).
std::size_t GbkPrefixLength(std::string_view text, std::size_t maxBytes);

// Copies `src` into `dst` of `dstSize` bytes: always zero-terminated (when dstSize > 0), never cut
// inside a double-byte character. Returns the bytes copied, without the terminator.
std::size_t CopyGbk(char* dst, std::size_t dstSize, std::string_view src);
template <std::size_t N> std::size_t CopyGbk(char (&dst)[N], std::string_view src) {
    return CopyGbk(dst, N, src);
}

// ASCII-only case folding; the bytes of double-byte characters are left as they are (a trail byte
// may look like an ASCII letter).
std::string GbkToLower(std::string_view text);
std::string GbkToUpper(std::string_view text);
// <0, 0, >0 like strcmp, folding ASCII letters only, outside double-byte characters.
int GbkCompareNoCase(std::string_view a, std::string_view b);
inline bool GbkEqualsNoCase(std::string_view a, std::string_view b) {
    return GbkCompareNoCase(a, b) == 0;
}

} // namespace platform
