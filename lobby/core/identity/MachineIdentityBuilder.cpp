/*
 * Fills the version and identity records from values gathered beforehand. The identity record is
 * cleared first, so bytes that no source fills go out as zero.
 */
#include "lobby/core/identity/MachineIdentityBuilder.h"

#include "platform/base/Gbk.h"

#include <cstring>

BOOL CMachineIdentityBuilder::GetClientVersion(tagClientVersion& version) {
    version.dwMainVersion = 2012;
    version.dwSubVersion = 2;
    version.dwBuildVersion = 1;
    return TRUE;
}

BOOL CMachineIdentityBuilder::Compose(const tagMachineSources& sources, tagMachineIdentity& identity) {
    std::memset(&identity, 0, sizeof(identity));
    identity.dwMajorVersion = sources.majorVersion;
    identity.dwMinorVersion = sources.minorVersion;
    if (sources.computerName != nullptr) {
        platform::CopyGbk(identity.szComputerName, sources.computerName);
    }
    BYTE* bytes = identity.cbIdentity;
    if (sources.firstAdapter) {
        std::memcpy(bytes, sources.firstAdapter->data(), 6);
        std::memcpy(bytes + 6, &sources.serialC, 4);
    } else {
        std::memcpy(bytes, &sources.serialC, 4);
        std::memcpy(bytes + 4, &sources.serialD, 4);
        std::memcpy(bytes + 8, &sources.serialE, 4);
    }
    // A machine with only one volume (and no adapter) spreads its serial number over the record.
    DWORD at0 = 0;
    DWORD at4 = 0;
    DWORD at8 = 0;
    std::memcpy(&at0, bytes, 4);
    std::memcpy(&at4, bytes + 4, 4);
    std::memcpy(&at8, bytes + 8, 4);
    // With serial C alone, as bytes 11 22 33 44, the record becomes 11 22 33 44 00 00 11 22 33 44
    // 00 00. The test can also hold for an adapter when serial C is 0; its six bytes then fill
    // both halves.
    if (at8 == 0 && at4 < 0x10000 && at0 != 0) {
        std::memmove(bytes + 6, bytes, 4);
        std::memcpy(bytes + 10, bytes + 4, 2);
    }
    return TRUE;
}
