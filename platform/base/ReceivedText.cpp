/*
 * Finds where the text ends, then walks it by characters to drop a cut-off double byte; sealing
 * reuses that length and zeroes the rest.
 */
#include "platform/base/ReceivedText.h"

#include "platform/base/Gbk.h"

#include <algorithm>
#include <cstring>

namespace platform {

std::string ReceivedText(const void* data, std::size_t size, std::size_t most) {
    if (data == nullptr) {
        return {};
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    const std::size_t length = strnlen(static_cast<const char*>(data), std::min(size, most));
    std::size_t whole = 0;
    while (whole < length) {
        // For the bytes 41 B0 the 'A' is kept, but the lead byte would need a third byte, so whole
        // stays 1.
        const std::size_t next = whole + (IsGbkLeadByte(bytes[whole]) ? 2 : 1);
        if (next > length) {
            break;
        }
        whole = next;
    }
    return std::string(static_cast<const char*>(data), whole);
}

void SealReceivedText(char* field, std::size_t size) {
    if (field == nullptr || size == 0) {
        return;
    }
    const std::size_t keep = ReceivedText(field, size, size - 1).size();
    std::memset(field + keep, 0, size - keep);
}

} // namespace platform
