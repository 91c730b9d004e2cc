// The version reader on any file: the ELF walk to the note, the block's checks, and the queries the
// lobby makes on a block that passed them.

#include "platform/sys/VersionInfoReader.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto block = platform::version::FindVersionBlock(
        [&](std::uint64_t offset, std::size_t length) -> std::optional<std::vector<std::uint8_t>> {
            if (offset > size || length > size - offset) {
                return std::nullopt;
            }
            return std::vector<std::uint8_t>(data + offset, data + offset + length);
        });
    if (!block) {
        return 0;
    }
    for (const char* path : {"\\", "\\VarFileInfo\\Translation", "\\StringFileInfo\\080403a8\\FileVersion",
                             "\\StringFileInfo\\080403A8\\ProductName", "\\StringFileInfo\\0804"}) {
        if (auto value = platform::version::Query(*block, path)) {
            // Every byte handed out lies in the block.
            volatile std::uint8_t sum = 0;
            for (unsigned i = 0; i < value->length; ++i) {
                sum = static_cast<std::uint8_t>(sum + value->data[i]);
            }
        }
    }
    return 0;
}
