// Whole command packets for the log-on link's dispatcher: the four command bytes as the link reads
// them from the body (main, sub, flag, zero), then the payload.

#include "lobby/logon/LogonDispatcher.h"
#include "tests/lobby/logon/RecordingReplySink.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kMaxPayload = 4091; // what a body of 4096 bytes can carry
    if (size < 4 || size - 4 > kMaxPayload) {
        return 0;
    }
    DWORD command = 0;
    std::memcpy(&command, data, 4);
    // A copy of exactly the payload, so that any read past it is seen.
    const std::size_t payloadSize = size - 4;
    auto* payload = new std::uint8_t[payloadSize == 0 ? 1 : payloadSize];
    std::memcpy(payload, data + 4, payloadSize);
    CRecordingReplySink sink;
    CLogonDispatcher dispatcher(sink);
    dispatcher.OnSocketRead(command, payloadSize == 0 ? nullptr : payload, static_cast<WORD>(payloadSize));
    delete[] payload;
    return 0;
}
