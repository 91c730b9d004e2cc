// The frame's end of the channel as the program runs it: a real CSafeLink connected to a real
// server end, whose buffer towards the frame holds what a lobby could have written. The frame's
// worker walks and dispatches the batch, and CSafeLink::Recv takes and unscrambles the packets.
// Both ends and their workers are made once for the run, and one input follows the other over the
// same link, as a lobby's packets follow each other. A broken walk, a control packet or a wrong key
// would end the link (the channel's and the link's tests show each), and a frame opened again for
// most inputs would explore little: the input's framing is mended so that its walk does not break,
// every packet is data, and each gets the key word the frame expects at that point of the stream
// (it draws its receive key at random when it connects and moves it on with every packet it takes,
// so the input cannot know it). A second batch, one packet under the key that follows, marks the
// end of the walk. Should the link end all the same, the frame connects again, as a new frame would.

#include "frame/core/SafeLink.h"
#include "fuzz/ipc/PeerBatchWriter.h"
#include "platform/ipc/IpcBatch.h"
#include "platform/ipc/IpcChannel.h"
#include "platform/ipc/KeyStream.h"
#include "tests/platform/ipc/IpcOwnerWindow.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr BYTE kEndMark = IPC_CMD_LAST_DATA;

// The key word of the packet after one of `payload` bytes (key word included) under `key`.
WORD KeyAfter(WORD key, std::size_t payload) {
    for (std::size_t at = platform::ipc::kKeyWordSize; at < payload; at += 2) {
        key = platform::ipc::NextKey(key);
    }
    return key;
}

// Puts the expected key into every data packet; returns the key the frame expects after the batch.
WORD FillKeyWords(std::vector<BYTE>& batch, WORD key) {
    platform::ipc::WalkBatch(batch.data(), batch.size(), [&](BYTE command, const BYTE* payload, WORD length) {
        BYTE* packet = batch.data() + (payload - batch.data());
        if (command <= IPC_CMD_LAST_DATA && length >= platform::ipc::kKeyWordSize) {
            packet[0] = LOBYTE(key);
            packet[1] = HIBYTE(key);
            key = KeyAfter(key, length);
        }
        return true;
    });
    return key;
}

// The lobby's end and the frame's link, for the whole run.
class Link {
public:
    Link() : m_Name(test::ipc::FuzzChannelName("ZbFuzzFrameLink")) {
        m_pShare = m_Lobby.CreateServer(m_Name.c_str(), m_Owner.GetHwnd());
        if (m_pShare != nullptr) {
            m_Writer.emplace(m_Name, "Server", m_pShare->ServerSend);
        }
    }

    // The link is connected, anew when the last input ended it.
    bool Begin() {
        if (m_pShare == nullptr) {
            return false;
        }
        m_Owner.Notifications().clear();
        if (m_Link.IsConnected()) {
            return true;
        }
        m_Link.Close();
        // A new frame finds the channel free once the lobby saw the last one go (its state and then
        // its connect count change); until then the frame's open is refused before its worker
        // starts, and it tries again.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < deadline) {
            if (!m_Lobby.IsConnected() && m_Link.Connect(m_Name.c_str(), m_Owner.GetHwnd())) {
                DrainLobby();
                return m_Lobby.WaitConnect(2000);
            }
            m_Link.Close();
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        return false;
    }

    // Taken as the frame does, on each notice of data, until the end mark or the end of the link.
    void Feed(std::vector<BYTE> batch) {
        const WORD last = FillKeyWords(batch, m_Link.ReceiveKey());
        const std::vector<BYTE> end = {IPC_PACKET_MARK, 2, 0, kEndMark, LOBYTE(last), HIBYTE(last)};
        if ((!batch.empty() && !m_Writer->Write(batch)) || !m_Writer->Write(end)) {
            m_Link.Close();
            return;
        }
        bool ended = false;
        const bool done = m_Owner.Pump(
            [&] {
                BYTE command = 0;
                BYTE packet[IPC_RECEIVE_BUFFER];
                int length = 0;
                // No batch holds more than 1025 packets; a link that is not open answers 1 for ever.
                for (int i = 0; i < 1100; ++i) {
                    const int result = m_Link.Recv(&command, packet, &length);
                    if (result == platform::ipc::CIpcChannel::RECEIVE_EMPTY) {
                        break;
                    }
                    ended = ended || (result == 0 && command == kEndMark);
                    if (result == 0 && (length < 0 || length > CSafeLink::kMaxPayload + 1)) {
                        __builtin_trap(); // a payload longer than any packet carries
                    }
                }
                m_Writer->Nudge();
                return ended || !m_Link.IsConnected();
            },
            2000);
        if (!done || !ended) {
            m_Link.Close(); // what is left of this input goes with the link
        }
        DrainLobby();
    }

private:
    // What the frame sent the lobby (its key words at each connect) is taken, as the lobby does.
    void DrainLobby() {
        BYTE command = 0;
        BYTE packet[IPC_RECEIVE_BUFFER];
        int length = 0;
        while (m_Lobby.Receive(&command, packet, &length) == platform::ipc::CIpcChannel::RECEIVE_OK) {
        }
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessage(&msg);
        }
    }

    test::ipc::CIpcOwnerWindow m_Owner; // windows are not made per input
    std::string m_Name;
    platform::ipc::CIpcChannel m_Lobby;
    tagIPCShareMemory* m_pShare = nullptr;
    std::optional<test::ipc::PeerBatchWriter> m_Writer;
    CSafeLink m_Link;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > IPC_MAX_BATCH) {
        return 0; // no writer hands over a longer batch
    }
    static Link link;
    if (link.Begin()) {
        link.Feed(test::ipc::MendedBatch(data, size, IPC_CMD_LAST_DATA));
    }
    return 0;
}
