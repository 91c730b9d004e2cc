#pragma once
// Base64 of RFC 4648 ("A"-"Z", "a"-"z", "0"-"9", "+", "/", "=" padding), as the web log-on and the
// registration build and read their enciphered address parameters.

#include "platform/base/Types.h"

namespace platform {

// Writes the text of `srcLength` bytes into `dst`, with CR LF after each full line of `lineLength`
// characters (for line lengths that are multiples of 4), and a terminating NUL. Returns the number
// of characters written, line breaks included, the NUL not. `dst` holds 4 characters per 3 bytes
// (rounded up), 2 per line and the NUL.
int Base64Encode(const BYTE* src, char* dst, int srcLength, int lineLength);

// Decodes `srcLength` characters of `src` into `dst`, skipping CR and LF between groups of four;
// characters outside the alphabet count as 0. The destination is NUL-terminated after the last byte
// (it holds 3 bytes for each started group of 4 characters, and the NUL). Returns the number of bytes
// decoded.
int Base64Decode(const char* src, BYTE* dst, int srcLength);

} // namespace platform
