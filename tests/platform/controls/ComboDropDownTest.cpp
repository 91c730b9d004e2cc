/*
 * Drives drop-down combo boxes, first with a fixed list, then with an edit inside, and last within
 * a modal dialog. Mouse and keys are injected at screen level and pumped through the queue, so
 * they take the path of real input; the owner window collects the notification codes that come
 * back. Tests compare whole code sequences, so the codes are cleared after any setup step that may
 * add some. The fixture for the editable box reuses the first one with another style, and the
 * dialog test posts its keys before the modal loop starts to read them.
 */
#include "platform/controls/ButtonTypes.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/Dialog.h"

#include "platform/base/CString.h"
#include "platform/controls/DialogTypes.h"
#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Presenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Injected mouse points are in screen coordinates, so the tests add this to a point within the
// owner.
constexpr POINT kOwnerAt{200, 150};

// Parent of the box: keeps the notification codes in the order they arrive and answers the colour
// question with a brush the test can recognise.
class CComboOwner : public CWnd {
public:
    std::vector<UINT> codes;
    HWND coloured = nullptr; // the window whose edit colours were asked

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CTLCOLOREDIT) {
            coloured = reinterpret_cast<HWND>(lParam);
            // A stock brush belongs to the system, so nobody has to delete it.
            return reinterpret_cast<LRESULT>(static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        // 1008 is the box's control id; commands from another id leave the list of codes alone.
        if (LOWORD(wParam) == 1008) {
            codes.push_back(HIWORD(wParam));
        }
        return TRUE;
    }
};

void PumpMessages() {
    MSG msg{};
    // The bound ends the loop even when handling messages keeps putting new ones in the queue.
    for (int i = 0; i < 1000 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// A drop-down list at (20, 20) of its owner, 120 x 22, with five entries, "乙" selected.
class ComboDropDownTest : public ::testing::Test {
protected:
    // The kind goes into the window style when SetUp creates the box, so a derived fixture picks
    // it through this constructor.
    explicit ComboDropDownTest(DWORD kind = CBS_DROPDOWNLIST) : m_kind(kind) {}
    void SetUp() override {
        // Comes before the first window is created.
        platform::display::InstallPresenter();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, kOwnerAt.x, kOwnerAt.y, 300, 300,
                                   nullptr, nullptr));
        ASSERT_TRUE(
            combo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | m_kind, CRect(20, 20, 140, 42), &owner, 1008));
        for (const char* text : {"甲", "乙", "丙", "丁", "戊"}) {
            combo.AddString(text);
        }
        // Entry 1 is the starting point the tests count from: two Downs lead to 3.
        combo.SetCurSel(1);
        ::SetActiveWindow(owner);
        combo.SetFocus();
        // Messages left from creating and focusing are handled first; clearing the codes before
        // that could let a setup notice slip into a test.
        PumpMessages();
        owner.codes.clear();
    }
    void TearDown() override {
        // The child goes before its parent, while both C++ objects still exist.
        combo.DestroyWindow();
        owner.DestroyWindow();
    }

    // Injects and then empties the queue, so a test can check the result on its next line.
    static void Mouse(UINT message, POINT screen) {
        platform::user::InjectMouse(message, screen);
        PumpMessages();
    }
    static void Click(POINT screen) {
        // The move comes first so that the pointer is already at the place when the button goes
        // down.
        Mouse(WM_MOUSEMOVE, screen);
        Mouse(WM_LBUTTONDOWN, screen);
        Mouse(WM_LBUTTONUP, screen);
    }
    static void Key(int key, const std::string& text = {}) {
        // The characters travel with the press alone; the release carries none.
        platform::user::InjectKey(key, true, text);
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
        // The entries start one pixel below the box. The box's bottom is at 150 + 42 = 192, so
        // with entries 16 high the middle of entry 3 is at 192 + 1 + 48 + 8 = 249. This holds
        // while the list opens downward and is not scrolled.
        return POINT{box.left + 30, box.bottom + 1 + itemHeight * index + itemHeight / 2};
    }
    CString Shown() {
        char text[32] = {};
        combo.GetWindowText(text, sizeof text);
        return text;
    }

    static void AltDown() {
        // Alt stays down while Down is pressed and handled; released earlier, it would leave a
        // plain Down, which moves the choice instead of opening the list.
        platform::user::InjectKey(VK_MENU, true);
        Key(VK_DOWN);
        platform::user::InjectKey(VK_MENU, false);
        PumpMessages();
    }

    const DWORD m_kind;
    CComboOwner owner;
    CComboBox combo;
};

TEST_F(ComboDropDownTest, ClickOpensAndAClickOnAnEntryChoosesIt) {
    // In the box's own coordinates this is (110, 10), near the right end of its 120 pixels.
    Click(POINT{kOwnerAt.x + 130, kOwnerAt.y + 30}); // the drop button
    ASSERT_TRUE(combo.GetDroppedState());
    EXPECT_EQ((std::vector<UINT>{CBN_DROPDOWN}), owner.codes) << "the release that opened it chooses nothing";
    CRect dropped;
    combo.GetDroppedControlRect(dropped);
    // The dropped rectangle begins at the top of the box, not of the list, which is why the height
    // below counts the box's 22 pixels too.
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
    // The order is part of the check: the choice is confirmed, the list closes, and the change of
    // selection is told last.
    EXPECT_EQ((std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}), owner.codes);
    EXPECT_EQ(::GetFocus(), combo.m_hWnd) << "the focus never left the box";
}

TEST_F(ComboDropDownTest, KeysOpenMoveAndChooseOrCancel) {
    // Each row opens the list, moves down twice from entry 1 and closes it; choosing ends on 3,
    // cancelling goes back to 1.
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
        // The row before may have left another choice, so each one starts again from entry 1, with
        // no codes.
        combo.SetCurSel(1);
        owner.codes.clear();
        if (c.open == VK_DOWN) {
            AltDown();
        } else {
            Key(c.open);
        }
        ASSERT_TRUE(combo.GetDroppedState()) << "opened by " << c.open;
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
    // The last row was cancelled and left entry 1 selected, so one Down gives 2.
    Key(VK_DOWN);
    EXPECT_EQ(2, combo.GetCurSel());
    EXPECT_EQ((std::vector<UINT>{CBN_SELCHANGE}), owner.codes);
}

TEST_F(ComboDropDownTest, AClickOutsideOrTheFocusLeavingCancels) {
    Click(POINT{kOwnerAt.x + 130, kOwnerAt.y + 30});
    ASSERT_TRUE(combo.GetDroppedState());
    // Marks the last entry first, so that a wrong choice on closing would show as 4 instead of 1.
    Mouse(WM_MOUSEMOVE, EntryPoint(4));
    // The point is inside the owner but right of the box and its list, which end at x = 140.
    Click(POINT{kOwnerAt.x + 250, kOwnerAt.y + 250});
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_EQ(1, combo.GetCurSel()) << "the entry under the pointer was not chosen";
    EXPECT_EQ((std::vector<UINT>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}), owner.codes);

    combo.ShowDropDown(TRUE);
    ASSERT_TRUE(combo.GetDroppedState());
    // Drops the code for opening, so the comparison below holds just what losing the focus causes.
    owner.codes.clear();
    owner.SetFocus();
    EXPECT_FALSE(combo.GetDroppedState());
    // The list is cancelled and closed before the box reports that the focus is gone. No messages
    // are pumped here: the notices arrive during SetFocus.
    EXPECT_EQ((std::vector<UINT>{CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS}), owner.codes);
}

TEST_F(ComboDropDownTest, TheBoxAndItsListPaintWithTheSystemLook) {
    combo.UpdateWindow();
    // The box is 120 x 22: (10, 11) lies in the text part at half height, (110, 6) on the button.
    const HDC dc = ::GetDC(combo);
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), ::GetPixel(dc, 10, 11)) << "the focused choice";
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), ::GetPixel(dc, 110, 6)) << "the drop button";
    ::ReleaseDC(combo, dc);

    combo.ShowDropDown(TRUE);
    // The open list is a window of its own, found by the screen point of one of its entries; the
    // checks after it make sure that neither nothing nor the box itself was hit.
    const HWND list = ::WindowFromPoint(EntryPoint(2));
    ASSERT_NE(nullptr, list);
    ASSERT_NE(list, combo.m_hWnd);
    ::UpdateWindow(list);
    // These are screen points; the two conversions below overwrite them with points in the list's
    // client area.
    POINT selected = EntryPoint(1);
    POINT other = EntryPoint(2);
    ::ScreenToClient(list, &selected);
    ::ScreenToClient(list, &other);
    const HDC listDc = ::GetDC(list);
    // x = 100 is well to the right of the single character, so the pixel shows the entry's
    // background and not its text.
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), ::GetPixel(listDc, 100, selected.y));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), ::GetPixel(listDc, 100, other.y));
    ::ReleaseDC(list, listDc);
    combo.ShowDropDown(FALSE);
}

} // namespace

namespace {

// The same box, editable (CBS_DROPDOWN): its text is typed into the edit inside it.
class ComboEditTest : public ComboDropDownTest {
protected:
    ComboEditTest() : ComboDropDownTest(CBS_DROPDOWN) {}
    void SetUp() override {
        // The base creates the box, and with it the edit, so the lookup by id has to come second.
        ComboDropDownTest::SetUp();
        edit = ::GetDlgItem(combo, kComboEditId);
    }
    void Type(const char* text) {
        for (const char* c = text; *c != '\0'; ++c) {
            // The key code of a letter is its capital while the text keeps the case typed: 'a' is
            // sent as key 'A' with the text "a". The cast is needed because toupper takes no
            // negative values. This suits single-byte letters, not GBK characters.
            Key(::toupper(static_cast<unsigned char>(*c)), std::string(1, *c));
        }
    }
    CString EditText() {
        char text[64] = {};
        ::GetWindowText(edit, text, sizeof text);
        return text;
    }
    HWND edit = nullptr;
};

TEST_F(ComboEditTest, TheEditIsTheBoxsFirstChildAndHoldsItsFocusAndText) {
    ASSERT_NE(nullptr, edit);
    // GW_CHILD gives the first child, which is how code without the edit's id can reach it.
    EXPECT_EQ(edit, ::GetWindow(combo, GW_CHILD));
    char className[16] = {};
    ::GetClassName(edit, className, sizeof className);
    EXPECT_STREQ("Edit", className);
    EXPECT_EQ(edit, ::GetFocus()) << "the focus given to the box is its edit's";
    CRect inside;
    ::GetWindowRect(edit, inside);
    CRect box;
    combo.GetWindowRect(box);
    EXPECT_TRUE(box.PtInRect(inside.TopLeft()) && inside.right <= box.right - 16) << "left of the button";

    // The box's text is the edit's, both ways, and setting it tells nothing.
    EXPECT_EQ(CString("乙"), EditText());
    combo.SetWindowText("快点出");
    EXPECT_EQ(CString("快点出"), EditText());
    EXPECT_EQ(CString("快点出"), Shown());
    // The length is in bytes: three GBK characters of two bytes each.
    EXPECT_EQ(6, combo.GetWindowTextLength());
    EXPECT_TRUE(owner.codes.empty());
    ::SetWindowText(edit, "再见");
    EXPECT_EQ(CString("再见"), Shown());

    // The box's parent chooses the edit's colours.
    const HDC dc = ::GetDC(edit);
    // Sent to the box as the edit would send it to its parent. The box passes the question on, and
    // the owner's brush comes back as the result.
    EXPECT_EQ(
        reinterpret_cast<LRESULT>(static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH))),
        ::SendMessage(combo, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit)));
    ::ReleaseDC(edit, dc);
    EXPECT_EQ(edit, owner.coloured);

    // Positions count bytes, so 2 to 4 is the second character of "再见". An end of -1 means the end
    // of the text, which reads back as 4.
    EXPECT_TRUE(combo.SetEditSel(2, 4));
    EXPECT_EQ(MAKELONG(2, 4), static_cast<LONG>(combo.GetEditSel()));
    EXPECT_TRUE(combo.SetEditSel(0, -1));
    EXPECT_EQ(MAKELONG(0, 4), static_cast<LONG>(combo.GetEditSel()));
}

TEST_F(ComboEditTest, TypingTellsUpdateThenChangeAndStopsAtTheLimit) {
    // Empties the edit but leaves entry 1 selected, as the check of the selection further down
    // expects.
    combo.SetWindowText("");
    owner.codes.clear();
    Type("ab");
    EXPECT_EQ(CString("ab"), Shown());
    EXPECT_EQ((std::vector<UINT>{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}),
              owner.codes);
    EXPECT_EQ(1, combo.GetCurSel()) << "typing chooses nothing";

    // The limit covers the text already there: after "ab", 'c' and 'd' still fit, while 'e' and
    // 'f' are dropped without a notice. That leaves two pairs of codes for four keys.
    EXPECT_TRUE(combo.LimitText(4));
    owner.codes.clear();
    Type("cdef");
    EXPECT_EQ(CString("abcd"), Shown());
    EXPECT_EQ((std::vector<UINT>{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}),
              owner.codes)
        << "only the characters that fit are told";
}

TEST_F(ComboEditTest, TheListOpensFromTheEditAndAChoiceFillsItAllSelected) {
    // As with the plain list, two Downs lead from entry 1 to "丁" at 3. Esc has to leave the typed
    // text as it was, not put the selected entry's text in its place.
    const struct {
        int open;  // F4, Alt+Down, or 0 for the drop button
        int close; // Enter or F4 choose, Esc cancels
        CString text;
        std::vector<UINT> codes;
    } cases[] = {
        {VK_F4, VK_RETURN, "丁", {CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}},
        {VK_DOWN, VK_F4, "丁", {CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}},
        {0, VK_RETURN, "丁", {CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}},
        {VK_F4, VK_ESCAPE, "typed", {CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}},
    };
    for (const auto& c : cases) {
        combo.SetCurSel(1);
        // Comes after SetCurSel, which fills the edit with the entry's text and would wipe out
        // what was typed.
        combo.SetWindowText("typed");
        owner.codes.clear();
        if (c.open == VK_DOWN) {
            AltDown();
        } else if (c.open == VK_F4) {
            Key(VK_F4);
        } else {
            Click(POINT{kOwnerAt.x + 130, kOwnerAt.y + 30});
        }
        ASSERT_TRUE(combo.GetDroppedState()) << "opened by " << c.open;
        EXPECT_EQ(edit, ::GetFocus());
        // A dialog asks the focused control with WM_GETDLGCODE before it uses Enter or Esc itself;
        // DLGC_WANTMESSAGE claims the key for the control.
        EXPECT_NE(0, ::SendMessage(edit, WM_GETDLGCODE, 0, 0) & DLGC_WANTMESSAGE)
            << "Enter and Esc are the box's while it is open";
        Key(VK_DOWN);
        Key(VK_DOWN);
        Key(c.close);
        EXPECT_FALSE(combo.GetDroppedState());
        EXPECT_EQ(c.text, EditText()) << "closed by " << c.close;
        EXPECT_EQ(c.codes, owner.codes) << "closed by " << c.close;
        EXPECT_EQ(edit, ::GetFocus());
        if (c.close != VK_ESCAPE) {
            // "丁" is two bytes, so the whole text runs from 0 to 2. After Esc the selection is not
            // checked.
            EXPECT_EQ(MAKELONG(0, 2), static_cast<LONG>(combo.GetEditSel())) << "the choice is all selected";
        }
    }
    EXPECT_EQ(0, ::SendMessage(edit, WM_GETDLGCODE, 0, 0) & DLGC_WANTMESSAGE)
        << "closed, Enter is the dialog's (its default button)";
    EXPECT_EQ(CB_ERR, combo.FindStringExact(-1, "typed")) << "the list is unchanged";
    // Without CBS_SORT the entries stay in the order SetUp added them, so the fifth one is still
    // at 4.
    EXPECT_EQ(4, combo.FindString(-1, "戊"));
}

TEST_F(ComboEditTest, FocusNoticesComeOnceForTheBoxAndItsEditAndASubclassSeesTheEdit) {
    // SetUp left the focus in the edit, so this is a single loss for box and edit together.
    owner.SetFocus();
    EXPECT_EQ((std::vector<UINT>{CBN_KILLFOCUS}), owner.codes);
    owner.codes.clear();
    combo.SetFocus();
    EXPECT_EQ(edit, ::GetFocus());
    // Moving between the box and its edit is no change of focus for the owner; one CBN_SETFOCUS
    // has to cover all three calls.
    combo.SetFocus(); // again, while the edit has it
    ::SetFocus(edit);
    EXPECT_EQ((std::vector<UINT>{CBN_SETFOCUS}), owner.codes);

    // Code that subclasses the edit child still gets its characters, and the box its notices.
    class CCountingEdit : public CWnd {
    public:
        int chars = 0;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            // Counts the character and then passes it on. Without that call the edit would never
            // insert it, and the box would have no change to report.
            chars += message == WM_CHAR ? 1 : 0;
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } counting;
    ASSERT_TRUE(counting.SubclassDlgItem(kComboEditId, &combo));
    combo.SetWindowText("");
    owner.codes.clear();
    Type("x");
    EXPECT_EQ(1, counting.chars);
    EXPECT_EQ(CString("x"), Shown());
    EXPECT_EQ((std::vector<UINT>{CBN_EDITUPDATE, CBN_EDITCHANGE}), owner.codes);
    // The object ends with this test body, before TearDown destroys the edit, so the edit must get
    // its own procedure back first.
    counting.UnsubclassWindow();
}

} // namespace

namespace {

// Ties the dialog class to the template the test registers; both have to use the same number.
constexpr UINT kChatTemplate = 4107;
constexpr int kInput = 1007, kSend = 1003;

// A chat input bar: an editable combo of phrases and the default button that sends its text.
class CChatInputDlg : public CDialog {
public:
    // The keys are kept until the dialog has built its controls, as there is no edit to post them
    // to before that.
    explicit CChatInputDlg(std::vector<MSG> keys) : CDialog(kChatTemplate), m_keys(std::move(keys)) {}
    std::vector<std::string> sent;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        CWnd* input = GetDlgItem(kInput);
        input->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("大家好"));
        input->SetFocus();
        const HWND edit = ::GetDlgItem(input->m_hWnd, kComboEditId);
        // Posted, not sent: the keys wait until the modal loop runs and so pass through the
        // dialog's own handling of Enter and Esc. Sent directly to the edit, they would never
        // reach the default button. The 1 is the repeat count.
        for (const MSG& key : m_keys) {
            ::PostMessage(edit, key.message, key.wParam, 1);
        }
        // FALSE keeps the focus set above; TRUE would let the dialog choose the focus itself.
        return FALSE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == kSend) {
            char text[64] = {};
            // The text is read before the dialog is told to end, while its controls still exist.
            GetDlgItemText(kInput, text, sizeof text);
            sent.emplace_back(text);
            EndDialog(kSend);
            return TRUE;
        }
        // Commands other than sending go to the base, which ends the dialog with IDCANCEL when Esc
        // cancels it.
        return CDialog::OnCommand(wParam, lParam);
    }

private:
    std::vector<MSG> m_keys;
};

// The window stays null because the dialog posts to its edit and takes just the message and the
// key from here.
MSG KeyDown(WPARAM key) {
    return MSG{nullptr, WM_KEYDOWN, key, 0, 0, {}};
}
MSG Char(char c) {
    // The cast keeps a byte above 0x7F from turning into a huge WPARAM through its sign.
    return MSG{nullptr, WM_CHAR, static_cast<unsigned char>(c), 0, 0, {}};
}

TEST(ComboEditInDialog, EnterSendsWithTheDefaultButtonUnlessItClosesTheList) {
    platform::DialogTemplate t;
    t.id = kChatTemplate;
    t.caption = "聊天";
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    t.cx = 200;
    t.cy = 40;
    t.controls = {
        {kInput, "ComboBox", "", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL, 5, 5, 150, 80},
        {kSend, "Button", "发送", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 160, 5, 30, 12},
        {IDCANCEL, "Button", "取消", WS_VISIBLE | WS_TABSTOP, 160, 20, 30, 12},
    };
    // Registered before the first DoModal, which looks the template up by its number.
    platform::RegisterDialogTemplate(t);
    // In the second row 'x' is typed, F4 opens the list, Down goes to the one entry and the first
    // Enter puts it in place of the 'x'. The '\r' that follows must add nothing to the text, and
    // the last Enter sends it.
    const struct {
        const char* what;
        std::vector<MSG> keys;
        INT_PTR result;
        std::vector<std::string> sent;
    } cases[] = {
        {"typed, then Enter", {Char('h'), Char('i'), KeyDown(VK_RETURN), Char('\r')}, kSend, {"hi"}},
        {"Enter chooses from the open list, the next one sends",
         {Char('x'), KeyDown(VK_F4), KeyDown(VK_DOWN), KeyDown(VK_RETURN), Char('\r'), KeyDown(VK_RETURN)},
         kSend,
         {"大家好"}},
        {"Esc closes the open list, the next one cancels",
         {KeyDown(VK_F4), KeyDown(VK_ESCAPE), KeyDown(VK_ESCAPE)},
         IDCANCEL,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new dialog for each row, so what was sent starts out empty.
        CChatInputDlg dialog(c.keys);
        EXPECT_EQ(c.result, dialog.DoModal());
        EXPECT_EQ(c.sent, dialog.sent);
    }
}

} // namespace
