// The room's user lists and chat used as a person uses them: a test lobby holding a room of the
// test room server on a private X server with the X11 presenter; xdotool clicks a list header
// (the rows sort), switches the page tabs, types a line with Chinese text into the chat and sends
// it with Enter, and the chat shows it.

#include "tests/lobby/room/RoomLobbyXFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Where the room's right pane puts things in the test lobby's 1024 x 700 room at the screen's
// top-left corner: the pane is 421 pixels wide at the right.
constexpr int kNameHeaderX = 735, kHeaderY = 57;
constexpr int kAreaTabX = 702, kTabY = 34;
constexpr int kInputX = 830, kInputY = 688;

class UserListsXTest : public test::room::RoomLobbyXFixture {
protected:
    void SetUp() override { StartRoom({"--users", "20", "--tables", "10"}); }
    std::string Ask(const std::string& order, const std::string& prefix, int limitMs = 10000) {
        return RoomLobbyXFixture::Ask(m_Lobby, order, prefix, limitMs);
    }
    // Asks until the answer is the expected one (the display may lag on a loaded machine).
    bool AskUntil(const std::string& order, const std::string& expected, int tries = 20) {
        for (int i = 0; i < tries; ++i) {
            if (Ask(order, expected.substr(0, expected.find(' ') + 1)) == expected) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(UserListsXTest, SortByTheNameHeaderSwitchPagesAndChatWithEnter) {
    // The first click on a header sorts descending, the next ascending; the own user stays on top.
    // Names "玩家<i>" compare by their bytes: 玩家9 first going down, 玩家0 going up.
    Click(kNameHeaderX, kHeaderY);
    EXPECT_TRUE(AskUntil("rows 2", "rows 20001 30010"));
    // A person's second click comes later than a double click would.
    ASSERT_TRUE(m_Session.Xdotool({"sleep", "0.8"}));
    Click(kNameHeaderX, kHeaderY);
    EXPECT_TRUE(AskUntil("rows 3", "rows 20001 30001 30002")) << Ask("rows 3", "rows ");

    Click(kAreaTabX, kTabY);
    EXPECT_TRUE(AskUntil("page", "page 1"));

    // xdotool types a character outside the keyboard map by mapping it to a spare key for a moment;
    // a lobby slowed by a loaded machine may read that key after the mapping went back. Type again
    // until the input holds the line, as a person would who sees a wrong character.
    const std::string typed = reinterpret_cast<const char*>(u8"你好 <b>x</b>");
    bool held = false;
    for (int i = 0; i < 4 && !held; ++i) {
        m_Lobby.WriteLine("clear");
        Click(kInputX, kInputY);
        ASSERT_TRUE(m_Session.Xdotool({"type", "--delay", "60", typed}));
        held = AskUntil("input", "input " + typed, 10);
    }
    ASSERT_TRUE(held) << Ask("input", "input ");
    ASSERT_TRUE(m_Session.Xdotool({"key", "Return"}));
    bool shown = false;
    for (int i = 0; i < 20 && !shown; ++i) {
        m_Lobby.WriteLine("chat");
        std::string line;
        while (m_Lobby.WaitLine("", &line, 10000) && line.rfind("lines ", 0) != 0) {
            shown = shown || line == "line alice 说：你好 <b>x</b>";
        }
    }
    EXPECT_TRUE(shown) << "the typed line shows, its markup as text";
}

} // namespace
