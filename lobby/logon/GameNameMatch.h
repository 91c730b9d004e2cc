#pragma once
// The game search's matching: a kind's name matches the typed text when it contains it, or when
// its pinyin initials do (letters, digits and the ASCII marks between '0' and 'z' kept as they are,
// each double-byte character by the initial of its GB2312 code; case-sensitive).

#include "platform/base/Types.h"

#include <string>

// At most 15 characters; a double-byte character outside the table, or a lead byte with no byte
// after it, ends the text there.
std::string GameNameInitials(LPCSTR name);
// 1 when the name or its initials contain the text; else 0.
int MatchGameName(LPCSTR name, LPCSTR text);
