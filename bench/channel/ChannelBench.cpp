// The channel between two processes against the plain means underneath, measured in the same run:
// - a 64-byte command from the lobby side to a frame-side peer that echoes it, through the whole
//   path (queue, worker, buffer, event, worker, owner notification, and back), against a raw pipe
//   ping-pong with a process that echoes, and against a raw futex relay with the same six hand-offs
//   (owner to worker, worker to the peer's worker, to the peer's owner, and back) over shared
//   memory, the least the channel's design can cost;
//   the three measured in turn and counted in system calls per round trip;
// - 4000-byte payloads one way, against memcpy of the same bytes.
// Each benchmark reports its own time per round (or burst) and the ratio to its baseline.

#include "bench/channel/ChannelEcho.h"
#include "bench/channel/FutexRelay.h"
#include "bench/channel/PipeEcho.h"
#include "bench/channel/ProcessThreads.h"
#include "bench/channel/SyscallCounter.h"
#include "bench/channel/TakeNext.h"
#include "lobby/core/channel/MapIPC.h"
#include "tests/platform/ipc/IpcOwnerWindow.h"
#include "tests/platform/ipc/IpcPeer.h"
#include "tests/support/ChildProcess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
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

// Round trips of one kind in a row, rounds of all kinds in turn, and round trips whose system calls
// are counted.
constexpr int kBlock = 100;
constexpr int kRounds = 31;
constexpr int kCounted = 1000;

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

double Quantile(std::vector<double> values, double q) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

// Pins this process to one processor and the peers to another while it lives; then this process
// runs where it could before again.
class CPinned {
public:
    explicit CPinned(std::initializer_list<pid_t> peers) : m_Before(bench::AllowedProcessors()) {
        const auto [own, other] = bench::TwoProcessors();
        for (pid_t peer : peers) {
            bench::PinProcess(peer, bench::OneProcessor(other));
        }
        bench::PinProcess(getpid(), bench::OneProcessor(own));
    }
    ~CPinned() { bench::PinProcess(getpid(), m_Before); }
    CPinned(const CPinned&) = delete;
    CPinned& operator=(const CPinned&) = delete;

private:
    cpu_set_t m_Before;
};

// What one round trip of `run` costs, counted over this process and the peer: system calls (-1
// when they cannot be counted), time on a processor and time waiting for one.
struct RoundCost {
    double calls = -1;
    double runningUs = 0;
    double waitingUs = 0;
};

template <typename Run> RoundCost CostPerRound(pid_t peer, Run run) {
    bench::CSyscallCounter counter({getpid(), peer});
    const auto times = [peer] {
        const bench::ProcessorTimes own = bench::TimesOf(getpid()), other = bench::TimesOf(peer);
        return bench::ProcessorTimes{own.runningNs + other.runningNs, own.waitingNs + other.waitingNs};
    };
    const bench::ProcessorTimes before = times();
    counter.Start();
    const bool ran = run(kCounted);
    const std::uint64_t calls = counter.Stop();
    const bench::ProcessorTimes after = times();
    RoundCost cost;
    if (ran && counter.IsAvailable()) {
        cost.calls = static_cast<double>(calls) / kCounted;
    }
    cost.runningUs = static_cast<double>(after.runningNs - before.runningNs) / kCounted / 1000;
    cost.waitingUs = static_cast<double>(after.waitingNs - before.waitingNs) / kCounted / 1000;
    return cost;
}

// The channel, the futex relay and the pipe in turn, a block of each per round (the order turning
// round by round), so that all three see the machine in the same state; each reports the median of
// its blocks, the ratios are the medians of the rounds' own ratios (with their quartiles for the
// relay), and the system calls and processor time of one round trip are counted beside them.
// Argument 1: this process on one processor and every peer on another; 0: wherever the system
// runs them.
void BM_ChannelRoundTrip64(benchmark::State& state) {
    // The relay forks first, while this process has no other threads.
    bench::CFutexRelay relay;
    bench::CPipeEcho pipe;
    bench::CChannelEcho echo(ChannelName("Echo"));
    if (!relay.IsRunning() || !pipe.IsOpen() || !echo.IsOpen()) {
        state.SkipWithError("a peer did not start");
        return;
    }
    std::optional<CPinned> pinned;
    if (state.range(0) != 0) {
        pinned.emplace(std::initializer_list<pid_t>{relay.PeerPid(), pipe.PeerPid(), echo.PeerPid()});
    }
    BYTE message[64] = {7};
    const auto channelRounds = [&](int rounds) {
        for (int i = 0; i < rounds; ++i) {
            if (!echo.RoundTrip(message, sizeof(message))) {
                return false;
            }
        }
        return true;
    };
    const auto relayRounds = [&](int rounds) {
        relay.RoundTrips(rounds);
        return true;
    };
    const auto pipeRounds = [&](int rounds) { return pipe.RoundTrips(rounds); };
    const std::function<bool(int)> kinds[] = {channelRounds, relayRounds, pipeRounds};
    enum { kChannel, kRelay, kPipe, kKinds };
    for (const auto& kind : kinds) {
        kind(kBlock); // warms up
    }

    std::vector<double> blockNs[kKinds];
    std::vector<double> toRelay, toPipe;
    int turn = 0;
    for (auto _ : state) {
        double ns[kKinds] = {};
        for (int k = 0; k < kKinds; ++k) {
            const int kind = (turn + k) % kKinds;
            const auto start = Clock::now();
            if (!kinds[kind](kBlock)) {
                state.SkipWithError("a round trip did not come back");
                return;
            }
            ns[kind] = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kBlock;
            blockNs[kind].push_back(ns[kind]);
        }
        toRelay.push_back(ns[kChannel] / ns[kRelay]);
        toPipe.push_back(ns[kChannel] / ns[kPipe]);
        ++turn;
    }
    state.counters["channel_us"] = Median(blockNs[kChannel]) / 1000;
    state.counters["relay_us"] = Median(blockNs[kRelay]) / 1000;
    state.counters["pipe_us"] = Median(blockNs[kPipe]) / 1000;
    state.counters["ratio_to_relay"] = Median(toRelay);
    state.counters["ratio_to_relay_q1"] = Quantile(toRelay, 0.25);
    state.counters["ratio_to_relay_q3"] = Quantile(toRelay, 0.75);
    state.counters["ratio_to_pipe"] = Median(toPipe);
    const std::pair<const char*, RoundCost> costs[] = {
        {"channel", CostPerRound(echo.PeerPid(), channelRounds)},
        {"relay", CostPerRound(relay.PeerPid(), relayRounds)},
        {"pipe", CostPerRound(pipe.PeerPid(), pipeRounds)},
    };
    for (const auto& [name, cost] : costs) {
        state.counters[std::string("calls_") + name] = cost.calls;
        state.counters[std::string("cpu_us_") + name] = cost.runningUs;
        state.counters[std::string("queued_us_") + name] = cost.waitingUs;
    }
}
BENCHMARK(BM_ChannelRoundTrip64)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kRounds)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
