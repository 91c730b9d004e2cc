/*
 * Answers system questions with fixed values: the version is not queried, and only the process
 * lookup asks the platform.
 */
#include "lobby/core/diagnostics/SystemInfo.h"

#include "platform/sys/Process.h"

BOOL IsVistaOrLater() {
    return TRUE;
}

std::string OsNameFor(DWORD platformId, DWORD major, DWORD minor) {
    switch (platformId) {
    case 0:
        return "Microsoft Win32s ";
    case 1:
        if (major == 4 && minor == 0) {
            return "Microsoft Windows 95 ";
        }
        if (major == 4 && minor == 10) {
            return "Microsoft Windows 98 ";
        }
        if (major == 4 && minor == 90) {
            return "Microsoft Windows Me ";
        }
        return {};
    case 2:
        // Takes in the 3.x versions as well as 4.0.
        if (major <= 4) {
            return "Microsoft Windows NT ";
        }
        if (major == 5 && minor == 0) {
            return "Microsoft Windows 2000 ";
        }
        if (major == 5 && minor == 1) {
            return "Microsoft Windows XP ";
        }
        // Reached for 5.2 and for every major version from 6 up.
        return {};
    default:
        return {};
    }
}

std::string GetOsName() {
    // Version 6.0 on platform 2 matches no name above, so the result is empty.
    return OsNameFor(2, 6, 0);
}

DWORD FindProcessByName(LPCSTR fileName) {
    if (fileName == nullptr) {
        return 0;
    }
    const auto ids = platform::FindProcessesByName(fileName);
    // With several matches the first in the platform's order counts.
    return ids.empty() ? 0 : ids.front();
}
