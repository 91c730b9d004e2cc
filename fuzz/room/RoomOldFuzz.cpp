// The older family: short packets by their command byte.

#include "fuzz/room/RoomFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return test::room_fuzz::DispatchShort(data, size);
}
