// The name a download is kept under, taken from an address a server gave: whatever the address, the
// name is empty or one plain file name, so it can never leave the folder it is written into.

#include "components/Jarnic/DownloadFileName.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string url(reinterpret_cast<const char*>(data), size);
    const std::string name = DownloadFileName(url);
    if (name.empty()) {
        return 0;
    }
    if (name == "." || name == ".." || name.find_first_of("/\\:") != std::string::npos) {
        __builtin_trap(); // a name that names a folder or steps out of the target folder
    }
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) {
            __builtin_trap();
        }
    }
    return 0;
}
