/*
 * Checks the list's model on its own, with no window: item storage, sorting, and the arithmetic
 * between pixels and rows or columns. Heights are passed in by the tests, so the expected rows can
 * be worked out by hand. A shared builder supplies two columns and shuffled item data.
 */
#include "platform/controls/ListViewModel.h"

#include <gtest/gtest.h>

namespace {

using platform::ListViewModel;

// Gives only the sign of the order, and a nonzero third argument flips it.
int CompareData(LPARAM a, LPARAM b, LPARAM descending) {
    const int order = a < b ? -1 : (a > b ? 1 : 0);
    return descending ? -order : order;
}

ListViewModel MakeList(int rows) {
    ListViewModel list;
    list.InsertColumn(0, "昵称", 100);
    list.InsertColumn(1, "积分", 60);
    for (int i = 0; i < rows; ++i) {
        const int at = list.InsertItem(list.ItemCount(), "user" + std::to_string(i));
        list.SetItemText(at, 1, std::to_string(i * 10));
        list.SetItemData(at, (i * 7) % rows);
    }
    return list;
}

TEST(ListViewModel, InsertSubItemsAndDelete) {
    ListViewModel list = MakeList(3);
    EXPECT_EQ(0, list.InsertItem(0, "first"));
    // The list holds four items by now, so an index of 99 becomes 4. A negative index is refused
    // and adds nothing.
    EXPECT_EQ(4, list.InsertItem(99, "last")) << "past the end appends";
    EXPECT_EQ(-1, list.InsertItem(-1, "none"));
    EXPECT_EQ("user0", list.GetItemText(1, 0));
    EXPECT_EQ("10", list.GetItemText(2, 1));
    EXPECT_EQ("", list.GetItemText(0, 1));
    EXPECT_FALSE(list.SetItemText(0, 5, "x")) << "no such column";
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(4, list.ItemCount());
    EXPECT_FALSE(list.DeleteItem(4));
}

TEST(ListViewModel, SortWithCallbackKeepsSelectionAndFocusWithTheirItems) {
    ListViewModel list = MakeList(5); // data 0, 2, 4, 1, 3
    list.SetSelected(1, true);        // data 2
    list.SetFocusItem(3);             // data 1
    list.SortItems(&CompareData, 0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(i, list.GetItemData(i));
    }
    EXPECT_EQ(2, list.NextSelected(-1));
    EXPECT_EQ(1, list.FocusItem());
    EXPECT_EQ(1, list.SelectedCount());
    list.SortItems(&CompareData, 1);
    EXPECT_EQ(4, list.GetItemData(0));
    // Data 2 is the middle of five values, so its index is 2 in both directions.
    EXPECT_EQ(2, list.NextSelected(-1));
}

TEST(ListViewModel, HitTestEnsureVisibleAndOnlyVisibleRowsAreLaidOut) {
    ListViewModel list = MakeList(1000);
    list.SetHeaderHeight(20);
    list.SetRowHeight(18);
    const int clientHeight = 20 + 18 * 10 + 5; // ten rows and part of one
    EXPECT_EQ(11, list.VisibleRows(clientHeight));
    EXPECT_EQ(-1, list.HitTest(5)) << "the header";
    EXPECT_EQ(0, list.HitTest(20));
    EXPECT_EQ(1, list.HitTest(38));
    list.EnsureVisible(500, clientHeight);
    // Only ten rows fit whole, so the top becomes 500 - 10 + 1 = 491 and row 500 starts at 20 + 9
    // * 18.
    EXPECT_EQ(491, list.TopIndex());
    EXPECT_EQ(500, list.HitTest(20 + 9 * 18));
    list.EnsureVisible(3, clientHeight);
    EXPECT_EQ(3, list.TopIndex());
    const auto rows = list.LayOutVisibleRows(clientHeight);
    ASSERT_EQ(11u, rows.size());
    EXPECT_EQ(3, rows.front().index);
    EXPECT_EQ(20, rows.front().top);
    EXPECT_EQ(-1, list.HitTest(20 + 18 * 2000));
    int left = -1;
    EXPECT_EQ(1, list.ColumnAt(120, &left));
    EXPECT_EQ(100, left);
    // The columns end at 100 + 60 = 160, and the left edge may be left out with a null pointer.
    EXPECT_EQ(-1, list.ColumnAt(200, nullptr));
}

} // namespace
