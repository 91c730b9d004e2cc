// The room's user card asked for from the real frame, used as a person uses it: the test lobby on a
// private X server sits down, its room starts the frame with the sample game, and a right click on
// the avatar of the frame's own card makes the frame ask the room for the player's card, which
// shows over the frame's window, centred on it; its close button hands the frame the foreground.

#include "tests/lobby/room/RoomLobbyXFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// From the frame's top-right corner: the avatar of the panel's card.
constexpr int kAvatarFromRight = 235, kAvatarY = 75;

class FrameUserCardXTest : public test::room::RoomLobbyXFixture {
protected:
    void SetUp() override { StartRoom({"--users", "4", "--tables", "8"}); }
    std::vector<std::string> Card() {
        std::istringstream line(Ask(m_Lobby, "card", "card "));
        std::vector<std::string> words;
        for (std::string word; line >> word;) {
            words.push_back(word);
        }
        return words;
    }
};

TEST_F(FrameUserCardXTest, ARightClickOnTheFramesAvatarShowsTheRoomsCardOverTheFrame) {
    m_Lobby.WriteLine("sit 5 0");
    ASSERT_TRUE(m_Lobby.WaitLine("frame ", nullptr, 30000)) << "a frame for the chair";
    const unsigned long frame =
        m_Session.WaitViewable(reinterpret_cast<const char*>(u8"井字棋  --  房间:Loopback"), 30000);
    ASSERT_NE(frame, 0u) << "the frame did not show";
    const std::vector<int> rect = m_Session.ScreenRect(frame);
    ASSERT_EQ(rect.size(), 4u);
    // The frame's panel may still be filling when the first click comes: a person clicks again.
    std::vector<std::string> card;
    for (int tries = 0; tries < 5 && (card.size() != 6 || card[1] != "1"); ++tries) {
        ASSERT_TRUE(m_Session.Xdotool({"mousemove", std::to_string(rect[2] - kAvatarFromRight),
                                       std::to_string(rect[1] + kAvatarY), "sleep", "0.3", "click", "3"}));
        for (int i = 0; i < 10 && (card = Card()).size() == 6 && card[1] != "1"; ++i) {
        }
    }
    ASSERT_EQ(card.size(), 6u);
    ASSERT_EQ(card[1], "1") << "no card";
    EXPECT_EQ(card[2], "20001") << "the player's own card";
    // Centred on the frame.
    std::istringstream place(Ask(m_Lobby, "cardrect", "cardrect "));
    std::string word;
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(place >> word >> left >> top >> right >> bottom);
    EXPECT_NEAR((left + right) / 2, (rect[0] + rect[2]) / 2, 1);
    EXPECT_NEAR((top + bottom) / 2, (rect[1] + rect[3]) / 2, 1);
    // Its close button: the card goes and the frame, not the lobby, is in front where it was.
    ASSERT_TRUE(m_Session.Xdotool(
        {"mousemove", std::to_string(right - 16), std::to_string(top + 13), "sleep", "0.3", "click", "1"}));
    for (int i = 0; i < 10 && (card = Card()).size() == 6 && card[1] != "0"; ++i) {
    }
    EXPECT_EQ(card.at(1), "0") << "the card did not close";
    bool frameInFront = false;
    for (int i = 0; i < 20 && !frameInFront; ++i) {
        // The sample game's board is pale where the card was; the lobby's tables are dark blue.
        const std::vector<unsigned> pixel = m_Session.Pixels(left + 10, top + 10, 1, 1);
        frameInFront = pixel.size() == 1 && (pixel[0] >> 16) > 0xC0;
        m_Session.Xdotool({"sleep", "0.2"});
    }
    EXPECT_TRUE(frameInFront);
}

} // namespace
