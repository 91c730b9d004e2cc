// End to end over loopback: packets a second through CSocketLine against a C++ echo peer that speaks
// the link, as a ratio to a raw TCP echo of the same sizes measured in the same run, the link through
// the message loop. LinkEcho sends one packet and waits for its echo; LinkStream keeps several
// packets in flight, as a room does while a game streams its moves and the server its records.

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

// A link connected to a link echo peer, its first packet (with the key bytes) already echoed, and
// a thread timer that wakes the loop should no message come.
class EchoedLine {
public:
    explicit EchoedLine(benchmark::State& state) : m_Line(&m_Owner) {
        CSocketLine::StartSockets();
        m_Wake = SetTimer(nullptr, 0, 100, nullptr);
        if (!m_Line.ConnectHost("127.0.0.1", static_cast<WORD>(m_Peer.Port())) || !Pump(m_Owner, -1) ||
            m_Owner.connected != 0) {
            state.SkipWithError("no connection to the echo peer");
            return;
        }
        m_Line.SendCommandOnly(101, 0, 0);
        if (!Pump(m_Owner, 1)) {
            state.SkipWithError("the first echo did not come back");
            return;
        }
        m_bReady = true;
    }
    ~EchoedLine() { KillTimer(nullptr, m_Wake); }
    EchoedLine(const EchoedLine&) = delete;
    EchoedLine& operator=(const EchoedLine&) = delete;

    bool Ready() const { return m_bReady; }
    void Send(std::vector<BYTE>& payload) {
        m_Line.SendCommand(payload.data(), static_cast<WORD>(payload.size()), 101, 1, 0);
        ++m_lSent;
    }
    long InFlight() const { return m_lSent - Echoed(); }
    long Echoed() const { return m_Owner.packets - 1; }
    // Runs the loop until `echoes` packets came back; false after 10 s.
    bool WaitEchoes(long echoes) { return Pump(m_Owner, echoes + 1); }
    double PeerCodecUs() const { return m_Peer.CodecUsPerPacket(); }

private:
    EchoPeer m_Peer{EchoPeer::LINK};
    CountingOwner m_Owner;
    CSocketLine m_Line;
    UINT_PTR m_Wake = 0;
    long m_lSent = 0;
    bool m_bReady = false;
};

constexpr std::size_t WireSize(std::size_t payload) {
    return payload + LINK_PACKET_COMMAND + sizeof(tagLinkHead);
}

void LinkEcho(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    EchoedLine line(state);
    if (!line.Ready()) {
        return;
    }
    std::vector<BYTE> payload(size, 0x42);
    const double start = NowSeconds();
    for (auto _ : state) {
        line.Send(payload);
        if (!line.WaitEchoes(line.Echoed() + 1)) {
            state.SkipWithError("an echo did not come back");
            return;
        }
    }
    const double linkSeconds = NowSeconds() - start;
    EchoPeer raw(EchoPeer::RAW);
    const double rawSeconds = raw.RoundTripSeconds(WireSize(size), state.iterations());
    state.SetItemsProcessed(state.iterations());
    // Packets a second through the link over packets a second of the raw echo.
    state.counters["ratio_to_raw_tcp"] = linkSeconds > 0 ? rawSeconds / linkSeconds : 0;
    // The peer decodes and encodes while the client waits: its share of a round trip, and the
    // ratio with it taken out, the client's own.
    const double rounds = static_cast<double>(state.iterations());
    const double peerSeconds = line.PeerCodecUs() * 1e-6 * rounds;
    state.counters["peer_codec_us"] = line.PeerCodecUs();
    state.counters["ratio_to_raw_tcp_less_peer"] =
        linkSeconds > peerSeconds ? rawSeconds / (linkSeconds - peerSeconds) : 0;
}

void LinkStream(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const auto inFlight = static_cast<long>(state.range(1));
    EchoedLine line(state);
    if (!line.Ready()) {
        return;
    }
    std::vector<BYTE> payload(size, 0x42);
    const double start = NowSeconds();
    for (auto _ : state) {
        if (line.InFlight() >= inFlight && !line.WaitEchoes(line.Echoed() + 1)) {
            state.SkipWithError("an echo did not come back");
            return;
        }
        line.Send(payload);
    }
    if (!line.WaitEchoes(state.iterations())) {
        state.SkipWithError("the last echoes did not come back");
        return;
    }
    const double linkSeconds = NowSeconds() - start;
    EchoPeer raw(EchoPeer::RAW);
    const double rawSeconds =
        raw.StreamSeconds(WireSize(size), state.iterations(), static_cast<int>(inFlight));
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
    state.counters["in_flight"] = static_cast<double>(inFlight);
    // Bytes a second through the link over bytes a second of the raw stream.
    state.counters["ratio_to_raw_tcp"] = linkSeconds > 0 ? rawSeconds / linkSeconds : 0;
    state.counters["peer_codec_us"] = line.PeerCodecUs();
}

} // namespace

BENCHMARK(LinkEcho)->Arg(64)->Arg(LINK_COMMAND_PAYLOAD_LIMIT)->UseRealTime();
BENCHMARK(LinkStream)->Args({LINK_COMMAND_PAYLOAD_LIMIT, 8})->Args({64, 8})->UseRealTime();
BENCHMARK_MAIN();
