// The room's user list control on the headless display: cells, icons, placement, moves, sorting,
// column orders, placeholder rows and the header's rules; and its row order against a plain model.

#include "lobby/core/options/RoomOptions.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/DlgUserList.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomUserListCtrl.h"
#include "lobby/room/RoomUserRows.h"
#include "tests/lobby/room/TableFixture.h"

#include <cstring>
#include <random>

namespace {

using test::tables::UserPool;

// The skin folder and the logo resource component come from the program's environment
// (TableViewTest.cpp).

CMD_GR_ListColumn Column(BYTE type, LPCSTR caption = "", LONG width = 60) {
    // Zeroing the whole struct leaves the last caption byte 0, and the copy below stops one byte
    // short of the array, so a caption that is too long is cut and still terminated.
    CMD_GR_ListColumn column{};
    column.nWidth = width;
    column.cbColumnType = type;
    std::strncpy(column.szCaption, caption, sizeof column.szCaption - 1);
    return column;
}

// A list of the four icon columns and the given text columns in a visible headless window.
class UserListFixture : public ::testing::Test {
protected:
    // The window has to exist before the columns are set. After this body the list has eight
    // columns and no rows, and each test adds the users it needs.
    UserListFixture() {
        m_Context.pUserManage = &m_Manage;
        for (BYTE type : {USER_COLUMN_GLORY, USER_COLUMN_MEMBER, USER_COLUMN_STATUS, USER_COLUMN_FACE}) {
            m_Columns.push_back(Column(type));
        }
        // These follow the four icon columns, so the column indices the tests use are 4 for type 3
        // (name), 5 for type 8 (score), 6 for type 0 (user id) and 7 for type 27 (city).
        for (BYTE type : {BYTE{3}, BYTE{8}, BYTE{0}, BYTE{27}}) {
            m_Columns.push_back(Column(type, "col"));
        }
        m_Parent = test::CreateTestWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
        EXPECT_TRUE(m_List.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 380, 280),
                                  CWnd::FromHandle(m_Parent), 1036));
        m_List.InitListCtrl();
        EXPECT_TRUE(m_List.SetColumns(m_Columns.data(), static_cast<WORD>(m_Columns.size())));
    }
    // The child list goes before its parent window. The own user's id lives in a global that
    // outlives the fixture, so it is set back to 0 to keep the next test from starting with this
    // one's own user.
    ~UserListFixture() override {
        m_List.DestroyWindow();
        DestroyWindow(m_Parent);
        g_GlobalSettings.m_LogonUser.dwUserID = 0;
    }
    // Marks the user as the own one both in the global log-on data and in the room context. It
    // gives him no row: a test that wants one passes m_Context.pOwnUser to AddUser itself.
    CUserItem& Own(DWORD id) {
        CUserItem& own = m_Users.Add(id, "me");
        g_GlobalSettings.m_LogonUser.dwUserID = id;
        m_Context.pOwnUser = &own;
        return own;
    }
    // The user ids of the rows, 0 for a placeholder row.
    std::vector<DWORD> Rows() const {
        // Besides collecting ids, each call checks the list: for a real user the item data must be
        // his pointer and FindUser must lead back to the same row. Placeholder rows are exempt
        // from both checks.
        std::vector<DWORD> ids;
        for (int row = 0; row < m_List.GetItemCount(); ++row) {
            const CUserItem* user = m_List.GetUserAt(row);
            ids.push_back(user == nullptr ? 0 : user->m_dwUserID);
            // The list's own rows and the row order agree.
            EXPECT_EQ(reinterpret_cast<const CUserItem*>(m_List.GetItemData(row)) == user || user == nullptr,
                      true);
            if (user != nullptr) {
                EXPECT_EQ(m_List.FindUser(user), row);
            }
        }
        return ids;
    }
    // Plain users 1..n appended in order.
    void AddPlain(DWORD first, DWORD last) {
        // Both bounds are included: AddPlain(10, 12) adds u10, u11 and u12.
        for (DWORD id = first; id <= last; ++id) {
            m_List.AddUser(&m_Users.Add(id, ("u" + std::to_string(id)).c_str()));
        }
    }

    // Declared ahead of m_Manage and m_List, because both are constructed from it and members are
    // built in order of declaration.
    tagRoomContext m_Context;
    CGameUserManage m_Manage{m_Context};
    std::vector<CMD_GR_ListColumn> m_Columns;
    HWND m_Parent = nullptr;
    CRoomUserListCtrl m_List{&m_Context};
    // Declared last, so the users are the first members destroyed. The destructor body has already
    // destroyed the list window whose rows point at them.
    UserPool m_Users;
};

// The list never gets a window here: GetCellText is asked directly with a user and a column type,
// so texts are checked apart from any column layout.
TEST(RoomUserListCells, TextsByColumnType) {
    tagRoomContext context;
    CRoomUserListCtrl list(&context);
    UserPool users;
    CUserItem& u = users.Add(70001, "<b>x</b>");
    u.m_wUserIndex = 12;
    u.m_wIndexHigh = 3;
    std::strcpy(u.m_szUnderWrite, "sig");
    std::strcpy(u.m_szTitle, "title");
    u.m_lScore = -5;
    u.m_lScore2 = -1;
    u.m_wTableID = 0xFFFF;
    u.m_cbChairID = 2;
    u.m_lWin = 3;
    u.m_lLose = 1;
    u.m_wNetDelay = 40;
    u.m_dwRight = 512;
    u.m_dwClubID = 9;
    std::strcpy(u.m_szClubName, "club");
    u.m_cbRelation = USER_RELATION_DISLIKED;
    std::strcpy(u.m_szArea[0], "region");
    std::strcpy(u.m_szArea[1], "province");
    std::strcpy(u.m_szArea[2], "city");
    u.m_cbAge = 0;
    u.m_lGloryScore = 77;
    // Worth noting among the pairs: 3 wins and 1 loss give 4 games (type 18) and 3 / 4 = 75.00%
    // (type 17). Types 29, 28 and 27 read m_szArea from index 0 to 2. The name keeps its angle
    // brackets unchanged. Types 5 and 200 give an empty text rather than an error.
    const std::pair<BYTE, const char*> cases[] = {
        {0, "70001"},   {1, "12"},    {2, "3"},         {3, "<b>x</b>"}, {4, "sig"}, {6, "title"},
        {7, "--"},      {8, "-5"},    {9, ""},          {10, "3"},       {12, "3"},  {13, "1"},
        {17, "75.00%"}, {18, "4"},    {19, "40"},       {21, "512"},     {22, "9"},  {23, "club"},
        {25, "厌恶"},   {27, "city"}, {28, "province"}, {29, "region"},  {31, "--"}, {39, "77"},
        {5, ""},        {200, ""},
    };
    for (const auto& [type, text] : cases) {
        EXPECT_STREQ(list.GetCellText(u, type), text) << "type " << int(type);
    }
    // A custom title takes the place of the ordinary one, which is still set to "title" at this
    // point.
    std::strcpy(u.m_szCustomTitle, "custom");
    EXPECT_STREQ(list.GetCellText(u, 6), "custom");
    // With no wins the rate is left empty although one loss is still counted; it is not shown as
    // 0.00%.
    u.m_lWin = 0;
    EXPECT_STREQ(list.GetCellText(u, 17), "");
    // Wins with a negative loss count leave no games to divide by: no rate, not "inf".
    for (const auto& [wins, losses] : {std::pair<LONG, LONG>{1, -1}, {2, -5}}) {
        // The sums are 1 - 1 = 0, which would divide by zero, and 2 - 5 = -3, which would give a
        // negative rate.
        u.m_lWin = wins;
        u.m_lLose = losses;
        EXPECT_STREQ(list.GetCellText(u, 17), "") << wins << "/" << losses;
    }
    // Flee rates: 1 in 10 000 games shows with a leading space, 9 in 100 000 not at all.
    u.m_lWin = 9999;
    // The losses must be cleared, as the loop above left -5 there. The games are then 9999 + 0 + 1
    // = 10000, and one flight among them is 0.01%.
    u.m_lLose = 0;
    u.m_lFlee = 1;
    EXPECT_STREQ(list.GetCellText(u, 16), " 0.01%");
    u.m_lWin = 99991;
    // 99991 + 9 makes 100000 games, so the rate is 0.009%. That is below 0.01%, and the cell stays
    // empty instead of rounding up.
    u.m_lFlee = 9;
    EXPECT_STREQ(list.GetCellText(u, 16), "");
    u.m_cbRelation = USER_RELATION_FRIEND;
    EXPECT_STREQ(list.GetCellText(u, 25), "友好");
}

TEST_F(UserListFixture, IconsByFormula) {
    // The expected icons are built on the badge count of the loaded logo resource, so they follow
    // the resource instead of fixing a number here.
    const int b = g_pLogoResource->GetBadgeCount();
    CUserItem& u = m_Users.Add(5, "u");
    // One user's inputs and the icons expected in columns 0 to 2: glory, then rights or
    // membership, then status.
    struct Case {
        DWORD glory, rights;
        BYTE member, memberClass, status, relation;
        int icons[3];
    };
    // The glory icon is the low word, 3 for 0x00070003, and falls back to 0 for b + 1. Rights come
    // before membership: 0x10 gives b + 32 even at member level 20, which alone gives b + 33. The
    // status icon is b plus the status, with 14 added for relation 1 and 21 for relation 2, so
    // status 5 with relation 2 ends at b + 5 + 21.
    const Case cases[] = {
        {0x00070003, 0, 0, 0, 2, 0, {3, 0, b + 2}},
        {uint32_t(b + 1), 0x10000, 0, 0, 1, 1, {0, b + 30, b + 1 + 14}},
        {0, 512, 0, 0, 5, 2, {0, b + 31, b + 5 + 21}},
        {0, 0x10, 20, 0, 3, 0, {0, b + 32, b + 3}},
        {0, 0, 20, 0, 3, 0, {0, b + 33, b + 3}},
        {0, 0, 30, 2, 3, 0, {0, b + 35, b + 3}},
    };
    for (const Case& c : cases) {
        // The same user serves all cases, so every input field is written each time and nothing
        // carries over from the case before.
        u.m_dwGlory = c.glory;
        u.m_dwRight = c.rights;
        u.m_cbMemberLevel = c.member;
        u.m_cbMemberClass = c.memberClass;
        u.m_cbStatus = c.status;
        u.m_cbRelation = c.relation;
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(m_List.GetCellIcon(u, column), c.icons[column]) << "column " << column;
        }
    }
    // Faces: member faces follow the normal ones in the strip, after the list icons.
    int normal = 0, members = 0, firstMember = 0;
    g_pLogoResource->GetAvatarRanges(&normal, &members, &firstMember);
    // The third member face. Member faces start at index normal within the faces, which gives
    // normal + 2; in the list's strip the same face is shifted by the b + 1 + LOGO_LIST_MARK_CELLS
    // icons ahead of the faces.
    u.m_wFace = static_cast<WORD>(firstMember + 2);
    EXPECT_EQ(m_List.GetFaceIcon(u, FALSE), normal + 2);
    EXPECT_EQ(m_List.GetFaceIcon(u, TRUE), normal + 2 + b + 1 + LOGO_LIST_MARK_CELLS);
    // A face past the strip shows the first face in the list.
    u.m_wFace = 0xFFF0;
    EXPECT_EQ(m_List.GetFaceIcon(u, TRUE), b + 1 + LOGO_LIST_MARK_CELLS);
    // Column 3 is the face column, so GetCellIcon must give the same index as GetFaceIcon for the
    // list, the fallback included.
    EXPECT_EQ(m_List.GetCellIcon(u, 3), b + 1 + LOGO_LIST_MARK_CELLS);
    // Made-up sections, so that the mapping is checked apart from the loaded resource. 7 stays 7;
    // 103 is 3 past 100 and becomes 24 + 3 = 27; 204 is 4 past 200 and becomes 5 + 6 + 4 = 15. 204
    // is past both limits and the higher one must win, or the result would be 24 + 104 = 128.
    const tagFaceSections three{200, 100, 24, 5, 6};
    EXPECT_EQ(CRoomUserListCtrl::MapFace(7, three), 7);
    EXPECT_EQ(CRoomUserListCtrl::MapFace(103, three), 27);
    EXPECT_EQ(CRoomUserListCtrl::MapFace(204, three), 15);
}

TEST_F(UserListFixture, PriorityPlacesStaffBelowOwnAboveLighterRows) {
    Own(1);
    AddPlain(10, 12);
    // The own user is added after the three plain ones and still has to land in row 0.
    m_List.AddUser(m_Context.pOwnUser);
    CUserItem& member = m_Users.Add(20, "member");
    member.m_cbMemberLevel = 30; // weight 30 + 10
    m_List.AddUser(&member);
    EXPECT_EQ(Rows(), (std::vector<DWORD>{1, 20, 10, 11, 12}));
    CUserItem& staff = m_Users.Add(30, "staff");
    staff.m_dwRight = UR_STAFF; // weight 4000
    m_List.AddUser(&staff);
    CUserItem& heavy = m_Users.Add(31, "staff with glory");
    heavy.m_dwRight = UR_STAFF;
    heavy.m_dwGlory = 0x00070001; // 4000 + 7 + 100
    // At 4107 he outweighs the staff member at 4000 and goes above him, yet the own user keeps row
    // 0 whatever his own weight.
    m_List.AddUser(&heavy);
    CUserItem& equal = m_Users.Add(32, "second staff");
    equal.m_dwRight = UR_STAFF;
    m_List.AddUser(&equal); // before the first row weighing 4000 or less
    // 32 stands before 30 although both weigh 4000: among equal weights the newcomer goes first.
    EXPECT_EQ(Rows(), (std::vector<DWORD>{1, 31, 32, 30, 20, 10, 11, 12}));
    // A second add only refreshes the row.
    std::strcpy(staff.m_szName, "renamed");
    m_List.AddUser(&staff);
    EXPECT_EQ(m_List.GetItemCount(), 8);
    // Row 3 is user 30 in the order just checked, and column 4 is the name, so the new name shows
    // without the row having moved.
    EXPECT_EQ(m_List.GetItemText(3, 4), "renamed");
    // The second removal and the update after it return FALSE: a user without a row is reported as
    // missing, and UpdateUser does not add him back.
    EXPECT_TRUE(m_List.RemoveUser(&staff));
    EXPECT_FALSE(m_List.RemoveUser(&staff));
    EXPECT_FALSE(m_List.UpdateUser(&staff));
    EXPECT_EQ(Rows(), (std::vector<DWORD>{1, 31, 32, 20, 10, 11, 12}));
}

TEST_F(UserListFixture, ReorderMovesSixRowsButNotFiveUnlessForced) {
    for (int distance : {5, 6}) {
        m_List.DeleteAllItems();
        m_List.SetColumns(m_Columns.data(), static_cast<WORD>(m_Columns.size()));
        // Exactly "distance" rows stand above the riser, so he starts at row 5 or 6 and his new
        // weight calls for row 0.
        AddPlain(100, static_cast<DWORD>(100 + distance - 1));
        CUserItem& riser = m_Users.Add(900 + distance, "riser");
        m_List.AddUser(&riser);
        riser.m_cbMemberLevel = 20; // now weighs more than everybody above him
        // The result is TRUE in both rounds, also when the move is too short to be made, so the
        // position has to be checked on its own.
        EXPECT_TRUE(m_List.ReorderUser(&riser, FALSE));
        EXPECT_EQ(m_List.FindUser(&riser), distance == 6 ? 0 : distance) << distance;
    }
    CUserItem& forced = m_Users.Add(999, "forced");
    m_List.AddUser(&forced);
    // The list still holds the second round's seven rows, and this user joins at the end. The
    // check that this position is above 0 shows that the forced call really moved him.
    const int before = m_List.FindUser(&forced);
    forced.m_dwRight = UR_STAFF;
    EXPECT_TRUE(m_List.ReorderUser(&forced, TRUE));
    EXPECT_EQ(m_List.FindUser(&forced), 0);
    EXPECT_GT(before, 0);
    // A forced reorder also makes the moved row the hot item.
    EXPECT_EQ(m_List.GetHotItem(), 0);
}

TEST_F(UserListFixture, RowMovesOffAppendAndFreeze) {
    m_List.EnableRowMoves(FALSE);
    AddPlain(1, 3);
    CUserItem& staff = m_Users.Add(50, "staff");
    staff.m_dwRight = UR_STAFF;
    // With row moves off even staff are appended at the end instead of being placed by weight.
    m_List.AddUser(&staff);
    EXPECT_EQ(Rows(), (std::vector<DWORD>{1, 2, 3, 50}));
    // Both calls find the user and return TRUE, but the order stays as it was. Callers can't tell
    // from the result whether a row moved.
    EXPECT_TRUE(m_List.ReorderUser(&staff, TRUE));
    EXPECT_TRUE(m_List.MoveUser(&staff, 0));
    EXPECT_EQ(Rows(), (std::vector<DWORD>{1, 2, 3, 50}));
    m_List.EnableRowMoves(TRUE);
    EXPECT_TRUE(m_List.MoveUser(&staff, 1));
    EXPECT_EQ(Rows(), (std::vector<DWORD>{1, 50, 2, 3}));
    // The target is counted before the row is taken out: 4 in a list of four rows means past the
    // end, and user 1 lands in the last row, 3.
    EXPECT_TRUE(m_List.MoveUser(m_List.GetUserAt(0), 4));
    EXPECT_EQ(Rows(), (std::vector<DWORD>{50, 2, 3, 1}));
    EXPECT_FALSE(m_List.MoveUser(&m_Users.Add(60, "absent"), 0));
}

TEST_F(UserListFixture, SortsDescendingFirstOwnUserOnTopEqualKeysKeepOrder) {
    Own(1);
    m_List.AddUser(m_Context.pOwnUser);
    const std::pair<DWORD, LONG> scores[] = {{10, 5}, {11, 9}, {12, 5}, {13, -2}};
    for (const auto& [id, score] : scores) {
        CUserItem& u = m_Users.Add(id, "u");
        u.m_lScore = score;
        m_List.AddUser(&u);
    }
    m_List.SortByColumn(5); // type 8, score
    EXPECT_EQ(Rows(), (std::vector<DWORD>{1, 11, 10, 12, 13}));
    // Sorting by the same column again turns the direction round. Users 10 and 12 share score 5
    // and stay in that order both times, so an ascending sort can't be had by reversing the
    // descending one.
    m_List.SortByColumn(5);
    EXPECT_EQ(Rows(), (std::vector<DWORD>{1, 13, 10, 12, 11}));
    // Names: friends first in either direction, then byte order in the direction.
    g_RoomOptions.bFriendListTop = TRUE;
    // The rows are now 1, 13, 10, 12, 11, so user 13 becomes "b", 10 becomes "c", 12 becomes "a",
    // and 11 keeps the name "u" and becomes the friend.
    std::strcpy(m_List.GetUserAt(1)->m_szName, "b");
    std::strcpy(m_List.GetUserAt(2)->m_szName, "c");
    std::strcpy(m_List.GetUserAt(3)->m_szName, "a");
    m_List.GetUserAt(4)->m_cbRelation = USER_RELATION_FRIEND;
    // A different column starts descending again, although the score column was last sorted
    // ascending.
    m_List.SortByColumn(4); // descending
    EXPECT_EQ(Rows(), (std::vector<DWORD>{1, 11, 10, 13, 12}));
    m_List.SortByColumn(4); // ascending
    EXPECT_EQ(Rows(), (std::vector<DWORD>{1, 11, 12, 13, 10}));
    // The face column neither sorts nor resizes; the icon columns keep their width.
    CHeaderCtrl* header = m_List.GetHeaderCtrl();
    // Sent to the list by hand as the header control would send it for a click on column 3.
    NMHEADER click{{header->m_hWnd, 0, HDN_ITEMCLICK}, 3, 0, nullptr};
    m_List.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(Rows(), (std::vector<DWORD>{1, 11, 12, 13, 10}));
    for (int column : {0, 1, 2, 3}) {
        NMHEADER track{{header->m_hWnd, 0, HDN_BEGINTRACK}, column, 0, nullptr};
        // TRUE as the answer to HDN_BEGINTRACK stops the header from resizing the column; the
        // FALSE for column 4 below lets the drag go on.
        EXPECT_EQ(m_List.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&track)), TRUE) << column;
    }
    NMHEADER track{{header->m_hWnd, 0, HDN_BEGINTRACK}, 4, 0, nullptr};
    EXPECT_EQ(m_List.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&track)), FALSE);
}

TEST_F(UserListFixture, ColumnOrderModesPutTheirTypesFirst) {
    // Receives column indices from left to right, not types. The icon columns 0 to 3 stay in front
    // in every mode; mode 2 puts types 3, 0, 27, 8 behind them, which are columns 4, 6, 7, 5.
    std::vector<int> order(m_Columns.size());
    EXPECT_TRUE(m_List.SetColumnOrder(2)); // 36 42 11 38 3 0 ... 27 ..., then 8
    m_List.GetColumnOrderArray(order.data(), static_cast<int>(order.size()));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 6, 7, 5}));
    EXPECT_TRUE(m_List.SetColumnOrder(1)); // ... 3 8 ..., then 0 and 27
    m_List.GetColumnOrderArray(order.data(), static_cast<int>(order.size()));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(m_List.SetColumnOrder(3)); // ... 3 27, then 8 and 0
    m_List.GetColumnOrderArray(order.data(), static_cast<int>(order.size()));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 7, 5, 6}));
    EXPECT_EQ(m_List.GetColumnOrder(), 3);
    // New columns from the server keep the list's mode, laid out for them.
    EXPECT_TRUE(m_List.SetColumns(m_Columns.data(), static_cast<WORD>(m_Columns.size())));
    EXPECT_EQ(m_List.GetColumnOrder(), 3);
    // Overwritten first, so that the values of the earlier read can't pass for the result of this
    // one.
    std::fill(order.begin(), order.end(), -1);
    m_List.GetColumnOrderArray(order.data(), static_cast<int>(order.size()));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 7, 5, 6}));
}

TEST_F(UserListFixture, PlaceholderRowsFillSeatsAfterTheOwnUser) {
    Own(1);
    m_List.SetPlaceholderRows(10);
    // Ten seats give nine placeholders, because one seat is kept for the own user even before he
    // has a row.
    EXPECT_EQ(m_List.GetItemCount(), 9);
    // A count of 1001 is not taken over, and the nine rows stay.
    m_List.SetPlaceholderRows(1001);
    EXPECT_EQ(m_List.GetItemCount(), 9);
    EXPECT_EQ(m_List.GetItemText(0, 4), "游戏玩家");
    m_List.AddUser(m_Context.pOwnUser);
    // The own user goes on top without using up a placeholder, which makes ten rows.
    EXPECT_EQ(Rows(), (std::vector<DWORD>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Ten rows less 10 - 4 - 1 = 5 leaves five: the own user and four placeholders.
    m_List.SetPlaceholderRows(4); // up to 10 - 4 - 1 deleted
    EXPECT_EQ(Rows(), (std::vector<DWORD>{1, 0, 0, 0, 0}));
    EXPECT_EQ(m_List.GetSelectedUser(), nullptr);
    // In own-user-only mode nobody else gets a row.
    m_List.SetOwnUserOnly(TRUE);
    CUserItem& other = m_Users.Add(5, "other");
    // Both calls return TRUE although no row is made or removed, unlike the FALSE that removing an
    // absent user gives in the ordinary mode.
    EXPECT_TRUE(m_List.AddUser(&other));
    EXPECT_TRUE(m_List.RemoveUser(&other));
    EXPECT_EQ(m_List.FindUser(&other), -1);
}

// The row order against a vector under random inserts, erases, weight changes and searches.
TEST(RoomUserRows, AgreesWithAPlainModel) {
    UserPool pool;
    std::vector<CUserItem*> users;
    for (DWORD id = 0; id < 400; ++id) {
        users.push_back(&pool.Add(id, "u"));
    }
    CRoomUserRows rows;
    std::vector<std::pair<CUserItem*, int>> model;
    // The fixed seed makes every run take the same steps, so a failure at a printed step can be
    // repeated.
    std::minstd_rand random(7);
    std::size_t next = 0;
    for (int step = 0; step < 4000; ++step) {
        // 0 inserts, 1 erases, 2 changes a weight and 3 leaves the rows alone, so that searches
        // also run on an unchanged order. An empty model inserts whatever was drawn, as long as
        // users are left.
        const int what = static_cast<int>(random() % 4);
        if ((what == 0 || model.empty()) && next < users.size()) {
            // The + 1 allows a position equal to the count, which appends.
            const int at = static_cast<int>(random() % (model.size() + 1));
            const int weight = static_cast<int>(random() % 50);
            rows.Insert(at, users[next], weight);
            model.insert(model.begin() + at, {users[next], weight});
            // This index only grows, so no user is inserted twice and RowOf has one right answer
            // for each.
            ++next;
        } else if (what == 1 && !model.empty()) {
            const int at = static_cast<int>(random() % model.size());
            rows.Erase(at);
            model.erase(model.begin() + at);
        } else if (what == 2 && !model.empty()) {
            const int at = static_cast<int>(random() % model.size());
            const int weight = static_cast<int>(random() % 50);
            rows.SetWeight(at, weight);
            model[static_cast<std::size_t>(at)].second = weight;
        }
        ASSERT_EQ(rows.Count(), static_cast<int>(model.size()));
        const int weight = static_cast<int>(random() % 50);
        const int from = static_cast<int>(random() % (model.size() + 1));
        // The row count is the expected answer when no row from the start on weighs that little or
        // less, also when the search starts at the very end.
        int expected = static_cast<int>(model.size());
        for (int i = from; i < static_cast<int>(model.size()); ++i) {
            if (model[static_cast<std::size_t>(i)].second <= weight) {
                expected = i;
                break;
            }
        }
        ASSERT_EQ(rows.FirstAtMost(weight, from), expected) << step;
        if (!model.empty()) {
            const int at = static_cast<int>(random() % model.size());
            // Both directions are checked on one random row, from user to row and from row to
            // user.
            ASSERT_EQ(rows.RowOf(model[static_cast<std::size_t>(at)].first), at);
            ASSERT_EQ(rows.UserAt(at), model[static_cast<std::size_t>(at)].first);
        }
    }
}

} // namespace

namespace {

// The user panel's routing to its three lists, in a headless window.
class UserPanelFixture : public ::testing::Test {
protected:
    UserPanelFixture() {
        m_Context.pUserManage = &m_Manage;
        m_Parent = test::CreateTestWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 500);
        EXPECT_TRUE(m_Panel.CreatePanel(CWnd::FromHandle(m_Parent)));
        m_Panel.ShowWindow(SW_SHOW);
        // Only the server's two columns are given; the panel puts its four icon columns in front,
        // so the name is column 4 and the city column 5.
        const CMD_GR_ListColumn columns[] = {Column(3, "name"), Column(27, "city")};
        EXPECT_TRUE(m_Panel.SetColumns(columns, 2));
        CUserItem& own = m_Users.Add(1, "me");
        own.m_dwClubID = 7;
        std::strcpy(own.m_szArea[1], "province");
        std::strcpy(own.m_szArea[2], "city");
        // The panel was built with a pointer to the context, so it sees the own user although he
        // is set after the panel was created. His club and area decide who joins the club and area
        // lists.
        m_Context.pOwnUser = &own;
    }
    ~UserPanelFixture() override {
        m_Panel.DestroyWindow();
        DestroyWindow(m_Parent);
    }
    // Makes a user without adding him to the panel. Only the province and city entries of the area
    // are filled.
    CUserItem& User(DWORD id, DWORD club, const char* province, const char* city) {
        CUserItem& user = m_Users.Add(id, "u");
        user.m_dwClubID = club;
        std::strcpy(user.m_szArea[1], province);
        std::strcpy(user.m_szArea[2], city);
        return user;
    }

    tagRoomContext m_Context;
    CGameUserManage m_Manage{m_Context};
    HWND m_Parent = nullptr;
    CDlgUserList m_Panel{&m_Context};
    UserPool m_Users;
};

TEST_F(UserPanelFixture, UsersGoToTheOnlineClubAndAreaListsByTheirRules) {
    const CMD_GR_ListColumn* columns = nullptr;
    WORD count = 0;
    m_Panel.GetColumns(&columns, &count);
    // Four fixed columns and the two from the fixture.
    ASSERT_EQ(count, 6);
    EXPECT_EQ(columns[3].cbColumnType, USER_COLUMN_FACE);
    EXPECT_EQ(LONG{columns[3].nWidth}, 21);
    EXPECT_EQ(columns[4].cbColumnType, 3);

    CUserItem& mate = User(2, 7, "province", "city");
    CUserItem& stranger = User(3, 8, "other", "city"); // city matches, province does not
    CUserItem& befriended = User(4, 9, "", "");
    m_Panel.AddUser(m_Context.pOwnUser);
    for (CUserItem* user : {&mate, &stranger, &befriended}) {
        m_Panel.AddUser(user);
    }
    EXPECT_EQ(m_Panel.OnlineList().GetItemCount(), 4);
    // The own user and the mate, who share club 7. The area list also counts two, the same pair,
    // since province and city must both match.
    EXPECT_EQ(m_Panel.ClubList().GetItemCount(), 2);
    EXPECT_EQ(m_Panel.AreaList().GetItemCount(), 2);
    EXPECT_EQ(m_Panel.AreaList().FindUser(&stranger), -1);
    // A friend joins the club page at his next update, and leaves it when he is a friend no more.
    befriended.m_cbRelation = USER_RELATION_FRIEND;
    // Changing the relation alone moves nobody; the lists sort him in or out when UpdateUser is
    // called.
    EXPECT_EQ(m_Panel.ClubList().FindUser(&befriended), -1);
    m_Panel.UpdateUser(&befriended);
    EXPECT_GE(m_Panel.ClubList().FindUser(&befriended), 0);
    befriended.m_cbRelation = USER_RELATION_NONE;
    m_Panel.UpdateUser(&befriended);
    EXPECT_EQ(m_Panel.ClubList().FindUser(&befriended), -1);
    m_Panel.RemoveUser(&mate);
    EXPECT_EQ(m_Panel.OnlineList().FindUser(&mate), -1);
    EXPECT_EQ(m_Panel.ClubList().FindUser(&mate), -1);
    EXPECT_EQ(m_Panel.AreaList().FindUser(&mate), -1);
    // Seat-allocation rooms list nobody but the own user.
    m_Panel.SetSeatAllocationMode(TRUE);
    // He matches the own user's club and area, so only the mode keeps him out. The rows already
    // there stay: four less the removed mate leaves three.
    m_Panel.AddUser(&User(5, 7, "province", "city"));
    EXPECT_EQ(m_Panel.OnlineList().GetItemCount(), 3);
}

TEST_F(UserPanelFixture, FailedColumnsLeaveTheListsTheirOldBlock) {
    CUserItem& mate = User(2, 7, "province", "city");
    m_Panel.AddUser(m_Context.pOwnUser);
    // More columns than a count can hold with the four fixed ones: refused.
    std::vector<CMD_GR_ListColumn> many(0xFFFF - 1, Column(8, "score"));
    // 65534 columns and the four fixed ones make 65538, which a WORD would wrap to 2.
    EXPECT_FALSE(m_Panel.SetColumns(many.data(), static_cast<WORD>(many.size())));
    const CMD_GR_ListColumn* columns = nullptr;
    // A value that can't be right, so that the 0 below proves GetColumns wrote the count.
    WORD count = 99;
    m_Panel.GetColumns(&columns, &count);
    EXPECT_EQ(columns, nullptr);
    EXPECT_EQ(count, 0);
    // The lists still show their old columns, read from a block that is still there (the
    // sanitizer build reports a freed one).
    m_Panel.AddUser(&mate);
    EXPECT_EQ(m_Panel.OnlineList().GetColumnCount(), 6);
    EXPECT_EQ(m_Panel.OnlineList().GetItemText(m_Panel.OnlineList().FindUser(&mate), 5), "city");
    // Refused a second time while the panel itself holds no columns, and the lists must keep
    // theirs again.
    EXPECT_FALSE(m_Panel.SetColumns(many.data(), static_cast<WORD>(many.size())));
    m_Panel.UpdateUser(&mate);
    EXPECT_EQ(m_Panel.OnlineList().GetColumnCount(), 6);
    const CMD_GR_ListColumn one[] = {Column(3, "name")};
    // A set that fits is taken after the failures, and panel and lists agree again on 4 + 1 = 5
    // columns.
    EXPECT_TRUE(m_Panel.SetColumns(one, 1));
    m_Panel.GetColumns(&columns, &count);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(m_Panel.OnlineList().GetColumnCount(), 5);
}

TEST_F(UserPanelFixture, TheButtonsTipsShowWhenTheMouseRestsOnThem) {
    CToolTipCtrl& tip = m_Panel.GetToolTip();
    // Without a delay the tip shows during the call itself, so the test needs neither a timer nor
    // a message loop.
    tip.SetDelayTime(0);
    const std::pair<int, const char*> cases[] = {{IDC_USER_LIST_FIND, "Pelloran，在全部服务器范围中寻找"},
                                                 {IDC_USER_LIST_OPTIONS, "用户列表功能选项"},
                                                 {IDC_USER_LIST_HELP, "玩家状态标志说明帮助"}};
    for (const auto& [id, text] : cases) {
        // The mouse message as the panel's message loop sees it, addressed to the button.
        MSG move{m_Panel.GetDlgItem(id)->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3), 0, {0, 0}};
        // The message is only offered for translation and not dispatched, so this is the step that
        // has to pass the mouse move on to the tip.
        m_Panel.PreTranslateMessage(&move);
        EXPECT_TRUE(tip.IsWindowVisible()) << id;
        char shown[128] = {};
        tip.GetWindowText(shown, sizeof shown);
        EXPECT_STREQ(shown, text);
    }
}

TEST_F(UserPanelFixture, PagesAndTheOptionsMenu) {
    EXPECT_EQ(m_Panel.GetShownPage(), 0);
    EXPECT_TRUE(m_Panel.ShowListPage(1));
    EXPECT_EQ(m_Panel.GetCurrentList(), &m_Panel.AreaList());
    // Page 1 brings its own column order, mode 3, without a menu command.
    EXPECT_EQ(m_Panel.AreaList().GetColumnOrder(), 3);
    EXPECT_TRUE(m_Panel.AreaList().IsWindowVisible());
    EXPECT_FALSE(m_Panel.OnlineList().IsWindowVisible());
    EXPECT_FALSE(m_Panel.ShowListPage(4));
    // Without a club name the club page shows no list.
    EXPECT_TRUE(m_Panel.ShowListPage(2));
    // The own user has a club id here but no name, and the name decides. The page change itself
    // still succeeds.
    EXPECT_FALSE(m_Panel.ClubList().IsWindowVisible());
    EXPECT_TRUE(m_Panel.ShowListPage(0));
    // The order command acts on the list of the shown page, which is why page 0 is brought back
    // first.
    m_Panel.SendMessage(WM_COMMAND, ID_USER_LIST_ORDER_GAME, 0);
    EXPECT_EQ(m_Panel.OnlineList().GetColumnOrder(), 1);
    // Built from the present state: item 1 is checked for column order 1, and item 4 for the
    // online page now shown.
    const auto items = m_Panel.BuildOptionsMenu();
    ASSERT_EQ(items.size(), 8u);
    EXPECT_TRUE(items[1].checked);
    EXPECT_FALSE(items[0].checked);
    EXPECT_EQ(items[4].text, "显示 [ 在线玩家 ] 组  ");
    EXPECT_TRUE(items[4].checked);
    // Page commands are numbered from ID_USER_LIST_PAGE_FIRST, so adding 1 asks for page 1.
    m_Panel.SendMessage(WM_COMMAND, ID_USER_LIST_PAGE_FIRST + 1, 0);
    EXPECT_EQ(m_Panel.GetShownPage(), 1);
}

} // namespace
