// A stand-in frame for the tests of the frame's requests: the room starts it as its frame program
// (the test's program folder holds it as "frame"). It opens the room's channel with the frame's own
// scrambled link and sends what its orders say; its standard input and output are the lobby's, so it
// takes its orders from the file named by FRAME_PEER_ORDERS (a pipe the test writes), one a line:
//   send CMD HEX    one command with that payload ("-" for none)
//   window X Y W H  opens a visible top-level window there, as the frame's own, and reports
//                   "window HANDLE"
//   foreground      reports "foreground HANDLE" of its foreground window (0 for none)
// and reports on standard output "data CMD HEX" for every command of the room (or, when
// FRAME_PEER_REPORTS names a file, appends the lines to that file: for a room in the test's own
// process, whose standard output the test cannot read).
//   frame MODULE CHANNEL /GameRoom:WINDOW

#include "frame/core/SafeLink.h"
#include "platform/base/CurrentThread.h"
#include "platform/user/Timers.h"
#include "platform/user/User.h"
#include "tests/platform/ipc/IpcHex.h"
#include "tests/platform/ipc/IpcOwnerWindow.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

constexpr UINT WM_PEER_ORDER = WM_APP + 1;

void Report(const std::string& line) {
    static std::FILE* const out = [] {
        const char* path = std::getenv("FRAME_PEER_REPORTS");
        std::FILE* file = path != nullptr ? std::fopen(path, "a") : nullptr;
        return file != nullptr ? file : stdout;
    }();
    std::fputs((line + "\n").c_str(), out);
    std::fflush(out);
}

// A window of the frame's own, as the frame's main window is to the room.
HWND OpenWindow(int x, int y, int width, int height) {
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "FrameRequestPeerWindow";
        return RegisterClass(&wc) != 0;
    }();
    if (!registered) {
        return nullptr;
    }
    return CreateWindow("FrameRequestPeerWindow", "", WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr,
                        nullptr, nullptr, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    const char* orders = std::getenv("FRAME_PEER_ORDERS");
    if (argc < 3 || orders == nullptr) {
        return 2;
    }
    test::ipc::CIpcOwnerWindow owner;
    CSafeLink link;
    if (!link.Connect(argv[2], owner.GetHwnd())) {
        return 1;
    }
    const DWORD mainThread = GetCurrentThreadId();
    std::thread([mainThread, path = std::string(orders)] {
        std::ifstream file(path);
        for (std::string line; std::getline(file, line);) {
            PostThreadMessage(mainThread, WM_PEER_ORDER, 0, reinterpret_cast<LPARAM>(new std::string(line)));
        }
    }).detach();
    // A look at least every 100 ms: the room may end without a word (its process gone).
    SetTimer(nullptr, 0, 100, nullptr);
    const pid_t room = getppid();
    BYTE buffer[IPC_RECEIVE_BUFFER];
    BYTE command = 0;
    int length = 0;
    for (MSG msg; link.IsConnected() && getppid() == room && GetMessage(&msg, nullptr, 0, 0) > 0;) {
        if (msg.hwnd == nullptr && msg.message == WM_PEER_ORDER) {
            const std::unique_ptr<std::string> line(reinterpret_cast<std::string*>(msg.lParam));
            std::istringstream words(*line);
            std::string verb;
            words >> verb;
            if (verb == "send") {
                std::string hex;
                int id = 0;
                words >> id >> hex;
                const std::vector<unsigned char> data = test::ipc::Unhex(hex);
                link.Send(static_cast<BYTE>(id), data.data(), static_cast<int>(data.size()));
            } else if (verb == "window") {
                int x = 0, y = 0, width = 0, height = 0;
                words >> x >> y >> width >> height;
                Report("window " + std::to_string(HandleToDword(OpenWindow(x, y, width, height))));
            } else if (verb == "foreground") {
                Report("foreground " + std::to_string(HandleToDword(GetForegroundWindow())));
            }
        } else {
            DispatchMessage(&msg);
        }
        while (link.Recv(&command, buffer, &length) == 0) {
            Report("data " + std::to_string(command) + " " +
                   test::ipc::Hex(buffer, static_cast<std::size_t>(length)));
        }
    }
    std::_Exit(0); // the order thread may still sit in its read
}
