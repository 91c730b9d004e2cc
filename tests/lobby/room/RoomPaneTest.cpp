// The room's right pane and page top against the test room server: the pane's width rule, its two
// horizontal splitters dragged to their limits in rooms of two sizes with the prop strip between
// them following, the prop pane toggle, and the page's paint under a docked navigation bar (the
// corner pictures, and the opening in the frame under the active button that follows the button).

#include "lobby/core/navigation/NavigationDlg.h"
#include "lobby/room/RoomPaneRules.h"
#include "platform/gdi/GdiPaint.h"
#include "tests/lobby/room/RoomWindowFixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using test::link::PumpUntil;

constexpr COLORREF kFrame = 0xE6B965;
constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST(RoomPaneRules, ThePaneIsWideInWideRoomsAndOneMoreWhenItWouldBeTheSplittersWidthPlusSeven) {
    const struct {
        int cx;
        int splitterWidth; // the horizontal splitters' present width
        int pane;
    } cases[] = {
        {800, 335, 335},  {1023, 0, 335},  {1024, 0, 421},   {1600, 421, 421},
        {1100, 414, 422}, {800, 328, 336}, {1100, 415, 421}, {300, 0, 300}, // never wider than the room
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RightPaneWidth(c.cx, c.splitterWidth), c.pane) << c.cx << " " << c.splitterWidth;
    }
}

class RoomPaneTest : public test::room::RoomWindowFixture {
protected:
    CRect InRoom(CWnd& child) {
        CRect rect;
        child.GetWindowRect(&rect);
        m_pRoom->ScreenToClient(&rect);
        return rect;
    }
    // A held drag of a horizontal splitter, dropped at room row y.
    void Drag(CSkinSplitter& splitter, int y) {
        const int top = InRoom(splitter).top;
        splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 2));
        splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, static_cast<WORD>(y - top)));
        splitter.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, static_cast<WORD>(y - top)));
    }
    // Centre lines of the lists' and the talk splitter.
    std::array<int, 2> Centres() {
        return {InRoom(m_pRoom->GetPane().GetListsSplitter()).top + 2,
                InRoom(m_pRoom->GetPane().GetTalkSplitter()).top + 2};
    }
    // The lists, the prop strip and the talk bar stand between the splitters.
    void ExpectPaneAroundSplitters(int cx, int cy) {
        const CRect lists = InRoom(m_pRoom->GetPane().GetListsSplitter());
        const CRect talk = InRoom(m_pRoom->GetPane().GetTalkSplitter());
        const int left = InRoom(m_pRoom->GetPane().GetPaneSplitter()).right;
        EXPECT_EQ(lists, CRect(left, lists.top, cx, lists.top + 4));
        EXPECT_EQ(talk, CRect(left, talk.top, cx, talk.top + 4));
        EXPECT_GE(talk.top, lists.bottom);
        EXPECT_EQ(InRoom(m_pRoom->GetUserList()), CRect(left, 24, cx, lists.top));
        EXPECT_EQ(InRoom(m_pRoom->GetTalkBar()), CRect(left + 1, talk.bottom + 1, cx - 1, cy - 1));
        const RECT& strip = m_pRoom->GetProps().GetPanelRect();
        EXPECT_EQ(CRect(strip), CRect(left, lists.bottom, cx, talk.top));
    }
};

TEST_F(RoomPaneTest, TheSplittersAcrossThePaneStayInTheirRangesAndTheStripBetweenThemFollows) {
    Open({"--users", "4", "--tables", "2"});
    ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetState() == ROOM_STATE_READY; }));
    CSkinSplitter& lists = m_pRoom->GetPane().GetListsSplitter();
    CSkinSplitter& talk = m_pRoom->GetPane().GetTalkSplitter();
    CRect client;
    m_pRoom->GetClientRect(&client);
    // First laid out: the lists take the upper half; without a props client no strip opens.
    EXPECT_EQ(Centres(), (std::array<int, 2>{client.Height() / 2, client.Height() / 2 + 4}));
    EXPECT_TRUE(m_pRoom->GetProps().IsPaneShown());

    // The toggle of a shown pane closes the strip (here it was closed already), of a hidden one
    // opens it 48 pixels high below the lists' splitter.
    m_pRoom->GetPane().TogglePropPane();
    EXPECT_FALSE(m_pRoom->GetProps().IsPaneShown());
    EXPECT_EQ(Centres()[1] - Centres()[0], 4);
    m_pRoom->GetPane().TogglePropPane();
    EXPECT_TRUE(m_pRoom->GetProps().IsPaneShown());
    EXPECT_EQ(Centres()[1] - Centres()[0], 52);
    ExpectPaneAroundSplitters(client.Width(), client.Height());

    for (const SIZE size : {SIZE{800, 650}, SIZE{1100, 900}}) {
        SCOPED_TRACE(size.cy);
        m_pRoom->MoveWindow(0, 0, size.cx, size.cy);
        m_pRoom->GetClientRect(&client);
        const int cy = client.Height();
        const int quarter = cy / 4;
        const int threeQuarters = cy * 3 / 4;
        EXPECT_EQ(Centres()[1] - Centres()[0], 52) << "a new height keeps the strip";
        EXPECT_GE(Centres()[0], quarter);
        EXPECT_LE(Centres()[0], threeQuarters - 52);
        const struct {
            CSkinSplitter* splitter;
            int dropY;
            std::array<int, 2> centres;
        } drags[] = {
            // The lists' splitter goes no higher than a quarter, the strip with it.
            {&lists, 0, {quarter, quarter + 52}},
            // Nor lower than three quarters less the strip and a splitter: the talk splitter then
            // stands at its own lowest, three quarters.
            {&lists, cy, {threeQuarters - 52, threeQuarters}},
            // The talk splitter stops at the lists' splitter's bottom edge, closing the strip ...
            {&talk, 0, {threeQuarters - 52, threeQuarters - 48}},
            // ... and goes down to three quarters.
            {&talk, cy, {threeQuarters - 52, threeQuarters}},
            {&lists, cy / 2, {cy / 2, cy / 2 + 52}},
        };
        for (const auto& drag : drags) {
            SCOPED_TRACE(drag.dropY);
            Drag(*drag.splitter, drag.dropY);
            EXPECT_EQ(Centres(), drag.centres);
            ExpectPaneAroundSplitters(client.Width(), cy);
        }
    }

    // A shown strip closes: the talk splitter moves up to the lists' splitter, the talk bar takes
    // the room, and the panel's rectangle is empty.
    const CRect before = InRoom(talk);
    m_pRoom->GetPane().TogglePropPane();
    EXPECT_FALSE(m_pRoom->GetProps().IsPaneShown());
    EXPECT_EQ(InRoom(talk), CRect(before.left, InRoom(lists).bottom, before.right, InRoom(lists).bottom + 4));
    ExpectPaneAroundSplitters(client.Width(), client.Height());
    EXPECT_EQ(m_pRoom->GetProps().GetPanelRect().bottom, m_pRoom->GetProps().GetPanelRect().top);

    // Folded and unfolded, the splitters go and come back where they stood.
    const std::array<int, 2> standing = Centres();
    CSkinSplitter& pane = m_pRoom->GetPane().GetPaneSplitter();
    pane.SendMessage(WM_COMMAND, CSkinSplitter::IDC_COLLAPSE_BUTTON, 0);
    EXPECT_FALSE(lists.IsWindowVisible());
    EXPECT_FALSE(talk.IsWindowVisible());
    pane.SendMessage(WM_COMMAND, CSkinSplitter::IDC_COLLAPSE_BUTTON, 0);
    EXPECT_TRUE(lists.IsWindowVisible());
    EXPECT_EQ(Centres(), standing);
    ExpectPaneAroundSplitters(client.Width(), client.Height());
}

TEST_F(RoomPaneTest, APaneSevenNarrowerThanTheRuleComesBackOneWider) {
    Open({"--users", "4", "--tables", "2"});
    ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetState() == ROOM_STATE_READY; }));
    m_pRoom->MoveWindow(0, 0, 1100, 650);
    CSkinSplitter& pane = m_pRoom->GetPane().GetPaneSplitter();
    ASSERT_EQ(InRoom(pane).left, 1100 - 421 - 7);
    // Dragged so that the pane is 414 wide: its centre line at 1100 - 414 - 7 + 3.
    const int left = InRoom(pane).left;
    pane.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 40));
    pane.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(1100 - 414 - 7 + 3 - left), 40));
    ASSERT_EQ(InRoom(m_pRoom->GetPane().GetTalkSplitter()).Width(), 414);
    m_pRoom->MoveWindow(0, 0, 1100, 700);
    EXPECT_EQ(InRoom(pane).left, 1100 - 422 - 7);
    EXPECT_EQ(InRoom(m_pRoom->GetPane().GetTalkSplitter()).Width(), 422);
    m_pRoom->MoveWindow(0, 0, 1100, 650);
    EXPECT_EQ(InRoom(m_pRoom->GetPane().GetTalkSplitter()).Width(), 421);
}

TEST_F(RoomPaneTest, ThePageDrawsItsCornersAndOpensItsFrameUnderTheActiveButton) {
    UseDefaultSkin();
    CNavigationDlg bar;
    ASSERT_TRUE(bar.Create(&m_Page));
    Open({"--users", "4", "--tables", "2"});
    ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetState() == ROOM_STATE_READY; }));
    m_pRoom->MoveWindow(0, 0, 900, 650);
    m_pRoom->GetPageTop().DockNavigationBar();
    int other = 0;
    std::array<tagNavigationRoomTab, 4> tabs;
    tabs[0] = {m_pRoom.get(), "井字棋", "新手房间"};
    tabs[1] = {&other, "象棋", "象棋一区"};
    bar.SetRoomTabs(m_pRoom.get(), tabs);
    const auto spanOf = [&](UINT button) {
        CRect rect;
        bar.GetDlgItem(static_cast<int>(button))->GetWindowRect(&rect);
        bar.ScreenToClient(&rect);
        return rect;
    };
    const CRect first = spanOf(IDC_NAV_ROOM0);
    const CRect second = spanOf(IDC_NAV_ROOM0 + 1);
    ASSERT_GT(first.Width(), 4);
    ASSERT_GE(second.left, first.right);
    m_pRoom->UpdateWindow();

    const int top = bar.GetBarHeight(); // the frame's top edge, right below the bar
    const int right = 900 - 335 - 7;    // the splitter's left edge
    HDC dc = ::GetDC(m_pRoom->m_hWnd);
    const auto expectRow = [&](std::initializer_list<std::pair<int, COLORREF>> points) {
        for (const auto& [x, colour] : points) {
            EXPECT_EQ(GetPixel(dc, x, top), colour) << x;
        }
    };
    // The frame's top edge, white across the active button, and its top corners' pictures: the
    // frame's colour in the corner, white inside.
    expectRow({{first.left - 1, kFrame},
               {first.left, kWhite},
               {first.right - 1, kWhite},
               {first.right, kFrame},
               {second.left + 2, kFrame},
               {right - 20, kFrame}});
    const struct {
        int x;
        int y;
        COLORREF colour;
    } corners[] = {
        {1, top + 1, kFrame},         {6, top + 6, kWhite},         {1, top + 6, kWhite},
        {right - 2, top + 1, kFrame}, {right - 7, top + 6, kWhite}, {right - 7, top + 1, kWhite},
    };
    for (const auto& corner : corners) {
        EXPECT_EQ(GetPixel(dc, corner.x, corner.y), corner.colour) << corner.x << "," << corner.y;
    }

    // Another button becomes the active one: the page repaints its top edge, the opening follows.
    bar.SetRoomTabs(&other, tabs);
    m_pRoom->UpdateWindow();
    expectRow({{first.left + 2, kFrame},
               {second.left, kWhite},
               {second.right - 1, kWhite},
               {second.right, kFrame}});
    ::ReleaseDC(m_pRoom->m_hWnd, dc);
}

} // namespace
