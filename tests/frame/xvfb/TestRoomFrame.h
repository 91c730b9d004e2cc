#pragma once
// The real frame under the scripted test room (frame_test_room) on a test display: the room starts
// it on a game module, tells it who sits at the table, and reads back what the frame sends.

#include "tests/platform/display/XvfbSession.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ProgramFolderCopy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test::xvfb {

inline std::string Utf8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

inline std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// The room's records of a user: his state (index, 32-byte name, face, delay, chair, status, five
// scores, 32-byte watched name) and the start of his information (size 489, index).
inline std::string UserState(int index, const std::string& name, int chair) {
    std::string record(95, '\0');
    record[0] = static_cast<char>(index);
    record.replace(2, name.size(), name);
    record[38] = static_cast<char>(chair);
    return record;
}
inline std::string UserInfo(int index) {
    return std::string{'\xe9', '\x01', static_cast<char>(index), '\0'};
}

class TestRoomFrame {
public:
    // The room with the frame on `module`, until the frame's window shows; then the local user
    // ("我", index 3, chair 0) and his opponent ("对手", index 4, chair 1) sit at the table.
    void Enter(const Session& session, const std::string& module) {
        const std::string bin = ZB_BIN_DIR;
        const std::vector<std::string> environment = session.Environment();
        ASSERT_TRUE(m_Room.Start({bin + "/frame_test_room", (m_Program / "frame").string(), module},
                                 test::ChildProcess::Output::Piped, &environment));
        std::string line;
        ASSERT_TRUE(m_Room.WaitLine("keys ", &line, 30000));
        ASSERT_NE(line, "keys -");
        ASSERT_NE(session.WaitViewable(Utf8(u8"井字棋"), 30000), 0u) << "the frame did not show";
        const std::string self = UserState(3, "\xce\xd2", 0);
        Send(1, self.substr(0, 34));
        Send(2, self);
        Send(2, UserState(4, "\xb6\xd4\xca\xd6", 1));
        Send(41, UserInfo(3));
        Send(41, UserInfo(4));
    }
    void Send(int command, const std::string& payload) {
        m_Room.WriteLine("send " + std::to_string(command) + " " + (payload.empty() ? "-" : Hex(payload)));
        std::string line;
        ASSERT_TRUE(m_Room.WaitLine("sent ", &line, 10000));
        EXPECT_EQ(line, "sent 0");
    }
    // The next command of `command` the frame sent, as hex; empty when none came in time.
    std::string Sent(int command, int limitMs = 10000) {
        std::string line;
        const std::string prefix = "data " + std::to_string(command) + " ";
        const long deadline = NowMs() + limitMs;
        while (NowMs() < deadline) {
            if (m_Room.WaitLine("data ", &line, 500) && line.rfind(prefix, 0) == 0) {
                return line.substr(prefix.size());
            }
        }
        return "";
    }

private:
    // The frame runs from a program folder of the room's own: the game's settings it writes stay
    // there.
    test::ProgramFolderCopy m_Program{{"Tictac"}, {"frame"}};
    test::ChildProcess m_Room;
};

} // namespace test::xvfb
