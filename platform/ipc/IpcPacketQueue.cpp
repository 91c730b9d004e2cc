/*
 * Keeps packets in order behind one mutex, which each method holds for its whole body, and hands
 * them out oldest first, singly or packed into a batch.
 */
#include "platform/ipc/IpcPacketQueue.h"

#include "platform/ipc/IpcBatch.h"

#include <utility>

namespace platform::ipc {

void CIpcPacketQueue::Push(tagIPC_PACKAGE package) {
    std::lock_guard lock(m_Lock);
    m_Packets.push_back(std::move(package));
}

bool CIpcPacketQueue::Pop(tagIPC_PACKAGE& package) {
    std::lock_guard lock(m_Lock);
    if (m_Packets.empty()) {
        return false;
    }
    package = std::move(m_Packets.front());
    m_Packets.pop_front();
    return true;
}

bool CIpcPacketQueue::IsEmpty() const {
    std::lock_guard lock(m_Lock);
    return m_Packets.empty();
}

void CIpcPacketQueue::Clear() {
    std::lock_guard lock(m_Lock);
    m_Packets.clear();
}

std::size_t CIpcPacketQueue::PackBatch(std::size_t inBuffer, BYTE* batch) {
    std::lock_guard lock(m_Lock);
    std::size_t used = 0;
    // Only the head is tested, so one that does not fit also holds back smaller packets behind it,
    // and order is kept.
    while (!m_Packets.empty() && PacketFits(inBuffer, used, m_Packets.front().Payload.size())) {
        const tagIPC_PACKAGE& next = m_Packets.front();
        used = AppendPacket(batch, used, next.cbCommand, next.Payload.data(),
                            static_cast<WORD>(next.Payload.size()));
        // `next` refers into the deque, so the pop waits until AppendPacket has read it.
        m_Packets.pop_front();
    }
    return used;
}

} // namespace platform::ipc
