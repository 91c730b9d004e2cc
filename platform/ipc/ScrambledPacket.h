#pragma once
// Sending and taking one scrambled packet over a channel end, the same road for the lobby's side
// and the frame's: the sender's key word in front, the payload under the key stream behind it.

#include "platform/ipc/IpcProtocol.h"
#include "platform/ipc/KeyStream.h"

#include <cstring>

namespace platform::ipc {

// Scrambles `length` bytes of `data` (at most IPC_MAX_PAYLOAD - kKeyWordSize) under `*key` and hands
// the packet to `send(const BYTE* packet, int size)`, which gives 0 once the packet went. The key
// moves on only then, so that a refused packet leaves both ends in step.
template <typename RawSend> int SendScrambled(const void* data, int length, WORD* key, RawSend send) {
    if (length < 0 || length > IPC_MAX_PAYLOAD - static_cast<int>(kKeyWordSize)) {
        return 1;
    }
    BYTE packet[IPC_MAX_PAYLOAD];
    const WORD next = ScramblePacket(packet, data, static_cast<std::size_t>(length), *key);
    const int result = send(packet, length + static_cast<int>(kKeyWordSize));
    if (result == 0) {
        *key = next;
    }
    return result;
}

// Takes a packet that arrived: 0 with its payload copied to `data` and the payload's length in
// `*length`; 1 for a packet too short for a key word; 1 for one under another key than `*key`,
// after calling `dropConnection()`, because the peer has fallen out of step.
template <typename Drop>
int TakeScrambled(BYTE* packet, int size, WORD* key, void* data, int* length, Drop dropConnection) {
    switch (UnscramblePacket(packet, static_cast<std::size_t>(size), key)) {
    case PacketCheck::Short:
        return 1;
    case PacketCheck::WrongKey:
        dropConnection();
        return 1;
    case PacketCheck::Ok:
        break;
    }
    const std::size_t payload = static_cast<std::size_t>(size) - kKeyWordSize;
    if (payload > 0) {
        std::memcpy(data, packet + kKeyWordSize, payload);
    }
    *length = static_cast<int>(payload);
    return 0;
}

} // namespace platform::ipc
