// The receive side of the channel fed with a buffer as the peer could leave it: the full flag, the
// claimed batch length and the batch bytes, taken, walked, queued, fetched and unscrambled as the
// lobby's and the frame's channel ends do.

#include "platform/ipc/IpcBatch.h"
#include "platform/ipc/IpcPacketQueue.h"
#include "platform/ipc/KeyStream.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform::ipc;
    tagIPCBuffer buffer{};
    std::memcpy(&buffer, data, size < sizeof(buffer) ? size : sizeof(buffer));

    BYTE batch[IPC_MAX_BATCH];
    const int length = TakeBatch(buffer, batch);
    if (length < 0) {
        return 0;
    }
    CIpcPacketQueue queue;
    WalkBatch(batch, static_cast<std::size_t>(length), [&](BYTE command, const BYTE* payload, WORD bytes) {
        if (command > IPC_CMD_LAST_DATA) {
            return command == IPC_CMD_CONNECT; // a control packet ends the walk; others break it
        }
        tagIPC_PACKAGE package;
        package.cbCommand = command;
        package.Payload.assign(payload, payload + bytes);
        queue.Push(std::move(package));
        return true;
    });

    WORD key = kInitialReceiveKey;
    tagIPC_PACKAGE package;
    BYTE received[IPC_RECEIVE_BUFFER];
    while (queue.Pop(package)) {
        if (package.Payload.size() > sizeof(received)) {
            __builtin_trap(); // a packet larger than a receiver's buffer got through
        }
        if (package.Payload.size() < 2) {
            continue; // not even a key word
        }
        std::memcpy(received, package.Payload.data(), package.Payload.size());
        if ((received[0] | (received[1] << 8)) == key) {
            key = XorKeyStream(received + 2, package.Payload.size() - 2, key);
        }
    }
    return 0;
}
