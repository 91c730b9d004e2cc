// Rooms as the real control bar opens and closes them, against the test room server: each step of
// the room's log-on as the lobby shows it, the bar's user area showing what the room copies of the
// own user, a player's new face on his table, the voice call that only its own room's closed link
// ends (server ids compared whole) and that closing its room ends, a room on show ending the lobby's
// connecting window, a room whose window cannot be made, the server's update notice and its daily
// mission in the bar, and the server's box whose button sends the player to another server of the
// room's kind.

#include "lobby/bar/ControlBarParts.h"
#include "lobby/bar/DlgControlBar.h"
#include "lobby/core/link/SocketLine.h"
#include "lobby/core/loaders/LogoResourceHelper.h"
#include "lobby/core/navigation/NavigationDlg.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/logon/DlgConnect.h"
#include "lobby/logon/DlgGetMission.h"
#include "lobby/logon/GameTreeTypes.h"
#include "lobby/logon/LogonCodec.h"
#include "lobby/logon/PlaceFormView.h"
#include "lobby/logon/ServerTreeManage.h"
#include "lobby/logon/TreeKind.h"
#include "lobby/logon/TreeServer.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/room/RoomOwner.h"
#include "lobby/room/TableFrameView.h"
#include "lobby/room/TableView.h"
#include "lobby/services/DlgMsgBox.h"
#include "lobby/services/DlgVoip.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/display/Display.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/mfc/WinApp.h"
#include "platform/sys/Folders.h"
#include "tests/lobby/core/LobbyFixture.h"
#include "tests/lobby/logon/GameTreeFixture.h"
#include "tests/lobby/room/LoopbackServerItem.h"
#include "tests/lobby/room/TestGameTree.h"
#include "tests/lobby/room/TestRoomServer.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr DWORD kOwnUser = 20001;

class RoomAtTheBarTest : public test::lobby::LobbyFixture {
protected:
    void SetUp() override {
        // The components load from the program folder the build fills.
        platform::SetProgramFolderForTest("");
        platform::display::InstallPresenter();
        ASSERT_TRUE(CSocketLine::StartSockets());
        platform::CopyGbk(g_GlobalSettings.m_szDataFolder, m_folders.Windows("data") + "\\");
        platform::CopyGbk(g_GlobalSettings.m_szSkinFolder,
                          platform::ToWindowsPath(ZB_BIN_DIR "/Skin/Default"));
        ASSERT_TRUE(m_Logo.Create()) << "the face component";
        tagLogonUserInfo& user = g_GlobalSettings.m_LogonUser;
        user.dwUserID = kOwnUser;
        std::strcpy(user.szAccount, "alice");
        std::strcpy(user.szLogonKey, "secret");
        platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& box) {
            m_Boxes.push_back(box.text);
            return m_nAnswer;
        });
        ASSERT_TRUE(
            m_Main.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 700, nullptr, nullptr));
        ASSERT_TRUE(m_Navigation.Create(&m_Main));
        ASSERT_TRUE(m_Bar.CreateBar(&m_Main, &m_Navigation));
        m_Bar.SetWindowPos(nullptr, 0, 0, 1024, 64, SWP_NOZORDER);
        m_Bar.SetViewRect(RECT{0, 64, 1024, 700});
        m_Bar.ShowWindow(SW_SHOW);
        m_Server = std::make_unique<test::room::CTestRoomServer>(
            std::vector<std::string>{"--users", "8", "--tables", "4"});
        CMD_LS_KindItem kind{};
        kind.dwKindID = 11;
        platform::CopyGbk(kind.szKindName, "井字棋");
        m_pKind = std::make_unique<CTreeKind>(kind, 0);
    }
    void TearDown() override {
        for (size_t i = m_Bar.GetRoomCount(); i-- > 0;) {
            CRoomFormView* room = m_Bar.GetRoom(i);
            m_Closed.push_back(room);
            m_nAnswer = IDYES;
            m_Bar.CloseRoom(room);
        }
        m_Bar.DestroyWindow();
        m_Navigation.DestroyWindow();
        m_Main.DestroyWindow();
        platform::SetMessageBoxResponder({});
        // Closed rooms destroy their windows two seconds later; the main window would delete them.
        test::PumpUntil([] { return false; }, 2300);
        for (CRoomFormView* room : m_Closed) {
            if (CRoomFormView::IsValidRoom(room)) {
                delete room;
            }
        }
        m_Logo.Release();
        g_GlobalSettings.m_LogonUser = {};
        g_GlobalSettings.m_szDataFolder[0] = 0;
        g_GlobalSettings.m_szSkinFolder[0] = 0;
    }
    // A server of the test room server under that id, as the game tree holds it.
    CTreeServer& Server(DWORD serverID, const char* name, int port = 0) {
        CMD_LS_ServerItemEx item = test::room::LoopbackServerItem(port != 0 ? port : m_Server->Port());
        item.ServerItem.dwServerID = serverID;
        platform::CopyGbk(item.ServerItem.szServerName, name);
        m_Servers.push_back(std::make_unique<CTreeServer>(item, 0, 0));
        return *m_Servers.back();
    }
    // Enters the server through the bar and waits until the room logged on and became a tab.
    CRoomFormView* Enter(CTreeServer& server) {
        const UINT before = m_Bar.GetRoomCount();
        m_Bar.EnterRoom(&server, m_pKind.get(), 0xFFFF, 255, 1, 2);
        if (!test::PumpUntil([&] { return m_Bar.GetRoomCount() == before + 1; }, 10000)) {
            return nullptr;
        }
        CRoomFormView* room = m_Bar.FindRoomByServer(server.m_ServerItem.ServerItem.dwServerID);
        return room != nullptr && test::PumpUntil([&] { return room->GetState() == ROOM_STATE_READY; })
                   ? room
                   : nullptr;
    }
    // The text of the bar's growth tip, as its tool-tip window holds it.
    std::string GrowthTip() {
        struct Search {
            HWND bar;
            std::string text;
        } search{m_Bar.m_hWnd, {}};
        EnumWindows(
            [](HWND window, LPARAM param) -> BOOL {
                auto& s = *reinterpret_cast<Search*>(param);
                char name[64]{};
                GetClassName(window, name, sizeof(name));
                if (std::strcmp(name, TOOLTIPS_CLASS) != 0) {
                    return TRUE;
                }
                char text[256]{};
                TOOLINFO info{};
                info.cbSize = sizeof(info);
                info.hwnd = s.bar;
                info.uId = controlbar::kTipGrow;
                info.lpszText = text;
                SendMessage(window, TTM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(&info));
                s.text = text[0] != 0 ? text : s.text;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.text;
    }
    // Whether the bar's avatar shows that face, pixel for pixel as the face component draws it.
    bool AvatarShows(WORD face) {
        m_Bar.Invalidate();
        m_Bar.UpdateWindow();
        test::PumpPending();
        const RECT& area = controlbar::kAvatarRect;
        const int width = area.right - area.left;
        const int height = area.bottom - area.top;
        HDC screen = GetDC(nullptr);
        HDC drawn = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
        HGDIOBJ old = SelectObject(drawn, bitmap);
        // The face is drawn transparent: only what it paints over a key colour is compared.
        constexpr COLORREF kKey = RGB(255, 0, 255);
        HBRUSH key = CreateSolidBrush(kKey);
        const RECT all{0, 0, width, height};
        FillRect(drawn, &all, key);
        DeleteObject(key);
        g_pLogoResource->DrawAvatar(drawn, 0, 0, face);
        int painted = 0;
        int differing = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const COLORREF pixel = GetPixel(drawn, x, y);
                if (pixel != kKey) {
                    ++painted;
                    differing +=
                        test::SurfacePixel(m_Main.m_hWnd, area.left + x, area.top + y) != pixel ? 1 : 0;
                }
            }
        }
        SelectObject(drawn, old);
        DeleteObject(bitmap);
        DeleteDC(drawn);
        ReleaseDC(nullptr, screen);
        return painted > 100 && differing == 0;
    }

    // Whether the chair of the room's table shows on screen what the table view draws there now.
    bool ChairOnScreen(CRoomFormView& room, WORD table, BYTE chair) {
        CTableFrameView& view = room.GetTables().GetTableFrame();
        RECT seat{};
        ITableView* drawnTable = view.GetTableView(table);
        if (drawnTable == nullptr || !drawnTable->GetChairRect(chair, seat)) {
            return false;
        }
        view.UpdateWindow();
        test::PumpPending();
        const int width = view.Grid().TableWidth();
        const int height = view.Grid().TableHeight();
        HDC screen = GetDC(view.m_hWnd);
        HDC drawn = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
        HGDIOBJ old = SelectObject(drawn, bitmap);
        const bool painted = view.PaintTable(drawn, 0, 0, table, TRUE) != FALSE;
        const RECT cell = view.Grid().CellRect(table);
        RECT window{};
        GetWindowRect(m_Main.m_hWnd, &window);
        int differing = 0;
        for (int y = seat.top; y < seat.bottom; ++y) {
            for (int x = seat.left; x < seat.right; ++x) {
                POINT at{cell.left + x, cell.top + y};
                ClientToScreen(view.m_hWnd, &at);
                differing += test::SurfacePixel(m_Main.m_hWnd, at.x - window.left, at.y - window.top) !=
                                     GetPixel(drawn, x, y)
                                 ? 1
                                 : 0;
            }
        }
        SelectObject(drawn, old);
        DeleteObject(bitmap);
        DeleteDC(drawn);
        ReleaseDC(view.m_hWnd, screen);
        return painted && seat.right > seat.left && differing == 0;
    }

    CLogoResourceHelper m_Logo;
    CWnd m_Main;
    CNavigationDlg m_Navigation;
    CDlgControlBar m_Bar;
    std::unique_ptr<test::room::CTestRoomServer> m_Server;
    std::unique_ptr<CTreeKind> m_pKind;
    std::vector<std::unique_ptr<CTreeServer>> m_Servers;
    std::vector<CRoomFormView*> m_Closed;
    std::vector<std::string> m_Boxes;
    int m_nAnswer = IDYES;
};

// The room's log-on as the lobby shows it, the server holding back each part of it: the connecting
// window tells that the user is checked, and once the server accepted him that the room is read;
// the users arrive on their chairs while the tables draw none of them; the room is ready: they
// show, and the server's item in the game tree turns green. The closed room's item is drawn in the
// list's colour again and keeps the closed-room image once the room's window is gone.
TEST_F(RoomAtTheBarTest, TheLobbyShowsEachStepOfTheRoomsLogOnAndItsClose) {
    test::room::CTestRoomServer held(
        {"--users", "8", "--tables", "4", "--hold", "success", "--hold", "data", "--hold", "finish"});
    CWnd owner;
    CServerTreeManage tree(nullptr);
    ASSERT_TRUE(test::room::MakeGameTree(owner, tree));
    const CMD_LS_ServerItemEx item = test::room::LoopbackServerItem(held.Port());
    tree.AddServersEx(&item, 1);
    CTreeServer* node = tree.FindServer(item.ServerItem.dwServerID);
    ASSERT_NE(node, nullptr);
    tree.EnsureVisible(node->m_hItem);
    // How many pixels of the server's item in the tree are green (its text is drawn smoothed: green
    // at the glyphs' heart, blended with the background at their edges).
    const auto greenPixels = [&] {
        owner.UpdateWindow();
        test::PumpPending();
        RECT text{};
        tree.GetItemRect(node->m_hItem, &text, TRUE);
        int green = 0;
        for (int y = text.top; y < text.bottom; ++y) {
            for (int x = text.left; x < text.right; ++x) {
                const COLORREF pixel = test::SurfacePixel(owner.m_hWnd, x, y);
                green +=
                    GetGValue(pixel) >= 0xC0 && GetRValue(pixel) < 0x60 && GetBValue(pixel) < 0x60 ? 1 : 0;
            }
        }
        return green;
    };
    const auto image = [&] {
        int normal = -1;
        int selected = -1;
        tree.GetItemImage(node->m_hItem, normal, selected);
        return normal;
    };
    CDlgConnect& connecting = m_Bar.GetPlaceView()->GetConnectWindow();
    const auto connectingText = [&] {
        char text[128]{};
        if (connecting.m_hWnd != nullptr) {
            connecting.GetDlgItemText(IDC_CONNECT_TEXT, text, sizeof(text));
        }
        return std::string(text);
    };

    ASSERT_TRUE(m_Bar.EnterRoom(node, m_pKind.get(), 0xFFFF, 255, 1, 2));
    CRoomFormView* room = m_Bar.GetConnectingRoom();
    ASSERT_NE(room, nullptr);
    m_Closed.push_back(room); // the main window would delete it
    EXPECT_TRUE(test::PumpUntil([&] { return room->GetState() == ROOM_STATE_LOGGING_ON; }));
    EXPECT_EQ(connectingText(), "正在验证用户信息 ...");
    EXPECT_EQ(image(), TREE_IMAGE_ROOM_OPEN);

    ASSERT_TRUE(test::PumpUntil([&] { return held.Order("release success") == "OK"; }));
    EXPECT_TRUE(test::PumpUntil([&] { return room->GetState() == ROOM_STATE_READING; }));
    EXPECT_EQ(connectingText(), "正在读取房间信息 ...");

    ASSERT_TRUE(test::PumpUntil([&] { return held.Order("release data") == "OK"; }));
    EXPECT_TRUE(test::PumpUntil([&] { return room->GetState() == ROOM_STATE_LAID_OUT; }));
    EXPECT_TRUE(
        test::PumpUntil([&] { return room->GetTables().GetTableFrame().GetChairUser(0, 0) != nullptr; }));
    EXPECT_FALSE(room->GetTables().GetTableFrame().IsShowingUsers()) << "the players arrive undrawn";
    EXPECT_EQ(greenPixels(), 0);

    ASSERT_TRUE(test::PumpUntil([&] { return held.Order("release finish") == "OK"; }));
    EXPECT_TRUE(test::PumpUntil([&] { return room->GetState() == ROOM_STATE_READY; }));
    EXPECT_TRUE(room->GetTables().GetTableFrame().IsShowingUsers());
    EXPECT_TRUE(ChairOnScreen(*room, 0, 0)) << "the first table's player drawn";
    EXPECT_GT(greenPixels(), 0) << "the server's item is green";

    ASSERT_TRUE(m_Bar.CloseRoom(room));
    EXPECT_EQ(greenPixels(), 0) << "the closed room's server has the list's text colour again";
    EXPECT_TRUE(test::PumpUntil([&] { return room->GetSafeHwnd() == nullptr; }, 5000));
    EXPECT_EQ(image(), TREE_IMAGE_ROOM_CLOSED);
    delete room; // as the main window would, before the tree and its server go
    tree.DestroyWindow();
    owner.DestroyWindow();
}

// The room copies its own user into the logged-on record at his coming and at each change of him,
// and the bar's user area then shows it: his face, and his growth in the growth tip.
TEST_F(RoomAtTheBarTest, TheUserAreaShowsWhatTheRoomCopiesOfTheOwnUser) {
    m_Server = std::make_unique<test::room::CTestRoomServer>(
        std::vector<std::string>{"--users", "8", "--tables", "4", "--own-glory", "--own-club"});
    m_Bar.SetLoggedOn(TRUE);
    ASSERT_TRUE(AvatarShows(0)) << "the record's face before the room";
    // What the record held before: the room's copy replaces each of them.
    tagLogonUserInfo& record = g_GlobalSettings.m_LogonUser;
    record.cbSex = 2;
    for (char* text : {record.szDistrict, record.szProvince, record.szCity, record.szClubName}) {
        std::strcpy(text, "旧");
    }
    std::strcpy(record.szSignature, "旧签名");
    std::strcpy(record.szAccount, "旧名"); // the room logs on by the user id
    CRoomFormView* room = Enter(Server(301, "一区"));
    ASSERT_NE(room, nullptr);
    const CUserItem* own = room->GetContext().pOwnUser;
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(g_GlobalSettings.m_LogonUser.wFaceID, own->m_wFace);
    EXPECT_TRUE(AvatarShows(own->m_wFace)) << "face " << own->m_wFace;
    // His gender, name, areas, signature and club, as the test server sends them.
    EXPECT_EQ(record.cbSex, 1);
    EXPECT_STREQ(record.szAccount, "alice");
    EXPECT_STREQ(record.szDistrict, "华东");
    EXPECT_STREQ(record.szProvince, "江苏");
    EXPECT_STREQ(record.szCity, "南京");
    EXPECT_STREQ(record.szSignature, "我的签名");
    EXPECT_STREQ(record.szClubName, "俱乐部");
    // The bytes of his items 31 and 42, as the test server sends them.
    EXPECT_EQ(g_GlobalSettings.m_LogonUser.cbAge, 27);
    EXPECT_EQ(g_GlobalSettings.m_LogonUser.cbMemberClass, 3);
    // His glory item: id 4 at level 2 with the score 640.
    EXPECT_EQ(g_GlobalSettings.m_LogonUser.wGloryID, 4);
    EXPECT_EQ(g_GlobalSettings.m_LogonUser.cbGloryLevel, 2);
    EXPECT_EQ(g_GlobalSettings.m_LogonUser.nGloryScore, 640);

    // A new face (152/76) and new growth values (152/80) for the own user.
    ASSERT_EQ(
        m_Server->Order("send 152 76 " + platform::FormatString("%02x4e0000%04x", kOwnUser & 0xFF, 0x0600)),
        "OK");
    ASSERT_TRUE(test::PumpUntil([&] { return own->m_wFace == 6; }));
    EXPECT_TRUE(AvatarShows(6));
    ASSERT_EQ(m_Server->Order("send 152 80 214e0000410100000c030000b30000000400000000"), "OK");
    ASSERT_TRUE(test::PumpUntil([&] { return g_GlobalSettings.m_LogonUser.nGrowValue == 321; }));
    EXPECT_EQ(GrowthTip(), "总成长值:321,升级还需要:179");
}

// Two rooms of two game kinds keep the table rules of their own kinds: each server is sent the
// seat filter of its own kind's section, and closing one room writes its own section alone.
TEST_F(RoomAtTheBarTest, TwoRoomsOfTwoKindsKeepTheirOwnRules) {
    m_folders.Write("data/GameSetup.INI", "[GameKind_007]\r\nLimitScroe=1\r\nScoreLow=-50\r\n"
                                          "[GameKind_011]\r\nLimitNetDelay=1\r\nMaxNetDelay=300\r\n"
                                          "LimitSameIP=0\r\n");
    test::room::CTestRoomServer seven({"--users", "4", "--tables", "4", "--kind", "7"});
    test::room::CTestRoomServer eleven({"--users", "4", "--tables", "4", "--kind", "11"});
    CRoomFormView* first = Enter(Server(0x107, "七区", seven.Port()));
    ASSERT_NE(first, nullptr);
    CRoomFormView* second = Enter(Server(0x10B, "十一区", eleven.Port()));
    ASSERT_NE(second, nullptr);
    std::string filter;
    ASSERT_TRUE(test::PumpUntil([&] { return seven.Received("151/50", &filter) == 1; }));
    EXPECT_EQ(filter, "ceffffffffffff7fffffffff01") << "kind 7: the score limit";
    ASSERT_TRUE(test::PumpUntil([&] { return eleven.Received("151/50", &filter) == 1; }));
    EXPECT_EQ(filter, "01000080ffffff7f2c01ffff00") << "kind 11: the delay limit, other IPs allowed";
    EXPECT_EQ(first->GetContext().pRuleOptions->m_Rules.nMaxNetDelay, 1000);
    EXPECT_EQ(second->GetContext().pRuleOptions->m_Rules.nMaxNetDelay, 300);

    first->GetContext().pRuleOptions->m_Rules.nMaxNetDelay = 450;
    second->GetContext().pRuleOptions->m_Rules.nMaxNetDelay = 600; // not saved: its room stays
    m_nAnswer = IDYES;
    m_Closed.push_back(first);
    ASSERT_TRUE(m_Bar.CloseRoom(first));
    const std::string saved = m_folders.Read("data/GameSetup.INI");
    const std::string kind11 = saved.substr(saved.find("[GameKind_011]"));
    EXPECT_NE(saved.find("MaxNetDelay=450"), std::string::npos) << saved;
    EXPECT_NE(kind11.find("MaxNetDelay=300"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("MaxNetDelay=600"), std::string::npos) << saved;
}

// The lobby closes (its control bar goes) while a room's box is open in the room's handler: the
// room is not deleted under the box; it goes once the box returned and its handler ended.
TEST_F(RoomAtTheBarTest, ABarThatGoesWhileARoomsBoxIsOpenLeavesTheRoomUntilTheBoxEnds) {
    auto bar = std::make_unique<CDlgControlBar>();
    ASSERT_TRUE(bar->CreateBar(&m_Main, nullptr));
    bar->SetViewRect(RECT{0, 64, 1024, 700});
    CTreeServer& server = Server(0x2012E, "二区");
    bar->EnterRoom(&server, m_pKind.get(), 0xFFFF, 255, 1, 2);
    ASSERT_TRUE(test::PumpUntil([&] { return bar->GetRoomCount() == 1; }, 10000));
    CRoomFormView* room = bar->GetRoom(0);
    ASSERT_TRUE(test::PumpUntil([&] { return room->GetState() == ROOM_STATE_READY; }));
    bool keptUnderTheBox = false;
    platform::SetMessageBoxResponder([&](const platform::MessageBoxRequest& box) {
        if (box.text == "系统维护通知：今晚十点停机。" && bar) {
            bar.reset();
            test::PumpUntil([] { return false; }, 500);
            keptUnderTheBox = CRoomFormView::IsValidRoom(room) && room->IsBusy();
        }
        return IDOK;
    });
    ASSERT_EQ(m_Server->Order("system message"), "OK");
    ASSERT_TRUE(test::PumpUntil([&] { return bar == nullptr; }, 10000));
    EXPECT_TRUE(keptUnderTheBox);
    EXPECT_TRUE(test::PumpUntil([&] { return !CRoomFormView::IsValidRoom(room); }, 5000))
        << "the room went once its handler returned";
    // The bar and the boxes of the fixture are the lobby's again.
    g_pControlBar = &m_Bar;
    g_pRoomOwner = &m_Bar;
    platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& box) {
        m_Boxes.push_back(box.text);
        return m_nAnswer;
    });
}

// The voice call is signalled through the room whose whole 32-bit server id the voice window
// holds: a closed link of a room whose id differs only above 16 bits leaves the call; the link of
// the call's own room ends it.
TEST_F(RoomAtTheBarTest, OnlyTheCallsOwnRoomEndsTheVoiceCallWhenItsLinkCloses) {
    test::room::CTestRoomServer other({"--users", "8", "--tables", "4"});
    CRoomFormView* first = Enter(Server(0x1012D, "一区"));
    ASSERT_NE(first, nullptr);
    CRoomFormView* second = Enter(Server(0x2012D, "二区", other.Port()));
    ASSERT_NE(second, nullptr);
    CDlgVoip& voice = m_Bar.GetVoipWindow();
    voice.m_wVoipServerID = 0x1012D;
    voice.m_dwVoipPartnerID = 30003;

    // Each server closes its room's link; the person keeps the rooms open.
    m_nAnswer = IDNO;
    ASSERT_EQ(other.Order("close"), "OK");
    ASSERT_TRUE(test::PumpUntil([&] { return second->GetState() == ROOM_STATE_CLOSED; }));
    EXPECT_EQ(voice.m_wVoipServerID, 0x1012Du) << "another room's link leaves the call";
    ASSERT_EQ(m_Server->Order("close"), "OK");
    ASSERT_TRUE(test::PumpUntil([&] { return first->GetState() == ROOM_STATE_CLOSED; }));
    EXPECT_EQ(voice.m_wVoipServerID, CDlgVoip::kNoServer) << "the call's own room ended it";
    EXPECT_EQ(m_Bar.GetRoomCount(), 2u) << "both rooms stay open, as the person answered";
}

// Closing the room that carries the voice call asks first: No keeps it open; a room whose server id
// differs only above 16 bits closes without the question.
TEST_F(RoomAtTheBarTest, ClosingTheRoomOfTheVoiceCallAsksFirst) {
    constexpr char kQuestion[] = "您正在游戏房间中语聊,关闭房间会结束语聊,您确定要关闭游戏房间吗?";
    CRoomFormView* first = Enter(Server(0x1012D, "一区"));
    ASSERT_NE(first, nullptr);
    CRoomFormView* second = Enter(Server(0x2012D, "二区"));
    ASSERT_NE(second, nullptr);
    CDlgVoip& voice = m_Bar.GetVoipWindow();
    voice.m_wVoipServerID = 0x1012D;

    m_Boxes.clear();
    m_nAnswer = IDNO;
    m_Closed.push_back(second);
    EXPECT_TRUE(m_Bar.CloseRoom(second));
    EXPECT_TRUE(m_Boxes.empty()) << m_Boxes.front();
    EXPECT_FALSE(m_Bar.CloseRoom(first));
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0], kQuestion);
    EXPECT_EQ(m_Bar.GetRoomCount(), 1u) << "No keeps the call's room";
    m_nAnswer = IDYES;
    m_Closed.push_back(first);
    EXPECT_TRUE(m_Bar.CloseRoom(first));
    EXPECT_EQ(m_Bar.GetRoomCount(), 0u);
    EXPECT_EQ(voice.m_wVoipServerID, CDlgVoip::kNoServer) << "the call went with its room";
    voice.m_wVoipServerID = CDlgVoip::kNoServer;
}

// Closing the call's room ends the call whether the voice window was ever made or not: the marker
// of the call's room is cleared, so a room opened later on that server is no call's room and closes
// without the question.
TEST_F(RoomAtTheBarTest, ClosingTheCallsRoomEndsTheCallWithOrWithoutItsWindow) {
    constexpr char kQuestion[] = "您正在游戏房间中语聊,关闭房间会结束语聊,您确定要关闭游戏房间吗?";
    CDlgVoip& voice = m_Bar.GetVoipWindow();
    for (const bool withWindow : {false, true}) {
        SCOPED_TRACE(withWindow ? "with its window" : "without a window");
        CTreeServer& server = Server(withWindow ? 0x3012D : 0x4012D, "一区");
        const DWORD serverID = server.m_ServerItem.ServerItem.dwServerID;
        CRoomFormView* room = Enter(server);
        ASSERT_NE(room, nullptr);
        if (withWindow) {
            ASSERT_TRUE(voice.Create(CDlgVoip::kTemplateId, nullptr));
            voice.ShowWindow(SW_SHOW);
        }
        voice.m_wVoipServerID = serverID;
        m_Boxes.clear();
        m_nAnswer = IDYES;
        m_Closed.push_back(room);
        ASSERT_TRUE(m_Bar.CloseRoom(room));
        ASSERT_EQ(m_Boxes.size(), 1u);
        EXPECT_EQ(m_Boxes[0], kQuestion);
        EXPECT_TRUE(test::PumpUntil([&] { return voice.m_wVoipServerID == CDlgVoip::kNoServer; }, 2000));
        if (withWindow) {
            EXPECT_FALSE(voice.IsWindowVisible()) << "the window closed with the call";
        }

        CRoomFormView* again = Enter(server);
        ASSERT_NE(again, nullptr);
        m_Boxes.clear();
        m_Closed.push_back(again);
        EXPECT_TRUE(m_Bar.CloseRoom(again));
        EXPECT_TRUE(m_Boxes.empty()) << "a room of no call closes without the question";
    }
    voice.m_wVoipServerID = CDlgVoip::kNoServer;
    if (voice.GetSafeHwnd() != nullptr) {
        voice.DestroyWindow();
    }
}

// A room on show tells its tables so, and posts the lobby view the end of its connecting window: the
// view ends a window it or nobody owns and leaves one that a connecting room owns, whose Cancel
// would reach nobody otherwise. The main window keeps its size: the view's message only ends the
// connecting window.
TEST_F(RoomAtTheBarTest, AShownRoomEndsTheLobbysConnectingWindowAndTellsItsTables) {
    CWinApp app;
    app.m_pMainWnd = &m_Main;
    CRoomFormView* room = Enter(Server(401, "一区"));
    ASSERT_NE(room, nullptr);
    CPlaceFormView* view = m_Bar.GetPlaceView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->m_hWnd, nullptr);
    EXPECT_TRUE(room->GetTables().GetTableFrame().IsRoomShown());
    CDlgConnect& connecting = view->GetConnectWindow();
    const struct {
        const char* what;
        CWnd* owner;
        bool ends;
    } cases[] = {
        {"nobody's", nullptr, true},
        {"the lobby view's", view, true},
        {"a connecting room's", &m_Bar, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_Bar.ShowPlaceView(0));
        test::PumpPending();
        EXPECT_FALSE(room->IsWindowVisible());
        EXPECT_FALSE(room->GetTables().GetTableFrame().IsRoomShown());
        connecting.ShowConnecting("正在连接：[ 二区 ]");
        SetConnectOwner(c.owner);
        ASSERT_TRUE(m_Bar.ActivateRoom(401));
        EXPECT_TRUE(room->IsWindowVisible());
        EXPECT_TRUE(room->GetTables().GetTableFrame().IsRoomShown());
        if (c.ends) {
            EXPECT_TRUE(test::PumpUntil([&] { return connecting.m_hWnd == nullptr; }, 2000));
        } else {
            test::PumpUntil([] { return false; }, 200);
            EXPECT_NE(connecting.m_hWnd, nullptr);
        }
        EXPECT_EQ(g_pConnectOwner, c.ends ? nullptr : c.owner);
        EXPECT_FALSE(m_Main.IsZoomed());
    }
    SetConnectOwner(nullptr);
    if (connecting.m_hWnd != nullptr) {
        connecting.DestroyWindow();
    }
    app.m_pMainWnd = nullptr;
}

// A room whose window cannot be made goes at once, with the box that says so; the bar is then
// free to open the next one.
TEST_F(RoomAtTheBarTest, ARoomWhoseWindowCannotBeMadeIsDeletedAndTheNextOneOpens) {
    CTreeServer& server = Server(301, "一区");
    // The main window's handle is away for a moment: a room, a child window, has no parent.
    const HWND main = m_Main.Detach();
    EXPECT_FALSE(m_Bar.EnterRoom(&server, m_pKind.get(), 0xFFFF, 255, 1, 2));
    m_Main.Attach(main);
    ASSERT_FALSE(m_Boxes.empty());
    EXPECT_EQ(m_Boxes.back(), "系统资源不足，游戏房间创建失败！");
    EXPECT_EQ(m_Bar.GetConnectingRoom(), nullptr);
    EXPECT_EQ(m_Bar.GetRoomCount(), 0u);
    EXPECT_NE(Enter(server), nullptr);
}

// A room the bar closes leaves its server's item with the closed-room image the room gave it.
TEST_F(RoomAtTheBarTest, AClosedRoomsServerKeepsTheClosedRoomImage) {
    CTreeServer& server = Server(301, "一区");
    CRoomFormView* room = Enter(server);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(server.m_nRoomState, 1) << "a room of the server is open";
    m_Closed.push_back(room); // the main window would delete it
    ASSERT_TRUE(m_Bar.CloseRoom(room));
    EXPECT_EQ(m_Bar.GetRoomCount(), 0u);
    EXPECT_EQ(server.m_nRoomState, 2);
}

// A server whose tables have seven chairs: the table view cannot be built, so the person is told
// why and the room goes without ever getting its tab; the next server is entered as usual.
TEST_F(RoomAtTheBarTest, ARoomWhoseTablesCannotBeBuiltTellsWhyAndGoesWithoutATab) {
    test::room::CTestRoomServer seven({"--users", "8", "--tables", "4", "--chairs", "7"});
    CTreeServer& server = Server(302, "七人区", seven.Port());
    ASSERT_TRUE(m_Bar.EnterRoom(&server, m_pKind.get(), 0xFFFF, 255, 1, 2));
    m_Closed.push_back(m_Bar.GetConnectingRoom()); // the main window would delete it
    ASSERT_TRUE(test::PumpUntil([&] { return !m_Boxes.empty(); }, 10000));
    EXPECT_EQ(m_Boxes.front(), TABLE_INIT_BAD_PARAMETERS);
    EXPECT_TRUE(test::PumpUntil([&] { return m_Bar.GetConnectingRoom() == nullptr; }, 5000));
    EXPECT_EQ(m_Bar.GetRoomCount(), 0u);
    EXPECT_NE(Enter(Server(301, "一区")), nullptr);
}

// A player's new face (152/76) shows on his chair: the table is drawn again.
TEST_F(RoomAtTheBarTest, APlayersNewFaceShowsOnHisChair) {
    CRoomFormView* room = Enter(Server(301, "一区"));
    ASSERT_NE(room, nullptr);
    // User 1 (id 30002, index 2) sits on chair 1 of table 0 with the face 2.
    const CUserItem* player = room->GetTables().GetTableFrame().GetChairUser(0, 1);
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->m_dwUserID, 30002u);
    ASSERT_TRUE(ChairOnScreen(*room, 0, 1));
    ASSERT_EQ(m_Server->Order("send 152 76 " + platform::FormatString("%02x750000%04x", 0x32, 0x0900)), "OK");
    ASSERT_TRUE(test::PumpUntil([&] { return player->m_wFace == 9; }));
    EXPECT_TRUE(ChairOnScreen(*room, 0, 1));
}

// The server's update notice reaches the bar through the room: the bar asks whether to install the
// package it names.
TEST_F(RoomAtTheBarTest, TheServersUpdateNoticeReachesTheBarsQuestion) {
    CRoomFormView* room = Enter(Server(301, "一区"));
    ASSERT_NE(room, nullptr);
    m_Boxes.clear();
    m_nAnswer = IDNO;
    ASSERT_EQ(m_Server->Order("system update"), "OK");
    ASSERT_TRUE(test::PumpUntil([&] { return !m_Boxes.empty(); }));
    EXPECT_EQ(m_Boxes.front(), "是否现在安装更新包：[ 2012.2.2 ]");
    EXPECT_STREQ(m_Bar.UpdateNotice().szUrl, "http://127.0.0.1/update/setup.exe");
    EXPECT_EQ(room->GetState(), ROOM_STATE_READY);
}

// The server's daily mission (152/92) shows in the bar's mission tip: a record of kind 2 while
// fewer than two rooms are open; a record a byte short of its text is dropped.
TEST_F(RoomAtTheBarTest, TheServersMissionShowsInTheBarsMissionTip) {
    CRoomFormView* room = Enter(Server(301, "一区"));
    ASSERT_NE(room, nullptr);
    const auto record = [](BYTE kind, const std::string& text, std::size_t size) {
        std::string hex = platform::FormatString("%02x", kind);
        for (std::size_t i = 1; i < size; ++i) {
            hex += platform::FormatString("%02x", i - 1 < text.size() ? static_cast<BYTE>(text[i - 1]) : 0);
        }
        return hex;
    };
    ASSERT_EQ(m_Server->Order("send 152 92 " + record(2, "今日任务：赢三局", 129)), "OK");
    ASSERT_TRUE(test::PumpUntil([&] {
        const CDlgGetMission* tip = m_Bar.GetMissionTip();
        return tip != nullptr && tip->GetSafeHwnd() != nullptr && tip->IsWindowVisible();
    }));
    CDlgGetMission& tip = *m_Bar.GetMissionTip();
    EXPECT_EQ(tip.GetMission().cbKind, 2);
    EXPECT_STREQ(tip.GetMission().szText, "今日任务：赢三局");

    // Hidden again; a record of 128 bytes, then a face change that shows it was read.
    tip.ShowWindow(SW_HIDE);
    ASSERT_EQ(m_Server->Order("send 152 92 " + record(2, "短记录", 128)), "OK");
    ASSERT_EQ(
        m_Server->Order("send 152 76 " + platform::FormatString("%02x4e0000%04x", kOwnUser & 0xFF, 0x0d00)),
        "OK");
    ASSERT_TRUE(test::PumpUntil([&] { return room->GetContext().pOwnUser->m_wFace == 13; }));
    EXPECT_FALSE(tip.IsWindowVisible());
    EXPECT_STREQ(tip.GetMission().szText, "今日任务：赢三局");
}

// A server box whose button asks for another room of the game (200/13, action 11): the person
// presses it, the room closes, and the bar auto-enters the room's kind from the lobby's game list:
// the one other server of the kind opens as the next room. Not while the bar asks a question.
TEST_F(RoomAtTheBarTest, TheServersBoxForAnotherRoomClosesItAndEntersAnotherServerOfTheKind) {
    test::room::CTestRoomServer other({"--users", "8", "--tables", "4"});
    CPlaceFormView* view = m_Bar.GetPlaceView();
    ASSERT_NE(view, nullptr);
    // The lobby's game list as the log-on server sends it: kind 11 holds the other server only.
    const auto deliver = [view](BYTE sub, const void* data, std::size_t size, BYTE flag) {
        view->GetLink().OnSocketRead(LS_MAIN_SERVER_LIST | (sub << 8) | (DWORD(flag) << 16), data,
                                     static_cast<WORD>(size), &view->GetSocketLine());
    };
    const CMD_LS_TypeItem type{1, "棋类"};
    deliver(LS_SUB_LIST_TYPE, &type, sizeof type, 0);
    const CMD_LS_KindItem kind = test::lobby::Kind(1, 11, "井字棋");
    deliver(LS_SUB_LIST_KIND, &kind, sizeof kind, 1);
    CMD_LS_ServerItemEx next = test::room::LoopbackServerItem(other.Port());
    next.ServerItem.dwServerID = 302;
    platform::CopyGbk(next.ServerItem.szServerName, "二区");
    deliver(LS_SUB_LIST_SERVER_EX, &next, sizeof next, 0);
    // The person opened the kind and its servers were read.
    CTreeKind* node = view->GetTree().FindKind(11);
    ASSERT_NE(node, nullptr);
    node->NeedServerList(TRUE);
    node->Expand(1);
    ASSERT_NE(view->GetTree().FindServer(302), nullptr);
    // The game of the kind is installed in the lobby's folder, the current folder as at start-up.
    m_folders.Write("program/Tictac/version.INI", "[Version]\nVersion=1\n");
    std::filesystem::copy_file(ZB_BIN_DIR "/Tictac.so", m_folders.Linux("program/Tictac.so"));
    struct Folder {
        std::filesystem::path started = std::filesystem::current_path();
        ~Folder() { std::filesystem::current_path(started); }
    } const folder;
    std::filesystem::current_path(m_folders.Linux("program"));

    CRoomFormView* room = Enter(Server(301, "一区"));
    ASSERT_NE(room, nullptr);
    m_Closed.push_back(room); // the main window would delete it
    // The person reads the box and presses its only button.
    std::string read;
    const HWND typist = test::CreateTestWindow(0, 0, 0, 10, 10);
    struct Typist {
        HWND window;
        ~Typist() { DestroyWindow(window); }
    } const typing{typist};
    test::MessageLog::Instance().SetHandler(
        typist, [&read](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
            if (message != WM_TIMER) {
                return false;
            }
            EnumWindows(
                [](HWND window, LPARAM param) -> BOOL {
                    HWND button = GetDlgItem(window, IDC_MSGBOX_FIRST_BUTTON);
                    if (IsWindowVisible(window) && GetDlgItem(window, IDC_MSGBOX_TEXT) != nullptr &&
                        button != nullptr) {
                        char text[256]{};
                        GetWindowText(GetDlgItem(window, IDC_MSGBOX_TEXT), text, sizeof(text));
                        *reinterpret_cast<std::string*>(param) = text;
                        PostMessage(window, WM_COMMAND, MAKEWPARAM(IDC_MSGBOX_FIRST_BUTTON, BN_CLICKED),
                                    reinterpret_cast<LPARAM>(button));
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&read));
            result = 0;
            return true;
        });
    SetTimer(typist, 1, 50, nullptr);

    // Opening the kind asked the log-on server for its counts: this lobby has none to reach.
    m_Boxes.clear();
    ASSERT_EQ(m_Server->Order("system msgboxkind"), "OK");
    EXPECT_TRUE(test::PumpUntil([&] { return m_Bar.FindRoomByServer(302) != nullptr; }, 10000));
    KillTimer(typist, 1);
    EXPECT_EQ(read, "请换一个房间");
    EXPECT_TRUE(m_Boxes.empty()) << m_Boxes.front();
    EXPECT_EQ(m_Bar.FindRoomByServer(301), nullptr) << "the room of the box is closed";
    EXPECT_FALSE(room->IsWindowVisible());
    CRoomFormView* entered = m_Bar.FindRoomByServer(302);
    ASSERT_NE(entered, nullptr);
    EXPECT_TRUE(test::PumpUntil([&] { return entered->GetState() == ROOM_STATE_READY; }, 10000));
    EXPECT_EQ(entered->GetContext().dwGameKind, 11u);
    EXPECT_EQ(m_Bar.GetRoomCount(), 1u);

    // While the bar asks whether to install an update package, a room's request for another server
    // of its kind is dropped.
    m_Closed.push_back(entered);
    ASSERT_TRUE(m_Bar.CloseRoom(entered));
    bool asked = false;
    platform::SetMessageBoxResponder([&](const platform::MessageBoxRequest& box) {
        if (box.text.rfind("是否现在安装更新包", 0) == 0) {
            asked = true;
            m_Bar.SendMessage(WM_CB_REENTER_KIND, 11, 0);
        }
        return IDNO;
    });
    m_Bar.OnUpdateNotice(tagUpdateNotice{1, 2, 0, "新版本", "2012.2.2", "http://127.0.0.1/update/setup.exe"});
    ASSERT_TRUE(test::PumpUntil([&] { return asked; }));
    EXPECT_EQ(m_Bar.GetConnectingRoom(), nullptr);
    EXPECT_EQ(m_Bar.GetRoomCount(), 0u);
}

} // namespace
