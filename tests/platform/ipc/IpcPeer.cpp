// A frame-side peer of the channel for the tests and the benchmark, built from the frame's channel
// client. It opens the channel named by its first argument and reports "connected 1" or
// "connected 0"; then it takes orders on standard input, one a line:
//   send CMD HEX   sends one packet as it stands (HEX "-" for none); answers "sent R"
//   close          closes its side; answers "closed-local"
//   hold           takes the client buffer mutex and keeps it; answers "holding"
// and reports "data CMD HEX" for every packet and "closed" when the channel was closed.
// With "echo" as second argument it sends every packet back unchanged and reports nothing more;
// with "sink" it only counts packets and answers each packet of command 201 with a 201 of its own.

#include "platform/base/CurrentThread.h"
#include "platform/ipc/GameLink.h"
#include "platform/sys/Synch.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/WindowApi.h"
#include "tests/platform/ipc/IpcHex.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr UINT WM_PEER_ORDER = 0x8000 + 1;

CGameLink g_Link;
enum class Mode { Orders, Echo, Sink };
constexpr BYTE kSinkMark = 201;
Mode g_Mode = Mode::Orders;
DWORD g_dwSunk = 0;
std::string g_Channel;

void Report(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

void TakeWaitingPackets() {
    BYTE command = 0;
    char buffer[IPC_RECEIVE_BUFFER];
    int length = sizeof(buffer);
    while (g_Link.RecvCmd(command, buffer, length) == 0) {
        if (g_Mode == Mode::Echo) {
            g_Link.SendCmd(command, buffer, length);
        } else if (g_Mode == Mode::Sink) {
            ++g_dwSunk;
            if (command == kSinkMark) {
                g_Link.SendCmd(kSinkMark, reinterpret_cast<const char*>(&g_dwSunk), sizeof(g_dwSunk));
            }
        } else {
            Report("data " + std::to_string(command) + " " +
                   test::ipc::Hex(reinterpret_cast<const unsigned char*>(buffer),
                                  static_cast<std::size_t>(length)));
        }
        length = sizeof(buffer);
    }
}

void Obey(const std::string& line) {
    std::istringstream words(line);
    std::string order;
    words >> order;
    if (order == "send") {
        int command = 0;
        std::string hex;
        words >> command >> hex;
        const std::vector<unsigned char> data = test::ipc::Unhex(hex);
        Report("sent " + std::to_string(g_Link.SendCmd(static_cast<BYTE>(command),
                                                       reinterpret_cast<const char*>(data.data()),
                                                       static_cast<int>(data.size()))));
    } else if (order == "close") {
        g_Link.CloseConnect();
        Report("closed-local");
    } else if (order == "hold") {
        // Held by this thread until the process is killed.
        HANDLE mutex = CreateMutexA(nullptr, FALSE, (g_Channel + "_ClientBufMutex").c_str());
        WaitForSingleObject(mutex, INFINITE);
        Report("holding");
    } else if (order == "quit") {
        PostQuitMessage(0);
    }
}

LRESULT CALLBACK PeerWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_IPC_NOTIFY) {
        if (lParam == IPC_NOTIFY_DATA) {
            TakeWaitingPackets();
        } else if (lParam == IPC_NOTIFY_CLOSED) {
            TakeWaitingPackets();
            if (g_Mode == Mode::Orders) {
                Report("closed");
            }
        }
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    g_Channel = argv[1];
    const std::string mode = argc > 2 ? argv[2] : "";
    g_Mode = mode == "echo" ? Mode::Echo : mode == "sink" ? Mode::Sink : Mode::Orders;

    WNDCLASS wc{};
    wc.lpfnWndProc = PeerWndProc;
    wc.lpszClassName = "IpcTestPeer";
    RegisterClass(&wc);
    HWND window = CreateWindow("IpcTestPeer", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    const BOOL connected = g_Link.ConnectServer(g_Channel.c_str(), window);
    Report(std::string("connected ") + (connected ? "1" : "0"));
    if (!connected) {
        return 1;
    }

    const DWORD mainThread = GetCurrentThreadId();
    std::thread([mainThread] {
        std::string line;
        while (std::getline(std::cin, line)) {
            PostThreadMessage(mainThread, WM_PEER_ORDER, 0, reinterpret_cast<LPARAM>(new std::string(line)));
        }
        PostThreadMessage(mainThread, WM_PEER_ORDER, 0, reinterpret_cast<LPARAM>(new std::string("quit")));
    }).detach();

    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        if (msg.hwnd == nullptr && msg.message == WM_PEER_ORDER) {
            std::string* line = reinterpret_cast<std::string*>(msg.lParam);
            Obey(*line);
            delete line;
            continue;
        }
        DispatchMessage(&msg);
    }
    g_Link.CloseConnect();
    std::_Exit(0); // the input thread may still sit in its read
}
