/*
 * Drives a report-style CListCtrl through its methods and through mouse and scroll messages, and
 * checks the item data, selection, geometry, painted pixels and parent notifications that follow.
 * The lists are children of a popup window held by the fixture, so their notifications come back
 * to that parent, which logs clicks, state changes and column clicks and can also veto a change or
 * recolour a row. Input goes out with SendMessage, and the tests read the log straight afterwards.
 * They clear it before a later step whose notes they compare, because it otherwise keeps growing.
 */
#include "platform/mfc/ListCtrl.h"

#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The list's parent: records each notification and answers as the test asks.
class CListOwner : public CWnd {
public:
    // Click notes store 0 in newState, as only the NMLISTVIEW notes take one from the list. For
    // LVN_COLUMNCLICK the clicked column is in subItem.
    struct Note {
        UINT code;
        int item;
        int subItem;
        UINT newState;
    };
    std::vector<Note> notes;
    bool refuseChanges = false;
    LRESULT customDraw = CDRF_DODEFAULT;
    // No row has index -1, so nothing is shaded until a test picks a row.
    int shadedItem = -1;

protected:
    // Returning TRUE marks the notification as handled, which makes *pResult the answer the list
    // gets. It starts at 0, which lets a pending change go ahead.
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override {
        const auto* header = reinterpret_cast<NMHDR*>(lParam);
        *pResult = 0;
        if (header->code == NM_CUSTOMDRAW) {
            auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
            // The answer to this stage decides whether the item stages follow. With CDRF_DODEFAULT
            // the list sends none, so shadedItem takes effect only when customDraw is
            // CDRF_NOTIFYITEMDRAW.
            if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
                *pResult = customDraw;
            } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT &&
                       static_cast<int>(draw->nmcd.dwItemSpec) == shadedItem) {
                draw->clrTextBk = RGB(0, 200, 0);
            }
            return TRUE;
        }
        if (header->code == NM_CLICK || header->code == NM_DBLCLK || header->code == NM_RCLICK) {
            const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
            notes.push_back({header->code, activate->iItem, activate->iSubItem, 0});
            return TRUE;
        }
        // The cast is made for whatever code is left, but the fields are read only for the three
        // codes below, which do carry an NMLISTVIEW.
        const auto* list = reinterpret_cast<const NMLISTVIEW*>(lParam);
        if (header->code == LVN_ITEMCHANGING || header->code == LVN_ITEMCHANGED ||
            header->code == LVN_COLUMNCLICK) {
            // The note is stored before the veto is applied, so a refused change still leaves its
            // LVN_ITEMCHANGING in the log.
            notes.push_back({header->code, list->iItem, list->iSubItem, list->uNewState});
            if (header->code == LVN_ITEMCHANGING && refuseChanges) {
                *pResult = TRUE;
            }
        }
        return TRUE;
    }
};

// Paints nothing and records the item index of each owner-draw call in call order, so a test can
// tell which rows the list asked for.
class CRowDrawnList : public CListCtrl {
public:
    std::vector<UINT> drawn;
    void DrawItem(LPDRAWITEMSTRUCT item) override { drawn.push_back(item->itemID); }
};

// Compares instead of subtracting, since a difference of two LPARAMs may not fit the int result.
// The third argument is the value handed to SortItems; anything but 0 reverses the order.
int CompareByData(LPARAM a, LPARAM b, LPARAM descending) {
    const int order = a < b ? -1 : (a > b ? 1 : 0);
    return descending != 0 ? -order : order;
}

// Packs client coordinates as mouse messages carry them, x in the low word and y in the high word.
LPARAM At(int x, int y) {
    return MAKELPARAM(x, y);
}

// The lists are locals of the test bodies, so their objects are gone by the time TearDown destroys
// the parent.
class ListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    }
    void TearDown() override { owner.DestroyWindow(); }

    // A report list of `rows` players at (0, 0) 300 x 200, columns 100 and 80 wide.
    void Fill(CListCtrl& list, int rows, DWORD style = 0) {
        // A failed ASSERT in this helper returns from the helper only; the calling test goes on.
        ASSERT_TRUE(
            list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | style, CRect(0, 0, 300, 200), &owner, 1273));
        EXPECT_EQ(0, list.InsertColumn(0, "昵称", LVCFMT_LEFT, 100));
        EXPECT_EQ(1, list.InsertColumn(1, "积分", LVCFMT_RIGHT, 80));
        for (int i = 0; i < rows; ++i) {
            const int at = list.InsertItem(i, ("玩家" + std::to_string(i)).c_str());
            list.SetItemText(at, 1, std::to_string(i * 10).c_str());
            // Multiplying by 7 shuffles the data so that a sort has work to do. The values stay
            // distinct as long as rows is not a multiple of 7: five rows get 0, 2, 4, 1, 3.
            list.SetItemData(at, static_cast<DWORD_PTR>((i * 7) % rows));
        }
    }
    // The middle of a row's label.
    CPoint RowPoint(CListCtrl& list, int item, int x = 20) {
        // The rectangle follows the scroll position, so a point is good only until the list
        // scrolls. The default x of 20 lies in the first column, which is 100 wide.
        CRect rect;
        list.GetItemRect(item, rect, LVIR_BOUNDS);
        return {x, rect.CenterPoint().y};
    }
    void Click(CListCtrl& list, CPoint p, UINT down = WM_LBUTTONDOWN, UINT up = WM_LBUTTONUP) {
        // A wParam of 0 means no Shift or Control key; tests that need a modifier send the two
        // messages themselves.
        list.SendMessage(down, 0, At(p.x, p.y));
        list.SendMessage(up, 0, At(p.x, p.y));
    }

    CListOwner owner;
};

TEST_F(ListCtrlTest, ItemsSubItemsDataAndSortingWithACallback) {
    CListCtrl list;
    Fill(list, 5);
    EXPECT_EQ(5, list.GetItemCount());
    EXPECT_EQ(2, list.GetColumnCount());
    EXPECT_EQ(CString("玩家3"), list.GetItemText(3, 0));
    EXPECT_EQ(CString("30"), list.GetItemText(3, 1));
    // Four bytes leave room for three and the terminator. Each Chinese character takes two bytes
    // here, so a second one would be split, and only the first is copied.
    char buffer[4];
    EXPECT_EQ(2, list.GetItemText(3, 0, buffer, sizeof buffer)) << "cut at a character boundary";
    EXPECT_EQ(std::string("\xCD\xE6"), std::string(buffer, 2));
    EXPECT_FALSE(list.SetItemText(0, 2, "none")) << "no third column";
    EXPECT_EQ(2, list.InsertItem(2, "插入", 4));
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = 2;
    list.GetItem(&item);
    EXPECT_EQ(4, item.iImage);
    // Takes the extra item out again, so the sort below works on the original five rows.
    list.DeleteItem(2);

    // Data 0 7 14 21 28 mod 5: 0 2 4 1 3. Selection and focus stay with their items.
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The descending order is 4, 3, 2, 1, 0. The selected item has data 2, so it moves from index
    // 1 to index 2, and its text has to be read through the new index.
    ASSERT_TRUE(list.SortItems(&CompareByData, 1));
    std::vector<DWORD_PTR> data;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        data.push_back(list.GetItemData(i));
    }
    EXPECT_EQ((std::vector<DWORD_PTR>{4, 3, 2, 1, 0}), data);
    POSITION pos = list.GetFirstSelectedItemPosition();
    ASSERT_NE(pos, nullptr);
    const int selected = list.GetNextSelectedItem(pos);
    EXPECT_EQ(nullptr, pos);
    EXPECT_EQ(CString("玩家1"), list.GetItemText(selected, 0));
    EXPECT_EQ(selected, list.GetNextItem(-1, LVNI_FOCUSED));

    // The flags choose which field is compared: lParam first, then the string. After the sort,
    // data 3 sits at index 1.
    LVFINDINFO find{};
    find.flags = LVFI_PARAM;
    find.lParam = 3;
    EXPECT_EQ(1, list.FindItem(&find));
    find.flags = LVFI_STRING;
    find.psz = "玩家4";
    EXPECT_EQ(CString("玩家4"), list.GetItemText(list.FindItem(&find), 0));
}

TEST_F(ListCtrlTest, SortedStyleInsertsByTextIgnoringCase) {
    // The sort style given at creation, or set or cleared later: inserts follow the style of the moment.
    const struct {
        DWORD created;
        DWORD removed;
        DWORD added;
        std::vector<std::string> names;
    } cases[] = {
        {LVS_SORTASCENDING, 0, 0, {"Alpha", "Bravo", "charlie", "delta"}},
        {0, 0, LVS_SORTDESCENDING, {"delta", "charlie", "Bravo", "Alpha"}},
        {LVS_SORTASCENDING, LVS_SORTASCENDING, 0, {"Bravo", "charlie", "Alpha", "delta"}},
    };
    // The names are inserted at index 0 each time, and a sort style overrides that index. In the
    // third case the style is gone before the first insert, so each name lands in front of the one
    // before and the insertion order comes out reversed.
    for (const auto& c : cases) {
        CListCtrl list;
        ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT | c.created, CRect(0, 0, 100, 100), &owner, 1));
        list.ModifyStyle(c.removed, c.added);
        list.InsertColumn(0, "名称", LVCFMT_LEFT, 80);
        for (const char* name : {"delta", "Alpha", "charlie", "Bravo"}) {
            list.InsertItem(0, name);
        }
        std::vector<std::string> names;
        for (int i = 0; i < list.GetItemCount(); ++i) {
            names.push_back(list.GetItemText(i, 0).GetString());
        }
        EXPECT_EQ(c.names, names) << "created " << c.created << ", added " << c.added;
        list.DestroyWindow();
    }
}

TEST_F(ListCtrlTest, ClicksSelectAndNotifyInOrder) {
    CListCtrl list;
    Fill(list, 10, LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    Click(list, RowPoint(list, 2));
    // Selection and focus arrive together in one changing and changed pair, and the click note
    // comes last, so a parent handling NM_CLICK already sees the new selection.
    ASSERT_EQ(3u, owner.notes.size());
    EXPECT_EQ(LVN_ITEMCHANGING, owner.notes[0].code);
    EXPECT_EQ(LVN_ITEMCHANGED, owner.notes[1].code);
    EXPECT_EQ(2, owner.notes[1].item);
    EXPECT_EQ(LVIS_SELECTED | LVIS_FOCUSED, owner.notes[1].newState);
    EXPECT_EQ(NM_CLICK, owner.notes[2].code);
    EXPECT_EQ(2, owner.notes[2].item);

    // Another row: the old one loses its selection, then its focus, before the new one gains both.
    owner.notes.clear();
    Click(list, RowPoint(list, 4));
    std::vector<std::pair<UINT, int>> order;
    for (const auto& note : owner.notes) {
        // The changing notes are left out so that the comparison covers only changes that took
        // place, and the click.
        if (note.code != LVN_ITEMCHANGING) {
            order.emplace_back(note.code, note.item);
        }
    }
    EXPECT_EQ((std::vector<std::pair<UINT, int>>{
                  {LVN_ITEMCHANGED, 2}, {LVN_ITEMCHANGED, 2}, {LVN_ITEMCHANGED, 4}, {NM_CLICK, 4}}),
              order);
    EXPECT_EQ(1, list.GetSelectedCount());
    EXPECT_EQ(4, list.GetNextItem(-1, LVNI_SELECTED));

    // A parent that refuses the changes keeps the selection where it is.
    owner.refuseChanges = true;
    Click(list, RowPoint(list, 6));
    EXPECT_EQ(4, list.GetNextItem(-1, LVNI_SELECTED));
    owner.refuseChanges = false;

    owner.notes.clear();
    const CPoint row5 = RowPoint(list, 5);
    // The double-click message takes the place of a button-down. The release after it still leads
    // to an NM_CLICK, which the expected sequence places after NM_DBLCLK.
    list.SendMessage(WM_LBUTTONDBLCLK, 0, At(row5.x, row5.y));
    list.SendMessage(WM_LBUTTONUP, 0, At(row5.x, row5.y));
    Click(list, RowPoint(list, 7), WM_RBUTTONDOWN, WM_RBUTTONUP);
    std::vector<std::pair<UINT, int>> activations;
    for (const auto& note : owner.notes) {
        if (note.code == NM_DBLCLK || note.code == NM_RCLICK || note.code == NM_CLICK) {
            activations.emplace_back(note.code, note.item);
        }
    }
    EXPECT_EQ((std::vector<std::pair<UINT, int>>{{NM_DBLCLK, 5}, {NM_CLICK, 5}, {NM_RCLICK, 7}}),
              activations);
    EXPECT_EQ(7, list.GetNextItem(-1, LVNI_SELECTED)) << "a right click selects the row under it";

    // Clicking beside the rows clears the selection.
    Click(list, CPoint(250, RowPoint(list, 1).y));
    // The columns end at 100 + 80 = 180, so x = 250 is level with row 1 but on no item.
    EXPECT_EQ(0, list.GetSelectedCount());
}

TEST_F(ListCtrlTest, ControlAndShiftExtendTheSelection) {
    CListCtrl list;
    Fill(list, 10);
    Click(list, RowPoint(list, 1));
    const CPoint p5 = RowPoint(list, 5);
    // The plain click on row 1 set the anchor, so Shift selects rows 1 to 5, five in all. Control
    // on row 3 then takes that row out, leaving four, yet the focus still moves to it.
    list.SendMessage(WM_LBUTTONDOWN, MK_SHIFT, At(p5.x, p5.y));
    list.SendMessage(WM_LBUTTONUP, MK_SHIFT, At(p5.x, p5.y));
    EXPECT_EQ(5, list.GetSelectedCount());
    const CPoint p3 = RowPoint(list, 3);
    list.SendMessage(WM_LBUTTONDOWN, MK_CONTROL, At(p3.x, p3.y));
    list.SendMessage(WM_LBUTTONUP, MK_CONTROL, At(p3.x, p3.y));
    EXPECT_EQ(4, list.GetSelectedCount());
    EXPECT_EQ(0u, list.GetItemState(3, LVIS_SELECTED));
    EXPECT_EQ(static_cast<UINT>(LVIS_FOCUSED), list.GetItemState(3, LVIS_FOCUSED));
}

TEST_F(ListCtrlTest, HeaderClickNamesTheColumnAndColumnOrderMovesIt) {
    CListCtrl list;
    Fill(list, 3);
    // With y = 5 the point is in the header, and x = 130 falls in column 1, which spans 100 to
    // 180.
    Click(list, CPoint(130, 5));
    ASSERT_FALSE(owner.notes.empty());
    EXPECT_EQ(LVN_COLUMNCLICK, owner.notes.back().code);
    EXPECT_EQ(1, owner.notes.back().subItem);
    int order[2] = {1, 0};
    // The array lists column indexes from left to right. Column 1 now covers 0 to 80, so x = 30
    // hits it, and the notification still gives the column's own index, not its place on screen.
    ASSERT_TRUE(list.SetColumnOrderArray(2, order));
    owner.notes.clear();
    Click(list, CPoint(30, 5));
    ASSERT_FALSE(owner.notes.empty());
    EXPECT_EQ(1, owner.notes.back().subItem) << "the score column is shown first now";
    int back[2] = {};
    ASSERT_TRUE(list.GetColumnOrderArray(back, 2));
    EXPECT_EQ(1, back[0]);
    // An order has to name each column once; this one repeats column 0 and leaves out column 1, so
    // it is refused.
    int bad[2] = {0, 0};
    EXPECT_FALSE(list.SetColumnOrderArray(2, bad));
}

TEST_F(ListCtrlTest, HitTestsAndRectanglesAgree) {
    CListCtrl list;
    Fill(list, 30);
    CRect header;
    CRect row0;
    ASSERT_TRUE(list.GetItemRect(0, row0, LVIR_BOUNDS));
    EXPECT_GT(row0.top, 0) << "below the header";
    EXPECT_EQ(180, row0.Width());
    UINT flags = 0;
    EXPECT_EQ(-1, list.HitTest(CPoint(10, 2), &flags)) << "the header";
    EXPECT_EQ(0, list.HitTest(CPoint(10, row0.top + 1), &flags));
    EXPECT_EQ(LVHT_ONITEMLABEL, flags);
    // Without full-row selection only the label in the first column counts as a hit, while
    // SubItemHitTest finds the item and the column under the same point.
    EXPECT_EQ(-1, list.HitTest(CPoint(150, row0.top + 1), &flags)) << "a sub-item without full-row selection";
    LVHITTESTINFO info{};
    info.pt = CPoint(150, row0.top + 1);
    EXPECT_EQ(0, list.SubItemHitTest(&info));
    EXPECT_EQ(1, info.iSubItem);
    EXPECT_EQ(-1, list.HitTest(CPoint(250, row0.top + 1), &flags)) << "right of the columns";
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    EXPECT_EQ(0, list.HitTest(CPoint(150, row0.top + 1), &flags));

    CRect sub;
    ASSERT_TRUE(list.GetSubItemRect(3, 1, LVIR_BOUNDS, sub));
    EXPECT_EQ(100, sub.left);
    EXPECT_EQ(180, sub.right);
    // Valid indexes run from 0 to 29, so 30 is one past the last.
    EXPECT_FALSE(list.GetItemRect(30, sub, LVIR_BOUNDS));

    // Scrolled to the last item, the first rows are above the client area.
    const int perPage = list.GetCountPerPage();
    EXPECT_GT(perPage, 3);
    ASSERT_TRUE(list.EnsureVisible(29, FALSE));
    // The list scrolls just far enough for the last row to be the bottom whole one. If ten rows
    // fitted, the top index would be 20.
    EXPECT_EQ(30 - perPage, list.GetTopIndex());
    CRect last;
    list.GetItemRect(29, last, LVIR_BOUNDS);
    EXPECT_LE(last.bottom, 200);
    EXPECT_EQ(29, list.HitTest(CPoint(10, last.top + 1), &flags));
    list.GetItemRect(0, row0, LVIR_BOUNDS);
    EXPECT_LT(row0.top, 0);
    SCROLLINFO info2{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info2));
    // The scroll bar counts rows, not pixels: the maximum is the last index, the position is the
    // top index and the page is the number of whole rows.
    EXPECT_EQ(29, info2.nMax);
    EXPECT_EQ(30 - perPage, info2.nPos);
    EXPECT_EQ(static_cast<UINT>(perPage), info2.nPage);
    list.SendMessage(WM_VSCROLL, SB_TOP);
    EXPECT_EQ(0, list.GetTopIndex());
}

TEST_F(ListCtrlTest, PaintsRowsWithTheSystemLookAndCustomDrawColours) {
    CListCtrl list;
    Fill(list, 5, LVS_SHOWSELALWAYS);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.SetBkColor(RGB(255, 255, 255));
    list.SetTextBkColor(RGB(255, 255, 255));
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    owner.customDraw = CDRF_NOTIFYITEMDRAW;
    owner.shadedItem = 3;
    list.UpdateWindow();
    // The probes at x = 170 lie in the second column, so they show that the shade or colour
    // reaches beyond the label.
    const HDC dc = ::GetDC(list);
    CRect row1;
    CRect row3;
    CRect row4;
    list.GetItemRect(1, row1, LVIR_BOUNDS);
    list.GetItemRect(3, row3, LVIR_BOUNDS);
    list.GetItemRect(4, row4, LVIR_BOUNDS);
    // Selected without focus: the button-face shade across the row.
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), ::GetPixel(dc, 170, row1.top + 1));
    EXPECT_EQ(RGB(0, 200, 0), ::GetPixel(dc, 170, row3.top + 1)) << "the parent's colour";
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(dc, 170, row4.top + 1));
    // No column reaches x = 250, so the header has to fill the full width of the list.
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), ::GetPixel(dc, 250, 3)) << "the header";
    ::ReleaseDC(list, dc);
}

TEST_F(ListCtrlTest, OwnerDrawnRowsAreDrawnByTheObjectOnlyWhenInView) {
    CRowDrawnList list;
    Fill(list, 100, LVS_OWNERDRAWFIXED);
    list.UpdateWindow();
    ASSERT_FALSE(list.drawn.empty());
    EXPECT_EQ(0u, list.drawn.front());
    // The extra one allows for a row cut off by the bottom edge.
    EXPECT_LE(list.drawn.size(), static_cast<std::size_t>(list.GetCountPerPage() + 1));
}

} // namespace
