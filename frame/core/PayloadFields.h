#pragma once
// Reading the fields of a channel payload: little-endian numbers and texts that end at the payload,
// at their first zero or at their buffer, never inside a double-byte character.

#include "platform/base/Types.h"

#include <string>

namespace frame {

WORD ReadWord(const BYTE* data);
DWORD ReadDword(const BYTE* data);

// The text at `data`: it ends at `length` bytes, at its first zero or at `max` bytes, and never
// splits a character. Nothing for a null or empty field.
std::string PayloadText(const BYTE* data, int length, int max);

} // namespace frame
