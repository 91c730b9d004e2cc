#pragma once
// One side of the channel as a fuzz target plays it: writes a batch into that side's buffer of the
// mapping under the side's buffer mutex and sets its write event, as the side's worker does.

#include "platform/ipc/IpcBatch.h"
#include "platform/sys/Handle.h"
#include "platform/sys/Synch.h"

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
        for (int i = 0; i < 2000 && m_Buffer.cbFull != 0; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        if (WaitForSingleObject(m_hMutex, 1000) != WAIT_OBJECT_0) {
            return false;
        }
        const bool written = m_Buffer.cbFull == 0 && platform::ipc::WriteBatch(m_Buffer, batch.data(), batch.size());
        ReleaseMutex(m_hMutex);
        SetEvent(m_hWrote);
        return written;
    }

private:
    tagIPCBuffer& m_Buffer;
    HANDLE m_hMutex;
    HANDLE m_hWrote;
};

// A channel name of this process no other run uses.
inline std::string FuzzChannelName(const char* stem) {
    static int counter = 0;
    return stem + std::to_string(::getpid()) + "x" + std::to_string(counter++);
}

} // namespace test::ipc
