// The room chat between two lobby processes in one room of the test room server: a line typed in
// one shows in the other with its markup as text, and a private line reaches only its target; the
// user menu's private chat opens the chat component's window, whose lines go to that player alone.

#include "tests/lobby/room/TestRoomServer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::room::CTestRoomServer;

class ChatRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Server =
            std::make_unique<CTestRoomServer>(std::vector<std::string>{"--users", "4", "--tables", "8"});
        ASSERT_NE(m_Server->Port(), 0);
    }
    void TearDown() override {
        for (auto& lobby : m_Lobbies) {
            lobby->WriteLine("quit");
            lobby->Wait(std::chrono::seconds(10));
        }
    }
    // A lobby holding the room for `userID`, ready in the room.
    test::ChildProcess& Enter(int userID) {
        const std::string data = "data" + std::to_string(userID);
        m_Folders.Write(data + "/.keep", "");
        auto& lobby = m_Lobbies.emplace_back(std::make_unique<test::ChildProcess>());
        EXPECT_TRUE(
            lobby->Start({std::string(ZB_BIN_DIR) + "/room_test_lobby", ZB_BIN_DIR, m_Folders.Linux(data),
                          std::to_string(m_Server->Port()), std::to_string(userID)}));
        EXPECT_TRUE(lobby->WaitLine("state 6", nullptr, 20000)) << userID;
        return *lobby;
    }
    // The lines the lobby's chat shows now.
    static std::vector<std::string> Chat(test::ChildProcess& lobby) {
        lobby.WriteLine("chat");
        std::vector<std::string> lines;
        std::string line;
        while (lobby.WaitLine("", &line, 10000) && line.rfind("lines ", 0) != 0) {
            if (line.rfind("line ", 0) == 0) {
                lines.push_back(line.substr(5));
            }
        }
        return lines;
    }
    // The lines an order reports, one "EACH TEXT" a line up to its "COUNT N".
    static std::vector<std::string> Listed(test::ChildProcess& lobby, const std::string& order,
                                           const std::string& each, const std::string& count) {
        lobby.WriteLine(order);
        std::vector<std::string> lines;
        std::string line;
        while (lobby.WaitLine("", &line, 10000) && line.rfind(count + " ", 0) != 0) {
            if (line.rfind(each + " ", 0) == 0) {
                lines.push_back(line.substr(each.size() + 1));
            }
        }
        return lines;
    }
    static bool Holds(const std::vector<std::string>& lines, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    // Waits until the lobby's private chat window shows a line holding `text`.
    static bool PrivateShows(test::ChildProcess& lobby, const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            if (Holds(Listed(lobby, "privlines", "pline", "plines"), text)) {
                return true;
            }
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
    // Waits until the lobby's chat shows a line holding `text`.
    static bool Shows(test::ChildProcess& lobby, const std::string& text, int limitMs = 10000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        do {
            const auto lines = Chat(lobby);
            if (std::any_of(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.find(text) != std::string::npos; })) {
                return true;
            }
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    test::TempFolders m_Folders;
    std::unique_ptr<CTestRoomServer> m_Server;
    std::vector<std::unique_ptr<test::ChildProcess>> m_Lobbies;
};

TEST_F(ChatRoadTest, ALineShowsInTheOtherLobbyAsTextAndAPrivateLineOnlyAtItsTarget) {
    test::ChildProcess& alice = Enter(20001);
    test::ChildProcess& bob = Enter(20002);
    // Markup typed by a player is his text, never the view's markup.
    alice.WriteLine("say <b>x</b> 大家好");
    EXPECT_TRUE(Shows(bob, "alice 说：<b>x</b> 大家好"));
    EXPECT_TRUE(Shows(alice, "alice 说：<b>x</b> 大家好")) << "the sender sees his own line";
    // A private line to a user of the server reaches nobody else; one to bob reaches him.
    alice.WriteLine("sayto 30001 秘密一");
    alice.WriteLine("sayto 20002 秘密二");
    EXPECT_TRUE(Shows(bob, "秘密二"));
    for (const std::string& line : Chat(bob)) {
        EXPECT_EQ(line.find("秘密一"), std::string::npos) << line;
    }
    // Line breaks become spaces, and a line of blanks is not sent.
    bob.WriteLine("say    ");
    bob.WriteLine("say 回复");
    EXPECT_TRUE(Shows(alice, "bob 说：回复"));

    // Bob's display menu: each item switches its kind of lines off and on again, and the bar keeps
    // the state the view reports back. A line to him is a private line too.
    const std::string publicLine = "alice 说：<b>x</b> 大家好";
    const std::string toBob = "alice 对 bob 说：秘密二";
    const std::string ownLine = "bob 说：回复";
    using Shown = std::vector<std::string>;
    const struct {
        const char* command;
        const char* blocks;
        Shown shown;
    } toggles[] = {
        {"command 32850", "blocks 1 0 0", {toBob}},
        {"command 32851", "blocks 1 1 0", {}},
        {"command 32850", "blocks 0 1 0", {publicLine, ownLine}},
        {"command 32851", "blocks 0 0 0", {publicLine, toBob, ownLine}},
        {"command 32853", "blocks 0 0 1", {publicLine, ownLine}},
        {"command 32853", "blocks 0 0 0", {publicLine, toBob, ownLine}},
    };
    ASSERT_TRUE(Shows(bob, ownLine));
    for (const auto& toggle : toggles) {
        bob.WriteLine(toggle.command);
        std::string line;
        EXPECT_TRUE(bob.WaitLine("blocks", &line, 10000));
        EXPECT_EQ(line, toggle.blocks) << toggle.command;
        Shown shown;
        for (const std::string& text : Chat(bob)) {
            if (text.find(" 说：") != std::string::npos) {
                shown.push_back(text);
            }
        }
        EXPECT_EQ(shown, toggle.shown) << toggle.command;
    }
}

TEST_F(ChatRoadTest, ThePrivateChatWindowCarriesLinesToOnePlayerAndKeepsThemByTheOption) {
    test::ChildProcess& alice = Enter(20001);
    test::ChildProcess& bob = Enter(20002);
    std::string line;
    // "发送私聊信息..." on bob: the window with bob's name, its box holding the keys.
    alice.WriteLine("private 20002");
    ASSERT_TRUE(alice.WaitLine("private ", &line, 10000));
    EXPECT_EQ(line, "private 1 1 与 [ bob ] 私聊");
    alice.WriteLine("privsay 悄悄话一");
    EXPECT_TRUE(PrivateShows(alice, "alice 对 bob 说：悄悄话一"));
    EXPECT_TRUE(Shows(bob, "alice 对 bob 说：悄悄话一")) << "the other side sees it in his chat";
    // Bob answers from his own window; the line joins alice's open conversation.
    bob.WriteLine("private 20001");
    ASSERT_TRUE(bob.WaitLine("private ", &line, 10000));
    EXPECT_EQ(line, "private 1 1 与 [ alice ] 私聊");
    bob.WriteLine("privsay 收到了");
    EXPECT_TRUE(PrivateShows(alice, "bob 对 alice 说：收到了"));

    // The option is on by default: both lines are kept; once the options dialog has it off, the
    // next line is not (both lobbies run for one person here, with one user data folder: both
    // switch it off), and once it has it on again, the next one is.
    EXPECT_TRUE(Holds(Listed(alice, "saved", "saved", "saveds"), "alice 对 bob 说：悄悄话一"));
    EXPECT_TRUE(Holds(Listed(alice, "saved", "saved", "saveds"), "bob 对 alice 说：收到了"));
    for (test::ChildProcess* lobby : {&alice, &bob}) {
        lobby->WriteLine("savemsgs 0");
        ASSERT_TRUE(lobby->WaitLine("savemsgs ", &line, 10000));
        EXPECT_EQ(line, "savemsgs 1 0") << "the dialog's box and 修改";
    }
    bob.WriteLine("privsay 不要存");
    EXPECT_TRUE(PrivateShows(alice, "bob 对 alice 说：不要存"));
    EXPECT_FALSE(Holds(Listed(alice, "saved", "saved", "saveds"), "不要存"));
    for (test::ChildProcess* lobby : {&alice, &bob}) {
        lobby->WriteLine("savemsgs 1");
        ASSERT_TRUE(lobby->WaitLine("savemsgs ", &line, 10000));
        EXPECT_EQ(line, "savemsgs 1 1");
    }
    bob.WriteLine("privsay 要存");
    EXPECT_TRUE(PrivateShows(alice, "bob 对 alice 说：要存"));
    EXPECT_TRUE(Holds(Listed(alice, "saved", "saved", "saveds"), "bob 对 alice 说：要存"));

    // Bob leaves: alice's window says so, and his user index cannot carry her lines to somebody else.
    bob.WriteLine("close");
    EXPECT_TRUE(PrivateShows(alice, "[ bob ] 已经离开房间"));
}

} // namespace
