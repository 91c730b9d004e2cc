#pragma once
// Reading the frame's channel commands: little-endian words at an offset the caller has checked,
// and a text that ends at its zero or at the command's end.

#include "platform/base/Types.h"

#include <cstring>
#include <string>

namespace frame_bytes {

inline WORD ReadWord(const BYTE* at) {
    return static_cast<WORD>(at[0] | at[1] << 8);
}

inline DWORD ReadDword(const BYTE* at) {
    DWORD value = 0;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

// The text from `offset` of a command of `size` bytes; empty when the command is shorter.
inline std::string TextAt(const BYTE* data, int size, int offset) {
    if (size <= offset) {
        return {};
    }
    const char* text = reinterpret_cast<const char*>(data + offset);
    return {text, strnlen(text, static_cast<std::size_t>(size - offset))};
}

} // namespace frame_bytes
