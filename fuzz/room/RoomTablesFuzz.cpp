// The room's table, prop and frame-service families (mains 153, 154 and 155).

#include "fuzz/room/RoomFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return test::room_fuzz::DispatchCommand(data, size, {153, 154, 155});
}
