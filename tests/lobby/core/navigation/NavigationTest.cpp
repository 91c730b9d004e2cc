// The navigation bar: its layout as a table, the configurable menu of NavigationV2.ini (ids,
// separators, sub-menus, the entries that take an index without showing), the room captions, and
// the bar's window on the headless display forwarding its commands to the control bar's side.

#include "lobby/core/navigation/NavigationDlg.h"
#include "lobby/core/navigation/NavigationLayout.h"
#include "lobby/core/navigation/NavigationMenu.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "platform/base/Gbk.h"
#include "platform/controls/MenuApi.h"
#include "platform/display/Display.h"
#include "tests/lobby/core/LobbyFixture.h"
#include "tests/lobby/core/navigation/RecordingNavigationHost.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(NavigationLayout, PlacesTheGroupTheLobbyButtonAndTheRoomsThatFit) {
    tagNavigationLayoutInput in;
    in.nClientWidth = 800;
    in.nLobbyWidth = 50;
    in.nSeatWidth = 50;
    in.nSeatHeight = 21;
    in.nArrowWidth = 12;
    in.nArrowHeight = 21;
    in.nMoreHeight = 14;
    in.bSlotsSet = true;
    // The lobby page: no group, the rooms may use 800 - 15.
    in.nRoomWidths = {300, 300, 200, 0};
    tagNavigationLayout out = ComputeNavigationLayout(in);
    EXPECT_FALSE(out.seat.bShown);
    EXPECT_FALSE(out.optionsArrow.bShown);
    EXPECT_EQ(out.lobby.x, 9);
    EXPECT_TRUE(out.rooms[0].bShown);
    EXPECT_EQ(out.rooms[0].x, 59);
    EXPECT_EQ(out.rooms[1].x, 359);
    // 659 + 200 = 859 is not below 785: hidden, and the more-rooms button takes its place.
    EXPECT_FALSE(out.rooms[2].bShown);
    EXPECT_FALSE(out.rooms[3].bShown);
    EXPECT_TRUE(out.more.bShown);
    EXPECT_EQ(out.more.x, 659);
    EXPECT_EQ(out.more.y, 22 - 14);

    // A room page: x0 = 800 - 30 - 2 * 62 = 646; the group ends 20 pixels from the right edge.
    in.bLobbyPage = false;
    in.nRoomWidths = {100, 0, 100, 100};
    out = ComputeNavigationLayout(in);
    EXPECT_EQ(out.seat.x, 646);
    EXPECT_EQ(out.seatArrow.x, 696);
    EXPECT_EQ(out.options.x, 718);
    EXPECT_EQ(out.optionsArrow.x, 768);
    EXPECT_EQ(out.optionsArrow.x + in.nArrowWidth, 800 - 20);
    // limit 631: 59 + 100 and 159 + 100 fit, 259 + 100 = 359 fits, no more-rooms button.
    EXPECT_EQ(out.rooms[0].x, 59);
    EXPECT_FALSE(out.rooms[1].bShown);
    EXPECT_EQ(out.rooms[2].x, 159);
    EXPECT_EQ(out.rooms[3].x, 259);
    EXPECT_FALSE(out.more.bShown);

    // A later room that fits after one that did not is placed at the same x.
    in.nRoomWidths = {500, 200, 60, 0};
    out = ComputeNavigationLayout(in);
    EXPECT_TRUE(out.rooms[0].bShown);
    EXPECT_FALSE(out.rooms[1].bShown);
    EXPECT_TRUE(out.rooms[2].bShown);
    EXPECT_EQ(out.rooms[2].x, 559);
    EXPECT_EQ(out.more.x, 559);

    // Before the control bar gave its slots, the room buttons are left alone.
    in.bSlotsSet = false;
    EXPECT_FALSE(ComputeNavigationLayout(in).bRoomsTouched);
}

int ByteWidth(const std::string& text, void*) {
    return static_cast<int>(text.size()) * 6;
}

TEST(NavigationCaption, CutsAWideKindNameAtAWholeCharacter) {
    EXPECT_EQ(RoomTabCaption("1234567890", &ByteWidth, nullptr), "1234567890"); // 60 pixels
    EXPECT_EQ(RoomTabCaption("12345678901", &ByteWidth, nullptr), "123456...");
    EXPECT_EQ(RoomTabCaption("中国象棋大赛区", &ByteWidth, nullptr), "中国象...");
    // A double-byte character across the sixth byte is left out whole.
    EXPECT_EQ(RoomTabCaption("ab中国象棋类", &ByteWidth, nullptr), "ab中国...");
    EXPECT_EQ(RoomTabCaption("abc中国象棋类", &ByteWidth, nullptr), "abc中...");
}

class NavigationMenuTest : public test::lobby::LobbyFixture {
protected:
    std::string WriteIni(const std::string& text) {
        const std::string path = m_folders.Linux("data/NavigationV2.ini");
        std::ofstream(path) << platform::Utf8ToGbk(text);
        return m_folders.Windows("data") + "\\NavigationV2.ini";
    }
};

TEST_F(NavigationMenuTest, BuildsEntriesSeparatorsAndSubMenusWithTheirIds) {
    const CNavigationMenu menu(WriteIni("[Menu]\n"
                                        "MenuName0=首页\nMenuUrl0=http://a/0\nMenuMenu0=Sub\n"
                                        "MenuName1=#\n"
                                        "MenuName2=无动作\n"
                                        "MenuName3=金币\nMenuMenu3=Menu_Gold\n"
                                        "MenuName4=论坛\nMenuUrl4=http://a/4\n"
                                        "MenuName6=never read\n"
                                        "[Menu_Gold]\nMenuName0=wrong section\n"
                                        "[Menu_Gold_New]\n"
                                        "MenuName0=转账\nMenuUrl0=Transfer\n"
                                        "MenuName1=#\n"
                                        "MenuName2=保险箱\nMenuUrl2=SafeGuard\n"
                                        "MenuName3=商城\nMenuUrl3=http://shop\nMenuOpenType3=NewWindow\n"
                                        "MenuName4=帮助\nMenuUrl4=http://help\nMenuOpenType4=newwindow\n"));
    int count = 0;
    const std::vector<tagNavigationMenuItem> items = menu.Build(count);
    EXPECT_EQ(count, 5);
    ASSERT_EQ(items.size(), 4u);      // entry 2 takes its index but is not shown
    EXPECT_EQ(items[0].nCommand, 1u); // the URL wins over the sub-menu
    EXPECT_FALSE(items[0].bPopup);
    EXPECT_TRUE(items[1].bSeparator);
    EXPECT_TRUE(items[2].bPopup);
    ASSERT_EQ(items[2].subItems.size(), 5u);
    EXPECT_EQ(items[2].subItems[0].nCommand, (1u << 8) | 4u);
    EXPECT_TRUE(items[2].subItems[1].bSeparator);
    EXPECT_EQ(items[2].subItems[3].nCommand, (4u << 8) | 4u);
    EXPECT_EQ(items[3].nCommand, 5u);

    const struct {
        UINT id;
        tagNavigationMenuAction::Kind kind;
        const char* url;
    } cases[] = {
        {1, tagNavigationMenuAction::PlaceWeb, "http://a/0"},
        {5, tagNavigationMenuAction::PlaceWeb, "http://a/4"},
        {3, tagNavigationMenuAction::None, ""},
        {6, tagNavigationMenuAction::NotAnEntry, ""},
        {0, tagNavigationMenuAction::NotAnEntry, ""},
        {(1u << 8) | 4u, tagNavigationMenuAction::Transfer, ""},
        {(3u << 8) | 4u, tagNavigationMenuAction::SafeBox, ""},
        {(4u << 8) | 4u, tagNavigationMenuAction::NewWindow, "http://shop"},
        {(5u << 8) | 4u, tagNavigationMenuAction::PlaceWeb, "http://help"}, // the open type compares exactly
        {(9u << 8) | 4u, tagNavigationMenuAction::None, ""},
        {(1u << 8) | 5u, tagNavigationMenuAction::None, ""}, // entry 4 has no sub-menu
    };
    for (const auto& c : cases) {
        const tagNavigationMenuAction action = menu.Decode(c.id, count);
        EXPECT_EQ(action.kind, c.kind) << c.id;
        EXPECT_EQ(action.strUrl, c.url) << c.id;
    }
}

TEST_F(NavigationMenuTest, AnEmptyOrMissingMenuTakesNoCommand) {
    const CNavigationMenu missing(m_folders.Windows("data") + "\\NavigationV2.ini");
    int count = 7;
    EXPECT_TRUE(missing.Build(count).empty());
    EXPECT_EQ(count, 0);
    EXPECT_EQ(missing.Decode(1, count).kind, tagNavigationMenuAction::NotAnEntry);
    const CNavigationMenu empty(WriteIni("[Menu]\nMenuName0=\nMenuName1=late\n"));
    EXPECT_TRUE(empty.Build(count).empty());
    EXPECT_EQ(count, 0);
}

class NavigationDlgTest : public test::lobby::LobbyFixture {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        platform::CopyGbk(g_GlobalSettings.m_szDataFolder, m_folders.Windows("data") + "\\");
        test::MessageLog::Instance().Clear();
        m_target = test::CreateTestWindow(WS_POPUP, 0, 0, 10, 10);
        m_host.target = m_target;
        ASSERT_TRUE(
            m_parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 900, 100, nullptr, nullptr));
        ASSERT_TRUE(m_bar.Create(&m_parent));
        m_bar.SetHost(&m_host);
        m_bar.MoveWindow(0, 0, 900, 22);
        m_bar.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        m_bar.DestroyWindow();
        m_parent.DestroyWindow();
        DestroyWindow(m_target);
        g_GlobalSettings.m_szDataFolder[0] = 0;
    }
    RECT ButtonRect(UINT id) {
        RECT rect{};
        m_bar.GetDlgItem(static_cast<int>(id))->GetWindowRect(&rect);
        m_bar.ScreenToClient(&rect);
        return rect;
    }
    bool Shown(UINT id) { return m_bar.GetDlgItem(static_cast<int>(id))->IsWindowVisible() != FALSE; }

    HWND m_target = nullptr;
    test::lobby::CRecordingNavigationHost m_host;
    CWnd m_parent;
    CNavigationDlg m_bar;
    int m_rooms[4]{};
};

TEST_F(NavigationDlgTest, ShowsTheRoomTabsAndTheFunctionGroupOnRoomPages) {
    EXPECT_EQ(g_pNavigationDlg, &m_bar);
    EXPECT_EQ(m_bar.GetBarHeight(), 22);
    std::array<tagNavigationRoomTab, 4> tabs;
    tabs[0] = {&m_rooms[0], "中国象棋", "象棋一区"};
    tabs[1] = {&m_rooms[1], "斗地主大赛专区", "斗地主二区"};
    m_bar.SetLayout(0, FALSE, FALSE);
    m_bar.SetRoomTabs(&m_rooms[1], tabs);
    EXPECT_TRUE(Shown(IDC_NAV_ROOM0));
    EXPECT_TRUE(Shown(IDC_NAV_ROOM0 + 1));
    EXPECT_FALSE(Shown(IDC_NAV_ROOM0 + 2));
    EXPECT_TRUE(Shown(IDC_NAV_FIND_SEAT));
    EXPECT_TRUE(Shown(IDC_NAV_OPTIONS_ARROW));
    EXPECT_FALSE(Shown(IDC_NAV_MORE_ROOMS));
    EXPECT_EQ(ButtonRect(IDC_NAV_LOBBY).left, 9);
    EXPECT_EQ(ButtonRect(IDC_NAV_ROOM0).left, ButtonRect(IDC_NAV_LOBBY).right);
    char caption[64]{};
    m_bar.GetDlgItem(IDC_NAV_ROOM0 + 1)->GetWindowText(caption, sizeof(caption));
    EXPECT_STREQ(caption, "斗地主...");
    // The highlighted span is the active room's button.
    int left = 0, right = 0;
    m_bar.GetActiveTabSpan(left, right);
    EXPECT_EQ(left, ButtonRect(IDC_NAV_ROOM0 + 1).left);
    EXPECT_EQ(right, ButtonRect(IDC_NAV_ROOM0 + 1).right);

    // Back on the lobby page the group goes and the lobby button is the span.
    m_bar.SetLayout(0, TRUE, FALSE);
    m_bar.SetRoomTabs(nullptr, tabs);
    EXPECT_FALSE(Shown(IDC_NAV_FIND_SEAT));
    EXPECT_FALSE(Shown(IDC_NAV_OPTIONS));
    m_bar.GetActiveTabSpan(left, right);
    EXPECT_EQ(left, 9);
    // The keep flag leaves the page flag alone.
    m_bar.SetLayout(0, FALSE, TRUE);
    EXPECT_TRUE(m_bar.IsLobbyPage());
}

// Two rooms of one game: each tab names its room; a room of another game keeps the game's name.
TEST_F(NavigationDlgTest, TabsOfOneGameNameTheirRooms) {
    std::array<tagNavigationRoomTab, 4> tabs;
    tabs[0] = {&m_rooms[0], "井字棋", "新手一区"};
    tabs[1] = {&m_rooms[1], "中国象棋", "象棋一区"};
    tabs[2] = {&m_rooms[2], "井字棋", "高手区"};
    m_bar.SetLayout(0, FALSE, FALSE);
    m_bar.SetRoomTabs(&m_rooms[0], tabs);
    const char* expected[] = {"新手一区", "中国象棋", "高手区"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Shown(IDC_NAV_ROOM0 + i)) << i;
        char caption[64]{};
        m_bar.GetDlgItem(IDC_NAV_ROOM0 + i)->GetWindowText(caption, sizeof(caption));
        EXPECT_STREQ(caption, expected[i]) << i;
    }
    // The other room of the game closes: the one left is named by its game again.
    tabs[2] = {};
    m_bar.SetRoomTabs(&m_rooms[0], tabs);
    char caption[64]{};
    m_bar.GetDlgItem(IDC_NAV_ROOM0)->GetWindowText(caption, sizeof(caption));
    EXPECT_STREQ(caption, "井字棋");
}

TEST_F(NavigationDlgTest, ForwardsItsCommandsToTheControlBar) {
    const struct {
        UINT id;
        const char* call;
    } cases[] = {
        {IDC_NAV_LOBBY, "ShowPlaceView"},
        {IDC_NAV_FIND_SEAT, "FindSeat 011"},
        {IDM_NAV_JOIN_GAME, "FindSeat 010"},
        {IDM_NAV_FIND_SEAT, "FindSeat 000"},
        {IDM_NAV_FIND_OPTIONS, "FindSeat 100"},
        {IDC_NAV_OPTIONS, "ShowOptions 32895"},
        {IDM_NAV_OPTIONS_LOBBY, "ShowOptions 32898"},
        {IDM_NAV_MY_INFO, "ShowMyInfo"},
        {IDC_NAV_MORE_ROOMS, "PopupRoomMenu"},
        {IDM_NAV_CALL_ADMIN, "CallNetAdmin"},
        {IDC_NAV_WEB_BACK, "PlaceWeb 0"},
        {IDC_NAV_WEB_HOME, "PlaceWeb 4"},
    };
    for (const auto& c : cases) {
        m_host.calls.clear();
        m_bar.SendMessage(WM_COMMAND, c.id, 0);
        ASSERT_EQ(m_host.calls.size(), 1u) << c.id;
        EXPECT_EQ(m_host.calls[0], c.call);
    }
    // A room button makes its slot current through the control bar's command; a right click on it
    // asks for the tab menu; the same request from another control does nothing.
    m_bar.SendMessage(WM_COMMAND, IDC_NAV_ROOM0 + 2, 0);
    m_bar.SendMessage(WM_RGNBUTTON_MENU, IDC_NAV_ROOM0 + 3, 0);
    m_bar.SendMessage(WM_RGNBUTTON_MENU, IDC_NAV_LOBBY, 0);
    test::PumpPending();
    std::vector<std::pair<UINT, WPARAM>> got;
    for (const test::Logged& message : test::MessageLog::Instance().Entries()) {
        if (message.hwnd == m_target &&
            (message.message == WM_COMMAND || message.message == WM_RGNBUTTON_MENU)) {
            got.emplace_back(message.message, message.wParam);
        }
    }
    const std::vector<std::pair<UINT, WPARAM>> expected{{WM_COMMAND, 1076}, {WM_RGNBUTTON_MENU, 3}};
    EXPECT_EQ(got, expected);
}

TEST_F(NavigationDlgTest, ServiceMenuEntriesOpenTheirConfiguredPages) {
    std::ofstream(m_folders.Linux("data/CorvaneRes.INI")) << "[URL]\nAccount_Srv=http://acc\nBug_Report=\n";
    g_SettingsFiles.SetFolders((m_folders.Windows("program") + "\\").c_str(),
                               (m_folders.Windows("data") + "\\").c_str());
    m_bar.SendMessage(WM_COMMAND, IDM_NAV_ACCOUNT_SERVICE, 0);
    m_bar.SendMessage(WM_COMMAND, IDM_NAV_BUG_REPORT, 0); // empty: nothing
    EXPECT_EQ(m_host.calls, std::vector<std::string>{"Web http://acc"});
}

} // namespace

namespace {

TEST_F(NavigationDlgTest, TheWebMenuRunsOnlyWhatIsChosenAndEscapeOpensNoEntry) {
    // The literals are GBK already, as the file is.
    std::ofstream(m_folders.Linux("data/NavigationV2.ini"))
        << "[Menu]\nMenuName0=首页\nMenuUrl0=http://a/0\nMenuName1=论坛\nMenuUrl1=http://a/1\n"
           "MenuName2=#\nMenuName3=金币\nMenuMenu3=Gold\n[Gold]\nMenuName0=存取\nMenuUrl0=SafeGuard\n";
    std::vector<UINT> offered;
    std::vector<std::string> texts;
    UINT choose = 2; // entry 1, whose id is that of IDCANCEL
    platform::SetMenuResponder([&](const platform::MenuRequest& request) {
        for (const auto& item : request.items) {
            offered.push_back(item.id);
            texts.push_back(item.text);
            EXPECT_NE(item.flags & MF_OWNERDRAW, 0u) << item.text << ": drawn by the menu kit";
        }
        return choose;
    });
    m_bar.SendMessage(WM_COMMAND, IDC_NAV_WEB_MENU, MAKELPARAM(10, 10));
    EXPECT_EQ(offered, (std::vector<UINT>{1, 2, 0, 0, (1u << 8) | 4u}));
    EXPECT_EQ(texts, (std::vector<std::string>{"首页", "论坛", "", "金币", "存取"}));
    EXPECT_EQ(m_host.calls, std::vector<std::string>{"Web http://a/1"});

    // Dismissed: nothing. Then Esc and Enter of the bar, after the menu was built: nothing either.
    m_host.calls.clear();
    choose = 0;
    m_bar.SendMessage(WM_COMMAND, IDC_NAV_WEB_MENU, MAKELPARAM(10, 10));
    m_bar.SendMessage(WM_COMMAND, IDCANCEL, 0);
    m_bar.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(m_host.calls.empty());
    platform::SetMenuResponder({});
}

} // namespace
