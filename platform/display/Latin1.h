#pragma once
// Latin-1, the text of X key events and of the oldest clipboard form, to and from UTF-8.

#include <string>

namespace platform::display {

std::string Latin1ToUtf8(const std::string& latin1);
// Characters beyond Latin-1 become '?'.
std::string Utf8ToLatin1(const std::string& utf8);

} // namespace platform::display
