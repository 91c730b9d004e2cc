// The chat font chooser headless: its style list from the flags and back, the 140 named colours,
// and a colour that has no name.

#include "frame/widgets/MyFontDlg.h"
#include "platform/controls/ComboBoxTypes.h"
#include "platform/display/Display.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Checks the chat font dialog's tables and its round trip from constructor values to getters. The
// dialog is created from its template, its controls are set by messages in place of a user, and
// OnOK is called directly before the getters are read.
TEST(FontChooserTest, TheNamedColoursAreOneHundredAndFortyNames) {
    std::set<std::string> names;
    for (const auto& entry : CColorPickerCB::Colours()) {
        names.insert(entry.name);
    }
    // The set drops duplicates, so 140 means that many different names.
    EXPECT_EQ(names.size(), 140u);
    EXPECT_EQ(CMyFontDlg::StyleOf(TRUE, TRUE), CMyFontDlg::kBoldItalic);
    EXPECT_EQ(CMyFontDlg::StyleOf(TRUE, FALSE), CMyFontDlg::kBold);
    EXPECT_EQ(CMyFontDlg::StyleOf(FALSE, TRUE), CMyFontDlg::kItalic);
    EXPECT_EQ(CMyFontDlg::StyleOf(FALSE, FALSE), CMyFontDlg::kRegular);
}

TEST(FontChooserTest, TheChoiceGoesBackThroughTheGetters) {
    platform::display::InstallPresenter();
    const struct {
        BOOL bold, italic;
        COLORREF colour;
        int shownStyle;
        int chosenStyle;
        BOOL underline;
        BOOL wantBold, wantItalic;
        COLORREF wantColour;
    } cases[] = {
        {TRUE, TRUE, RGB(255, 0, 0), CMyFontDlg::kBoldItalic, CMyFontDlg::kItalic, TRUE, FALSE, TRUE,
         RGB(255, 0, 0)},
        {FALSE, FALSE, RGB(1, 2, 3), CMyFontDlg::kRegular, CMyFontDlg::kBold, FALSE, TRUE, FALSE, 0},
    };
    for (const auto& c : cases) {
        CMyFontDlg dialog(nullptr, c.italic, FALSE, c.bold, 12, c.colour);
        ASSERT_TRUE(dialog.Create(CMyFontDlg::kTemplateId, nullptr));
        EXPECT_EQ(dialog.SendDlgItemMessage(CMyFontDlg::kStyle, CB_GETCURSEL), c.shownStyle);
        // RGB(1, 2, 3) is not among the names, so nothing is selected and the colour comes back as
        // 0.
        const LRESULT colour = dialog.SendDlgItemMessage(CMyFontDlg::kColour, CB_GETCURSEL);
        EXPECT_EQ(colour == CB_ERR, c.wantColour == 0) << "a colour without a name selects nothing";
        EXPECT_EQ(dialog.SendDlgItemMessage(CMyFontDlg::kColour, CB_GETCOUNT), 140);
        // The getters must answer from the controls as they stand at OnOK, not from the
        // constructor: the first case starts bold italic and ends italic only.
        dialog.SendDlgItemMessage(CMyFontDlg::kStyle, CB_SETCURSEL, static_cast<WPARAM>(c.chosenStyle));
        dialog.CheckDlgButton(CMyFontDlg::kUnderline, c.underline ? 1 : 0);
        dialog.OnOK();
        EXPECT_EQ(dialog.GetBold(), c.wantBold);
        EXPECT_EQ(dialog.GetItalic(), c.wantItalic);
        EXPECT_EQ(dialog.GetUnderline(), c.underline);
        EXPECT_EQ(dialog.GetColor(), c.wantColour);
        // The constructor was given 12, and the getter answers 9 in both cases.
        EXPECT_EQ(dialog.GetSize(), 9);
        dialog.DestroyWindow();
    }
}

} // namespace
