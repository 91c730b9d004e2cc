// The skinned edit's colours as the edit control asks its parent for them, and the skinned combo
// box painted (headless).

#include "platform/controls/EditTypes.h"
#include "platform/display/Display.h"
#include "platform/skin/SkinComboBox.h"
#include "platform/skin/SkinEdit.h"
#include "tests/platform/skin/SkinImages.h"
#include "tests/support/Canvas.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>

using test::Canvas;

namespace {

using namespace test::skin;

// Each test makes its control as a local object, so that object is gone before TearDown destroys
// the parent window.
class SkinControl : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        // A popup without a border has its client origin at its window corner, so the child
        // rectangles below can be read straight off as pixels of the parent.
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "controls", WS_POPUP | WS_VISIBLE, 100, 100, 200, 120,
                                      nullptr, nullptr));
    }
    void TearDown() override { m_parent.DestroyWindow(); }

    test::TempFolders m_folders;
    CWnd m_parent;
};

TEST_F(SkinControl, EditGivesItsColoursOfEachStateThroughItsParent) {
    CSkinEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 110, 30), &m_parent, 1243));
    // Both setters take the colours in the order normal, focused, then read-only or disabled.
    edit.SetBKColor(RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3));
    edit.SetTextColor(RGB(11, 11, 11), RGB(12, 12, 12), RGB(13, 13, 13));
    Canvas canvas(4, 4);
    // What the edit control gets back when it asks its parent, as it paints.
    auto ask = [&](UINT message) {
        // The message goes to the parent with the edit's handle in lParam, as a real edit sends
        // it. The answer has to come back from the edit's own object.
        const auto brush = reinterpret_cast<HBRUSH>(m_parent.SendMessage(
            message, reinterpret_cast<WPARAM>(canvas.dc()), reinterpret_cast<LPARAM>(edit.m_hWnd)));
        RECT all{0, 0, 4, 4};
        // A brush handle does not tell its colour, so the brush is painted out and read back from
        // the canvas. The other two values are what the answer left set in the DC.
        FillRect(canvas.dc(), &all, brush);
        return std::tuple(canvas.At(0, 0), GetBkColor(canvas.dc()), GetTextColor(canvas.dc()));
    };
    m_parent.SetFocus();
    EXPECT_EQ(std::tuple(RGB(1, 1, 1), RGB(1, 1, 1), RGB(11, 11, 11)), ask(WM_CTLCOLOREDIT));
    edit.SetFocus();
    EXPECT_EQ(CSkinEdit::kFocus, edit.GetColorState());
    EXPECT_EQ(std::tuple(RGB(2, 2, 2), RGB(2, 2, 2), RGB(12, 12, 12)), ask(WM_CTLCOLOREDIT));
    // A read-only edit asks with WM_CTLCOLORSTATIC. The edit still has the focus here, so getting
    // the third colours shows that read-only goes before focused.
    edit.SendMessage(EM_SETREADONLY, TRUE);
    EXPECT_EQ(std::tuple(RGB(3, 3, 3), RGB(3, 3, 3), RGB(13, 13, 13)), ask(WM_CTLCOLORSTATIC));
    // Read-only is taken back first, so that kDisable can come only from the disabled window.
    edit.SendMessage(EM_SETREADONLY, FALSE);
    edit.EnableWindow(FALSE);
    EXPECT_EQ(CSkinEdit::kDisable, edit.GetColorState());
}

// The edit paints itself in the colours its skinned object answers: the background of each
// state, and text that is nearer to the state's text colour than to its background.
TEST_F(SkinControl, EditShowsTheColoursOfEachStateOnScreen) {
    CSkinEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 130, 32), &m_parent, 1243));
    edit.SetBKColor(RGB(200, 230, 250), RGB(250, 250, 200), RGB(220, 220, 220));
    edit.SetTextColor(RGB(200, 0, 0), RGB(0, 0, 200), RGB(0, 160, 0));
    edit.SetWindowText("WWWW");
    // The sum of the three channel differences: RGB(200, 0, 0) and RGB(200, 230, 250) are 0 + 230
    // + 250 = 480 apart. It lets smoothed edge pixels count as text when they lie nearer to the
    // text colour.
    auto distance = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
               std::abs(GetBValue(a) - GetBValue(b));
    };
    auto shows = [&](COLORREF back, COLORREF text, const char* state) {
        // Paints what is still pending, or the pixels read below would show the state before.
        edit.UpdateWindow();
        HDC dc = GetDC(edit.m_hWnd);
        EXPECT_EQ(back, GetPixel(dc, 110, 3)) << state << ": the background past the text";
        int textPixels = 0;
        for (int y = 0; y < 22; ++y) {
            for (int x = 0; x < 60; ++x) {
                const COLORREF pixel = GetPixel(dc, x, y);
                textPixels += distance(pixel, text) < distance(pixel, back);
            }
        }
        EXPECT_GT(textPixels, 10) << state << ": the text in its colour";
        ReleaseDC(edit.m_hWnd, dc);
    };
    m_parent.SetFocus();
    shows(RGB(200, 230, 250), RGB(200, 0, 0), "normal");
    edit.SetFocus();
    edit.SetSel(-1, 0); // the caret only, no selection over the text
    shows(RGB(250, 250, 200), RGB(0, 0, 200), "focused");
    m_parent.SetFocus();
    edit.SendMessage(EM_SETREADONLY, TRUE);
    shows(RGB(220, 220, 220), RGB(0, 160, 0), "read-only");
    edit.SendMessage(EM_SETREADONLY, FALSE);
    edit.EnableWindow(FALSE);
    shows(RGB(220, 220, 220), RGB(0, 160, 0), "disabled");
}

TEST_F(SkinControl, ComboBoxDrawsItsBorderAndDropButtonPicture) {
    m_folders.Write("skin/drop.bmp", Bmp24(6, 4, [](int x, int) { return x < 3 ? kRed : kBlue; }));
    CSkinComboBox combo;
    ASSERT_TRUE(
        combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 110, 30), &m_parent, 1008));
    combo.SetBorderColor(RGB(24, 164, 230));
    ASSERT_TRUE(combo.SetButtonImage(m_folders.Windows("skin/drop.bmp").c_str()));
    // The control is 100 x 20. Inside its one-pixel border the right edge is 99, and the picture
    // is 6 wide, so the button starts at 99 - 6 = 93.
    EXPECT_EQ(CRect(93, 1, 99, 19), combo.GetButtonRect());
    combo.UpdateWindow();
    HDC dc = GetDC(m_parent.m_hWnd);
    EXPECT_EQ(RGB(24, 164, 230), GetPixel(dc, 10, 10));
    // The DC is the parent's, so the combo's last pixel (99, 19) lies at (109, 29).
    EXPECT_EQ(RGB(24, 164, 230), GetPixel(dc, 109, 29));
    EXPECT_EQ(kWhite, GetPixel(dc, 50, 12));
    // The drop button picture stretched over the inner height at the right.
    EXPECT_EQ(kRed, GetPixel(dc, 10 + 93, 11));
    EXPECT_EQ(kBlue, GetPixel(dc, 10 + 98, 28));
    ReleaseDC(m_parent.m_hWnd, dc);
    EXPECT_FALSE(combo.SetButtonImage(m_folders.Windows("skin/none.bmp").c_str()));
    // A picture that fails to load also drops the one before: the button is no longer 6 wide but
    // 99 - 83 = 16.
    EXPECT_EQ(CRect(83, 1, 99, 19), combo.GetButtonRect());
}

} // namespace
