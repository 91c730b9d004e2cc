#pragma once
// The reversible text encoding of the accounts file "Users.INI" (the remembered password under
// EData and other values): every byte is written as a pad byte and the byte XOR that pad byte,
// both as two hexadecimal digits. The pad's first byte is the text length, so the encoding holds
// at most 255 bytes of text; the rest of the pad and the filling up to a multiple of 10 bytes are
// random.

#include "platform/base/Types.h"

#include <string>

class CAccountsText {
public:
    // An empty text gives an empty result.
    static std::string Scramble(const char* text);
    // Empty for anything that is not a valid encoding.
    static std::string Unscramble(const char* text);
};
