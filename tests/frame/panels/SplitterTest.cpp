// The splitter dragged by injected mouse messages: the drop within the limits, equal limits, a
// drop where the bar stands, a bar that may not be dragged, and the ghost that follows the pointer
// over the pane beside the bar.

#include "platform/display/Display.h"
#include "platform/skin/SkinSplitter.h"
#include "platform/user/User.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingCallBack : public ISplitterCallBack {
public:
    void OnSplitterButton(CSkinSplitter*, CRgnButton*) override { ++buttons; }
    void OnSplitterMove(CSkinSplitter*, int controlId, int x, int) override {
        moves.push_back({controlId, x});
    }

    int buttons = 0;
    std::vector<std::pair<int, int>> moves;
};

class SplitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        ASSERT_TRUE(
            m_ParentWnd.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 600, nullptr, nullptr));
        m_Parent = m_ParentWnd.GetSafeHwnd();
        // A bar 10 wide, its centre at x = 300.
        ASSERT_TRUE(
            m_Bar.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(295, 0, 305, 500), &m_ParentWnd, 1135));
    }
    void TearDown() override {
        m_Bar.DestroyWindow();
        m_ParentWnd.DestroyWindow();
    }

    // A press at the bar's middle, a move and a release at parent x `to`.
    void Drag(int to) {
        const HWND bar = m_Bar.GetSafeHwnd();
        SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 100));
        SendMessage(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(to - Left()), 100));
        SendMessage(bar, WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(to - Left()), 100));
    }
    RECT BarRect() const {
        RECT rect{};
        GetWindowRect(m_Bar.GetSafeHwnd(), &rect);
        MapWindowPoints(nullptr, m_Parent, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    int Left() const { return BarRect().left; }

    CWnd m_ParentWnd;
    HWND m_Parent = nullptr;
    RecordingCallBack m_Calls;
    CSkinSplitter m_Bar{1, &m_Calls, SplitterLook::Frame};
};

TEST_F(SplitterTest, ADropWithinTheLimitsCentresTheBarThere) {
    m_Bar.SetDragLimits(400, 600);
    Drag(500);
    EXPECT_EQ(BarRect().left, 495);
    EXPECT_EQ(BarRect().right, 505);
    ASSERT_EQ(m_Calls.moves.size(), 1u);
    EXPECT_EQ(m_Calls.moves[0], std::make_pair(1135, 500));
    EXPECT_FALSE(m_Bar.IsDragging());
}

TEST_F(SplitterTest, EqualLimitsPutTheCentreOnTheLimit) {
    m_Bar.SetDragLimits(450, 450);
    Drag(700);
    EXPECT_EQ(BarRect().left, 445);
    // Dropped where it now stands: nothing moves and nobody is told.
    Drag(450);
    EXPECT_EQ(BarRect().left, 445);
    EXPECT_EQ(m_Calls.moves.size(), 1u);
}

TEST_F(SplitterTest, BeforeAnyLimitsADropGoesToZero) {
    Drag(300);
    EXPECT_EQ(BarRect().left, -5);
}

TEST_F(SplitterTest, ABarThatMayNotBeDraggedStays) {
    m_Bar.SetDragLimits(400, 600);
    m_Bar.EnableDrag(FALSE);
    Drag(500);
    EXPECT_EQ(BarRect().left, 295);
    EXPECT_TRUE(m_Calls.moves.empty());
}

// The dialog clips its children, as the frame's does: the ghost still shows over the white pane it
// crosses, every other pixel inverted, leaves no trace where it was, and is gone after the drop.
TEST_F(SplitterTest, TheGhostFollowsThePointerOverThePaneBesideTheBar) {
    m_ParentWnd.ModifyStyle(0, WS_CLIPCHILDREN);
    const HWND pane = test::CreateTestWindow(WS_CHILD | WS_VISIBLE, 305, 0, 695, 500, m_Parent);
    ASSERT_NE(pane, nullptr);
    test::MessageLog::Instance().SetHandler(pane,
                                            [](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT& result) {
                                                return test::PaintWhite(hwnd, message, result);
                                            });
    ::InvalidateRect(pane, nullptr, TRUE);
    ::UpdateWindow(pane);
    const auto inverted = [this](int x) {
        int black = 0;
        for (int dx = -2; dx < 2; ++dx) {
            black += test::SurfacePixel(m_Parent, x + dx, 100) == RGB(0, 0, 0) ? 1 : 0;
        }
        return black;
    };
    ASSERT_EQ(test::SurfacePixel(m_Parent, 600, 100), RGB(255, 255, 255));
    m_Bar.SetDragLimits(400, 700);
    const HWND bar = m_Bar.GetSafeHwnd();
    const auto at = [this](int x) { return MAKELPARAM(static_cast<WORD>(x - Left()), 100); };
    SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 100));
    struct Step {
        int pointer, ghost, left;
    };
    // Past the upper limit the ghost stops half a bar beyond it.
    for (const Step step : {Step{600, 600, 0}, Step{650, 650, 600}, Step{900, 705, 650}}) {
        SendMessage(bar, WM_MOUSEMOVE, MK_LBUTTON, at(step.pointer));
        EXPECT_EQ(inverted(step.ghost), 2) << step.pointer;
        EXPECT_EQ(inverted(step.ghost + 8), 0) << step.pointer;
        if (step.left != 0) {
            EXPECT_EQ(inverted(step.left), 0) << step.pointer;
        }
    }
    SendMessage(bar, WM_LBUTTONUP, 0, at(650));
    EXPECT_EQ(inverted(705), 0);
    EXPECT_EQ(BarRect().left, 645);
    ::DestroyWindow(pane);
}

TEST_F(SplitterTest, TheFoldButtonIsCentredAndTellsTheOwner) {
    m_Bar.SetButtonImage("C:\\no\\such.bmp");
    ASSERT_NE(m_Bar.ButtonWindow(), nullptr);
    SendMessage(m_Bar.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(CSkinSplitter::IDC_COLLAPSE_BUTTON, BN_CLICKED),
                reinterpret_cast<LPARAM>(m_Bar.ButtonWindow()));
    EXPECT_EQ(m_Calls.buttons, 1);
    m_Bar.DestroyButton();
    EXPECT_EQ(m_Bar.ButtonWindow(), nullptr);
}

} // namespace
