#pragma once
// Bytes as hexadecimal text and back, two digits a byte.

#include <string>
#include <string_view>

namespace platform {

enum class HexCase { Lower, Upper };

std::string HexEncode(std::string_view bytes, HexCase letters = HexCase::Lower);
// FALSE for a text of odd length or with a byte that is no hexadecimal digit (either case).
bool HexDecode(std::string_view text, std::string& bytes);
// The value of one hexadecimal digit (either case), -1 for any other byte.
int HexDigitValue(char c);

} // namespace platform
