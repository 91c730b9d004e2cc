// The names the download service keeps its files under, taken from an address a server sent: a
// file's name stays inside its folder (no separator, no "." or "..", no colon, no control byte), and
// a package's is the service's own whatever the address holds, the same for any query.

#include "components/Jarnic/DownloadFileName.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string url(reinterpret_cast<const char*>(data), size);
    const std::string name = DownloadFileName(url);
    if (name == "." || name == "..") {
        __builtin_trap();
    }
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') {
            __builtin_trap(); // a name that leaves its folder or names a device
        }
    }
    // "package-", 16 hex digits, and nothing or an installer's extension.
    const std::string package = PackageFileName(url);
    const std::size_t digits = package.find_first_not_of("0123456789abcdef", 8);
    const std::string tail = package.size() >= 24 ? package.substr(24) : "";
    if (!package.empty() && (package.size() < 24 || package.rfind("package-", 0) != 0 ||
                             digits != (tail.empty() ? std::string::npos : 24) ||
                             (tail != "" && tail != ".exe" && tail != ".msi" && tail != ".zip"))) {
        __builtin_trap(); // a package named by the address
    }
    if ((!name.empty() && package.empty()) || PackageFileName(url + "?seed=1") != package) {
        __builtin_trap(); // the same file under two names, or a file without one
    }
    return 0;
}
