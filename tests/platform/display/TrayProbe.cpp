// The program of the tray and hot-key test under Xvfb: a hidden window with a tray icon (tip
// "zb-tray-probe-<pid>") and the boss key Alt+F12; it prints what reaches the window.

#include "platform/display/Display.h"
#include "platform/gdi/GdiImages.h"
#include "platform/user/User.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// Adds a tray icon and grabs a hot key for one window, then reports on standard output, one line
// per event. The ready line carries both results and comes before the message loop, so a reader
// can wait for it before acting. ProbeProc prints the messages it knows and passes the others to
// DefWindowProc.
constexpr UINT kTrayMessage = WM_USER + 10;
constexpr int kBossKey = 256;
// The number is only known at run time; main sets it before creating the window, so ProbeProc
// compares against the real value from its first message.
UINT taskbarCreated = 0;

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kTrayMessage) {
        std::printf("tray %u 0x%lx\n", static_cast<unsigned>(wParam), static_cast<unsigned long>(lParam));
    } else if (message == WM_HOTKEY) {
        std::printf("hotkey %d\n", static_cast<int>(wParam));
    } else if (message == taskbarCreated) {
        std::printf("taskbar-created\n");
    } else {
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    // Standard output into a pipe is normally block-buffered, so without the flush a reader would
    // wait for lines already printed.
    std::fflush(stdout);
    return 0;
}

} // namespace

int main() {
    platform::display::InstallPresenter();
    taskbarCreated = RegisterWindowMessage("TaskbarCreated");
    WNDCLASS wc{};
    wc.lpfnWndProc = ProbeProc;
    wc.lpszClassName = "ZbTrayProbe";
    RegisterClass(&wc);
    HWND hwnd = CreateWindowEx(0, "ZbTrayProbe", "probe", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                               nullptr, nullptr, nullptr);
    NOTIFYICONDATA data{};
    data.cbSize = sizeof data;
    data.hWnd = hwnd;
    data.uID = 10;
    data.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE;
    data.uCallbackMessage = kTrayMessage;
    data.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    std::snprintf(data.szTip, sizeof data.szTip, "zb-tray-probe-%d", static_cast<int>(getpid()));
    const bool added = Shell_NotifyIcon(NIM_ADD, &data) != FALSE;
    const bool grabbed = RegisterHotKey(hwnd, kBossKey, MOD_ALT, VK_F12) != FALSE;
    std::printf("ready %d %d\n", added ? 1 : 0, grabbed ? 1 : 0);
    std::fflush(stdout);
    MSG msg;
    // GetMessage gives 0 for WM_QUIT and -1 on an error; the comparison ends the loop for both.
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    platform::display::RemovePresenter();
    return 0;
}
