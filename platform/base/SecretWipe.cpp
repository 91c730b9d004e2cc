/*
 * Zeroes memory with explicit_bzero, for raw buffers and strings.
 */
#include "platform/base/SecretWipe.h"

#include <cstring>

namespace platform {

void WipeSecret(void* bytes, std::size_t size) {
    if (bytes != nullptr && size > 0) {
        ::explicit_bzero(bytes, size);
    }
}

void WipeSecret(std::string& text) {
    // Wiped before clear(), which would drop the size to zero.
    WipeSecret(text.data(), text.size());
    text.clear();
}

} // namespace platform
