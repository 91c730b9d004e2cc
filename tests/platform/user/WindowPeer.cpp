// A second process for the cross-process window tests: it opens a hidden top-level window of the
// class and title it is given with a child window in it, prints the two windows' handles (a line
// each), and answers WM_COPYDATA until told to end (or a minute has passed).

#include "platform/user/User.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr ULONG_PTR kQuit = 99;

LRESULT CALLBACK PeerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (copy->dwData == kQuit) {
            PostQuitMessage(0);
            return 1;
        }
        // The answer shows that the data, its length, dwData and the sender all arrived.
        LRESULT sum = 0;
        for (DWORD i = 0; i < copy->cbData; ++i) {
            sum += static_cast<const BYTE*>(copy->lpData)[i];
        }
        return static_cast<LRESULT>(copy->dwData) * 1'000'000 + sum * 10 + (wParam != 0 ? 1 : 0);
    }
    if (message == WM_TIMER) {
        PostQuitMessage(1);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return 2;
    }
    WNDCLASS wc{};
    wc.lpfnWndProc = PeerProc;
    wc.lpszClassName = argv[1];
    RegisterClass(&wc);
    HWND hwnd =
        CreateWindowEx(0, argv[1], argv[2], WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    if (hwnd == nullptr) {
        return 3;
    }
    HWND child = CreateWindowEx(0, argv[1], "", WS_CHILD, 5, 5, 10, 10, hwnd, nullptr, nullptr, nullptr);
    if (child == nullptr) {
        return 3;
    }
    SetTimer(hwnd, 1, 60'000, nullptr);
    std::printf("%u\n%u\n", HandleToDword(hwnd), HandleToDword(child));
    std::fflush(stdout);
    MSG msg{};
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        DispatchMessage(&msg);
    }
    DestroyWindow(hwnd);
    return static_cast<int>(msg.wParam);
}
