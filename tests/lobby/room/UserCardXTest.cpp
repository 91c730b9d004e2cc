// The user card and the glory pop-up used as a person uses them: a test lobby holding a room of the
// test room server on a private X server with the X11 presenter. xdotool right-clicks a user's row,
// picks "查看详细资料..." from the user menu with the keys, and the card shows; a click on its bar
// switches the page; on the own card the face picker picks a face and the card stays open. The
// mouse resting on a glory user's first cell brings the glory pop-up beside the pointer, and it
// follows the pointer to another row.

#include "tests/lobby/room/RoomLobbyXFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The test lobby's 1024 x 700 room at the screen's top-left corner: the user rows of the right
// pane, 20 pixels apart below the header; the first cell holds the face or glory badge.
constexpr int kRowX = 735, kFirstRowY = 79, kRowHeight = 20;
constexpr int kFirstCellX = 615;
// In the card: the bar's rows, and the own profile page's "更换头像" button.
constexpr int kBarRowX = 2 + 55, kBarFirstRowY = 26 + 10 + 12;
constexpr int kPickFaceX = 119 + 165, kPickFaceY = 29 + 38;

class UserCardXTest : public test::room::RoomLobbyXFixture {
protected:
    void SetUp() override {
        m_Folders.Write("data20001/CorvaneRes.ini", "[Glory-1]\r\nName=棋王\r\n[Glory-3]\r\nName=牌圣\r\n");
        StartRoom({"--users", "20", "--tables", "10"});
    }
    std::vector<std::string> Words(const std::string& order, const std::string& prefix) {
        std::istringstream line(Ask(m_Lobby, order, prefix));
        std::vector<std::string> words;
        for (std::string word; line >> word;) {
            words.push_back(word);
        }
        return words;
    }
    // The row of a user in the shown list, -1 when he is not among the first 20.
    int RowOf(const std::string& userID) {
        for (int i = 0; i < 20; ++i) {
            const std::vector<std::string> rows = Words("rows 20", "rows ");
            if (rows.size() > 20) {
                for (std::size_t r = 1; r < rows.size(); ++r) {
                    if (rows[r] == userID) {
                        return static_cast<int>(r) - 1;
                    }
                }
                return -1;
            }
            m_Session.Xdotool({"sleep", "0.3"});
        }
        return -1;
    }
    // The user menu of a row, and its item "查看详细资料..." chosen with the keys from the end of
    // the menu (`fromEnd` items up).
    void OpenCard(int row, int fromEnd) {
        const std::string y = std::to_string(kFirstRowY + kRowHeight * row);
        ASSERT_TRUE(m_Session.Xdotool({"mousemove", std::to_string(kRowX), y, "sleep", "0.3", "click", "3"}));
        ASSERT_TRUE(m_Session.Xdotool({"sleep", "0.5"}));
        for (int i = 0; i < fromEnd; ++i) {
            ASSERT_TRUE(m_Session.Xdotool({"key", "Up", "sleep", "0.15"}));
        }
        ASSERT_TRUE(m_Session.Xdotool({"key", "Return"}));
    }
    // The card's report once it is shown for that user: its left, top and bar item.
    bool CardShows(const std::string& userID, std::vector<std::string>* card) {
        for (int i = 0; i < 30; ++i) {
            *card = Words("card", "card ");
            if (card->size() == 6 && (*card)[1] == "1" && (*card)[2] == userID) {
                return true;
            }
            m_Session.Xdotool({"sleep", "0.2"});
        }
        return false;
    }
};

TEST_F(UserCardXTest, TheUserMenuOpensTheCardItsBarSwitchesPagesAndTheFacePickerPicks) {
    // Another user's card: the menu ends with "查看详细资料...", the two marks below a separator.
    const int other = RowOf("30002");
    ASSERT_GE(other, 0);
    OpenCard(other, 3);
    std::vector<std::string> card;
    ASSERT_TRUE(CardShows("30002", &card)) << "card " << (card.size() > 1 ? card[1] : "?");
    const int left = std::stoi(card[3]), top = std::stoi(card[4]);
    EXPECT_EQ(card[5], "0");
    // The second row of his card is "个人资料": his page, the item of id 1 at index 3.
    Click(left + kBarRowX, top + kBarFirstRowY + 25);
    ASSERT_TRUE(CardShows("30002", &card));
    EXPECT_EQ(card[5], "3");

    // The own card: "查看详细资料..." above "玩家关系管理...".
    OpenCard(0, 2);
    ASSERT_TRUE(CardShows("20001", &card));
    const int ownLeft = std::stoi(card[3]), ownTop = std::stoi(card[4]);
    Click(ownLeft + kBarRowX, ownTop + kBarFirstRowY + 25); // "头像签名"
    ASSERT_TRUE(CardShows("20001", &card));
    ASSERT_EQ(card[5], "1");
    // The own face is the room's record of him, copied at his entering.
    const std::string before = Ask(m_Lobby, "face", "face ");
    Click(ownLeft + kPickFaceX, ownTop + kPickFaceY);
    // The picker opens left of the page with its first avatar cell near its top-left corner.
    ASSERT_TRUE(m_Session.Xdotool({"sleep", "0.8"}));
    Click(ownLeft + 119 - 250 + 30, ownTop + 29 + 50);
    std::string face;
    for (int i = 0; i < 20 && (face = Ask(m_Lobby, "face", "face ")) == before; ++i) {
    }
    EXPECT_NE(face, before);
    EXPECT_TRUE(CardShows("20001", &card)) << "the card stays open over its own picker";
}

TEST_F(UserCardXTest, TheGloryPopUpFollowsTheMouse) {
    // Users 30001 and 30008 hold glory 1 without a level and glory 3 at level 3.
    const int first = RowOf("30001"), second = RowOf("30008");
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    std::vector<std::string> glory;
    const auto hover = [&](int row, const std::string& title) {
        const int y = kFirstRowY + kRowHeight * row;
        m_Session.Xdotool({"mousemove", std::to_string(kFirstCellX), std::to_string(y)});
        for (int i = 0; i < 30; ++i) {
            glory = Words("glory", "glory ");
            if (glory.size() == 5 && glory[1] == "1" && glory[4] == title) {
                return y;
            }
            m_Session.Xdotool({"sleep", "0.2"});
        }
        return -1;
    };
    const int firstY = hover(first, "棋王");
    ASSERT_GE(firstY, 0) << "no pop-up over the first glory";
    EXPECT_EQ(std::stoi(glory[2]), kFirstCellX - 8);
    EXPECT_EQ(std::stoi(glory[3]), firstY);
    const int secondY = hover(second, "3级牌圣");
    ASSERT_GE(secondY, 0) << "the pop-up did not follow";
    EXPECT_EQ(std::stoi(glory[3]), secondY);
    // Off the first column it goes.
    m_Session.Xdotool({"mousemove", std::to_string(kRowX), std::to_string(secondY)});
    bool hidden = false;
    for (int i = 0; i < 30 && !hidden; ++i) {
        hidden = Words("glory", "glory ").at(1) == "0";
        m_Session.Xdotool({"sleep", "0.2"});
    }
    EXPECT_TRUE(hidden);
}

} // namespace
