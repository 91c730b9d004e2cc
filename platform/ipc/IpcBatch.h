#pragma once
// Batches of the shared-memory channel over a plain buffer: packing packets, writing a batch or a
// control packet into one direction of the mapping, taking a batch out and walking its packets.

#include "platform/ipc/IpcProtocol.h"

#include <cstddef>

namespace platform::ipc {

// The full flag is written under the buffer's mutex but read without it (a worker polls whether the
// peer took its batch), so every access is atomic: the writer publishes the batch with the flag.
inline bool IsBufferFull(const tagIPCBuffer& buffer) {
    return __atomic_load_n(&buffer.cbFull, __ATOMIC_ACQUIRE) != 0;
}
inline void SetBufferFull(tagIPCBuffer& buffer, bool full) {
    __atomic_store_n(&buffer.cbFull, static_cast<BYTE>(full ? 1 : 0), __ATOMIC_RELEASE);
}

// Whether a packet of `payload` bytes still goes into one buffer that already holds `inBuffer`
// batch bytes the peer has not taken plus `inBatch` bytes of the batch being built.
constexpr bool PacketFits(std::size_t inBuffer, std::size_t inBatch, std::size_t payload) {
    return inBuffer + inBatch + payload <= static_cast<std::size_t>(IPC_BATCH_FILL_LIMIT);
}

// Appends one packet (head and payload) at `batch + used`; returns the new batch length.
std::size_t AppendPacket(BYTE* batch, std::size_t used, BYTE command, const BYTE* payload, WORD length);

// A control packet stands alone in the buffer and replaces whatever it held.
void WriteControlPacket(tagIPCBuffer& buffer, BYTE command);

// Copies a batch into the buffer and marks it full; false when the buffer is still full or the
// batch is longer than a buffer may hold.
bool WriteBatch(tagIPCBuffer& buffer, const BYTE* batch, std::size_t length);

// Adds packets behind the batch the peer has not taken yet; false when that would overfill it.
bool AppendBatch(tagIPCBuffer& buffer, const BYTE* batch, std::size_t length);

// Takes the batch out of a full buffer into `out` (IPC_MAX_BATCH bytes): at most IPC_MAX_BATCH
// bytes, whatever length the writer claimed. Clears the length and the full flag. Returns the
// bytes taken, or -1 when the buffer was not full.
int TakeBatch(tagIPCBuffer& buffer, BYTE* out);

enum class BatchWalk {
    Complete, // every packet was handed on
    Stopped,  // the visitor ended the walk
    Broken,   // a wrong mark, a packet that does not fit, or leftover bytes shorter than a head
};

// Hands each packet of a batch to `visit(command, payload, length)`, which returns false to stop.
template <typename Visitor> BatchWalk WalkBatch(const BYTE* batch, std::size_t length, Visitor&& visit) {
    std::size_t at = 0;
    while (at < length) {
        if (length - at < static_cast<std::size_t>(IPC_PACKET_HEAD_SIZE) || batch[at] != IPC_PACKET_MARK) {
            return BatchWalk::Broken;
        }
        const std::size_t payload = batch[at + 1] | (static_cast<std::size_t>(batch[at + 2]) << 8);
        const BYTE command = batch[at + 3];
        at += IPC_PACKET_HEAD_SIZE;
        if (payload > length - at) {
            return BatchWalk::Broken;
        }
        if (!visit(command, batch + at, static_cast<WORD>(payload))) {
            return BatchWalk::Stopped;
        }
        at += payload;
    }
    return BatchWalk::Complete;
}

} // namespace platform::ipc
