/*
 * Reads facts about the machine from the C library and the kernel, afresh on each call. The
 * functions share no state and need no order of calls. Failure shows differently in each: an empty
 * list, false, a default-filled struct, or FALSE with the last error set.
 */
#include "platform/sys/MachineIdentity.h"

#include "platform/base/Gbk.h"
#include "platform/base/LastError.h"
#include "platform/sys/Path.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace platform {

std::vector<std::array<BYTE, 6>> AdapterAddresses() {
    std::vector<std::pair<int, std::array<BYTE, 6>>> found;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return {};
    }
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // An adapter can be listed once per address family; only its AF_PACKET entry carries the
        // hardware address. The null test must come first, as an entry may have no address.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET ||
            (entry->ifa_flags & IFF_LOOPBACK)) {
            continue;
        }
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        if (link->sll_halen != 6) {
            continue;
        }
        std::array<BYTE, 6> address;
        std::memcpy(address.data(), link->sll_addr, 6);
        if (std::all_of(address.begin(), address.end(), [](BYTE b) { return b == 0; })) {
            continue;
        }
        found.emplace_back(link->sll_ifindex, address);
    }
    ::freeifaddrs(list);
    // Sorting by interface index keeps the result independent of the order getifaddrs lists
    // entries in.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::array<BYTE, 6>> addresses;
    for (const auto& [index, address] : found) {
        addresses.push_back(address);
    }
    return addresses;
}

bool VolumeSerialNumber(std::string_view windowsFolder, DWORD& serial) {
    struct statvfs info {};
    std::string path = ResolvePath(windowsFolder);
    // An empty path stands for the current folder.
    if (::statvfs(path.empty() ? "." : path.c_str(), &info) != 0) {
        return false;
    }
    // The id is 64 bits on Linux; both halves count.
    auto id = static_cast<std::uint64_t>(info.f_fsid);
    // The cast keeps the low 32 bits: id 0x0000000500000003 gives 3 ^ 5 = 6.
    serial = static_cast<DWORD>(id ^ (id >> 32));
    return true;
}

OsVersion GetOsVersion() {
    OsVersion version;
    utsname names{};
    if (::uname(&names) != 0) {
        return version;
    }
    version.name = names.sysname;
    version.release = names.release;
    char* end = nullptr;
    // For "6.1.0-18-amd64" parsing stops at the first dot, giving major 6, then minor 1 from the
    // text after it. Without a dot there, minor stays 0.
    version.major = static_cast<DWORD>(std::strtoul(names.release, &end, 10));
    if (end && *end == '.') {
        version.minor = static_cast<DWORD>(std::strtoul(end + 1, nullptr, 10));
    }
    return version;
}

} // namespace platform

BOOL GetComputerNameA(LPSTR buffer, LPDWORD size) {
    if (size == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The last byte stays zero, so a cut host name is still terminated.
    char host[256] = {};
    if (::gethostname(host, sizeof(host) - 1) != 0) {
        SetLastError(platform::ErrorFromErrno(errno));
        return FALSE;
    }
    std::string name =
        platform::Utf8ToGbk(std::string_view(host).substr(0, std::string_view(host).find('.')));
    name = platform::GbkToUpper(name.substr(0, platform::GbkPrefixLength(name, MAX_COMPUTERNAME_LENGTH)));
    // The terminator needs room too: "ZEB-01" has 6 bytes, so a size of 6 fails and reports 7.
    if (buffer == nullptr || *size <= name.size()) {
        *size = static_cast<DWORD>(name.size() + 1);
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return FALSE;
    }
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *size = static_cast<DWORD>(name.size());
    return TRUE;
}
