// The frame's commands that the room rewrites before they go to the server: the frame is another
// process, so their bytes are outside input. A list of user indexes becomes a list of keys only when
// the count fits the length and every index names a user; the rewritten command keeps the length
// of what came in.

#include "lobby/room/FrameCommands.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 0xFFFF) {
        return 0;
    }
    // Even indexes name users (key = index * 7); odd ones left the room.
    const CFrameCommands::KeyOf key = [](WORD index) -> std::optional<DWORD> {
        if (index % 2 != 0) {
            return std::nullopt;
        }
        return static_cast<DWORD>(index) * 7;
    };
    const int length = static_cast<int>(size);
    if (const auto list = CFrameCommands::RewriteUserList(data, length, key)) {
        WORD count = 0;
        if (size < sizeof(count)) {
            __builtin_trap();
        }
        std::memcpy(&count, data, sizeof(count));
        if (list->size() < sizeof(WORD) + count * sizeof(DWORD)) {
            __builtin_trap(); // fewer keys than the count says
        }
    }
    if (const auto msg = CFrameCommands::RewriteMsg23(data, length, key)) {
        if (size < sizeof(WORD)) {
            __builtin_trap();
        }
    }
    return 0;
}
