/*
 * Checks how dialogs remember their position and how their controls are rescaled for a screen's
 * dots per inch. TestDialog builds a real window with two children at known places, and the tests
 * read the rectangles back after each call. The position tests go through the settings files and
 * so need the fixture; the scaling tests pass the dots per inch in and need none.
 */
#include "lobby/core/dialogs/DialogDpi.h"
#include "lobby/core/options/WindowPlacement.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Dialog.h"
#include "platform/user/User.h"
#include "tests/lobby/core/LobbyFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The dialogs keep their rows and positions in the settings files.
class DialogsTest : public test::lobby::LobbyFixture {};

// A popup of 200 x 100 pixels with two children, made from a template of its own.
class TestDialog : public CDialog {
public:
    TestDialog() {
        auto t = std::make_shared<platform::DialogTemplate>();
        t->style = WS_POPUP;
        t->cx = 400;
        t->cy = 200;
        t->controls.push_back({11, "Static", "a", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10});
        t->controls.push_back({12, "Static", "b", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10});
        CreateIndirect(t, nullptr);
        // Sets the size in pixels, since a template's cx and cy are in dialog units.
        MoveWindow(0, 0, 200, 100, FALSE);
        ::MoveWindow(::GetDlgItem(m_hWnd, 11), 120, 100, 60, 40, FALSE);
        ::MoveWindow(::GetDlgItem(m_hWnd, 12), 40, 50, 20, 10, FALSE);
    }
    // Destroys the window while the object is still a complete TestDialog.
    ~TestDialog() override { DestroyWindow(); }
    RECT Child(int id) const {
        RECT r{};
        ::GetWindowRect(::GetDlgItem(m_hWnd, id), &r);
        // GetWindowRect gives screen coordinates; the tests compare positions inside the dialog.
        ScreenToClient(&r);
        return r;
    }
};

void ExpectRect(const RECT& r, int left, int top, int right, int bottom) {
    EXPECT_EQ(left, r.left);
    EXPECT_EQ(top, r.top);
    EXPECT_EQ(right, r.right);
    EXPECT_EQ(bottom, r.bottom);
}

TEST_F(DialogsTest, WindowPositionsAreStoredPulledInsideAndCentredWhenMissing) {
    TestDialog dialog;
    const int screenW = GetSystemMetrics(SM_CXSCREEN);
    const int screenH = GetSystemMetrics(SM_CYSCREEN);
    // Returns false as nothing is stored yet, but still centres the window.
    EXPECT_FALSE(RestoreWindowPos("Test", dialog));
    RECT r{};
    dialog.GetWindowRect(&r);
    EXPECT_EQ((screenW - 200) / 2, r.left);

    dialog.MoveWindow(30, 40, 200, 100, FALSE);
    SaveWindowPos("Test", dialog);
    // The position is one number, left in the high 16 bits and top in the low: 30 << 16 | 40 =
    // 1966120.
    EXPECT_NE(m_folders.Read("data/UserData.ini").find(std::to_string(30 << 16 | 40)), std::string::npos);
    // Moves the window away, so that the restore has to bring it back.
    dialog.MoveWindow(0, 0, 200, 100, FALSE);
    EXPECT_TRUE(RestoreWindowPos("Test", dialog));
    dialog.GetWindowRect(&r);
    ExpectRect(r, 30, 40, 230, 140);

    // A negative coordinate comes back as 1, not 0, and one beyond the screen is pulled in until
    // the window touches the right or bottom edge.
    const struct {
        int left, top, wantLeft, wantTop;
    } cases[] = {{-5, 7, 1, 7}, {7, -3, 7, 1}, {5000, 5000, screenW - 200, screenH - 100}};
    for (const auto& c : cases) {
        // The mask keeps a negative top out of the left half: 7 and -3 give 0x0007FFFD.
        g_SettingsFiles.WriteIniInt(INI_KIND_USER, "WindowPos", "Test",
                                    static_cast<int>(static_cast<DWORD>(c.left) << 16 | (c.top & 0xFFFF)));
        EXPECT_TRUE(RestoreWindowPos("Test", dialog));
        dialog.GetWindowRect(&r);
        ExpectRect(r, c.wantLeft, c.wantTop, c.wantLeft + 200, c.wantTop + 100);
    }
}

TEST(DialogDpiTest, NothingAtNinetySixAndXByNinetyYByNinetySixAbove) {
    TestDialog dialog;
    ScaleChildrenForDpiAt(&dialog, 96);
    ExpectRect(dialog.Child(11), 120, 100, 180, 140);
    ScaleChildrenForDpiAt(&dialog, 120);
    ExpectRect(dialog.Child(11), 90, 80, 135, 112); // x * 0.75, y * 0.8
    ExpectRect(dialog.Child(12), 30, 40, 45, 48);

    // A new dialog, because scaling works on the current positions and the first one has been
    // scaled already.
    TestDialog other;
    const UINT ids[] = {11};
    ScaleControlsForDpiAt(&other, ids, 1, FALSE, 120);
    ExpectRect(other.Child(11), 90, 80, 150, 120); // the corner moves, the size stays
    ExpectRect(other.Child(12), 40, 50, 60, 60);   // not listed
    ScaleControlsForDpi(&other, ids, 1, TRUE);     // the headless screen has 96 dots per inch
    ExpectRect(other.Child(11), 90, 80, 150, 120);
}

} // namespace
