// The lobby's channel end as the program runs it: a real server channel (CServerSafeIPC over the
// channel's worker) whose client buffer holds what a peer could have written. The batch is the
// connect the client sends, then the input; the worker walks and dispatches it, and the packets
// are fetched and unscrambled. A second batch (one packet of command 240) marks the end of the
// walk; a broken batch, a close or a wrong key ends the conversation instead.

#include "fuzz/ipc/PeerBatchWriter.h"
#include "lobby/core/channel/ServerSafeIPC.h"
#include "platform/ipc/IpcBatch.h"
#include "platform/sys/FileMapping.h"
#include "platform/sys/Synch.h"
#include "tests/platform/ipc/IpcOwnerWindow.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr BYTE kEndMark = IPC_CMD_LAST_DATA;

// The client's half of the objects: its buffer with its mutex and write event, and its life sign.
class FakeClient {
public:
    explicit FakeClient(const std::string& name)
        : m_hMapping(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name.c_str())),
          m_pShare(static_cast<tagIPCShareMemory*>(MapViewOfFile(m_hMapping, FILE_MAP_ALL_ACCESS, 0, 0, 0))),
          // The life sign a client's worker holds, so that the server does not take it for dead.
          m_hAlive(CreateMutexA(nullptr, TRUE, (name + "_ClientAlive").c_str())) {
        if (m_pShare != nullptr) {
            m_Writer.emplace(name, "Client", m_pShare->ClientSend);
        }
    }
    ~FakeClient() {
        m_Writer.reset();
        ReleaseMutex(m_hAlive);
        CloseHandle(m_hAlive);
        UnmapViewOfFile(m_pShare);
        CloseHandle(m_hMapping);
    }
    FakeClient(const FakeClient&) = delete;
    FakeClient& operator=(const FakeClient&) = delete;

    bool IsOpen() const { return m_Writer && m_Writer->IsOpen() && m_hAlive != nullptr; }
    bool Write(const std::vector<BYTE>& batch) { return m_Writer->Write(batch); }

private:
    HANDLE m_hMapping;
    tagIPCShareMemory* m_pShare;
    HANDLE m_hAlive;
    std::optional<test::ipc::PeerBatchWriter> m_Writer;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > IPC_MAX_BATCH - IPC_PACKET_HEAD_SIZE) {
        return 0;
    }
    const std::string name = test::ipc::FuzzChannelName("ZbFuzzChannel");
    static test::ipc::CIpcOwnerWindow owner; // one for the run: windows are not made per input
    owner.Notifications().clear();
    CServerSafeIPC server;
    if (!server.Create(name.c_str(), owner.GetHwnd())) {
        return 0;
    }
    FakeClient client(name);
    if (!client.IsOpen()) {
        return 0;
    }
    std::vector<BYTE> batch = {IPC_PACKET_MARK, 0, 0, IPC_CMD_CONNECT};
    batch.insert(batch.end(), data, data + size);
    if (!client.Write(batch) || !client.Write({IPC_PACKET_MARK, 0, 0, kEndMark})) {
        return 0;
    }
    // Fetched as the owner does, on each notice of data, until the end mark or the end of the
    // conversation (a close in the input, a broken batch, a wrong key).
    bool ended = false;
    owner.Pump([&] {
        BYTE command = 0;
        BYTE packet[IPC_RECEIVE_BUFFER];
        int length = 0;
        // No batch holds more than 1025 packets; a channel that is not open answers 1 for ever.
        for (int i = 0; i < 1100 && server.Receive(&command, packet, &length) != 2; ++i) {
            ended = ended || command == kEndMark;
        }
        return ended || owner.Count(IPC_NOTIFY_CLOSED) > 0;
    }, 2000);
    return 0;
}
