// Windows paths of any bytes below the root resolved to Linux paths, and turned back: GBK
// conversion, separators and the case-blind walk of the folders that exist.

#include "platform/sys/Path.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Relative to the root, so that the walk meets real folders ("usr", "ETC", "..").
    const std::string windows = "\\" + std::string(reinterpret_cast<const char*>(data), size);
    const std::string resolved = platform::ResolvePath(windows);
    if (resolved.empty() || resolved.front() != '/') {
        __builtin_trap(); // an absolute path must stay absolute
    }
    platform::ToWindowsPath(resolved);
    return 0;
}
