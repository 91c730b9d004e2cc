// The game tree with 1 000, 10 000 and 100 000 servers: merging the list, updating every server's
// online count and repainting the rows in view. Servers find their place without walking their
// siblings, so the cost per server stays flat as the list grows, and a paint costs the same at
// every size.
#include "lobby/logon/ServerTreeManage.h"
#include "platform/base/Gbk.h"
#include "platform/display/Display.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// GameList numbers its kinds 101 to 120 from this, spreads the servers over them by remainder, and
// SentList walks the same range, so all three stay in step when it changes.
constexpr int KINDS = 20;

// Builds the same data for a given size at each run, with ids that link the levels: types 1 to 4,
// kinds from 101, stations from 501, servers from 1000.
struct GameList {
    explicit GameList(int servers) {
        for (DWORD t = 1; t <= 4; ++t) {
            CMD_LS_TypeItem type{t, {}};
            std::snprintf(type.szTypeName, sizeof type.szTypeName, "类型%lu", static_cast<unsigned long>(t));
            types.push_back(type);
        }
        for (DWORD k = 1; k <= KINDS; ++k) {
            CMD_LS_KindItem kind{};
            // Deals the kinds out to the four types in turn: k = 1 gives type 1, k = 4 type 4, k =
            // 5 type 1 again. Kind 101 is therefore under type 1, the pair that the ExpandKind
            // calls below pass.
            kind.dwTypeID = (k - 1) % 4 + 1;
            kind.dwKindID = 100 + k;
            std::snprintf(kind.szKindName, sizeof kind.szKindName, "游戏%lu", static_cast<unsigned long>(k));
            platform::CopyGbk(kind.szModuleName, "Game.dll");
            kinds.push_back(kind);
            // One station per kind, numbered 400 above the kind's id: kind 101 has station 501.
            // The servers below compute their station id from the same offset.
            stations.push_back({kind.dwKindID, 500 + k, "站点"});
        }
        for (int i = 0; i < servers; ++i) {
            CMD_LS_ServerItem server{};
            server.dwServerAddr = 0x0100007F;
            server.dwServerID = 1000 + static_cast<DWORD>(i);
            server.dwKindID = 101 + static_cast<DWORD>(i % KINDS);
            // Every third server names its kind's station and the others have 0. As 3 and 20 share
            // no factor, each kind gets both sorts: of kind 101's servers 0, 20 and 40, only
            // server 0 names station 501.
            server.dwStationID = i % 3 == 0 ? 400 + server.dwKindID : 0;
            server.wOnLineCount = static_cast<WORD>((i * 37) % 500);
            server.wMaxCount = 500;
            server.dwServerPort = 9000 + static_cast<DWORD>(i % 1000);
            std::snprintf(server.szServerName, sizeof server.szServerName, "房间%d", i);
            // The constructor's parameter hides the member of the same name, hence this->.
            this->servers.push_back(server);
            // The ids match the servers', but the counts mostly differ from those merged: server 1
            // goes from 37 to 53.
            online.push_back({server.dwServerID, static_cast<DWORD>((i * 53) % 500)});
        }
    }
    std::vector<CMD_LS_TypeItem> types;
    std::vector<CMD_LS_KindItem> kinds;
    std::vector<CMD_LS_StationItem> stations;
    std::vector<CMD_LS_ServerItem> servers;
    std::vector<CMD_LS_OnlineCount> online;
};

struct TreeWindow {
    TreeWindow() : tree(nullptr) {
        platform::display::InstallPresenter();
        owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 620, nullptr, nullptr);
        tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 300, 600), &owner, 1);
        tree.BuildRoot();
    }
    ~TreeWindow() {
        tree.DestroyWindow();
        owner.DestroyWindow();
    }
    // Goes from the top level down, because each record names its parent by id: kinds their type,
    // stations their kind, servers their kind and perhaps a station. Redrawing is off until the
    // last level is in.
    void Merge(const GameList& list) {
        tree.SetRedraw(FALSE);
        tree.AddTypes(list.types.data(), static_cast<int>(list.types.size()));
        tree.AddKinds(list.kinds.data(), static_cast<int>(list.kinds.size()), FALSE, TRUE, FALSE);
        tree.AddStations(list.stations.data(), static_cast<int>(list.stations.size()));
        tree.AddServers(list.servers.data(), static_cast<int>(list.servers.size()));
        tree.SetRedraw(TRUE);
    }
    CWnd owner;
    CServerTreeManage tree;
};

void BM_MergeGameList(benchmark::State& state) {
    const GameList list(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<TreeWindow>();
        state.ResumeTiming();
        window->Merge(list);
        state.PauseTiming();
        // Destroyed here, with the clock stopped; left to the end of the scope, the teardown of
        // the whole tree would be timed.
        window.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MergeGameList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The servers as the log-on server sends them: kind after kind, in replies of 53 extended records,
// each merged as the feed merges a reply (redrawing off, then on with the tree invalidated). Cold:
// a new tree each time; the cost per server should not grow with the list.
struct SentList {
    explicit SentList(int servers) : list(servers) {
        // One pass over the whole list per kind gathers servers that GameList dealt out in turn.
        // This happens before the timed loop.
        for (DWORD k = 101; k < 101 + KINDS; ++k) {
            for (const CMD_LS_ServerItem& server : list.servers) {
                if (server.dwKindID != k) {
                    continue;
                }
                // A reply ends when it is full or the kind changes. With 10 000 servers each kind
                // has 500, so nine replies of 53 and one of 23. The empty test must come first, as
                // back() needs an element; front() is valid because each new reply gets a record
                // at once.
                if (replies.empty() || replies.back().size() == kPerReply ||
                    replies.back().front().ServerItem.dwKindID != k) {
                    replies.emplace_back();
                }
                CMD_LS_ServerItemEx wide{};
                wide.ServerItem = server;
                wide.dwKindValue = k;
                std::snprintf(wide.szModuleName, sizeof wide.szModuleName, "Game%02lu.dll",
                              static_cast<unsigned long>(k - 100));
                replies.back().push_back(wide);
            }
        }
    }
    static constexpr std::size_t kPerReply = 53;
    GameList list;
    std::vector<std::vector<CMD_LS_ServerItemEx>> replies;
};

void BM_MergeGameListAsSent(benchmark::State& state) {
    const SentList sent(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<TreeWindow>();
        // A list of no servers still carries the types, kinds and stations, so the timed part adds
        // servers only.
        window->Merge(GameList(0));
        window->tree.AddKinds(sent.list.kinds.data(), static_cast<int>(sent.list.kinds.size()), FALSE, TRUE,
                              FALSE);
        window->tree.AddStations(sent.list.stations.data(), static_cast<int>(sent.list.stations.size()));
        window->tree.ExpandKind(1, 101); // a game open while its servers arrive
        state.ResumeTiming();
        for (const auto& reply : sent.replies) {
            window->tree.SetRedraw(FALSE);
            window->tree.AddServersEx(reply.data(), static_cast<int>(reply.size()));
            window->tree.SetRedraw(TRUE);
            window->tree.Invalidate(FALSE);
        }
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Inverting the rate turns it into time per server; the 1e-6 makes that microseconds. For 10
    // 000 servers at 20 ms an iteration: 0.01 / 0.02 s = 0.5, inverted 2 us.
    state.counters["us_per_server"] =
        benchmark::Counter(static_cast<double>(state.range(0)) * 1e-6,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MergeGameListAsSent)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_UpdateEveryServer(benchmark::State& state) {
    const GameList list(static_cast<int>(state.range(0)));
    TreeWindow window;
    // Merged once before the loop, so only the count updates are timed.
    window.Merge(list);
    for (auto _ : state) {
        window.tree.SetServerOnline(list.online.data(), static_cast<int>(list.online.size()));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateEveryServer)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PaintVisibleRows(benchmark::State& state) {
    const GameList list(static_cast<int>(state.range(0)));
    TreeWindow window;
    window.Merge(list);
    window.tree.ExpandKind(1, 101);
    for (auto _ : state) {
        window.tree.Invalidate();
        // Paints at once what Invalidate marked; without it the loop would time only the marking.
        window.tree.UpdateWindow();
    }
}
BENCHMARK(BM_PaintVisibleRows)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
// Outside the unnamed namespace, since it defines main.
BENCHMARK_MAIN();
