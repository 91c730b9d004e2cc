#pragma once
// The system's version record as GetVersionEx gives it: the platform stands for a system of the
// NT family, version 6.1, which is what the programs' version rules expect of a current one.

#include "platform/base/Types.h"

struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    char szCSDVersion[128];
};
using OSVERSIONINFO = OSVERSIONINFOA;

constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

// FALSE for a null record or one whose size field is not the record's size.
BOOL GetVersionExA(OSVERSIONINFOA* info);
#define GetVersionEx GetVersionExA
