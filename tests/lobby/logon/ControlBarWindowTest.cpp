// The control bar's window on the headless display: it makes the lobby view and docks the
// navigation bar on it, lays its button row out, shows the logged-on user, runs the instant-
// messaging thread against the stand-in module (whose callbacks come from a thread of its own), and
// shows the mission tip once a day.

#include "lobby/bar/ControlBarLayout.h"
#include "lobby/bar/DlgControlBar.h"
#include "lobby/core/navigation/NavigationDlg.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/settings/LobbyStrings.h"
#include "lobby/logon/DlgGetMission.h"
#include "lobby/logon/LogonCodec.h"
#include "lobby/logon/PlaceFormView.h"
#include "lobby/logon/TreeKind.h"
#include "lobby/logon/TreeServer.h"
#include "lobby/room/DlgTalkBar.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/services/ConnectionRecords.h"
#include "lobby/services/DlgFirendManage.h"
#include "lobby/services/DlgGlobalMessage.h"
#include "lobby/services/DlgMessage.h"
#include "lobby/services/DlgSafeBox.h"
#include "lobby/services/DlgTransfer.h"
#include "lobby/services/FriendThread.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/controls/MenuApi.h"
#include "platform/display/Display.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Profile.h"
#include "platform/user/WindowShape.h"
#include "tests/lobby/core/LobbyFixture.h"
#include "tests/lobby/room/TestRoomServer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestWindow.h"
#include "tests/support/WindowLayout.h"
#include "tests/support/YixModuleNotes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

class ControlBarWindowTest : public test::lobby::LobbyFixture {
protected:
    void SetUp() override {
        // The components load from the program folder the build fills.
        platform::SetProgramFolderForTest("");
        platform::display::InstallPresenter();
        platform::CopyGbk(g_GlobalSettings.m_szDataFolder, m_folders.Windows("data") + "\\");
        platform::CopyGbk(g_GlobalSettings.m_szSkinFolder,
                          platform::ToWindowsPath(ZB_BIN_DIR "/Skin/Default"));
        ASSERT_TRUE(
            m_Main.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 700, nullptr, nullptr));
        ASSERT_TRUE(m_Navigation.Create(&m_Main));
        ASSERT_TRUE(m_Bar.CreateBar(&m_Main, &m_Navigation));
        m_Bar.SetWindowPos(nullptr, 0, 0, 1024, 64, SWP_NOZORDER);
        m_Bar.SetViewRect(RECT{0, 64, 1024, 700});
        m_Bar.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        m_Bar.StopYixThread();
        m_Bar.DestroyWindow();
        m_Navigation.DestroyWindow();
        m_Main.DestroyWindow();
        g_GlobalSettings.m_LogonUser = {};
        g_GlobalSettings.m_szDataFolder[0] = 0;
        g_GlobalSettings.m_szProgramFolder[0] = 0;
    }
    RECT ItemRect(int id) {
        RECT rect{};
        m_Bar.GetDlgItem(id)->GetWindowRect(&rect);
        m_Bar.ScreenToClient(&rect);
        return rect;
    }
    std::string Seen(const char* key) { return m_Notes.Seen(key); }
    void WriteModuleSettings(const std::string& text) {
        std::ofstream(platform::ResolvePath(platform::UserDataFolder() + "\\YixModule.ini")) << text;
    }

    test::YixModuleNotes m_Notes{m_folders.Linux("yix-notes.ini")};
    CWnd m_Main;
    CNavigationDlg m_Navigation;
    CDlgControlBar m_Bar;
};

TEST_F(ControlBarWindowTest, MakesTheLobbyViewAndLaysItsRowOut) {
    EXPECT_EQ(g_pControlBar, &m_Bar);
    ASSERT_NE(m_Bar.GetPlaceView(), nullptr);
    EXPECT_EQ(m_Bar.GetCurrentView(), m_Bar.GetPlaceView());
    EXPECT_EQ(m_Bar.GetCurrentTab(), 255);
    EXPECT_EQ(m_Bar.GetRoomCount(), 0u);
    EXPECT_FALSE(m_Bar.IsLoggedOn());
    // The page lies below the bar; the navigation bar docks on it.
    RECT page{};
    m_Bar.GetPlaceView()->GetWindowRect(&page);
    m_Main.ScreenToClient(&page);
    EXPECT_EQ(page.top, 64);
    EXPECT_EQ(page.right, 1024);
    EXPECT_EQ(m_Navigation.GetParent(), m_Bar.GetPlaceView());
    // The seven buttons of the row at the formula's places; on the lobby page the quit button of
    // the lobby shows, the props button does not.
    const int row[] = {IDC_CB_WEB1, IDC_CB_WEB2,        IDC_CB_WEB3,      IDC_CB_WEB4,
                       IDC_CB_WEB5, IDC_CB_SWITCH_USER, IDC_CB_QUIT_LOBBY};
    const int width = ItemRect(IDC_CB_QUIT_LOBBY).right - ItemRect(IDC_CB_QUIT_LOBBY).left;
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(ItemRect(row[i]).left, ControlBarButtonX(1024, width, i)) << i;
    }
    EXPECT_TRUE(m_Bar.GetDlgItem(IDC_CB_QUIT_LOBBY)->IsWindowVisible());
    EXPECT_FALSE(m_Bar.GetDlgItem(IDC_CB_PROPS)->IsWindowVisible());
    EXPECT_FALSE(m_Bar.GetDlgItem(IDC_CB_QUIT_ROOM)->IsWindowVisible());
    // No rooms: nothing to tell, nothing to close, and a late cancel does nothing.
    EXPECT_TRUE(m_Bar.NotifyRoomsHidden(TRUE));
    EXPECT_FALSE(m_Bar.CloseRoom(nullptr));
    EXPECT_EQ(m_Bar.SendMessage(WM_USER + 10), 0);
    EXPECT_EQ(m_Bar.CloseCurrentView(TRUE), 1); // not logged on: the main window is not closed
}

TEST_F(ControlBarWindowTest, ShowsTheLoggedOnUser) {
    tagLogonUserInfo& user = g_GlobalSettings.m_LogonUser;
    user.dwUserID = 20001;
    platform::CopyGbk(user.szAccount, "alice");
    user.nBaseGrowValue = 200;
    user.nUpgradeGrowValue = 50;
    m_Bar.SetLoggedOn(TRUE);
    EXPECT_TRUE(m_Bar.GetDlgItem(IDC_CB_MY_INFO)->IsWindowVisible());
    char text[32]{};
    m_Bar.GetDlgItemText(IDC_CB_USER_ID, text, sizeof(text));
    EXPECT_STREQ(text, "20001");
    m_Bar.GetDlgItemText(IDC_CB_USER_NAME, text, sizeof(text));
    EXPECT_STREQ(text, "alice");
    // The name (59,8)-(200,21) and the level (10,46)-(45,57) are drawn in white (smoothed) on the
    // bar's darker background.
    auto inkInUserArea = [this] {
        m_Bar.UpdateWindow();
        test::PumpPending();
        int ink = 0;
        for (const RECT& area : {RECT{59, 8, 200, 21}, RECT{10, 46, 45, 57}}) {
            for (int y = area.top; y < area.bottom; ++y) {
                for (int x = area.left; x < area.right; ++x) {
                    const COLORREF pixel = test::SurfacePixel(m_Main.m_hWnd, x, y);
                    ink += GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) > 420 ? 1 : 0;
                }
            }
        }
        return ink;
    };
    EXPECT_GT(inkInUserArea(), 20);
    // Logged out (the switch of user), the record still holds alice until the next log-on: the
    // bar shows none of her.
    m_Bar.SetLoggedOn(FALSE);
    EXPECT_FALSE(m_Bar.GetDlgItem(IDC_CB_MY_INFO)->IsWindowVisible());
    m_Bar.GetDlgItemText(IDC_CB_USER_NAME, text, sizeof(text));
    EXPECT_STREQ(text, "");
    EXPECT_EQ(inkInUserArea(), 0);
    EXPECT_EQ(CDlgControlBar::GetMemberClassText(20, 3), "Ambrix会员");
    EXPECT_EQ(CDlgControlBar::GetMemberClassText(30, 3), "3级经典会员");
    EXPECT_EQ(CDlgControlBar::GetMemberClassText(30, 0), "经典会员");
    EXPECT_EQ(CDlgControlBar::GetMemberClassText(10, 0), "");
}

// The ID field and its label have no brush of their own: the bar's picture shows under their
// yellow text, at first and after the field's text changes (the bar clips its children, so the
// platform paints the bar under them).
TEST_F(ControlBarWindowTest, TheIdFieldAndItsLabelShowTheBarsPictureUnderTheirText) {
    tagLogonUserInfo& user = g_GlobalSettings.m_LogonUser;
    user.dwUserID = 20001;
    platform::CopyGbk(user.szAccount, "alice");
    m_Bar.SetLoggedOn(TRUE);
    const RECT areas[] = {ItemRect(IDC_CB_USER_ID), ItemRect(IDC_CB_ID_LABEL)};
    const auto pixels = [this, &areas] {
        m_Bar.UpdateWindow();
        for (const int id : {IDC_CB_USER_ID, IDC_CB_ID_LABEL}) {
            m_Bar.GetDlgItem(id)->UpdateWindow();
        }
        test::PumpPending();
        std::vector<COLORREF> seen;
        for (const RECT& area : areas) {
            for (LONG y = area.top; y < area.bottom; ++y) {
                for (LONG x = area.left; x < area.right; ++x) {
                    seen.push_back(test::SurfacePixel(m_Main.m_hWnd, x, y));
                }
            }
        }
        return seen;
    };
    // Text in RGB(255,252,0), smoothed: its pixels lie between the picture's colour and the yellow.
    const auto towardYellow = [](COLORREF c, COLORREF under) {
        return GetRValue(c) >= GetRValue(under) && GetGValue(c) >= GetGValue(under) &&
               GetBValue(c) <= GetBValue(under);
    };
    const auto compare = [&](const std::vector<COLORREF>& shown, const std::vector<COLORREF>& bar, int& ink) {
        ink = 0;
        int other = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] != bar[i]) {
                ++(towardYellow(shown[i], bar[i]) ? ink : other);
            }
        }
        return other;
    };
    const std::vector<COLORREF> withText = pixels();
    for (const int id : {IDC_CB_USER_ID, IDC_CB_ID_LABEL}) {
        m_Bar.GetDlgItem(id)->ShowWindow(SW_HIDE);
    }
    const std::vector<COLORREF> bar = pixels();
    for (const int id : {IDC_CB_USER_ID, IDC_CB_ID_LABEL}) {
        m_Bar.GetDlgItem(id)->ShowWindow(SW_SHOW);
    }
    int ink = 0;
    EXPECT_EQ(compare(withText, bar, ink), 0) << "the bar's picture under the text, no fill";
    EXPECT_GT(ink, 20) << "\"ID:\" and the digits in yellow";
    const int before = ink;
    m_Bar.SetDlgItemText(IDC_CB_USER_ID, "7");
    m_Bar.GetDlgItem(IDC_CB_USER_ID)->UpdateWindow();
    test::PumpPending();
    EXPECT_EQ(compare(pixels(), bar, ink), 0);
    EXPECT_LT(ink, before) << "the old digits went";
    EXPECT_GT(ink, 0);
}

TEST_F(ControlBarWindowTest, InstantMessagingCallbacksComeFromTheModulesThread) {
    WriteModuleSettings("[Lists]\nFriends=11,12,13\nBlack=99\n[Club]\nSender=bob\nLine=hello\n");
    std::ofstream(m_folders.Linux("data/CorvaneRes.INI")) << "[YixOption]\nYix_FriendSort=1\n";
    g_GlobalSettings.m_LogonUser.dwUserID = 20001;
    g_GlobalSettings.m_LogonUser.nGrowValue = 77;
    m_Bar.StartYixThread();
    ASSERT_TRUE(m_Bar.IsYixThreadRunning());
    // The log-on answer arrives posted; timer 2 then reads the lists.
    EXPECT_TRUE(test::PumpUntil([&] { return m_Bar.IsYixOnline() != FALSE; }));
    EXPECT_TRUE(test::PumpUntil([&] { return m_Bar.IsInYixList(12, 0) != FALSE; }, 5000));
    EXPECT_TRUE(m_Bar.IsInYixList(99, 1));
    EXPECT_FALSE(m_Bar.IsInYixList(99, 0));
    EXPECT_FALSE(m_Bar.IsInYixList(0, 0));
    EXPECT_EQ(Seen("Logon"), "20001");
    EXPECT_EQ(Seen("Status"), "20001,0,0,0,0,0,0,77");
    // The marked players' store: the module's lists win over what is stored.
    g_FirendManage.Reset();
    ASSERT_TRUE(g_FirendManage.LoadConnectionFile());
    ASSERT_TRUE(g_FirendManage.SetConnection(12, "friend", 2, "stored unwelcome"));
    ASSERT_TRUE(g_FirendManage.SetConnection(99, "blocked", 1, "stored marked"));
    LPCSTR note = "stale";
    EXPECT_EQ(g_FirendManage.GetConnection(12, "friend", &note), 1);
    EXPECT_EQ(note, nullptr);
    EXPECT_EQ(g_FirendManage.GetConnection(99, "blocked", &note), 2);
    EXPECT_EQ(g_FirendManage.GetConnection(55, "nobody", &note), 0);
    g_FirendManage.Reset();
    // Requests go to the thread's friend window, which lays the module's window out in its own.
    EXPECT_TRUE(m_Bar.PostToYixThread(WM_FRIEND_SHOW, 5, 0));
    EXPECT_TRUE(m_Bar.PostToYixThread(WM_FRIEND_MOVE, (400u << 16) | 1000u, 1));
    EXPECT_TRUE(test::PumpUntil([&] { return Seen("Move").rfind("0,-", 0) == 0; }));
    m_Bar.StopYixThread(2000);
    EXPECT_FALSE(m_Bar.IsYixThreadRunning());
    EXPECT_FALSE(m_Bar.IsYixOnline());
    EXPECT_FALSE(m_Bar.PostToYixThread(WM_FRIEND_SHOW, 0, 0));
}

TEST_F(ControlBarWindowTest, AModuleSlowToStopIsLeftToEndByItselfWithANotice) {
    WriteModuleSettings("[Release]\nDelayMs=4000\n");
    g_GlobalSettings.m_LogonUser.dwUserID = 20001;
    m_Bar.StartYixThread();
    ASSERT_TRUE(test::PumpUntil([&] { return m_Bar.IsYixOnline() != FALSE; }));
    const DWORD start = GetTickCount();
    // The lobby's notice toast, as the program sets it up.
    CDlgGlobalMessage toast;
    g_GlobalSettings.SetNoticeToast(&toast);
    m_Bar.StopYixThread(200);
    EXPECT_LT(GetTickCount() - start, 3000u) << "the lobby waits no longer than its limit";
    EXPECT_FALSE(m_Bar.IsYixThreadRunning());
    EXPECT_EQ(toast.GetText(), "好友系统没有及时关闭，它将在后台结束。");
    EXPECT_EQ(toast.GetShowTime(), 5000u + 10000u);
    EXPECT_TRUE(test::PumpUntil([&] { return toast.m_hWnd != nullptr && toast.IsWindowVisible(); }))
        << "the notice shows";
    toast.ClearMessages();
    g_GlobalSettings.SetNoticeToast(nullptr);
    ASSERT_EQ(CDlgControlBar::AbandonedYixThreads().size(), 1u);
    // Once the module let go, the thread is joined and freed.
    EXPECT_TRUE(test::PumpUntil([&] { return CDlgControlBar::AbandonedYixThreads().empty(); }, 15000));
}

TEST_F(ControlBarWindowTest, ARefusedLogOnEndsTheThread) {
    WriteModuleSettings("[Logon]\nRefuse=1\n");
    m_Bar.StartYixThread();
    EXPECT_TRUE(test::PumpUntil([&] { return !m_Bar.IsYixThreadRunning(); }));
    EXPECT_FALSE(m_Bar.IsYixOnline());
}

TEST_F(ControlBarWindowTest, AStopWhoseWaitHearsTheModulesRefusalStopsOnce) {
    // The refusal arrives while the stop pumps messages and asks for a stop again: that one finds
    // no thread, and the first ends cleanly.
    WriteModuleSettings("[Logon]\nRefuse=1\n");
    for (int round = 0; round < 5; ++round) {
        m_Bar.StartYixThread();
        ASSERT_TRUE(m_Bar.IsYixThreadRunning());
        m_Bar.StopYixThread(2000);
        EXPECT_FALSE(m_Bar.IsYixThreadRunning()) << round;
        EXPECT_FALSE(m_Bar.IsYixOnline()) << round;
        test::PumpUntil([] { return false; }, 50);
    }
}

TEST_F(ControlBarWindowTest, TheMissionTipIsShapedTranslucentAndShownOnceADay) {
    tagMissionTip daily{1, "今天赢三局"};
    m_Bar.ShowMissionTip(&daily);
    CDlgGetMission* tip = m_Bar.GetMissionTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->IsWindowVisible());
    EXPECT_NE(tip->GetExStyle() & WS_EX_LAYERED, 0u);
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(tip->m_hWnd, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, MISSION_TIP_ALPHA);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(GetWindowRgn(tip->m_hWnd, region), ERROR);
    // The corner is outside the shape, the middle inside.
    EXPECT_FALSE(PtInRegion(region, 0, 0));
    EXPECT_TRUE(PtInRegion(region, 100, 80));
    DeleteObject(region);
    RECT at{};
    tip->GetWindowRect(&at);
    EXPECT_EQ(at.left, 260);
    EXPECT_EQ(at.top, 29);
    // The same day again: the record is taken, the window is not shown.
    tip->ShowWindow(SW_HIDE);
    tagMissionTip again{1, "第二条"};
    m_Bar.ShowMissionTip(&again);
    EXPECT_FALSE(tip->IsWindowVisible());
    EXPECT_STREQ(tip->GetMission().szText, "第二条");
    // Kind 2 shows while fewer than two rooms are open; no record shows.
    tagMissionTip rooms{2, "x"};
    m_Bar.ShowMissionTip(&rooms);
    EXPECT_TRUE(tip->IsWindowVisible());
    tip->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(tip->IsWindowVisible());
    m_Bar.ShowMissionTip(nullptr);
    EXPECT_TRUE(tip->IsWindowVisible());
    // A full-length text stays inside the record.
    tagMissionTip full{};
    full.cbKind = 2;
    std::memset(full.szText, 'a', sizeof(full.szText));
    tip->SetMission(&full);
    EXPECT_EQ(std::strlen(tip->GetMission().szText), sizeof(full.szText) - 1);
}

} // namespace

namespace {

CMD_LS_ServerItemEx RoomServerItem(int port, DWORD serverID, const char* name) {
    CMD_LS_ServerItemEx item{};
    const BYTE loopback[4] = {127, 0, 0, 1};
    std::memcpy(&item.ServerItem.dwServerAddr, loopback, 4);
    item.ServerItem.dwServerID = serverID;
    item.ServerItem.dwKindID = 11;
    item.ServerItem.dwServerPort = static_cast<DWORD>(port);
    item.ServerItem.wMaxCount = 500;
    std::strcpy(item.ServerItem.szServerName, name);
    std::strcpy(item.szModuleName, "Tictac");
    return item;
}

class ControlBarRoomsTest : public ControlBarWindowTest {
protected:
    static constexpr DWORD kFirstServerID = 0x1012D;
    void SetUp() override {
        ControlBarWindowTest::SetUp();
        ASSERT_TRUE(CSocketLine::StartSockets());
        std::strcpy(g_GlobalSettings.m_LogonUser.szLogonKey, "secret");
        g_GlobalSettings.m_LogonUser.dwUserID = 20001;
        platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& box) {
            m_Boxes.push_back(box.text);
            return m_nAnswer;
        });
        m_Server = std::make_unique<test::room::CTestRoomServer>(
            std::vector<std::string>{"--users", "8", "--tables", "4"});
        CMD_LS_KindItem kind{};
        kind.dwKindID = 11;
        std::strcpy(kind.szKindName, "井字棋");
        m_pKind = std::make_unique<CTreeKind>(kind, 0);
        const char* names[] = {"一区", "二区", "三区"};
        // Server ids above 0xFFFF: the bar compares them whole.
        for (DWORD i = 0; i < 3; ++i) {
            m_Servers.push_back(std::make_unique<CTreeServer>(
                RoomServerItem(m_Server->Port(), kFirstServerID + i, names[i]), 0, 0));
        }
    }
    void TearDown() override {
        platform::SetMessageBoxResponder({});
        ControlBarWindowTest::TearDown();
        // Closed rooms destroy their windows two seconds later; the main window would delete them.
        test::PumpUntil([] { return false; }, 2300);
        for (CRoomFormView* room : m_Closed) {
            if (CRoomFormView::IsValidRoom(room)) {
                delete room;
            }
        }
    }
    // Enters server i and waits until the room logged on and became a tab.
    bool Enter(size_t i) {
        const UINT before = m_Bar.GetRoomCount();
        m_Bar.EnterRoom(m_Servers[i].get(), m_pKind.get(), 0xFFFF, 255, 1, 2);
        return test::PumpUntil([&] { return m_Bar.GetRoomCount() == before + 1; }, 10000);
    }
    std::string Tabs() {
        std::string names;
        for (size_t i = 0; i < 4; ++i) {
            CRoomFormView* room = m_Bar.GetRoom(i);
            names += room != nullptr ? std::string(room->GetRoomName()) : std::string(".");
            names += ' ';
        }
        return names;
    }
    void Close(CRoomFormView* room) {
        m_Closed.push_back(room);
        EXPECT_TRUE(m_Bar.CloseRoom(room));
    }

    std::unique_ptr<test::room::CTestRoomServer> m_Server;
    std::unique_ptr<CTreeKind> m_pKind;
    std::vector<std::unique_ptr<CTreeServer>> m_Servers;
    std::vector<CRoomFormView*> m_Closed;
    std::vector<std::string> m_Boxes;
    int m_nAnswer = IDYES;
};

// The lobby's close while the own user plays at a table: the player is asked first, and a No
// leaves everything open.
TEST_F(ControlBarRoomsTest, QuittingWhileAGameIsPlayedAsksFirst) {
    m_Bar.EnterRoom(m_Servers[0].get(), m_pKind.get(), 0xFFFF, 255, 1, 2);
    ASSERT_TRUE(test::PumpUntil([&] { return m_Bar.GetRoomCount() == 1; }, 10000));
    CRoomFormView* room = m_Bar.GetRoom(0);
    ASSERT_TRUE(test::PumpUntil([&] { return room->GetContext().pOwnUser != nullptr; }, 10000));
    CUserItem* own = room->GetContext().pOwnUser;
    m_Boxes.clear();
    m_Bar.CloseCurrentView(TRUE);
    EXPECT_TRUE(m_Boxes.empty()) << "no game, no question";
    own->m_cbStatus = US_PLAYING; // as the room's status record of a started game sets it
    const std::string question = "您正在游戏中，退出游戏广场将结束游戏（按逃跑处理），确实要退出吗？";
    for (const int answer : {IDNO, IDYES}) {
        m_Boxes.clear();
        m_nAnswer = answer;
        const int result = m_Bar.CloseCurrentView(TRUE);
        EXPECT_EQ(m_Boxes, std::vector<std::string>{question}) << answer;
        // No: nothing closes; Yes: on to the close (which, not logged on here, stops there).
        EXPECT_EQ(result, answer == IDNO ? 0 : 1) << answer;
        EXPECT_EQ(m_Bar.GetRoomCount(), 1u);
    }
    m_nAnswer = IDYES;
}

TEST_F(ControlBarRoomsTest, RoomsBecomeTabsInTheirOrderAndClosingCompactsThem) {
    m_Bar.EnterRoom(m_Servers[0].get(), m_pKind.get(), 0xFFFF, 255, 1, 2);
    CDlgConnect& connectWindow = m_Bar.GetPlaceView()->GetConnectWindow();
    EXPECT_NE(connectWindow.m_hWnd, nullptr);
    EXPECT_EQ(g_pConnectOwner, &m_Bar);
    ASSERT_TRUE(test::PumpUntil([&] { return m_Bar.GetRoomCount() == 1; }, 10000));
    // The room is ready: its connecting window is gone, and the bar no longer owns it.
    EXPECT_EQ(connectWindow.m_hWnd, nullptr);
    EXPECT_EQ(g_pConnectOwner, nullptr);
    EXPECT_EQ(Tabs(), "一区 . . . ");
    EXPECT_EQ(m_Bar.GetCurrentTab(), 0);
    EXPECT_EQ(m_Bar.GetCurrentView(), m_Bar.GetRoom(0));
    EXPECT_TRUE(m_Bar.GetDlgItem(IDC_CB_QUIT_ROOM)->IsWindowVisible());
    EXPECT_FALSE(m_Bar.GetDlgItem(IDC_CB_QUIT_LOBBY)->IsWindowVisible());
    // The room's quit button stands right of the mission figure and clear of the button row.
    const RECT quit = ItemRect(IDC_CB_QUIT_ROOM);
    EXPECT_GE(quit.left, 270);
    EXPECT_LE(quit.right, ItemRect(IDC_CB_WEB1).left);
    ASSERT_TRUE(Enter(1));
    EXPECT_EQ(Tabs(), "一区 二区 . . ");
    EXPECT_EQ(m_Bar.GetCurrentTab(), 1);
    ASSERT_TRUE(Enter(2));
    EXPECT_EQ(Tabs(), "一区 二区 三区 . ") << "tabs keep the order the rooms were opened in";
    EXPECT_EQ(m_Bar.GetCurrentTab(), 2);
    // The navigation bar has a tab per room (shown wherever the current page docks it), given the
    // width of a room page's top.
    m_Navigation.MoveWindow(0, 0, 1024, 22);
    auto tabShown = [this](UINT id) {
        return (m_Navigation.GetDlgItem(static_cast<int>(id))->GetStyle() & WS_VISIBLE) != 0;
    };
    for (UINT id = IDC_NAV_ROOM0; id < IDC_NAV_ROOM0 + 3; ++id) {
        EXPECT_TRUE(tabShown(id)) << id;
    }
    EXPECT_FALSE(tabShown(IDC_NAV_ROOM0 + 3));
    // Three rooms of one game: each tab names its room.
    for (UINT i = 0; i < 3; ++i) {
        char caption[64]{};
        m_Navigation.GetDlgItem(static_cast<int>(IDC_NAV_ROOM0 + i))->GetWindowText(caption, sizeof(caption));
        EXPECT_STREQ(caption, m_Bar.GetRoom(i)->GetRoomName()) << i;
    }
    // Entering an open room's server shows that room.
    EXPECT_EQ(m_Bar.EnterServer(m_Servers[1].get(), m_pKind.get(), 0xFFFF, 255), 1);
    EXPECT_EQ(m_Bar.GetCurrentView(), m_Bar.FindRoomByServer(kFirstServerID + 1));
    EXPECT_EQ(m_Bar.GetRoomCount(), 3u);

    // A room tab's button makes it current through the bar's command.
    m_Navigation.SendMessage(WM_COMMAND, IDC_NAV_ROOM0 + 2, 0);
    test::PumpPending();
    EXPECT_EQ(m_Bar.GetCurrentTab(), 2);
    EXPECT_EQ(m_Bar.GetCurrentView(), m_Bar.GetRoom(2));
    // The lobby button brings the lobby page back and leaves the selected tab alone.
    m_Navigation.SendMessage(WM_COMMAND, IDC_NAV_LOBBY, 0);
    EXPECT_EQ(m_Bar.GetCurrentView(), m_Bar.GetPlaceView());
    EXPECT_EQ(m_Bar.GetCurrentTab(), 2);

    // No frame runs: the rooms are told nothing, and that is no failure.
    EXPECT_TRUE(m_Bar.NotifyRoomsHidden(TRUE));

    Close(m_Bar.GetRoom(1));
    EXPECT_EQ(Tabs(), "一区 三区 . . ");
    EXPECT_EQ(m_Bar.GetCurrentTab(), 0);
    EXPECT_EQ(m_Bar.GetCurrentView(), m_Bar.GetPlaceView());
    Close(m_Bar.GetRoom(0));
    Close(m_Bar.GetRoom(0));
    EXPECT_EQ(Tabs(), ". . . . ");
    EXPECT_EQ(m_Bar.GetCurrentTab(), 255);
    EXPECT_FALSE(tabShown(IDC_NAV_ROOM0));
}

// Four rooms are the most: a fifth server is refused with the string table's text (registered at
// start-up, as the program does), and no room is opened or connected for it.
TEST_F(ControlBarRoomsTest, AFifthRoomIsRefusedWithItsText) {
    RegisterLobbyStrings();
    // The game of the kind is installed in the lobby's folder, the current folder as at start-up.
    m_folders.Write("program/Tictac/version.INI", "[Version]\nVersion=1\n");
    std::filesystem::copy_file(ZB_BIN_DIR "/Tictac.so", m_folders.Linux("program/Tictac.so"));
    struct Folder {
        std::filesystem::path started = std::filesystem::current_path();
        ~Folder() { std::filesystem::current_path(started); }
    } const folder;
    std::filesystem::current_path(m_folders.Linux("program"));
    for (DWORD i = 3; i < 5; ++i) {
        m_Servers.push_back(std::make_unique<CTreeServer>(
            RoomServerItem(m_Server->Port(), kFirstServerID + i, i == 3 ? "四区" : "五区"), 0, 0));
    }
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(Enter(i)) << i;
    }
    m_Boxes.clear();
    EXPECT_EQ(m_Bar.EnterServer(m_Servers[4].get(), m_pKind.get(), 0xFFFF, 255), 0);
    EXPECT_EQ(m_Boxes, std::vector<std::string>{"你进入的游戏房间太多了，请退出部分房间后再进入！"});
    EXPECT_EQ(m_Bar.GetConnectingRoom(), nullptr);
    EXPECT_EQ(m_Bar.GetRoomCount(), 4u);
    for (size_t i = 4; i-- > 0;) {
        Close(m_Bar.GetRoom(i));
    }
}

// The bar's navigation bar opens its seat, options and service menus from the menu kit: owner-drawn
// items that keep their texts, like the web and room menus.
TEST_F(ControlBarWindowTest, TheSeatOptionsAndServiceMenusAreDrawnByTheMenuKit) {
    const struct {
        UINT command;
        std::vector<std::string> texts;
    } cases[] = {
        {IDC_NAV_SEAT_ARROW, {"加入游戏", "查找座位", "设置查找"}},
        {IDC_NAV_OPTIONS_ARROW, {"同桌设置", "消息设置", "房间设置", "大厅设置", "个人设置"}},
        {IDC_NAV_SERVICE_MENU, {"呼叫网管", "帐号服务", "客服中心", "错误报告"}},
    };
    std::vector<std::string> texts;
    platform::SetMenuResponder([&](const platform::MenuRequest& request) {
        for (const auto& item : request.items) {
            texts.push_back(item.text);
            EXPECT_NE(item.flags & MF_OWNERDRAW, 0u) << item.text << ": drawn by the menu kit";
        }
        return 0u; // dismissed
    });
    for (const auto& c : cases) {
        texts.clear();
        m_Navigation.SendMessage(WM_COMMAND, c.command, MAKELPARAM(10, 10));
        EXPECT_EQ(texts, c.texts) << c.command;
    }
    platform::SetMenuResponder({});
}

// A room tab's menu (WM_USER+20 from the navigation bar) is the menu kit's: owner-drawn items that
// keep their texts; its two entries show and close that room.
TEST_F(ControlBarRoomsTest, ARoomTabsMenuShowsOrClosesItsRoom) {
    ASSERT_TRUE(Enter(0));
    ASSERT_TRUE(Enter(1));
    std::vector<std::string> texts;
    UINT choose = IDM_CB_SHOW_ROOM0 + 0;
    platform::SetMenuResponder([&](const platform::MenuRequest& request) {
        texts.clear();
        for (const auto& item : request.items) {
            texts.push_back(item.text);
            EXPECT_NE(item.flags & MF_OWNERDRAW, 0u) << item.text;
        }
        EXPECT_NE(request.flags & TPM_RIGHTBUTTON, 0u);
        return choose;
    });
    EXPECT_EQ(m_Bar.SendMessage(WM_USER + 20, 0, 0), 0);
    test::PumpPending();
    EXPECT_EQ(texts, (std::vector<std::string>{"房间：[ 一区 ]  ", "", "显示房间", "关闭房间"}));
    EXPECT_EQ(m_Bar.GetCurrentView(), m_Bar.GetRoom(0)) << "显示房间";
    texts.clear();
    EXPECT_EQ(m_Bar.SendMessage(WM_USER + 20, 3, 0), 0);
    EXPECT_TRUE(texts.empty()) << "an empty tab has no menu";
    choose = IDM_CB_CLOSE_ROOM0 + 1;
    CRoomFormView* second = m_Bar.GetRoom(1);
    m_Closed.push_back(second);
    m_Bar.SendMessage(WM_USER + 20, 1, 0);
    test::PumpPending();
    EXPECT_EQ(m_Bar.GetRoomCount(), 1u) << "关闭房间";
    platform::SetMenuResponder({});
}

// The bar's coin buttons open the chosen room's own windows, on its link, while a room's tab is
// chosen, whichever page shows; with no room open, the bar's own windows, which no room's link
// serves.
TEST_F(ControlBarRoomsTest, TheCoinWindowsAreTheChosenRoomsOwnAndWithoutARoomTheBars) {
    const struct {
        const char* caption;
        void (*show)(CDlgControlBar&);
        CWnd* (*roomsOwn)(const CRoomFormView&);
    } cases[] = {
        {"保险柜操作", [](CDlgControlBar& bar) { bar.ShowSafeBox(); },
         [](const CRoomFormView& room) -> CWnd* { return room.GetServices().GetSafeBox(); }},
        {"金币转帐", [](CDlgControlBar& bar) { bar.ShowTransfer(); },
         [](const CRoomFormView& room) -> CWnd* { return room.GetServices().GetTransfer(); }},
    };
    std::vector<HWND> barsOwn;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        c.show(m_Bar);
        HWND own = ::FindWindowEx(nullptr, nullptr, nullptr, c.caption);
        ASSERT_NE(own, nullptr) << "no room open: the bar's own window";
        EXPECT_TRUE(::IsWindowVisible(own));
        ::ShowWindow(own, SW_HIDE);
        barsOwn.push_back(own);
    }
    ASSERT_TRUE(Enter(0));
    CRoomFormView* room = m_Bar.GetRoom(0);
    // The room's tab stays chosen while the lobby's page shows: still the room's windows.
    for (const bool lobbyPage : {false, true}) {
        SCOPED_TRACE(lobbyPage ? "the lobby's page shown" : "the room shown");
        if (lobbyPage) {
            m_Bar.ShowPlaceView(0);
            EXPECT_NE(m_Bar.GetCurrentView(), room);
        }
        ASSERT_NE(m_Bar.GetCurrentTab(), 255);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].caption);
            if (CWnd* shown = cases[i].roomsOwn(*room)) {
                shown->ShowWindow(SW_HIDE);
            }
            cases[i].show(m_Bar);
            CWnd* roomsOwn = cases[i].roomsOwn(*room);
            ASSERT_NE(roomsOwn, nullptr) << "the room's tab is chosen: the room's window";
            EXPECT_TRUE(roomsOwn->IsWindowVisible());
            EXPECT_NE(roomsOwn->GetSafeHwnd(), barsOwn[i]);
            EXPECT_FALSE(::IsWindowVisible(barsOwn[i])) << "the bar's own window stays hidden";
        }
    }
}

TEST_F(ControlBarRoomsTest, ASecondRequestForTheConnectingServerOnlyAsksToCancel) {
    m_Bar.EnterRoom(m_Servers[0].get(), m_pKind.get(), 0xFFFF, 255, 1, 2);
    CRoomFormView* connecting = m_Bar.GetConnectingRoom();
    ASSERT_NE(connecting, nullptr);
    m_nAnswer = IDNO;
    EXPECT_TRUE(m_Bar.EnterRoom(m_Servers[0].get(), m_pKind.get(), 0xFFFF, 255, 1, 2));
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_NE(m_Boxes[0].find("是否取消连接"), std::string::npos);
    EXPECT_EQ(m_Bar.GetConnectingRoom(), connecting);
    // Another server: replacing is refused with No, the first keeps connecting.
    EXPECT_FALSE(m_Bar.EnterRoom(m_Servers[1].get(), m_pKind.get(), 0xFFFF, 255, 1, 2));
    EXPECT_NE(m_Boxes.back().find("是否替换连接"), std::string::npos);
    EXPECT_EQ(m_Bar.GetConnectingRoom(), connecting);
    // The connecting window's cancel closes the connecting room; a late one finds none.
    m_Closed.push_back(connecting);
    m_Bar.SendMessage(WM_USER + 10);
    EXPECT_EQ(m_Bar.GetConnectingRoom(), nullptr);
    m_Bar.SendMessage(WM_USER + 10);
    EXPECT_EQ(m_Bar.GetRoomCount(), 0u);
}

TEST_F(ControlBarRoomsTest, TheMissionPageRefreshesEveryRoomAndARoomsTipReachesTheBar) {
    ASSERT_TRUE(Enter(0));
    ASSERT_TRUE(Enter(1));
    // No refresh key: every address of the mission page has each open room ask its server.
    EXPECT_EQ(m_Bar.OnNavigate("http://127.0.0.1/mission?day=1"), 1);
    EXPECT_TRUE(test::PumpUntil([&] { return m_Server->Received("152/101") == 1; }, 5000));
    EXPECT_EQ(m_Bar.OnNavigate(nullptr), 0);
    // The newest room's server announces a mission (kind 2: shown while fewer than two rooms are
    // open): 129 bytes, the kind and the text.
    auto announce = [this] {
        std::string hex = "02";
        for (const char c : std::string("three games today")) {
            hex += platform::FormatString("%02x", static_cast<unsigned char>(c));
        }
        hex.resize(129 * 2, '0');
        return m_Server->Order("send 152 92 " + hex).rfind("OK", 0) == 0;
    };
    ASSERT_TRUE(announce());
    ASSERT_TRUE(test::PumpUntil([&] { return m_Bar.GetMissionTip() != nullptr; }, 5000));
    EXPECT_STREQ(m_Bar.GetMissionTip()->GetMission().szText, "three games today");
    EXPECT_FALSE(m_Bar.GetMissionTip()->IsWindowVisible());
    Close(m_Bar.GetRoom(0));
    ASSERT_TRUE(announce());
    EXPECT_TRUE(test::PumpUntil([&] { return m_Bar.GetMissionTip()->IsWindowVisible() != FALSE; }, 5000));
}

// The club's lines through the test IM server: the declaration the module gets at its log-on and
// a line typed on a room's club channel come back to every open room's chat, other players' markup
// as text.
TEST_F(ControlBarRoomsTest, ClubLinesOfTheIMServerReachEveryOpenRoom) {
    test::ChildProcess server({ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tools/im_server/im_server.py"});
    int port = 0;
    ASSERT_EQ(std::sscanf(server.NextLine().c_str(), "PORT %d", &port), 1);
    WriteModuleSettings("[Server]\nPort=" + std::to_string(port) +
                        "\n[Names]\n20001=阿明\n[Club]\nDeclaration=周六<b>比赛</b>\n");
    m_folders.Write("program/ChatHistory/.keep", "");
    platform::CopyGbk(g_GlobalSettings.m_szProgramFolder, m_folders.Windows("program") + "\\");
    ASSERT_TRUE(Enter(0));
    ASSERT_TRUE(Enter(1));
    auto shows = [](CRoomFormView* room, const std::string& text) {
        room->GetTalkBar().GetChatView()->SaveToFile(0);
        std::ifstream saved(
            platform::ResolvePath(platform::UserDataFolder() + "\\ChatHistory\\ChatView.txt"));
        return std::string(std::istreambuf_iterator<char>(saved), {}).find(text) != std::string::npos;
    };
    auto bothShow = [&](const std::string& text) {
        return test::PumpUntil([&] { return shows(m_Bar.GetRoom(0), text) && shows(m_Bar.GetRoom(1), text); },
                               10000);
    };
    m_Bar.StartYixThread();
    ASSERT_TRUE(server.WaitLine("- LOGON 20001", nullptr, 20000));
    EXPECT_TRUE(bothShow("[社团宣言]: 周六<b>比赛</b>"));

    CRoomFormView* room = m_Bar.GetRoom(0);
    room->GetContext().pOwnUser->m_dwClubID = 5;
    room->GetTalkBar().SendMessage(WM_TAB_SELECTED, TALK_CHANNEL_CLUB, 0);
    ASSERT_TRUE(room->GetTalkBar().IsClubChannel());
    room->GetTalkBar().GetInputWindow()->SetWindowText("今晚<i>开黑</i>");
    EXPECT_EQ(room->GetChat().SendChatMessage(), 1);
    EXPECT_TRUE(server.WaitLine("20001 CLUB 今晚<i>开黑</i>", nullptr, 10000));
    EXPECT_TRUE(bothShow("阿明: 今晚<i>开黑</i>"));
}

// Timer 2 re-reads, in every open room, the relation of each player on the instant-messaging
// module's black list and friend list: the rooms' users become marked and unwelcome by those lists.
TEST_F(ControlBarRoomsTest, TheModulesListsMarkTheirPlayersInEveryOpenRoom) {
    test::ChildProcess server({ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tools/im_server/im_server.py",
                               "--friend", "20001:30002", "--black", "20001:30003"});
    int port = 0;
    ASSERT_EQ(std::sscanf(server.NextLine().c_str(), "PORT %d", &port), 1);
    WriteModuleSettings("[Server]\nPort=" + std::to_string(port) + "\n");
    m_folders.Write("data/CorvaneRes.ini", "[YixOption]\r\nYix_FriendSort=1\r\n");
    ASSERT_TRUE(Enter(0));
    ASSERT_TRUE(Enter(1));
    auto relation = [](CRoomFormView* room, DWORD userID) {
        CUserItem* user = room->GetUserManage().FindUserById(userID);
        return user != nullptr ? static_cast<int>(user->m_cbRelation) : -1;
    };
    EXPECT_EQ(relation(m_Bar.GetRoom(0), 30002), RELATION_NORMAL);
    m_Bar.StartYixThread();
    ASSERT_TRUE(server.WaitLine("- LOGON 20001", nullptr, 20000));
    // The module's lists may come after its log-on's own timer: the timer is run until they are in.
    const bool marked = test::PumpUntil(
        [&] {
            m_Bar.SendMessage(WM_TIMER, IDT_CB_YIX_LISTS, 0);
            for (CRoomFormView* room : {m_Bar.GetRoom(0), m_Bar.GetRoom(1)}) {
                if (relation(room, 30002) != RELATION_MARKED || relation(room, 30003) != RELATION_DETEST) {
                    return false;
                }
            }
            return true;
        },
        20000);
    EXPECT_TRUE(marked);
    EXPECT_EQ(relation(m_Bar.GetRoom(1), 30004), RELATION_NORMAL);
}

} // namespace

namespace {

// The update offers with the browser replaced by the argument printer, so the test sees whether an
// address went to the browser.
class ControlBarUpdateTest : public ControlBarWindowTest {
protected:
    void SetUp() override {
        ControlBarWindowTest::SetUp();
        ::setenv("PLATFORM_BROWSER_LAUNCHER", ZB_BIN_DIR "/argv_echo", 1);
        ::setenv("ZB_ARGV_FILE", m_folders.Linux("browser.txt").c_str(), 1);
        platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& box) {
            m_Boxes.push_back(box.text);
            return m_Answer;
        });
    }
    void TearDown() override {
        platform::SetMessageBoxResponder({});
        ::unsetenv("PLATFORM_BROWSER_LAUNCHER");
        ::unsetenv("ZB_ARGV_FILE");
        ControlBarWindowTest::TearDown();
    }
    bool BrowserOpened() {
        test::PumpUntil([&] { return std::filesystem::exists(m_folders.Linux("browser.txt")); }, 1000);
        return std::filesystem::exists(m_folders.Linux("browser.txt"));
    }
    void Offer(BYTE ask, const char* url) {
        tagBarUpdateNotice& notice = m_Bar.UpdateNotice();
        notice = {};
        notice.cbAsk = ask;
        std::strcpy(notice.szVersion, "2012.2.2");
        std::strcpy(notice.szUrl, url);
        m_Bar.SendMessage(WM_CB_UPDATE_PACKAGE);
    }
    // What the launcher was given, once it has written it all (its file appears before its lines).
    std::string BrowserArguments() {
        std::string arguments;
        test::PumpUntil(
            [&] {
                std::ifstream in(m_folders.Linux("browser.txt"));
                std::stringstream text;
                text << in.rdbuf();
                arguments = text.str();
                return !arguments.empty() && arguments.back() == '\n';
            },
            5000);
        std::filesystem::remove(m_folders.Linux("browser.txt"));
        return arguments;
    }
    std::vector<std::string> m_Boxes;
    int m_Answer = IDNO;
};

// The log-on server's update notice that asks: the lobby view starts its timer 15, and then the
// question shows (the timer is running while it is asked); refused, nothing is fetched. The clock
// stands still, so the timer cannot have come and gone before the question.
TEST_F(ControlBarUpdateTest, TheLobbyUpdateQuestionComesAfterTheViewsTimer15) {
    CPlaceFormView* view = m_Bar.GetPlaceView();
    ASSERT_NE(view, nullptr);
    std::string question;
    bool timerRunning = false;
    // Handled inside the question's own modal loop, once it is up.
    HWND host = test::CreateTestWindow(0, 0, 0, 10, 10);
    test::MessageLog::Instance().SetHandler(host, [&](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_USER + 1) {
            return false;
        }
        for (HWND top = FindWindowEx(nullptr, nullptr, nullptr, nullptr); top != nullptr;
             top = FindWindowEx(nullptr, top, nullptr, nullptr)) {
            char text[256]{};
            HWND label = GetDlgItem(top, IDC_MESSAGE_TEXT);
            if (IsWindowVisible(top) && label != nullptr && GetWindowText(label, text, sizeof text) > 0) {
                question = text;
                timerRunning = ::KillTimer(view->GetSafeHwnd(), IDT_PLACE_UPDATE_QUESTION) != FALSE;
                SendMessage(top, WM_COMMAND, IDC_MESSAGE_NO, 0);
                break;
            }
        }
        result = 0;
        return true;
    });
    PostMessage(host, WM_USER + 1, 0, 0);
    tagUpdateNotice notice{};
    notice.cbAsk = 1;
    notice.strVersion = "2012.2.2";
    notice.strAddress = "https://127.0.0.1:1/update/setup.exe";
    {
        platform::ManualClock clock;
        const platform::ScopedClock installed(clock);
        view->OnUpdateNotice(notice);
    }
    DestroyWindow(host);
    EXPECT_EQ(question, "游戏大厅已经更新,是否升级为新版本:[2012.2.2]");
    EXPECT_TRUE(timerRunning) << "timer 15 first, then the question";
    EXPECT_FALSE(BrowserOpened());
}

TEST_F(ControlBarUpdateTest, APackageIsFetchedOnlyWhenAgreedAndOverHttps) {
    // Asked and refused: nothing fetched, nothing opened.
    Offer(1, "https://127.0.0.1:1/update/setup.exe");
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_NE(m_Boxes[0].find("是否现在安装更新包：[ 2012.2.2 ]"), std::string::npos);
    EXPECT_FALSE(BrowserOpened());
    // A plain http package is dropped, not handed to the browser either.
    Offer(0, "http://127.0.0.1:1/update/setup.exe");
    EXPECT_FALSE(BrowserOpened());
    // Over HTTPS the service takes the task; the browser stays closed.
    Offer(0, "https://127.0.0.1:1/update/setup.exe");
    EXPECT_FALSE(BrowserOpened());
    tagUpdateNotice lobby{0, 0, 0, "", "2012.2.2", "http://127.0.0.1/update/setup.exe"};
    EXPECT_FALSE(m_Bar.OfferLobbyUpdate(lobby));
    lobby.strAddress = "https://127.0.0.1:1/update/setup.exe";
    EXPECT_TRUE(m_Bar.OfferLobbyUpdate(lobby));
    EXPECT_FALSE(BrowserOpened());
    EXPECT_EQ(m_Boxes.size(), 1u);
}

TEST_F(ControlBarUpdateTest, WithoutTheServiceTheServersAddressOpensOnlyOnTheUsersYes) {
    m_Bar.DownService().Release(); // the service refuses every task now
    const std::string url = "https://127.0.0.1:1/update/setup.exe";
    const std::string question = "无法自动下载更新包：[ 2012.2.2 ]\n是否用浏览器打开下载地址：\n" + url;
    // Notices that did not ask, from the log-on server and from a room: asked now; No opens nothing.
    tagUpdateNotice lobby{0, 1, 1, "", "2012.2.2", url};
    EXPECT_TRUE(m_Bar.OfferLobbyUpdate(lobby));
    Offer(0, url.c_str());
    EXPECT_EQ(m_Boxes, (std::vector<std::string>{question, question}));
    EXPECT_FALSE(BrowserOpened());
    // Yes opens the address, and only it.
    m_Answer = IDYES;
    m_Boxes.clear();
    EXPECT_TRUE(m_Bar.OfferLobbyUpdate(lobby));
    EXPECT_EQ(m_Boxes, std::vector<std::string>{question});
    ASSERT_TRUE(BrowserOpened());
    EXPECT_EQ(BrowserArguments(), std::to_string(url.size()) + ":" + url + "\n");
    // A notice that asked and was agreed to is not asked about twice.
    m_Boxes.clear();
    Offer(1, url.c_str());
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_NE(m_Boxes[0].find("是否现在安装更新包：[ 2012.2.2 ]"), std::string::npos);
    ASSERT_TRUE(BrowserOpened());
    EXPECT_EQ(BrowserArguments(), std::to_string(url.size()) + ":" + url + "\n");
}

} // namespace

// The bar as a person sees it over the lobby's page and over a room, restored (800 wide) and
// maximised: every button whole and in its row.
class WindowLayout : public ControlBarRoomsTest {};

TEST_F(WindowLayout, ControlBarRestoredAndMaximised) {
    for (const bool inRoom : {false, true}) {
        if (inRoom) {
            ASSERT_TRUE(Enter(0));
        }
        for (const int width : {800, 1280}) {
            m_Main.SetWindowPos(nullptr, 0, 0, width, 540, SWP_NOZORDER);
            m_Bar.SetWindowPos(nullptr, 0, 0, width, 64, SWP_NOZORDER);
            m_Bar.SetViewRect(RECT{0, 64, width, 540});
            test::PumpPending();
            const std::vector<std::string> faults = test::CheckWindowLayout(m_Bar.GetSafeHwnd());
            EXPECT_TRUE(faults.empty()) << (inRoom ? "in a room, " : "on the lobby's page, ") << width
                                        << " wide" << test::LayoutReport(faults);
            if (inRoom) {
                EXPECT_EQ(ItemRect(IDC_CB_QUIT_ROOM).top, ItemRect(IDC_CB_WEB1).top) << "in the row's line";
            }
        }
    }
    Close(m_Bar.GetRoom(0));
}
