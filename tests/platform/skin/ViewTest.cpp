// The skinned tree's looks per item and the skinned list's initialisation, painted headless.

#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/skin/SkinListCtrl.h"
#include "platform/skin/SkinResource.h"
#include "platform/skin/SkinTreeCtrl.h"
#include "platform/user/Presenter.h"
#include "tests/platform/skin/SkinImages.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace test::skin;

// The parent is a bare popup, so its client area starts at this point too; the conversions between
// screen and client coordinates below depend on that.
constexpr POINT kParentAt{100, 100};

class SkinView : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        // Parks the pointer away from the views, so that no item is hot when a test starts.
        platform::user::InjectMouse(WM_MOUSEMOVE, POINT{1300, 700});
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "views", WS_POPUP | WS_VISIBLE, kParentAt.x, kParentAt.y,
                                      220, 160, nullptr, nullptr));
    }
    void TearDown() override { m_parent.DestroyWindow(); }

    // How many pixels of the rectangle of the parent's client area, painted, are near the colour
    // (text is smoothed), or with `kInk` not white.
    static constexpr COLORREF kInk = CLR_INVALID;
    int Count(CWnd& view, const RECT& area, COLORREF colour) {
        auto near = [colour](COLORREF c) {
            if (colour == kInk) {
                return c != kWhite;
            }
            // Smoothed glyph edges blend towards the background, hence the wide margin. For red on
            // white, a pixel of (255, 100, 100) counts, while (255, 128, 128) and white itself do
            // not.
            return std::abs(GetRValue(c) - GetRValue(colour)) <= 110 &&
                   std::abs(GetGValue(c) - GetGValue(colour)) <= 110 &&
                   std::abs(GetBValue(c) - GetBValue(colour)) <= 110;
        };
        // Waiting messages go first because they may invalidate the view; the update then paints
        // it, so the pixels read below are current.
        PumpMessages();
        view.UpdateWindow();
        // The child's pixels are read through the parent's DC, so the area is in the parent's
        // client coordinates; the view only says which window to bring up to date.
        HDC dc = GetDC(m_parent.m_hWnd);
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                n += near(GetPixel(dc, x, y));
            }
        }
        ReleaseDC(m_parent.m_hWnd, dc);
        return n;
    }
    // An item's row in the parent's client coordinates.
    static RECT Row(CSkinTreeCtrl& tree, HTREEITEM item) {
        // FALSE asks for the whole line, not just the text. The rectangle goes from the tree's
        // client area to the screen and then to the parent: a top of 0 in a tree placed at y 10
        // becomes 110, then 10.
        CRect row;
        tree.GetItemRect(item, &row, FALSE);
        tree.ClientToScreen(&row);
        row.OffsetRect(-kParentAt.x, -kParentAt.y);
        return row;
    }

    CWnd m_parent;
};

TEST_F(SkinView, TreeItemsTakeTheirOwnColoursAndTheHotColourUnderThePointer) {
    CSkinTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 150), &m_parent, 1100));
    tree.SetBkColor(kWhite);
    tree.SetItemHeight(20);
    const HTREEITEM hot = tree.InsertItem("热点推荐 Hot games");
    const HTREEITEM green = tree.InsertItem("Vantorio");
    const HTREEITEM plain = tree.InsertItem("Plain");
    // Red is the normal text colour and blue the hot one, so counting the two tells which state
    // was painted.
    tree.SetItemTextColor(hot, kRed, kBlue);
    tree.SetItemTextHotPara(hot, TRUE, TRUE);
    tree.SetItemBkColor(green, kGreen, 1);
    tree.SetItemBold(green, TRUE);
    EXPECT_NE(0u, tree.GetItemState(green, TVIS_BOLD));

    // Glyph shapes depend on the font, so text is checked against a low minimum; the filled
    // background two lines down can be held to a higher one.
    EXPECT_GT(Count(tree, Row(tree, hot), kRed), 10);
    EXPECT_EQ(0, Count(tree, Row(tree, hot), kBlue));
    EXPECT_GT(Count(tree, Row(tree, green), kGreen), 100);
    EXPECT_EQ(0, Count(tree, Row(tree, plain), kRed) + Count(tree, Row(tree, plain), kGreen));

    // The pointer over the first item: the hot colour, underlined (more ink), the hand cursor.
    const int normalInk = Count(tree, Row(tree, hot), kInk);
    const RECT row = Row(tree, hot);
    // 10 pixels down is the middle of the 20-pixel item, and kParentAt turns the row back into
    // screen coordinates.
    platform::user::InjectMouse(WM_MOUSEMOVE, POINT{kParentAt.x + row.left + 40, kParentAt.y + row.top + 10});
    PumpMessages();
    EXPECT_EQ(hot, tree.GetHotItem());
    EXPECT_EQ(0, Count(tree, Row(tree, hot), kRed));
    EXPECT_GT(Count(tree, Row(tree, hot), kBlue), 10);
    EXPECT_GT(Count(tree, Row(tree, hot), kInk), normalInk + 50);
    // Sent by hand, with the hit-test code in the low word and the mouse message in the high word,
    // so the tree has chosen its cursor by the time GetCursor is asked.
    tree.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(tree.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(LoadCursor(nullptr, IDC_HAND), GetCursor());

    // Taking the background away again, and deleting the hot item.
    tree.SetItemBkColor(green, kGreen, 0);
    // The colour passed is the same as before; the last argument, now 0, is what switches the fill
    // off.
    EXPECT_EQ(0, Count(tree, Row(tree, green), kGreen));
    tree.DeleteItem(hot);
    // The tree must forget the handle along with the item, or it would go on reporting one that no
    // longer exists.
    EXPECT_EQ(nullptr, tree.GetHotItem());
}

TEST_F(SkinView, ListInitialisationGivesTheSkinsLook) {
    CSkinListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 210, 150), &m_parent, 1273));
    list.InitListCtrl();
    const tagSkinResource& skin = CSkinResource::m_SkinResource;
    EXPECT_EQ(skin.crControlBack, list.GetBkColor());
    EXPECT_EQ(skin.crControlBack, list.GetTextBkColor());
    EXPECT_NE(0u, list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
    EXPECT_EQ(reinterpret_cast<LRESULT>(CSkinResource::m_HFont), list.SendMessage(WM_GETFONT));
    // Setting the control's background has to carry over to the text background, otherwise rows
    // would show their text on boxes of the old colour.
    list.SetBkColor(RGB(35, 112, 162));
    EXPECT_EQ(RGB(35, 112, 162), list.GetTextBkColor());
    list.InsertColumn(0, "用户名", LVCFMT_LEFT, 100);
    list.InsertItem(0, "玩家一");
    // The area starts 50 pixels below the list's top and holds 200 x 90 = 18000 pixels. White
    // cannot pass for the new colour, since its red is 220 away.
    EXPECT_GT(Count(list, RECT{10, 60, 210, 150}, RGB(35, 112, 162)), 1000);
}

} // namespace
