/*
 * Packs packets into a byte batch and moves batches in and out of one direction of the shared
 * mapping. The full flag decides which call applies: writing a batch needs it clear, appending and
 * taking need it set. Nothing here locks, so the channel holds the buffer's mutex around calls
 * that touch the mapping.
 */
#include "platform/ipc/IpcBatch.h"

#include <cstring>

namespace platform::ipc {

std::size_t AppendPacket(BYTE* batch, std::size_t used, BYTE command, const BYTE* payload, WORD length) {
    BYTE* head = batch + used;
    head[0] = IPC_PACKET_MARK;
    // Low byte first, as WalkBatch reads it: a length of 300 is stored as 44, then 1.
    head[1] = LOBYTE(length);
    head[2] = HIBYTE(length);
    head[3] = command;
    // Control packets come with a null payload and length 0.
    if (length > 0) {
        std::memcpy(head + IPC_PACKET_HEAD_SIZE, payload, length);
    }
    return used + IPC_PACKET_HEAD_SIZE + length;
}

void WriteControlPacket(tagIPCBuffer& buffer, BYTE command) {
    AppendPacket(buffer.cbData, 0, command, nullptr, 0);
    buffer.wLength = IPC_PACKET_HEAD_SIZE;
    SetBufferFull(buffer, true);
}

bool WriteBatch(tagIPCBuffer& buffer, const BYTE* batch, std::size_t length) {
    if (IsBufferFull(buffer) || length > static_cast<std::size_t>(IPC_MAX_BATCH)) {
        return false;
    }
    std::memcpy(buffer.cbData, batch, length);
    buffer.wLength = static_cast<WORD>(length);
    SetBufferFull(buffer, true);
    return true;
}

bool AppendBatch(tagIPCBuffer& buffer, const BYTE* batch, std::size_t length) {
    const std::size_t held = buffer.wLength;
    // Testing held first keeps the unsigned subtraction from wrapping.
    if (!IsBufferFull(buffer) || held > static_cast<std::size_t>(IPC_MAX_BATCH) ||
        length > static_cast<std::size_t>(IPC_MAX_BATCH) - held) {
        return false;
    }
    std::memcpy(buffer.cbData + held, batch, length);
    buffer.wLength = static_cast<WORD>(held + length);
    return true;
}

int TakeBatch(tagIPCBuffer& buffer, BYTE* out) {
    if (!IsBufferFull(buffer)) {
        return -1;
    }
    std::size_t length = buffer.wLength;
    // The length comes from shared memory, so it is capped before it sizes the copy.
    if (length > static_cast<std::size_t>(IPC_MAX_BATCH)) {
        length = IPC_MAX_BATCH;
    }
    std::memcpy(out, buffer.cbData, length);
    buffer.wLength = 0;
    SetBufferFull(buffer, false);
    return static_cast<int>(length);
}

} // namespace platform::ipc
