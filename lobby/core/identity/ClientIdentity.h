#pragma once
// The version and machine records that log-on requests to both kinds of server carry.

#include "platform/base/Types.h"

#pragma pack(push, 1)

// Three numbers, 2012, 2, 1: the lobby's version as the servers know it.
struct tagClientVersion {
    DWORD dwMainVersion;
    DWORD dwSubVersion;
    DWORD dwBuildVersion;
};
static_assert(sizeof(tagClientVersion) == 12);

struct tagMachineIdentity {
    BYTE cbIdentity[12];
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    char szComputerName[12];
};
static_assert(sizeof(tagMachineIdentity) == 32);

#pragma pack(pop)

// The lobby's version as it tells the servers.
constexpr tagClientVersion LOBBY_CLIENT_VERSION{2012, 2, 1};
