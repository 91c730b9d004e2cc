/*
 * Drives a splitter bar with mouse, focus and command messages and checks where it ends up and
 * what its owner is told. The limit arithmetic is tested alone through two static functions; the
 * other tests need a real parent window with the bar as its child. The bar reports to a recording
 * owner, so the outcome is read from that record and from the bar's rectangle in the parent's
 * coordinates.
 */
#include "platform/skin/SkinSplitter.h"

#include "platform/display/Display.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// With limits 100 to 300 and a half bar of 4, tracking runs from 96 to 304: 97 passes unchanged,
// while 90 is held at 96 and counts as outside. A drop gets no such margin, so 97 becomes 100. The
// last row has its limits reversed and they are not swapped: 50 tracks to 300 - 4 = 296 and drops
// at 300.
TEST(SkinSplitterLimitsTest, TrackingPassesTheLimitsByHalfABarDropsStayWithin) {
    const struct {
        int c, lower, upper;
        int tracked;
        bool inside;
        int dropped;
    } cases[] = {
        {150, 100, 300, 150, true, 150}, {97, 100, 300, 97, true, 100},    {90, 100, 300, 96, false, 100},
        {303, 100, 300, 303, true, 300}, {400, 100, 300, 304, false, 300}, {50, 300, 100, 296, false, 300},
    };
    for (const auto& c : cases) {
        bool inside = false;
        EXPECT_EQ(CSkinSplitter::LimitTracking(c.c, c.lower, c.upper, 4, &inside), c.tracked) << c.c;
        EXPECT_EQ(inside, c.inside) << c.c;
        EXPECT_EQ(CSkinSplitter::LimitDrop(c.c, c.lower, c.upper), c.dropped) << c.c;
    }
}

class CSplitterOwner : public ISplitterCallBack {
public:
    struct Move {
        UINT id;
        int x;
        int y;
    };
    std::vector<Move> moves;
    int buttons = 0;
    void OnSplitterButton(CSkinSplitter*, CRgnButton*) override { ++buttons; }
    void OnSplitterMove(CSkinSplitter*, int id, int x, int y) override {
        moves.push_back({static_cast<UINT>(id), x, y});
    }
};

class SkinSplitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        ASSERT_TRUE(
            m_Parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
        // A vertical bar 8 wide, its centre line at x = 204.
        ASSERT_TRUE(
            m_Splitter.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(200, 0, 208, 400), &m_Parent, 77));
        // The limits hold the centre line, in the parent's coordinates, not the bar's edges.
        m_Splitter.SetDragLimits(100, 400);
    }
    void TearDown() override {
        m_Splitter.DestroyWindow();
        m_Parent.DestroyWindow();
    }
    // Mouse messages in the bar's client coordinates.
    void Mouse(UINT message, int x, int y) { m_Splitter.SendMessage(message, 0, MAKELPARAM(x, y)); }
    // GetWindowRect answers in screen coordinates; mapping two points from a null window converts
    // both corners.
    CRect BarInParent() {
        CRect rect;
        m_Splitter.GetWindowRect(&rect);
        ::MapWindowPoints(nullptr, m_Parent.GetSafeHwnd(), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    CWnd m_Parent;
    CSplitterOwner m_Owner;
    CSkinSplitter m_Splitter{1, &m_Owner};
};

TEST_F(SkinSplitterTest, ADropMovesTheBarWithinItsLimitsAndTellsTheOwner) {
    Mouse(WM_LBUTTONDOWN, 4, 50);
    EXPECT_TRUE(m_Splitter.IsDragging());
    Mouse(WM_MOUSEMOVE, 304, 50); // x 504 in the parent, past the upper limit
    Mouse(WM_LBUTTONUP, 304, 50);
    EXPECT_FALSE(m_Splitter.IsDragging());
    ASSERT_EQ(m_Owner.moves.size(), 1u);
    EXPECT_EQ(m_Owner.moves[0].id, 77u);
    // The release at 200 + 304 = 504 is cut to 400, and the bar then lies 4 to each side of it.
    EXPECT_EQ(m_Owner.moves[0].x, 400);
    EXPECT_EQ(BarInParent(), CRect(396, 0, 404, 400));
}

TEST_F(SkinSplitterTest, DroppingInPlaceLosingFocusOrForbiddenDragsMoveNothing) {
    Mouse(WM_LBUTTONDOWN, 4, 50);
    Mouse(WM_LBUTTONUP, 4, 60); // the centre line stays where it is
    m_Splitter.EnableDrag(0);
    Mouse(WM_LBUTTONDOWN, 4, 50);
    EXPECT_FALSE(m_Splitter.IsDragging());
    Mouse(WM_LBUTTONUP, 100, 50);
    m_Splitter.EnableDrag(1);
    Mouse(WM_LBUTTONDOWN, 4, 50);
    Mouse(WM_MOUSEMOVE, 100, 50);
    m_Splitter.SendMessage(WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(m_Splitter.IsDragging());
    // The lost focus has already ended the drag, so this release has nothing to drop.
    Mouse(WM_LBUTTONUP, 100, 50);
    EXPECT_TRUE(m_Owner.moves.empty());
    EXPECT_EQ(BarInParent(), CRect(200, 0, 208, 400));
}

TEST_F(SkinSplitterTest, TheCollapseButtonReportsToTheOwner) {
    // The path names no picture, yet the call has to succeed.
    ASSERT_TRUE(m_Splitter.SetButtonImage("\\nonexistent\\button.bmp"));
    m_Splitter.SendMessage(WM_COMMAND, MAKEWPARAM(CSkinSplitter::IDC_COLLAPSE_BUTTON, BN_CLICKED), 0);
    EXPECT_EQ(m_Owner.buttons, 1);
}

// The lobby's bar keeps an odd thickness and stands upright for any non-zero orientation; the
// frame's puts its edges at the drop minus and plus half and stands upright only for 1.
TEST(SkinSplitterLooksTest, EachLookPlacesAnOddBarAndReadsItsOrientationItsOwnWay) {
    platform::display::InstallPresenter();
    const struct {
        SplitterLook look;
        int orientation;
        int upX, upY; // the release, in the bar's client coordinates (pressed at 3, 250)
        // A release at x 100 drops at 300, and half of 7 is 3: the lobby's bar spans 297 to 304,
        // the frame's 297 to 303, one narrower. With orientation 2 the frame's bar follows y: 150
        // less half its height of 400 gives -50 to 350. The lobby's still follows x, which did not
        // change, so it reports no move.
        CRect placed;
        size_t moves;
    } cases[] = {
        {SplitterLook::Lobby, 1, 100, 250, CRect(297, 0, 304, 400), 1},
        {SplitterLook::Frame, 1, 100, 250, CRect(297, 0, 303, 400), 1},
        {SplitterLook::Lobby, 2, 3, 150, CRect(200, 0, 207, 400), 0},
        {SplitterLook::Frame, 2, 3, 150, CRect(200, -50, 207, 350), 1},
    };
    for (const auto& c : cases) {
        CWnd parent;
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
        CSplitterOwner owner;
        CSkinSplitter bar(c.orientation, &owner, c.look);
        ASSERT_TRUE(bar.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(200, 0, 207, 400), &parent, 5));
        bar.SetDragLimits(100, 400);
        bar.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(3, 250));
        bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.upX, c.upY));
        CRect placed;
        bar.GetWindowRect(&placed);
        ::MapWindowPoints(nullptr, parent.GetSafeHwnd(), reinterpret_cast<POINT*>(&placed), 2);
        EXPECT_EQ(placed, c.placed) << static_cast<int>(c.look) << " " << c.orientation;
        EXPECT_EQ(owner.moves.size(), c.moves) << static_cast<int>(c.look) << " " << c.orientation;
        bar.DestroyWindow();
        parent.DestroyWindow();
    }
}

} // namespace
