/*
 * Checks where the lobby page puts its panes, first as pure arithmetic and then on real windows.
 * The first test feeds sizes and splitter edges to the layout function and compares whole
 * rectangles; the fixture tests build a view inside a popup parent, drive its handlers directly
 * and read the child windows back in the view's own coordinates. The fixture's opening size of
 * 1000 by 600 is the base for the numbers expected there. The last test leaves geometry aside and
 * steps a manual clock to follow one timer.
 */
#include "lobby/logon/PlaceFormView.h"
#include "lobby/logon/NavigationBarDock.h"
#include "lobby/logon/PlaceFormLayout.h"
#include "platform/display/Display.h"
#include "platform/sys/Clock.h"
#include "platform/user/Timers.h"
#include "platform/user/User.h"
#include "platform/user/WindowGeometry.h"
#include "tests/lobby/core/LobbyFixture.h"

#include <gtest/gtest.h>

namespace {

// Compares positions as well as sizes, so two rectangles of zero width at different places count
// as different, which matters for the collapsed case.
bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(PlaceFormLayout, PanesFollowTheSplitterAndTheNavigationBar) {
    struct Case {
        // left and right are the two edges of the splitter, 7 pixels apart in each case; bar is
        // the height of the docked navigation bar, 0 for none.
        int cx, cy, left, right, bar;
        RECT tree, web, webBar, search, lastServer, navigation;
    };
    const Case cases[] = {
        {1000,
         600,
         250,
         257,
         22,
         {0, 47, 250, 600},
         {258, 23, 999, 600},
         {257, 0, 1000, 23},
         {35, 30, 145, 42},
         {185, 25, 244, 44},
         {0, 0, 250, 22}},
        // No navigation bar docked: the search strip moves up to the top.
        {800,
         500,
         200,
         207,
         0,
         {0, 25, 200, 500},
         {208, 23, 799, 500},
         {207, 0, 800, 23},
         {35, 8, 95, 20},
         {135, 3, 194, 22},
         {0, 0, 200, 0}},
        // Collapsed: the left pane's controls get no room, never a negative size.
        {800,
         500,
         0,
         7,
         22,
         {0, 47, 0, 500},
         {8, 23, 799, 500},
         {7, 0, 800, 23},
         {35, 30, 35, 42},
         {-65, 25, -6, 44},
         {0, 0, 0, 22}},
    };
    for (const Case& c : cases) {
        // In the first case the tree starts at 22 + 25 = 47 and the search box ends at 250 - 105 =
        // 145. With left at 0 that end would be -105, so it is held at the box's own start, 35.
        // The last-server box keeps its width of 59 and slides out of sight instead, from -65 to
        // -6.
        const tagPlaceLayout l = ComputePlaceLayout(c.cx, c.cy, c.left, c.right, c.bar);
        EXPECT_TRUE(Same(l.rcTree, c.tree)) << c.left;
        EXPECT_TRUE(Same(l.rcWeb, c.web)) << c.left;
        EXPECT_TRUE(Same(l.rcWebBar, c.webBar)) << c.left;
        EXPECT_TRUE(Same(l.rcSearch, c.search)) << c.left;
        EXPECT_TRUE(Same(l.rcLastServer, c.lastServer)) << c.left;
        EXPECT_TRUE(Same(l.rcNavigation, c.navigation)) << c.left;
    }
    EXPECT_EQ(PlaceSplitterLeft(1000, FALSE), 250);
    EXPECT_EQ(PlaceSplitterLeft(1000, TRUE), 0);
}

// A navigation bar that records what the view asks of it.
class CFakeNavigationBar : public INavigationBarDock {
public:
    CWnd m_Window;
    CWnd* m_pParent = nullptr;
    // Starts at a value no layout here produces, so reading 250 later proves that SetLayout was
    // called.
    int m_nLayoutLeft = -1;

    CWnd* GetBarWnd() override { return &m_Window; }
    int GetBarHeight() override { return 22; }
    BOOL SetParentWnd(CWnd* parent) override {
        m_pParent = parent;
        ::SetParent(m_Window.GetSafeHwnd(), parent->GetSafeHwnd());
        return TRUE;
    }
    BOOL SetLayout(int left, BOOL, BOOL) override {
        m_nLayoutLeft = left;
        return TRUE;
    }
};

class PlaceFormViewTest : public test::lobby::LobbyFixture {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        ASSERT_TRUE(
            m_Parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 600, nullptr, nullptr));
        // The parent window must exist first, as the view is created inside it.
        ASSERT_TRUE(m_View.CreateView(&m_Parent));
        Resize(1000, 600);
    }
    void TearDown() override {
        m_View.DestroyWindow();
        m_Parent.DestroyWindow();
    }
    void Resize(int cx, int cy) { m_View.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE); }
    // GetWindowRect answers in screen coordinates, so both corners are converted; each corner is a
    // pair of adjacent longs, which is why it can be passed as a POINT.
    RECT InView(CWnd& child) {
        CRect rc;
        child.GetWindowRect(&rc);
        ::ScreenToClient(m_View.GetSafeHwnd(), reinterpret_cast<POINT*>(&rc.left));
        ::ScreenToClient(m_View.GetSafeHwnd(), reinterpret_cast<POINT*>(&rc.right));
        return rc;
    }
    int SplitterLeft() { return InView(m_View.GetSplitter()).left; }

    CWnd m_Parent;
    CPlaceFormView m_View;
};

TEST_F(PlaceFormViewTest, ResizingKeepsACollapsedPaneShutAndPutsAnOpenOneBackAtAQuarter) {
    EXPECT_EQ(SplitterLeft(), 250);
    EXPECT_TRUE(Same(InView(m_View.GetTreePlace()), RECT{0, 25, 250, 600}));
    // The web page's own bar stands 23 pixels high above the web page, right of the splitter.
    EXPECT_TRUE(Same(InView(m_View.GetWebNavigation()), RECT{257, 0, 1000, 23}));
    EXPECT_TRUE(Same(InView(m_View.GetWebView()), RECT{258, 23, 999, 600}));

    m_View.OnSplitterButton(&m_View.GetSplitter(), nullptr);
    EXPECT_TRUE(m_View.IsLeftPaneCollapsed());
    EXPECT_EQ(SplitterLeft(), 0);
    Resize(800, 500);
    EXPECT_EQ(SplitterLeft(), 0) << "a resize keeps the collapsed pane shut";

    // The reopened pane takes a quarter of the present width, 800 / 4 = 200, not the 250 it had
    // before it was collapsed.
    m_View.ShowLeftPane();
    EXPECT_FALSE(m_View.IsLeftPaneCollapsed());
    EXPECT_EQ(SplitterLeft(), 200);
    // A dragged splitter goes back to a quarter at the next resize.
    m_View.GetSplitter().SetWindowPos(nullptr, 300, 0, PLACE_SPLITTER_WIDTH, 500, SWP_NOZORDER);
    // The splitter is moved before the handler is called, and the tree is expected to end at its
    // left edge, 300, not at the 303 passed in.
    m_View.OnSplitterMove(&m_View.GetSplitter(), IDC_PLACE_SPLITTER, 303, 0);
    EXPECT_TRUE(Same(InView(m_View.GetTreePlace()), RECT{0, 25, 300, 500})) << "the tree follows the drop";
    Resize(1200, 500);
    EXPECT_EQ(SplitterLeft(), 300);
}

TEST_F(PlaceFormViewTest, TheDockedNavigationBarSpansTheLeftPaneAboveTheSearchStrip) {
    // The bar is local while the view belongs to the fixture and outlives it, so the test undocks
    // the bar before it ends.
    CFakeNavigationBar bar;
    ASSERT_TRUE(bar.m_Window.Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), &m_Parent, 5));
    m_View.DockNavigationBar(&bar);
    EXPECT_EQ(bar.m_pParent, &m_View);
    // Tests the style bit because IsWindowVisible would also require every ancestor to be visible.
    EXPECT_NE(bar.m_Window.GetStyle() & WS_VISIBLE, 0u) << "shown (the view itself is still hidden)";
    EXPECT_TRUE(Same(InView(bar.m_Window), RECT{0, 0, 250, 22}));
    EXPECT_EQ(bar.m_nLayoutLeft, 250);
    EXPECT_TRUE(Same(InView(m_View.GetTreePlace()), RECT{0, 47, 250, 600}));
    bar.m_Window.DestroyWindow();
    m_View.DockNavigationBar(nullptr); // the bar has no window any more: nothing to place
}

// Timer 15 runs while the update question is asked and does nothing but stop itself: it fires once,
// and then there is no timer 15 left to kill.
TEST_F(PlaceFormViewTest, TheUpdateQuestionsTimerFiresOnceAndStopsItself) {
    platform::ManualClock clock;
    // Declared after the clock, so it is destroyed before the clock it refers to.
    const platform::ScopedClock installed(clock);
    const auto pump = [] {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::DispatchMessage(&msg);
        }
    };
    tagUpdateNotice notice{};
    notice.cbAsk = 0;
    notice.strAddress = "https://127.0.0.1/update/setup.exe";
    m_View.OnUpdateNotice(notice);
    // KillTimer doubles as the probe: it returns FALSE when no such timer exists.
    EXPECT_FALSE(::KillTimer(m_View.GetSafeHwnd(), IDT_PLACE_UPDATE_QUESTION)) << "no question, no timer";

    notice.cbAsk = 1;
    m_View.OnUpdateNotice(notice);
    clock.Advance(100);
    pump();
    // A successful probe also removes the timer, so the notice is sent again below to start a
    // fresh one. Alive after 100 ms and gone after 250, the timer must have an interval between
    // the two.
    ASSERT_TRUE(::KillTimer(m_View.GetSafeHwnd(), IDT_PLACE_UPDATE_QUESTION)) << "set, not yet due";
    m_View.OnUpdateNotice(notice);
    clock.Advance(250);
    pump();
    EXPECT_FALSE(::KillTimer(m_View.GetSafeHwnd(), IDT_PLACE_UPDATE_QUESTION)) << "it stopped itself";
    clock.Advance(1000);
    pump();
    EXPECT_FALSE(m_View.IsLoggedOn()) << "and did nothing else";
}

} // namespace
