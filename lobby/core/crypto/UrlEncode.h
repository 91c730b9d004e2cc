#pragma once
// URL encoding of the mobile log-on's signed address parameters: letters and digits stay, white
// space becomes "+", every other byte (GBK bytes included) "%XX" with upper-case digits.

#include "platform/base/Types.h"

#include <string>

BOOL UrlEncode(const char* source, std::string& output);

// "+" becomes a space, then "%" and two hexadecimal digits (either case) become that byte; a "%"
// not so followed is dropped. Works in place on a NUL-terminated text.
void UrlDecode(char* text);

// The upper-case hexadecimal digit of a 4-bit value.
BYTE ToHexDigit(BYTE value);

// Replaces every `from` in the NUL-terminated `text` by `to`.
void ReplaceChar(char* text, char from, char to);
