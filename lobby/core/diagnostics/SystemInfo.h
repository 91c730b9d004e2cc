#pragma once
// What the lobby asks about the system: whether it is of the newer family (per-user data folder),
// the name the crash report gives it, and running processes by file name.

#include "platform/base/Types.h"

#include <string>

// The platform keeps the user's data in a folder of its own, as the newer systems do: TRUE.
BOOL IsVistaOrLater();

// The older systems' names by platform id (0 Win32s, 1 the 9x line, 2 the NT line) and version;
// any other version gives an empty text.
std::string OsNameFor(DWORD platformId, DWORD major, DWORD minor);
// The running system's name for the crash report: a newer system, which has no name of the list.
std::string GetOsName();

// The first running process whose executable file name equals the name byte for byte; 0 when none.
DWORD FindProcessByName(LPCSTR fileName);
