// Whole games through the room and the frame: two lobby processes, each holding a room on the test
// room server, sit at one table; each room starts a real frame with the sample game, the frames play
// the game through their channels, the rooms and the server, and the players stand up. Then one
// lobby against the server's bot, and the faults: a frame killed mid-game, the server closing the
// link mid-game, a foreign process on the channel, a frame program that is missing.

#include "platform/sys/Profile.h"
#include "tests/lobby/room/TestRoomServer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ProgramFolderCopy.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using test::room::CTestRoomServer;

constexpr int kGameMs = 60000;

class FrameRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The players let the sample game move for them.
        ASSERT_TRUE(WritePrivateProfileString("Config", "ManualPlay", "0", m_Settings.c_str()));
        m_strLog = m_Folders.Linux("server.log");
        if (const char* keep = std::getenv("ROOM_TEST_LOG")) {
            m_strLog = keep;
        }
    }
    void TearDown() override {
        // A lobby that quits closes its room, and the room's frame ends with the channel.
        for (auto& lobby : m_Lobbies) {
            if (lobby) {
                lobby->WriteLine("quit");
                lobby->Wait(std::chrono::seconds(10));
            }
        }
        m_Lobbies = {};
        WritePrivateProfileString("Config", "ManualPlay", nullptr, m_Settings.c_str());
    }

    void StartServer() {
        m_Server = std::make_unique<CTestRoomServer>(
            std::vector<std::string>{"--users", "4", "--tables", "8", "--log", m_strLog});
        ASSERT_NE(m_Server->Port(), 0);
    }

    // A lobby holding the room for `userID`, ready in the room.
    test::ChildProcess& Enter(int slot, int userID, const std::string& program = {}) {
        m_Folders.Write("data" + std::to_string(slot) + "/.keep", "");
        auto lobby = std::make_unique<test::ChildProcess>();
        EXPECT_TRUE(lobby->Start({std::string(ZB_BIN_DIR) + "/room_test_lobby",
                                  program.empty() ? m_Program.Folder().string() : program,
                                  m_Folders.Linux("data" + std::to_string(slot)),
                                  std::to_string(m_Server->Port()), std::to_string(userID)}));
        const auto reports = WaitAll(*lobby, {"channel ", "state 6"}, 15000);
        m_Channels[slot] = reports[0].empty() ? "" : reports[0].substr(8);
        m_Lobbies[slot] = std::move(lobby);
        return *m_Lobbies[slot];
    }

    // The lines of the server's log for `conn` with this command ("MAIN/SUB" or "short/CMD").
    std::vector<std::string> Logged(int conn, const std::string& command) {
        std::vector<std::string> lines;
        std::ifstream in(m_strLog);
        const std::string prefix = "conn " + std::to_string(conn) + " " + command + " ";
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(prefix, 0) == 0) {
                lines.push_back(line.substr(prefix.size()));
            }
        }
        return lines;
    }
    // The order in which `conn` sent these commands first.
    std::vector<std::string> FirstOrder(int conn, const std::vector<std::string>& commands) {
        std::vector<std::string> order;
        std::ifstream in(m_strLog);
        const std::string prefix = "conn " + std::to_string(conn) + " ";
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(prefix, 0) != 0) {
                continue;
            }
            std::istringstream words(line.substr(prefix.size()));
            std::string command;
            words >> command;
            if (std::find(commands.begin(), commands.end(), command) != commands.end() &&
                std::find(order.begin(), order.end(), command) == order.end()) {
                order.push_back(command);
            }
        }
        return order;
    }

    // Reads the lobby's reports until each of the lines (by prefix) came, in any order; the full
    // lines in the order of `prefixes`, "" for one that did not come.
    std::vector<std::string> WaitAll(test::ChildProcess& lobby, const std::vector<std::string>& prefixes,
                                     int limitMs = 30000) {
        std::vector<std::string> found(prefixes.size());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (std::count(found.begin(), found.end(), "") > 0 &&
               std::chrono::steady_clock::now() < deadline) {
            std::string line;
            if (!lobby.WaitLine("", &line, 100)) {
                continue;
            }
            for (std::size_t i = 0; i < prefixes.size(); ++i) {
                if (found[i].empty() && line.rfind(prefixes[i], 0) == 0) {
                    found[i] = line;
                    break;
                }
            }
        }
        for (std::size_t i = 0; i < prefixes.size(); ++i) {
            EXPECT_FALSE(found[i].empty()) << "no report \"" << prefixes[i] << "\"";
        }
        return found;
    }
    // Sits down and returns the frame's process id once both the seat and the frame are there (the
    // room waits up to 24 s for a frame to connect and send its keys).
    int SitAndStartFrame(test::ChildProcess& lobby, int table, int chair) {
        lobby.WriteLine("sit " + std::to_string(table) + " " + std::to_string(chair));
        const std::string seat = "own 3 " + std::to_string(table) + " " + std::to_string(chair);
        const std::string frame = WaitAll(lobby, {seat, "frame "}, 60000)[1];
        return frame.size() > 6 && frame != "frame -" ? std::stoi(frame.substr(6)) : 0;
    }

    // The lobbies start their frames from a program folder of the test's own, whose game settings
    // it changes.
    test::ProgramFolderCopy m_Program{{"Tictac"}, {"frame"}};
    std::string m_Settings = (m_Program / "Tictac/Tictac.ini").string();
    test::TempFolders m_Folders;
    std::string m_strLog;
    std::unique_ptr<CTestRoomServer> m_Server;
    std::array<std::unique_ptr<test::ChildProcess>, 2> m_Lobbies;
    std::array<std::string, 2> m_Channels;
};

TEST_F(FrameRoadTest, TwoLobbiesPlayAWholeGameThroughTheirFramesAndStandUp) {
    StartServer();
    test::ChildProcess& alice = Enter(0, 20001);
    test::ChildProcess& bob = Enter(1, 20002);
    EXPECT_GT(SitAndStartFrame(alice, 3, 0), 0);
    EXPECT_GT(SitAndStartFrame(bob, 3, 1), 0);
    // Both frames are ready by themselves; the game starts, is played and ends, and both sit again.
    for (test::ChildProcess* lobby : {&alice, &bob}) {
        ASSERT_TRUE(lobby->WaitLine("own 5 3", nullptr, 30000)) << "the game did not start";
    }
    for (test::ChildProcess* lobby : {&alice, &bob}) {
        ASSERT_TRUE(lobby->WaitLine("own 3 3", nullptr, kGameMs)) << "the game did not end";
    }
    // Both rooms' table views show both players at table 3 of the server's 8.
    for (test::ChildProcess* lobby : {&alice, &bob}) {
        lobby->WriteLine("table 3");
        EXPECT_EQ(WaitAll(*lobby, {"table 3 "}, 10000)[0], "table 3 of 8 20001 20002");
    }
    int results = 0;
    for (int conn : {1, 2}) {
        // The game module's moves {1, cell} and its result {2, winner} reach the server unchanged.
        const std::vector<std::string> data = Logged(conn, "short/3");
        const auto moves = std::count_if(data.begin(), data.end(),
                                         [](const std::string& d) { return d.rfind("2 01", 0) == 0; });
        EXPECT_GE(moves, 2) << "conn " << conn;
        results += static_cast<int>(std::count_if(
            data.begin(), data.end(), [](const std::string& d) { return d.rfind("2 02", 0) == 0; }));
        EXPECT_EQ(FirstOrder(conn, {"150/2", "152/50", "129/28", "155/1", "short/4"}),
                  (std::vector<std::string>{"150/2", "152/50", "129/28", "155/1", "short/4"}))
            << "log-on, sit down, the frame's version, its entry, ready";
    }
    EXPECT_GE(results, 1) << "a frame told the result";
    alice.WriteLine("stand");
    bob.WriteLine("stand");
    for (test::ChildProcess* lobby : {&alice, &bob}) {
        EXPECT_TRUE(lobby->WaitLine("own 1 65535 255", nullptr, 10000));
    }
    // Closing the room ends its frame with the channel.
    alice.WriteLine("close");
    EXPECT_TRUE(alice.WaitLine("frame -", nullptr, 10000));
}

TEST_F(FrameRoadTest, OneLobbyPlaysTheBotToTheEnd) {
    StartServer();
    test::ChildProcess& alice = Enter(0, 20001);
    EXPECT_GT(SitAndStartFrame(alice, 5, 0), 0);
    ASSERT_EQ(m_Server->Order("bot 5 1").rfind("OK ", 0), 0u);
    ASSERT_TRUE(alice.WaitLine("own 5 5", nullptr, 30000));
    ASSERT_TRUE(alice.WaitLine("own 3 5", nullptr, kGameMs));
    EXPECT_GE(Logged(1, "short/3").size(), 2u);
}

TEST_F(FrameRoadTest, AKilledFrameStandsThePlayerUpAndTheNextSeatStartsANewFrame) {
    StartServer();
    test::ChildProcess& alice = Enter(0, 20001);
    const int first = SitAndStartFrame(alice, 5, 0);
    ASSERT_GT(first, 0);
    ASSERT_EQ(m_Server->Order("bot 5 1").rfind("OK ", 0), 0u);
    ASSERT_TRUE(alice.WaitLine("own 5 5", nullptr, 30000));
    ASSERT_EQ(kill(first, SIGKILL), 0);
    // The room stands the player up and forgets the frame. The frame plays game after game with
    // the bot, so a game may end between the kill and the stand-up's answer: that seat's last
    // status starts no frame (the report "frame -" would never come).
    const auto gone = WaitAll(alice, {"own 1 65535 255", "frame -"}, 60000);
    ASSERT_FALSE(gone[0].empty() || gone[1].empty());
    const int second = SitAndStartFrame(alice, 6, 0);
    EXPECT_GT(second, 0);
    EXPECT_NE(second, first);
}

TEST_F(FrameRoadTest, TheServerClosingTheLinkMidGameEndsTheFrameAndKeepsTheRoomOnRequest) {
    StartServer();
    test::ChildProcess& alice = Enter(0, 20001);
    alice.WriteLine("answer no");
    ASSERT_GT(SitAndStartFrame(alice, 5, 0), 0);
    ASSERT_EQ(m_Server->Order("bot 5 1").rfind("OK ", 0), 0u);
    ASSERT_TRUE(alice.WaitLine("own 5 5", nullptr, 30000));
    ASSERT_EQ(m_Server->Order("close").rfind("OK", 0), 0u);
    // Answered No: the room stays, closed, and its frame ended with the channel.
    const auto reports = WaitAll(alice, {"box ", "state 7", "frame -"}, 10000);
    EXPECT_EQ(reports[0], "box 房间 [ Loopback ] 与服务器的连接中断了，是否现在关闭游戏房间？");
}

TEST_F(FrameRoadTest, AForeignProcessOnTheChannelIsSentAwayAndTheRoomsFrameStillConnects) {
    StartServer();
    test::ChildProcess& alice = Enter(0, 20001);
    ASSERT_FALSE(m_Channels[0].empty());
    // Another process of the same user opens the room's channel by its name and is sent away.
    test::ChildProcess foreign({std::string(ZB_BIN_DIR) + "/ipc_test_peer", m_Channels[0]});
    // Connected, then refused (the refusal may come before the peer reports its connect).
    WaitAll(foreign, {"connected 1", "closed"}, 20000);
    foreign.WriteLine("close");
    EXPECT_TRUE(foreign.WaitLine("closed-local", nullptr, 5000));
    // The room's own frame is taken afterwards.
    EXPECT_GT(SitAndStartFrame(alice, 4, 0), 0);
    ASSERT_EQ(m_Server->Order("bot 4 1").rfind("OK ", 0), 0u);
    EXPECT_TRUE(alice.WaitLine("own 5 4", nullptr, 30000)) << "the frame played";
}

TEST_F(FrameRoadTest, TheSeatLogicShowsTheServersRefusalAndTheNextClickSits) {
    StartServer();
    test::ChildProcess& alice = Enter(0, 20001);
    ASSERT_EQ(m_Server->Order("refuse 0x4020C00"), "OK");
    alice.WriteLine("sit 2 0");
    EXPECT_EQ(WaitAll(alice, {"box "}, 10000)[0], "box 您的逃跑率太高，有人不愿跟您同桌");
    // The refusal answered the pending request: the next click goes out and seats her.
    EXPECT_GT(SitAndStartFrame(alice, 2, 0), 0);
    alice.WriteLine("table 2");
    EXPECT_EQ(WaitAll(alice, {"table 2 "}, 10000)[0], "table 2 of 8 20001 -");
}

TEST_F(FrameRoadTest, AMissingFrameProgramIsToldOnceAndThePlayerStandsUp) {
    StartServer();
    // A program folder without the frame program.
    m_Folders.Write("empty/.keep", "");
    test::ChildProcess& alice = Enter(0, 20001, m_Folders.Linux("empty"));
    alice.WriteLine("sit 2 0");
    // Told at once, without the frame's wait, and stood up.
    const auto reports = WaitAll(alice, {"box ", "own 3 2 0"}, 5000);
    EXPECT_EQ(reports[0], "box 启动游戏客户端出错!");
    EXPECT_TRUE(alice.WaitLine("own 1 65535 255", nullptr, 5000));
    EXPECT_EQ(Logged(1, "152/52").size(), 1u) << "one stand-up request";
}

} // namespace
