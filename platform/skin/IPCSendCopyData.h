#pragma once
// Sends one window-data record (WM_COPYDATA) from a window to another, of this process or of
// another process of the user: the command travels as the message's value, the record as a WORD
// version followed by the data.

#include "platform/base/Types.h"

constexpr WORD IPC_COPYDATA_VERSION = 1;

class CIPCSendCopyData {
public:
    // The receiver's answer (0 when it is gone or did not take the record).
    static LRESULT Send(HWND from, HWND to, DWORD command, const void* data, DWORD size,
                        WORD version = IPC_COPYDATA_VERSION);

    // The command of main command `main` and sub-command `sub`.
    static constexpr DWORD MakeCommand(WORD main, WORD sub) {
        return static_cast<DWORD>(main) | static_cast<DWORD>(sub) << 16;
    }
};
