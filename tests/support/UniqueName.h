#pragma once
// Names of shared objects (events, mappings, channels) that no other test or test process uses.

#include <atomic>
#include <string>
#include <unistd.h>

namespace test {

inline std::string UniqueName(const std::string& what) {
    static std::atomic<int> counter{0};
    return "zbtest_" + what + "_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
}

} // namespace test
