/*
 * Drives a drop-down list combo box with injected mouse and key input and checks its open state,
 * its choice and the notifications its owner gets. The fixture makes an owner window and a combo
 * with entry 1 chosen, and forgets what the set-up itself caused. The helpers pump the message
 * queue after the input, so a test can look at the result at once. The owner keeps the
 * notification codes in the order they came, and the tests compare the whole list.
 */
#include "platform/mfc/ComboBox.h"

#include "platform/base/CString.h"
#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Presenter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The popup has no border or caption, so a screen point is this plus the client offset: the
// combo's corner (20, 20) lies at (220, 170).
constexpr POINT kOwnerAt{200, 150};

class CComboOwner : public CWnd {
public:
    std::vector<UINT> codes;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        // The low word of wParam is the control's id, here the one SetUp gives the combo, and the
        // high word is the notification code.
        if (LOWORD(wParam) == 1008) {
            codes.push_back(HIWORD(wParam));
        }
        return TRUE;
    }
};

void PumpMessages() {
    MSG msg{};
    // The bound ends the loop even when messages keep coming, as they do for a window that never
    // validates its paint region.
    for (int i = 0; i < 1000 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// A drop-down list at (20, 20) of its owner, 120 x 22, with five entries, "乙" selected.
class ComboDropDownTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, kOwnerAt.x, kOwnerAt.y, 300, 300,
                                   nullptr, nullptr));
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST,
                                 CRect(20, 20, 140, 42), &owner, 1008));
        for (const char* text : {"甲", "乙", "丙", "丁", "戊"}) {
            combo.AddString(text);
        }
        combo.SetCurSel(1);
        ::SetActiveWindow(owner);
        combo.SetFocus();
        // Activation and focus are dealt with before the codes are cleared, so their notices do
        // not turn up in the lists the tests expect.
        PumpMessages();
        owner.codes.clear();
    }
    void TearDown() override {
        combo.DestroyWindow();
        owner.DestroyWindow();
    }

    static void Mouse(UINT message, POINT screen) {
        platform::user::InjectMouse(message, screen);
        PumpMessages();
    }
    static void Click(POINT screen) {
        // Each part is pumped before the next one goes in, so the press has taken effect when the
        // release arrives.
        Mouse(WM_MOUSEMOVE, screen);
        Mouse(WM_LBUTTONDOWN, screen);
        Mouse(WM_LBUTTONUP, screen);
    }
    static void Key(int key) {
        platform::user::InjectKey(key, true);
        platform::user::InjectKey(key, false);
        PumpMessages();
    }
    // The screen point in the middle of an entry of the dropped list.
    POINT EntryPoint(int index) {
        CRect list;
        combo.GetDroppedControlRect(list);
        CRect box;
        combo.GetWindowRect(box);
        const int itemHeight = combo.GetItemHeight(0);
        // Counted from the bottom of the closed box plus one pixel, to the middle of the row. With
        // rows of 16 pixels, entry 3 would be at y 192 + 1 + 48 + 8 = 249.
        return POINT{box.left + 30, box.bottom + 1 + itemHeight * index + itemHeight / 2};
    }
    CString Shown() {
        char text[32] = {};
        combo.GetWindowText(text, sizeof text);
        return text;
    }

    CComboOwner owner;
    CComboBox combo;
};

TEST_F(ComboDropDownTest, ClickOpensAndAClickOnAnEntryChoosesIt) {
    Click(POINT{kOwnerAt.x + 130, kOwnerAt.y + 30}); // the drop button
    ASSERT_TRUE(combo.GetDroppedState());
    EXPECT_EQ((std::vector<UINT>{CBN_DROPDOWN}), owner.codes) << "the release that opened it chooses nothing";
    CRect dropped;
    combo.GetDroppedControlRect(dropped);
    // The dropped rectangle starts at the top of the box, not below it, which is why the height
    // checked next includes the box's 22 pixels.
    EXPECT_EQ(kOwnerAt.y + 20, dropped.top);
    EXPECT_GE(dropped.Height(), 22 + 5 * combo.GetItemHeight(0))
        << "the list under the box shows every entry";

    // The pointer over an entry marks it; the box still shows the old choice.
    Mouse(WM_MOUSEMOVE, EntryPoint(3));
    EXPECT_EQ(CString("乙"), Shown());
    Mouse(WM_LBUTTONDOWN, EntryPoint(3));
    Mouse(WM_LBUTTONUP, EntryPoint(3));
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_EQ(3, combo.GetCurSel());
    EXPECT_EQ(CString("丁"), Shown());
    // The order matters: the choice is confirmed, the list closes, and after that the change is
    // told.
    EXPECT_EQ((std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}), owner.codes);
    EXPECT_EQ(::GetFocus(), combo.m_hWnd) << "the focus never left the box";
}

TEST_F(ComboDropDownTest, KeysOpenMoveAndChooseOrCancel) {
    const struct {
        int open;     // F4, or Down with Alt held
        int close;    // Enter or F4 choose, Esc cancels
        int selected; // afterwards
        std::vector<UINT> codes;
    } cases[] = {
        {VK_F4, VK_RETURN, 3, {CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}},
        {VK_DOWN, VK_F4, 3, {CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}},
        {VK_F4, VK_ESCAPE, 1, {CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}},
    };
    for (const auto& c : cases) {
        // The case before may have left another entry chosen, so each one starts again from entry
        // 1.
        combo.SetCurSel(1);
        owner.codes.clear();
        if (c.open == VK_DOWN) {
            // Alt stays down around the whole stroke; without it Down would move the choice in the
            // closed box, as the end of this test shows.
            platform::user::InjectKey(VK_MENU, true);
            Key(VK_DOWN);
            platform::user::InjectKey(VK_MENU, false);
            PumpMessages();
        } else {
            Key(c.open);
        }
        ASSERT_TRUE(combo.GetDroppedState()) << "opened by " << c.open;
        // Two steps from entry 1 mark entry 3. Enter and F4 take it over, while Esc leaves entry
        // 1.
        Key(VK_DOWN);
        Key(VK_DOWN);
        EXPECT_EQ(CString("乙"), Shown()) << "moving in the open list changes nothing yet";
        Key(c.close);
        EXPECT_FALSE(combo.GetDroppedState());
        EXPECT_EQ(c.selected, combo.GetCurSel()) << "closed by " << c.close;
        EXPECT_EQ(c.codes, owner.codes) << "closed by " << c.close;
    }
    // Closed, Down moves the choice at once and tells it.
    owner.codes.clear();
    // The last case was cancelled and left entry 1 chosen, so one step gives 2. A case added after
    // it has to end there too.
    Key(VK_DOWN);
    EXPECT_EQ(2, combo.GetCurSel());
    EXPECT_EQ((std::vector<UINT>{CBN_SELCHANGE}), owner.codes);
}

TEST_F(ComboDropDownTest, AClickOutsideOrTheFocusLeavingCancels) {
    Click(POINT{kOwnerAt.x + 130, kOwnerAt.y + 30});
    ASSERT_TRUE(combo.GetDroppedState());
    Mouse(WM_MOUSEMOVE, EntryPoint(4));
    // Still inside the 300 x 300 owner, but to the right of the box, which ends at x 140.
    Click(POINT{kOwnerAt.x + 250, kOwnerAt.y + 250});
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_EQ(1, combo.GetCurSel()) << "the entry under the pointer was not chosen";
    EXPECT_EQ((std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}), owner.codes);

    combo.ShowDropDown(TRUE);
    ASSERT_TRUE(combo.GetDroppedState());
    // Forgets the opening, so the list below holds just what the loss of the focus causes: the
    // cancel and the closing come before CBN_KILLFOCUS.
    owner.codes.clear();
    owner.SetFocus();
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_EQ((std::vector<UINT>{CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS}), owner.codes);
}

TEST_F(ComboDropDownTest, TheBoxAndItsListPaintWithTheSystemLook) {
    // Paints what is pending now, as GetPixel reads only what has been drawn.
    combo.UpdateWindow();
    const HDC dc = ::GetDC(combo);
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), ::GetPixel(dc, 10, 11)) << "the focused choice";
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), ::GetPixel(dc, 110, 6)) << "the drop button";
    ::ReleaseDC(combo, dc);

    combo.ShowDropDown(TRUE);
    // The list is a window of its own, so it is looked up by a point over one of its entries.
    const HWND list = ::WindowFromPoint(EntryPoint(2));
    ASSERT_NE(nullptr, list);
    ASSERT_NE(list, combo.m_hWnd);
    ::UpdateWindow(list);
    // Entry 1 is the current choice and so highlighted, entry 2 is not. Both are read at x 100, to
    // the right of their one-character texts.
    POINT selected = EntryPoint(1);
    POINT other = EntryPoint(2);
    ::ScreenToClient(list, &selected);
    ::ScreenToClient(list, &other);
    const HDC listDc = ::GetDC(list);
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), ::GetPixel(listDc, 100, selected.y));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), ::GetPixel(listDc, 100, other.y));
    ::ReleaseDC(list, listDc);
    combo.ShowDropDown(FALSE);
}

} // namespace
