#pragma once
// Names that a server sends (kind names, module names) become file names in the program folder
// only when they cannot leave it.

#include <cstddef>
#include <string_view>

// Not empty, no path separator, no "..", no ':' and no leading '/'.
bool IsFolderLocalName(std::string_view name);

// The longest prefix of at most `maxBytes` bytes made of whole characters: a double-byte
// character cut by the server's field ends the text before it.
std::string_view WholeGbkPrefix(std::string_view gbk, std::size_t maxBytes);
