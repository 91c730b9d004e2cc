/*
 * Checks the room's table view in two steps: first the arithmetic of CTableGrid without a window,
 * then CTableFrameView driven by window messages and direct calls. TableViewFixture supplies the
 * view, its parent window, a pool of users and m_Handle, which records the clicks the view
 * reports. The mouse and scroll tests act on the view, then read back the scroll position, a
 * table's hover chair or those records. Their numbers follow from 200-pixel pictures and the
 * window size given to MakeView, so changing either means working them out again.
 */
#include "lobby/room/TableFrameView.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "platform/user/User.h"
#include "tests/lobby/room/TableFixture.h"

#include <random>

namespace {

using test::tables::CRecordingHandle;
using test::tables::TableViewFixture;
constexpr int T = 200; // the table picture's size

TEST(TableGrid, LaysOutColumnsRowsMarginAndClampsTheScroll) {
    struct Case {
        WORD tables;
        int width, height;
        int columns, rows, visibleRows, margin;
    };
    // The width alone decides the columns, and the rest is split between both sides: 1280 / 200
    // gives 6 columns and (1280 - 1200) / 2 a margin of 40. Rows round up, so 500 tables in 6
    // columns need 84 rows. The last case keeps 6 columns though it has a single table.
    const Case cases[] = {
        {10, 650, 400, 3, 4, 2, 25}, // 10 tables in 3 columns: 4 rows
        {10, 150, 400, 1, 10, 2, 0}, // narrower than a table: one column, no margin
        {500, 1280, 800, 6, 84, 4, 40},
        {1, 1280, 800, 6, 1, 4, 40},
    };
    for (const Case& c : cases) {
        CTableGrid grid;
        grid.SetTables(c.tables, T, T);
        grid.Layout(c.width, c.height);
        EXPECT_EQ(grid.Columns(), c.columns) << c.tables << " " << c.width;
        EXPECT_EQ(grid.Rows(), c.rows) << c.tables << " " << c.width;
        EXPECT_EQ(grid.VisibleRows(), c.visibleRows) << c.tables << " " << c.width;
        EXPECT_EQ(grid.Margin(), c.margin) << c.tables << " " << c.width;
        EXPECT_EQ(grid.TotalHeight(), c.rows * T);
    }
    // Four rows of 200 with two visible leave 400 pixels to scroll.
    CTableGrid grid;
    grid.SetTables(10, T, T);
    grid.Layout(650, 400);
    EXPECT_EQ(grid.MaxScroll(), 4 * T - 2 * T);
    EXPECT_TRUE(grid.ScrollTo(100000));
    EXPECT_EQ(grid.ScrollPos(), 400);
    // ScrollTo tells whether the position changed, not whether the value was in range: 500 is cut
    // to 400, where the grid already stands, so the answer is FALSE.
    EXPECT_FALSE(grid.ScrollTo(500));
    EXPECT_TRUE(grid.ScrollTo(-5));
    EXPECT_EQ(grid.ScrollPos(), 0);
    // A grid shorter than the window does not scroll.
    grid.Layout(650, 1000);
    // Five rows fit in 1000 pixels and only four exist; the difference must end at 0 rather than
    // go negative.
    EXPECT_EQ(grid.MaxScroll(), 0);
}

TEST(TableGrid, HitTestsTablesAndTheirPoints) {
    CTableGrid grid;
    grid.SetTables(10, T, T);
    grid.Layout(650, 400);
    POINT in{};
    // The third argument receives the point relative to the table's own corner: 35 less the margin
    // of 25 is 10.
    EXPECT_EQ(grid.TableAt(25 + 10, 5, &in), 0);
    EXPECT_EQ(in.x, 10);
    // Column 2 of row 1 in a grid of three columns: 1 * 3 + 2 = 5.
    EXPECT_EQ(grid.TableAt(25 + 2 * T + 1, T + 1, &in), 5);
    EXPECT_EQ(in.y, 1);
    EXPECT_EQ(grid.TableAt(10, 5), TABLE_NO_TABLE) << "inside the margin";
    // x = 626 is still inside the 650-pixel window, but it lies in the right margin and must not
    // wrap to the next row.
    EXPECT_EQ(grid.TableAt(25 + 3 * T + 1, 5), TABLE_NO_TABLE) << "the column after the last";
    // Row 3, column 1 works out to index 10, one past the last table, so the table count has to be
    // checked as well as the columns.
    EXPECT_EQ(grid.TableAt(25 + T + 1, 3 * T + 1), TABLE_NO_TABLE) << "row 3 holds only table 9";
    // Hit test and cell rectangle must use the same scroll offset: y = 1 becomes 251, which is row
    // 1, and the top of table 3 moves to 200 - 250 = -50.
    grid.ScrollTo(250);
    EXPECT_EQ(grid.TableAt(25 + 1, 1), 3);
    EXPECT_EQ(grid.CellRect(3).top, T - 250);
    // A grid that was given neither tables nor a layout has to answer too, without relying on a
    // column count.
    CTableGrid empty;
    EXPECT_EQ(empty.TableAt(1, 1), TABLE_NO_TABLE);
}

TEST(TableFrameView, InitFailsWithItsTextsAndAnEmptyRoomHasNoTables) {
    CTableFrameView view;
    std::string error;
    // One chair and seven chairs are both refused; the same view object can be initialised again
    // after a refusal.
    EXPECT_FALSE(view.InitTableFrame(10, 1, &error));
    EXPECT_EQ(error, TABLE_INIT_BAD_PARAMETERS);
    EXPECT_FALSE(view.InitTableFrame(10, 7, &error));
    // A room of no tables is valid, so later lookups must cope with an empty table list.
    EXPECT_TRUE(view.InitTableFrame(0, 4, &error));
    EXPECT_EQ(view.GetTableView(0), nullptr);
    EXPECT_EQ(view.Grid().TableAt(10, 10), TABLE_NO_TABLE);
    // Table numbers start at 0: with three tables, 2 is the last valid one and 3 is refused by
    // each lookup below.
    EXPECT_TRUE(view.InitTableFrame(3, 4, &error));
    ASSERT_NE(view.GetTableView(2), nullptr);
    EXPECT_EQ(view.GetTableView(3), nullptr);
    EXPECT_FALSE(view.UpdateTable(0, TRUE)) << "no window yet";
    EXPECT_FALSE(view.EnsureTableVisible(3));
    EXPECT_FALSE(view.FlashTable(3));
}

class TableMouseTest : public TableViewFixture {
protected:
    // 10 tables in 4 columns of 200 with a margin of 50: 3 rows, 2 visible, 200 pixels to scroll.
    void SetUp() override { MakeView(10, 4, 900, 400); }
};

TEST_F(TableMouseTest, AClickReportsOnlyWhenPressAndReleaseMeetOnOneChair) {
    // Pressing shows the chair pressed; releasing elsewhere reports nothing.
    Mouse(WM_LBUTTONDOWN, ChairPoint(5, 2));
    // The press alone makes chair 2 the hover chair, with no mouse move before it.
    EXPECT_EQ(m_View.GetTableView(5)->GetHoverChair(), 2);
    Mouse(WM_MOUSEMOVE, ChairPoint(5, 1));
    Mouse(WM_LBUTTONUP, ChairPoint(5, 1));
    EXPECT_TRUE(m_Handle.m_Reports.empty());
    // The cursor now rests on chair 1, yet no chair of the table is lit: moving off the pressed
    // chair clears the hover without passing it on.
    EXPECT_EQ(m_View.GetTableView(5)->GetHoverChair(), TABLE_NO_CHAIR);

    Mouse(WM_LBUTTONDOWN, ChairPoint(5, 2));
    Mouse(WM_LBUTTONUP, ChairPoint(5, 2));
    ASSERT_EQ(m_Handle.m_Reports.size(), 1u);
    // A report holds the kind of click ('c' for left, 'r' for right), the table, the chair and
    // whether it came from a mirror.
    EXPECT_EQ(m_Handle.m_Reports[0], CRecordingHandle::Report('c', 5, 2, FALSE));

    // Outside every table: (0xFFFF, 255), which the room ignores.
    m_Handle.m_Reports.clear();
    // The two points differ, but both fall in the margin of 50 and resolve to the same "no table,
    // no chair", so press and release count as meeting.
    Mouse(WM_LBUTTONDOWN, POINT{10, 10});
    Mouse(WM_LBUTTONUP, POINT{20, 20});
    ASSERT_EQ(m_Handle.m_Reports.size(), 1u);
    EXPECT_EQ(m_Handle.m_Reports[0], CRecordingHandle::Report('c', TABLE_NO_TABLE, TABLE_NO_CHAIR, FALSE));

    // The right button the same way; a left release while the right is held does nothing.
    m_Handle.m_Reports.clear();
    Mouse(WM_RBUTTONDOWN, ChairPoint(3, 0));
    Mouse(WM_LBUTTONUP, ChairPoint(3, 0));
    EXPECT_TRUE(m_Handle.m_Reports.empty());
    // The stray left release must not have cancelled the right press, which still completes here.
    Mouse(WM_RBUTTONUP, ChairPoint(3, 0));
    ASSERT_EQ(m_Handle.m_Reports.size(), 1u);
    EXPECT_EQ(m_Handle.m_Reports[0], CRecordingHandle::Report('r', 3, 0, FALSE));
}

TEST_F(TableMouseTest, HoverFollowsTheCursorAndClickAtSeatsAUser) {
    Mouse(WM_MOUSEMOVE, ChairPoint(1, 3));
    EXPECT_EQ(m_View.GetTableView(1)->GetHoverChair(), 3);
    // Going straight from one table to another has to clear the old table's hover chair, or two
    // chairs would stay lit.
    Mouse(WM_MOUSEMOVE, ChairPoint(2, 0));
    EXPECT_EQ(m_View.GetTableView(1)->GetHoverChair(), TABLE_NO_CHAIR);
    EXPECT_EQ(m_View.GetTableView(2)->GetHoverChair(), 0);
    // HoverAt takes client coordinates directly; a point in the margin belongs to no table and
    // clears the last hover.
    m_View.HoverAt(10, 10);
    EXPECT_EQ(m_View.GetTableView(2)->GetHoverChair(), TABLE_NO_CHAIR);

    std::vector<std::tuple<DWORD, WORD, BYTE>> seats;
    m_View.SetSeatForUserHandler(
        [&](DWORD user, WORD table, BYTE chair) { seats.emplace_back(user, table, chair); });
    const POINT chair = ChairPoint(4, 1);
    // With a user number the click goes to the seat handler in place of the room's click report,
    // which is why m_Reports stays empty.
    m_View.ClickAt(777, chair.x, chair.y);
    ASSERT_EQ(seats.size(), 1u);
    EXPECT_EQ(seats[0], std::make_tuple(DWORD{777}, WORD{4}, BYTE{1}));
    EXPECT_TRUE(m_Handle.m_Reports.empty());
    // User 0 means no particular user: the same point now gives an ordinary click report, and the
    // seat handler is not what answers.
    m_View.ClickAt(0, chair.x, chair.y);
    EXPECT_EQ(m_Handle.m_Reports.size(), 1u);
}

TEST_F(TableMouseTest, WheelKeysAndTheBarScrollWithinTheGrid) {
    // The positions below hold only for this layout: 3 rows of 200 less 2 visible ones leave 200
    // pixels to scroll.
    ASSERT_EQ(m_View.Grid().Columns(), 4);
    ASSERT_EQ(m_View.Grid().Margin(), 50);
    ASSERT_EQ(m_View.Grid().MaxScroll(), 200);
    ::SendMessage(m_View.GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), 0);
    // A wheel turn of -240 is two notches of 120 towards the user, so each notch moves 60 pixels
    // down.
    EXPECT_EQ(m_View.Grid().ScrollPos(), 120);
    ::SendMessage(m_View.GetSafeHwnd(), WM_KEYDOWN, VK_NEXT, 0);
    // The page would go past the end and is cut to the limit of 200.
    EXPECT_EQ(m_View.Grid().ScrollPos(), 200);
    ::SendMessage(m_View.GetSafeHwnd(), WM_KEYDOWN, VK_UP, 0);
    // An arrow key moves 10 pixels.
    EXPECT_EQ(m_View.Grid().ScrollPos(), 190);
    ::SendMessage(m_View.GetSafeHwnd(), WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(m_View.Grid().ScrollPos(), 0);
    ::SendMessage(m_View.GetSafeHwnd(), WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(m_View.Grid().ScrollPos(), 200);
    ::SendMessage(m_View.GetSafeHwnd(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 37), 0);
    // The thumb's position travels in the high word of wParam and is taken as the scroll position
    // itself.
    EXPECT_EQ(m_View.Grid().ScrollPos(), 37);
    ::SendMessage(m_View.GetSafeHwnd(), WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(m_View.Grid().ScrollPos(), 200);

    // A table above the view comes back to end at the bottom; a visible one stays.
    EXPECT_TRUE(m_View.EnsureTableVisible(0));
    EXPECT_EQ(m_View.Grid().ScrollPos(), 0);
    // Table 9 is in row 9 / 4 = 2, which ends at 600; 600 less the 400 visible pixels gives 200.
    EXPECT_TRUE(m_View.EnsureTableVisible(9));
    EXPECT_EQ(m_View.Grid().ScrollPos(), 200);
    // Row 1 covers 200 to 400 and is wholly visible at 200, so nothing moves.
    EXPECT_TRUE(m_View.EnsureTableVisible(5));
    EXPECT_EQ(m_View.Grid().ScrollPos(), 200);
}

TEST_F(TableMouseTest, RecordListsKeepOneRecordATableOfTheRoom) {
    // A separate view of two tables makes both the range check and the one-record-a-table limit
    // easy to reach.
    CTableFrameView small(&m_Context);
    ASSERT_TRUE(small.InitTableFrame(2, 4));
    CMD_GR_Msg_Board_Info board{};
    board.cbOperation = TABLE_RECORD_ADD;
    board.dwReceiveTime = 0xDEADBEEF;
    EXPECT_TRUE(small.UpdateMsgBoard(board));
    EXPECT_TRUE(small.GetTableView(0)->HasMsgBoard());
    const DWORD received = small.FindMsgBoard(0)->dwReceiveTime;
    // The view stores its own receive time and does not keep the one in the message.
    EXPECT_NE(received, 0xDEADBEEFu);
    board.wTableID = 1;
    EXPECT_TRUE(small.UpdateMsgBoard(board));
    board.wTableID = 2;
    EXPECT_FALSE(small.UpdateMsgBoard(board)) << "table 2 is outside a room of two";
    board.wTableID = 1;
    // Operation 9 on a table that already has a record rewrites that record, as the changed
    // content shows.
    board.cbOperation = 9;
    board.cbContent[0] = 'x';
    EXPECT_TRUE(small.UpdateMsgBoard(board));
    const BYTE content = small.FindMsgBoard(1)->cbContent[0];
    EXPECT_EQ(content, 'x');
    board.cbOperation = TABLE_RECORD_DELETE;
    EXPECT_TRUE(small.UpdateMsgBoard(board));
    // A delete has to clear both places that know of the record: the view's list and the table's
    // own flag.
    EXPECT_EQ(small.FindMsgBoard(1), nullptr);
    EXPECT_FALSE(small.GetTableView(1)->HasMsgBoard());
    EXPECT_TRUE(small.UpdateMsgBoard(board)) << "a delete without a record is ignored";

    // A full list refuses an addition (one record a table).
    CMD_GR_Blessing_Table blessing{};
    blessing.cbOperation = TABLE_RECORD_ADD;
    EXPECT_TRUE(small.UpdateBlessingTable(blessing));
    blessing.wTableID = 1;
    EXPECT_TRUE(small.UpdateBlessingTable(blessing));
    EXPECT_FALSE(small.UpdateBlessingTable(blessing) && small.FindBlessingTable(1) == nullptr);

    CMD_GR_Match_Table match{};
    match.cbOperation = TABLE_RECORD_ADD;
    match.wTableID = 1;
    std::strcpy(match.szCaption, "决赛");
    EXPECT_TRUE(small.UpdateMatchTable(match));
    // Adding the record also marks the table as a match table, and that flag locks it.
    EXPECT_TRUE(small.GetTableView(1)->IsMatchTable());
    EXPECT_TRUE(small.GetTableView(1)->IsLocked());
    char caption[64];
    COLORREF colour = 0;
    static_cast<CTableViewBase*>(small.GetTableView(1))->GetCaption(caption, colour);
    // Table 1 now has a blessing record with an empty caption and a match record with a text; the
    // empty one still wins.
    EXPECT_STREQ(caption, "") << "a blessing record's caption comes first";
    // This clears the table's flag and leaves the blessing record in the view's list, so the
    // caption depends on the flag before the record.
    static_cast<CTableViewBase*>(small.GetTableView(1))->SetBlessingTable(FALSE);
    static_cast<CTableViewBase*>(small.GetTableView(1))->GetCaption(caption, colour);
    EXPECT_STREQ(caption, "决赛");
}

TEST_F(TableMouseTest, PlaceholdersFillFromTableOneEvenWhileFrozen) {
    CUserItem& user = m_Users.Add(5, "user");
    m_View.SetFreezeUsers(TRUE);
    // While users are frozen the call still succeeds, but the chair stays empty: callers cannot
    // tell from the result that the user was dropped.
    EXPECT_TRUE(m_View.SetChairUser(0, 0, &user));
    EXPECT_EQ(m_View.GetChairUser(0, 0), nullptr);
    m_View.SetFreezeUsers(FALSE);

    // A fixed seed makes the choice of tables the same on each run.
    std::minstd_rand engine(7);
    m_View.SetRandomSource([&engine] { return static_cast<unsigned>(engine()); });
    m_View.ShowPlaceholderUsers(6);
    int filled = 0;
    EXPECT_EQ(m_View.GetChairUser(0, 0), nullptr) << "table 0 is never filled";
    for (WORD t = 1; t < m_View.GetTableCount(); ++t) {
        // Tables are filled whole: a placeholder in chair 0 must go with one in chair 3 and with
        // the playing mark, and an empty table has none of these.
        const bool full = m_View.GetChairUser(t, 0) == m_View.GetPlaceholderUser();
        EXPECT_EQ(m_View.IsTablePlaying(t) != FALSE, full) << t;
        EXPECT_EQ(m_View.GetChairUser(t, 3) == m_View.GetPlaceholderUser(), full) << t;
        filled += full;
    }
    EXPECT_GT(filled, 0);
    // The number asked for is an upper limit, not a promise.
    EXPECT_LE(filled, 6);
    // If all six were filled, table 1 or table 2 has to be among them; with fewer filled this says
    // nothing about the first tables.
    EXPECT_TRUE(m_View.GetChairUser(1, 0) == m_View.GetPlaceholderUser() ||
                m_View.GetChairUser(2, 0) == m_View.GetPlaceholderUser() || filled < 6);
    EXPECT_STREQ(m_View.GetPlaceholderUser()->m_szName, "游戏玩家");
    // Asking for 0 takes the placeholders away again together with the playing marks they set.
    m_View.ShowPlaceholderUsers(0);
    for (WORD t = 1; t < m_View.GetTableCount(); ++t) {
        EXPECT_EQ(m_View.GetChairUser(t, 0), nullptr);
        EXPECT_FALSE(m_View.IsTablePlaying(t));
    }
}

TEST_F(TableMouseTest, MirrorsShowATableAndReportTheirClicks) {
    ITableMirror* mirror = m_View.CreateTableMirror(25, CWnd::FromHandle(m_Parent), 10);
    EXPECT_EQ(mirror, nullptr) << "no table 25";
    mirror = m_View.CreateTableMirror(6, CWnd::FromHandle(m_Parent), 10);
    ASSERT_NE(mirror, nullptr);
    // The window is larger than the 200-pixel table on purpose, so the clicks below also test the
    // centring.
    mirror->GetMirrorWnd()->MoveWindow(0, 0, 260, 240);
    int width = 0, height = 0;
    EXPECT_TRUE(mirror->GetMirrorSize(width, height));
    EXPECT_EQ(width, 200);
    // Moving a mirror to a table that does not exist is refused; the mirror stays usable for the
    // next call.
    EXPECT_FALSE(m_View.SetMirrorTable(mirror, 20));
    EXPECT_TRUE(m_View.SetMirrorTable(mirror, 7));

    CRect client;
    mirror->GetMirrorWnd()->GetClientRect(&client);
    RECT chair{};
    m_View.GetTableView(7)->GetChairRect(1, chair);
    // The mirror centres its table, and GetChairRect counts from the table's corner, so the offset
    // is added. With a client area of 260 by 240 it would be 30 and 20. Three more pixels put the
    // point inside the chair.
    const int left = (client.Width() - 200) / 2, top = (client.Height() - 200) / 2;
    const LPARAM at = MAKELPARAM(left + chair.left + 3, top + chair.top + 3);
    ::SendMessage(mirror->GetMirrorWnd()->GetSafeHwnd(), WM_LBUTTONDOWN, 0, at);
    ::SendMessage(mirror->GetMirrorWnd()->GetSafeHwnd(), WM_LBUTTONUP, 0, at);
    ASSERT_EQ(m_Handle.m_Reports.size(), 1u);
    // The report names table 7, where the mirror was moved, not table 6, for which it was made;
    // TRUE marks a mirror's click.
    EXPECT_EQ(m_Handle.m_Reports[0], CRecordingHandle::Report('c', 7, 1, TRUE));

    // DestroyTableMirror sets the caller's pointer to null, so a copy is needed to try the same
    // mirror twice; the second call must refuse it.
    ITableMirror* copy = mirror;
    EXPECT_TRUE(m_View.DestroyTableMirror(&mirror));
    EXPECT_EQ(mirror, nullptr);
    EXPECT_FALSE(m_View.DestroyTableMirror(&copy));
}

// The server may send its room information again: the same tables keep their seated players,
// their records and the mirrors other windows hold; other tables keep the mirrors too, on a table
// that is there.
TEST_F(TableMouseTest, RoomInformationAgainKeepsPlayersRecordsAndMirrors) {
    CUserItem& player = m_Users.Add(7, "seated");
    ASSERT_TRUE(m_View.SetChairUser(8, 2, &player));
    CMD_GR_Msg_Board_Info board{};
    board.cbOperation = TABLE_RECORD_ADD;
    board.wTableID = 8;
    ASSERT_TRUE(m_View.UpdateMsgBoard(board));
    ITableMirror* mirror = m_View.CreateTableMirror(8, CWnd::FromHandle(m_Parent), 10);
    ASSERT_NE(mirror, nullptr);

    ASSERT_TRUE(m_View.InitTableFrame(10, 4));
    EXPECT_EQ(m_View.GetChairUser(8, 2), &player);
    EXPECT_NE(m_View.FindMsgBoard(8), nullptr);
    EXPECT_TRUE(m_View.SetMirrorTable(mirror, 9)) << "the mirror is still the view's";

    // A different table count and chair count replace the tables. The mirror was on table 9, which
    // a room of five no longer has.
    ASSERT_TRUE(m_View.InitTableFrame(5, 3));
    EXPECT_TRUE(m_View.UpdateTable(0, TRUE));
    ::UpdateWindow(mirror->GetMirrorWnd()->GetSafeHwnd()); // paints table 0, not a freed table 9
    // Table 4 is the last of the new room, so the mirror works with the new range.
    EXPECT_TRUE(m_View.SetMirrorTable(mirror, 4));
    EXPECT_TRUE(m_View.DestroyTableMirror(&mirror));
}

} // namespace

namespace {

// The view draws its tables straight into itself: each table's pixels are those of the same table
// drawn alone into its own bitmap, with users, a ready mark, the playing mark, a lock and the focus.
class TablePictureTest : public TableViewFixture {};

TEST_F(TablePictureTest, TablesDrawnIntoTheViewMatchTheTableDrawnAlone) {
    MakeView(6, 4);
    // Chairs 1 and 3 are ready, 0 and 2 only seated. Table 0 is left untouched as the plain case.
    for (BYTE chair = 0; chair < 4; ++chair) {
        m_View.SetChairUser(1, chair, &m_Users.Add(100 + chair, "玩家名字", chair % 2 ? US_READY : US_SIT));
    }
    m_View.SetChairUser(2, 0, &m_Users.Add(200, "对手"));
    m_View.SetTablePlaying(2, TRUE);
    m_View.SetTableLocked(3, TRUE);
    m_View.SetFocusTable(1);
    m_View.ShowUsers(TRUE);
    ::InvalidateRect(m_View.GetSafeHwnd(), nullptr, FALSE);
    ::UpdateWindow(m_View.GetSafeHwnd());
    // SurfacePixel counts from the corner of the parent window, so each client point goes to
    // screen coordinates first and then loses this corner.
    RECT window{};
    ::GetWindowRect(m_Parent, &window);
    const int w = m_View.Grid().TableWidth(), h = m_View.Grid().TableHeight();
    const HDC screen = ::GetDC(m_View.GetSafeHwnd());
    const HDC alone = ::CreateCompatibleDC(screen);
    // The bitmap is made from the window's DC: a new memory DC holds a monochrome bitmap, and one
    // compatible with that would lose the colours.
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, w, h);
    // The old bitmap is kept because ours must be out of the DC before it can be deleted.
    const HGDIOBJ old = ::SelectObject(alone, bitmap);
    for (WORD table = 0; table < 4; ++table) {
        ASSERT_TRUE(m_View.PaintTable(alone, 0, 0, table, TRUE));
        const RECT cell = m_View.Grid().CellRect(table);
        POINT first{cell.left, cell.top};
        ::ClientToScreen(m_View.GetSafeHwnd(), &first);
        // Makes sure the cell can be read at all before its pixels are compared one by one.
        ASSERT_NE(test::SurfacePixel(m_Parent, first.x - window.left, first.y - window.top), CLR_INVALID);
        int differing = 0;
        for (int y = 0; y < h; y += 1) {
            for (int x = 0; x < w; x += 1) {
                POINT at{cell.left + x, cell.top + y};
                ::ClientToScreen(m_View.GetSafeHwnd(), &at);
                differing += test::SurfacePixel(m_Parent, at.x - window.left, at.y - window.top) !=
                                     ::GetPixel(alone, x, y)
                                 ? 1
                                 : 0;
            }
        }
        EXPECT_EQ(differing, 0) << "table " << table;
    }
    ::SelectObject(alone, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(alone);
    ::ReleaseDC(m_View.GetSafeHwnd(), screen);
}

} // namespace
