#pragma once
// The few operations on windows of the user's other processes: finding a top-level window by class
// and title, asking whether it exists and shows and where it lies, showing it, bringing it to the
// front, and WM_COPYDATA
// (the data is copied over, never shared). Each process that has windows listens on an owner-only
// socket in the user's runtime folder; only processes of the same user are answered.

#include "platform/base/Types.h"

#include <string>

namespace platform::user {

class RemoteWindows {
public:
    static RemoteWindows& Instance();

    // Starts this process's endpoint (once; later calls do nothing).
    void StartEndpoint();
    // The folder the endpoints live in; empty when there is no safe one.
    static std::string EndpointFolder();
    // Answers the one request on a connected socket and closes it, as the endpoint does for each
    // connection; public so that a fuzz target can hand it any bytes.
    static void Answer(int fd);

    HWND Find(LPCSTR className, LPCSTR windowName);
    bool Exists(HWND hwnd);
    bool IsVisible(HWND hwnd);
    // Its rectangle on the screen; false when no process of the user owns that top-level window.
    bool GetRect(HWND hwnd, RECT* rect);
    // The id of the process whose endpoint answers for the window (a child window too); 0 when no
    // process of the user owns it.
    DWORD OwnerProcess(HWND hwnd);
    BOOL Show(HWND hwnd, int command);
    BOOL SetForeground(HWND hwnd);
    // False when no process of the user owns the window.
    bool CopyData(HWND hwnd, WPARAM sender, ULONG_PTR dwData, const void* data, DWORD length,
                  LRESULT* result);

private:
    RemoteWindows() = default;
};

} // namespace platform::user
