// The system messages and the update notice on a room's link (mains 200 and 201).

#include "fuzz/room/RoomFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return test::room_fuzz::DispatchCommand(data, size, {200, 201});
}
