/*
 * Tests the list box through its methods and through simulated mouse, key, wheel and scroll
 * messages. Each test builds its list inside a shared parent window, which logs the notification
 * codes and can supply the background brush. Input from the user can reach that log, while
 * selections made by the program must leave it empty. View and selection are checked separately:
 * keys move the selection and bring the view along, while the wheel and scroll bar move the view
 * alone. A derived list covers rows that the program measures and draws itself.
 */
#include "platform/mfc/ListBox.h"

#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The list's parent: records the notifications in order and may colour the list.
class CListBoxOwner : public CWnd {
public:
    std::vector<UINT> codes;
    // While this is null the list gets the default colours. The brush stays owned by the test that
    // made it.
    HBRUSH listBrush = nullptr;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        // The high word of wParam holds the notification code; the low word is the control's id,
        // not needed with one list at a time.
        codes.push_back(HIWORD(wParam));
        return TRUE;
    }
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override {
        // The brush returned paints the list's background, while the text colour has to be set on
        // the device context itself.
        if (nCtlColor == CTLCOLOR_LISTBOX && listBrush != nullptr) {
            ::SetTextColor(pDC->m_hDC, RGB(0, 0, 128));
            return listBrush;
        }
        return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    }
};

// Owner-drawn rows: the height it gives and the rows it was asked to draw, with their data.
class CDrawnList : public CListBox {
public:
    std::vector<std::pair<UINT, ULONG_PTR>> drawn;
    int measured = 0;
    // Logs the request and paints nothing, so the log's size is the number of rows the list wanted
    // drawn.
    void DrawItem(LPDRAWITEMSTRUCT item) override { drawn.emplace_back(item->itemID, item->itemData); }
    void MeasureItem(LPMEASUREITEMSTRUCT item) override {
        ++measured;
        item->itemHeight = 25;
    }
};

LPARAM At(POINT p) {
    return MAKELPARAM(p.x, p.y);
}

class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
    }
    void TearDown() override { owner.DestroyWindow(); }

    // Adds the texts with AddString, so with LBS_SORT they end up in sorted order and not in the
    // order given. The height sets how many rows are in view.
    void Make(CListBox& list, DWORD style, std::initializer_list<const char*> texts, int height = 120) {
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, CRect(10, 10, 160, 10 + height),
                                &owner, 1203));
        for (const char* text : texts) {
            list.AddString(text);
        }
    }
    std::vector<std::string> Texts(const CListBox& list) {
        std::vector<std::string> texts;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetText(i, text);
            texts.emplace_back(text);
        }
        return texts;
    }
    // The row's centre in client coordinates, ready for a mouse message. It depends on the current
    // scroll position, so take it just before use.
    POINT RowPoint(const CListBox& list, int index) {
        CRect rect;
        list.GetItemRect(index, rect);
        return rect.CenterPoint();
    }

    CListBoxOwner owner;
};

TEST_F(ListBoxTest, SortedAndInsertedOrders) {
    // Sorting ignores case, which puts "apple pie" between "Apple" and "Banana"; the Chinese text
    // follows the Latin ones. Without the style the order of adding stays.
    const struct {
        DWORD style;
        std::vector<std::string> expected;
    } cases[] = {
        {LBS_SORT, {"Apple", "apple pie", "Banana", "cherry", "樱桃"}},
        {0, {"cherry", "Banana", "apple pie", "樱桃", "Apple"}},
    };
    for (const auto& c : cases) {
        CListBox list;
        Make(list, c.style, {"cherry", "Banana", "apple pie", "樱桃", "Apple"});
        EXPECT_EQ(c.expected, Texts(list)) << "style " << c.style;
        EXPECT_EQ(1, list.InsertString(1, "zzz")) << "inserting never sorts";
        // The list has six items by now, so index 9 is refused and the count stays at six.
        EXPECT_EQ(LB_ERR, list.InsertString(9, "past the end"));
        EXPECT_EQ(6, list.GetCount());
        list.DestroyWindow();
    }
}

TEST_F(ListBoxTest, FindsByPrefixAndExactTextIgnoringCaseWithWrapAround) {
    CListBox list;
    Make(list, LBS_SORT, {"Apple", "apple pie", "Banana", "玩家甲"});
    // The search begins at the item following "after" and comes to that item last. From 0, "app"
    // therefore finds item 1, while the exact "apple" goes all the way round and finds item 0
    // again.
    const struct {
        bool exact;
        int after;
        const char* text;
        int expected;
    } cases[] = {
        {true, -1, "APPLE", 0},
        {true, -1, "appl", LB_ERR},
        {true, 0, "apple", 0} /* wraps to itself */,
        {false, -1, "APP", 0},
        {false, 0, "app", 1},
        {false, 1, "app", 0} /* wraps around */,
        {false, -1, "玩家", 3},
        {true, -1, "玩家甲", 3},
        {false, 99, "ban", 2} /* bad start: all */,
        {false, -1, "", 0} /* every text starts with nothing */,
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected,
                  c.exact ? list.FindStringExact(c.after, c.text) : list.FindString(c.after, c.text))
            << (c.exact ? "exact " : "prefix ") << c.text << " after " << c.after;
    }
    EXPECT_EQ(2, list.SelectString(-1, "b"));
    EXPECT_EQ(2, list.GetCurSel());
    EXPECT_TRUE(owner.codes.empty()) << "the program's selection is not told";
}

TEST_F(ListBoxTest, ClicksAndDoubleClicksNotifyInOrderOnlyWithTheNotifyStyle) {
    for (const bool notify : {true, false}) {
        // Both passes share one owner, so codes from the first would otherwise be counted in the
        // second.
        owner.codes.clear();
        CListBox list;
        Make(list, notify ? LBS_NOTIFY : 0, {"one", "two", "three"});
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(RowPoint(list, 1)));
        list.SendMessage(WM_LBUTTONUP, 0, At(RowPoint(list, 1)));
        EXPECT_EQ(1, list.GetCurSel());
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(RowPoint(list, 1)));
        list.SendMessage(WM_LBUTTONUP, 0, At(RowPoint(list, 1)));
        list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, At(RowPoint(list, 2)));
        list.SendMessage(WM_LBUTTONUP, 0, At(RowPoint(list, 2)));
        EXPECT_EQ(2, list.GetCurSel());
        // Below the last item: no item, no change.
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 110));
        list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 110));
        EXPECT_EQ(2, list.GetCurSel());
        list.SetCurSel(0);
        // LBN_SETFOCUS arrives even without LBS_NOTIFY, and just once, as the list keeps the focus
        // after the first press. Nothing follows LBN_DBLCLK: neither the press below the items nor
        // SetCurSel is reported.
        const std::vector<UINT> expected =
            notify ? std::vector<UINT>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE, LBN_DBLCLK}
                   : std::vector<UINT>{LBN_SETFOCUS};
        EXPECT_EQ(expected, owner.codes) << (notify ? "notify" : "silent");
        list.DestroyWindow();
    }
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndScrollItIntoView) {
    CListBox list;
    Make(list, LBS_NOTIFY, {}, 100);
    for (int i = 0; i < 40; ++i) {
        list.AddString(("item " + std::to_string(i)).c_str());
    }
    list.AddString("zebra");
    CRect row;
    list.GetItemRect(0, row);
    // Counts only rows that fit completely. It is computed from the measured row height, so the
    // test doesn't depend on the font.
    const int page = 100 / row.Height();
    ASSERT_GT(page, 2);
    // There are 41 items, so the last index is 40. Page Down from the top goes to the last row in
    // view: with a page of 7, to item 6. Page Up from item 40 goes to the top row of the last
    // page, 41 - 7 = 34.
    const struct {
        int from;
        WPARAM key;
        bool character;
        int expected;
    } cases[] = {
        {-1, VK_DOWN, false, 0},
        {0, VK_UP, false, 0},
        {3, VK_UP, false, 2},
        {3, VK_HOME, false, 0},
        {3, VK_END, false, 40},
        {0, VK_NEXT, false, page - 1},
        {40, VK_PRIOR, false, 41 - page},
        {40, VK_DOWN, false, 40},
        {0, 'z', true, 40},
        {0, 'i', true, 1} /* the next one with the letter */,
        {5, VK_LEFT, false, 5},
    };
    for (const auto& c : cases) {
        list.SetCurSel(c.from);
        owner.codes.clear();
        list.SendMessage(c.character ? WM_CHAR : WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(c.expected, list.GetCurSel()) << "from " << c.from << " key " << c.key;
        // A move that the ends of the list stop, or a key with no effect, sends nothing.
        EXPECT_EQ(c.expected != c.from ? 1u : 0u, owner.codes.size()) << "told only of a change";
        EXPECT_LE(list.GetTopIndex(), c.expected);
        EXPECT_GT(list.GetTopIndex() + page, c.expected) << "the selection is in view";
    }
    // The wheel and the scroll bar move the view, not the selection.
    list.SetCurSel(0);
    // One wheel notch towards the user scrolls three rows. The delta travels as a signed 16-bit
    // value in the high word, hence the cast.
    list.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(3, list.GetTopIndex());
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 10), 0);
    EXPECT_EQ(10, list.GetTopIndex());
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
    // The bar's range is in item indexes, so its maximum is the count less one.
    EXPECT_EQ(40, info.nMax);
    EXPECT_EQ(10, info.nPos);
    EXPECT_EQ(static_cast<UINT>(page), info.nPage);
    list.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(41 - page, list.GetTopIndex());
    EXPECT_EQ(0, list.GetCurSel());
    BOOL outside = TRUE;
    // A point near the top edge gives the first row in view, not item 0, so the scroll position is
    // taken into account.
    EXPECT_EQ(static_cast<UINT>(41 - page), list.ItemFromPoint(CPoint(5, 1), outside));
    EXPECT_FALSE(outside);
}

TEST_F(ListBoxTest, DeletingKeepsTheSelectionOnItsItem) {
    CListBox list;
    Make(list, 0, {"a", "b", "c", "d"});
    list.SetItemData(2, 77);
    list.SetCurSel(2);
    // DeleteString returns how many items are left. Removing "a" moves "c" from 2 to 1, and both
    // its selection and its data go with it.
    EXPECT_EQ(3, list.DeleteString(0));
    EXPECT_EQ(1, list.GetCurSel());
    EXPECT_EQ(77u, list.GetItemData(1));
    EXPECT_EQ(2, list.DeleteString(1));
    EXPECT_EQ(LB_ERR, list.GetCurSel()) << "the selected item is gone";
    EXPECT_EQ(LB_ERR, list.DeleteString(5));
    EXPECT_EQ(LB_ERR, list.GetTextLen(5));
    list.ResetContent();
    EXPECT_EQ(0, list.GetCount());
}

TEST_F(ListBoxTest, OwnerDrawnItemsWithoutStringsKeepTheirDataAndDrawOnlyInView) {
    CDrawnList list;
    Make(list, LBS_OWNERDRAWFIXED, {}, 100);
    for (ULONG_PTR colour = 0; colour < 10; ++colour) {
        // Without LBS_HASSTRINGS the pointer is never read as text; its value is stored as the
        // item's data. That is why plain numbers can be passed, including the null pointer for the
        // first row.
        EXPECT_EQ(static_cast<int>(colour), list.AddString(reinterpret_cast<LPCSTR>(colour * 0x111111)));
    }
    EXPECT_EQ(0x333333u, list.GetItemData(3)) << "the argument is the item's data";
    EXPECT_EQ(4, list.FindString(-1, reinterpret_cast<LPCSTR>(0x444444))) << "found by data";
    EXPECT_EQ(25, list.GetItemHeight(0)) << "the object measured its rows";
    // With fixed-height rows one measurement serves all the items.
    EXPECT_EQ(1, list.measured);
    list.UpdateWindow();
    // Rows are 25 high, so 100 / 25 = 4 of the ten are drawn.
    ASSERT_EQ(4u, list.drawn.size()) << "100 pixels show rows 0 to 3";
    EXPECT_EQ(3u, list.drawn[3].first);
    EXPECT_EQ(0x333333u, list.drawn[3].second);
}

TEST_F(ListBoxTest, PaintsWithTheParentsBrushAndTheHighlight) {
    owner.listBrush = ::CreateSolidBrush(RGB(250, 240, 200));
    CListBox list;
    Make(list, 0, {"one", "two", "three"});
    list.SetCurSel(1);
    list.UpdateWindow();
    const HDC dc = ::GetDC(list);
    const POINT selected = RowPoint(list, 1);
    // x 140 lies to the right of these short texts, so the pixel shows background and not part of
    // a letter.
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), ::GetPixel(dc, 140, selected.y));
    EXPECT_EQ(RGB(250, 240, 200), ::GetPixel(dc, 140, RowPoint(list, 0).y));
    EXPECT_EQ(RGB(250, 240, 200), ::GetPixel(dc, 140, 110)) << "below the items";
    ::ReleaseDC(list, dc);
    // The list goes first, because while it exists a paint could still be given the brush.
    list.DestroyWindow();
    ::DeleteObject(owner.listBrush);
}

} // namespace
