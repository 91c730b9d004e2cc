#include "platform/ipc/ChannelName.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/random.h>

namespace platform::ipc {

namespace {

// One number below 100000 without bias, from the kernel's random source.
std::uint32_t RandomBelow100000() {
    constexpr std::uint32_t kLimit = 4294900000u; // the largest multiple of 100000 below 2^32
    for (;;) {
        std::uint32_t value = 0;
        if (getrandom(&value, sizeof(value), 0) == static_cast<ssize_t>(sizeof(value)) && value < kLimit) {
            return value % 100000u;
        }
    }
}

} // namespace

bool MakeChannelName(const char* prefix, char* out, std::size_t size) {
    const std::size_t needed = std::strlen(prefix) + 20 + 1;
    if (out == nullptr || size < needed) {
        return false;
    }
    std::snprintf(out, size, "%s%05u%05u%05u%05u", prefix, RandomBelow100000(), RandomBelow100000(),
                  RandomBelow100000(), RandomBelow100000());
    return true;
}

} // namespace platform::ipc
