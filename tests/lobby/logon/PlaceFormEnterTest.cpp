// The lobby view's choices: what the find-seat command, a double click, the auto-enter and a
// pending enter do, which boxes they show, and what the log-on completion and the log-out change.
// The game list reaches the view through its own log-on link, as from the server.

#include "lobby/core/options/LobbyOptions.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/settings/LobbyStrings.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/logon/PlaceControlBar.h"
#include "lobby/logon/PlaceFormView.h"
#include "platform/base/Gbk.h"
#include "platform/controls/MenuApi.h"
#include "platform/display/Display.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "tests/lobby/core/LobbyFixture.h"
#include "tests/lobby/logon/GameTreeFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using test::lobby::Kind;
using test::lobby::Server;

// The control bar as the view sees it: it records the servers it is asked to enter.
class CRecordingControlBar : public IPlaceControlBar {
public:
    // Ids are copied out of the tree's nodes instead of keeping pointers, so a record stays
    // readable after the tree drops the node. EnterServer fills the struct by position, so the
    // order of the fields matters.
    struct Entered {
        DWORD server;
        DWORD kind;
        WORD table;
        BYTE chair;
    };
    std::vector<Entered> m_Entered;
    // A count and not a flag, so that a test can tell one log-on completion from a repeated one.
    int m_nLoggedOn = 0;

    // Both nodes are dereferenced unchecked, so the view must pass a server and its kind. TRUE
    // tells the view that the entering went well.
    BOOL EnterServer(CTreeServer* server, CTreeKind* kind, WORD table, BYTE chair) override {
        m_Entered.push_back(
            {server->m_ServerItem.ServerItem.dwServerID, kind->m_KindItem.dwKindID, table, chair});
        return TRUE;
    }
    BOOL RunProgram(LPCSTR, LPCSTR) override { return TRUE; }
    BOOL RunGameProgram(CTreeServer*, CTreeKind*, LPCSTR) override { return TRUE; }
    void SetLoggedOn() override { ++m_nLoggedOn; }
    void StartYixThread() override {}
};

class PlaceFormEnterTest : public test::lobby::LobbyFixture {
protected:
    // The options and settings are globals that outlive a test, so they are put into a known state
    // before CreateView. The auto-enter kind in particular must be cleared by then, because a new
    // view takes it over as its pending kind.
    void SetUp() override {
        RegisterLobbyStrings(); // as the program does at start-up
        platform::display::InstallPresenter();
        platform::CopyGbk(g_GlobalSettings.m_szDataFolder, m_folders.Windows("data") + "\\");
        g_GlobalSettings.m_SubStation = {};
        g_LobbyOptions.m_nAutoGameKind = PLACE_NO_KIND;
        g_LobbyOptions.m_bExpandedList = 0;
        // The responder reads m_nAnswer when a box appears, so a test can change the answer
        // between two steps. It holds this fixture's pointer and therefore has to be removed in
        // TearDown.
        platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& box) {
            m_Boxes.push_back(box.text);
            return m_nAnswer;
        });
        ASSERT_TRUE(
            m_Parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 600, nullptr, nullptr));
        ASSERT_TRUE(m_View.CreateView(&m_Parent));
        m_View.SetControlBar(&m_Bar);
        // A constant 0 in place of a random number makes the automatic choice among servers
        // repeatable.
        m_View.GetTree().SetRandomSource([](std::size_t) { return std::size_t{0}; });
    }
    // The view goes before its parent window. The responder is cleared because it would otherwise
    // call into a destroyed fixture.
    void TearDown() override {
        m_View.DestroyWindow();
        m_Parent.DestroyWindow();
        platform::SetMessageBoxResponder({});
        g_LobbyOptions.m_nAutoGameKind = PLACE_NO_KIND;
    }

    // Hands the records to the link as raw bytes, as one packet. The command carries the sub
    // command shifted by 8 bits and the flag by 16, so flag 1 adds 0x10000. Flag 0 marks the last
    // packet of a list, another value says that more follow. The byte length is cast to WORD, so
    // the records together must stay below 65536 bytes.
    template <class Record> void Deliver(BYTE sub, const std::vector<Record>& records, BYTE flag = 0) {
        const DWORD command = LS_MAIN_SERVER_LIST | (sub << 8) | (DWORD(flag) << 16);
        m_View.GetLink().OnSocketRead(command, records.data(),
                                      static_cast<WORD>(records.size() * sizeof(Record)),
                                      &m_View.GetSocketLine());
    }
    // Types 1 ("棋类") and 2 ("网页游戏"), kinds 11 and 12 of type 1 and 21 of type 2, station 51
    // below kind 11 and station 52 below station 51; the last kinds packet logs the view on.
    void ReceiveGameList(bool logOn = true) {
        // With logOn false the kinds packet carries flag 1 and the view stays logged off, until a
        // test delivers a further kinds packet with flag 0.
        Deliver(LS_SUB_LIST_TYPE, std::vector<CMD_LS_TypeItem>{{1, "棋类"}, {2, "网页游戏"}});
        Deliver(LS_SUB_LIST_KIND,
                std::vector<CMD_LS_KindItem>{Kind(1, 11, "象棋"), Kind(1, 12, "围棋"), Kind(2, 21, "页游")},
                logOn ? 0 : 1);
        Deliver(LS_SUB_LIST_STATION, std::vector<CMD_LS_StationItem>{{11, 51, "一区"}, {51, 52, "一区二组"}});
    }
    void ReceiveServers(std::vector<CMD_LS_ServerItem> servers, BYTE flag = 0) {
        Deliver(LS_SUB_LIST_SERVER, servers, flag);
    }
    // A null node clears the selection.
    void Select(CTreeBase* node) { m_View.GetTree().SelectItem(node != nullptr ? node->m_hItem : nullptr); }
    CTreeKind* KindNode(DWORD id) { return m_View.GetTree().FindKind(id); }

    CWnd m_Parent;
    CPlaceFormView m_View;
    CRecordingControlBar m_Bar;
    std::vector<std::string> m_Boxes;
    int m_nAnswer = IDYES;
};

// Walks through the selections in one session. The steps build on each other: the number of
// entered servers grows from step to step, while the boxes are cleared where a fresh count is
// needed.
TEST_F(PlaceFormEnterTest, FindSeatDependsOnTheLogOnAndTheSelection) {
    m_View.GetTree().SetFocus();
    EXPECT_FALSE(m_View.EnterSelectedGame());
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0], "请先登录游戏广场！");

    ReceiveGameList();
    ASSERT_TRUE(m_View.IsLoggedOn());
    // Server 701 stands below station 51; 702 has station 0 and stands directly below kind 11.
    ReceiveServers({Server(701, 11, 51, 10), Server(702, 11, 0, 20)});
    m_Boxes.clear();

    // A server: entered through the control bar, any table and chair.
    Select(m_View.GetTree().FindServer(702));
    EXPECT_TRUE(m_View.EnterSelectedGame());
    ASSERT_EQ(m_Bar.m_Entered.size(), 1u);
    EXPECT_EQ(m_Bar.m_Entered[0].server, 702u);
    EXPECT_EQ(m_Bar.m_Entered[0].table, PLACE_ANY_TABLE);
    EXPECT_EQ(m_Bar.m_Entered[0].chair, PLACE_ANY_CHAIR);
    EXPECT_TRUE(m_Boxes.empty());

    // A station two levels below a kind: the kind is offered, "no" enters nothing.
    m_nAnswer = IDNO;
    Select(m_View.GetTree().FindStation(52));
    // TRUE only means that the command was dealt with: it comes back here although the answer was
    // "no" and nothing was entered.
    EXPECT_TRUE(m_View.EnterSelectedGame());
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0], "你没有选择任何的游戏房间，是否需要为你自动进入 [ 象棋 ] 游戏？");
    EXPECT_EQ(m_Bar.m_Entered.size(), 1u);

    // The kind, "yes": its list was asked for when the station's kind opened, so one of its
    // servers is chosen and entered at once.
    m_nAnswer = IDYES;
    Select(KindNode(11));
    EXPECT_TRUE(m_View.EnterSelectedGame());
    ASSERT_EQ(m_Bar.m_Entered.size(), 2u);
    // Only the kind is checked, since both 701 and 702 belong to kind 11 and either would be a
    // valid choice.
    EXPECT_EQ(m_Bar.m_Entered[1].kind, 11u);

    // The root: the user is told what to select.
    m_Boxes.clear();
    Select(m_View.GetTree().GetInside(0));
    EXPECT_FALSE(m_View.EnterSelectedGame());
    ASSERT_EQ(m_Boxes.size(), 1u);
    // Only a part of the text is compared, so the rest of the message may change without breaking
    // the test.
    EXPECT_NE(m_Boxes[0].find("请先选择一种游戏或者一个游戏房间"), std::string::npos);
}

TEST_F(PlaceFormEnterTest, AServerOfAWebTypeIsNotEnteredAndNoneBeforeTheLogOn) {
    ReceiveGameList(false);
    ReceiveServers({Server(801, 21, 0, 5), Server(802, 12, 0, 5)});
    m_View.OnTreeDblClick(m_View.GetTree().FindServer(802));
    EXPECT_TRUE(m_Bar.m_Entered.empty()) << "a double click before the log-on completed does nothing";

    // Flag 0 ends the kinds list and completes the log-on. The servers delivered earlier stay in
    // the tree.
    Deliver(LS_SUB_LIST_KIND, std::vector<CMD_LS_KindItem>{Kind(1, 13, "五子棋")}, 0);
    ASSERT_TRUE(m_View.IsLoggedOn());
    // Server 801 hangs below kind 21 of the web type 2. The call still returns TRUE, so the empty
    // record of the bar is what proves the refusal.
    EXPECT_TRUE(m_View.EnterServer(m_View.GetTree().FindServer(801), PLACE_ANY_TABLE, PLACE_ANY_CHAIR));
    EXPECT_TRUE(m_Bar.m_Entered.empty()) << "网页 types hold pages, not rooms";
    m_View.OnTreeDblClick(m_View.GetTree().FindServer(802));
    // Exactly one entry also shows that the double click made before the log-on was not kept and
    // carried out later.
    ASSERT_EQ(m_Bar.m_Entered.size(), 1u);
    EXPECT_EQ(m_Bar.m_Entered[0].server, 802u);
}

TEST_F(PlaceFormEnterTest, AnEnterByIdWaitsForTheKindsLastServersPacket) {
    ReceiveGameList();
    // The kind has no servers yet: the enter waits and the server list is asked for.
    EXPECT_TRUE(m_View.EnterServerByID(12, 902, 7, 2));
    EXPECT_EQ(m_View.GetPendingKind(), 12);
    EXPECT_EQ(m_View.GetPendingServer(), 902u);
    EXPECT_EQ(m_View.GetLink().GetMissionManager().GetCount(), 1);

    // Server 901 is of the right kind but is not the one asked for; it must not be taken in place
    // of 902.
    ReceiveServers({Server(901, 12, 0, 5)}, 1);
    EXPECT_TRUE(m_Bar.m_Entered.empty()) << "more servers of the kind follow";
    ReceiveServers({Server(902, 12, 0, 5)}, 0);
    ASSERT_EQ(m_Bar.m_Entered.size(), 1u);
    EXPECT_EQ(m_Bar.m_Entered[0].server, 902u);
    // Table and chair have to survive the wait, so values other than the "any" constants are used.
    EXPECT_EQ(m_Bar.m_Entered[0].table, 7);
    EXPECT_EQ(m_Bar.m_Entered[0].chair, 2);
    EXPECT_EQ(m_View.GetPendingKind(), PLACE_NO_KIND);

    // A server the list does not bring is dropped.
    EXPECT_TRUE(m_View.EnterServerByID(11, 999, PLACE_ANY_TABLE, PLACE_ANY_CHAIR));
    // Flag 0 ends the list without server 999, so the pending enter is cleared and the bar's count
    // stays at 1.
    ReceiveServers({Server(903, 11, 0, 5)}, 0);
    EXPECT_EQ(m_Bar.m_Entered.size(), 1u);
    EXPECT_EQ(m_View.GetPendingKind(), PLACE_NO_KIND);
    EXPECT_FALSE(m_View.EnterServerByID(77, 1, PLACE_ANY_TABLE, PLACE_ANY_CHAIR)) << "no such kind";
}

TEST_F(PlaceFormEnterTest, AutoEnterWithoutAServerThatTakesPlayersSays57371) {
    ReceiveGameList();
    EXPECT_TRUE(m_View.AutoEnterKindByID(12)) << "first the servers are asked for";
    // The last argument is the capacity. With 0 places in both servers no candidate is left, and
    // the end of the list brings the message box in place of an entry.
    ReceiveServers({Server(911, 12, 0, 0, 0), Server(912, 12, 0, 0, 0)}, 0);
    EXPECT_TRUE(m_Bar.m_Entered.empty()) << "servers without places are never chosen";
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0], "自动搜索系统未能找到适合的游戏房间，请手动选择游戏房间或再次尝试自动搜索！");
}

TEST_F(PlaceFormEnterTest, AMissingAutoEnterKindIsForgottenWith57372) {
    g_LobbyOptions.m_nAutoGameKind = 55;
    // A second view is needed because the fixture's own was created while the option still held
    // PLACE_NO_KIND.
    CPlaceFormView view;
    ASSERT_TRUE(view.CreateView(&m_Parent));
    EXPECT_EQ(view.GetPendingKind(), 55);
    // Deliver speaks to m_View only, so the packet is built by hand. The flag bits stay 0, which
    // makes this the last kinds packet and completes the log-on without kind 55.
    const DWORD command = LS_MAIN_SERVER_LIST | (LS_SUB_LIST_KIND << 8);
    const std::vector<CMD_LS_KindItem> kinds{Kind(1, 11, "象棋")};
    view.GetLink().OnSocketRead(command, kinds.data(),
                                static_cast<WORD>(kinds.size() * sizeof(CMD_LS_KindItem)),
                                &view.GetSocketLine());
    ASSERT_TRUE(view.IsLoggedOn());
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0], "由于设定的自动进入游戏类型不存在，无法自动进入游戏房间！");
    EXPECT_EQ(view.GetPendingKind(), PLACE_NO_KIND);
    // The stored option is reset along with the pending kind; otherwise the next view would take
    // over kind 55 again.
    EXPECT_EQ(g_LobbyOptions.m_nAutoGameKind, PLACE_NO_KIND);
    view.DestroyWindow();
}

TEST_F(PlaceFormEnterTest, TheLogOnOpensTheRootAndTheKindListedLastTime) {
    g_LobbyOptions.m_bExpandedList = 1;
    // The settings must be written before the list arrives, since the log-on completes on the
    // kinds packet. Kind 12 is the second of its type, so merely selecting the first kind would
    // not pass.
    g_SettingsFiles.WriteIniString(INI_KIND_USER, "OptionsCorvane", "LastListType", "1");
    g_SettingsFiles.WriteIniString(INI_KIND_USER, "OptionsCorvane", "LastListKind", "12");
    ReceiveGameList();
    EXPECT_TRUE(m_View.GetTree().GetInside(0)->IsExpanded());
    EXPECT_TRUE(m_View.GetTree().FindType(1)->IsExpanded());
    EXPECT_EQ(m_View.GetTree().GetSelectedNode(FALSE), KindNode(12));
}

TEST_F(PlaceFormEnterTest, ResetLogonEmptiesTheTreeAndLogsOut) {
    ReceiveGameList();
    ReceiveServers({Server(701, 11, 51, 10)});
    EXPECT_EQ(m_Bar.m_nLoggedOn, 1);
    // Kind 12 has no servers yet, so this leaves a pending enter and a queued list request.
    // Without them the last two checks would hold even if the reset cleared neither.
    m_View.EnterServerByID(12, 5, PLACE_ANY_TABLE, PLACE_ANY_CHAIR);
    m_View.ResetLogon();
    EXPECT_FALSE(m_View.IsLoggedOn());
    EXPECT_EQ(m_View.GetTree().FindKind(11), nullptr);
    EXPECT_EQ(m_View.GetTree().GetServerCount(), 0u);
    EXPECT_NE(m_View.GetTree().GetInside(0), nullptr) << "the root is built again";
    EXPECT_EQ(m_View.GetPendingKind(), PLACE_NO_KIND);
    EXPECT_EQ(m_View.GetLink().GetMissionManager().GetCount(), 0);
}

TEST_F(PlaceFormEnterTest, TheMenusCarryTheNodesTexts) {
    ReceiveGameList();
    CMD_LS_ServerItem server = Server(701, 11, 0, 33, 120);
    ReceiveServers({server});
    std::vector<platform::MenuRequest> menus;
    // Returning 0 chooses no item, so the menus are only recorded. The lambda refers to a local
    // vector and is removed before the test ends.
    platform::SetMenuResponder([&](const platform::MenuRequest& request) {
        menus.push_back(request);
        return 0u;
    });
    m_View.OnTreeRClick(KindNode(11), CPoint(10, 10));
    m_View.OnTreeRClick(m_View.GetTree().FindServer(701), CPoint(10, 10));
    platform::SetMenuResponder({});
    ASSERT_EQ(menus.size(), 2u);
    // "(none)" tells a missing item from one with an empty text. It is spelled as std::string
    // because both returns must deduce the same type.
    auto text = [](const platform::MenuRequest& menu, UINT id) {
        for (const auto& item : menu.items) {
            if (item.id == id) {
                return item.text;
            }
        }
        return std::string("(none)");
    };
    EXPECT_EQ(text(menus[0], IDM_EXPAND_NODE), "展开房间列表");
    EXPECT_EQ(text(menus[0], IDM_NODE_VERSION), "(none)") << "a kind without a version loses the item";
    // The comparison is exact, including the three trailing spaces.
    EXPECT_EQ(text(menus[1], IDM_ENTER_SERVER), "进入房间 [ S701 ]   ");
    EXPECT_EQ(text(menus[1], IDM_SERVER_ONLINE), "在线人数：33");
    EXPECT_EQ(text(menus[1], IDM_SERVER_CAPACITY), "最大容量：120");
}

TEST(PlaceFormView, OnlineCountsAreDueAfterAWholePeriodWhileLoggedOnAndShown) {
    struct Case {
        BOOL loggedOn, visible;
        DWORD now, last;
        bool due;
    };
    // The first two rows pin the period: 400000 - 100000 = 300000 is due, 299999 is not. In the
    // last row the unsigned difference is 200000 + 131072 = 331072, so it is due although now is
    // the smaller number; a plain comparison of the two ticks would fail there.
    const Case cases[] = {
        {TRUE, TRUE, 400000, 100000, true},     {TRUE, TRUE, 399999, 100000, false},
        {FALSE, TRUE, 400000, 100000, false},   {TRUE, FALSE, 400000, 100000, false},
        {TRUE, TRUE, 200000, 0xFFFE0000, true}, // across the tick's wrap
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPlaceFormView::OnlineRefreshDue(c.loggedOn, c.visible, c.now, c.last), c.due) << c.now;
    }
}

} // namespace
