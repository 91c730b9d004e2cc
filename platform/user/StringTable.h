#pragma once
// The programs' string table: texts by number, registered by each program at start-up, read with
// LoadString as on Windows.

#include "platform/base/Types.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace platform::user {

// Adds texts (GBK) to the table; a number registered again takes the new text.
void RegisterStrings(std::initializer_list<std::pair<UINT, const char*>> strings);
void RegisterString(UINT id, const char* text);
std::optional<std::string> FindString(UINT id);

} // namespace platform::user

// Copies the text of `id` into `buffer` (at most bufferMax - 1 bytes, never cutting a double-byte
// character, always terminated) and returns the bytes copied; 0 when the table has no such text.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);
#define LoadStringA LoadString
