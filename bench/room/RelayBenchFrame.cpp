// The relay benchmark's frame: the room starts it as its frame (the benchmark's program folder holds
// it as "Frame.exe"). It opens the room's channel with the frame's own scrambled link, gets ready, and
// once the game has started sends ROUNDS game-data packets of 64 bytes, each after the echo of the one
// before came back: frame -> room -> link -> room server echo -> room -> frame. It prints
// "relay ROUNDS NANOSECONDS" on its standard output (the lobby's, which the benchmark reads), then
// stays until the room ends the channel or the lobby ends.
//   Frame.exe MODULE CHANNEL /GameRoom:WINDOW     (the rounds from ZB_RELAY_ROUNDS, default 2000)

#include "bench/channel/TakeNext.h"
#include "frame/core/SafeLink.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "platform/user/Timers.h"
#include "tests/platform/ipc/IpcOwnerWindow.h"

#include <cstdio>
#include <cstdlib>
#include <thread> // the steady clock
#include <unistd.h>

namespace {

// The game's start as the room server sends it: {255, 131}; the echoed packets come as
// {chair, sub, data}.
constexpr BYTE kServerChair = 255;
constexpr BYTE kGameStart = 131;
constexpr BYTE kEchoSub = 100;
constexpr int kPayload = 64;

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return 2;
    }
    const char* rounds = std::getenv("ZB_RELAY_ROUNDS");
    const int count = rounds != nullptr ? std::atoi(rounds) : 2000;
    test::ipc::CIpcOwnerWindow owner;
    CSafeLink link;
    if (!link.Connect(argv[2], owner.GetHwnd())) {
        std::puts("relay no channel");
        return 1;
    }
    BYTE buffer[IPC_RECEIVE_BUFFER];
    BYTE command = 0;
    int length = 0;
    const auto next = [&] {
        return bench::TakeNext([&] { return link.Recv(&command, buffer, &length) == 0; });
    };
    link.Send(IPC_CMD_READY, nullptr, 0);
    while (next() && !(command == IPC_CMD_GAME_DATA && length >= 2 && buffer[0] == kServerChair &&
                       buffer[1] == kGameStart)) {
    }
    BYTE payload[kPayload] = {kEchoSub};
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        link.Send(IPC_CMD_SEND_GAME_DATA, payload, kPayload);
        while (next() && !(command == IPC_CMD_GAME_DATA && length == kPayload + 1 && buffer[1] == kEchoSub)) {
        }
    }
    const std::chrono::duration<double, std::nano> ns = std::chrono::steady_clock::now() - start;
    std::printf("relay %d %.0f\n", count, ns.count());
    std::fflush(stdout);
    // A look at least every 100 ms: the room may end without a word (its process gone).
    SetTimer(nullptr, 0, 100, nullptr);
    const pid_t room = getppid();
    for (MSG msg; link.IsConnected() && getppid() == room && GetMessage(&msg, nullptr, 0, 0) > 0;) {
        DispatchMessage(&msg);
        while (link.Recv(&command, buffer, &length) == 0) {
        }
    }
    return 0;
}
