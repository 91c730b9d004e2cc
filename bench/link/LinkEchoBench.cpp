// End to end over loopback: packets a second through CSocketLine against a C++ echo peer that speaks
// the link, as a ratio to a raw TCP echo of the same sizes measured in the same run. Each round sends
// one packet and waits for its echo, the link through the message loop.

#include "bench/link/EchoPeer.h"
#include "bench/link/LinkPump.h"
#include "lobby/core/link/SocketLine.h"

#include <benchmark/benchmark.h>

#include <ctime>

#include <vector>

namespace {

double NowSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

using bench::CountingOwner;
using bench::Pump;

void LinkEcho(benchmark::State& state) {
    const auto size = static_cast<WORD>(state.range(0));
    CSocketLine::StartSockets();
    EchoPeer peer(EchoPeer::LINK);
    CountingOwner owner;
    CSocketLine line(&owner);
    const UINT_PTR connectWake = SetTimer(nullptr, 0, 100, nullptr);
    const bool connected = line.ConnectHost("127.0.0.1", static_cast<WORD>(peer.Port())) && Pump(owner, -1) &&
                           owner.connected == 0;
    KillTimer(nullptr, connectWake);
    if (!connected) {
        state.SkipWithError("no connection to the echo peer");
        return;
    }
    const UINT_PTR wake = SetTimer(nullptr, 0, 100, nullptr);
    std::vector<BYTE> payload(size, 0x42);
    // The connection's first packet, with its key bytes, before the timing.
    line.SendCommandOnly(101, 0, 0);
    long expected = 1;
    if (!Pump(owner, expected)) {
        state.SkipWithError("the first echo did not come back");
        return;
    }
    const double start = NowSeconds();
    for (auto _ : state) {
        line.SendCommand(payload.data(), size, 101, 1, 0);
        if (!Pump(owner, ++expected)) {
            state.SkipWithError("an echo did not come back");
            return;
        }
    }
    const double linkSeconds = NowSeconds() - start;
    KillTimer(nullptr, wake);
    EchoPeer raw(EchoPeer::RAW);
    const double rawSeconds =
        raw.RoundTripSeconds(size + LINK_PACKET_COMMAND + sizeof(tagLinkHead), state.iterations());
    state.SetItemsProcessed(state.iterations());
    // Packets a second through the link over packets a second of the raw echo.
    state.counters["ratio_to_raw_tcp"] = linkSeconds > 0 ? rawSeconds / linkSeconds : 0;
}

} // namespace

BENCHMARK(LinkEcho)->Arg(64)->Arg(LINK_COMMAND_PAYLOAD_LIMIT)->UseRealTime();
BENCHMARK_MAIN();
