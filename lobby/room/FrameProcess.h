#pragma once
// The game frame process a room starts for its table: the program folder's frame program, started
// with an argument vector (the module name, the channel name and the room window), never through
// a shell. The module name must be a plain name: it comes from the server list.

#include "platform/base/Types.h"

#include <string_view>

class CFrameProcess {
public:
    CFrameProcess() = default;
    ~CFrameProcess();
    CFrameProcess(const CFrameProcess&) = delete;
    CFrameProcess& operator=(const CFrameProcess&) = delete;

    // Letters, digits, '.', '-' and '_', at most 15 characters, no "..".
    static bool IsPlainModuleName(std::string_view name);

    // Starts "<program folder>Frame.exe MODULE CHANNEL /GameRoom:WINDOW"; false when the module
    // name is not plain or the program cannot be started. A frame still running is stopped first.
    bool Start(LPCSTR programFolder, LPCSTR moduleName, LPCSTR channelName, HWND roomWindow);
    bool IsRunning() const;
    DWORD GetProcessId() const { return m_dwProcessId; }
    // Stops a frame that is still running (one that never connected) and forgets it.
    void Stop();
    // Forgets a frame that ended by itself.
    void Release();

private:
    HANDLE m_hProcess = nullptr;
    DWORD m_dwProcessId = 0;
};
