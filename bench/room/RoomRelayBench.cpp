// The room's relay of game data against its two legs, measured in the same run: a 64-byte packet
// from a frame through the room, its link and the test room server, which echoes it, and back to the
// frame (a real room in room_test_lobby, started as the control bar creates it, whose frame is the
// benchmark's frame, bench/room/RelayBenchFrame.cpp); the channel alone (a channel end and a peer
// process that echoes); and the link alone (a link to the same room server, which echoes). The
// room's own share is what the relay costs beyond the sum of the two legs.

#include "bench/channel/ChannelEcho.h"
#include "bench/link/LinkPump.h"
#include "lobby/core/link/SocketLine.h"
#include "tests/lobby/room/TestRoomServer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolders.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 2000;
constexpr int kPayload = 64;
constexpr BYTE kGameData = 3; // the older family's game data, which the server echoes
constexpr int kTable = 3;

using Clock = std::chrono::steady_clock;

// Nanoseconds per round trip through the room, as its frame measured them; 0 when the road broke.
double RelayRoundTripNs(test::room::CTestRoomServer& server, test::TempFolders& folders) {
    std::filesystem::create_directories(folders.Linux("relay"));
    std::filesystem::create_symlink(std::string(ZB_BIN_DIR) + "/relay_bench_frame",
                                    folders.Linux("relay/Frame.exe"));
    folders.Write("data/.keep", "");
    setenv("ZB_RELAY_ROUNDS", std::to_string(kRounds).c_str(), 1);
    test::ChildProcess lobby;
    if (!lobby.Start({std::string(ZB_BIN_DIR) + "/room_test_lobby", folders.Linux("relay"),
                      folders.Linux("data"), std::to_string(server.Port()), "20001"}) ||
        !lobby.WaitLine("state 6", nullptr, 30000)) {
        return 0;
    }
    lobby.WriteLine("sit " + std::to_string(kTable) + " 0");
    if (!lobby.WaitLine("own 3 " + std::to_string(kTable), nullptr, 30000) ||
        server.Order("bot " + std::to_string(kTable) + " 1").rfind("OK", 0) != 0) {
        return 0;
    }
    std::string line;
    const bool measured = lobby.WaitLine("relay ", &line, 300000);
    lobby.WriteLine("quit");
    lobby.Wait(std::chrono::seconds(10));
    std::istringstream words(line.substr(6));
    long long rounds = 0, ns = 0;
    words >> rounds >> ns;
    return measured && rounds > 0 ? static_cast<double>(ns) / static_cast<double>(rounds) : 0;
}

double ChannelRoundTripNs() {
    bench::CChannelEcho echo("RelayBenchEcho" + std::to_string(getpid()));
    const BYTE payload[kPayload] = {7};
    const auto start = Clock::now();
    for (int i = 0; i < kRounds; ++i) {
        if (!echo.IsOpen() || !echo.RoundTrip(payload, kPayload)) {
            return 0;
        }
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kRounds;
}

double LinkRoundTripNs(int port) {
    bench::CountingOwner owner;
    CSocketLine line(&owner);
    const UINT_PTR wake = SetTimer(nullptr, 0, 100, nullptr);
    const BYTE payload[kPayload] = {7};
    double ns = 0;
    // The first packet carries the link's key bytes: it goes before the timing.
    if (line.ConnectHost("127.0.0.1", static_cast<WORD>(port)) && bench::Pump(owner, -1) &&
        owner.connected == 0 && line.SendShort(kGameData, payload, kPayload) && bench::Pump(owner, 1)) {
        const auto start = Clock::now();
        long expected = 1;
        bool echoed = true;
        for (int i = 0; i < kRounds && echoed; ++i) {
            echoed = line.SendShort(kGameData, payload, kPayload) && bench::Pump(owner, ++expected);
        }
        ns = echoed ? std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kRounds : 0;
    }
    KillTimer(nullptr, wake);
    line.Close(FALSE, 0);
    return ns;
}

void BM_RoomRelay64(benchmark::State& state) {
    CSocketLine::StartSockets();
    double relayNs = 0, channelNs = 0, linkNs = 0;
    for (auto _ : state) {
        test::TempFolders folders;
        test::room::CTestRoomServer server({"--users", "4", "--tables", "8"});
        if (server.Order("echo on") != "OK on") {
            state.SkipWithError("the room server did not start");
            return;
        }
        relayNs = RelayRoundTripNs(server, folders);
        channelNs = ChannelRoundTripNs();
        linkNs = LinkRoundTripNs(server.Port());
        if (relayNs == 0 || channelNs == 0 || linkNs == 0) {
            state.SkipWithError("a round trip did not come back");
            return;
        }
    }
    state.counters["relay_us"] = relayNs / 1000;
    state.counters["channel_us"] = channelNs / 1000;
    state.counters["link_us"] = linkNs / 1000;
    state.counters["room_share_us"] = (relayNs - channelNs - linkNs) / 1000;
    state.counters["ratio_to_sum"] = relayNs / (channelNs + linkNs);
}
BENCHMARK(BM_RoomRelay64)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
