// The coin windows, the options, the mail windows and the relations as a person uses them:
// services_probe (one room on the test room server) on a private X server with the X11 presenter,
// xdotool clicking and typing into the safe box, the transfer window, the options dialog, the mail
// box and the compose window, the marked players' windows, the recent partners' menu and an SMS
// page, and the server, the settings file and the clipboard looked at.

#include "tests/lobby/room/TestRoomServer.h"
#include "tests/platform/display/XvfbSession.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::string Utf8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

class ServicesXTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_Session.Start()) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        m_Folders.Write("data/.keep", "");
        ASSERT_NE(m_Server.Port(), 0);
        ASSERT_TRUE(m_Session.Start(m_Probe,
                                    {std::string(ZB_BIN_DIR) + "/services_probe", ZB_BIN_DIR,
                                     m_Folders.Linux("data"), std::to_string(m_Server.Port())},
                                    test::ChildProcess::Output::Piped));
        ASSERT_TRUE(m_Probe.WaitLine("ready", nullptr, 30000));
    }
    // Opens a window by order and waits until X shows it.
    std::string Open(const std::string& order, const char8_t* title) {
        m_Probe.WriteLine(order);
        const unsigned long window = m_Session.WaitViewable(Utf8(title), 20000);
        return window != 0 ? std::to_string(window) : std::string();
    }
    // A click at a point of the window, as a hand makes it.
    void Click(const std::string& window, int x, int y) {
        ASSERT_TRUE(
            m_Session.Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y)}));
        ASSERT_TRUE(m_Session.Xdotool({"sleep", "0.15", "click", "1"}));
    }
    // A held drag from a point of the window, moved step by step, as a hand makes it.
    void Drag(const std::string& window, int x, int y, const std::vector<std::pair<int, int>>& steps) {
        std::vector<std::string> args{
            "mousemove", "--window",  window, std::to_string(x), std::to_string(y), "sleep",
            "0.15",      "mousedown", "1"};
        for (const auto& [dx, dy] : steps) {
            args.insert(args.end(), {"sleep", "0.15", "mousemove_relative", "--", std::to_string(dx),
                                     std::to_string(dy)});
        }
        args.insert(args.end(), {"sleep", "0.2", "mouseup", "1"});
        ASSERT_TRUE(m_Session.Xdotool(args));
    }
    void Type(const std::string& text) { ASSERT_TRUE(m_Session.Xdotool({"type", "--delay", "50", text})); }
    // Waits until the room has sent `count` packets of a command, with the last one's payload.
    std::string WaitSent(const std::string& command, int count) {
        std::string hex;
        for (int i = 0; i < 200; ++i) {
            if (m_Server.Received(command, &hex) >= count) {
                return hex;
            }
            ::usleep(50000);
        }
        return "(not sent)";
    }
    // Waits until the server's answer to the order starts with `start`.
    bool ServerSays(const std::string& order, const std::string& start) {
        for (int i = 0; i < 200; ++i) {
            if (m_Server.Order(order).rfind(start, 0) == 0) {
                return true;
            }
            ::usleep(50000);
        }
        return false;
    }
    // Asks the probe for the room's relation of a user until it is `expected`.
    bool WaitRelation(DWORD gameID, int expected) {
        const std::string want = "relation " + std::to_string(gameID) + " " + std::to_string(expected);
        for (int i = 0; i < 50; ++i) {
            m_Probe.WriteLine("relation " + std::to_string(gameID));
            std::string line;
            if (m_Probe.WaitLine("relation ", &line, 5000) && line == want) {
                return true;
            }
            ::usleep(100000);
        }
        return false;
    }
    // A click at a point of the screen.
    void ClickScreen(int x, int y, const char* button = "1") {
        ASSERT_TRUE(m_Session.Xdotool({"mousemove", std::to_string(x), std::to_string(y)}));
        ASSERT_TRUE(m_Session.Xdotool({"sleep", "0.15", "click", button}));
    }
    // The window's picture into $ZB_SCREENSHOTS (when set) as NAME.png, for a person to look at.
    void Shot(const std::string& window, const std::string& name) {
        const char* folder = std::getenv("ZB_SCREENSHOTS");
        if (folder == nullptr || *folder == '\0') {
            return;
        }
        ::usleep(400000);
        const std::vector<std::string> environment = m_Session.Environment();
        test::ChildProcess shot;
        ASSERT_TRUE(
            shot.Start({"/usr/bin/import", "-window", window, std::string(folder) + "/" + name + ".png"},
                       test::ChildProcess::Output::Inherited, &environment));
        EXPECT_EQ(shot.Wait(std::chrono::seconds(30)).value_or(-1), 0) << name;
    }
    // A held drag by the window's strip: the window follows the pointer to the pixel.
    void ExpectFollows(const std::string& window, int x, int y, const char* what) {
        const unsigned long id = std::stoul(window);
        const std::vector<int> before = m_Session.ScreenRect(id);
        Drag(window, x, y, {{20, 10}, {25, 20}, {15, 10}});
        ::usleep(300000);
        const std::vector<int> after = m_Session.ScreenRect(id);
        ASSERT_EQ(before.size(), 4u) << what;
        ASSERT_EQ(after.size(), 4u) << what;
        EXPECT_NEAR(after[0] - before[0], 60, 1) << what;
        EXPECT_NEAR(after[1] - before[1], 40, 1) << what;
        EXPECT_EQ(after[2] - after[0], before[2] - before[0]) << what << ": the same size";
    }
    // The pointer's cursor as X shows it (cursor_image.py): "WIDTHxHEIGHT HOTX,HOTY DARK".
    std::string CursorImage() {
        const std::vector<std::string> environment = m_Session.Environment();
        test::ChildProcess look;
        EXPECT_TRUE(
            look.Start({ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tests/lobby/services/cursor_image.py"},
                       test::ChildProcess::Output::Piped, &environment));
        return look.ReadToEnd(10000).value_or("");
    }
    std::string UserIni() {
        std::ifstream in(m_Folders.Linux("data/UserData.ini"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    test::TempFolders m_Folders;
    test::xvfb::Session m_Session;
    test::room::CTestRoomServer m_Server{{"--users", "6", "--tables", "6"}};
    test::ChildProcess m_Probe;
};

// The mail: bob, a second probe, headless, is the other player. He logs on first, so that the
// server's newest room, whose packets the test counts, is alice's.
class MailXTest : public ServicesXTest {
protected:
    void SetUp() override {
        m_Folders.Write("bob/.keep", "");
        std::vector<std::string> environment;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            if (std::strncmp(*variable, "DISPLAY=", 8) != 0) {
                environment.emplace_back(*variable);
            }
        }
        environment.insert(environment.end(), {"PLATFORM_DISPLAY=headless", "PLATFORM_SESSION=mailbob"});
        ASSERT_NE(m_Server.Port(), 0);
        ASSERT_TRUE(m_Bob.Start({std::string(ZB_BIN_DIR) + "/services_probe", ZB_BIN_DIR,
                                 m_Folders.Linux("bob"), std::to_string(m_Server.Port()), "bob", "20002"},
                                test::ChildProcess::Output::Piped, &environment));
        ASSERT_TRUE(m_Bob.WaitLine("ready", nullptr, 30000));
        ServicesXTest::SetUp();
    }

    test::ChildProcess m_Bob;
};

TEST_F(ServicesXTest, ADepositATransferAndANewBossKey) {
    // The safe box: a typed deposit and its note go to the server.
    const std::string box = Open("safebox", u8"保险柜操作");
    ASSERT_FALSE(box.empty());
    ASSERT_NE(WaitSent("152/62", 1), "(not sent)");
    Click(box, 220, 135);
    Type("12345");
    Click(box, 220, 190);
    Type("note");
    Click(box, 175, 276);
    const std::string deposit = WaitSent("152/59", 1);
    EXPECT_EQ(deposit.substr(0, 10), "3930000000") << "12345, a deposit";
    EXPECT_EQ(deposit.substr(266, 8), "6e6f7465") << "the note";

    // The transfer to a user of the room: "1,000" is a thousand.
    const std::string transfer = Open(Utf8(u8"transfer 30002 玩家1"), u8"金币转帐");
    ASSERT_FALSE(transfer.empty());
    Click(transfer, 225, 186);
    Type("1,000");
    m_Probe.WriteLine("yes");
    Click(transfer, 157, 271);
    EXPECT_TRUE(m_Probe.WaitLine("box 您确定要将 1000 金币转给 玩家1（游戏ID 30002） 吗?", nullptr, 10000))
        << "the amount and the receiver are confirmed first";
    const std::string sent = WaitSent("152/58", 1);
    EXPECT_EQ(sent.substr(0, 8), "32750000") << "game ID 30002";
    EXPECT_EQ(sent.substr(72, 8), "e8030000") << "1000 coins";

    // The options on the lobby page: a new boss key is written when the player presses 修改.
    const std::string options = Open("options 32898", u8"系统设置");
    ASSERT_FALSE(options.empty());
    Click(options, 315, 186);
    ASSERT_TRUE(m_Session.Xdotool({"key", "ctrl+F11"}));
    Click(options, 318, 302);
    ASSERT_TRUE(m_Probe.WaitLine("options closed", nullptr, 10000));
    const std::string ini = UserIni();
    EXPECT_NE(ini.find("KeyVirtual=122"), std::string::npos) << ini;
    EXPECT_NE(ini.find("KeyModifiers=2"), std::string::npos) << ini;
}

// Every window that drags from its own strip, dragged as a hand drags it (button held, the
// pointer moved in steps): the coin windows and the manager by their skinned captions, the mail
// windows, the player's card and the options dialog by their top strips. In the options, the
// rows' cursor and the personal row, which opens the card; the personal page with its face picker
// and the security page, which no row shows, in a dialog of their own.
TEST_F(ServicesXTest, WindowsDraggedByTheirStripsFollowTheMouse) {
    const struct {
        std::string order;
        const char8_t* title;
        int x, y; // a point of the strip
        const char* shot;
    } windows[] = {
        {"safebox", u8"保险柜操作", 120, 10, "safebox"},
        {Utf8(u8"transfer 30002 玩家1"), u8"金币转帐", 120, 10, "transfer"},
        {"compose", u8"写邮件", 120, 12, "compose"},
        {"mailbox", u8"邮件", 120, 12, "mailbox"},
        {"relations", u8"标识玩家管理：", 120, 10, "relations"},
        {"card", u8"个人信息", 200, 12, "card"},
    };
    for (const auto& w : windows) {
        const std::string window = Open(w.order, w.title);
        ASSERT_FALSE(window.empty()) << w.order;
        ::usleep(300000);
        ExpectFollows(window, w.x, w.y, w.order.c_str());
        if (w.shot != nullptr) {
            Shot(window, w.shot);
        }
    }
    ASSERT_TRUE(m_Session.Xdotool({"key", "Escape"}));

    const std::string options = Open("options 32898", u8"系统设置");
    ASSERT_FALSE(options.empty());
    ExpectFollows(options, 200, 12, "options");
    // Over a row the pointer is the lobby's own hand, its finger tip the hot spot.
    ASSERT_TRUE(m_Session.Xdotool({"mousemove", "--window", options, "57", "48", "sleep", "0.3"}));
    const std::string cursor = CursorImage();
    EXPECT_EQ(cursor.rfind("32x32 5,1 ", 0), 0u) << cursor << ": not the program's cursor 209";
    Shot(options, "options-lobby");
    // The fifth row, the player's own: his card opens and the options close.
    Click(options, 57, 148);
    EXPECT_TRUE(m_Probe.WaitLine("options closed", nullptr, 10000));
    const unsigned long card = m_Session.WaitViewable(Utf8(u8"个人信息"), 20000);
    ASSERT_NE(card, 0u) << "the personal row did not open the card";
    Shot(std::to_string(card), "options-personal-card");
    // The personal and the security pages, which no row shows, in an options dialog of their own;
    // the personal page's face picker.
    const std::string personal = Open("optionpage individual", u8"系统设置");
    ASSERT_FALSE(personal.empty());
    Shot(personal, "options-personal");
    Click(personal, 401, 76);
    Shot("root", "options-picker");
    ASSERT_TRUE(m_Session.Xdotool({"key", "Escape"})); // the picker goes
    const std::string security = Open("optionpage security", u8"系统设置");
    ASSERT_FALSE(security.empty());
    Shot(security, "options-security");
}

TEST_F(MailXTest, TwoPlayersMailEachOtherCoinsAndAProp) {
    // Bob mails alice 300 coins; the service adds a mail with a prop and coins.
    m_Bob.WriteLine("mail alice 300 hello");
    ASSERT_TRUE(m_Bob.WaitLine("box 邮件已发送成功", nullptr, 20000));
    ASSERT_TRUE(ServerSays("mails 20001", "OK 1 1:bob:0:0:0:300"));
    ASSERT_EQ(m_Server.Order("sendmail 20001 1 7 50"), "OK 1");
    // The new-mail notice, and its link asks for the mail.
    const unsigned long toast = m_Session.WaitViewable(Utf8(u8"系统消息："), 20000);
    ASSERT_NE(toast, 0u) << "no new-mail notice";
    Click(std::to_string(toast), 60, 56);
    ASSERT_NE(WaitSent("152/83", 1), "(not sent)");
    const unsigned long shown = m_Session.WaitViewable(Utf8(u8"邮件"), 20000);
    ASSERT_NE(shown, 0u) << "the mail box did not show";
    const std::string box = std::to_string(shown);
    ::usleep(500000);

    // The service's mail (newest, first row): read after two seconds selected, then its
    // attachment taken and the mail deleted.
    Click(box, 100, 56);
    EXPECT_EQ(WaitSent("152/85", 1), "02000000") << "the read mark of mail 2";
    Click(box, 37, 402);
    EXPECT_EQ(WaitSent("152/86", 1), "02000000");
    ASSERT_TRUE(m_Probe.WaitLine("box 附件已收取，请查收！", nullptr, 10000));
    EXPECT_TRUE(ServerSays("mails 20001", "OK 2 1:bob:0:0:0:300 2:系统:1:0:0:0"));
    Click(box, 100, 56);
    Click(box, 90, 402);
    EXPECT_EQ(WaitSent("152/87", 1), "02000000");
    EXPECT_TRUE(ServerSays("mails 20001", "OK 1 1:bob"));

    // Six more mails make two pages; the buttons page and the top strip drags the box.
    ASSERT_EQ(m_Server.Order("sendmail 20001 6"), "OK 6");
    const unsigned long again = m_Session.WaitViewable(Utf8(u8"系统消息："), 20000);
    ASSERT_NE(again, 0u);
    Click(std::to_string(again), 60, 56);
    ASSERT_NE(WaitSent("152/83", 2), "(not sent)");
    ::usleep(800000);
    m_Probe.WriteLine("mailstate");
    std::string state;
    ASSERT_TRUE(m_Probe.WaitLine("mail ", &state, 10000));
    EXPECT_EQ(state, "mail 7 page 1/2");
    Click(box, 241, 255);
    m_Probe.WriteLine("mailstate");
    ASSERT_TRUE(m_Probe.WaitLine("mail ", &state, 10000));
    EXPECT_EQ(state, "mail 7 page 2/2");
    const std::vector<int> before = m_Session.ScreenRect(shown);
    Drag(box, 120, 12, {{-60, 40}, {-40, 30}});
    ::usleep(300000);
    const std::vector<int> after = m_Session.ScreenRect(shown);
    ASSERT_EQ(before.size(), 4u);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0] - before[0], -100) << "dragged by its top strip";
    EXPECT_EQ(after[1] - before[1], 70);

    // Bob's mail, the second row of page 2 (after the oldest service mail), is answered: the
    // compose window opens with him as the recipient.
    Click(box, 100, 97);
    Click(box, 194, 402);
    const unsigned long compose = m_Session.WaitViewable(Utf8(u8"写邮件"), 20000);
    ASSERT_NE(compose, 0u) << "the compose window did not show";
    const std::string send = std::to_string(compose);
    Click(send, 150, 72);
    Type("thanks");
    Click(send, 234, 342);
    ASSERT_TRUE(m_Probe.WaitLine("box 邮件已发送成功", nullptr, 20000));
    EXPECT_TRUE(ServerSays("mails 20002", "OK 1 9:alice:0:0:0:0")) << m_Server.Order("mails 20002");
    EXPECT_FALSE(m_Session.Viewable(compose)) << "a sent mail hides the window";
}

// A prop as the attachment: alice, holding two props, opens the compose window, moves it beside
// the room's page by its top strip (a click in the room raises the room over it), fills it, clicks a prop in
// the strip and then the attachment square, and sends; bob's mail carries the prop with a count of one.
TEST_F(MailXTest, APropChosenInTheStripIsAttachedToAMail) {
    // Props 293 x 2 and 300 x 1 for alice's room.
    ASSERT_EQ(m_Server.Order("send 154 22 250100000200"
                             "2c0100000100"),
              "OK");
    const std::string compose = Open("compose", u8"写邮件");
    ASSERT_FALSE(compose.empty());
    Drag(compose, 120, 12, {{265, 0}, {265, 0}});
    ::usleep(300000);
    Click(compose, 150, 45);
    Type("bob");
    // A Chinese title: xdotool maps each character to a spare key for a moment, which a loaded
    // machine may read late; a person who sees a wrong character types the title again.
    const std::string title = Utf8(u8"玫瑰花");
    bool typed = false;
    for (int i = 0; i < 4 && !typed; ++i) {
        m_Probe.WriteLine("composetitle clear");
        ASSERT_TRUE(m_Probe.WaitLine("title ", nullptr, 10000));
        Click(compose, 150, 72);
        Type(title);
        ::usleep(300000);
        m_Probe.WriteLine("composetitle");
        std::string line;
        typed = m_Probe.WaitLine("title ", &line, 10000) && line == "title " + title;
    }
    ASSERT_TRUE(typed) << "the Chinese title did not reach the edit";
    Shot(compose, "compose-chinese");
    // The room's 1024 x 700 page at the screen's corner: the prop strip's first cell under the
    // user lists (as the room's own prop strip test finds it).
    constexpr int kFirstPropX = 623, kPropY = 376;
    ClickScreen(kFirstPropX, kPropY);
    ::usleep(300000);
    Click(compose, 32, 293);
    ::usleep(300000);
    Click(compose, 234, 342);
    std::string said, boxes;
    while (said != "box 邮件已发送成功" && m_Probe.WaitLine("box ", &said, 20000)) {
        boxes += said + "; ";
    }
    ASSERT_EQ(said, "box 邮件已发送成功") << boxes;
    EXPECT_NE(WaitSent("152/81", 1).find("c3b5b9e5bba8"), std::string::npos) << "the title in GBK";
    std::string mails;
    for (int i = 0; i < 100 && mails.find(":alice:0:293:1:0") == std::string::npos; ++i) {
        mails = m_Server.Order("mails 20002");
        ::usleep(50000);
    }
    EXPECT_NE(mails.find(":alice:0:293:1:0"), std::string::npos) << mails;
}

// The server's counting box of three buttons (确定, 取消, 帮助), which the room shows with two, as a
// person answers it: a click on a button answers 200/14 with the box's keys and that button's
// index, and the box goes.
TEST_F(ServicesXTest, AServerBoxIsAnsweredByTheButtonClicked) {
    for (int index = 0; index < 2; ++index) {
        ASSERT_EQ(m_Server.Order("box three"), "OK");
        const unsigned long box = m_Session.WaitViewable(Utf8(u8"服务器"), 20000);
        ASSERT_NE(box, 0u) << "the server's box did not show";
        ::usleep(300000);
        // The two buttons lie along the bottom, 105 pixels apart, the first at (84, 77).
        Click(std::to_string(box), 84 + 105 * index, 77);
        EXPECT_EQ(WaitSent("200/14", index + 1), index == 0 ? "04030201d0c0b0a000" : "04030201d0c0b0a001");
        for (int i = 0; i < 100 && m_Session.Viewable(box); ++i) {
            ::usleep(50000);
        }
        EXPECT_FALSE(m_Session.Viewable(box)) << "an answered box goes";
    }
}

TEST_F(ServicesXTest, AMarkedPlayerIsAddedEditedAndDeletedAndAPartnersNameCopied) {
    // The manager (at the screen's corner): a player added in the small dialog is marked in the room.
    const std::string manager = Open("relations", u8"标识玩家管理：");
    ASSERT_FALSE(manager.empty());
    Click(manager, 379, 98);
    const unsigned long add = m_Session.WaitViewable(Utf8(u8"增加玩家信息："), 20000);
    ASSERT_NE(add, 0u);
    const std::vector<int> at = m_Session.ScreenRect(add);
    const std::string dialog = std::to_string(add);
    Click(dialog, 250 - at[0], 48 - at[1]);
    Type("30002");
    Click(dialog, 250 - at[0], 78 - at[1]);
    Type("p1");
    Click(dialog, 250 - at[0], 150 - at[1]);
    Type("good one");
    Click(dialog, 185 - at[0], 217 - at[1]);
    EXPECT_TRUE(WaitRelation(30002, 1));

    // Modify: the row (named as the room names him now) becomes unwelcome.
    Click(manager, 40, 67);
    Click(manager, 379, 125);
    const unsigned long modify = m_Session.WaitViewable(Utf8(u8"修改玩家信息："), 20000);
    ASSERT_NE(modify, 0u);
    const std::vector<int> place = m_Session.ScreenRect(modify);
    const std::string second = std::to_string(modify);
    Click(second, 250 - place[0], 106 - place[1]);
    Click(second, 175 - place[0], 161 - place[1]);
    Click(second, 185 - place[0], 217 - place[1]);
    EXPECT_TRUE(WaitRelation(30002, 2));

    // Delete, answering the question Yes.
    Click(manager, 40, 67);
    m_Probe.WriteLine("yes");
    Click(manager, 379, 152);
    EXPECT_TRUE(m_Probe.WaitLine("box ", nullptr, 10000));
    EXPECT_TRUE(WaitRelation(30002, 0));
    Click(manager, 379, 179);

    // The partners' page: the menu copies a name onto the desktop's clipboard.
    m_Probe.WriteLine("partners bob carol");
    ASSERT_TRUE(WaitRelation(30002, 0)); // the order has been carried out
    ClickScreen(620, 100, "3");
    ::usleep(500000);
    ClickScreen(672, 136);
    std::string copied;
    for (int i = 0; i < 50 && copied != "bob"; ++i) {
        ::usleep(100000);
        const std::vector<std::string> environment = m_Session.Environment();
        test::ChildProcess xclip;
        ASSERT_TRUE(xclip.Start({"/usr/bin/xclip", "-o", "-selection", "clipboard"},
                                test::ChildProcess::Output::Piped, &environment));
        copied = xclip.ReadToEnd(5000).value_or("");
    }
    EXPECT_EQ(copied, "bob");
}

TEST_F(ServicesXTest, AnAnnouncedSmsShowsItsPageFromTheSmsHost) {
    test::ChildProcess pages({ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tools/page_server/page_server.py"});
    int port = 0;
    ASSERT_EQ(std::sscanf(pages.NextLine().c_str(), "PORT %d", &port), 1);
    std::ofstream(m_Folders.Linux("data/CorvaneRes.ini"))
        << "[Service]\nSmsSite=http://127.0.0.1:" << port << "/\n";
    m_Probe.WriteLine("sms 77");
    EXPECT_NE(m_Session.WaitViewable(Utf8(u8"手机短信："), 20000), 0u);
    EXPECT_TRUE(
        pages.WaitLine("GET /SmsSystem/smsGetPieceSmsBySmsID2.aspx?shortMessageID=77", nullptr, 20000));
}

} // namespace
