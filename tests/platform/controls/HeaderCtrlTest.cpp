/*
 * Tests the header control alone and as the child of a report list, using simulated mouse messages
 * and a parent window that logs what it is told. Mouse input goes to the header, which notifies
 * its parent; the parent's answer can stop a divider drag. In a list the header's parent is the
 * list itself, which resizes its column and passes column clicks on to its own parent. The log
 * lives in the fixture's owner window, so a test clears it before checking a new sequence.
 */
#include "platform/mfc/HeaderCtrl.h"
#include "platform/mfc/ListCtrl.h"

#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the header and list notifications it hears, and may refuse a divider drag.
class CHeaderOwner : public CWnd {
public:
    std::vector<std::pair<UINT, int>> notes; // code, item
    // When set, the answer to HDN_BEGINTRACK is TRUE, which stops the drag before any width
    // changes.
    bool refuseTrack = false;

protected:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        *pResult = 0;
        // Notification codes are negative numbers held in an unsigned type, so the header's range
        // runs downwards from HDN_FIRST to HDN_LAST and the comparisons look reversed.
        if (header->code <= HDN_FIRST && header->code >= HDN_LAST) {
            notes.emplace_back(header->code, reinterpret_cast<const NMHEADER*>(lParam)->iItem);
            *pResult = header->code == HDN_BEGINTRACK && refuseTrack ? TRUE : 0;
        } else if (header->code == LVN_COLUMNCLICK) {
            // For a column click the list gives the column in iSubItem, not in iItem.
            notes.emplace_back(header->code, reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
        }
        // TRUE marks the notification as handled, so the value in *pResult is what the sender gets
        // back.
        return TRUE;
    }
};

// A header class of the program's that paints the whole strip itself, as the coloured list's does.
class CPaintedHeader : public CHeaderCtrl {
protected:
    // Fills the whole client area with one unusual colour, so that a single pixel is enough to
    // show whether this class did the painting.
    void OnPaint() override {
        PAINTSTRUCT ps{};
        const HDC dc = ::BeginPaint(m_hWnd, &ps);
        CRect client;
        GetClientRect(&client);
        const HBRUSH brush = ::CreateSolidBrush(RGB(10, 20, 30));
        ::FillRect(dc, &client, brush);
        ::DeleteObject(brush);
        ::EndPaint(m_hWnd, &ps);
    }
};

LPARAM At(int x, int y) {
    return MAKELPARAM(x, y);
}

class HeaderCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    }
    void TearDown() override { owner.DestroyWindow(); }
    // Sends one press, one move and one release. SendMessage returns only after the message is
    // handled, so the log is complete when this returns, and the single move gives a single
    // HDN_TRACK.
    static void Drag(HWND window, int fromX, int toX, int y) {
        ::SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, At(fromX, y));
        ::SendMessage(window, WM_MOUSEMOVE, MK_LBUTTON, At(toX, y));
        ::SendMessage(window, WM_LBUTTONUP, 0, At(toX, y));
    }

    CHeaderOwner owner;
};

TEST_F(HeaderCtrlTest, ClicksAndDividerDragsNotifyInOrderAndMayBeRefused) {
    CHeaderCtrl header;
    ASSERT_TRUE(
        header.Create(WS_CHILD | WS_VISIBLE | HDS_BUTTONS | HDS_FULLDRAG, CRect(0, 0, 300, 20), &owner, 5));
    char name[] = "昵称";
    char score[] = "积分";
    HDITEM item{HDI_TEXT | HDI_WIDTH | HDI_FORMAT, 100, name, nullptr, 0, HDF_LEFT, 0, 0, 0};
    EXPECT_EQ(0, header.InsertItem(0, &item));
    item.pszText = score;
    item.cxy = 80;
    item.fmt = HDF_RIGHT;
    EXPECT_EQ(1, header.InsertItem(5, &item)) << "past the end: appended";
    CRect second;
    ASSERT_TRUE(header.GetItemRect(1, second));
    EXPECT_EQ(CRect(100, 0, 180, 20), second);
    // The first item is 100 wide, so x 100 is the border between the two; it counts as the divider
    // of the item on its left.
    HDHITTESTINFO hit{{100, 5}, 0, -1};
    EXPECT_EQ(0, header.HitTest(&hit));
    EXPECT_EQ(HHT_ONDIVIDER, hit.flags);
    hit = {{150, 5}, 0, -1};
    EXPECT_EQ(1, header.HitTest(&hit));
    EXPECT_EQ(HHT_ONHEADER, hit.flags);

    // A click on an item; a press dragged off it clicks nothing.
    ::SendMessage(header, WM_LBUTTONDOWN, MK_LBUTTON, At(150, 5));
    ::SendMessage(header, WM_LBUTTONUP, 0, At(150, 5));
    Drag(header, 150, 40, 5);
    // The divider of the first item dragged 30 pixels right.
    Drag(header, 100, 130, 5);
    // The press dragged from 150 to 40 adds no entry. The divider drag changes the width between
    // HDN_TRACK and HDN_ENDTRACK, from 100 to 130.
    const std::vector<std::pair<UINT, int>> expected = {{HDN_ITEMCLICK, 1},   {HDN_BEGINTRACK, 0},
                                                        {HDN_TRACK, 0},       {HDN_ITEMCHANGING, 0},
                                                        {HDN_ITEMCHANGED, 0}, {HDN_ENDTRACK, 0}};
    EXPECT_EQ(expected, owner.notes);
    HDITEM read{HDI_WIDTH | HDI_FORMAT, 0, nullptr, nullptr, 0, 0, 0, 0, 0};
    ASSERT_TRUE(header.GetItem(0, &read));
    EXPECT_EQ(130, read.cxy);

    owner.notes.clear();
    owner.refuseTrack = true;
    // The divider now stands at 130, so the drag has to start there.
    Drag(header, 130, 200, 5);
    EXPECT_EQ((std::vector<std::pair<UINT, int>>{{HDN_BEGINTRACK, 0}}), owner.notes);
    ASSERT_TRUE(header.GetItem(0, &read));
    EXPECT_EQ(130, read.cxy) << "the parent kept the width";

    header.UpdateWindow();
    const HDC dc = ::GetDC(header);
    // The items end at 130 + 80 = 210, so x 250 is on the empty part of the strip.
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), ::GetPixel(dc, 250, 10)) << "the system look past the items";
    ::ReleaseDC(header, dc);
}

TEST_F(HeaderCtrlTest, TheListsHeaderIsARealChildThatAProgramsClassCanTakeOver) {
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &owner, 1004));
    list.InsertColumn(0, "昵称", LVCFMT_LEFT, 100);
    list.InsertColumn(1, "积分", LVCFMT_RIGHT, 80);
    list.InsertItem(0, "玩家");
    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_NE(nullptr, header);
    EXPECT_EQ(list.m_hWnd, ::GetParent(header->m_hWnd));
    EXPECT_EQ(2, header->GetItemCount());
    char text[16] = {};
    // The size of the buffer goes in with the item, since the header writes the title into it.
    HDITEM item{HDI_TEXT | HDI_WIDTH | HDI_FORMAT, 0, text, nullptr, sizeof text, 0, 0, 0, 0};
    ASSERT_TRUE(header->GetItem(1, &item));
    EXPECT_STREQ("积分", text);
    EXPECT_EQ(80, item.cxy);
    EXPECT_EQ(HDF_RIGHT, item.fmt & HDF_JUSTIFYMASK);

    // Dragging the header's divider resizes the list's column; a click names it to the list's parent.
    Drag(*header, 100, 140, 5);
    EXPECT_EQ(140, list.GetColumnWidth(0));
    ::SendMessage(*header, WM_LBUTTONDOWN, MK_LBUTTON, At(160, 5));
    ::SendMessage(*header, WM_LBUTTONUP, 0, At(160, 5));
    // back() needs at least one entry, so an empty log has to end the test here. After the drag
    // the second column starts at 140, which puts x 160 inside it.
    ASSERT_FALSE(owner.notes.empty());
    EXPECT_EQ((std::pair<UINT, int>{LVN_COLUMNCLICK, 1}), owner.notes.back());
    list.SetColumnWidth(1, 50);
    ASSERT_TRUE(header->GetItem(1, &item));
    EXPECT_EQ(50, item.cxy) << "the header follows the list's columns";

    // Taken over by the program's class, with a taller font: the rows move down under it.
    CPaintedHeader painted;
    ASSERT_TRUE(painted.SubclassWindow(header->m_hWnd));
    EXPECT_EQ(&painted, list.GetHeaderCtrl());
    CRect rowBefore;
    list.GetItemRect(0, rowBefore, LVIR_BOUNDS);
    const HFONT tall = ::CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    // FALSE asks for no redraw, so the list is repainted explicitly before the row is measured
    // again.
    painted.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(tall), FALSE);
    list.Invalidate();
    list.UpdateWindow();
    CRect rowAfter;
    list.GetItemRect(0, rowAfter, LVIR_BOUNDS);
    EXPECT_GT(rowAfter.top, rowBefore.top);
    CRect strip;
    painted.GetWindowRect(strip);
    // The strip's rectangle is in screen coordinates and the row's in the list's, so only the
    // strip's height can be compared with the row's top.
    EXPECT_EQ(rowAfter.top, strip.Height()) << "the first row starts under the header";
    painted.Invalidate();
    painted.UpdateWindow();
    const HDC dc = ::GetDC(list);
    // The columns end at 140 + 50 = 190, so x 250 also proves that the strip is filled past them.
    EXPECT_EQ(RGB(10, 20, 30), ::GetPixel(dc, 250, 3)) << "the program's class paints the header";
    ::ReleaseDC(list, dc);
    // The local object lets go of the window before the list destroys it, and the font is deleted
    // last because the header uses it until then.
    painted.UnsubclassWindow();
    list.DestroyWindow();
    ::DeleteObject(tall);
}

} // namespace
