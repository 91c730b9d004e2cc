/*
 * Converts text to and from URL form. UrlEncode builds a new string byte by byte, while UrlDecode
 * shrinks the text within its own buffer. Neither accepts a null pointer.
 */
#include "lobby/core/crypto/UrlEncode.h"

#include "platform/base/Hex.h"

namespace {

bool IsAsciiAlnum(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsSpaceByte(unsigned char c) {
    // The range covers tab, line feed, vertical tab, form feed and carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

BYTE ToHexDigit(BYTE value) {
    value &= 0x0F;
    return static_cast<BYTE>(value < 10 ? '0' + value : 'A' + value - 10);
}

void ReplaceChar(char* text, char from, char to) {
    for (; *text != '\0'; ++text) {
        if (*text == from) {
            *text = to;
        }
    }
}

BOOL UrlEncode(const char* source, std::string& output) {
    // Built apart from the output, so source may point into the output string.
    std::string encoded;
    for (const char* p = source; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (IsAsciiAlnum(c)) {
            encoded += static_cast<char>(c);
        } else if (IsSpaceByte(c)) {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += static_cast<char>(ToHexDigit(c >> 4));
            encoded += static_cast<char>(ToHexDigit(c & 0x0F));
        }
    }
    output = encoded;
    return TRUE;
}

void UrlDecode(char* text) {
    // Must come before the "%" step, or a "+" decoded from "%2B" would turn into a space.
    ReplaceChar(text, '+', ' ');
    char* out = text;
    for (const char* in = text; *in != '\0'; ++in) {
        if (*in != '%') {
            *out++ = *in;
            continue;
        }
        const int high = platform::HexDigitValue(in[1]);
        // The second digit is read only after a valid first one, so a "%" at the end never leads
        // past the NUL.
        const int low = high < 0 ? -1 : platform::HexDigitValue(in[2]);
        if (low >= 0) {
            *out++ = static_cast<char>(high << 4 | low);
            in += 2;
        }
    }
    *out = '\0';
}
