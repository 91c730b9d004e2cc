// The table view's painting in rooms of 50, 500 and 5 000 four-chair tables full of players: the
// visible tables of a 1280 x 800 view (against the replay of its drawing through plain cairo, the
// target twice that), a page scroll, and one table status applied with its cell repainted. The cost
// per visible table should not grow with the room.
//
// Run on the headless display: PLATFORM_DISPLAY=headless bench_tables

#include "bench/replay/ReplayBenchmark.h"
#include "lobby/core/loaders/LogoResourceHelper.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/TableFrameView.h"
#include "lobby/room/UserItem.h"
#include "platform/base/Gbk.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"
#include "platform/user/User.h"
#include "tests/support/TestWindow.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>

namespace {

class Room {
public:
    explicit Room(WORD tables) {
        static const bool once = [] {
            platform::CopyGbk(g_GlobalSettings.m_szSkinFolder,
                              platform::ToWindowsPath(platform::ProgramFolder() + "/Skin/Default"));
            static CLogoResourceHelper logo;
            logo.Create();
            return true;
        }();
        (void)once;
        m_Parent = test::CreateTestWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1300, 840);
        m_View.CreateTableFrame(CWnd::FromHandle(m_Parent), 10);
        m_View.MoveWindow(0, 0, 1280 + GetSystemMetrics(SM_CXVSCROLL), 800);
        m_View.InitTableFrame(tables, 4);
        for (WORD t = 0; t < tables; ++t) {
            for (BYTE c = 0; c < 4; ++c) {
                CUserItem& user = m_Users.emplace_back();
                user.m_dwUserID = t * 4u + c + 1;
                platform::CopyGbk(user.m_szName, "玩家名字");
                user.m_wFace = static_cast<WORD>(user.m_dwUserID % 24);
                user.m_cbStatus = c % 2 ? US_READY : US_SIT;
                m_View.SetChairUser(t, c, &user);
            }
        }
        m_View.ShowUsers(TRUE);
        UpdateWindow(m_View.GetSafeHwnd());
    }
    ~Room() {
        m_View.DestroyWindow();
        DestroyWindow(m_Parent);
    }
    CTableFrameView& View() { return m_View; }
    int VisibleTables() const { return m_View.Grid().Columns() * (m_View.Grid().VisibleRows() + 1); }

private:
    tagRoomContext m_Context;
    CTableFrameView m_View{&m_Context};
    std::deque<CUserItem> m_Users;
    HWND m_Parent = nullptr;
};

// The visible tables painted, against the replay of the same drawing through plain cairo.
void PaintVisibleTables(benchmark::State& state) {
    Room room(static_cast<WORD>(state.range(0)));
    HWND view = room.View().GetSafeHwnd();
    bench::AgainstReplay(state, 2.0, [view] {
        InvalidateRect(view, nullptr, FALSE);
        UpdateWindow(view);
    });
    state.counters["per_table"] =
        benchmark::Counter(static_cast<double>(room.VisibleTables()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void PageScroll(benchmark::State& state) {
    Room room(static_cast<WORD>(state.range(0)));
    HWND view = room.View().GetSafeHwnd();
    bool down = true;
    for (auto _ : state) {
        SendMessage(view, WM_VSCROLL, down ? SB_PAGEDOWN : SB_PAGEUP, 0);
        UpdateWindow(view);
        down = !down;
    }
}

void TableStatus(benchmark::State& state) {
    Room room(static_cast<WORD>(state.range(0)));
    HWND view = room.View().GetSafeHwnd();
    BOOL playing = TRUE;
    for (auto _ : state) {
        room.View().SetTablePlaying(3, playing);
        UpdateWindow(view);
        playing = !playing;
    }
}

BENCHMARK(PaintVisibleTables)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PageScroll)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(TableStatus)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
