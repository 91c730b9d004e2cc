// A test room: the lobby's scrambled channel end and a real `frame` started on it as a room starts
// it. Arguments: the frame program, then the module name. It reports on standard output, one a line:
//   channel NAME          the channel was made
//   started PID           the frame runs
//   opened MS             the frame opened the channel, MS after its start ("opened -" when not in 20 s)
//   keys MS               its key words came, MS after the opening ("keys -" when not in 4 s)
//   data CMD HEX          one unscrambled command from the frame
//   closed                the channel was closed
//   exited CODE           the frame ended
// and takes orders on standard input:
//   send CMD HEX          one scrambled command to the frame; answers "sent R"
//   close                 closes the room's side; answers "closed-local"

#include "lobby/core/channel/ServerSafeIPC.h"
#include "platform/ipc/IpcProtocol.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowClass.h"
#include "tests/platform/ipc/IpcHex.h"

#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kOpenLimitMs = 20000;
constexpr int kKeyLimitMs = 4000;

CServerSafeIPC g_Channel;
bool g_bClosedReported = false;

void Report(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void ReportClosed() {
    if (!g_bClosedReported) {
        g_bClosedReported = true;
        Report("closed");
    }
}

void TakeWaitingCommands() {
    BYTE command = 0;
    BYTE buffer[IPC_RECEIVE_BUFFER];
    int length = 0;
    while (g_Channel.Receive(&command, buffer, &length) == 0) {
        Report("data " + std::to_string(command) + " " +
               test::ipc::Hex(buffer, static_cast<std::size_t>(length)));
    }
}

LRESULT CALLBACK RoomProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_IPC_NOTIFY) {
        if (lParam == IPC_NOTIFY_DATA) {
            TakeWaitingCommands();
        } else if (lParam == IPC_NOTIFY_CLOSED) {
            ReportClosed();
        }
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void Order(const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "send") {
        int command = 0;
        std::string hex;
        words >> command >> hex;
        const std::vector<unsigned char> data = test::ipc::Unhex(hex);
        Report("sent " + std::to_string(g_Channel.Send(static_cast<BYTE>(command), data.data(),
                                                       static_cast<int>(data.size()))));
    } else if (verb == "close") {
        g_Channel.Close();
        Report("closed-local");
    }
}

pid_t StartFrame(const std::string& program, const std::string& module, HWND window) {
    std::vector<std::string> args = {program, module, g_Channel.GetName(),
                                     "/GameRoom:" + std::to_string(reinterpret_cast<std::uintptr_t>(window))};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    // The frame's own output goes to the error stream, so that the reports stay the room's; and the
    // frame dies with the room, so that a test that ends early leaves no frame behind.
    const pid_t room = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != room) {
            _exit(127);
        }
        dup2(2, 1);
        execve(argv[0], argv.data(), environ);
        _exit(127);
    }
    return pid;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: frame_test_room FRAME MODULE\n", stderr);
        return 2;
    }
    WNDCLASS wc{};
    wc.lpfnWndProc = RoomProc;
    wc.lpszClassName = "FrameTestRoom";
    RegisterClass(&wc);
    HWND room = CreateWindow("FrameTestRoom", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    char name[64];
    if (room == nullptr || !CServerSafeIPC::MakeChannelName(name, sizeof(name)) ||
        !g_Channel.Create(name, room)) {
        Report("channel -");
        return 1;
    }
    Report(std::string("channel ") + name);
    const pid_t frame = StartFrame(argv[1], argv[2], room);
    if (frame <= 0) {
        Report("started -");
        return 1;
    }
    Report("started " + std::to_string(frame));

    const long long start = NowMs();
    while (!g_Channel.IsConnected() && NowMs() - start < kOpenLimitMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const long long opened = NowMs();
    if (g_Channel.IsConnected()) {
        Report("opened " + std::to_string(opened - start));
        Report(g_Channel.WaitKeyExchange(kKeyLimitMs) ? "keys " + std::to_string(NowMs() - opened)
                                                      : "keys -");
    } else {
        Report("opened -");
    }

    // Orders, notifications and the frame's end, until the frame has ended and standard input closed.
    std::string pending;
    bool inputOpen = true;
    int exitCode = -1;
    while (inputOpen || exitCode < 0) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessage(&msg);
        }
        if (exitCode < 0) {
            int status = 0;
            if (waitpid(frame, &status, WNOHANG) == frame) {
                exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                Report("exited " + std::to_string(exitCode));
            }
        }
        if (!inputOpen) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        pollfd input{0, POLLIN, 0};
        if (poll(&input, 1, 1) <= 0) {
            continue;
        }
        char chunk[4096];
        const ssize_t got = read(0, chunk, sizeof(chunk));
        if (got <= 0) {
            inputOpen = false;
            continue;
        }
        pending.append(chunk, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            Order(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
    DestroyWindow(room);
    return 0;
}
