/*
 * Masks payloads with a rolling 16-bit key that sender and receiver advance in step, so that each
 * packet ends on the key the next one starts from.
 */
#include "platform/ipc/KeyStream.h"

#include <cstring>

namespace platform::ipc {

WORD XorKeyStream(BYTE* data, std::size_t length, WORD key) {
    for (std::size_t at = 0; at < length; at += 2) {
        // Stepping first means the start word, which travels in clear, is not the first mask; 3
        // bytes take two steps.
        key = NextKey(key);
        data[at] ^= LOBYTE(key);
        if (at + 1 < length) {
            data[at + 1] ^= HIBYTE(key);
        }
    }
    return key;
}

WORD ScramblePacket(BYTE* packet, const void* data, std::size_t length, WORD key) {
    packet[0] = LOBYTE(key);
    packet[1] = HIBYTE(key);
    if (length > 0) {
        std::memcpy(packet + kKeyWordSize, data, length);
    }
    return XorKeyStream(packet + kKeyWordSize, length, key);
}

PacketCheck UnscramblePacket(BYTE* packet, std::size_t size, WORD* key) {
    if (size < kKeyWordSize) {
        return PacketCheck::Short;
    }
    // A mismatch returns with packet and key untouched.
    if (static_cast<WORD>(packet[0] | (packet[1] << 8)) != *key) {
        return PacketCheck::WrongKey;
    }
    *key = XorKeyStream(packet + kKeyWordSize, size - kKeyWordSize, *key);
    return PacketCheck::Ok;
}

} // namespace platform::ipc
