// The instant-messaging thread with its friend window, without the module and with the module's
// stand-in: the requests, the window's place and z-order, the keys, the chat and friend requests,
// and threads started and stopped back to back.
#include "lobby/services/FriendThread.h"
#include "components/YixModule/FriendPanel.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/logon/LogonWindow.h"
#include "lobby/logon/YixProxy.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/ControlWindow.h"
#include "platform/controls/ListBoxTypes.h"
#include "platform/display/Display.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"
#include "platform/sys/Profile.h"
#include "platform/user/Presenter.h"
#include "platform/user/User.h"
#include "platform/user/VirtualKeys.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolders.h"
#include "tests/support/TestWindow.h"
#include "tests/support/YixModuleNotes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// How long a wait for the friend thread may take before it counts as a hang: its first caption
// lays out text, and the font library's first set-up alone took seconds under the thread checker
// on a loaded machine.
constexpr int kThreadWaitMs = 30000;

class RecordingNotify : public IYixModuleNotify {
public:
    void OnLogonResult(int result) override { m_nLogon = result; }
    void OnStatusChange(int) override {}
    void OnNewMessage(WPARAM from, LPARAM) override { m_dwMessageFrom = static_cast<DWORD>(from); }
    void OnClubMessage(int, LPCSTR, LPCSTR, int) override {}
    void OnClubDeclaration(int, LPCSTR) override {}
    void OnEnterRoom(DWORD, DWORD, int) override {}
    void OnQuit(int) override {}
    std::atomic<int> m_nLogon{-1};
    std::atomic<DWORD> m_dwMessageFrom{0};
};

class FriendThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        platform::CopyGbk(g_GlobalSettings.m_szSkinFolder,
                          platform::ToWindowsPath(ZB_BIN_DIR "/Skin/Default"));
    }
    void TearDown() override { Stop(); }

    // Starts a thread and waits for its friend window.
    void Start(bool withModule, const tagYixProxyInfo& proxy = {}) {
        // The module loads from the program folder: the build's, or an empty one.
        platform::SetProgramFolderForTest(withModule ? "" : m_Folders.Linux("program"));
        m_pThread = std::make_unique<CFriendThread>(20001, "secret", &m_Notify, proxy);
        ASSERT_TRUE(m_pThread->CreateThread());
        ASSERT_TRUE(test::PumpUntil([&] { return m_pThread->GetFriendWindow() != nullptr; }, 10000));
        m_hWindow = m_pThread->GetFriendWindow();
    }
    void Stop() {
        if (m_pThread) {
            m_pThread->PostThreadMessage(WM_QUIT, 0, 0);
            m_pThread->Join();
            EXPECT_TRUE(m_pThread->HasEnded());
            m_pThread.reset();
        }
    }
    RECT WindowRect() const {
        RECT rect{};
        ::GetWindowRect(m_hWindow, &rect);
        return rect;
    }
    std::string Seen(const char* key) const { return m_Notes.Seen(key); }
    // The stand-in module's panel in a friend window, and the texts of one of its lists.
    static HWND PanelOf(HWND friendWindow) {
        return ::FindWindowEx(friendWindow, nullptr, "YixFriendPanel", nullptr);
    }
    static std::vector<std::string> Rows(HWND panel, int id) {
        std::vector<std::string> texts;
        const HWND list = ::GetDlgItem(panel, id);
        for (LRESULT row = 0; row < ::SendMessage(list, LB_GETCOUNT, 0, 0); ++row) {
            char text[128]{};
            ::SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
            texts.emplace_back(text);
        }
        return texts;
    }

    test::TempFolders m_Folders;
    test::YixModuleNotes m_Notes{m_Folders.Linux("yix-notes.ini")};
    RecordingNotify m_Notify;
    std::unique_ptr<CFriendThread> m_pThread;
    HWND m_hWindow = nullptr;
};

// The lobby view's proxy as the module's record: the kinds, the cuts of the three texts, and no
// proxy (or one without a host) as the unused record.
TEST(YixProxyTest, TheLobbyViewsProxyBecomesTheModulesRecord) {
    struct Case {
        int type;
        std::string host;
        std::string user;
        std::string password;
        DWORD use, kind;
    };
    const Case cases[] = {
        {5, "127.0.0.1", "ann", "pw", 1, 5},
        {4, "proxy.example", "", "", 1, 4},
        {0, "127.0.0.1", "ann", "pw", 0, 0},
        {5, "", "ann", "pw", 0, 0},
    };
    for (const Case& c : cases) {
        tagLogonProxy proxy;
        proxy.nProxyType = c.type;
        proxy.strHost = c.host;
        proxy.strUserName = c.user;
        proxy.strPassword = c.password;
        proxy.wPort = 1080;
        const tagYixProxyInfo info = MakeYixProxyInfo(proxy);
        EXPECT_EQ(info.dwUseProxy, c.use) << c.type << " " << c.host;
        EXPECT_EQ(info.dwProxyType, c.kind);
        EXPECT_EQ(info.dwProxyPort, c.use != 0 ? 1080u : 0u);
        EXPECT_STREQ(info.szProxyServer, c.use != 0 ? c.host.c_str() : "");
        EXPECT_STREQ(info.szProxyUser, c.use != 0 ? c.user.c_str() : "");
        EXPECT_STREQ(info.szProxyPassword, c.use != 0 ? c.password.c_str() : "");
    }
    // Longer texts are cut to the fields, a Chinese user name at a whole character.
    tagLogonProxy longer;
    longer.nProxyType = 5;
    longer.strHost = std::string(80, 'h');
    longer.strUserName = std::string(62, 'u') + "张";
    longer.strPassword = std::string(40, 'p');
    const tagYixProxyInfo cut = MakeYixProxyInfo(longer);
    EXPECT_EQ(std::string(cut.szProxyServer), std::string(63, 'h'));
    EXPECT_EQ(std::string(cut.szProxyUser), std::string(62, 'u'));
    EXPECT_EQ(std::string(cut.szProxyPassword), std::string(31, 'p'));
}

TEST_F(FriendThreadTest, WithoutTheModuleTheWindowObeysAndTheModuleRequestsAreDropped) {
    Start(false);
    EXPECT_EQ(m_pThread->GetModule(), nullptr);
    EXPECT_FALSE(m_pThread->CallModule([](IYixModuleCtrl&) { ADD_FAILURE() << "no module to call"; }));
    EXPECT_FALSE(::IsWindowVisible(m_hWindow));
    const RECT start = WindowRect();
    EXPECT_EQ(start.right - start.left, 0) << "sizeless until placed";

    ASSERT_TRUE(m_pThread->PostRequest(WM_FRIEND_MOVE, (700u << 16) | 1000u, 1));
    ASSERT_TRUE(test::PumpUntil([&] { return WindowRect().left == 800; }, kThreadWaitMs));
    EXPECT_EQ(WindowRect().top, 410);
    EXPECT_EQ(WindowRect().right - WindowRect().left, 200);
    EXPECT_EQ(WindowRect().bottom - WindowRect().top, 500);

    // A point left of and above the first screen is negative, not 65000-odd.
    const WPARAM negative = (static_cast<WPARAM>(static_cast<WORD>(-10)) << 16) | static_cast<WORD>(-50);
    ASSERT_TRUE(m_pThread->PostRequest(WM_FRIEND_MOVE, negative, 1));
    ASSERT_TRUE(test::PumpUntil([&] { return WindowRect().left == -250; }, kThreadWaitMs));
    EXPECT_EQ(WindowRect().top, -300);

    ASSERT_TRUE(m_pThread->PostRequest(WM_FRIEND_SHOW, 3, 0));
    ASSERT_TRUE(m_pThread->PostRequest(WM_FRIEND_OPEN_CHAT, 7001, 0));
    ASSERT_TRUE(m_pThread->PostRequest(WM_FRIEND_SHOW_MESSAGE, 0, 0));
    ASSERT_TRUE(m_pThread->PostRequest(WM_FRIEND_SHOW, 5, 0));
    ASSERT_TRUE(test::PumpUntil([&] { return ::IsWindowVisible(m_hWindow) != FALSE; }, kThreadWaitMs));
    EXPECT_NE(::GetWindowLong(m_hWindow, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    // Escape never closes it.
    ::PostMessage(m_hWindow, WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(m_pThread->PostRequest(WM_FRIEND_SHOW, 0, 0));
    ASSERT_TRUE(test::PumpUntil([&] { return ::IsWindowVisible(m_hWindow) == FALSE; }, kThreadWaitMs));
    EXPECT_TRUE(::IsWindow(m_hWindow));
}

TEST_F(FriendThreadTest, TheModuleGetsTheChatWithItsNameTheRequestsAndTheEnterKey) {
    tagYixProxyInfo proxy{};
    proxy.dwUseProxy = 1;
    proxy.dwProxyType = 5;
    proxy.dwProxyPort = 1080;
    std::strcpy(proxy.szProxyServer, "127.0.0.1");
    std::strcpy(proxy.szProxyPassword, "proxy secret");
    Start(true, proxy);
    ASSERT_TRUE(test::PumpUntil([&] { return m_Notify.m_nLogon.load() == 0; }, 10000));
    ASSERT_NE(m_pThread->GetModule(), nullptr);
    EXPECT_EQ(Seen("Logon"), "20001");
    EXPECT_EQ(Seen("Proxy"), "1,5,1080,127.0.0.1,0") << "the proxy record, and the log-on key as password";

    ASSERT_TRUE(m_pThread->PostOpenChat(7002, "小黑"));
    ASSERT_TRUE(m_pThread->PostOpenChat(7001, "阿明"));
    ASSERT_TRUE(test::PumpUntil([&] { return Seen("OpenChat") == "7001,阿明"; }, kThreadWaitMs));
    EXPECT_TRUE(m_pThread->CallModule([](IYixModuleCtrl& module) { module.AddFriend(7003, 0, "一起玩"); }));
    EXPECT_EQ(Seen("AddFriend"), "7003,一起玩");

    ASSERT_TRUE(m_pThread->PostRequest(WM_FRIEND_SHOW_MESSAGE, 0, 0));
    ASSERT_TRUE(test::PumpUntil([&] { return Seen("Waiting") == "1"; }, kThreadWaitMs));
    ASSERT_TRUE(m_pThread->PostRequest(WM_FRIEND_MOVE, (700u << 16) | 1000u, 1));
    ASSERT_TRUE(test::PumpUntil([&] { return Seen("Move").rfind("0,-24,", 0) == 0; }, kThreadWaitMs));

    ASSERT_TRUE(m_pThread->PostRequest(WM_FRIEND_SHOW, 5, 0));
    ASSERT_TRUE(test::PumpUntil([&] { return ::IsWindowVisible(m_hWindow) != FALSE; }, kThreadWaitMs));
    ::PostMessage(m_hWindow, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(test::PumpUntil([&] { return Seen("Enter") == "1"; }, kThreadWaitMs));
    EXPECT_TRUE(::IsWindowVisible(m_hWindow)) << "Enter never reaches the dialog";
}

// A friend request reaches the other player as a request he can accept; once he does, each has the
// other in his list. A line for him waits in his hidden window, is announced, and the waiting
// message shows it. Neither the line nor the request is written into the player's folder.
TEST_F(FriendThreadTest, AFriendRequestIsAcceptedAndAWaitingLineShowsThroughTheIMServer) {
    test::ChildProcess server({ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tools/im_server/im_server.py",
                               "--name", "20001=阿明", "--name", "20002=小黑"});
    int port = 0;
    ASSERT_EQ(std::sscanf(server.NextLine().c_str(), "PORT %d", &port), 1);
    std::ofstream(platform::ResolvePath(platform::UserDataFolder() + "\\YixModule.ini"))
        << "[Server]\nPort=" << port << "\n[Chat]\nLine=你好，来一局\n[Names]\n20001=阿明\n20002=小黑\n";
    Start(true);
    RecordingNotify otherNotify;
    platform::SetProgramFolderForTest("");
    CFriendThread other(20002, "secret", &otherNotify);
    ASSERT_TRUE(other.CreateThread());
    EXPECT_TRUE(server.WaitLine("- LOGON 20001", nullptr, 20000));
    EXPECT_TRUE(server.WaitLine("- LOGON 20002", nullptr, 20000));
    ASSERT_TRUE(test::PumpUntil([&] { return other.GetFriendWindow() != nullptr; }, kThreadWaitMs));
    const HWND mine = PanelOf(m_hWindow);
    const HWND theirs = PanelOf(other.GetFriendWindow());
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);

    EXPECT_TRUE(m_pThread->CallModule([](IYixModuleCtrl& module) { module.AddFriend(20002, 0, "一起玩"); }));
    EXPECT_TRUE(server.WaitLine("20001 ADDFRIEND 20002 一起玩", nullptr, 10000));
    const std::vector<std::string> request{"★ 阿明 请求加为好友：一起玩 (双击接受)"};
    ASSERT_TRUE(test::PumpUntil([&] { return Rows(theirs, IDC_YIX_LIST) == request; }, 10000))
        << Rows(theirs, IDC_YIX_LIST).size();
    // He double-clicks the request: both become friends, each on the other's list.
    ::SendMessage(::GetDlgItem(theirs, IDC_YIX_LIST), LB_SETCURSEL, 0, 0);
    ::SendMessage(theirs, WM_COMMAND, MAKEWPARAM(IDC_YIX_LIST, LBN_DBLCLK), 0);
    EXPECT_TRUE(server.WaitLine("20002 ACCEPT 20001", nullptr, 10000));
    EXPECT_TRUE(test::PumpUntil(
        [&] { return Rows(theirs, IDC_YIX_LIST) == std::vector<std::string>{"● 阿明 (在线)"}; }, 10000));
    EXPECT_TRUE(test::PumpUntil(
        [&] { return Rows(mine, IDC_YIX_LIST) == std::vector<std::string>{"● 小黑 (在线)"}; }, 10000));
    EXPECT_TRUE(m_pThread->CallModule([](IYixModuleCtrl& module) { EXPECT_TRUE(module.IsFriend(20002)); }));
    EXPECT_TRUE(other.CallModule([](IYixModuleCtrl& module) { EXPECT_TRUE(module.IsFriend(20001)); }));

    // A line for him: announced, waiting in his hidden window until the waiting message shows it.
    ASSERT_TRUE(m_pThread->PostOpenChat(20002, "小黑"));
    EXPECT_TRUE(server.WaitLine("20001 CHAT 20002 你好，来一局", nullptr, 10000));
    EXPECT_TRUE(test::PumpUntil([&] { return otherNotify.m_dwMessageFrom.load() == 20001; }, 10000));
    EXPECT_FALSE(::IsWindowVisible(other.GetFriendWindow()));
    ASSERT_TRUE(other.PostRequest(WM_FRIEND_SHOW_MESSAGE, 0, 0));
    EXPECT_TRUE(test::PumpUntil([&] { return ::IsWindowVisible(other.GetFriendWindow()) != FALSE; }, 10000));
    EXPECT_EQ(Rows(theirs, IDC_YIX_HISTORY), std::vector<std::string>{"阿明：你好，来一局"});
    char title[64]{};
    ::GetWindowText(::GetDlgItem(theirs, IDC_YIX_CHAT_TITLE), title, sizeof title);
    EXPECT_STREQ(title, "与 阿明 聊天");
    other.PostThreadMessage(WM_QUIT, 0, 0);
    other.Join();

    // Nothing of the line or the request's note went into the player's folder (but for the settings
    // this test wrote there).
    for (const auto& entry :
         std::filesystem::directory_iterator(platform::ResolvePath(platform::UserDataFolder()))) {
        if (entry.path().filename() == "YixModule.ini") {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find("来一局"), std::string::npos) << entry.path();
        EXPECT_EQ(bytes.find("一起玩"), std::string::npos) << entry.path();
    }
}

// The module's window in the friend window: the server's lists with their on-line state, and a
// conversation opened by a double-click whose typed line reaches the other player's window.
TEST_F(FriendThreadTest, TheFriendWindowListsTheServersFriendsAndCarriesAConversation) {
    test::ChildProcess server({ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tools/im_server/im_server.py",
                               "--friend", "20001:20002", "--friend", "20001:30007", "--friend",
                               "20002:20001", "--black", "20001:30005", "--name", "20001=阿明", "--name",
                               "20002=小黑", "--name", "30007=老王"});
    int port = 0;
    ASSERT_EQ(std::sscanf(server.NextLine().c_str(), "PORT %d", &port), 1);
    std::ofstream(platform::ResolvePath(platform::UserDataFolder() + "\\YixModule.ini"))
        << "[Server]\nPort=" << port << "\n";
    platform::SetProgramFolderForTest("");
    RecordingNotify otherNotify;
    CFriendThread other(20002, "secret", &otherNotify);
    ASSERT_TRUE(other.CreateThread());
    EXPECT_TRUE(server.WaitLine("- LOGON 20002", nullptr, 20000));
    Start(true);
    EXPECT_TRUE(server.WaitLine("- LOGON 20001", nullptr, 20000));
    ASSERT_TRUE(m_pThread->PostRequest(WM_FRIEND_MOVE, (700u << 16) | 1000u, 1));
    const auto panelOf = &FriendThreadTest::PanelOf;
    const auto rows = &FriendThreadTest::Rows;
    const HWND mine = panelOf(m_hWindow);
    ASSERT_NE(mine, nullptr);
    const std::vector<std::string> expected{"● 小黑 (在线)", "○ 老王 (离线)", "—— 黑名单 ——", "  30005"};
    EXPECT_TRUE(test::PumpUntil([&] { return rows(mine, IDC_YIX_LIST) == expected; }, 10000))
        << rows(mine, IDC_YIX_LIST).size();
    EXPECT_TRUE(m_pThread->CallModule([](IYixModuleCtrl& module) {
        EXPECT_TRUE(module.IsFriend(30007)) << "the server's list, not the settings'";
    }));
    // A double-click on 小黑, a line typed and sent.
    ::SendMessage(::GetDlgItem(mine, IDC_YIX_LIST), LB_SETCURSEL, 0, 0);
    ::SendMessage(mine, WM_COMMAND, MAKEWPARAM(IDC_YIX_LIST, LBN_DBLCLK), 0);
    char title[64]{};
    ::GetWindowText(::GetDlgItem(mine, IDC_YIX_CHAT_TITLE), title, sizeof title);
    EXPECT_STREQ(title, "与 小黑 聊天");
    ::SetWindowText(::GetDlgItem(mine, IDC_YIX_INPUT), "今晚来一局？");
    ::SendMessage(mine, WM_COMMAND, MAKEWPARAM(IDC_YIX_SEND, BN_CLICKED), 0);
    EXPECT_TRUE(server.WaitLine("20001 CHAT 20002 今晚来一局？", nullptr, 10000));
    EXPECT_EQ(rows(mine, IDC_YIX_HISTORY), std::vector<std::string>{"我：今晚来一局？"});
    // The other player's window opens the conversation with the line under the sender's name.
    const HWND theirs = panelOf(other.GetFriendWindow());
    ASSERT_NE(theirs, nullptr);
    EXPECT_TRUE(test::PumpUntil(
        [&] { return rows(theirs, IDC_YIX_HISTORY) == std::vector<std::string>{"阿明：今晚来一局？"}; },
        10000));
    // The other player goes: his friend sees him off line.
    other.PostThreadMessage(WM_QUIT, 0, 0);
    other.Join();
    EXPECT_TRUE(test::PumpUntil(
        [&] { return !rows(mine, IDC_YIX_LIST).empty() && rows(mine, IDC_YIX_LIST)[0] == "○ 小黑 (离线)"; },
        10000));
}

// A friend's line opens the conversation in a friend window that is hidden: the lobby keeps the
// keys meanwhile, and once the window shows, a plain click into the box gives them to it.
TEST_F(FriendThreadTest, AConversationAFriendsLineOpenedTakesTheKeysOfAClickIntoItsBox) {
    test::ChildProcess server({ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tools/im_server/im_server.py",
                               "--friend", "20001:20002", "--friend", "20002:20001", "--name", "20001=阿明",
                               "--name", "20002=小黑"});
    int port = 0;
    ASSERT_EQ(std::sscanf(server.NextLine().c_str(), "PORT %d", &port), 1);
    std::ofstream(platform::ResolvePath(platform::UserDataFolder() + "\\YixModule.ini"))
        << "[Server]\nPort=" << port << "\n";
    // The lobby's window, active with the keys in a box of its own.
    platform::EnsureControlClasses();
    const HWND lobby = test::CreateTestWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    const HWND lobbyBox = ::CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 22, lobby,
                                           nullptr, nullptr, nullptr);
    ::SetFocus(lobbyBox);
    ASSERT_NE(lobbyBox, nullptr);
    ASSERT_EQ(::GetFocus(), lobbyBox);
    platform::SetProgramFolderForTest("");
    RecordingNotify otherNotify;
    CFriendThread other(20002, "secret", &otherNotify);
    ASSERT_TRUE(other.CreateThread());
    EXPECT_TRUE(server.WaitLine("- LOGON 20002", nullptr, 20000));
    ASSERT_TRUE(test::PumpUntil([&] { return other.GetFriendWindow() != nullptr; }, 10000));
    Start(true);
    EXPECT_TRUE(server.WaitLine("- LOGON 20001", nullptr, 20000));
    const HWND mine = ::FindWindowEx(m_hWindow, nullptr, "YixFriendPanel", nullptr);
    const HWND friendWindow = other.GetFriendWindow();
    const HWND theirs = ::FindWindowEx(friendWindow, nullptr, "YixFriendPanel", nullptr);
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    ASSERT_TRUE(m_pThread->PostOpenChat(20002, "小黑"));
    // The open is posted to the friend thread: the line is typed once the conversation is there.
    char title[64]{};
    ASSERT_TRUE(test::PumpUntil(
        [&] {
            ::GetWindowText(::GetDlgItem(mine, IDC_YIX_CHAT_TITLE), title, sizeof title);
            return std::string(title).find("小黑") != std::string::npos;
        },
        10000));
    ::SetWindowText(::GetDlgItem(mine, IDC_YIX_INPUT), "在吗");
    ::SendMessage(mine, WM_COMMAND, MAKEWPARAM(IDC_YIX_SEND, BN_CLICKED), 0);
    EXPECT_TRUE(server.WaitLine("20001 CHAT 20002 在吗", nullptr, 10000));
    EXPECT_TRUE(test::PumpUntil(
        [&] {
            ::GetWindowText(::GetDlgItem(theirs, IDC_YIX_CHAT_TITLE), title, sizeof title);
            return std::string(title) == "与 阿明 聊天";
        },
        10000))
        << title;
    test::PumpUntil([] { return false; }, 300);
    EXPECT_EQ(::GetActiveWindow(), lobby) << "a hidden window took the activation";
    EXPECT_EQ(::GetFocus(), lobbyBox) << "a hidden window took the keys";

    // The player shows his friend window and clicks into the box once.
    ASSERT_TRUE(other.PostRequest(WM_FRIEND_MOVE, (600u << 16) | 900u, 1));
    ASSERT_TRUE(other.PostRequest(WM_FRIEND_SHOW, 5, 0));
    ASSERT_TRUE(test::PumpUntil([&] { return ::IsWindowVisible(friendWindow) != FALSE; }, 10000));
    const HWND box = ::GetDlgItem(theirs, IDC_YIX_INPUT);
    RECT rect{};
    ::GetWindowRect(box, &rect);
    const POINT at{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    platform::user::InjectMouse(WM_MOUSEMOVE, at);
    platform::user::InjectMouse(WM_LBUTTONDOWN, at);
    platform::user::InjectMouse(WM_LBUTTONUP, at);
    EXPECT_TRUE(test::PumpUntil([&] { return ::GetFocus() == box; }, 5000))
        << "the click left the keys elsewhere";
    platform::user::InjectText("好的");
    platform::user::InjectKey(VK_RETURN, true);
    platform::user::InjectKey(VK_RETURN, false);
    EXPECT_TRUE(server.WaitLine("20002 CHAT 20001 好的", nullptr, 10000));
    // Its hidden window hands the activation back to the lobby's, on this thread: pumped meanwhile.
    other.PostThreadMessage(WM_QUIT, 0, 0);
    EXPECT_TRUE(test::PumpUntil([&] { return other.HasEnded(); }, 10000));
    other.Join();
    ::DestroyWindow(lobby);
}

TEST_F(FriendThreadTest, ThreadsStartAndStopBackToBack) {
    for (int round = 0; round < 3; ++round) {
        platform::SetProgramFolderForTest("");
        auto first = std::make_unique<CFriendThread>(20001, "secret", &m_Notify);
        auto second = std::make_unique<CFriendThread>(20001, "secret", &m_Notify);
        ASSERT_TRUE(first->CreateThread());
        first->PostThreadMessage(WM_QUIT, 0, 0);
        ASSERT_TRUE(second->CreateThread());
        second->PostThreadMessage(WM_QUIT, 0, 0);
        first->Join();
        second->Join();
        EXPECT_TRUE(first->HasEnded());
        EXPECT_TRUE(second->HasEnded());
    }
}

} // namespace
