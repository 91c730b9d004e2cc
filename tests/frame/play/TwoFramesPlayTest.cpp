// Two real frames play a whole game of the sample module against each other. Each runs under its
// own test room (the lobby's channel end); this test is the game server between the two rooms: it
// sends each frame the start-up records of its table, starts the game once both players are ready,
// relays every game message to the other frame as the server would, and ends the game when both
// frames have told the result.

#include "platform/sys/Profile.h"
#include "tests/platform/ipc/IpcHex.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ProgramFolderCopy.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr unsigned char kSubMove = 1;
constexpr unsigned char kSubResult = 2;
constexpr unsigned char kSubGameStart = 131;
constexpr unsigned char kSubGameEnd = 135;

Bytes UserState(int index, int chair, const char* name) {
    Bytes record(95, 0);
    record[0] = static_cast<unsigned char>(index);
    std::memcpy(record.data() + 2, name, std::strlen(name));
    record[38] = static_cast<unsigned char>(chair);
    return record; // status 0: sitting
}

class TwoFramesPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both players let the game move for them.
        ASSERT_TRUE(WritePrivateProfileString("Config", "ManualPlay", "0", m_Settings.c_str()));
        for (test::ChildProcess& room : m_Rooms) {
            ASSERT_TRUE(room.Start(
                {std::string(ZB_BIN_DIR) + "/frame_test_room", (m_Program / "frame").string(), "Tictac"}));
            std::string line;
            ASSERT_TRUE(room.WaitLine("opened ", &line, 25000));
            ASSERT_NE(line, "opened -");
            ASSERT_TRUE(room.WaitLine("keys ", &line, 6000));
            ASSERT_NE(line, "keys -");
        }
    }
    void TearDown() override {
        WritePrivateProfileString("Config", "ManualPlay", nullptr, m_Settings.c_str());
    }

    // The room answers "sent R" among its other reports; the game loop checks every answer.
    void Send(int room, int command, const Bytes& data) {
        m_Rooms[room].WriteLine("send " + std::to_string(command) + " " + test::ipc::Hex(data));
        ++m_Orders[room];
    }
    void SendGame(int room, int chair, unsigned char sub, const Bytes& data) {
        Bytes payload{static_cast<unsigned char>(chair), sub};
        payload.insert(payload.end(), data.begin(), data.end());
        Send(room, 17, payload);
    }

    // The frames run from a program folder of the test's own, whose game settings it changes.
    test::ProgramFolderCopy m_Program{{"Tictac"}, {"frame"}};
    std::string m_Settings = (m_Program / "Tictac/Tictac.ini").string();
    std::array<test::ChildProcess, 2> m_Rooms;
    std::array<int, 2> m_Orders{};
};

TEST_F(TwoFramesPlayTest, TwoFramesPlayAWholeGameThroughTheirChannels) {
    const char* names[2] = {"East", "West"};
    for (int room = 0; room < 2; ++room) {
        Bytes self(34, 0);
        self[0] = static_cast<unsigned char>(10 + room);
        std::memcpy(self.data() + 2, names[room], 4);
        Send(room, 1, self);
        for (int chair = 0; chair < 2; ++chair) {
            Send(room, 2, UserState(10 + chair, chair, names[chair]));
        }
        Send(room, 30, {});
    }

    std::array<bool, 2> ready{};
    std::array<int, 2> result{-1, -1};
    std::vector<std::pair<int, int>> moves; // chair, cell
    bool started = false;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        for (int room = 0; room < 2 && !ended; ++room) {
            std::string line;
            if (!m_Rooms[room].WaitLine("", &line, 20)) {
                continue;
            }
            if (line.rfind("sent ", 0) == 0) {
                EXPECT_EQ(line, "sent 0");
                --m_Orders[room];
                continue;
            }
            if (line.rfind("data ", 0) != 0) {
                continue;
            }
            const std::size_t blank = line.find(' ', 5);
            const int command = std::stoi(line.substr(5, blank - 5));
            const std::string hex = line.substr(blank + 1);
            const Bytes data = hex == "-" ? Bytes{} : test::ipc::Unhex(hex);
            if (command == 11) {
                ready[room] = true;
                if (ready[0] && ready[1] && !started) {
                    started = true;
                    for (int each = 0; each < 2; ++each) {
                        SendGame(each, 255, kSubGameStart, {0, 0, 0, 0});
                    }
                }
            } else if (command == 18 && !data.empty() && data[0] < 128) {
                // The server relays the game's own messages to the other player, from this chair.
                SendGame(1 - room, room, data[0], Bytes(data.begin() + 1, data.end()));
                if (data[0] == kSubMove && data.size() == 2) {
                    moves.emplace_back(room, data[1]);
                } else if (data[0] == kSubResult && data.size() == 2) {
                    result[room] = data[1];
                }
                if (result[0] >= 0 && result[1] >= 0) {
                    for (int each = 0; each < 2; ++each) {
                        SendGame(each, 255, kSubGameEnd, {static_cast<unsigned char>(result[0])});
                    }
                    ended = true;
                }
            }
        }
    }
    ASSERT_TRUE(started) << "ready from " << ready[0] << " and " << ready[1];
    ASSERT_TRUE(ended) << moves.size() << " moves";
    EXPECT_EQ(result[0], result[1]);
    // Chair 0 opens and the players take turns; a game lasts five to nine moves.
    ASSERT_GE(moves.size(), 5u);
    ASSERT_LE(moves.size(), 9u);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        EXPECT_EQ(moves[i].first, static_cast<int>(i % 2));
    }

    for (test::ChildProcess& room : m_Rooms) {
        room.WriteLine("close");
        EXPECT_TRUE(room.WaitLine("exited 0", nullptr, 10000));
    }
}

} // namespace
