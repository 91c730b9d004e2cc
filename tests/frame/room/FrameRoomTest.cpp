// The real frame started by a test room on the lobby's channel end with the room's command line and
// the sample game: the channel and its key words within their times, the frame's first commands,
// the room's commands taken, and both ways of ending.

#include "tests/platform/ipc/IpcHex.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FrameRoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Room.Start(
            {std::string(ZB_BIN_DIR) + "/frame_test_room", std::string(ZB_BIN_DIR) + "/frame", "Tictac"}));
        ASSERT_TRUE(m_Room.WaitLine("channel ZebuloChannel"));
        ASSERT_TRUE(m_Room.WaitLine("started "));
        std::string line;
        ASSERT_TRUE(m_Room.WaitLine("opened ", &line, 25000));
        ASSERT_NE(line, "opened -") << "the frame did not open the channel within 20 s";
        ASSERT_TRUE(m_Room.WaitLine("keys ", &line, 6000));
        ASSERT_NE(line, "keys -") << "the key words did not come within 4 s";
    }

    // The next command from the frame, as "CMD HEX".
    std::string NextCommand() {
        std::string line;
        EXPECT_TRUE(m_Room.WaitLine("data ", &line));
        return line.substr(5);
    }

    void Send(const std::string& order) {
        m_Room.WriteLine("send " + order);
        std::string line;
        ASSERT_TRUE(m_Room.WaitLine("sent ", &line));
        ASSERT_EQ(line, "sent 0");
    }

    test::ChildProcess m_Room;
};

TEST_F(FrameRoomTest, FrameGreetsTakesTheEchoAndEndsWithTheChannel) {
    // The keep-alive and the version, scrambled with the frame's key words.
    EXPECT_EQ(NextCommand(), "100 -");
    EXPECT_EQ(NextCommand(), "72 1c000f00");
    // The echo leaves the keys in step: the next command is taken and answered.
    Send("100 -");
    std::string self = "0700" + test::ipc::Hex(reinterpret_cast<const unsigned char*>("Alice"), 5);
    self.resize(68, '0');
    Send("1 " + self);
    EXPECT_EQ(NextCommand(), "86 -");

    m_Room.WriteLine("close");
    EXPECT_TRUE(m_Room.WaitLine("closed-local"));
    EXPECT_TRUE(m_Room.WaitLine("exited 0", nullptr, 10000));
}

TEST_F(FrameRoomTest, ClosingTheFrameClosesTheChannel) {
    EXPECT_EQ(NextCommand(), "100 -");
    EXPECT_EQ(NextCommand(), "72 1c000f00");
    // The room's order to close, without a text to show.
    Send("92 -");
    EXPECT_TRUE(m_Room.WaitLine("closed", nullptr, 10000));
    EXPECT_TRUE(m_Room.WaitLine("exited 0", nullptr, 10000));
}

} // namespace
