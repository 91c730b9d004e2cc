// The Mac-style buttons driven by injected mouse and keys, headless: binding makes them owner-drawn,
// clicks flip check boxes and move radio groups, a release outside does nothing, the arrow keys
// walk a group, an unchanged state repaints nothing, and the tiled picture lies under each face.

#include "frame/panels/MacCheckBox.h"
#include "frame/panels/MacMoreButton.h"
#include "frame/panels/MacRadioButton.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/DialogTypes.h"
#include "platform/display/Display.h"
#include "platform/gdi/ResourceStore.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/Presenter.h"
#include "platform/user/User.h"
#include "tests/support/Canvas.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds a real dialog from an in-memory template and binds a button object to each of its
// controls. Input is injected at screen level or sent as a message, and the message queue is then
// pumped, so an effect has reached the button, its group and the parent by the time it is checked.
// Results are read from the check states, the parent's list of click ids, the update region and
// the pixels drawn. The picture and the template must both be registered before the dialog is
// created, and pending paints must be flushed before a test can blame a repaint on its own step.
constexpr UINT kTemplate = 60190;
// Each id appears in both the template and the data exchange, and the two must agree for the
// binding to find its control.
enum : int {
    kBox = 100,
    kPushLike = 101,
    kRadioA = 102,
    kRadioB = 103,
    kRadioC = 104,
    kLoneRadio = 105,
    kMore = 106
};
constexpr COLORREF kTileTop = RGB(10, 200, 30);
constexpr COLORREF kTileBottom = RGB(200, 20, 90);

// Parent that keeps the click notifications in the order they arrive, so a test can check both who
// was told and how often.
class ButtonsDialog : public CDialog {
public:
    ButtonsDialog() : CDialog(kTemplate, nullptr) {}
    // The notification code is in the high word and the control id in the low word. The base class
    // still gets the command after it is noted.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (HIWORD(wParam) == BN_CLICKED) {
            clicks.push_back(LOWORD(wParam));
        }
        return CDialog::OnCommand(wParam, lParam);
    }
    // Runs while the dialog is being created and attaches each object to its window. The tests use
    // the members right after Create, so a control left out here would have no window behind it.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, kBox, box);
        DDX_Control(pDX, kPushLike, pushLike);
        DDX_Control(pDX, kRadioA, radios[0]);
        DDX_Control(pDX, kRadioB, radios[1]);
        DDX_Control(pDX, kRadioC, radios[2]);
        DDX_Control(pDX, kLoneRadio, lone);
        DDX_Control(pDX, kMore, more);
    }

    CMacCheckBox box;
    CMacCheckBox pushLike;
    CMacRadioButton radios[3];
    CMacRadioButton lone;
    CMacMoreButton more;
    // Control ids, one entry per click. Tests with several phases clear it between them, since it
    // otherwise grows for the whole test.
    std::vector<int> clicks;
};

class MacButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        // A two-colour tile: its top half and bottom half tell where it was laid.
        platform::gdi::ResourceStore::Instance().AddPixels(
            nullptr, MAKEINTRESOURCE(CMacButton::kTileBitmap), 20, 50,
            [](int, int y) { return y < 25 ? kTileTop : kTileBottom; });
        platform::DialogTemplate t;
        t.id = kTemplate;
        t.caption = "buttons";
        t.style = WS_POPUP | WS_CAPTION;
        t.cx = 200;
        t.cy = 120;
        const DWORD shown = WS_CHILD | WS_VISIBLE;
        // WS_GROUP decides which radios belong together: kRadioA opens a group that B and C join
        // by lacking the flag, kLoneRadio opens the next, and the flag on kMore closes that one.
        // Moving a row or dropping a flag changes what a click unchecks and where the arrows wrap.
        t.controls = {
            {kBox, "Button", "", shown | WS_TABSTOP | BS_AUTOCHECKBOX, 10, 10, 12, 10},
            {kPushLike, "Button", "like", shown | WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE, 40, 10, 40, 14},
            {kRadioA, "Button", "a", shown | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 10, 30, 40, 10},
            {kRadioB, "Button", "b", shown | BS_AUTORADIOBUTTON, 10, 42, 40, 10},
            {kRadioC, "Button", "c", shown | BS_AUTORADIOBUTTON, 10, 54, 40, 10},
            {kLoneRadio, "Button", "lone", shown | WS_GROUP | BS_AUTORADIOBUTTON, 10, 70, 40, 10},
            {kMore, "Button", "more", shown | WS_GROUP | BS_PUSHBUTTON, 100, 70, 50, 14},
        };
        platform::RegisterDialogTemplate(std::move(t));
        // A fatal failure here keeps the test body from running against a dialog with no windows.
        ASSERT_TRUE(dialog.Create(kTemplate, nullptr));
        dialog.ShowWindow(SW_SHOW);
        test::PumpPending();
    }
    void TearDown() override {
        // The window goes first, so no button is left to paint when its picture is removed. The
        // store is shared by the whole process, and the tile would otherwise stay for later tests.
        dialog.DestroyWindow();
        platform::gdi::ResourceStore::Instance().Remove(nullptr, platform::gdi::ResourceStore::Kind::Bitmap,
                                                        MAKEINTRESOURCE(CMacButton::kTileBitmap));
    }
    // A point of the control, in screen coordinates, `dx` pixels right of its centre.
    static POINT At(CWnd& control, int dx = 0) {
        RECT r{};
        control.GetWindowRect(&r);
        return POINT{(r.left + r.right) / 2 + dx, (r.top + r.bottom) / 2};
    }
    // Pumping after each event lets the button handle it before the next is injected, so press,
    // move and release are seen as separate steps.
    static void Mouse(UINT message, POINT where) {
        platform::user::InjectMouse(message, where);
        test::PumpPending();
    }
    static void Click(CWnd& control) {
        Mouse(WM_LBUTTONDOWN, At(control));
        Mouse(WM_LBUTTONUP, At(control));
    }
    // No control is named, so the key goes to whichever has the focus. A test has to set the focus
    // or click a button first.
    static void Key(int key) {
        platform::user::InjectKey(key, true);
        platform::user::InjectKey(key, false);
        test::PumpPending();
    }
    // Reads the bounding box of the area waiting to be painted, in client coordinates. The FALSE
    // means no erase is sent, and asking does not validate the area, so the same paint can be
    // asked about again. Pumping the queue is what clears it.
    static bool PendingPaint(CWnd& control, RECT* where = nullptr) {
        RECT r{};
        const bool pending = ::GetUpdateRect(control.m_hWnd, &r, FALSE) != FALSE;
        if (where != nullptr) {
            *where = r;
        }
        return pending;
    }

    ButtonsDialog dialog;
};

TEST_F(MacButtonTest, BindingMakesTheControlsOwnerDrawnAndKeepsTheirKinds) {
    for (CMacButton* button :
         std::vector<CMacButton*>{&dialog.box, &dialog.pushLike, &dialog.radios[0], &dialog.more}) {
        // Owner-draw replaces the type bits that said check box or radio, so the button has to
        // remember its kind by itself. That is what the GetKind checks below rely on. BS_PUSHLIKE
        // lies outside BS_TYPEMASK and does not collide with the new type.
        EXPECT_EQ(button->GetStyle() & BS_TYPEMASK, BS_OWNERDRAW) << button->GetDlgCtrlID();
        EXPECT_EQ(button->GetCheck(), 0);
    }
    EXPECT_EQ(dialog.box.GetKind(), CMacButton::kCheckBox);
    EXPECT_EQ(dialog.radios[1].GetKind(), CMacButton::kRadioButton);
    EXPECT_EQ(dialog.more.GetKind(), CMacButton::kPushButton);
    EXPECT_TRUE(dialog.pushLike.IsPushLike());
    // A radio group is still one stop for the dialog's Tab walk.
    EXPECT_NE(dialog.radios[0].SendMessage(WM_GETDLGCODE) & DLGC_RADIOBUTTON, 0u);
    // The check state answers the button messages too.
    dialog.CheckDlgButton(kBox, BST_CHECKED);
    // CheckDlgButton works by sending BM_SETCHECK and IsDlgButtonChecked by sending BM_GETCHECK,
    // so these two lines cover the setting and the reading message.
    EXPECT_EQ(dialog.box.GetCheck(), 1);
    EXPECT_EQ(dialog.IsDlgButtonChecked(kBox), 1u);
}

TEST_F(MacButtonTest, OnlyAChangedStateRepaintsAndThenOnlyWhatShowsIt) {
    // Flushes the paints left from showing the dialog, so that a pending area found later can only
    // come from SetCheck.
    test::PumpPending();
    ASSERT_FALSE(PendingPaint(dialog.box));
    dialog.box.SetCheck(0);
    EXPECT_FALSE(PendingPaint(dialog.box)) << "the same state";
    dialog.box.SetCheck(1);
    RECT dirty{};
    ASSERT_TRUE(PendingPaint(dialog.box, &dirty));
    RECT client{};
    dialog.box.GetClientRect(&client);
    // Worked out from the same client area and style the button uses, so the comparison is exact:
    // a larger dirty area fails as well as a smaller one.
    const RECT mark = CMacButton::MarkRect(client, dialog.box.GetStyle());
    EXPECT_TRUE(::EqualRect(&dirty, &mark)) << "only the mark";
    test::PumpPending();
    dialog.pushLike.SetCheck(1);
    ASSERT_TRUE(PendingPaint(dialog.pushLike, &dirty));
    dialog.pushLike.GetClientRect(&client);
    EXPECT_TRUE(::EqualRect(&dirty, &client)) << "a push-like face whole";
    test::PumpPending();
    dialog.more.SetCheck(1);
    EXPECT_EQ(dialog.more.GetCheck(), 0) << "a push button has no check";
    EXPECT_FALSE(PendingPaint(dialog.more));
}

TEST_F(MacButtonTest, AClickReleasedInsideFlipsAndTellsTheParentOutsideNothing) {
    Click(dialog.box);
    EXPECT_EQ(dialog.box.GetCheck(), 1);
    Click(dialog.box);
    EXPECT_EQ(dialog.box.GetCheck(), 0);
    EXPECT_EQ(dialog.clicks, (std::vector<int>{kBox, kBox}));
    dialog.clicks.clear();
    // Pressed inside, dragged out and released there: nothing changes, nobody hears.
    Mouse(WM_LBUTTONDOWN, At(dialog.box));
    // 60 pixels right of the centre has to lie beyond the box's edge. A much wider box in the
    // template would turn this into a release inside.
    Mouse(WM_MOUSEMOVE, At(dialog.box, 60));
    Mouse(WM_LBUTTONUP, At(dialog.box, 60));
    EXPECT_EQ(dialog.box.GetCheck(), 0);
    EXPECT_TRUE(dialog.clicks.empty());
    // The press captures the mouse so that the release outside still reaches the box. The capture
    // must be given up even when no click results.
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // The space bar clicks the focused button as the mouse does.
    dialog.box.SetFocus();
    Key(VK_SPACE);
    EXPECT_EQ(dialog.box.GetCheck(), 1);
    EXPECT_EQ(dialog.clicks, std::vector<int>{kBox});
    // The more button turns its arrow over on each click.
    Click(dialog.more);
    EXPECT_TRUE(dialog.more.IsMoreShown());
    Click(dialog.more);
    EXPECT_FALSE(dialog.more.IsMoreShown());
}

TEST_F(MacButtonTest, AClickByMessageFlipsTheBoxAndRepaintsItsMark) {
    test::PumpPending();
    ASSERT_FALSE(PendingPaint(dialog.box));
    // Sent straight to the button with no pump afterwards, because pumping would paint the mark
    // and leave no update area to examine.
    dialog.box.SendMessage(BM_CLICK);
    EXPECT_EQ(dialog.box.GetCheck(), 1);
    EXPECT_EQ(dialog.clicks, std::vector<int>{kBox});
    RECT dirty{};
    ASSERT_TRUE(PendingPaint(dialog.box, &dirty)) << "the new mark is not drawn";
    RECT client{};
    dialog.box.GetClientRect(&client);
    const RECT mark = CMacButton::MarkRect(client, dialog.box.GetStyle());
    EXPECT_TRUE(::EqualRect(&dirty, &mark));
}

TEST_F(MacButtonTest, RadioButtonsKeepOneCheckInTheirGroupAndFollowTheArrows) {
    // Checked before the group is touched, so that any click reaching past the group's end would
    // show up as a lost check.
    dialog.lone.SetCheck(1);
    Click(dialog.radios[1]);
    EXPECT_EQ(dialog.radios[1].GetCheck(), 1);
    Click(dialog.radios[0]);
    EXPECT_EQ(dialog.radios[0].GetCheck(), 1);
    EXPECT_EQ(dialog.radios[1].GetCheck(), 0);
    EXPECT_EQ(dialog.radios[2].GetCheck(), 0);
    EXPECT_EQ(dialog.lone.GetCheck(), 1) << "another group keeps its check";
    // A second click on a checked radio keeps it checked and still tells the parent.
    Click(dialog.radios[0]);
    EXPECT_EQ(dialog.radios[0].GetCheck(), 1);
    EXPECT_EQ(dialog.clicks, (std::vector<int>{kRadioB, kRadioA, kRadioA}));
    dialog.clicks.clear();
    struct Step {
        int key;
        int checked;
    };
    // The last click left the focus on radio 0. Down goes to 1, Right to 2, Right wraps to 0, Up
    // wraps back to 2 and Left goes to 1. Each step also moves the focus, which the next key
    // depends on, and sends the parent one click.
    for (const Step step :
         {Step{VK_DOWN, 1}, Step{VK_RIGHT, 2}, Step{VK_RIGHT, 0}, Step{VK_UP, 2}, Step{VK_LEFT, 1}}) {
        Key(step.key);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(dialog.radios[i].GetCheck(), i == step.checked ? 1 : 0) << "key " << step.key;
        }
        EXPECT_EQ(CWnd::GetFocus(), &dialog.radios[step.checked]);
    }
    EXPECT_EQ(dialog.clicks, (std::vector<int>{kRadioB, kRadioC, kRadioA, kRadioC, kRadioB}));
    // Asked from the last member, so the search has to go back to the group's start as well as
    // stop before the lone radio.
    EXPECT_EQ(CMacRadioButton::GroupOf(dialog.radios[2].m_hWnd).size(), 3u);
}

TEST_F(MacButtonTest, TheTiledPictureLiesUnderTheMarkAndIsTheOnlyFace) {
    RECT client{};
    dialog.box.GetClientRect(&client);
    // The starting colour matches neither half of the tile, so a pixel left unpainted cannot pass
    // for the picture.
    test::Canvas canvas(client.right, 60, RGB(1, 2, 3));
    // itemState stays zero, so the mark drawn has to come from the button's own check state and
    // not from the item.
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.hwndItem = dialog.box.m_hWnd;
    item.hDC = canvas.dc();
    // Taller than the 50-row tile on purpose. Row 30 falls in the bottom half, while row 55 is row
    // 5 of the second copy and shows the top colour again.
    item.rcItem = RECT{0, 0, client.right, 60};
    dialog.box.SetCheck(1);
    dialog.box.DrawItem(&item);
    // Tiled from the item's corner: no solid face, the picture shows around the mark.
    const RECT mark = CMacButton::MarkRect(item.rcItem, dialog.box.GetStyle());
    EXPECT_EQ(canvas.At(client.right - 1, 0), kTileTop);
    EXPECT_EQ(canvas.At(client.right - 1, 30), kTileBottom);
    EXPECT_EQ(canvas.At(client.right - 1, 55), kTileTop) << "the picture starts again after 50 rows";
    EXPECT_EQ(canvas.At(mark.left + 1, mark.top + 1), RGB(255, 255, 255)) << "the box";
    int ink = 0;
    // Counts the pixels in the button text colour inside the mark's square, without fixing the
    // exact shape of the mark.
    for (const COLORREF c :
         canvas.Pixels(mark.left, mark.top, CMacButton::kMarkSize, CMacButton::kMarkSize)) {
        ink += c == GetSysColor(COLOR_BTNTEXT) ? 1 : 0;
    }
    EXPECT_GT(ink, 5) << "the check mark";
}

} // namespace
