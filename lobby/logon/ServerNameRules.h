#pragma once
// Names that a server sends (kind names, module names) become file names in the program folder
// only when they cannot leave it.

#include "lobby/core/version/GameModuleVersion.h" // IsFolderLocalName

#include <cstddef>
#include <string_view>

// The longest prefix of at most `maxBytes` bytes made of whole characters: a double-byte
// character cut by the server's field ends the text before it.
std::string_view WholeGbkPrefix(std::string_view gbk, std::size_t maxBytes);

// Whether the GBK text holds the part at a character boundary (a double-byte character's second
// byte never starts a match).
bool ContainsGbk(std::string_view gbk, std::string_view part);

// A type whose kinds are web pages ("WEB" or "网页" in its name): its servers are not entered.
bool IsWebTypeName(std::string_view typeName);
