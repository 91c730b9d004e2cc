// The room's chat and user panel used as a person uses them: a test lobby holding a room of the
// test room server on a private X server with the X11 presenter, and a second lobby in the same
// room. xdotool picks a colour in the chat options, sends a line that shows in that colour in the
// other lobby, clicks the other player's name link (the line goes to him now), switches the channel
// tabs and searches a player through the user panel's search button; a right click on the other
// player's name link offers "发送私聊信息...", whose window carries a line typed in Chinese to him.

#include "tests/lobby/room/RoomLobbyXFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

// Where things are in the test lobby's 1024 x 700 room at the screen's top-left corner.
constexpr int kFontX = 695, kFontY = 667;
constexpr int kInputX = 830, kInputY = 688;
constexpr int kClubTabX = 680, kAllTabX = 628, kTabY = 648;
constexpr int kNewestNameX = 612, kNewestLineY = 632;
// The user panel's buttons end the lists, above the lists' splitter at half the height.
constexpr int kFindX = 933, kFindY = 336;
// Within the chat options window and the search window, from their top-left corners.
constexpr int kTextColourX = 114, kTextColourY = 172, kOkX = 140, kOkY = 221;
constexpr int kFindNameX = 198, kFindNameY = 75;
// The palette's second recommended colour, RGB(231, 0, 0), from its top-left corner.
constexpr int kRedX = 95, kRedY = 31;

// Window names as X holds them (the program's own texts are GBK).
std::string Utf8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

class ChatXTest : public test::room::RoomLobbyXFixture {
protected:
    void SetUp() override {
        StartRoom({"--users", "4", "--tables", "8"});
        if (!IsSkipped() && !HasFatalFailure()) {
            StartHeadless(m_Bob, 20002);
        }
    }
    // A click at a point of a window that comes up with that name.
    void ClickIn(const std::string& window, int x, int y) {
        const unsigned long found = m_Session.WaitViewable(window, 20000);
        ASSERT_NE(found, 0u) << window;
        const std::vector<int> rect = m_Session.ScreenRect(found);
        ASSERT_EQ(rect.size(), 4u);
        Click(rect[0] + x, rect[1] + y);
    }
    // The answer of a lobby to an order, the line starting with the order's word.
    std::string Ask(test::ChildProcess& lobby, const std::string& order) {
        return RoomLobbyXFixture::Ask(lobby, order, order.substr(0, order.find(' ')) + " ");
    }
    bool AskUntil(test::ChildProcess& lobby, const std::string& order,
                  const std::function<bool(const std::string&)>& good, int tries = 30) {
        for (int i = 0; i < tries; ++i) {
            if (good(Ask(lobby, order))) {
                return true;
            }
        }
        return false;
    }
    // Whether a listing order ("chat", "privlines") shows a line holding `text`, asked until it does.
    static bool ListsUntil(test::ChildProcess& lobby, const std::string& order, const std::string& end,
                           const std::string& text) {
        for (int i = 0; i < 30; ++i) {
            lobby.WriteLine(order);
            bool found = false;
            std::string line;
            while (lobby.WaitLine("", &line, 10000) && line.rfind(end, 0) != 0) {
                found = found || line.find(text) != std::string::npos;
            }
            if (found) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        return false;
    }
    test::ChildProcess m_Bob;
};

TEST_F(ChatXTest, AColourPickedShowsInTheOtherLobbyAndTheNameLinkTargetsItsPlayer) {
    Click(kFontX, kFontY);
    ClickIn(Utf8(u8"聊天设置"), kTextColourX, kTextColourY);
    ASSERT_NE(m_Session.WaitViewable("Palatte", 20000), 0u);
    Snapshot("color_palette");
    ClickIn("Palatte", kRedX, kRedY);
    Snapshot("chat_options_red");
    ClickIn(Utf8(u8"聊天设置"), kOkX, kOkY);
    Click(kInputX, kInputY);
    ASSERT_TRUE(m_Session.Xdotool({"type", "--delay", "60", "hello red"}));
    ASSERT_TRUE(m_Session.Xdotool({"key", "Return"}));
    EXPECT_TRUE(AskUntil(m_Bob, "ink E70000", [](const std::string& line) {
        return line != "ink 0" && line.rfind("ink ", 0) == 0;
    })) << "the line shows red in the other lobby";

    // The other player's line comes with his name as a link: a click chooses him as the target.
    m_Bob.WriteLine("say hi alice");
    EXPECT_TRUE(AskUntil(m_Lobby, "ink E70000", [](const std::string& line) { return line != "ink 0"; }));
    m_Session.Xdotool({"sleep", "1"});
    Snapshot("chat_line_from_bob");
    Click(kNewestNameX, kNewestLineY);
    EXPECT_TRUE(AskUntil(m_Lobby, "target", [](const std::string& line) {
        return line.find(" bob") != std::string::npos && line.rfind("target -1", 0) != 0;
    })) << Ask(m_Lobby, "target");

    Click(kClubTabX, kTabY);
    EXPECT_TRUE(AskUntil(m_Lobby, "tab", [](const std::string& line) { return line == "tab 1 1"; }));
    Click(kAllTabX, kTabY);
    EXPECT_TRUE(AskUntil(m_Lobby, "tab", [](const std::string& line) { return line == "tab 0 0"; }));
}

TEST_F(ChatXTest, TheSearchButtonFindsAPlayerWithHisRoom) {
    Click(kFindX, kFindY);
    ClickIn(Utf8(u8"Pelloran："), kFindNameX, kFindNameY);
    ASSERT_TRUE(m_Session.Xdotool({"type", "--delay", "60", "bob"}));
    ASSERT_TRUE(m_Session.Xdotool({"key", "Return"}));
    ASSERT_NE(m_Session.WaitViewable(Utf8(u8"Pelloran结果："), 20000), 0u);
    Snapshot("player_search_result");
    EXPECT_TRUE(AskUntil(m_Lobby, "found", [](const std::string& line) { return line == "found bob 1 1"; }))
        << Ask(m_Lobby, "found");
}

TEST_F(ChatXTest, TheNameLinksMenuOpensAPrivateChatThatCarriesAChineseLineBothWays) {
    m_Bob.WriteLine("say 在吗");
    ASSERT_TRUE(ListsUntil(m_Lobby, "chat", "lines ", "bob 说：在吗"));
    m_Session.Xdotool({"sleep", "1"});
    // The user menu of his name; its first item is the private chat.
    ASSERT_TRUE(m_Session.Xdotool({"mousemove", std::to_string(kNewestNameX), std::to_string(kNewestLineY)}));
    ASSERT_TRUE(m_Session.Xdotool({"sleep", "0.2"}));
    ASSERT_TRUE(m_Session.Xdotool({"click", "3"}));
    m_Session.Xdotool({"sleep", "0.5"});
    Snapshot("private_chat_menu");
    ASSERT_TRUE(m_Session.Xdotool({"key", "Down"}));
    ASSERT_TRUE(m_Session.Xdotool({"key", "Return"}));
    const unsigned long window = m_Session.WaitViewable(Utf8(u8"与 [ bob ] 私聊"), 20000);
    ASSERT_NE(window, 0u) << "no private chat window";
    // The box has the keys: typed at once, sent with Enter.
    ASSERT_TRUE(m_Session.Xdotool({"type", "--delay", "80", Utf8(u8"晚上好")}));
    ASSERT_TRUE(m_Session.Xdotool({"key", "Return"}));
    EXPECT_TRUE(ListsUntil(m_Bob, "chat", "lines ", "alice 对 bob 说：晚上好"))
        << "the line did not reach bob";
    // His answer from his own private chat joins the conversation.
    EXPECT_EQ(Ask(m_Bob, "private 20001"), "private 1 1 与 [ alice ] 私聊");
    m_Bob.WriteLine("privsay 好的");
    EXPECT_TRUE(ListsUntil(m_Lobby, "privlines", "plines ", "bob 对 alice 说：好的"));
    Snapshot("private_chat");
}

} // namespace
