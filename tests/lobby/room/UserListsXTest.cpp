// The room's user lists and chat used as a person uses them: a test lobby holding a room of the
// test room server on a private X server with the X11 presenter; xdotool clicks a list header
// (the rows sort), switches the page tabs, types a line with Chinese text into the chat and sends
// it with Enter, and the chat shows it; in a fuller room it drags the list's skinned scroll thumb
// with the button held and clicks its arrows, and the list scrolls.

#include "tests/lobby/room/RoomLobbyXFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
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

// A room of more users than the online list shows at once.
class UserListScrollXTest : public test::room::RoomLobbyXFixture {
protected:
    void SetUp() override { StartRoom({"--users", "200", "--tables", "10"}); }
    // The list's first row in view and its skinned vertical bar on the screen.
    struct Bar {
        int top = -1;
        int shown = 0;
        int left = 0, upper = 0, right = 0, lower = 0;
        int arrow = 0, thumbStart = 0, thumbLength = 0;
        int X() const { return (left + right) / 2; }
        int ThumbY() const { return upper + thumbStart + thumbLength / 2; }
        // Just inside the thumb's top edge, above its grip.
        int ThumbTop() const { return upper + thumbStart + 2; }
    };
    Bar Read() {
        std::istringstream words(Ask(m_Lobby, "scroll", "scroll "));
        std::string verb;
        Bar bar;
        words >> verb >> bar.top >> bar.shown >> bar.left >> bar.upper >> bar.right >> bar.lower >>
            bar.arrow >> bar.thumbStart >> bar.thumbLength;
        return bar;
    }
    void Drag(int x, int fromY, int toY) {
        ASSERT_TRUE(m_Session.Xdotool({"mousemove", std::to_string(x), std::to_string(fromY)}));
        ASSERT_TRUE(m_Session.Xdotool({"sleep", "0.2", "mousedown", "1", "sleep", "0.2"}));
        for (int step = 1; step <= 4; ++step) {
            const int y = fromY + (toY - fromY) * step / 4;
            ASSERT_TRUE(
                m_Session.Xdotool({"mousemove", std::to_string(x), std::to_string(y), "sleep", "0.1"}));
        }
        ASSERT_TRUE(m_Session.Xdotool({"mouseup", "1"}));
    }
    static constexpr unsigned kSystemFace = 0xD4D0C8;
    // The screen's colour at a point.
    unsigned PixelAt(int x, int y) const { return m_Session.Pixels(x, y, 1, 1).at(0); }
};

TEST_F(UserListScrollXTest, DragTheThumbAndClickTheArrowsAndTheListScrolls) {
    const Bar start = Read();
    ASSERT_TRUE(start.shown) << "the skinned bar shows beside the online list";
    ASSERT_EQ(start.top, 0);
    ASSERT_GT(start.lower - start.upper, 2 * start.arrow + start.thumbLength + 80);
    // The thumb dragged 80 pixels down with the button held: the list goes with it.
    Drag(start.X(), start.ThumbY(), start.ThumbY() + 80);
    Bar dragged = Read();
    for (int i = 0; i < 20 && dragged.top == 0; ++i) {
        dragged = Read();
    }
    EXPECT_GT(dragged.top, 0);
    EXPECT_NEAR(dragged.thumbStart, start.thumbStart + 80, 3);
    EXPECT_EQ(Ask(m_Lobby, "card", "card ").substr(0, 6), "card 0") << "no row was clicked";
    // The screen shows the skinned thumb where it went (not the list's own bar in the system's
    // face colour) and the track where it was, once the pointer left it.
    ASSERT_TRUE(m_Session.Xdotool({"mousemove", "300", "300"}));
    bool moved = false;
    for (int i = 0; i < 20 && !moved; ++i) {
        Ask(m_Lobby, "scroll", "scroll ");
        const unsigned thumb = PixelAt(dragged.X(), dragged.ThumbTop());
        moved = thumb == PixelAt(dragged.X(), dragged.ThumbTop() + 1) &&
                thumb != PixelAt(start.X(), start.ThumbTop()) && thumb != kSystemFace;
    }
    EXPECT_TRUE(moved);
    Snapshot("user_list_thumb_dragged");

    // A click on the down arrow shows one row more; one on the up arrow goes back.
    Click(dragged.X(), dragged.lower - dragged.arrow / 2);
    Bar down = Read();
    for (int i = 0; i < 20 && down.top == dragged.top; ++i) {
        down = Read();
    }
    EXPECT_EQ(down.top, dragged.top + 1);
    ASSERT_TRUE(m_Session.Xdotool({"sleep", "0.8"}));
    Click(dragged.X(), dragged.upper + dragged.arrow / 2);
    Bar up = Read();
    for (int i = 0; i < 20 && up.top == down.top; ++i) {
        up = Read();
    }
    EXPECT_EQ(up.top, dragged.top);
}

} // namespace
