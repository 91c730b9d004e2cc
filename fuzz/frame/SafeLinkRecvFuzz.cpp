// The frame's end of the channel as the program runs it: a real CSafeLink connected to a real
// server end, whose buffer towards the frame holds what a lobby could have written. The frame's
// worker walks and dispatches the batch, and CSafeLink::Recv takes and unscrambles the packets.
//
// The frame draws its receive key at random when it connects, so the input cannot know it: a data
// packet whose key word is 0000 gets the key the frame expects at that point of the stream (any
// other word stays and is a wrong key). A second batch, one packet under the key that follows,
// marks the end of the walk; a broken batch, a close or a wrong key ends the link instead.

#include "frame/core/SafeLink.h"
#include "fuzz/ipc/PeerBatchWriter.h"
#include "platform/ipc/IpcBatch.h"
#include "platform/ipc/IpcChannel.h"
#include "platform/ipc/KeyStream.h"
#include "tests/platform/ipc/IpcOwnerWindow.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr BYTE kEndMark = IPC_CMD_LAST_DATA;
constexpr std::size_t kKeyWordPlaceholder = 0;

// The key word of the packet after one of `payload` bytes (key word included) under `key`.
WORD KeyAfter(WORD key, std::size_t payload) {
    for (std::size_t at = platform::ipc::kKeyWordSize; at < payload; at += 2) {
        key = platform::ipc::NextKey(key);
    }
    return key;
}

// Puts the expected key into every data packet that holds the placeholder; returns the key the
// frame expects after the batch, were every packet taken.
WORD FillKeyWords(std::vector<BYTE>& batch, WORD key) {
    platform::ipc::WalkBatch(batch.data(), batch.size(), [&](BYTE command, const BYTE* payload, WORD length) {
        BYTE* packet = batch.data() + (payload - batch.data());
        if (command > IPC_CMD_LAST_DATA || length < platform::ipc::kKeyWordSize) {
            return true;
        }
        if ((packet[0] | (packet[1] << 8)) == kKeyWordPlaceholder) {
            packet[0] = LOBYTE(key);
            packet[1] = HIBYTE(key);
        }
        key = KeyAfter(static_cast<WORD>(packet[0] | (packet[1] << 8)), length);
        return true;
    });
    return key;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > IPC_MAX_BATCH) {
        return 0; // no writer hands over an empty batch
    }
    const std::string name = test::ipc::FuzzChannelName("ZbFuzzFrameLink");
    static test::ipc::CIpcOwnerWindow owner; // one for the run: windows are not made per input
    owner.Notifications().clear();
    platform::ipc::CIpcChannel lobby;
    tagIPCShareMemory* share = lobby.CreateServer(name.c_str(), owner.GetHwnd());
    if (share == nullptr) {
        return 0;
    }
    CSafeLink link;
    if (!link.Connect(name.c_str(), owner.GetHwnd()) || !lobby.WaitConnect(2000)) {
        return 0;
    }
    std::vector<BYTE> batch(data, data + size);
    const WORD last = FillKeyWords(batch, link.ReceiveKey());
    const std::vector<BYTE> end = {IPC_PACKET_MARK, 2, 0, kEndMark, LOBYTE(last), HIBYTE(last)};
    test::ipc::PeerBatchWriter buffer(name, "Server", share->ServerSend);
    if (!buffer.Write(batch) || !buffer.Write(end)) {
        return 0;
    }
    // Taken as the frame does, on each notice of data, until the end mark or the end of the link.
    bool ended = false;
    owner.Pump([&] {
        BYTE command = 0;
        BYTE packet[IPC_RECEIVE_BUFFER];
        int length = 0;
        // No batch holds more than 1025 packets; a link that is not open answers 1 for ever.
        for (int i = 0; i < 1100; ++i) {
            const int result = link.Recv(&command, packet, &length);
            if (result == platform::ipc::CIpcChannel::RECEIVE_EMPTY) {
                break;
            }
            ended = ended || (result == 0 && command == kEndMark);
            if (result == 0 && (length < 0 || length > CSafeLink::kMaxPayload + 1)) {
                __builtin_trap(); // a payload longer than any packet carries
            }
        }
        return ended || !link.IsConnected();
    }, 2000);
    return 0;
}
