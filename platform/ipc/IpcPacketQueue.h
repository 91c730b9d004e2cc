#pragma once
// One of the two in-process packet queues of a channel end, with its own lock.

#include "platform/base/Types.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

// One queued packet; the queue owns its payload.
struct tagIPC_PACKAGE {
    DWORD dwTick = 0; // when it was received
    BYTE cbCommand = 0;
    std::vector<BYTE> Payload;
};

namespace platform::ipc {

class CIpcPacketQueue {
public:
    void Push(tagIPC_PACKAGE package);
    // Takes the oldest packet; false when the queue is empty.
    bool Pop(tagIPC_PACKAGE& package);
    bool IsEmpty() const;
    void Clear();

    // Packs packets from the head of the queue into `batch` (IPC_MAX_BATCH bytes) while each one
    // still fits behind the `inBuffer` bytes the peer has not taken yet; the packed ones leave the
    // queue, the others wait for the next flush. Returns the batch length.
    std::size_t PackBatch(std::size_t inBuffer, BYTE* batch);

private:
    mutable std::mutex m_Lock;
    std::deque<tagIPC_PACKAGE> m_Packets;
};

} // namespace platform::ipc
