// The room's log-on, configuration and user families (mains 150, 151 and 152).

#include "fuzz/room/RoomFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return test::room_fuzz::DispatchCommand(data, size, {150, 151, 152});
}
