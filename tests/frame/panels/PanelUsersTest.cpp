// The panel's user list, its skinned scroll frame, target combo, chat target, card record and user
// menu, headless, over a table of recorded users, core and sink.

#include "frame/base/SkinDefs.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "platform/sys/Path.h"
#include "platform/user/Presenter.h"
#include "tests/frame/panels/PanelFixture.h"
#include "tests/support/TestWindow.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using test::panels::kLocal;
using test::panels::kLooker;
using test::panels::kOther;

using PanelUsersTest = test::panels::PanelFixture;

// AddAll brings in the opponent, the local player and the looker-on, in that order. The list moves
// the local player to the top and keeps the others in order of arrival, while the combo puts each
// newcomer directly behind its fixed first entry, which gives looker-on, local player, opponent.
TEST_F(PanelUsersTest, TheLocalPlayerIsTheFirstRowAndTargetsAreNewestFirst) {
    m_Other.club = "棋社";
    m_Other.block[0] = 250;
    m_Other.glory.nGloryScore = 7;
    AddAll();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"本地玩家", "对手", "旁观者"}));
    EXPECT_EQ(Targets(), (std::vector<std::string>{"所有人", "旁观者", "本地玩家", "对手"}));
    EXPECT_EQ(g_nLocalChair, 0);
    // Columns as checked here: 1 score, 2 level name, 3 club, 4 the player being watched, 5 glory
    // score. Column 4 stays empty for a player, as he watches nobody.
    EXPECT_EQ(Cell(kOther, 1), "250");
    EXPECT_EQ(Cell(kOther, 2), "新手");
    EXPECT_EQ(Cell(kOther, 3), "棋社");
    EXPECT_EQ(Cell(kOther, 5), "7");
    EXPECT_EQ(Cell(kLooker, 4), "本地玩家");
    EXPECT_EQ(Cell(kOther, 4), "");
    // A record that comes again keeps one row and one entry.
    View()->vtbl->AddUser(View(), kOther);
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Targets().size(), 4u);
    // The card shows the local player from the first row on.
    EXPECT_EQ(m_Panel.CardUser(), kLocal);
}

// Both members leave listIcon at 0xFFFF, so the member name decides: the classic one gets icon 4,
// the plain one gets none, shown as -1.
TEST_F(PanelUsersTest, AClassicMemberWithoutAListIconGetsIconFourAndKeepsItOnUpdate) {
    m_Other.member = "经典会员";
    m_Local.member = "会员";
    AddAll();
    EXPECT_EQ(Icon(kOther), 4);
    EXPECT_EQ(Icon(kLocal), -1);
    // The name no longer qualifies for the icon, yet the update has to leave it alone. The score
    // is changed along with it to prove that the update did reach the row.
    m_Other.member = "普通";
    m_Other.block[0] = 99;
    View()->vtbl->UpdateUser(View(), kOther);
    EXPECT_EQ(Icon(kOther), 4);
    EXPECT_EQ(Cell(kOther, 1), "99");
}

TEST_F(PanelUsersTest, GloryAndHighlightColoursFollowTheUsers) {
    m_Other.glory.wGloryID = 3;
    AddAll();
    CColorListCtrl& list = m_Panel.UserList();
    // Colours are looked up by user index, not by row number, so they stay with the user when rows
    // move.
    EXPECT_TRUE(list.HasItemColors(kOther));
    EXPECT_FALSE(list.HasItemColors(kLocal));
    // The first index loses the highlight and the second gains it; 0xFFFF means that nobody had it
    // before. The next call moves it from the looker-on to the local player.
    View()->vtbl->HighlightUser(View(), 0xFFFF, kLooker);
    EXPECT_TRUE(list.HasItemColors(kLooker));
    View()->vtbl->HighlightUser(View(), kLooker, kLocal);
    EXPECT_FALSE(list.HasItemColors(kLooker));
    EXPECT_TRUE(list.HasItemColors(kLocal));
    // Removing a user has to drop his colours too, or a later user with the same index would
    // inherit them.
    View()->vtbl->RemoveUser(View(), kOther, FALSE);
    EXPECT_FALSE(list.HasItemColors(kOther));
}

TEST_F(PanelUsersTest, RemovingTheTargetSendsTheNextLineToEverybody) {
    AddAll();
    // Sink and combo are set by hand to the same user, the state the panel would be in with him as
    // chat target.
    m_Sink.target = kOther;
    m_Panel.TargetCombo().SetCurSel(m_Panel.FindTargetEntry(kOther));
    // The record goes from the core first, so the panel has to remove him by index alone and
    // cannot ask for his data any more.
    m_Core.users.erase(kOther);
    View()->vtbl->RemoveUser(View(), kOther, TRUE);
    EXPECT_EQ(m_Sink.target, 0xFFFF);
    EXPECT_EQ(m_Panel.TargetCombo().GetCurSel(), 0);
    EXPECT_EQ(m_Panel.FindUserRow(kOther), -1);
    EXPECT_EQ(m_Panel.FindTargetEntry(kOther), -1);

    // The local player's leaving empties the panel.
    View()->vtbl->RemoveUser(View(), kLocal, FALSE);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Targets(), std::vector<std::string>{"所有人"});
    EXPECT_EQ(g_nLocalChair, -1);
}

TEST_F(PanelUsersTest, ARowClickTogglesTheTargetAndShowsTheUsersCardAndProps) {
    AddAll();
    RECT row{};
    m_Panel.UserList().GetItemRect(m_Panel.FindUserRow(kOther), &row, LVIR_BOUNDS);
    // A point 5 pixels in from the row's left edge at half its height, then turned into screen
    // coordinates for the cursor.
    POINT at{row.left + 5, (row.top + row.bottom) / 2};
    ::ClientToScreen(m_Panel.UserList().GetSafeHwnd(), &at);
    ::SetCursorPos(at.x, at.y);
    // The notification header carries no position, so the row can only be found from where the
    // cursor stands; that is why the cursor was placed first.
    NMHDR click{m_Panel.UserList().GetSafeHwnd(), 1004, NM_CLICK};
    m_Panel.SendMessage(WM_NOTIFY, 1004, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(m_Sink.target, kOther);
    EXPECT_EQ(m_Panel.TargetCombo().GetCurSel(), m_Panel.FindTargetEntry(kOther));
    EXPECT_EQ(m_Panel.CardUser(), kOther);
    ASSERT_FALSE(m_Sink.userCommands.empty());
    EXPECT_EQ(m_Sink.userCommands.back().code, kUserShowPropsByName);
    // The props are asked for by name, which the sink copied out of the first argument.
    EXPECT_EQ(m_Sink.userCommands.back().text, "对手");
    // The same click again: the user is already the target, so this one clears him and returns the
    // combo to everybody.
    m_Panel.SendMessage(WM_NOTIFY, 1004, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(m_Sink.target, 0xFFFF);
    EXPECT_EQ(m_Panel.TargetCombo().GetCurSel(), 0);
}

TEST_F(PanelUsersTest, TheTargetComboSetsTargetAndMenuUserAndTheLocalEntryMeansEverybody) {
    AddAll();
    CComboBox& combo = m_Panel.TargetCombo();
    const auto choose = [&](int entry) {
        combo.SetCurSel(entry);
        // SetCurSel sends no CBN_SELCHANGE of its own, so the notification a real choice would
        // bring is sent by hand.
        m_Panel.SendMessage(WM_COMMAND, MAKEWPARAM(1008, CBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
    };
    choose(m_Panel.FindTargetEntry(kOther));
    EXPECT_EQ(m_Sink.target, kOther);
    // Nobody talks to himself: choosing the own entry resets the target to 0xFFFF, just as entry 0
    // does.
    choose(m_Panel.FindTargetEntry(kLocal));
    EXPECT_EQ(m_Sink.target, 0xFFFF);
    // Sets a real target again first; otherwise entry 0 would be tested with the target already
    // cleared.
    choose(m_Panel.FindTargetEntry(kOther));
    choose(0);
    EXPECT_EQ(m_Sink.target, 0xFFFF);
}

TEST_F(PanelUsersTest, TheCardRecordCarriesTheLevelLineAndTheJoinedAddress) {
    m_Other.address1 = "广东";
    m_Other.address2 = "深圳";
    m_Other.address3 = "南山";
    m_Other.member = "银卡会员";
    m_Other.gender = 2;
    m_Other.ext2 = 5;
    m_Other.ext3 = 33;
    m_Other.relation = 1;
    m_Other.maxim = "先手必胜";
    tagAvatarCardInfo card{};
    // Each case pairs glory and member values with the expected level line. A glory name wins over
    // the membership, as the second case shows with member level 30 and grade 2 still giving 棋王.
    // Its level is put in front when it is 3 but not when it is 1. Without a glory name the member
    // name is used, with the grade in front for member levels 20 and 30 but not for 10: level 20,
    // grade 2 gives 2级银卡会员.
    const struct {
        const char* glory;
        BYTE gloryLevel;
        BYTE memberLevel;
        BYTE memberGrade;
        const char* level;
    } cases[] = {
        {"棋王", 3, 0, 0, "3级棋王"},  {"棋王", 1, 30, 2, "棋王"},    {"", 0, 10, 2, "银卡会员"},
        {"", 0, 20, 2, "2级银卡会员"}, {"", 0, 30, 4, "4级银卡会员"},
    };
    for (const auto& c : cases) {
        // Clearing the whole field removes the previous case's name and also supplies the
        // terminating zero, since the copy below takes only the characters of the name.
        std::memset(m_Other.glory.szGloryName, 0, sizeof(m_Other.glory.szGloryName));
        std::memcpy(m_Other.glory.szGloryName, c.glory, std::strlen(c.glory));
        m_Other.glory.cbGloryLevel = c.gloryLevel;
        m_Other.memberLevel = c.memberLevel;
        m_Other.memberGrade = c.memberGrade;
        // The same card is filled again for each case, so nothing from the case before may survive
        // in the level line.
        ASSERT_TRUE(m_Panel.FillUserCard(kOther, &card));
        EXPECT_STREQ(card.szLevel, c.level) << c.glory << " " << int(c.memberLevel);
    }
    // The three address parts are joined with single spaces, in the order 1, 2, 3.
    EXPECT_STREQ(card.szAddress, "广东 深圳 南山");
    EXPECT_EQ(card.nSex, 2);
    EXPECT_EQ(card.nAvatarParam, 5);
    EXPECT_EQ(card.nAge, 33);
    EXPECT_EQ(card.nRelation, 1);
    EXPECT_EQ(card.nReserved1, 1);
    EXPECT_EQ(card.dwUserID, 1002u);
    EXPECT_STREQ(card.szMaxim, "先手必胜");
    // Index 77 was never added to the core, so there is no record to fill the card from.
    EXPECT_FALSE(m_Panel.FillUserCard(77, &card));
}

TEST_F(PanelUsersTest, TheUserMenuShowsWhatTheCaseAllows) {
    AddAll();
    // Set after AddAll and without an update call: the menu has to read the users when it opens,
    // not what the list took over earlier.
    m_Local.club = "棋社";
    m_Other.netCheckTick = 5;
    m_Other.relation = 2;
    m_Looker.netCheckTick = 0;

    // The local player: props entry without props, no talk, kick greyed, no relations.
    auto items = MenuOf(kLocal);
    EXPECT_EQ(Texts(items)[0], "对自己使用道具");
    EXPECT_EQ(ItemWith(items, 130), nullptr);
    EXPECT_EQ(ItemWith(items, 383), nullptr);
    ASSERT_NE(ItemWith(items, 109), nullptr);
    // Kick stays in the local player's menu but greyed, whereas talk and friend entries are
    // missing altogether.
    EXPECT_NE(ItemWith(items, 109)->flags & MF_GRAYED, 0u);
    EXPECT_EQ(ItemWith(items, 32773)->text, "检查自己的网络状况");
    EXPECT_NE(std::find(Texts(items).begin(), Texts(items).end(), "所属社团：棋社"), Texts(items).end());

    // Another user while his check runs: greyed check, the disliked mark, talk offered.
    items = MenuOf(kOther);
    EXPECT_EQ(Texts(items)[0], "对 TA 使用道具");
    EXPECT_EQ(ItemWith(items, 130)->text, "与 对手 交谈");
    EXPECT_EQ(ItemWith(items, 32773)->text, "正在检查 对手 的网络状况...");
    EXPECT_NE(ItemWith(items, 32773)->flags & MF_GRAYED, 0u);
    // Relation 2 puts the check mark on 184 and leaves 183 without one; relation 1 belongs to 183.
    EXPECT_EQ(ItemWith(items, 183)->flags & MF_CHECKED, 0u);
    EXPECT_NE(ItemWith(items, 184)->flags & MF_CHECKED, 0u);
    // 131 and 132 exist only for somebody who watches the local player, and the opponent is a
    // player himself.
    EXPECT_EQ(ItemWith(items, 131), nullptr);
    EXPECT_EQ(Texts(items).back(), "设置旁观选项...");

    // His looker-on: allow and deny; with a target set, stopping the talk names the target.
    m_Sink.target = kOther;
    items = MenuOf(kLooker);
    EXPECT_EQ(ItemWith(items, 131)->text, "允许 旁观者 观看");
    EXPECT_EQ(ItemWith(items, 132)->text, "不允许 旁观者 观看");
    EXPECT_EQ(ItemWith(items, 138)->text, "取消与 对手 交谈");

    // Seats given out by the room: no talk, no relations, no details.
    m_Sink.restricted = true;
    m_Sink.target = 0xFFFF;
    items = MenuOf(kOther);
    // All five entries have to be gone rather than greyed; ItemWith would still find a greyed one.
    for (UINT id : {130u, 383u, 183u, 184u, 380u}) {
        EXPECT_EQ(ItemWith(items, id), nullptr) << id;
    }
    // Proves that the menu was really built, as a menu with no items would pass the loop above
    // too.
    EXPECT_NE(ItemWith(items, 399), nullptr);
}

TEST_F(PanelUsersTest, TheScoreLinesFollowTheScoreMode) {
    AddAll();
    // Mode 0 shows wins and losses: 3 and 1 make 4 games and 75.0%, and with no games the rate is
    // left out. Mode 2 takes the second number as the total and the third as flights: 1 of 4 is
    // 25.0%. Mode 1 shows all of them: 2 wins, 2 losses and 1 draw make 5 games, but both rates
    // divide by the 4 games won or lost, giving 50.0% and 25.0%. Where that divisor is 0, modes 1
    // and 2 print 0.00%.
    const struct {
        int mode;
        int block[5];
        const char* line;
        const char* standing;
    } cases[] = {
        {0, {10, 3, 1, 0, 0}, "积分:10 胜:3 失败:1 总局数:4", "级别: 新手 胜率: 75.0%"},
        {0, {10, 0, 0, 0, 0}, "积分:10 胜:0 失败:0 总局数:0", "级别: 新手"},
        {2, {10, 4, 1, 0, 0}, "积分:10 总局数:4", "级别: 新手 逃跑: 25.0%"},
        {2, {10, 0, 0, 0, 0}, "积分:10 总局数:0", "级别: 新手 逃跑: 0.00%"},
        {1, {10, 2, 2, 1, 1}, "积分:10 胜:2 和:1 失败:2 总局数:5", "级别: 新手 胜率: 50.0% 逃跑: 25.0%"},
        {1, {10, 0, 0, 1, 0}, "积分:10 胜:0 和:1 失败:0 总局数:1", "级别: 新手 胜率: 0.00% 逃跑: 0.00%"},
    };
    for (const auto& c : cases) {
        // A fresh zeroed record for each case, so only the mode differs between them.
        tagGameInfo info{};
        info.scoreMode = c.mode;
        m_Panel.SetGameInfo(&info);
        std::memcpy(m_Other.block, c.block, sizeof(c.block));
        // The menu is opened anew for each case, since the lines are composed from mode and block
        // at that moment.
        const std::vector<std::string> texts = Texts(MenuOf(kOther));
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.line), texts.end()) << c.line;
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.standing), texts.end()) << c.standing;
    }
}

TEST_F(PanelUsersTest, ThePropsSubmenuListsAtMostThirtyTwoPropsAndUsesThemOnTheUser) {
    AddAll();
    // The count byte claims 40 while the sink's array ends at 32, so a panel trusting the count
    // would read past the items it was given.
    m_Sink.propCount = 40; // more than the list holds
    for (int i = 0; i < 32; ++i) {
        std::snprintf(m_Sink.props[i].szName, sizeof(m_Sink.props[i].szName), "道具%d", i);
        // Odd props get a count of 1 and even ones 0, so both forms of the label appear in the
        // submenu.
        m_Sink.props[i].nCount = i % 2;
    }
    const auto items = MenuOf(kOther, 402);
    const std::vector<std::string> props = Texts(items, 1);
    // 32 props and the closing 我的道具 entry make 33.
    ASSERT_EQ(props.size(), 33u);
    // A count of 0 shows no number, but the blank after the name stays.
    EXPECT_EQ(props[0], "道具0 ");
    EXPECT_EQ(props[1], "道具1 （数量：1）");
    EXPECT_EQ(props.back(), "我的道具...");
    ASSERT_FALSE(m_Sink.userCommands.empty());
    EXPECT_EQ(m_Sink.userCommands.back().code, kUserUseProp);
    // Command 402 arrives at the sink as prop index 1, the second in the list, with the menu's
    // user as the second argument.
    EXPECT_EQ(m_Sink.userCommands.back().a, 1);
    EXPECT_EQ(m_Sink.userCommands.back().b, kOther);
}

TEST_F(PanelUsersTest, MenuCommandsActOnTheMenuUser) {
    AddAll();
    // Each MenuOf call opens the user's menu and answers it with the given command, so the command
    // runs on that user before the call returns.
    MenuOf(kOther, 130);
    EXPECT_EQ(m_Sink.target, kOther);
    EXPECT_EQ(m_Panel.TargetCombo().GetCurSel(), m_Panel.FindTargetEntry(kOther));
    MenuOf(kOther, 138);
    EXPECT_EQ(m_Sink.target, 0xFFFF);
    MenuOf(kOther, 32773);
    // Compares the whole list, so a check sent twice or for somebody else would fail as well.
    EXPECT_EQ(m_Sink.networkChecks, std::vector<WORD>{kOther});
    MenuOf(kOther, 109);
    EXPECT_EQ(m_Sink.userCommands.back().code, kUserKick);
    MenuOf(kLooker, 132);
    EXPECT_EQ(m_Sink.lookons.back(), std::make_pair(kLooker, FALSE));

    // The relation entries toggle one value.
    m_Other.relation = 1;
    MenuOf(kOther, 183);
    m_Other.relation = 0;
    MenuOf(kOther, 183);
    MenuOf(kOther, 184);
    EXPECT_EQ(m_Sink.relations, (std::vector<std::pair<WORD, int>>{{kOther, 0}, {kOther, 1}, {kOther, 2}}));

    // Details and friends go to the room: the main window's handle, then the user index.
    MenuOf(kOther, 380);
    MenuOf(kOther, 383);
    ASSERT_EQ(m_Core.sent.size(), 2u);
    EXPECT_EQ(m_Core.sent[0].command, IPC_CMD_SHOW_USER_INFO);
    EXPECT_EQ(m_Core.sent[1].command, IPC_CMD_ADD_FRIEND);
    const HWND main = ::GetAncestor(m_Panel.GetSafeHwnd(), GA_ROOT);
    // Six bytes without padding: four for the handle, then the index with its low byte first, so
    // kOther ends the payload as 2, 0. Casting the handle to a DWORD loses nothing, as window
    // handles have only 32 significant bits.
    std::vector<BYTE> expected(6);
    const DWORD handle = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(main));
    std::memcpy(expected.data(), &handle, 4);
    expected[4] = LOBYTE(kOther);
    expected[5] = HIBYTE(kOther);
    EXPECT_EQ(m_Core.sent[0].payload, expected);

    // My props, and the local player is never kicked.
    const std::size_t before = m_Sink.userCommands.size();
    MenuOf(kLocal, 382);
    EXPECT_EQ(m_Sink.userCommands.back().code, kUserMyProps);
    MenuOf(kLocal, 109);
    EXPECT_EQ(m_Sink.userCommands.size(), before + 1);
}

// The panel in the frame's default skin as the build draws it, with a dozen more lookers-on to
// fill the list past its height.
class PanelUserListScrollTest : public test::panels::PanelFixture {
protected:
    // The base SetUp calls this ahead of creating the panel, so the skin is already chosen when
    // the panel builds its scroll frame. The folder is a process-wide setting.
    void PrepareFolders() override {
        frame::SetSkinFolder(platform::ToWindowsPath(ZB_BIN_DIR "/Skin/FrameDefault"));
    }
    // The frame's dialog shows the panel once it made it.
    void SetUp() override {
        PanelFixture::SetUp();
        // IsWindowVisible also asks whether all parents are shown, so with the panel hidden the
        // checks on frame and bars would report false.
        m_Panel.ShowWindow(SW_SHOW);
        test::PumpPending();
    }
    void TearDown() override {
        PanelFixture::TearDown();
        // Reset only after the base has destroyed the panel, so that the windows keep their skin
        // to the end and later tests do not inherit it.
        frame::SetSkinFolder("");
    }
    // Indices run from 10 to 21 and user ids from 2000 to 2011, clear of the fixture's three
    // users. The messages are pumped once at the end, so callers see the list with its bars
    // settled.
    void AddLookers() {
        for (std::size_t i = 0; i < m_Lookers.size(); ++i) {
            test::panels::TableUser& looker = m_Lookers[i];
            looker.index = static_cast<WORD>(10 + i);
            looker.player = false;
            looker.userId = static_cast<DWORD>(2000 + i);
            looker.name = "看客" + std::to_string(i);
            m_Core.Add(looker);
            View()->vtbl->AddUser(View(), looker.index);
        }
        test::PumpPending();
    }
    RECT LaidOutList() {
        RECT client{};
        m_Panel.GetClientRect(&client);
        // Computed from the panel's present size and bar height on each call, so it remains a
        // valid yardstick after a resize.
        return CRightViewDlg::ComputeLayout(client.right, client.bottom, m_Panel.PropsBarHeight(), SIZE{})
            .list;
    }
    // Whether the frame stands in the panel's client area where the layout puts the list.
    bool FrameAtTheListsPlace() {
        RECT place{};
        // GetWindowRect gives screen coordinates; mapping both corners brings them into the
        // panel's client area, where the layout does its sums.
        m_Panel.UserListScroll().GetWindowRect(&place);
        ::MapWindowPoints(nullptr, m_Panel.GetSafeHwnd(), reinterpret_cast<POINT*>(&place), 2);
        const RECT laidOut = LaidOutList();
        return EqualRect(&place, &laidOut) != FALSE;
    }
    static void Mouse(UINT message, POINT screen) {
        platform::user::InjectMouse(message, screen);
        // Pumps after each input so that the effects of the click are in place before the caller
        // checks them.
        test::PumpPending();
    }

    // The core keeps bare pointers to these, so they have to stay put: a fixed array never moves
    // its elements, and it lives until after TearDown has destroyed the panel.
    std::array<test::panels::TableUser, 12> m_Lookers;
};

TEST_F(PanelUserListScrollTest, TheListSitsInItsSkinnedFrameAtTheLayoutsPlaceAndScrollsOnceRowsOverflow) {
    CSkinScrollWnd& scroll = m_Panel.UserListScroll();
    CColorListCtrl& list = m_Panel.UserList();
    ASSERT_NE(scroll.GetSafeHwnd(), nullptr);
    // The nesting is panel, scroll frame, view, list. The frame is what the layout moves, and the
    // list sits in the frame's view.
    EXPECT_EQ(::GetParent(scroll.GetSafeHwnd()), m_Panel.GetSafeHwnd());
    EXPECT_EQ(scroll.GetTarget(), list.GetSafeHwnd());
    EXPECT_EQ(::GetParent(list.GetSafeHwnd()), scroll.GetView());
    EXPECT_EQ(View()->vtbl->GetUserListWindow(View()), list.GetSafeHwnd()) << "the core still gets the list";
    EXPECT_TRUE(scroll.IsWindowVisible());
    EXPECT_TRUE(FrameAtTheListsPlace());

    // Three rows fit: no vertical bar. The columns are wider than the panel: the horizontal one.
    AddAll();
    // The reference stays in use through the whole test, as the same bar is hidden and shown when
    // the rows change.
    CSkinScrollBar& bar = scroll.GetScrollBar(SB_VERT);
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_TRUE(scroll.GetScrollBar(SB_HORZ).IsWindowVisible());
    // The skin's picture has the kit's cells: the bars are as thick as its cells, not the system's.
    EXPECT_EQ(bar.GetThickness(), 16);

    AddLookers();
    ASSERT_TRUE(bar.IsWindowVisible());
    // The range counts rows from 0: 3 users and 12 lookers-on are 15 rows, so the last position is
    // 14.
    EXPECT_EQ(bar.GetShownInfo().nMax, list.GetItemCount() - 1);
    EXPECT_EQ(list.GetTopIndex(), 0);
    // A click on the down arrow moves the list by a row, a click on the up arrow back.
    RECT onScreen{};
    bar.GetWindowRect(&onScreen);
    // The bar is 16 thick, so 8 pixels in from its corner is the middle of the arrow's cell.
    const POINT down{onScreen.left + 8, onScreen.bottom - 8};
    Mouse(WM_LBUTTONDOWN, down);
    Mouse(WM_LBUTTONUP, down);
    EXPECT_EQ(list.GetTopIndex(), 1);
    // List and bar are checked separately, since either could move without the other.
    EXPECT_EQ(bar.GetShownInfo().nPos, 1);
    const POINT up{onScreen.left + 8, onScreen.top + 8};
    Mouse(WM_LBUTTONDOWN, up);
    Mouse(WM_LBUTTONUP, up);
    EXPECT_EQ(list.GetTopIndex(), 0);

    // A new size lays the frame out again, not the list inside it.
    m_Panel.MoveWindow(0, 0, 260, 900, TRUE);
    test::PumpPending();
    // LaidOutList now works with the new client size, so this fails if the frame kept its old
    // place.
    EXPECT_TRUE(FrameAtTheListsPlace());
    EXPECT_EQ(::GetParent(list.GetSafeHwnd()), scroll.GetView());
    RECT view{};
    ::GetClientRect(scroll.GetView(), &view);
    const RECT laidOut = LaidOutList();
    // The view loses just the bar's 16 pixels in width, which also shows that the vertical bar is
    // still there at this height.
    EXPECT_EQ(view.right, laidOut.right - laidOut.left - bar.GetThickness());
}

} // namespace

namespace {

// The props client as far as the panel uses it: it keeps the places it is given.
class CPlacedPropsClient final : public IPropertyOperate {
public:
    std::vector<RECT> m_Places;
    // The rectangle is copied, as the pointer is only good for the call; it must not be null. One
    // entry per call lets the test count the layouts.
    void PlacePanel(const RECT* rect) override { m_Places.push_back(*rect); }

    // Does nothing because the object lives on the test's stack. The overrides below exist to make
    // the class complete: they ignore their arguments and answer FALSE or 0.
    void Release() override {}
    void SetProgramFolder(LPCSTR) override {}
    void OpenShop(IPropertySink*) override {}
    void SetTarget(LPCSTR, int) override {}
    void Reserved4() override {}
    BOOL IsKnownProp(int) override { return FALSE; }
    void SetPropLevel(int) override {}
    void OnPropNotice(DWORD, WORD) override {}
    void ClearList() override {}
    void HideWindows() override {}
    void OnWindowActivated() override {}
    void Reserved11() override {}
    void GetReportValues(DWORD*, DWORD*) override {}
    BOOL IsPickingTarget() override { return FALSE; }
    BOOL Loudspeaker(IPropertySink*, LPCSTR) override { return FALSE; }
    void PlayAnimation(int, const RECT*, const void*) override {}
    void SelectSpecialProp(int) override {}
    void AttachPropertyBar(IPropertySink*, HWND) override {}
    BOOL IsChoosingTarget() override { return FALSE; }
    void EndPicking() override {}
    void SetUserListWindow(HWND) override {}
    int Query(int) override { return 0; }
    void SetPropList(const void*, int) override {}
    void SetLocalUser(DWORD, LPCSTR, int, int, BYTE) override {}
    void Reserved25() override {}
    void ShowMyProps(int) override {}
    BOOL IsRefusedForLookon(int) override { return FALSE; }
    BOOL RunProperty(int, LPCSTR, const void*, int, int, HWND) override { return FALSE; }
    void OnPropService(const void*, int) override {}
    int GetPropInfo(int, LPSTR, int, LPSTR, int) override { return 0; }
    void Prepare() override {}
    int GetPropList(tagPropertyItem*, int) override { return 0; }
    void SetOption(int, const void*, int) override {}
};

// Once the room is entered with props on, every layout tells the props client its place: the
// rectangle (0, 0, panel width + 2 less both frames, 48) inside the bar's frame.
TEST_F(PanelUsersTest, EachLayoutAfterTheRoomIsEnteredTellsThePropsClientItsPlace) {
    CPlacedPropsClient client;
    m_Sink.propsClientObject = &client;
    m_Core.propertyEnabled = true;
    // Puts the sink pointer and the global frame width back even when a failed ASSERT leaves the
    // test early. Being declared after the client it is destroyed before it, so the sink no longer
    // points to the client when that goes away, and TearDown runs without one.
    struct Restore {
        test::panels::TableSink& sink;
        // Read when restore is constructed, which is why the new width is set only after that.
        int frameWidth = g_SkinDefs.PropertyFrameWidth;
        ~Restore() {
            sink.propsClientObject = nullptr;
            g_SkinDefs.PropertyFrameWidth = frameWidth;
        }
    } restore{m_Sink};
    g_SkinDefs.PropertyFrameWidth = 4;
    m_Panel.MoveWindow(0, 0, 280, 700, TRUE);
    // Properties are already enabled here and the panel has just been resized, so it is entering
    // the room alone that starts the reports.
    EXPECT_TRUE(client.m_Places.empty()) << "no bar before the room";
    View()->vtbl->OnRoomEntered(View());
    // The 48 of the bar's inside and a frame of 4 above and below make 56.
    EXPECT_EQ(m_Panel.PropsBarHeight(), 56);
    const auto place = [&] {
        // This client is the panel's client area and hides the props client of the same name
        // within the lambda.
        RECT client{};
        m_Panel.GetClientRect(&client);
        // The 8 is both side frames of 4: a client area 280 wide gives a right edge of 280 + 2 - 8
        // = 274.
        return RECT{0, 0, client.right + 2 - 8, 48};
    };
    // An ASSERT, because the elements are indexed below; exactly one report also shows that
    // entering lays the panel out once.
    ASSERT_EQ(client.m_Places.size(), 1u);
    const RECT entered = place();
    EXPECT_TRUE(EqualRect(&client.m_Places[0], &entered));
    m_Panel.MoveWindow(0, 0, 250, 600, TRUE);
    ASSERT_EQ(client.m_Places.size(), 2u);
    const RECT narrower = place();
    EXPECT_TRUE(EqualRect(&client.m_Places[1], &narrower));
    // The panel went from 280 to 250, and the place has to shrink by the same 30.
    EXPECT_EQ(client.m_Places[1].right, client.m_Places[0].right - 30);
}

TEST_F(PanelUsersTest, APropsTargetIsTheUserOfTheListRowUnderThePointer) {
    AddAll();
    const HWND list = m_Panel.UserList().GetSafeHwnd();
    RECT row{};
    ASSERT_TRUE(m_Panel.UserList().GetItemRect(m_Panel.FindUserRow(kOther), &row, LVIR_BOUNDS));
    POINT at{row.left + 5, (row.top + row.bottom) / 2};
    ::ClientToScreen(list, &at);
    // GetUserNameAt takes no position, so the pointer itself has to be brought over the row first.
    platform::user::InjectMouse(WM_MOUSEMOVE, at);
    // The starting text shows that the name was really written and not just left in the buffer.
    char name[32] = "unchanged";
    View()->vtbl->GetUserNameAt(View(), name, sizeof(name), list);
    EXPECT_STREQ(name, "对手");
    // Below the last row there is nobody to pick; another window names nobody either.
    RECT last{};
    ASSERT_TRUE(m_Panel.UserList().GetItemRect(m_Panel.UserList().GetItemCount() - 1, &last, LVIR_BOUNDS));
    // 30 pixels below the last row is still aimed relative to the list, but at a spot where no row
    // is.
    POINT below{last.left + 5, last.bottom + 30};
    ::ClientToScreen(list, &below);
    platform::user::InjectMouse(WM_MOUSEMOVE, below);
    char nobody[32] = "";
    View()->vtbl->GetUserNameAt(View(), nobody, sizeof(nobody), list);
    EXPECT_STREQ(nobody, "");
    // The pointer has not moved; only the window asked about is different, and it is not the list.
    View()->vtbl->GetUserNameAt(View(), nobody, sizeof(nobody), m_Parent.GetSafeHwnd());
    EXPECT_STREQ(nobody, "");
}

} // namespace
