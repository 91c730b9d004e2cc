// Every message a game server sends a room, walked through the real room window against the test
// room server on loopback: the box it shows and its answer, the chat line, the record that goes
// back, what the room's owner is asked, and the room's state.

#include "lobby/logon/DlgVCode.h"
#include "lobby/services/DlgMsgBox.h"
#include "lobby/logon/TreeServer.h"
#include "lobby/room/RoomFormView.h"
#include "platform/mfc/WinApp.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"
#include "platform/user/WindowTree.h"
#include "tests/lobby/core/link/LinkLoop.h"
#include "tests/lobby/room/RoomWindowFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Loopback.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using test::link::PumpUntil;

constexpr char kMicrosocks[] = "/usr/bin/microsocks";

class RoomMessagesTest : public test::room::RoomWindowFixture {
protected:
    void SetUp() override {
        RoomWindowFixture::SetUp();
        // The chat component from the program folder, so that the chat's lines can be read.
        std::filesystem::create_directories(m_Folders.Linux("program"));
        std::filesystem::create_symlink(std::string(ZB_BIN_DIR) + "/Korrin.so", m_Folders.Linux("program/Korrin.so"));
    }

    void Enter(const std::vector<std::string>& args = {"--users", "20", "--tables", "10"}) {
        Open(args);
        ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetState() == ROOM_STATE_READY; }));
        ASSERT_NE(m_pRoom->GetTalkBar().GetChatView(), nullptr);
    }

    // The chat's lines as the view saves them.
    std::vector<std::string> ChatLines() {
        std::vector<std::string> lines;
        IChatView* view = m_pRoom->GetTalkBar().GetChatView();
        if (view == nullptr) {
            return lines;
        }
        view->SaveToFile(0);
        std::ifstream saved(platform::ResolvePath(platform::UserDataFolder() + "\\ChatHistory\\ChatView.txt"));
        for (std::string line; std::getline(saved, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    bool ChatShows(const std::string& text) {
        for (const std::string& line : ChatLines()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // A person at the room's own dialogs, from inside their loops: the verification code is typed
    // and confirmed, a server's box gets its first button pressed.
    void StartTypist() {
        m_hTypist = test::CreateTestWindow(0, 0, 0, 10, 10);
        test::MessageLog::Instance().SetHandler(m_hTypist, [](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
            if (message != WM_TIMER) {
                return false;
            }
            if (HWND code = FindWindow(nullptr, "验证码"); code != nullptr && IsWindowVisible(code)) {
                SetWindowText(GetDlgItem(code, IDC_VCODE_EDIT), "8888");
                PostMessage(code, WM_COMMAND, IDOK, 0);
            }
            if (HWND box = FindWindow(nullptr, "提示"); box != nullptr && IsWindowVisible(box)) {
                if (HWND button = GetDlgItem(box, IDC_MSGBOX_FIRST_BUTTON); button != nullptr) {
                    PostMessage(box, WM_COMMAND, MAKEWPARAM(IDC_MSGBOX_FIRST_BUTTON, BN_CLICKED),
                                reinterpret_cast<LPARAM>(button));
                }
            }
            result = 0;
            return true;
        });
        SetTimer(m_hTypist, 1, 20, nullptr);
    }
    void TearDown() override {
        if (m_hTypist != nullptr) {
            DestroyWindow(m_hTypist);
        }
        RoomWindowFixture::TearDown();
    }
    HWND m_hTypist = nullptr;
    bool BoxShown(const std::string& text) {
        for (const std::string& box : m_Boxes) {
            if (box == text) {
                return true;
            }
        }
        return false;
    }
    int Received(const std::string& command, std::string* payload = nullptr) {
        return m_Server->Received(command, payload);
    }
    bool Closed() const { return !m_Owner.m_Closed.empty(); }
};

struct MessageCase {
    const char* order;   // to the test room server
    int answer;          // the button the room's boxes get
    const char* effect;  // what the case shows
    std::function<bool()> done;
};

// Shown with every flag (notice, box, chat) and without the close flag.
constexpr char kSystemText[] = "系统维护通知：今晚十点停机。";

TEST_F(RoomMessagesTest, EveryServerMessageOfTheRoomHasItsEffectInTheRealRoom) {
    const MessageCase cases[] = {
        {"system message", IDOK, "a box and a chat line",
         [this] { return BoxShown(kSystemText) && ChatShows(kSystemText) && !Closed(); }},
        {"system messagechat", IDOK, "a chat line only", [this] { return ChatShows("系统聊天行"); }},
        {"system actionbox", 6, "the first button's page in the lobby view",
         [this] {
             return BoxShown(kSystemText) && !m_Owner.m_Pages.empty() &&
                    m_Owner.m_Pages.back() == "http://127.0.0.1/a.htm";
         }},
        {"system question", IDYES, "the answer yes goes back",
         [this] {
             std::string answer;
             return BoxShown("是否继续？") && Received("200/12", &answer) == 1 && answer == "0b0000000c00000001";
         }},
        {"system update", IDOK, "the update notice for the owner",
         [this] {
             return !m_Owner.m_Updates.empty() && m_Owner.m_Updates.back() == "http://127.0.0.1/update/setup.exe";
         }},
        {"system notice1", IDOK, "the room notice in the chat",
         [this] { return ChatShows("房间公告：欢迎！"); }},
        {"system notice3", IDOK, "the chat text in the chat", [this] { return ChatShows("聊天"); }},
        {"system notice4", IDOK, "the notice's page in the lobby view",
         [this] {
             return !m_Owner.m_Pages.empty() && m_Owner.m_Pages.back() == "http://127.0.0.1/notice.htm";
         }},
        {"system admincheck", IDOK, "the check's success", [this] { return BoxShown("网管认证成功"); }},
        {"system adminfail", IDOK, "the check's failure", [this] { return BoxShown("网管认证失败"); }},
        {"system admintext", IDOK, "the administrator's line", [this] { return ChatShows("管理员消息"); }},
        {"system usertext", IDOK, "the line about a user",
         [this] { return ChatShows("玩家0,") && ChatShows("你好"); }},
        {"system rights", IDOK, "the own rights",
         [this] { return m_pRoom->GetContext().pOwnUser->m_dwRight == 0x60u; }},
        {"system chat", IDOK, "the player's line, his markup as text",
         [this] { return ChatShows("说:<i>大家好</i>"); }},
        {"system verify", IDOK, "the typed code goes back",
         [this] {
             std::string reply;
             return Received("152/78", &reply) == 1 && reply.substr(0, 8) == "38383838";
         }},
        {"system verify2", IDOK, "the typed code and the key go back",
         [this] {
             std::string reply;
             return Received("152/98", &reply) == 1 && reply.substr(0, 8) == "38383838" && reply.substr(32) == "ed5e0000";
         }},
        {"enter 50001 来客", IDOK, "the new user in the room",
         [this] { return m_pRoom->GetUserManage().FindUserById(50001) != nullptr; }},
        {"leave 50001", IDOK, "the user gone",
         [this] { return m_pRoom->GetUserManage().FindUserById(50001) == nullptr; }},
        {"short 22 06ffffffff", IDOK, "the echoed probe sets the own delay",
         [this] { return m_pRoom->GetContext().pOwnUser->m_wNetDelay != 0; }},
        {"short 22 020102030405060708", IDOK, "the ping answered", [this] {
             std::string pong;
             return Received("short/22", &pong) >= 1 && pong == "030102030405060708";
         }},
        {"short 26 0102030405", IDOK, "the echo answered", [this] {
             std::string echo;
             return Received("short/26", &echo) == 1 && echo == "0202030400";
         }},
    };

    Enter();
    StartTypist();
    for (const MessageCase& c : cases) {
        m_nAnswer = c.answer;
        ASSERT_EQ(m_Server->Order(c.order), "OK") << c.order;
        EXPECT_TRUE(PumpUntil([&] { return c.done(); }, 5000)) << c.order << ": " << c.effect;
        EXPECT_EQ(m_pRoom->GetState(), ROOM_STATE_READY) << c.order;
    }
    EXPECT_FALSE(Closed());
    // The room's own lines for the user who came and went: nobody told without the option.
    EXPECT_FALSE(ChatShows("进来了"));
}

// The messages that end the room: its link is closed first, the chat says so, then the room closes
// itself through its owner; a box whose button asks for another server of the kind says so too.
TEST_F(RoomMessagesTest, ServerMessagesWithTheCloseFlagCloseTheRoom) {
    struct Case {
        const char* order;
        const char* box;
        bool reenter;
    };
    const Case cases[] = {
        {"system closing", "房间维护，请稍后再来", false},
        {"system timedclose", nullptr, false},
        {"system msgboxclose", nullptr, false},
        {"system msgboxkind", nullptr, true},
    };
    StartTypist();
    for (const Case& c : cases) {
        m_Boxes.clear();
        m_Owner.m_Closed.clear();
        m_Owner.m_Reentered.clear();
        m_nAnswer = IDOK;
        Enter({"--users", "4", "--tables", "4"});
        ASSERT_EQ(m_Server->Order(c.order), "OK");
        ASSERT_TRUE(PumpUntil([&] { return Closed(); }, 5000)) << c.order;
        EXPECT_FALSE(m_pRoom->IsWindowVisible()) << c.order;
        if (c.box != nullptr) {
            EXPECT_TRUE(BoxShown(c.box)) << c.order;
        }
        EXPECT_EQ(m_Owner.m_Reentered.size(), c.reenter ? 1u : 0u) << c.order;
        if (c.reenter) {
            EXPECT_EQ(m_Owner.m_Reentered[0], 11u) << "the room's game kind";
        }
        // No box about a broken link: the server closed it on purpose.
        for (const std::string& box : m_Boxes) {
            EXPECT_EQ(box.find("连接中断"), std::string::npos) << box;
        }
        m_pRoom.reset();
    }
}

// A system message whose length word disagrees with its length is dropped before anything shows.
TEST_F(RoomMessagesTest, ASystemMessageWithAWrongLengthWordShowsNothing) {
    Enter();
    ASSERT_EQ(m_Server->Order("send 200 1 0006ff00414243"), "OK");
    ASSERT_EQ(m_Server->Order("system messagechat"), "OK");
    ASSERT_TRUE(PumpUntil([&] { return ChatShows("系统聊天行"); }));
    EXPECT_TRUE(m_Boxes.empty());
    EXPECT_FALSE(ChatShows("ABC"));
}

// The real room's log-on: the portal token when the lobby holds one, else the password; the
// password-card texts after the success when both are set; a verification code asked before the
// room data, typed in its window and sent back with the server's key.
TEST_F(RoomMessagesTest, TheRoomLogsOnWithTokenOrPasswordCardsAndVerificationCodes) {
    struct Case {
        const char* token;
        const char* cards[2];
        const char* verify;
        const char* logon;
        int extras;
        const char* reply;
    };
    const Case cases[] = {
        {"", {"", ""}, "0", "150/2", 0, nullptr},
        {"TOKEN-20001", {"card-one", "card-two"}, "0", "150/3", 1, nullptr},
        {"", {"card-one", ""}, "1", "150/2", 0, "152/78"},
        {"TOKEN-20001", {"", ""}, "2", "150/3", 0, "152/98"},
    };
    StartTypist();
    for (const Case& c : cases) {
        tagLogonUserInfo& user = g_GlobalSettings.m_LogonUser;
        std::snprintf(user.szPortalAccount, sizeof(user.szPortalAccount), "%s", c.token);
        std::snprintf(user.szPasswordCard[0], sizeof(user.szPasswordCard[0]), "%s", c.cards[0]);
        std::snprintf(user.szPasswordCard[1], sizeof(user.szPasswordCard[1]), "%s", c.cards[1]);
        Enter({"--users", "4", "--tables", "4", "--verify", c.verify});
        EXPECT_EQ(Received(c.logon), 1) << c.logon;
        EXPECT_EQ(Received("150/4"), c.extras) << c.token;
        if (c.reply != nullptr) {
            EXPECT_EQ(Received(c.reply), 1) << c.reply;
        }
        m_pRoom.reset();
    }
    g_GlobalSettings.m_LogonUser.szPortalAccount[0] = 0;
}

// The room connects through the proxy of the lobby's log-on settings: a SOCKS5 proxy with a user
// and a password lets it in; with a wrong password no room opens.
TEST_F(RoomMessagesTest, TheRoomConnectsThroughTheLobbysSocksProxyWithAPassword) {
    ASSERT_EQ(access(kMicrosocks, X_OK), 0) << "microsocks is missing (tools/packages.txt)";
    const int port = test::FreeLoopbackPort();
    test::ChildProcess proxy({kMicrosocks, "-i", "127.0.0.1", "-p", std::to_string(port), "-u", "player", "-P", "socks-pw"});
    ASSERT_TRUE(test::WaitForListener(port));
    struct Case {
        const char* password;
        bool enters;
    };
    for (const Case c : {Case{"socks-pw", true}, Case{"wrong", false}}) {
        m_Owner.m_Closed.clear();
        m_Owner.m_Proxy = tagLogonProxy{5, "127.0.0.1", "player", c.password, static_cast<WORD>(port)};
        Open({"--users", "4", "--tables", "4"});
        if (c.enters) {
            EXPECT_TRUE(PumpUntil([&] { return m_pRoom->GetState() == ROOM_STATE_READY; })) << c.password;
        } else {
            EXPECT_TRUE(PumpUntil([&] { return Closed(); }, 15000)) << c.password;
            EXPECT_NE(m_pRoom->GetState(), ROOM_STATE_READY);
        }
        m_pRoom.reset();
    }
}

// The lobby's main window as far as rooms go: it deletes a closed room when the room's window has
// gone, as the real one does.
class CDeletingMainWindow : public CWnd {
public:
    explicit CDeletingMainWindow(std::unique_ptr<CRoomFormView>& room) : m_Room(room) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_ROOM_DELETE && reinterpret_cast<CRoomFormView*>(wParam) == m_Room.get()) {
            m_Room.reset();
            ++m_nDeleted;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::unique_ptr<CRoomFormView>& m_Room;
    int m_nDeleted = 0;
};

// A refusal box that the person leaves open while the server closes the room: the room closes,
// but neither its window nor the room itself goes before the box returned and its handler ended.
TEST_F(RoomMessagesTest, ARoomClosedWhileItsBoxIsOpenGoesOnlyAfterTheBox) {
    CWinApp app;
    CDeletingMainWindow main(m_pRoom);
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    app.m_pMainWnd = &main;
    Enter({"--users", "4", "--tables", "4"});
    bool closedDuringBox = false;
    bool windowDuringBox = false;
    platform::SetMessageBoxResponder([&](const platform::MessageBoxRequest& box) {
        m_Boxes.push_back(box.text);
        if (box.text == "您的逃跑率太高，有人不愿跟您同桌") {
            // The person reads the refusal for a while; the server closes the room meanwhile.
            EXPECT_EQ(m_Server->Order("system closing"), "OK");
            PumpUntil([&] { return Closed(); }, 5000);
            closedDuringBox = Closed();
            const DWORD start = GetTickCount();
            PumpUntil([&] { return GetTickCount() - start > 3000; }, 4000);
            windowDuringBox = m_pRoom != nullptr && m_pRoom->GetSafeHwnd() != nullptr;
        }
        return IDOK;
    });
    ASSERT_EQ(m_Server->Order("refuse 0x4020C00"), "OK");
    m_pRoom->GetSeatLogic().OnChairClick(1, 0, FALSE);
    ASSERT_TRUE(PumpUntil([&] { return main.m_nDeleted == 1; }, 8000));
    EXPECT_TRUE(closedDuringBox);
    EXPECT_TRUE(windowDuringBox) << "the window waited for the box";
    EXPECT_EQ(m_pRoom, nullptr);
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

} // namespace
