// The coloured list: keyed and row colours as drawn, the highlight rule, the scroll box drag and
// the header's cut.

#include "frame/widgets/ColorListCtrl.h"
#include "platform/display/Display.h"
#include "platform/user/User.h"
#include "tests/support/Canvas.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kBack = RGB(10, 20, 30);
constexpr COLORREF kKeyed = 0xDCA55F;

class ColorListTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        ASSERT_TRUE(
            m_Parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(m_List.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT{0, 0, 280, 180}, &m_Parent, 1004));
        m_List.InsertColumn(0, "用户", LVCFMT_LEFT, 100);
        m_List.InsertColumn(1, "积分", LVCFMT_RIGHT, 80);
        m_List.SetBackColorAll(kBack);
        for (int i = 0; i < 3; ++i) {
            m_List.InsertItem(i, "玩家");
            m_List.SetItemData(i, 100 + i);
        }
    }
    void TearDown() override { m_Parent.DestroyWindow(); }
    // The colour the row is drawn in, at its right end where no text is.
    COLORREF Drawn(int row) {
        test::Canvas canvas(300, 200, RGB(0, 0, 0));
        DRAWITEMSTRUCT item{};
        item.itemID = static_cast<UINT>(row);
        item.hDC = canvas.dc();
        item.hwndItem = m_List.GetSafeHwnd();
        m_List.GetItemRect(row, &item.rcItem, LVIR_BOUNDS);
        m_List.DrawItem(&item);
        return canvas.At(270, (item.rcItem.top + item.rcItem.bottom) / 2);
    }

    CWnd m_Parent;
    CColorListCtrl m_List;
};

TEST_F(ColorListTest, TheListIsOwnerDrawnAndKeyedColoursFallBackToTheRowBackground) {
    EXPECT_NE(m_List.GetStyle() & LVS_OWNERDRAWFIXED, 0u);
    EXPECT_EQ(Drawn(1), kBack);
    m_List.SetItemColors(101, kKeyed, RGB(255, 255, 0));
    EXPECT_EQ(Drawn(1), kKeyed);
    EXPECT_EQ(Drawn(0), kBack);
    m_List.RemoveItemColors(101);
    EXPECT_EQ(Drawn(1), kBack);
    m_List.SetRowColors(2, RGB(1, 2, 3), 0);
    m_List.SetRowColors(5000, RGB(9, 9, 9), 0); // past the table: ignored
    EXPECT_EQ(Drawn(2), RGB(1, 2, 3));
}

TEST_F(ColorListTest, ASelectedRowIsHighlightedOnlyWithTheFocusOrTheShowSelectionStyle) {
    m_List.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    ::SetFocus(m_Parent.GetSafeHwnd());
    EXPECT_EQ(Drawn(0), kBack);
    m_List.SetFocus();
    EXPECT_EQ(Drawn(0), GetSysColor(COLOR_HIGHLIGHT));
    ::SetFocus(m_Parent.GetSafeHwnd());
    m_List.ModifyStyle(0, LVS_SHOWSELALWAYS);
    EXPECT_EQ(Drawn(0), GetSysColor(COLOR_HIGHLIGHT));
}

TEST(ColorListScrollTest, ADraggedScrollBoxScrollsInProportionToTheContent) {
    const auto bar = [](int max, UINT page, int position) {
        SCROLLINFO info{};
        info.nMax = max;
        info.nPage = page;
        info.nPos = position;
        return info;
    };
    const struct {
        SCROLLINFO bar;
        int extent;
        int position;
        int pixels;
    } cases[] = {
        {bar(99, 10, 0), 200, 10, 10 * 2000 / 100}, // a range of 100 rows, a page of 10, 200 pixels
        {bar(99, 10, 30), 200, 10, -20 * 2000 / 100},
        {bar(99, 0, 0), 200, 50, 50 * 200 / 100}, // no page: the client extent is the content
        {bar(-1, 10, 0), 200, 10, 0},             // an empty range scrolls nothing
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CColorListCtrl::ThumbScrollPixels(c.bar, c.extent, c.position), c.pixels);
    }
}

TEST(ODListHeaderTest, AHeaderTextIsCutAtTwentyEightBytesBetweenWholeCharacters) {
    EXPECT_EQ(CODListHeader::ShownText("用户"), "用户");
    EXPECT_EQ(CODListHeader::ShownText(std::string(40, 'a').c_str()), std::string(28, 'a'));
    // 27 ASCII bytes and a two-byte character: the character does not fit and stays out whole.
    EXPECT_EQ(CODListHeader::ShownText((std::string(27, 'a') + "用户").c_str()), std::string(27, 'a'));
    EXPECT_EQ(CODListHeader::ShownText(nullptr), "");
}

} // namespace
