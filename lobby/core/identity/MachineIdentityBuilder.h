#pragma once
// The client version and machine identity records that requests to the servers carry, composed
// from their sources. The sources are gathered elsewhere (the platform's adapter addresses, volume
// serial numbers, computer name and system version); composing them is kept apart so that the
// byte layout the servers expect is fixed here alone.

#include "lobby/core/identity/ClientIdentity.h"
#include "platform/base/Types.h"

#include <array>
#include <optional>

struct tagMachineSources {
    // The adapter table's first entry when the adapter addresses were read; none otherwise.
    std::optional<std::array<BYTE, 6>> firstAdapter;
    DWORD serialC = 0; // serial numbers of volumes "C:\", "D:\" and "E:\", 0 when missing
    DWORD serialD = 0;
    DWORD serialE = 0;
    DWORD majorVersion = 0;
    DWORD minorVersion = 0;
    const char* computerName = nullptr; // cut to 11 characters
};

class CMachineIdentityBuilder {
public:
    // 2012, 2, 1.
    static BOOL GetClientVersion(tagClientVersion& version);
    static BOOL Compose(const tagMachineSources& sources, tagMachineIdentity& identity);
};
