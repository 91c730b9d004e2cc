// The game list of 10 000 servers: decoded from recorded packets into the records, and received
// over loopback through the real link from a C++ peer that replays the recorded packets, as a ratio
// to a plain socket's read of as many bytes from the same peer (medians of interleaved rounds).

#include "bench/logon/LoopbackLogon.h"
#include "bench/logon/RecordedLogon.h"
#include "bench/logon/ReplayPeer.h"
#include "lobby/logon/LogonDispatcher.h"
#include "lobby/logon/LogonReplySink.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread> // std::chrono without <chrono>, whose micro sign GBK cannot hold
#include <vector>

namespace {

constexpr int kServers = 10000;

// Counts the records of the game list; keeps the last servers so that the decode is not optimised away.
class CCountingSink : public ILogonReplySink {
public:
    std::size_t m_nRecords = 0;
    DWORD m_dwLastServer = 0;

    void OnLogonResult(const tagLogonResult&) override {}
    void OnToken(BYTE, const tagTokenReply&) override {}
    void OnPswCard(const tagPswCardChallenge&) override {}
    void OnRegText(const std::string&) override {}
    void OnUserExtra(const CMD_LS_UserExtra&) override {}
    void OnListType(const std::vector<CMD_LS_TypeItem>& v) override { m_nRecords += v.size(); }
    void OnListTypeEx(const std::vector<CMD_LS_TypeItemEx>& v) override { m_nRecords += v.size(); }
    void OnListKind(BYTE, BYTE, const std::vector<CMD_LS_KindItem>& v) override { m_nRecords += v.size(); }
    void OnListStation(BYTE, const std::vector<CMD_LS_StationItem>& v) override { m_nRecords += v.size(); }
    void OnListServer(BYTE, const std::vector<CMD_LS_ServerItem>& v) override { m_nRecords += v.size(); }
    void OnListServerEx(BYTE, const std::vector<CMD_LS_ServerItemEx>& v) override {
        m_nRecords += v.size();
        if (!v.empty()) {
            m_dwLastServer = v.back().ServerItem.dwServerID;
        }
    }
    void OnListSubStationServer(const std::vector<CMD_LS_SubStationServerItem>& v) override {
        m_nRecords += v.size();
    }
    void OnListWeb(const std::vector<CMD_LS_WebItem>& v) override { m_nRecords += v.size(); }
    void OnListOnline(BYTE, const std::vector<CMD_LS_OnlineCount>& v) override { m_nRecords += v.size(); }
    void OnListFlags(BYTE) override {}
    void OnLinkInfo(const CMD_LS_LinkInfo&) override {}
    void OnInfoChanged(const CMD_LS_InfoChanged&) override {}
    void OnUserValue(const CMD_LS_UserValue&) override {}
    void OnExitAd(DWORD) override {}
    void OnSysMessage(const tagSysMessage&) override {}
    void OnActionBox(const tagActionBox&) override {}
    void OnSysWeb(const tagWebOpenInfo&) override {}
    void OnSysQuestion(const tagSysQuestion&) override {}
    void OnMessageBox(const CMD_LS_MessageBoxEx&, bool) override {}
    void OnUpdateNotice(const tagUpdateNotice&) override {}
};

const std::vector<tagRecordedPacket>& Recorded() {
    static const std::vector<tagRecordedPacket> packets = RecordLogon(kServers);
    return packets;
}

// Decodes the recorded log-on once; the records decoded.
std::size_t DecodeOnce(const std::vector<tagRecordedPacket>& packets) {
    CCountingSink sink;
    CLogonDispatcher dispatcher(sink);
    for (const tagRecordedPacket& packet : packets) {
        dispatcher.OnSocketRead(packet.dwCommand, packet.Payload.data(),
                                static_cast<WORD>(packet.Payload.size()));
    }
    benchmark::DoNotOptimize(sink.m_dwLastServer);
    return sink.m_nRecords;
}

// Seconds of one in-memory decode, averaged over enough runs.
double DecodeSeconds() {
    static const double seconds = [] {
        constexpr int runs = 50;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < runs; ++i) {
            DecodeOnce(Recorded());
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
    }();
    return seconds;
}

void BM_DecodeRecordedGameList(benchmark::State& state) {
    const auto& packets = Recorded();
    if (packets.empty()) {
        state.SkipWithError("the test log-on server could not record a log-on");
        return;
    }
    std::size_t records = 0;
    for (auto _ : state) {
        records = DecodeOnce(packets);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(records) * state.iterations());
    state.counters["records"] = static_cast<double>(records);
    state.counters["time_per_record"] =
        benchmark::Counter(static_cast<double>(records),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DecodeRecordedGameList)->Unit(benchmark::kMillisecond);

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The same list over loopback through the real link, a whole log-on each round, from the replaying
// peer; each round also times the plain read of as many bytes, so that both see the same load.
void BM_ReceiveGameListOverLoopback(benchmark::State& state) {
    if (Recorded().empty()) {
        state.SkipWithError("the test log-on server could not record a log-on");
        return;
    }
    static CReplayPeer linkPeer(CReplayPeer::LINK, Recorded());
    static CReplayPeer rawPeer(CReplayPeer::RAW, Recorded());
    static CLoopbackLogon logon(kServers, linkPeer.Port());
    if (!logon.Ready() || rawPeer.Port() == 0) {
        state.SkipWithError("the replaying peer did not start");
        return;
    }
    std::vector<double> client;
    std::vector<double> raw;
    for (auto _ : state) {
        const double floor = rawPeer.RawReceiveSeconds();
        const auto start = std::chrono::steady_clock::now();
        if (logon.LogOnOnce() != kServers || floor <= 0) {
            state.SkipWithError("the game list did not arrive whole");
            return;
        }
        client.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        raw.push_back(floor);
    }
    state.counters["servers"] = kServers;
    state.counters["wire_bytes"] = static_cast<double>(linkPeer.WireBytes());
    state.counters["client_ms"] = Median(client) * 1e3;
    state.counters["raw_read_ms"] = Median(raw) * 1e3;
    state.counters["ratio_to_floor"] = Median(client) / Median(raw);
    state.counters["ratio_to_decode"] = Median(client) / DecodeSeconds();
}
BENCHMARK(BM_ReceiveGameListOverLoopback)->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
