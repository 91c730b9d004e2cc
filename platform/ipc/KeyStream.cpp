#include "platform/ipc/KeyStream.h"

namespace platform::ipc {

WORD XorKeyStream(BYTE* data, std::size_t length, WORD key) {
    for (std::size_t at = 0; at < length; at += 2) {
        key = NextKey(key);
        data[at] ^= LOBYTE(key);
        if (at + 1 < length) {
            data[at + 1] ^= HIBYTE(key);
        }
    }
    return key;
}

} // namespace platform::ipc
