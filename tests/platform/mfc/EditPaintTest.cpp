/*
 * Checks what a single-line edit paints and which text a click or drag selects, by reading pixels
 * back from its window and sending it mouse messages. The fixture puts one edit inside a visible
 * popup and fills it with fixed text, 15 bytes long: four Chinese characters of two bytes, then
 * seven single-byte ones. Focus moves between the edit and the popup to show and hide the
 * selection.
 */
#include "platform/mfc/Edit.h"

#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

namespace {

class EditPaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr));
        // The rectangle is 200 by 22 pixels, the same bounds that Count scans.
        ASSERT_TRUE(
            edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 210, 32), &owner, 1240));
        edit.SetWindowText("查找游戏 search");
    }
    void TearDown() override { owner.DestroyWindow(); }

    // How many pixels of a colour the edit shows.
    int Count(COLORREF colour) {
        // Pending painting is done first; otherwise the pixels read would still show the state
        // before the last change.
        edit.UpdateWindow();
        const HDC dc = ::GetDC(edit);
        int n = 0;
        for (int y = 0; y < 22; ++y) {
            for (int x = 0; x < 200; ++x) {
                n += ::GetPixel(dc, x, y) == colour;
            }
        }
        ::ReleaseDC(edit, dc);
        return n;
    }

    CWnd owner;
    CEdit edit;
};

TEST_F(EditPaintTest, SystemColoursAndTheSelectionOnlyWhileFocused) {
    EXPECT_EQ(0, Count(::GetSysColor(COLOR_HIGHLIGHT)));
    // The edit has 4400 pixels, so this asks for a little under half and leaves room for text and
    // edges.
    EXPECT_GT(Count(::GetSysColor(COLOR_WINDOW)), 2000) << "an edit's background";
    edit.SetFocus();
    edit.SetSel(0, -1);
    const int selected = Count(::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_GT(selected, 100);
    edit.SetSel(0, 4); // the two Chinese characters only
    const int part = Count(::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_GT(part, 20);
    EXPECT_LT(part, selected);
    owner.SetFocus();
    EXPECT_EQ(0, Count(::GetSysColor(COLOR_HIGHLIGHT))) << "hidden without the focus";
    edit.SetReadOnly(TRUE);
    EXPECT_GT(Count(::GetSysColor(COLOR_BTNFACE)), 2000) << "read-only: a static text's colours";
}

TEST_F(EditPaintTest, AClickPutsTheCaretAtTheNearestCharacterBoundary) {
    const struct {
        int x;
        int start;
        // Column 199 lies past the end of the text, so the caret lands at offset 15, after the
        // last character.
        int end;
    } cases[] = {{0, 0, 0}, {199, 15, 15}};
    for (const auto& c : cases) {
        edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, 10));
        edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.x, 10));
        int start = -1;
        int end = -1;
        edit.GetSel(start, end);
        EXPECT_EQ(c.start, start) << "x " << c.x;
        EXPECT_EQ(c.end, end) << "x " << c.x;
    }
    // A drag from the start to past the end selects everything; a boundary is never inside a
    // double-byte character.
    edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 10));
    edit.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(250, 10));
    edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(250, 10));
    int start = -1;
    int end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(0, start);
    EXPECT_EQ(15, end);
    for (int x = 0; x < 60; x += 3) {
        edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 10));
        edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, 10));
        edit.GetSel(start, end);
        // Offsets up to 8 belong to the Chinese characters and must be even; beyond them odd
        // offsets are right, such as 9 after the space.
        if (start <= 8) {
            EXPECT_EQ(0, start % 2) << "x " << x << " within the Chinese characters";
        }
    }
}

} // namespace
