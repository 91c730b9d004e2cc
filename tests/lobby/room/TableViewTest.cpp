/*
 * Tests a single game table, first its state and then its picture. The state tests use table
 * objects directly, with RecordingView in place of the real view where redraw requests matter. The
 * drawing tests take table 1 of a fixture view, draw it into a memory canvas and probe single
 * pixels or count pixels of a colour. Their coordinates and colours come from the skin and
 * pictures that the layout test reads, so a change there moves them too.
 */
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/GameTable.h"
#include "lobby/room/GameTableLayout.h"
#include "tests/lobby/room/TableFixture.h"
#include "tests/support/Canvas.h"

#include <cstring>

namespace {

using test::Canvas;
using test::tables::TableViewFixture;
using test::tables::UserPool;

// The variable exists only so that its initialiser runs before main, in time for the test run.
// GoogleTest takes ownership of the environment and sets it up for the whole program, not just for
// the tests here.
[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new test::tables::TableEnvironment);

// Records the redraws the tables ask for.
class RecordingView : public CTableFrameView {
public:
    // Answers TRUE without painting, so the tables can be tested without a window.
    BOOL UpdateTable(WORD table, BOOL force) override {
        m_Redraws.emplace_back(table, force);
        return TRUE;
    }
    // One entry a call, in order: the table's number and whether the redraw was forced.
    std::vector<std::pair<WORD, BOOL>> m_Redraws;
};

TEST(GameTable, ChairsHoldUsersUpToSixButCountOnlyTheirOwn) {
    UserPool users;
    CGameTable2 two;
    CUserItem& a = users.Add(1, "a");
    // Chair 4 does not exist at a table of two, yet it stores its user; storage goes up to chair 5
    // whatever the table's size.
    EXPECT_TRUE(two.SetChairUser(4, &a));
    EXPECT_FALSE(two.SetChairUser(6, &a));
    EXPECT_EQ(two.GetChairUser(4), &a);
    EXPECT_EQ(two.GetChairUser(6), nullptr);
    BYTE chair = 0;
    // The user in chair 4 is not counted, so both real chairs are free. The chair handed back is
    // the highest free one, here 1.
    EXPECT_EQ(two.GetFreeChairs(chair), 2);
    EXPECT_EQ(chair, 1);

    CGameTable4 four;
    four.SetChairUser(0, &a);
    four.SetChairUser(2, &a);
    // Chairs 0 and 2 are taken; of the free chairs 1 and 3 the last is returned.
    EXPECT_EQ(four.GetFreeChairs(chair), 2);
    EXPECT_EQ(chair, 3);
    four.SetChairUser(1, &a);
    four.SetChairUser(3, &a);
    EXPECT_EQ(four.GetFreeChairs(chair), 0);
    EXPECT_EQ(chair, TABLE_NO_CHAIR);
    RECT rect{};
    // Unlike the stored users, rectangles exist only for the table's own chairs.
    EXPECT_FALSE(four.GetChairRect(4, rect));
    EXPECT_TRUE(four.GetChairRect(1, rect));
    EXPECT_EQ(rect.left, 141);
}

TEST(GameTable, SettersRedrawOnlyOnChangeForcedForPressAndHover) {
    RecordingView view;
    CGameTable4 table;
    table.Attach(7, &view);
    const std::vector<std::pair<WORD, BOOL>> none;
    struct Case {
        const char* name;
        std::function<void()> set;
        int redraws;
        BOOL force;
    };
    // All cases work on one table, so their order matters: each "again" row repeats the value just
    // set. A gold setting and a chair's user redraw even when nothing changes, while the board,
    // blessing and match flags leave the redraw to their caller.
    const Case cases[] = {
        {"mouse down", [&] { table.SetMouseDown(TRUE); }, 1, TRUE},
        {"mouse down again", [&] { table.SetMouseDown(TRUE); }, 0, FALSE},
        {"hover", [&] { table.SetHoverChair(2); }, 1, TRUE},
        {"hover again", [&] { table.SetHoverChair(2); }, 0, FALSE},
        {"focus", [&] { table.SetFocusFrame(TRUE); }, 1, FALSE},
        {"playing", [&] { table.SetPlaying(TRUE); }, 1, FALSE},
        {"playing again", [&] { table.SetPlaying(TRUE); }, 0, FALSE},
        {"locked", [&] { table.SetLocked(TRUE); }, 1, FALSE},
        {"gold", [&] { table.SetGoldTable(FALSE, ""); }, 1, FALSE},
        {"gold again", [&] { table.SetGoldTable(FALSE, ""); }, 1, FALSE},
        {"board", [&] { table.SetMsgBoard(TRUE); }, 0, FALSE},
        {"blessing", [&] { table.SetBlessingTable(TRUE); }, 0, FALSE},
        {"match", [&] { table.SetMatchTable(FALSE); }, 0, FALSE},
        {"user", [&] { table.SetChairUser(1, nullptr); }, 1, FALSE},
    };
    for (const Case& c : cases) {
        // Emptied before each case, so that a redraw counts for the setter that caused it.
        view.m_Redraws.clear();
        c.set();
        ASSERT_EQ(static_cast<int>(view.m_Redraws.size()), c.redraws) << c.name;
        if (c.redraws == 1) {
            EXPECT_EQ(view.m_Redraws[0], std::make_pair(WORD{7}, c.force)) << c.name;
        }
    }
    EXPECT_FALSE(table.IsLocked()) << "a match table's flag sets the lock, also to 0";
    table.SetMatchTable(TRUE);
    EXPECT_TRUE(table.IsLocked());
}

TEST(GameTable, CaptionsOfGoldBlessingMatchAndPlainTables) {
    CGameTable4 table;
    // Without a view the table can still build its caption. The number shown is one more than the
    // index: 41 gives 42.
    table.Attach(41, nullptr);
    char text[64];
    COLORREF colour = 0;
    table.GetCaption(text, colour);
    EXPECT_STREQ(text, "- 42 -");
    EXPECT_EQ(colour, RGB(255, 255, 255));

    table.SetGoldTable(TRUE, "twelve bytes");
    // The table is now gold and a match table at once; the gold caption wins, but the match flag
    // still locks it.
    table.SetMatchTable(TRUE);
    table.GetCaption(text, colour);
    EXPECT_STREQ(text, "twelve bytes 的金桌");
    EXPECT_EQ(colour, RGB(0, 0, 0));
    EXPECT_TRUE(table.IsLocked());

    // This name has 20 bytes: it is cut to 18 and the ending that the shorter name received is
    // left out.
    table.SetGoldTable(TRUE, "twenty-bytes-owner-x");
    table.GetCaption(text, colour);
    EXPECT_STREQ(text, "twenty-bytes-owner");
    // Cut at a whole character: "a" and nine two-byte characters keep "a" and eight of them.
    table.SetGoldTable(TRUE, "a甲甲甲甲甲甲甲甲甲");
    table.GetCaption(text, colour);
    // The name takes 1 + 9 * 2 = 19 bytes. A cut at 18 would split the ninth character, so it goes
    // too: 1 + 8 * 2 = 17.
    EXPECT_EQ(std::strlen(text), 17u);

    // Match and blessing tables without a record in the frame write nothing.
    table.SetGoldTable(FALSE, "");
    // The match flag set earlier is still on, so removing the gold setting does not bring back the
    // plain number.
    table.GetCaption(text, colour);
    EXPECT_STREQ(text, "");
    table.SetMatchTable(FALSE);
    table.SetBlessingTable(TRUE);
    table.GetCaption(text, colour);
    EXPECT_STREQ(text, "");
}

TEST(GameTableLayout, ReadsTheSkinWithDefaultsAndPictureFallbacks) {
    const CGameTableLayout& four = CGameTable4::Layout();
    EXPECT_EQ(four.m_ptLock.x, 92);
    EXPECT_EQ(four.m_ptBegin.y, 100);
    EXPECT_EQ(four.m_rcIndex.right, 130);
    EXPECT_EQ(four.m_Chairs[3].rcName.left, 6);
    EXPECT_EQ(four.m_Chairs[0].nNameStyle, 34);
    EXPECT_EQ(four.m_Chairs[3].nNameStyle, 4);
    EXPECT_EQ(four.m_crChairBack, RGB(24, 70, 110));
    // No pictures in the folder: the program's own.
    EXPECT_EQ(four.m_nWidth, TABLE_PICTURE_SIZE);
    EXPECT_FALSE(const_cast<CImageEx&>(four.m_ImageLock).IsNull());

    // Values the skin lacks for this table fall back to defaults: 0 for points and rectangles, 34
    // for the name style and white for the table.
    const CGameTableLayout& three = CGameTable3::Layout();
    EXPECT_EQ(three.m_ptLock.x, 0);
    EXPECT_EQ(three.m_Chairs[1].rcChair.right, 0);
    EXPECT_EQ(three.m_Chairs[1].nNameStyle, 34);
    EXPECT_EQ(three.m_crTable, RGB(255, 255, 255));

    // Filled beforehand to show that a failed parse leaves the caller's value alone: "12" lacks
    // the second number, and x stays 5.
    POINT point{5, 5};
    RECT rect{1, 1, 1, 1};
    EXPECT_FALSE(CGameTableLayout::ParsePoint("12", point));
    EXPECT_EQ(point.x, 5);
    EXPECT_TRUE(CGameTableLayout::ParseRect("-1,2,3,4", rect));
    EXPECT_EQ(rect.left, -1);
}

TEST(GameTable, HitTestGivesTheLowerOfOverlappingChairs) {
    CGameTable2 table;
    EXPECT_EQ(table.HitTestChair(50, 50), 0);
    EXPECT_EQ(table.HitTestChair(80, 80), 1);
    EXPECT_EQ(table.HitTestChair(5, 5), TABLE_NO_CHAIR);
    CGameTable4 four;
    // This point lies inside chair 2, whose edges the hover test below finds at 83 to 116 across
    // and 141 to 174 down.
    EXPECT_EQ(four.HitTestChair(100, 150), 2);
}

class DrawTableTest : public TableViewFixture {
protected:
    void SetUp() override {
        MakeView(4, 4);
        m_Table = m_View.GetTableView(1);
    }
    // Draws table 1 as the view does, into a fresh canvas.
    void Draw(Canvas& canvas, BOOL showUsers) {
        // The resources must be loaded before DrawTable and released after it. A failed assertion
        // here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(m_Table->LoadResource(canvas.dc(), m_View.GetBeginImage()));
        SetBkMode(canvas.dc(), TRANSPARENT);
        m_Table->DrawTable(canvas.dc(), 0, showUsers);
        m_Table->ReleaseResource(canvas.dc());
    }
    // Compares each colour channel by itself. The channel values widen to int before the
    // subtraction, so a negative difference is handled by abs.
    static bool Near(COLORREF a, COLORREF b, int tolerance = 24) {
        return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
               std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
               std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
    }
    // Belongs to m_View; the tests must not delete it.
    ITableView* m_Table = nullptr;
};

TEST_F(DrawTableTest, UsersFacesReadyMarksLockAndFocus) {
    CUserItem& ready = m_Users.Add(11, "准备好的玩家", US_READY);
    CUserItem& seated = m_Users.Add(12, "seated");
    m_Table->SetChairUser(0, &ready);
    m_Table->SetChairUser(1, &seated);
    m_Table->SetLocked(TRUE);
    m_Table->SetFocusFrame(TRUE);
    Canvas canvas(TABLE_PICTURE_SIZE, TABLE_PICTURE_SIZE);
    Draw(canvas, TRUE);

    const COLORREF chairBack = RGB(24, 70, 110);
    // The chair is filled with the chair colour and the face drawn inside it.
    EXPECT_EQ(canvas.At(84, 26), chairBack);
    int faceInk = 0;
    for (int y = 27; y < 57; ++y) {
        // Looks at 30 by 30 pixels, 900 in all; more than 200 must differ from the chair's colour,
        // whichever face is drawn.
        for (int x = 85; x < 115; ++x) {
            faceInk += canvas.At(x, y) != chairBack;
        }
    }
    EXPECT_GT(faceInk, 200);
    // The name in white inside its rectangle.
    int nameInk = 0;
    for (int y = 61; y < 75; ++y) {
        for (int x = 65; x < 135; ++x) {
            nameInk += Near(canvas.At(x, y), RGB(255, 255, 255), 40);
        }
    }
    EXPECT_GT(nameInk, 20);
    // The ready mark of chair 0 only (program picture: a green tick on magenta, keyed out).
    EXPECT_TRUE(Near(canvas.At(111 + 3, 17 + 9), RGB(20, 200, 40))) << std::hex << canvas.At(114, 26);
    // The same spot of the mark at chair 1, whose user is seated but not ready.
    EXPECT_FALSE(Near(canvas.At(169 + 3, 75 + 9), RGB(20, 200, 40)));
    // The mark's corner would be magenta if the picture were copied without its key colour.
    EXPECT_NE(canvas.At(111, 17), RGB(255, 0, 255));
    // The lock, copied whole, and the yellow focus frame.
    EXPECT_TRUE(Near(canvas.At(92 + 7, 110 + 12), RGB(220, 170, 30)));
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 0));
    EXPECT_EQ(canvas.At(TABLE_PICTURE_SIZE - 1, 100), RGB(255, 255, 0));
}

TEST_F(DrawTableTest, HiddenUsersLeaveFacesMarksAndLockOutButKeepFramesAndCaption) {
    CUserItem& ready = m_Users.Add(11, "ready", US_READY);
    m_Table->SetChairUser(0, &ready);
    m_Table->SetLocked(TRUE);
    Canvas canvas(TABLE_PICTURE_SIZE, TABLE_PICTURE_SIZE);
    Draw(canvas, FALSE);
    Canvas empty(TABLE_PICTURE_SIZE, TABLE_PICTURE_SIZE);
    // The same table is emptied and unlocked for the second picture. Full equality then proves
    // that neither the user nor the lock left a trace when users were hidden.
    m_Table->SetChairUser(0, nullptr);
    m_Table->SetLocked(FALSE);
    Draw(empty, TRUE);
    EXPECT_EQ(canvas.Pixels(0, 0, TABLE_PICTURE_SIZE, TABLE_PICTURE_SIZE),
              empty.Pixels(0, 0, TABLE_PICTURE_SIZE, TABLE_PICTURE_SIZE));
    // The caption "- 2 -" in white in the middle, over the cloth.
    int captionInk = 0;
    for (int y = 92; y < 108; ++y) {
        for (int x = 70; x < 130; ++x) {
            captionInk += Near(canvas.At(x, y), RGB(255, 255, 255), 40);
        }
    }
    EXPECT_GT(captionInk, 4);
    // The chair frame in the chair colour.
    EXPECT_EQ(canvas.At(83, 25), RGB(24, 70, 110));
}

TEST_F(DrawTableTest, PressedHoverIsSunkenAndPlayingShowsTheBeginImage) {
    m_Table->SetHoverChair(2);
    m_Table->SetMouseDown(TRUE);
    m_Table->SetPlaying(TRUE);
    Canvas pressed(TABLE_PICTURE_SIZE, TABLE_PICTURE_SIZE);
    Draw(pressed, TRUE);
    // Dark at the top left and light at the bottom right make the chair look pushed in. These are
    // the outer corners of chair 2.
    EXPECT_EQ(pressed.At(83, 141), RGB(0, 0, 0));
    EXPECT_EQ(pressed.At(116, 174), RGB(255, 255, 255));
    // The begin image centred on the begin point, its teal keyed out.
    EXPECT_TRUE(Near(pressed.At(100, 86), RGB(220, 50, 40)));
    // The image's corner region, 17 pixels up and left of its centre, must not show teal; the
    // small tolerance keeps similar cloth colours from failing the test.
    EXPECT_FALSE(Near(pressed.At(100 - 17, 100 - 17), RGB(0, 128, 128), 4));

    // The hover chair stays set, so only the edge changes: the two colours swap and the chair
    // looks raised.
    m_Table->SetMouseDown(FALSE);
    Canvas hover(TABLE_PICTURE_SIZE, TABLE_PICTURE_SIZE);
    Draw(hover, TRUE);
    EXPECT_EQ(hover.At(83, 141), RGB(255, 255, 255));
    EXPECT_EQ(hover.At(116, 174), RGB(0, 0, 0));
}

TEST_F(DrawTableTest, GoldTablesUseTheirOwnPictureAndBlackCaption) {
    m_Table->SetGoldTable(TRUE, "owner");
    Canvas canvas(TABLE_PICTURE_SIZE, TABLE_PICTURE_SIZE);
    Draw(canvas, TRUE);
    int black = 0;
    for (int y = 92; y < 108; ++y) {
        // The range is wider than for the plain caption because the owner's name and the gold
        // ending make a longer text.
        for (int x = 40; x < 160; ++x) {
            black += Near(canvas.At(x, y), RGB(0, 0, 0), 40);
        }
    }
    EXPECT_GT(black, 10);
}

} // namespace
