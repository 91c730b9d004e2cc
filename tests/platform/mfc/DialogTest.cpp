/*
 * Runs dialogs made from templates in memory and checks how modal runs end, how values pass
 * between controls and members, and how placement, typing, the Tab order and message boxes behave.
 * The fixture registers a shared template and answers message boxes itself, keeping their texts. A
 * test dialog posts its action to itself while it is being set up, so that the action is carried
 * out inside the modal loop that starts afterwards. Its handlers note the notifications they get
 * in a list that a test can compare.
 */
#include "platform/mfc/Dialog.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/MessageBoxResponder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr UINT kTemplateId = 4001;
// 104 and 105 are taken by the other two radio buttons: the group is addressed as a range of ids
// from kRadioFirst to kRadioFirst + 2 and has to stay consecutive.
constexpr int kName = 100, kCheck = 102, kRadioFirst = 103, kNumber = 106, kNotifying = 107;
constexpr UINT WM_RUN_INNER = WM_USER + 77;
constexpr UINT WM_DESTROY_LATER = WM_USER + 78;

void RegisterTestTemplate() {
    platform::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "测试对话框";
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER;
    t.cx = 200;
    t.cy = 120;
    // WS_GROUP on the first radio button opens their group, and WS_GROUP on the static after the
    // third closes it. Without the second one the group would run on into the controls that
    // follow.
    t.controls = {
        {kName, "Edit", "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 10, 10, 100, 12},
        {kNumber, "Edit", "", WS_VISIBLE | WS_TABSTOP | ES_NUMBER, 10, 26, 100, 12},
        {kCheck, "Button", "选项", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 10, 42, 80, 10},
        {kRadioFirst, "Button", "一", WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 10, 56, 40, 10},
        {kRadioFirst + 1, "Button", "二", WS_VISIBLE | BS_AUTORADIOBUTTON, 50, 56, 40, 10},
        {kRadioFirst + 2, "Button", "三", WS_VISIBLE | BS_AUTORADIOBUTTON, 90, 56, 40, 10},
        {kNotifying, "Static", "链接", WS_VISIBLE | WS_GROUP | SS_NOTIFY, 10, 70, 40, 10},
        {IDOK, "Button", "确定", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 80, 100, 50, 14},
        {IDCANCEL, "Button", "取消", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 140, 100, 50, 14},
    };
    platform::RegisterDialogTemplate(t);
}

// Packs a client position as mouse messages carry it, x in the low word and y in the high word:
// Point(5, 5) is 0x00050005.
LPARAM Point(int x, int y) {
    return static_cast<LPARAM>(MAKELONG(x, y));
}

// What the test dialog does once it is up.
enum class Action { None, ClickOk, PressEnter, PressEscape, RunInner, DestroySelf, DestroyOwner };

class CTestDlg : public CDialog {
public:
    explicit CTestDlg(Action action, CWnd* parent = nullptr)
        : CDialog(kTemplateId, parent), m_action(action) {}

    Action m_action;
    int m_number = 42;
    char m_name[16] = "张三";
    int m_check = BST_CHECKED;
    // An index within the group, not an id: 1 stands for kRadioFirst + 1.
    int m_radio = 1;
    INT_PTR m_innerResult = 0;
    std::vector<std::string> events;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, kName, m_name, sizeof m_name);
        // Has to follow the DDX_Text of the same edit, as the check belongs to the control
        // exchanged last. The limit counts bytes, so 8 are four Chinese characters in GBK.
        DDV_MaxChars(pDX, m_name, 8);
        DDX_Text(pDX, kNumber, m_number);
        DDX_Check(pDX, kCheck, m_check);
        DDX_Radio(pDX, kRadioFirst, m_radio);
    }
    BOOL OnInitDialog() override {
        // The base class fills the controls from the members, so it runs before anything below
        // uses them.
        CDialog::OnInitDialog();
        const HWND focus = ::GetDlgItem(m_hWnd, kName);
        ::SetFocus(focus);
        switch (m_action) {
        case Action::ClickOk: {
            // Posted rather than sent: the press and the release wait in the queue until the modal
            // loop fetches them, as a user's click would.
            const HWND ok = ::GetDlgItem(m_hWnd, IDOK);
            ::PostMessage(ok, WM_LBUTTONDOWN, 1, Point(5, 5));
            ::PostMessage(ok, WM_LBUTTONUP, 0, Point(5, 5));
            break;
        }
        // The key goes to the edit that has the focus, not to a button. It is the dialog's own key
        // handling that turns Enter into IDOK and Escape into IDCANCEL.
        case Action::PressEnter:
            ::PostMessage(focus, WM_KEYDOWN, VK_RETURN, 1);
            break;
        case Action::PressEscape:
            ::PostMessage(focus, WM_KEYDOWN, VK_ESCAPE, 1);
            break;
        case Action::RunInner:
            // Running the inner dialog right here would nest it in the set-up of the outer one,
            // before the outer loop has started.
            PostMessage(WM_RUN_INNER);
            break;
        case Action::DestroySelf:
        case Action::DestroyOwner:
            PostMessage(WM_DESTROY_LATER);
            break;
        case Action::None:
            break;
        }
        // FALSE keeps the focus that was set above; TRUE would leave the choice to the dialog.
        return FALSE;
    }
    LRESULT OnRunInner(WPARAM, LPARAM) {
        // The inner dialog closes itself by Escape, and this one is its owner, so it is disabled
        // while the inner loop runs.
        CTestDlg inner(Action::PressEscape, this);
        m_innerResult = inner.DoModal();
        EXPECT_TRUE(IsWindowEnabled()) << "the inner run gave its owner back";
        // The offset tells this end from an ordinary OK or Cancel: an inner IDCANCEL (2) makes the
        // outer run return 102.
        EndDialog(static_cast<int>(100 + m_innerResult));
        return 0;
    }
    // The window goes from inside the loop without an end: by itself, or with its owner.
    LRESULT OnDestroyLater(WPARAM, LPARAM) {
        if (m_action == Action::DestroyOwner && m_pParentWnd != nullptr) {
            // Destroying the owner takes this dialog's window along, as it is owned by it. The C++
            // object lives on in the test, so the handler can still return normally.
            m_pParentWnd->DestroyWindow();
        } else {
            DestroyWindow();
        }
        return 0;
    }
    void OnNameChange() { events.push_back("name changed"); }
    void OnNumberMax() { events.push_back("number max"); }
    void OnLinkClicked() { events.push_back("link clicked"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDlg, CDialog)
ON_MESSAGE(WM_RUN_INNER, &CTestDlg::OnRunInner)
ON_MESSAGE(WM_DESTROY_LATER, &CTestDlg::OnDestroyLater)
ON_EN_CHANGE(kName, &CTestDlg::OnNameChange)
ON_EN_MAXTEXT(kNumber, &CTestDlg::OnNumberMax)
ON_STN_CLICKED(kNotifying, &CTestDlg::OnLinkClicked)
END_MESSAGE_MAP()

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTemplate();
        // Answers at once with IDOK, so a failed check in a dialog does not wait for a user, and
        // its text can be read from boxes.
        platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& request) {
            boxes.push_back(request.text);
            return IDOK;
        });
    }
    // The responder holds a pointer to this fixture and must not outlive it.
    void TearDown() override { platform::SetMessageBoxResponder({}); }
    std::vector<std::string> boxes;
};

// A modal dialog whose window goes without an end, by itself or with its owner, ends its loop as
// cancelled instead of spinning on without a window.
TEST_F(DialogTest, ModalEndsWhenItsWindowGoesOrItsOwnerGoes) {
    for (const Action action : {Action::DestroySelf, Action::DestroyOwner}) {
        // Made anew in each round, because the DestroyOwner round leaves its owner without a
        // window.
        CWnd owner;
        ASSERT_TRUE(
            owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
        CTestDlg dialog(action, &owner);
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        EXPECT_EQ(nullptr, dialog.m_hWnd);
        // The owner goes only in the round that destroys it; a dialog that destroys itself leaves
        // its owner standing.
        EXPECT_EQ(action == Action::DestroyOwner, owner.m_hWnd == nullptr);
        if (owner.m_hWnd != nullptr) {
            owner.DestroyWindow();
        }
    }
}

TEST_F(DialogTest, ModalEndsByAClickPostedIntoItsLoopByEnterAndByEscape) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
    CTestDlg click(Action::ClickOk, &owner);
    EXPECT_EQ(IDOK, click.DoModal());
    EXPECT_EQ(nullptr, click.m_hWnd);
    EXPECT_TRUE(owner.IsWindowEnabled()) << "the owner is enabled again";
    CTestDlg enter(Action::PressEnter, &owner);
    EXPECT_EQ(IDOK, enter.DoModal());
    CTestDlg escape(Action::PressEscape, &owner);
    EXPECT_EQ(IDCANCEL, escape.DoModal());
    // The two runs that ended with OK also saved their data, and the start values pass: the name
    // takes 4 of its 8 bytes and 42 is a number.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DialogTest, ModalRunInsideAModalRun) {
    CTestDlg outer(Action::RunInner);
    // The inner result arrives twice, through the outer dialog's own result and through its
    // member.
    EXPECT_EQ(100 + IDCANCEL, outer.DoModal());
    EXPECT_EQ(IDCANCEL, outer.m_innerResult);
}

TEST_F(DialogTest, MissingTemplateFailsTheRun) {
    // No template is registered under this id, so the run fails with -1 and no loop is entered.
    CDialog none(65001);
    EXPECT_EQ(-1, none.DoModal());
}

TEST_F(DialogTest, ModelessDialogHidesAndShowsAgain) {
    CTestDlg dlg(Action::None);
    ASSERT_TRUE(dlg.Create(kTemplateId));
    // The template's style has no WS_VISIBLE, so the dialog has to be shown explicitly.
    ShowWindow(dlg.m_hWnd, SW_SHOW);
    EXPECT_TRUE(dlg.IsWindowVisible());
    dlg.ShowWindow(SW_HIDE);
    EXPECT_FALSE(dlg.IsWindowVisible());
    dlg.ShowWindow(SW_SHOW);
    EXPECT_TRUE(dlg.IsWindowVisible());
    // OK on a modeless dialog hides it; the window stays.
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_TRUE(dlg.IsWindow());
    EXPECT_TRUE(dlg.DestroyWindow());
}

// A dialog the system places keeps its frame and caption on the work area: a template at the
// origin (whose frame would start above the screen), one past the bottom-right corner, and one
// centred on an owner that hangs over the screen's top-left corner.
TEST_F(DialogTest, APlacedDialogKeepsItsCaptionOnTheWorkArea) {
    // Only a corner of 20 x 20 pixels is on the screen. The owner's centre is at (-140, -90), so a
    // dialog simply centred on it would lie mostly off the screen.
    HWND owner = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, -300, -200, 320, 220, nullptr,
                                nullptr, nullptr, nullptr);
    CWnd ownerWnd;
    ownerWnd.Attach(owner);
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    const struct {
        const char* name;
        DWORD style;
        short x, y;
        CWnd* parent;
    } cases[] = {
        {"at the origin", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, nullptr},
        {"past the corner", WS_POPUP | WS_CAPTION, 30000, 30000, nullptr},
        {"centred on an owner off the corner", WS_POPUP | WS_CAPTION | DS_CENTER, 0, 0, &ownerWnd},
    };
    for (const auto& c : cases) {
        platform::DialogTemplate t;
        t.id = kTemplateId + 1;
        t.caption = "位置";
        t.style = c.style;
        t.x = c.x;
        t.y = c.y;
        t.cx = 120;
        t.cy = 60;
        // Each case replaces the one before under the same id, which is next to the shared
        // template's so that the latter stays as it is.
        platform::RegisterDialogTemplate(t);
        CDialog dlg(kTemplateId + 1, c.parent);
        ASSERT_TRUE(dlg.Create(kTemplateId + 1, c.parent)) << c.name;
        RECT rect{};
        dlg.GetWindowRect(&rect);
        EXPECT_GE(rect.left, work.left) << c.name;
        EXPECT_GE(rect.top, work.top) << c.name;
        EXPECT_LE(rect.right, work.right) << c.name;
        EXPECT_LE(rect.bottom, work.bottom) << c.name;
        // 120 dialog units are more than 120 pixels wide, so a dialog squeezed to fit the work
        // area instead of moved would show up here.
        EXPECT_GT(rect.right - rect.left, 120) << c.name << ": the frame keeps its size";
        dlg.DestroyWindow();
    }
    // The window was only lent to ownerWnd. Detached first, it is destroyed once, by the call
    // below.
    ownerWnd.Detach();
    DestroyWindow(owner);
}

TEST_F(DialogTest, DataExchangeRoundTripAndFailedChecks) {
    CTestDlg dlg(Action::None);
    ASSERT_TRUE(dlg.Create(kTemplateId));
    char text[32];
    // Nothing has called UpdateData here; the values come from the exchange during the dialog's
    // set-up.
    dlg.GetDlgItemText(kName, text, sizeof text);
    EXPECT_STREQ("张三", text);
    EXPECT_EQ(42u, dlg.GetDlgItemInt(kNumber));
    EXPECT_EQ(BST_CHECKED, dlg.IsDlgButtonChecked(kCheck));
    EXPECT_EQ(kRadioFirst + 1, dlg.GetCheckedRadioButton(kRadioFirst, kRadioFirst + 2));

    dlg.SetDlgItemText(kName, "李四");
    dlg.SetDlgItemInt(kNumber, 7);
    dlg.CheckDlgButton(kCheck, BST_UNCHECKED);
    dlg.CheckRadioButton(kRadioFirst, kRadioFirst + 2, kRadioFirst + 2);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_STREQ("李四", dlg.m_name);
    EXPECT_EQ(7, dlg.m_number);
    EXPECT_EQ(BST_UNCHECKED, dlg.m_check);
    // The third button of the group is checked, which is index 2.
    EXPECT_EQ(2, dlg.m_radio);
    EXPECT_TRUE(boxes.empty());

    // Too long a name: the user is told, the member keeps its value.
    dlg.SetDlgItemText(kName, "一二三四五");
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    ASSERT_EQ(1u, boxes.size());
    EXPECT_NE(std::string::npos, boxes[0].find("8"));
    // A valid name again, so that the next failure can come only from the number.
    dlg.SetDlgItemText(kName, "ok");
    // ES_NUMBER refuses letters that are typed, not a text set from code.
    dlg.SetDlgItemText(kNumber, "12x");
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    EXPECT_EQ(2u, boxes.size());
    EXPECT_EQ(7, dlg.m_number);
    // Starts as TRUE so that the FALSE below must have been written by the call. The flag is what
    // tells a failed conversion from a real 0.
    BOOL translated = TRUE;
    EXPECT_EQ(0u, dlg.GetDlgItemInt(kNumber, &translated));
    EXPECT_FALSE(translated);
    dlg.DestroyWindow();
}

TEST_F(DialogTest, EditsRefuseLettersWhenDigitsOnlyAndStopAtTheirLimit) {
    CTestDlg dlg(Action::None);
    ASSERT_TRUE(dlg.Create(kTemplateId));
    const HWND number = ::GetDlgItem(dlg.m_hWnd, kNumber);
    ::SetWindowText(number, "");
    for (char c : std::string("1a2b")) {
        ::SendMessage(number, WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    char text[16];
    ::GetWindowText(number, text, sizeof text);
    EXPECT_STREQ("12", text);
    ::SendMessage(number, EM_LIMITTEXT, 3, 0);
    ::SendMessage(number, WM_CHAR, '3', 1);
    ::SendMessage(number, WM_CHAR, '4', 1);
    ::GetWindowText(number, text, sizeof text);
    // With two digits in and a limit of 3, the '3' still fits and the '4' is refused.
    EXPECT_STREQ("123", text);
    // The name starts with 4 bytes, and the typed x makes it 5. When all 5 are pasted behind them,
    // 3 bytes are free: the x and one whole two-byte character go in.
    const HWND name = ::GetDlgItem(dlg.m_hWnd, kName);
    // Drops what was noted up to here, so that the list holds just the typing in the name and the
    // click on the link.
    dlg.events.clear();
    ::SendMessage(name, WM_CHAR, 'x', 1);
    ::SendMessage(::GetDlgItem(dlg.m_hWnd, kNotifying), WM_LBUTTONDOWN, 1, Point(1, 1));
    const std::vector<std::string> expected = {"name changed", "link clicked"};
    EXPECT_EQ(expected, dlg.events);
    // Copy and paste through the clipboard.
    ::SendMessage(name, EM_SETSEL, 0, -1);
    ::SendMessage(name, WM_COPY, 0, 0);
    ::SendMessage(name, EM_SETSEL, -1, 0);
    ::SendMessage(name, WM_PASTE, 0, 0);
    ::GetWindowText(name, text, sizeof text);
    // Typing went in at the caret (the start, after SetWindowText); the paste stops at the 8 bytes
    // that DDV_MaxChars gave the edit.
    EXPECT_STREQ("x张三x张", text);
    dlg.DestroyWindow();
}

TEST_F(DialogTest, TabMovesTheFocusAlongTheTabStops) {
    CTestDlg dlg(Action::None);
    ASSERT_TRUE(dlg.Create(kTemplateId));
    dlg.ShowWindow(SW_SHOW);
    ::SetFocus(::GetDlgItem(dlg.m_hWnd, kName));
    dlg.NextDlgCtrl();
    EXPECT_EQ(::GetDlgItem(dlg.m_hWnd, kNumber), ::GetFocus());
    dlg.PrevDlgCtrl();
    // The first step back returns from the number to the name, which is the first tab stop; this
    // one wraps round to the last, Cancel.
    dlg.PrevDlgCtrl();
    EXPECT_EQ(::GetDlgItem(dlg.m_hWnd, IDCANCEL), ::GetFocus()) << "Tab wraps around";
    dlg.DestroyWindow();
}

TEST_F(DialogTest, TabSkipsDisabledAndHiddenControlsAndEntersARadioGroupAtItsCheckedButton) {
    // The radio ids run from 201 to 203 without a gap, as CheckRadioButton takes a range. kNone is
    // 0, which no control here has as its id.
    enum : int { kFirst = 200, kR1, kR2, kR3, kDisabled, kHidden, kCheckBox, kOk = IDOK, kNone = 0 };
    platform::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION;
    t.cx = 200;
    t.cy = 120;
    // Only the first radio button is a tab stop, and WS_GROUP on the disabled edit ends the group.
    // The hidden edit is a tab stop without WS_VISIBLE, so it is passed over for that reason
    // alone.
    t.controls = {
        {kFirst, "Edit", "", WS_VISIBLE | WS_TABSTOP, 10, 4, 100, 12},
        {kR1, "Button", "一", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 10, 18, 40, 10},
        {kR2, "Button", "二", WS_VISIBLE | BS_AUTORADIOBUTTON, 50, 18, 40, 10},
        {kR3, "Button", "三", WS_VISIBLE | BS_AUTORADIOBUTTON, 90, 18, 40, 10},
        {kDisabled, "Edit", "", WS_VISIBLE | WS_GROUP | WS_TABSTOP | WS_DISABLED, 10, 32, 100, 12},
        {kHidden, "Edit", "", WS_TABSTOP, 10, 46, 100, 12},
        {kCheckBox, "Button", "选项", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX, 10, 60, 80, 10},
        {kOk, "Button", "确定", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 80, 100, 50, 14},
    };
    struct Case {
        int checked;   // the radio button checked, kNone for none
        bool disabled; // the checked one is disabled
        int from;
        bool previous;
        int expected;
    };
    const Case cases[] = {
        {kNone, false, kFirst, false, kR1},  // into the group at its tab stop
        {kR2, false, kFirst, false, kR2},    // ... or at its checked button
        {kR3, true, kFirst, false, kR1},     // not at a disabled one
        {kR2, false, kR2, false, kCheckBox}, // past the disabled and the hidden edit
        {kR2, false, kR2, true, kFirst},     // the group is one stop backwards too
        {kR3, false, kCheckBox, true, kR3},  // entered backwards at its checked button
        {kNone, false, kR1, true, kFirst},   {kNone, false, kOk, false, kFirst}, // wraps around
        {kNone, false, kFirst, true, kOk},
    };
    for (const Case& c : cases) {
        // A new dialog for every case, so that no checked or disabled button is carried over.
        CDialog dlg;
        ASSERT_TRUE(dlg.CreateIndirect(std::make_shared<platform::DialogTemplate>(t)));
        dlg.ShowWindow(SW_SHOW);
        if (c.checked != kNone) {
            // Checking comes first, then the same button is disabled if the case asks for it; the
            // other two stay enabled and unchecked.
            dlg.CheckRadioButton(kR1, kR3, c.checked);
            ::EnableWindow(::GetDlgItem(dlg.m_hWnd, c.checked), c.disabled ? FALSE : TRUE);
        }
        ::SetFocus(::GetDlgItem(dlg.m_hWnd, c.from));
        c.previous ? dlg.PrevDlgCtrl() : dlg.NextDlgCtrl();
        EXPECT_EQ(c.expected, ::GetDlgCtrlID(::GetFocus()))
            << "from " << c.from << (c.previous ? " back" : " on") << ", checked " << c.checked;
        dlg.DestroyWindow();
    }
    // WM_NEXTDLGCTL with a handle goes to that control.
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(std::make_shared<platform::DialogTemplate>(t)));
    dlg.ShowWindow(SW_SHOW);
    const HWND checkBox = ::GetDlgItem(dlg.m_hWnd, kCheckBox);
    // A nonzero lParam says that wParam is a window handle; with zero, wParam would be a direction
    // to move in.
    dlg.SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(checkBox), TRUE);
    EXPECT_EQ(checkBox, ::GetFocus());
    dlg.DestroyWindow();
}

TEST_F(DialogTest, MessageBoxesGoThroughTheResponder) {
    platform::MessageBoxRequest seen;
    // Takes the place of the fixture's responder until TearDown. It writes to the local seen, so
    // no box may be raised after this test's body has ended.
    platform::SetMessageBoxResponder([&seen](const platform::MessageBoxRequest& request) {
        seen = request;
        return IDNO;
    });
    // IDNO can come only from the new responder, as the fixture's answers IDOK.
    EXPECT_EQ(IDNO, ::MessageBox(nullptr, "确定退出吗?", "提示", MB_YESNO | MB_ICONQUESTION | MB_TOPMOST));
    EXPECT_EQ("提示", seen.caption);
    EXPECT_EQ("确定退出吗?", seen.text);
    EXPECT_EQ(MB_YESNO | MB_ICONQUESTION | MB_TOPMOST, seen.flags);
    // AfxMessageBox ends up at the same responder, which overwrites seen with the new request.
    EXPECT_EQ(IDNO, AfxMessageBox("没有应用对象", MB_YESNO));
    EXPECT_EQ("没有应用对象", seen.text);
}

} // namespace
