/*
 * Drives the seat logic with a fake room in place of the network and the windows, and a real table
 * view of 8 tables with 4 chairs. A click, search or proposal passes the sit-down rules, draws the
 * own user on the chair, sends a request and marks the table as pending. A server answer, a status
 * change or a timeout ends that pending state, and until then further requests are refused. The
 * tests read the outcome from what the fake room recorded and from the view. Some change the
 * global room options, which the fixture puts back.
 */
#include "lobby/room/RoomSeatLogic.h"
#include "lobby/core/options/GameRuleOption.h"
#include "lobby/core/options/RoomOptions.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/sys/Clock.h"
#include "tests/lobby/room/TableFixture.h"

#include <cstring>

namespace {

using test::tables::FakeRoom;
using test::tables::UserPool;

class SeatLogicTest : public ::testing::Test {
protected:
    SeatLogicTest() {
        // Saved before anything else, and restored in the destructor, so the change does not leak
        // into the next test even when an ASSERT ends this one early.
        m_SavedRoom = g_RoomOptions;
        m_Room.m_Rules.bLimitDetest = FALSE;
        // Valid tables are 0 to 7 and valid chairs 0 to 3, so table 8 and chair 4 are the first
        // ones outside.
        EXPECT_TRUE(m_Tables.InitTableFrame(8, 4));
        m_Own = &m_Users.Add(1, "me", US_FREE);
        m_Room.m_pOwn = m_Own;
    }
    ~SeatLogicTest() override { g_RoomOptions = m_SavedRoom; }
    // Places a user both in his own fields and in the view, so the two agree. His name is "p" and
    // his id, which is how the expected messages name him. The table's playing and locked marks
    // are not touched; a test sets them itself.
    CUserItem& Seat(WORD table, BYTE chair, DWORD id, BYTE status = US_SIT) {
        CUserItem& user = m_Users.Add(id, ("p" + std::to_string(id)).c_str(), status);
        user.m_wTableID = table;
        user.m_cbChairID = chair;
        m_Tables.SetChairUser(table, chair, &user);
        return user;
    }
    // An empty string stands for "no message", which lets one comparison cover both outcomes.
    std::string LastMessage() const { return m_Room.m_Messages.empty() ? "" : m_Room.m_Messages.back(); }

    tagRoomOptions m_SavedRoom;
    UserPool m_Users;
    FakeRoom m_Room;
    CTableFrameView m_Tables;
    // Declared after the room and the tables because it is built from both.
    CRoomSeatLogic m_Seats{m_Room, m_Tables};
    CUserItem* m_Own = nullptr;
};

TEST_F(SeatLogicTest, SitDownRulesStepByStep) {
    // One table for each rule, so that a case meets only the obstacle it is about: 1 slow, 2
    // disliked, 3 flees, 4 score, 5 no games, 6 playing, 7 locked. Table 0 stays free.
    CUserItem& slow = Seat(1, 0, 10);
    slow.m_wNetDelay = 900;
    CUserItem& disliked = Seat(2, 0, 11);
    disliked.m_cbRelation = USER_RELATION_DISLIKED;
    CUserItem& flees = Seat(3, 0, 12);
    flees.m_lWin = 30;
    flees.m_lFlee = 2; // 2 / 30: 666 hundredths of a percent
    Seat(4, 0, 13).m_lScore = 5000;
    Seat(5, 0, 14); // no games at all
    Seat(6, 0, 15, US_PLAYING);
    m_Tables.SetTablePlaying(6, TRUE);
    m_Tables.SetTableLocked(7, TRUE);

    struct Case {
        const char* name;
        // Runs after the loop has reset everything, so it states only what differs from the
        // defaults.
        std::function<void()> setUp;
        WORD table;
        BYTE chair;
        // 0 asks to sit, 1 to look on.
        int mode;
        BOOL expected;
        const char* message; // null: no message
    };
    const Case cases[] = {
        {"free chair", [] {}, 0, 1, 0, TRUE, nullptr},
        {"no such table", [] {}, 8, 0, 0, FALSE, nullptr},
        {"no such chair", [] {}, 0, 4, 0, FALSE, nullptr},
        {"not ready", [&] { m_Room.m_lState = 5; }, 0, 1, 0, FALSE, nullptr},
        {"no own user", [&] { m_Room.m_pOwn = nullptr; }, 0, 1, 0, FALSE, nullptr},
        {"sit on a taken chair", [] {}, 1, 0, 0, FALSE, nullptr},
        {"look on at a free chair", [] {}, 0, 1, 1, FALSE, nullptr},
        {"seat allocation while seated",
         [&] {
             // Both are needed: the flag alone lets a free user sit, as the last case shows.
             m_Seats.m_bSeatAllocation = TRUE;
             m_Own->m_cbStatus = US_SIT;
         },
         0, 1, 0, FALSE, "对不起，你必须首先关闭游戏才能再次寻找位子"},
        {"pending",
         [&] {
             // A real request on another chair of the same table makes the pending state. Its
             // messages are cleared, so only the refusal is compared.
             m_Seats.SitAtChair(0, 2);
             m_Room.m_Messages.clear();
         },
         0, 1, 0, FALSE, "上次请求还没有收到服务器回应,请稍候！"},
        {"no look-on room", [&] { m_Room.m_Info.cbAllowLookOn = 0; }, 6, 0, 1, FALSE,
         "对不起，此游戏房间不允许旁观！"},
        {"playing myself", [&] { m_Own->m_cbStatus = US_OFFLINE; }, 0, 1, 0, FALSE,
         "你正在游戏中，不能换位置，请先结束游戏！"},
        {"sit at a playing table", [] {}, 6, 1, 0, FALSE, "此桌游戏已经开始了，暂时不能加入！"},
        {"look on at a playing table", [] {}, 6, 0, 1, TRUE, nullptr},
        {"look on at a table not playing", [] {}, 1, 0, 1, FALSE, nullptr},
        {"locked without password", [&] { m_Room.m_nAnswer = IDNO; }, 7, 0, 0, FALSE,
         "此游戏桌设置了密码，你现在是否填写密码进入？"},
        {"locked with the carry flag", [&] { m_Seats.m_bCarryPassword = TRUE; }, 7, 0, 0, TRUE, nullptr},
        {"slow player, rule off", [] {}, 1, 1, 0, TRUE, nullptr},
        {"slow player",
         [&] {
             m_Room.m_Rules.bLimitNetDelay = TRUE;
             m_Room.m_Rules.nMaxNetDelay = 500;
         },
         1, 1, 0, FALSE, "[ p10 ] 的网络延时太高了，与你的设置不符！"},
        {"disliked player", [&] { m_Room.m_Rules.bLimitDetest = TRUE; }, 2, 1, 0, FALSE,
         "你设置了不与不受欢迎的玩家游戏，此桌有你不欢迎的玩家 [ p11 ] ！"},
        {"flee rate above",
         [&] {
             m_Room.m_Rules.bLimitFleeRate = TRUE;
             // The rate of 666 is above 600 and refused; with 700 in the next case it passes.
             m_Room.m_Rules.wEscapeRate = 600;
         },
         3, 1, 0, FALSE, "[ p12 ] 的逃跑率太高了，与你的设置不符！"},
        {"flee rate below",
         [&] {
             m_Room.m_Rules.bLimitFleeRate = TRUE;
             m_Room.m_Rules.wEscapeRate = 700;
         },
         3, 1, 0, TRUE, nullptr},
        {"player without games",
         [&] {
             m_Room.m_Rules.bLimitFleeRate = TRUE;
             // Even a limit of 0 must let him pass: without games there is nothing to divide by,
             // and his rate does not count as too high.
             m_Room.m_Rules.wEscapeRate = 0;
         },
         5, 1, 0, TRUE, nullptr},
        {"score too high",
         [&] {
             m_Room.m_Rules.bLimitScore = TRUE;
             // His score of 5000 lies above 4000 here and below 6000 in the next case.
             m_Room.m_Rules.nScoreHigh = 4000;
         },
         4, 1, 0, FALSE, "[ p13 ] 的积分太高了，与你的设置不符！"},
        {"score too low",
         [&] {
             m_Room.m_Rules.bLimitScore = TRUE;
             m_Room.m_Rules.nScoreLow = 6000;
         },
         4, 1, 0, FALSE, "[ p13 ] 的积分太低了，与你的设置不符！"},
        {"seat allocation skips the rules",
         [&] {
             // The delay of 900 is far over the limit of 1, so this passes only because the flag
             // skips the rule checks.
             m_Seats.m_bSeatAllocation = TRUE;
             m_Room.m_Rules.bLimitNetDelay = TRUE;
             m_Room.m_Rules.nMaxNetDelay = 1;
         },
         1, 1, 0, TRUE, nullptr},
    };
    for (const Case& c : cases) {
        // Assigns into the same object, so the room that m_Seats was built with stays in place
        // with fresh contents. The own user is lost by this and has to be set again.
        m_Room = FakeRoom();
        m_Room.m_pOwn = m_Own;
        m_Own->m_cbStatus = US_FREE;
        m_Seats.m_bSeatAllocation = FALSE;
        m_Seats.m_bCarryPassword = FALSE;
        // Left over from an earlier case, a pending table would refuse the following ones with the
        // wrong message.
        m_Seats.m_wPendingTable = TABLE_NO_TABLE;
        m_Room.m_Rules = tagRuleOptions{};
        // Switched off by hand after the reset, so that only the case about disliked players turns
        // it on.
        m_Room.m_Rules.bLimitDetest = FALSE;
        c.setUp();
        // The last argument asks for messages. The second call below passes FALSE, and whatever
        // the outcome it must show none.
        EXPECT_EQ(m_Seats.CheckSitDown(c.table, c.chair, c.mode, m_Seats.m_bCarryPassword, TRUE), c.expected)
            << c.name;
        EXPECT_EQ(LastMessage(), c.message ? c.message : "") << c.name;
        // Silent checks never show anything.
        m_Room.m_Messages.clear();
        // Sets table 0 as pending again, so the silent check meets the same state as the first.
        // The name is turned into a std::string to compare the text and not the pointers. 0 is a
        // real table; "none" is TABLE_NO_TABLE.
        m_Seats.m_wPendingTable = c.name == std::string("pending") ? 0 : m_Seats.m_wPendingTable;
        m_Seats.CheckSitDown(c.table, c.chair, c.mode, m_Seats.m_bCarryPassword, FALSE);
        EXPECT_TRUE(m_Room.m_Messages.empty()) << c.name;
        // Removes the own user drawn by the pending case, so chair 2 of table 0 is empty for the
        // next one.
        m_Tables.SetChairUser(0, 2, nullptr);
    }
}

TEST_F(SeatLogicTest, TheFleeRateIsComparedInFullWidth) {
    // 7 flees in 10 games is 7000 hundredths of a percent: no 16-bit cut may make it small.
    CUserItem& flees = Seat(1, 0, 20);
    flees.m_lWin = 3;
    flees.m_lFlee = 7000;
    // The limit of 1000 is ten percent. Scaling 7000 flees to hundredths of a percent gives 7000 *
    // 10000 = 70000000 before the division, far beyond 16 bits.
    m_Room.m_Rules.bLimitFleeRate = TRUE;
    m_Room.m_Rules.wEscapeRate = 1000;
    EXPECT_FALSE(m_Seats.CheckSitDown(1, 1, 0, FALSE, TRUE));
}

TEST_F(SeatLogicTest, SittingDrawsTheOwnUserAndARefusalTakesHimOff) {
    m_Seats.SitAtChair(2, 3);
    ASSERT_EQ(m_Room.m_Sent.size(), 1u);
    EXPECT_EQ(m_Room.m_Sent[0].sub, GR_SUB_SIT_DOWN);
    // Table 2 is in bytes 2 and 3, low byte first, then comes chair 3 and a password length of 0.
    const std::vector<BYTE> expected = {33, 0, 2, 0, 3, 0};
    EXPECT_EQ(m_Room.m_Sent[0].data, expected);
    // The own user is drawn at once, without waiting for the server.
    EXPECT_EQ(m_Tables.GetChairUser(2, 3), m_Own);
    EXPECT_EQ(m_Seats.m_wPendingTable, 2);

    m_Seats.OnChairClick(2, 1, FALSE);
    EXPECT_EQ(LastMessage(), "上次请求还没有收到服务器回应,请稍候！");

    // The low byte of 0x4020C00 is 0, which marks a refusal, and the byte above it, 0x0C, selects
    // the text. Both the drawing and the pending table are taken back.
    m_Seats.OnSitResult(GR_OLD_USER_SIT_RESULT, 0x4020C00);
    EXPECT_EQ(LastMessage(), "您的逃跑率太高，有人不愿跟您同桌");
    EXPECT_EQ(m_Room.m_Flags.back(), MB_ICONINFORMATION);
    EXPECT_EQ(m_Tables.GetChairUser(2, 3), nullptr);
    EXPECT_EQ(m_Seats.m_wPendingTable, TABLE_NO_TABLE);

    // An answer whose low byte is set is no refusal: nothing shows.
    m_Seats.SitAtChair(2, 3);
    m_Room.m_Messages.clear();
    m_Seats.OnSitResult(GR_OLD_USER_SIT_RESULT, 0x4020C01);
    EXPECT_TRUE(m_Room.m_Messages.empty());
    EXPECT_EQ(m_Seats.m_wPendingTable, TABLE_NO_TABLE);
    // The drawing stays although the pending state is over, since only a refusal removes it.
    EXPECT_EQ(m_Tables.GetChairUser(2, 3), m_Own);
}

TEST_F(SeatLogicTest, RefusalCodesToTexts) {
    EXPECT_STREQ(CRoomSeatLogic::SitRefusalText(0x4020100), "请求数据无效");
    EXPECT_STREQ(CRoomSeatLogic::SitRefusalText(0x4020E00), "本桌有两玩家的IP地址相同，与您的设置不符");
    // A code without a text gives null, so a caller must test for it before showing anything.
    EXPECT_EQ(CRoomSeatLogic::SitRefusalText(0x4020300), nullptr);
    EXPECT_STREQ(CRoomSeatLogic::LookOnRefusalText(0x4080100, FALSE), "您不能进行旁观,此桌已禁止旁观");
    EXPECT_STREQ(CRoomSeatLogic::LookOnRefusalText(0x4080400, FALSE),
                 "不能旁观这桌游戏，请旁观其它已经开始游戏的桌子");
    // The same code has two texts, chosen by the flag.
    EXPECT_STREQ(CRoomSeatLogic::LookOnRefusalText(0x4080400, TRUE),
                 "您好，此游戏房间为防作弊房间，不能进行旁观");
    EXPECT_STREQ(CRoomSeatLogic::LookOnRefusalText(0x4080700, TRUE),
                 "密码不正确，请在“设置”中设定您携带的密码");
    EXPECT_EQ(CRoomSeatLogic::LookOnRefusalText(0x4080800, FALSE), nullptr);
}

TEST_F(SeatLogicTest, APendingSeatClearsOnStatusChangeAndAfterFifteenSeconds) {
    platform::ManualClock clock;
    // Declared after the clock it installs, and so destroyed before it.
    platform::ScopedClock installed(clock);
    m_Seats.SitAtChair(0, 0);
    m_Seats.OnOwnStatusChange();
    EXPECT_EQ(m_Seats.m_wPendingTable, TABLE_NO_TABLE);
    EXPECT_EQ(m_Tables.GetChairUser(0, 0), m_Own) << "the server's status change seats him";

    m_Seats.SitAtChair(1, 0);
    // One millisecond before the limit the request still blocks; exactly at the limit it has
    // expired.
    clock.Advance(SEAT_PENDING_TIMEOUT_MS - 1);
    EXPECT_FALSE(m_Seats.CheckSitDown(1, 1, 0, FALSE, FALSE));
    clock.Advance(1);
    EXPECT_TRUE(m_Seats.CheckSitDown(1, 1, 0, FALSE, FALSE));
    // The check itself clears the expired request and its drawing, even when it is asked to be
    // silent.
    EXPECT_EQ(m_Tables.GetChairUser(1, 0), nullptr) << "the unanswered drawing goes";
}

TEST_F(SeatLogicTest, ChairClicksStandUpLookOnSitAndAskPasswords) {
    Seat(3, 1, 40, US_PLAYING);
    m_Tables.SetTablePlaying(3, TRUE);
    // At a playing table a click on a taken chair becomes a request to look on.
    m_Seats.OnChairClick(3, 1, TRUE);
    ASSERT_EQ(m_Room.m_Sent.size(), 1u);
    EXPECT_EQ(m_Room.m_Sent[0].sub, GR_SUB_LOOK_ON);
    EXPECT_EQ(m_Room.m_Sent[0].data.size(), 22u);
    EXPECT_EQ(m_Room.m_nMirrorCloses, 1);
    m_Seats.OnSitResult(GR_OLD_USER_LOOKON_RESULT, 0x4080100);
    EXPECT_EQ(LastMessage(), "您不能进行旁观,此桌已禁止旁观");

    // His own chair: stand up; not while playing; not in seat-allocation rooms.
    m_Room.m_Sent.clear();
    m_Own->m_cbStatus = US_SIT;
    m_Own->m_wTableID = 0;
    m_Tables.SetChairUser(0, 0, m_Own);
    m_Seats.OnChairClick(0, 0, FALSE);
    ASSERT_EQ(m_Room.m_Sent.size(), 1u);
    EXPECT_EQ(m_Room.m_Sent[0].sub, GR_SUB_STAND_UP);
    // Neither this click nor the one while playing may send anything. The unchanged count of 1
    // after both covers the two together.
    m_Seats.m_bSeatAllocation = TRUE;
    m_Seats.OnChairClick(0, 0, FALSE);
    m_Seats.m_bSeatAllocation = FALSE;
    m_Own->m_cbStatus = US_PLAYING;
    m_Seats.OnChairClick(0, 0, TRUE);
    EXPECT_EQ(m_Room.m_Sent.size(), 1u);
    EXPECT_EQ(m_Room.m_nMirrorCloses, 1);
    m_Own->m_cbStatus = US_FREE;
    m_Tables.SetChairUser(0, 0, nullptr);

    // A locked table: Yes opens the password dialog, whose password the sit request carries.
    m_Room.m_Sent.clear();
    m_Tables.SetTableLocked(5, TRUE);
    m_Room.m_nAnswer = IDYES;
    m_Seats.OnChairClick(5, 2, FALSE);
    // The click only posts the dialog and remembers table and chair. The request leaves from
    // OnTablePassword, which relies on those remembered values.
    EXPECT_EQ(m_Room.m_nPasswordPosts, 1);
    EXPECT_EQ(m_Seats.m_wClickedTable, 5);
    m_Seats.OnTablePassword();
    ASSERT_EQ(m_Room.m_Sent.size(), 1u);
    // Table 5, chair 2, length 6, then the password's letters without a closing zero.
    const std::vector<BYTE> sit = {33, 0, 5, 0, 2, 6, 's', 'e', 'c', 'r', 'e', 't'};
    EXPECT_EQ(m_Room.m_Sent[0].data, sit);
    // The password is wiped once the request has gone.
    EXPECT_EQ(m_Seats.m_szTablePassword[0], '\0');

    // Somebody was quicker while the dialog was open.
    m_Seats.OnSitResult(GR_OLD_USER_SIT_RESULT, 0x4020600);
    m_Room.m_Sent.clear();
    m_Seats.m_wClickedTable = 5;
    m_Seats.m_cbClickedChair = 1;
    Seat(5, 1, 41);
    m_Seats.OnTablePassword();
    // Players see table numbers counted from 1, so table 5 is shown as 6.
    EXPECT_EQ(LastMessage(), "你请求 [ 6 ] 号游戏桌的位置已经被其他玩家捷足先登了，下次要快点了！");
    EXPECT_TRUE(m_Room.m_Sent.empty());

    // The connection closed.
    m_Room.m_lState = 7;
    m_Seats.OnChairClick(4, 0, FALSE);
    EXPECT_EQ(LastMessage(), "与服务器的连接已经关闭，操作失败！");
}

TEST_F(SeatLogicTest, RightClicksOpenTheTableAndChairMenus) {
    // Without a chair the table menu opens; its last item shows table 2 as number 3.
    m_Seats.OnChairRightClick(2, TABLE_NO_CHAIR, FALSE);
    ASSERT_FALSE(m_Room.m_MenuItems.empty());
    EXPECT_EQ(m_Room.m_MenuItems[0], "【 游戏桌子菜单 】");
    EXPECT_EQ(m_Room.m_MenuItems.back(), "游戏桌号码：[ - 3 - ]  ");
    EXPECT_NE(std::find(m_Room.m_MenuItems.begin(), m_Room.m_MenuItems.end(), "自动寻位"),
              m_Room.m_MenuItems.end());
    // With no table either, that last item has no number to show.
    m_Seats.OnChairRightClick(TABLE_NO_TABLE, TABLE_NO_CHAIR, FALSE);
    EXPECT_NE(m_Room.m_MenuItems.back(), "游戏桌号码：[ - 3 - ]  ");

    m_Seats.OnChairRightClick(4, 3, FALSE);
    EXPECT_EQ(m_Room.m_MenuItems[0], "【 游戏椅子菜单 】");
    // The menu remembers the clicked place, just as a left click on a locked table does.
    EXPECT_EQ(m_Seats.m_wClickedTable, 4);
    EXPECT_EQ(m_Seats.m_cbClickedChair, 3);

    // With this option a right click on a seated user carries out action 2 for him directly.
    g_RoomOptions.nActionRightClickList = 2;
    Seat(4, 0, 50);
    m_Seats.OnChairRightClick(4, 0, FALSE);
    ASSERT_EQ(m_Room.m_Actions.size(), 1u);
    EXPECT_EQ(m_Room.m_Actions[0], std::make_pair(DWORD{50}, 2));
}

TEST_F(SeatLogicTest, TableSearchWrapsOnceAndSkipsWhatItMust) {
    Seat(1, 0, 60); // one taken: three free
    Seat(2, 0, 61);
    Seat(2, 1, 62); // two free
    Seat(3, 0, 63, US_PLAYING);
    m_Tables.SetTablePlaying(3, TRUE);
    Seat(4, 0, 64);
    m_Tables.SetTableLocked(4, TRUE);
    // Only the user's field names table 6; the view shows just user 65 there. The search must
    // therefore skip it by the field.
    m_Own->m_wTableID = 6;
    Seat(6, 1, 65);

    tagSearchTable search;
    search.bTwoNull = 1;
    search.wStartTable = 5;
    m_Seats.SearchTable(search);
    // The order is 5, 6, 7, 0, 1, 2, and table 2 is the first with exactly two free chairs.
    EXPECT_EQ(search.wResultTable, 2) << "wrapped round from 5";
    // Chairs 2 and 3 are both free, and the higher one is taken.
    EXPECT_EQ(search.cbResultChair, 3);

    // A fresh struct each time, so no flag or result of the previous search is carried over.
    search = tagSearchTable{};
    search.bNotFull = 1;
    search.bFilterPass = 1;
    search.wStartTable = 3;
    m_Seats.SearchTable(search);
    EXPECT_EQ(search.wResultTable, 1) << "skips playing 3, locked 4, the own table 6";

    search = tagSearchTable{};
    search.bAllNull = 1;
    search.wStartTable = 1;
    m_Seats.SearchTable(search);
    // Tables 1 to 4 all have somebody seated, which makes 5 the first empty one.
    EXPECT_EQ(search.wResultTable, 5);

    search = tagSearchTable{};
    search.bOneNull = 1;
    m_Seats.SearchTable(search);
    // No table has exactly one free chair, so after one full round both results hold their "none"
    // values.
    EXPECT_EQ(search.wResultTable, TABLE_NO_TABLE);
    EXPECT_EQ(search.cbResultChair, TABLE_NO_CHAIR);
}

TEST_F(SeatLogicTest, AutoSeatPrefersOccupiedTablesThenAnEmptyOne) {
    Seat(4, 0, 70);
    m_Seats.AutoSeat(FALSE, TRUE);
    ASSERT_EQ(m_Room.m_Sent.size(), 1u);
    EXPECT_EQ(m_Room.m_Sent[0].data[2], 4) << "the only partly taken table";
    EXPECT_EQ(m_Tables.GetChairUser(4, 3), m_Own);
    // The refusal frees chair 3 and the pending state, so that the table can be filled by others
    // below.
    m_Seats.OnSitResult(GR_OLD_USER_SIT_RESULT, 0x4020200);

    // Nothing partly taken: the empty-table search, from the table after the last searched one
    // (none, so from table 0).
    Seat(4, 1, 71);
    Seat(4, 2, 72);
    Seat(4, 3, 73);
    m_Room.m_Sent.clear();
    m_Seats.AutoSeat(FALSE, FALSE);
    EXPECT_TRUE(m_Room.m_Sent.empty()) << "found, but not sitting at once";
    // The found table is remembered, although nobody sits down at it.
    EXPECT_EQ(m_Seats.m_wLastSearchTable, 0);

    // Seat-by-server rooms ask the server.
    m_Tables.SetChairUser(4, 3, nullptr);
    m_Seats.m_bSeatByServer = TRUE;
    m_Seats.AutoSeat(FALSE, TRUE);
    ASSERT_EQ(m_Room.m_Sent.size(), 1u);
    EXPECT_EQ(m_Room.m_Sent[0].sub, GR_SUB_SEAT_REQUEST);

    // The find-table window instead.
    m_Seats.AutoSeat(TRUE, TRUE);
    EXPECT_EQ(m_Room.m_nFindTables, 1);
    g_RoomOptions.nActionHitAutoJoin = 1;
    m_Seats.FindSeat(0, TRUE);
    EXPECT_EQ(m_Room.m_nFindTables, 2);
}

TEST_F(SeatLogicTest, TwoChairRoomsTakeNoEmptyTableInTheFirstSearch) {
    CTableFrameView two;
    ASSERT_TRUE(two.InitTableFrame(3, 2));
    // The room's figures have to match the smaller view.
    m_Room.m_Info.wTableCount = 3;
    m_Room.m_Info.cbChairCount = 2;
    CRoomSeatLogic seats(m_Room, two);
    CUserItem& other = m_Users.Add(80, "other");
    two.SetChairUser(2, 0, &other);
    seats.AutoSeat(FALSE, TRUE);
    ASSERT_EQ(m_Room.m_Sent.size(), 1u);
    // An empty two-chair table also has two free chairs, so a search by that number alone would
    // stop at table 0. Table 2, where somebody waits, must win.
    EXPECT_EQ(m_Room.m_Sent[0].data[2], 2);
}

TEST_F(SeatLogicTest, SeatProposalsSitOrSearchAgain) {
    g_RoomOptions.bSitImmediately = TRUE;
    // The fields are table, chair and whether a seat was found. Table 9 does not exist here, so
    // the proposal is dropped without a request.
    CMD_GR_SeatProposal outside{9, 0, 1};
    m_Seats.OnSeatProposal(outside);
    EXPECT_TRUE(m_Room.m_Sent.empty()) << "a seat outside the room";
    CMD_GR_SeatProposal found{3, 2, 1};
    m_Seats.OnSeatProposal(found);
    ASSERT_EQ(m_Room.m_Sent.size(), 1u);
    EXPECT_EQ(m_Room.m_Sent[0].data[2], 3);
    EXPECT_EQ(m_Room.m_Sent[0].data[4], 2);
    // Ends the pending request of the accepted proposal, which would block the steps that follow.
    m_Seats.OnOwnStatusChange();

    m_Seats.m_bSeatByServer = TRUE;
    m_Room.m_Sent.clear();
    CMD_GR_SeatProposal none{0, 0, 0};
    // Each answer without a seat raises the count of tries and leads to one more request. The
    // count is what ends the asking, so that it cannot go on for ever.
    for (int i = 0; i < 4; ++i) {
        m_Seats.OnSeatProposal(none);
    }
    EXPECT_EQ(m_Seats.m_nProposalTries, 4);
    EXPECT_EQ(m_Room.m_Sent.size(), 4u);
    m_Seats.OnSeatProposal(none);
    EXPECT_EQ(m_Room.m_Sent.back().sub, GR_SUB_SIT_DOWN) << "after 3 tries the empty-table search sits";
}

} // namespace
