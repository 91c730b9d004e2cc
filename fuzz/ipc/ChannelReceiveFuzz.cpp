// The lobby's channel end as the program runs it: a real server channel (CServerSafeIPC over the
// channel's worker) whose client buffer holds what a peer could have written. The channel and its
// worker are made once for the run and hold one conversation per input, as the lobby's channel
// holds one frame after another: the client connects and sends its key words (the frame's send key
// is the channel's start key, so an input's first packet is under that key), then the input goes as
// one batch, its framing mended so that its walk does not break and no control packet but a
// connect or a close in it; the worker walks and dispatches it, and the packets are fetched and
// unscrambled. A batch of one packet of command 240 marks the end of the walk; the client then
// closes, and the server is reset for the next frame. Should the worker end all the same, the
// channel is made again, as the lobby makes a new one for a new table.

#include "fuzz/ipc/PeerBatchWriter.h"
#include "lobby/core/channel/ServerSafeIPC.h"
#include "platform/ipc/IpcBatch.h"
#include "platform/ipc/KeyStream.h"
#include "platform/sys/FileMapping.h"
#include "platform/sys/Synch.h"
#include "tests/platform/ipc/IpcOwnerWindow.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr BYTE kEndMark = IPC_CMD_LAST_DATA;
constexpr DWORD kWaitMs = 2000;
constexpr WORD kFrameSendKey = platform::ipc::kInitialReceiveKey;
constexpr WORD kFrameReceiveKey = platform::ipc::kInitialSendKey;

// The client's half of the objects: its buffer with its mutex and write event, its life sign, and
// its read event with the server's buffer and mutex, for taking what the server wrote; and the
// server's life sign, which tells whether the server's worker still runs.
class FakeClient {
public:
    explicit FakeClient(const std::string& name)
        : m_hMapping(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name.c_str())),
          m_pShare(static_cast<tagIPCShareMemory*>(MapViewOfFile(m_hMapping, FILE_MAP_ALL_ACCESS, 0, 0, 0))),
          // The life sign a client's worker holds, so that the server does not take it for dead.
          // The server made it, so it is taken by a wait, not by creating it owned.
          m_hAlive(CreateMutexA(nullptr, FALSE, (name + "_ClientAlive").c_str())),
          m_bHoldsAlive(m_hAlive != nullptr && WaitForSingleObject(m_hAlive, 0) == WAIT_OBJECT_0),
          m_hServerAlive(CreateMutexA(nullptr, FALSE, (name + "_ServerAlive").c_str())),
          m_hServerMutex(CreateMutexA(nullptr, FALSE, (name + "_ServerBufMutex").c_str())),
          m_hClientRead(CreateEventA(nullptr, FALSE, FALSE, (name + "_ClientRead").c_str())) {
        if (m_pShare != nullptr) {
            m_Writer.emplace(name, "Client", m_pShare->ClientSend);
        }
    }
    ~FakeClient() {
        m_Writer.reset();
        CloseHandle(m_hClientRead);
        CloseHandle(m_hServerMutex);
        CloseHandle(m_hServerAlive);
        if (m_bHoldsAlive) {
            ReleaseMutex(m_hAlive);
        }
        CloseHandle(m_hAlive);
        UnmapViewOfFile(m_pShare);
        CloseHandle(m_hMapping);
    }
    FakeClient(const FakeClient&) = delete;
    FakeClient& operator=(const FakeClient&) = delete;

    bool IsOpen() const {
        return m_Writer && m_Writer->IsOpen() && m_bHoldsAlive && m_hServerAlive != nullptr &&
               m_hServerMutex != nullptr && m_hClientRead != nullptr;
    }
    bool Write(const std::vector<BYTE>& batch) { return m_Writer->Write(batch); }
    void Nudge() { m_Writer->Nudge(); }

    // Whether the server's worker still runs: it holds its life sign for as long as it does.
    bool IsServerAlive() const {
        const DWORD result = WaitForSingleObject(m_hServerAlive, 0);
        if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) {
            ReleaseMutex(m_hServerAlive);
            return false;
        }
        return true;
    }

    // Takes what the server left in its buffer (a close, after a wrong key), as a client's worker
    // does, so that the next conversation finds it empty.
    void TakeServerBatch() {
        const DWORD locked = WaitForSingleObject(m_hServerMutex, kWaitMs);
        if (locked != WAIT_OBJECT_0 && locked != WAIT_ABANDONED) {
            return;
        }
        BYTE batch[IPC_MAX_BATCH];
        const bool taken = platform::ipc::TakeBatch(m_pShare->ServerSend, batch) >= 0;
        ReleaseMutex(m_hServerMutex);
        if (taken) {
            SetEvent(m_hClientRead);
        }
    }

private:
    HANDLE m_hMapping;
    tagIPCShareMemory* m_pShare;
    HANDLE m_hAlive;
    bool m_bHoldsAlive;
    HANDLE m_hServerAlive;
    HANDLE m_hServerMutex;
    HANDLE m_hClientRead;
    std::optional<test::ipc::PeerBatchWriter> m_Writer;
};

// The lobby's channel with the client beside it, for the whole run.
class Channel {
public:
    // The conversation is open and its key words taken; false when the channel cannot be made.
    bool Begin() {
        if (m_Client && !m_Client->IsServerAlive()) {
            Drop(); // the last input ended the worker: a new channel, as for a new table
        }
        if (!m_Client && !Open()) {
            return false;
        }
        m_Owner.Notifications().clear();
        // The frame's connect and its key words, its send key first.
        std::vector<BYTE> hello = {IPC_PACKET_MARK, 0, 0, IPC_CMD_CONNECT,
                                   IPC_PACKET_MARK, 4, 0, IPC_CMD_KEY_EXCHANGE};
        for (const WORD key : {kFrameSendKey, kFrameReceiveKey}) {
            hello.push_back(LOBYTE(key));
            hello.push_back(HIBYTE(key));
        }
        if (!m_Client->Write(hello) || !m_pServer->WaitConnect(kWaitMs)) {
            Drop();
            return false;
        }
        return true;
    }

    // Feeds the input and fetches as the owner does, on each notice of data, until the end mark
    // (after a close in the input or a wrong key, the end mark still comes as the data it is) or
    // the end of the worker, should it end all the same; false when neither came in time.
    bool Feed(const std::vector<BYTE>& input) {
        if ((!input.empty() && !m_Client->Write(input)) ||
            !m_Client->Write({IPC_PACKET_MARK, 0, 0, kEndMark})) {
            return false;
        }
        bool ended = false;
        return m_Owner.Pump(
            [&] {
                BYTE command = 0;
                BYTE packet[IPC_RECEIVE_BUFFER];
                int length = 0;
                // No batch holds more than 1025 packets; a channel that is not open answers 1 for ever.
                for (int i = 0; i < 1100 && m_pServer->Receive(&command, packet, &length) != 2; ++i) {
                    ended = ended || command == kEndMark;
                }
                m_Client->Nudge();
                return ended || !m_Client->IsServerAlive();
            },
            kWaitMs);
    }

    // The client goes, and the server waits for the next one with nothing left of this one.
    void End() {
        if (m_pServer->IsConnected()) {
            m_Client->Write({IPC_PACKET_MARK, 0, 0, IPC_CMD_CLOSE});
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (m_pServer->IsConnected() && m_Client->IsServerAlive() &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        if (m_pServer->IsConnected()) {
            Drop(); // it did not let the client go: nothing of it is kept
            return;
        }
        m_Client->TakeServerBatch();
        m_pServer->Reset();
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessage(&msg);
        }
    }

    // The channel goes with whatever it held; the next conversation makes a new one.
    void Drop() {
        m_Client.reset();
        m_pServer.reset();
    }

private:
    bool Open() {
        m_Name = test::ipc::FuzzChannelName("ZbFuzzChannel");
        m_pServer = std::make_unique<CServerSafeIPC>();
        if (!m_pServer->Create(m_Name.c_str(), m_Owner.GetHwnd())) {
            m_pServer.reset();
            return false;
        }
        m_Client.emplace(m_Name);
        if (!m_Client->IsOpen()) {
            Drop();
            return false;
        }
        return true;
    }

    test::ipc::CIpcOwnerWindow m_Owner; // windows are not made per input
    std::string m_Name;
    std::unique_ptr<CServerSafeIPC> m_pServer;
    std::optional<FakeClient> m_Client;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > IPC_MAX_BATCH) {
        return 0; // no writer hands over a longer batch
    }
    static Channel channel;
    if (!channel.Begin()) {
        return 0;
    }
    if (channel.Feed(test::ipc::MendedBatch(data, size, IPC_CMD_CLOSE))) {
        channel.End();
    } else {
        channel.Drop();
    }
    return 0;
}
