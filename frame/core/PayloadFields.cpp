/*
 * Builds each number from single bytes, so a field needs no alignment, and screens a text's bounds
 * before they are made unsigned.
 */
#include "frame/core/PayloadFields.h"

#include "platform/base/ReceivedText.h"

namespace frame {

WORD ReadWord(const BYTE* data) {
    return static_cast<WORD>(data[0] | (data[1] << 8));
}

// Bytes 78 56 34 12 give 0x5678 | 0x1234 << 16 = 0x12345678.
DWORD ReadDword(const BYTE* data) {
    return static_cast<DWORD>(ReadWord(data)) | (static_cast<DWORD>(ReadWord(data + 2)) << 16);
}

std::string PayloadText(const BYTE* data, int length, int max) {
    if (data == nullptr || length <= 0 || max <= 0) {
        return {};
    }
    return platform::ReceivedText(data, static_cast<std::size_t>(length), static_cast<std::size_t>(max));
}

} // namespace frame
