// The channel between two processes against the plain means underneath, measured in the same run:
// - a 64-byte command from the lobby side to a frame-side peer that echoes it, through the whole
//   path (queue, worker, buffer, event, worker, owner notification, and back), against a raw pipe
//   ping-pong with a process that echoes, and against a raw futex relay with the same six hand-offs
//   (owner to worker, worker to the peer's worker, to the peer's owner, and back) over shared
//   memory, the least the channel's design can cost;
// - 4000-byte payloads one way, against memcpy of the same bytes.
// Each benchmark reports its own time per round (or burst) and the ratio to its baseline.

#include "bench/channel/ChannelEcho.h"
#include "bench/channel/TakeNext.h"
#include "lobby/core/channel/MapIPC.h"
#include "tests/platform/ipc/IpcOwnerWindow.h"
#include "tests/platform/ipc/IpcPeer.h"
#include "tests/support/ChildProcess.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <linux/futex.h>
#include <new>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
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
    return bench::TakeNext([&] { return channel.Receive(&command, buffer, &length) == 0; });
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

// The relay's inboxes, one per thread, in memory shared with the forked peer.
struct RelayWords {
    std::uint32_t inbox[4];
};

void RelayHand(std::uint32_t* word) {
    __atomic_fetch_add(word, 1, __ATOMIC_SEQ_CST);
    ::syscall(SYS_futex, word, FUTEX_WAKE, 1, nullptr, nullptr, 0);
}

// Waits until the inbox has had `count` hand-offs.
void RelayReceive(std::uint32_t* word, std::uint32_t count) {
    for (;;) {
        const std::uint32_t now = __atomic_load_n(word, __ATOMIC_SEQ_CST);
        if (now >= count) {
            return;
        }
        ::syscall(SYS_futex, word, FUTEX_WAIT, now, nullptr, nullptr, 0);
    }
}

// A worker of the relay: each round it passes one hand-off on and one back.
void RelayWorker(RelayWords* words, int self, int onward, int back, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        RelayReceive(&words->inbox[self], 2 * i + 1);
        RelayHand(&words->inbox[onward]);
        RelayReceive(&words->inbox[self], 2 * i + 2);
        RelayHand(&words->inbox[back]);
    }
}

// Threads 0 (the owner) and 1 (its worker) here, 2 (the peer's worker) and 3 (the peer's owner) in
// a forked process: 0 -> 1 -> 2 -> 3 -> 2 -> 1 -> 0 each round.
double FutexRelayNs(int rounds) {
    void* memory = mmap(nullptr, sizeof(RelayWords), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        return 0;
    }
    auto* words = new (memory) RelayWords{};
    const pid_t peer = fork();
    if (peer == 0) {
        std::thread owner([&] {
            for (int i = 0; i < rounds; ++i) {
                RelayReceive(&words->inbox[3], i + 1);
                RelayHand(&words->inbox[2]);
            }
        });
        RelayWorker(words, 2, 3, 1, rounds);
        owner.join();
        _exit(0);
    }
    std::thread worker(RelayWorker, words, 1, 2, 0, rounds);
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        RelayHand(&words->inbox[1]);
        RelayReceive(&words->inbox[0], i + 1);
    }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / rounds;
    worker.join();
    waitpid(peer, nullptr, 0);
    munmap(memory, sizeof(RelayWords));
    return ns;
}

void BM_FutexRelay6(benchmark::State& state) {
    int rounds = 0;
    double ns = 0;
    for (auto _ : state) {
        ns += FutexRelayNs(1000) * 1000;
        rounds += 1000;
    }
    state.counters["relay_us"] = ns / rounds / 1000;
    state.counters["rounds"] = rounds;
}
// For counting its system calls alone (strace -c -f --benchmark_filter=BM_FutexRelay6).
BENCHMARK(BM_FutexRelay6)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument 1: with the baselines measured in the same run; 0: the channel alone, for counting its
// system calls (strace -c -f --benchmark_filter=BM_ChannelRoundTrip64/0).
void BM_ChannelRoundTrip64(benchmark::State& state) {
    const bool baselines = state.range(0) != 0;
    const double pipeNs = baselines ? PipeRoundTripNs(2000) : 0;
    const double relayNs = baselines ? FutexRelayNs(2000) : 0;
    bench::CChannelEcho echo(ChannelName("Echo"));
    if (!echo.IsOpen()) {
        state.SkipWithError("the echo peer did not connect");
        return;
    }
    BYTE message[64] = {7};
    const auto start = Clock::now();
    for (auto _ : state) {
        if (!echo.RoundTrip(message, sizeof(message))) {
            state.SkipWithError("the echo did not come back");
            break;
        }
    }
    const double channelNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                             static_cast<double>(state.iterations());
    state.counters["channel_us"] = channelNs / 1000;
    state.counters["pipe_us"] = pipeNs / 1000;
    state.counters["ratio_to_pipe"] = pipeNs > 0 ? channelNs / pipeNs : 0;
    state.counters["relay_us"] = relayNs / 1000;
    state.counters["ratio_to_relay"] = relayNs > 0 ? channelNs / relayNs : 0;
}
BENCHMARK(BM_ChannelRoundTrip64)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
