// The avatar picker on the headless display, over a logo resource with ranges the test chooses.

#include "lobby/core/widgets/LogoSelectView.h"
#include "lobby/core/loaders/LogoResourceHelper.h"
#include "platform/display/Display.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/User.h"
#include "platform/user/VirtualKeys.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Opens the avatar picker over a fake logo resource and checks its layout, hit test, scrolling and
// picking. Open stores the fake in the global g_pLogoResource before it creates the view, since
// the view takes its ranges from there. The tests then send mouse, key, scroll and focus messages,
// and the owner window's hook collects each WM_LOGO_SELECTED in m_Picked. Expected positions are
// worked out from the column count and left margin the view reports, so they hold for different
// dialog widths.
class CFakeLogoResource : public ILogoResource {
public:
    // With (10, 5, 100) the normal avatars are 0 to 9 and the member avatars 100 to 104: the
    // member range starts at first and need not follow the normal one.
    CFakeLogoResource(int normal, int member, int first)
        : m_nNormal(normal), m_nMember(member), m_nFirst(first) {}
    // Does nothing because the fixture's unique_ptr owns the fake.
    void Release() override {}
    BOOL IsReady() override { return TRUE; }
    const tagLogoImage* GetAvatarImage(int) override { return nullptr; }
    void RefreshPictures() override {}
    BOOL DrawAvatar(HDC, int, int, int) override { return TRUE; }
    void GetAvatarRanges(int* normal, int* member, int* first) override {
        *normal = m_nNormal;
        *member = m_nMember;
        *first = m_nFirst;
    }
    int GetAvatarCount() override { return m_nNormal + m_nMember; }
    int GetBadgeCount() override { return 0; }
    HBITMAP GetBadgeStrip() override { return nullptr; }
    HBITMAP GetFaceStrip() override { return nullptr; }
    HBITMAP GetListIconStrip() override { return nullptr; }
    void GetFaceSections(tagFaceSections*) override {}

private:
    int m_nNormal, m_nMember, m_nFirst;
};

class LogoSelectViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        ASSERT_TRUE(
            m_Owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
        m_Owner.SetMessageHook(WM_LOGO_SELECTED, [this](WPARAM w, LPARAM l) { m_Picked.push_back({w, l}); });
    }
    void TearDown() override {
        // The view goes before its owner window, and the global is cleared while the fake still
        // exists, so no step meets a dangling pointer.
        m_pView.reset();
        m_Owner.DestroyWindow();
        g_pLogoResource = nullptr;
    }
    void Open(int normal, int member, int first) {
        m_pLogos = std::make_unique<CFakeLogoResource>(normal, member, first);
        g_pLogoResource = m_pLogos.get();
        m_pView = std::make_unique<CLogoSelectView>(&m_Owner);
        ASSERT_TRUE(m_pView->Create(IDD_LOGO_SELECT, &m_Owner));
        m_pView->ShowWindow(SW_SHOW);
    }
    int Margin() { return m_pView->GetLeftMargin(); }

    struct CRecordingOwner : CWnd {
        void SetMessageHook(UINT message, std::function<void(WPARAM, LPARAM)> hook) {
            m_nMessage = message;
            m_Hook = std::move(hook);
        }
        // Takes the hooked message and answers 0; the rest goes on to CWnd. One message can be
        // hooked at a time, as a second SetMessageHook replaces the first. Testing m_Hook matters
        // because calling an empty std::function throws.
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == m_nMessage && m_Hook) {
                m_Hook(wParam, lParam);
                return 0;
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }
        UINT m_nMessage = 0;
        std::function<void(WPARAM, LPARAM)> m_Hook;
    };

    CRecordingOwner m_Owner;
    // Declared before m_pView, so it is destroyed after the view that uses it.
    std::unique_ptr<CFakeLogoResource> m_pLogos;
    std::unique_ptr<CLogoSelectView> m_pView;
    std::vector<std::pair<WPARAM, LPARAM>> m_Picked;
};

TEST_F(LogoSelectViewTest, TheHitTestFindsCellsOfBothRangesAndNothingBetween) {
    Open(10, 5, 100);
    const int columns = m_pView->GetColumns();
    ASSERT_GE(columns, 2);
    const int left = Margin();
    // Rounds up so that a partly filled row counts: 10 avatars in 4 columns give (10 + 3) / 4 = 3
    // rows.
    const int normalRows = (10 + columns - 1) / columns;
    // The 60 is two bands of 30 pixels, the normal heading above the first row and the member
    // heading between the ranges.
    const int memberTop = LOGO_CELL * normalRows + 60;
    const struct {
        int x, y, index;
    } cases[] = {
        {left + 1, 29, -1}, // the normal heading's band
        {left - 1, 40, -1}, // the left margin
        {left + 1, 30, 0},
        {left + LOGO_CELL + 1, 30 + LOGO_CELL, columns + 1}, // second row, second column
        {left + LOGO_CELL * columns + 1, 40, -1},            // right of the last column
        {left + 1, LOGO_CELL * normalRows + 45, -1},         // the member heading's band
        {left + 1, memberTop, 100},
        {left + LOGO_CELL * 4 + 1, memberTop, columns > 4 ? 104 : -1},
        {left + 1, memberTop + LOGO_CELL, columns < 5 ? 100 + columns : -1}, // past M + K when wide
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_pView->HitTest(POINT{c.x, c.y}), c.index) << c.x << "," << c.y;
    }
    // A normal index past N picks nothing even inside the rows' rectangle.
    if (10 % columns != 0) {
        // With 4 columns the third row holds only 8 and 9, and its last cell would be index 11.
        // When the columns divide 10 evenly that cell holds a real avatar, hence the condition.
        EXPECT_EQ(m_pView->HitTest(
                      POINT{left + LOGO_CELL * (columns - 1) + 1, 30 + LOGO_CELL * (normalRows - 1) + 1}),
                  -1);
    }
}

TEST_F(LogoSelectViewTest, WithoutMemberAvatarsTheContentEndsSixtyPixelsBelowTheLastRow) {
    Open(8, 0, 8);
    const int columns = m_pView->GetColumns();
    const int normalRows = (8 + columns - 1) / columns;
    EXPECT_EQ(m_pView->GetContentHeight(), LOGO_CELL * normalRows + 60);
    // This point is where the first member avatar would be if there were any.
    EXPECT_EQ(m_pView->HitTest(POINT{Margin() + 1, LOGO_CELL * normalRows + 61}), -1);
}

TEST_F(LogoSelectViewTest, ScrollingIsHeldWithinTheContent) {
    Open(200, 40, 200);
    RECT client{};
    m_pView->GetClientRect(&client);
    // The furthest scroll position puts the end of the content at the bottom of the client area.
    const int last = m_pView->GetContentHeight() - client.bottom;
    ASSERT_GT(last, 0);
    m_pView->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(m_pView->GetScrollPos(), 10);
    // A negative wheel delta scrolls down, so the position goes from 10 to 10 + 24 = 34. The cast
    // fits the delta into the high word.
    m_pView->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(m_pView->GetScrollPos(), 34) << "one notch moves 24 pixels";
    // The high word keeps 16 bits, so 100000 arrives as 34464, and the position is held at the
    // end.
    m_pView->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 100000), 0);
    EXPECT_EQ(m_pView->GetScrollPos(), last);
    m_pView->SendMessage(WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(m_pView->GetScrollPos(), 0);
    m_pView->SendMessage(WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(m_pView->GetScrollPos(), last);
    // Scrolled, the hit test still names the cell under the point.
    const int y = LOGO_HEADING + LOGO_CELL - (m_pView->GetScrollPos() % LOGO_CELL) + 1;
    // Adding the scroll position to y gives LOGO_HEADING + 1 plus a whole number of cells, which
    // is one pixel into a row and not on an edge.
    EXPECT_NE(m_pView->HitTest(POINT{Margin() + 1, y}), -1);
}

TEST_F(LogoSelectViewTest, AClickOnAHoveredCellTellsTheOwnerAndHidesAClickElsewhereNothing) {
    Open(10, 5, 100);
    const int left = Margin();
    // A click picks the hovered cell, not the one under its own coordinates, so without an earlier
    // mouse move it does nothing even over avatar 0.
    m_pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(left + 1, 31));
    EXPECT_TRUE(m_Picked.empty()) << "nothing hovered yet";
    EXPECT_TRUE(m_pView->IsWindowVisible());

    m_pView->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(left + 1, 15));
    m_pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(left + 1, 15));
    EXPECT_TRUE(m_Picked.empty()) << "the heading picks nothing";
    EXPECT_TRUE(m_pView->IsWindowVisible());

    m_pView->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(left + LOGO_CELL + 2, 32));
    EXPECT_EQ(m_pView->GetHovered(), 1);
    m_pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(left + LOGO_CELL + 2, 32));
    ASSERT_EQ(m_Picked.size(), 1u);
    EXPECT_EQ(m_Picked[0].first, 1u);
    EXPECT_EQ(m_Picked[0].second, 1);
    EXPECT_FALSE(m_pView->IsWindowVisible());
}

TEST_F(LogoSelectViewTest, LosingTheFocusHidesWithoutSending) {
    Open(10, 5, 100);
    // An avatar is hovered first, so that there is something the lost focus could wrongly send.
    m_pView->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(Margin() + 1, 32));
    m_pView->SendMessage(WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(m_pView->IsWindowVisible());
    EXPECT_TRUE(m_Picked.empty());
}

TEST_F(LogoSelectViewTest, ANarrowPickerKeepsOneColumn) {
    m_pLogos = std::make_unique<CFakeLogoResource>(3, 0, 3);
    g_pLogoResource = m_pLogos.get();
    m_pView = std::make_unique<CLogoSelectView>(&m_Owner);
    ASSERT_TRUE(m_pView->Create(IDD_LOGO_SELECT, &m_Owner));
    m_pView->MoveWindow(0, 0, 30, 100);
    // Called again by hand after the resize so that the columns are worked out for a width of 30
    // pixels.
    m_pView->OnInitDialog();
    EXPECT_EQ(m_pView->GetColumns(), 1);
    // With one column the second avatar lies directly below the first.
    EXPECT_EQ(m_pView->HitTest(POINT{1, 30 + LOGO_CELL + 1}), 1);
}

} // namespace
