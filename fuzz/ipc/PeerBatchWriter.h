#pragma once
// One side of the channel as a fuzz target plays it: writes a batch into that side's buffer of the
// mapping under the side's buffer mutex and sets its write event, as the side's worker does.

#include "platform/ipc/IpcBatch.h"
#include "platform/sys/Handle.h"
#include "platform/sys/Synch.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace test::ipc {

class PeerBatchWriter {
public:
    // `name` is the channel's; `side` is "Server" or "Client".
    PeerBatchWriter(const std::string& name, const char* side, tagIPCBuffer& buffer)
        : m_Buffer(buffer), m_hMutex(CreateMutexA(nullptr, FALSE, (name + "_" + side + "BufMutex").c_str())),
          m_hWrote(CreateEventA(nullptr, FALSE, FALSE, (name + "_" + side + "Write").c_str())) {}
    ~PeerBatchWriter() {
        CloseHandle(m_hWrote);
        CloseHandle(m_hMutex);
    }
    PeerBatchWriter(const PeerBatchWriter&) = delete;
    PeerBatchWriter& operator=(const PeerBatchWriter&) = delete;

    bool IsOpen() const { return m_hMutex != nullptr && m_hWrote != nullptr; }

    // Writes one batch once the other side took the last one; false when it never does.
    bool Write(const std::vector<BYTE>& batch) {
        // The flag is read as the channel's worker reads it: it changes under another thread. The
        // wait is short, as the worker takes a batch as soon as it is woken; it is woken again
        // while the batch waits.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (platform::ipc::IsBufferFull(m_Buffer) && std::chrono::steady_clock::now() < deadline) {
            Nudge();
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        // A mutex its holder abandoned is held now as well, and released below.
        const DWORD locked = WaitForSingleObject(m_hMutex, 1000);
        if (locked != WAIT_OBJECT_0 && locked != WAIT_ABANDONED) {
            return false;
        }
        const bool written = !platform::ipc::IsBufferFull(m_Buffer) &&
                             platform::ipc::WriteBatch(m_Buffer, batch.data(), batch.size());
        ReleaseMutex(m_hMutex);
        SetEvent(m_hWrote);
        return written;
    }

    // Sets the write event again while a batch waits in the buffer: a reader that takes a close
    // resets its events, and a wake-up set just before is lost with them.
    void Nudge() {
        if (platform::ipc::IsBufferFull(m_Buffer)) {
            SetEvent(m_hWrote);
        }
    }

private:
    tagIPCBuffer& m_Buffer;
    HANDLE m_hMutex;
    HANDLE m_hWrote;
};

// The input as a batch whose walk does not break: each packet's mark set, a length that runs past
// the end cut to what is left, and bytes too few for a head dropped; a command above
// `lastControl` (a control packet the peer does not send to this side) is folded into the data
// commands. A broken walk or an unknown control packet ends the channel's worker, and a target that
// made a new channel for most inputs would explore little; the walk of broken batches is
// fuzz_ipc_receive's, and the channel's tests end a worker with one.
inline std::vector<BYTE> MendedBatch(const BYTE* data, std::size_t size, BYTE lastControl) {
    std::vector<BYTE> batch(data, data + size);
    std::size_t at = 0;
    while (at + IPC_PACKET_HEAD_SIZE <= batch.size()) {
        batch[at] = IPC_PACKET_MARK;
        if (batch[at + 3] > lastControl) {
            batch[at + 3] = static_cast<BYTE>(batch[at + 3] - lastControl - 1);
        }
        const std::size_t room = batch.size() - at - IPC_PACKET_HEAD_SIZE;
        std::size_t length = batch[at + 1] | (static_cast<std::size_t>(batch[at + 2]) << 8);
        if (length > room) {
            length = room;
            batch[at + 1] = static_cast<BYTE>(length & 0xFF);
            batch[at + 2] = static_cast<BYTE>(length >> 8);
        }
        at += IPC_PACKET_HEAD_SIZE + length;
    }
    batch.resize(at);
    return batch;
}

// A channel name of this process no other run uses.
inline std::string FuzzChannelName(const char* stem) {
    static int counter = 0;
    return stem + std::to_string(::getpid()) + "x" + std::to_string(counter++);
}

} // namespace test::ipc
