// The core's timers on the test clock, with the core in this process connected to the lobby's
// channel end: the keep-alive and the room's echo, the ready countdowns, the game's own timers.

#include "frame/core/Quillet.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "lobby/core/channel/FrameUserRecords.h"
#include "lobby/core/channel/ServerSafeIPC.h"
#include "platform/sys/Clock.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowClass.h"
#include "tests/frame/core/TestFrameWindow.h"
#include "tests/support/RecordingGameView.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

class QuilletTimersTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_View.chairCount = 4;
        m_Window = m_Frame.Hwnd();
        ASSERT_NE(m_Window, nullptr);
        m_Frame.Attach(&m_Core);
        tagGameInfo info;
        info.Reset();
        ASSERT_TRUE(m_Core.Init(&m_View, &info, m_Window, "Tictac"));

        static std::atomic<int> counter{0};
        const std::string name = "QuilletTimers" + std::to_string(getpid()) + "x" + std::to_string(counter++);
        ASSERT_TRUE(m_Room.Create(name.c_str(), nullptr));
        ASSERT_TRUE(m_Core.Connect(name.c_str(), m_Window));
        ASSERT_TRUE(m_Room.WaitConnect(4000));
    }
    void TearDown() override {
        m_Core.KillAllGameTimers();
        m_Core.CloseLink();
        m_Frame.Attach(nullptr);
    }

    static void Pump() { CTestFrameWindow::Pump(); }

    // Lets `ms` of test time pass in steps of `step`, running the timers that become due.
    void Advance(std::uint64_t ms, std::uint64_t step = 1000) {
        for (std::uint64_t passed = 0; passed < ms; passed += step) {
            m_Clock.Advance(step);
            Pump();
        }
    }

    // The keep-alives that reached the room so far: the room's self-info, which the frame answers,
    // comes after everything the frame sent before it.
    int KeepAlivesSoFar() {
        BYTE self[34] = {7, 0, 'B', 'o', 'b'};
        EXPECT_EQ(m_Room.Send(IPC_CMD_SELF_INFO, self, sizeof(self)), 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < deadline) {
            Pump();
            BYTE command = 0;
            BYTE data[IPC_RECEIVE_BUFFER];
            int length = 0;
            while (m_Room.Receive(&command, data, &length) == 0) {
                if (command == IPC_CMD_FRAME_ENTER) {
                    return m_nKeepAlives;
                }
                m_nKeepAlives += command == IPC_CMD_KEEP_ALIVE;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "the frame did not answer";
        return -1;
    }

    // The room tells the frame who the local user is and where he sits.
    void SeatLocalUser(int chair, bool player) {
        KeepAlivesSoFar(); // its self-info makes user 7 the local user
        tagFrameUserStatus status{};
        status.wUserIndex = 7;
        std::memcpy(status.szName, "Bob", 3);
        status.cbChair = static_cast<signed char>(chair);
        status.dwStatus = player ? 0 : 4;
        m_Core.OnChannelCommand(IPC_CMD_USER_STATE, reinterpret_cast<const BYTE*>(&status), sizeof(status));
    }

    void Echo() { EXPECT_EQ(m_Room.Send(IPC_CMD_KEEP_ALIVE, nullptr, 0), 0); }

    platform::ManualClock m_Clock;
    platform::ScopedClock m_Scoped{m_Clock};
    test::RecordingGameView m_View;
    CTestFrameWindow m_Frame;
    HWND m_Window = nullptr;
    CQuillet m_Core;
    CServerSafeIPC m_Room;
    int m_nKeepAlives = 0;
};

TEST_F(QuilletTimersTest, KeepAliveGoesOutAtConnectAndEveryTenSeconds) {
    // The first keep-alive goes out at connect, the next ones every 10 000 ms.
    EXPECT_EQ(KeepAlivesSoFar(), 1);
    Advance(9999, 9999);
    EXPECT_EQ(KeepAlivesSoFar(), 1);
    Advance(1, 1);
    EXPECT_EQ(KeepAlivesSoFar(), 2);
}

struct EchoCase {
    const char* name;
    std::vector<int> echoes; // ms after connect
    int keepAlives;          // sent in the first 80 s
};

void PrintTo(const EchoCase& c, std::ostream* out) {
    *out << c.name;
}

class QuilletEchoTest : public QuilletTimersTest, public ::testing::WithParamInterface<EchoCase> {};

TEST_P(QuilletEchoTest, KeepAliveStopsThirtySecondsAfterTheLastEcho) {
    const EchoCase& c = GetParam();
    std::size_t next = 0;
    for (int now = 0; now < 80000; now += 5000) {
        if (next < c.echoes.size() && c.echoes[next] == now) {
            Echo();
            KeepAlivesSoFar(); // the echo was taken
            ++next;
        }
        Advance(5000, 5000);
    }
    EXPECT_EQ(KeepAlivesSoFar(), c.keepAlives);
    EXPECT_TRUE(m_Core.IsConnected()); // a missing echo stops the sends only
}

INSTANTIATE_TEST_SUITE_P(Echoes, QuilletEchoTest,
                         ::testing::Values(EchoCase{"NoEcho", {}, 9},            // it never stops
                                           EchoCase{"OneEcho", {0}, 4},          // sends at 10, 20, 30 s
                                           EchoCase{"TwoEchoes", {0, 15000}, 6}, // the last counts: to 50 s
                                           EchoCase{"LateEcho", {25000}, 7}),    // from the first: to 60 s
                         [](const ::testing::TestParamInfo<EchoCase>& info) { return info.param.name; });

TEST_F(QuilletTimersTest, CountdownOfAnotherChairReportsRelativeChairsAndStops) {
    SeatLocalUser(1, true);
    const int chairs[] = {2};
    m_Core.StartReadyCountdowns(chairs);
    Advance(5000);
    // A running countdown is not started again.
    m_Core.StartReadyCountdowns(chairs);
    Advance(30000);
    ASSERT_EQ(m_View.countdowns.size(), 29u);
    for (int i = 0; i < 29; ++i) {
        EXPECT_EQ(m_View.countdowns[i], std::make_pair(1, 29 - i)); // chair 2 seen from chair 1 of 4
    }
    EXPECT_FALSE(m_Core.Countdowns().IsActive(2));
    EXPECT_TRUE(m_Core.IsConnected());
    EXPECT_EQ(m_Frame.CloseCount(), 0);
}

TEST_F(QuilletTimersTest, OwnCountdownRunningOutClosesTheLinkAndTheFrame) {
    SeatLocalUser(1, true);
    const int chairs[] = {1};
    m_Core.StartReadyCountdowns(chairs);
    Advance(29000);
    ASSERT_EQ(m_View.countdowns.size(), 29u);
    EXPECT_EQ(m_View.countdowns.back(), std::make_pair(0, 1));
    EXPECT_TRUE(m_Core.IsConnected());
    Advance(1000);
    EXPECT_FALSE(m_Core.IsConnected());
    EXPECT_EQ(m_Frame.CloseCount(), 1);
    EXPECT_EQ(m_View.countdowns.size(), 29u); // the end value itself is never shown
}

TEST_F(QuilletTimersTest, CountdownsFromOtherStartsAndStopped) {
    SeatLocalUser(3, false);
    struct Case {
        int start;
        std::size_t reports;
    };
    // A start at or below the end stops at the first step.
    for (const Case& c : {Case{5, 4u}, Case{1, 0u}, Case{0, 0u}, Case{-3, 0u}}) {
        m_View.countdowns.clear();
        m_Core.SetReadyCountdownStart(c.start);
        const int chairs[] = {0, 3};
        m_Core.StartReadyCountdowns(chairs);
        Advance(10000);
        EXPECT_EQ(m_View.countdowns.size(), 2 * c.reports) << c.start;
        EXPECT_FALSE(m_Core.Countdowns().IsActive(0));
    }
    m_Core.SetReadyCountdownStart(30);
    const int chair[] = {0};
    m_Core.StartReadyCountdowns(chair);
    Advance(3000);
    m_Core.StopReadyCountdown(0);
    Advance(5000);
    EXPECT_EQ(m_View.countdowns.size(), 3u);
    EXPECT_EQ(m_Frame.CloseCount(), 0); // a looker-on's countdowns never close his frame
}

TEST_F(QuilletTimersTest, TheLocalPlayerLeavingEndsTheGameTimersNotTheKeepAlive) {
    SeatLocalUser(0, true);
    ASSERT_TRUE(m_Core.SetGameTimer(3, 500));
    // Those the game set through its interface end too, the lowest and the highest it may use.
    IQuillet* plugin = &m_Core;
    ASSERT_TRUE(plugin->vtbl->SetGameTimer(plugin, 0, 700));
    ASSERT_TRUE(plugin->vtbl->SetGameTimer(plugin, 64, 900));
    const BYTE left[2] = {7, 0};
    m_Core.OnChannelCommand(IPC_CMD_USER_LEFT, left, sizeof(left));
    m_View.timers.clear();
    Advance(20000);
    EXPECT_TRUE(m_View.timers.empty());
    EXPECT_EQ(KeepAlivesSoFar(), 3);
}

TEST_F(QuilletTimersTest, GameTimersReachTheGameUntilAllAreKilled) {
    ASSERT_TRUE(m_Core.SetGameTimer(3, 500));
    ASSERT_TRUE(m_Core.SetGameTimer(64, 1500));
    Advance(3000, 500);
    EXPECT_EQ(m_View.timers, (std::vector<UINT>{3, 3, 3, 64, 3, 3, 3, 64}));
    m_Core.KillAllGameTimers();
    m_View.timers.clear();
    Advance(20000);
    EXPECT_TRUE(m_View.timers.empty());
    EXPECT_EQ(KeepAlivesSoFar(), 1); // the keep-alive is one of them
}

TEST_F(QuilletTimersTest, TheGameSetsOnlyTheTimersItIsGivenBack) {
    IQuillet* plugin = &m_Core;
    // 65 keep-alive, 66-71 seat effects, 74-79 ready countdowns and the two between are the
    // frame's; from 80 on none would ever reach the game.
    for (UINT id : {65u, 66u, 71u, 72u, 73u, 74u, 79u, 80u, 1000u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(plugin->vtbl->SetGameTimer(plugin, id, 100)) << id;
        EXPECT_FALSE(plugin->vtbl->KillGameTimer(plugin, id)) << id;
    }
    EXPECT_TRUE(plugin->vtbl->SetGameTimer(plugin, 0, 1000));
    EXPECT_TRUE(plugin->vtbl->SetGameTimer(plugin, 64, 1000));
    m_View.timers.clear();
    Advance(20000);
    // The keep-alive still runs: the game's kill of 65 was refused.
    EXPECT_EQ(KeepAlivesSoFar(), 3);
    EXPECT_EQ(std::count(m_View.timers.begin(), m_View.timers.end(), 0u), 20);
    EXPECT_EQ(std::count(m_View.timers.begin(), m_View.timers.end(), 64u), 20);
    EXPECT_EQ(m_View.timers.size(), 40u);
    EXPECT_TRUE(plugin->vtbl->KillGameTimer(plugin, 0));
    EXPECT_TRUE(plugin->vtbl->KillGameTimer(plugin, 64));
}

} // namespace
