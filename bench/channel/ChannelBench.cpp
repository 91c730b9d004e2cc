// The channel between two processes against the plain means underneath, measured in the same run:
// - a 64-byte command from the lobby side to a frame-side peer that echoes it, through the whole
//   path (queue, worker, buffer, event, worker, owner notification, and back), against a raw pipe
//   ping-pong with a process that echoes;
// - 4000-byte payloads one way, against memcpy of the same bytes.
// Each benchmark reports its own time per round (or burst) and the ratio to its baseline.

#include "lobby/core/channel/MapIPC.h"
#include "tests/platform/ipc/IpcOwnerWindow.h"
#include "tests/platform/ipc/IpcPeer.h"
#include "tests/support/ChildProcess.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr BYTE kSinkMark = 201;

std::string ChannelName(const char* what) {
    return std::string("IpcBench") + what + std::to_string(getpid());
}

// Waits in the thread's message loop for the next packet and takes it.
bool ReceiveNext(CMapIPC& channel, BYTE& command, BYTE* buffer, int& length) {
    for (;;) {
        if (channel.Receive(&command, buffer, &length) == 0) {
            return true;
        }
        MSG msg;
        if (GetMessage(&msg, nullptr, 0, 0) <= 0) {
            return false;
        }
        DispatchMessage(&msg);
    }
}

double PipeRoundTripNs(int rounds) {
    test::ChildProcess cat;
    if (!cat.Start({"/bin/cat"})) {
        return 0;
    }
    char message[64] = {1};
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        if (write(cat.InputFd(), message, sizeof(message)) != sizeof(message)) {
            return 0;
        }
        std::size_t got = 0;
        while (got < sizeof(message)) {
            const ssize_t n = read(cat.OutputFd(), message + got, sizeof(message) - got);
            if (n <= 0) {
                return 0;
            }
            got += static_cast<std::size_t>(n);
        }
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / rounds;
}

void BM_ChannelRoundTrip64(benchmark::State& state) {
    const double pipeNs = PipeRoundTripNs(2000);
    test::ipc::CIpcOwnerWindow owner;
    CMapIPC channel;
    const std::string name = ChannelName("Echo");
    test::ChildProcess peer;
    if (channel.CreateServer(name.c_str(), owner.GetHwnd()) == nullptr ||
        !peer.Start(test::ipc::PeerArguments(name, "echo")) || !peer.WaitLine("connected 1") ||
        !channel.WaitConnect(5000)) {
        state.SkipWithError("the echo peer did not connect");
        return;
    }
    BYTE message[64] = {7};
    BYTE buffer[IPC_RECEIVE_BUFFER];
    BYTE command = 0;
    int length = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        channel.Send(17, message, sizeof(message));
        if (!ReceiveNext(channel, command, buffer, length) || length != sizeof(message)) {
            state.SkipWithError("the echo did not come back");
            break;
        }
    }
    const double channelNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                             static_cast<double>(state.iterations());
    state.counters["channel_us"] = channelNs / 1000;
    state.counters["pipe_us"] = pipeNs / 1000;
    state.counters["ratio_to_pipe"] = pipeNs > 0 ? channelNs / pipeNs : 0;
}
BENCHMARK(BM_ChannelRoundTrip64)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ChannelThroughput4000(benchmark::State& state) {
    constexpr int kBurst = 64;
    constexpr int kPayload = 4000;
    test::ipc::CIpcOwnerWindow owner;
    CMapIPC channel;
    const std::string name = ChannelName("Sink");
    test::ChildProcess peer;
    if (channel.CreateServer(name.c_str(), owner.GetHwnd()) == nullptr ||
        !peer.Start(test::ipc::PeerArguments(name, "sink")) || !peer.WaitLine("connected 1") ||
        !channel.WaitConnect(5000)) {
        state.SkipWithError("the sink peer did not connect");
        return;
    }
    std::vector<BYTE> payload(kPayload, 0x5A);
    BYTE buffer[IPC_RECEIVE_BUFFER];
    BYTE command = 0;
    int length = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        for (int i = 0; i < kBurst; ++i) {
            channel.Send(17, payload.data(), kPayload);
        }
        channel.Send(kSinkMark, nullptr, 0);
        if (!ReceiveNext(channel, command, buffer, length) || command != kSinkMark) {
            state.SkipWithError("the sink did not answer");
            break;
        }
    }
    const double channelNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                             static_cast<double>(state.iterations());

    std::vector<BYTE> from(kPayload * kBurst, 1), to(kPayload * kBurst);
    constexpr int kCopies = 2000;
    const auto copyStart = Clock::now();
    for (int i = 0; i < kCopies; ++i) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    const double memcpyNs =
        std::chrono::duration<double, std::nano>(Clock::now() - copyStart).count() / kCopies;

    state.SetBytesProcessed(state.iterations() * kBurst * kPayload);
    state.counters["memcpy_us"] = memcpyNs / 1000;
    state.counters["ratio_to_memcpy"] = memcpyNs > 0 ? channelNs / memcpyNs : 0;
}
BENCHMARK(BM_ChannelThroughput4000)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
