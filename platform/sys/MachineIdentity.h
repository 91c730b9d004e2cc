#pragma once
// The sources of the machine identity that log-on requests carry: the network adapters' hardware
// addresses, a volume serial number, the computer name and the system's name and version. Only
// the sources: how they are combined is the caller's.

#include "platform/base/Types.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The hardware addresses of the network adapters, in the system's interface order; loopback and
// adapters without an address (all zero) are left out.
std::vector<std::array<BYTE, 6>> AdapterAddresses();

// A 32-bit serial number of the file system that holds the Windows folder (from its file system id);
// false when the folder does not exist.
bool VolumeSerialNumber(std::string_view windowsFolder, DWORD& serial);

struct OsVersion {
    std::string name;    // the kernel's name, "Linux"
    std::string release; // its release text, "6.1.0-18-amd64"
    DWORD major = 0;     // the leading numbers of the release
    DWORD minor = 0;
};
OsVersion GetOsVersion();

} // namespace platform

// The computer name: the host name cut at its first dot, in capitals, at most 15 characters as on
// the original platform. `size` in: the buffer's size; out: the length. FALSE with ERROR_BUFFER_OVERFLOW and
// the size needed when the buffer is too small.
BOOL GetComputerNameA(LPSTR buffer, LPDWORD size);
#define GetComputerName GetComputerNameA
constexpr DWORD MAX_COMPUTERNAME_LENGTH = 15;
