// The spectator options: the look-on word decoded and built as a table, and the dialog run headless
// with injected clicks (row exclusion, the default pair, OK and Cancel).

#include "frame/usermenu/LookonDialog.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/display/Display.h"
#include "platform/user/Presenter.h"
#include "platform/user/User.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

namespace {

constexpr int kAllowAll = 1047;
constexpr int kDenyAll = 1048;
// The allow and deny boxes of each row, in the rows' order.
constexpr int kAllowBoxes[6] = {1054, 1073, 1075, 1077, 1079, 1081};
constexpr int kDenyBoxes[6] = {1055, 1074, 1076, 1078, 1080, 1082};

TEST(LookonFlagsTest, TheWordDecodesAndBuildsAgain) {
    struct Case {
        int allowEverybody;
        int flags;
        int shownDefault;
        int built;
    };
    const Case cases[] = {
        {1, 0, 1, 0x80}, // nothing stored: the default the caller gives
        {0, 0, 0, 0x8000},
        {1, 0x8101, 0, 0x8001}, // liked: the allow bit wins over its deny bit
        {0, 0x0001, 1, 0x0081}, // no default part: everybody allowed
        {1, 0x80 | 0x8000, 1, 0x80},
        {0, 0x7F7F | 0x80, 1, 0x80 | 0x77}, // every allow bit wins; unknown bits go
    };
    for (const Case& c : cases) {
        const int start = CLookonDialog(c.allowEverybody, c.flags, nullptr).GetLookonFlags();
        const CLookonDialog::Choices choices = CLookonDialog::Decode(start, c.allowEverybody);
        EXPECT_EQ(choices.allowEverybody, c.shownDefault) << std::hex << c.flags;
        EXPECT_EQ(CLookonDialog::Encode(choices), c.built) << std::hex << c.flags;
    }
    // Every row by itself: none, allow, deny and both bits.
    for (int row = 0; row < CLookonDialog::kGroupCount; ++row) {
        const int allow = CLookonDialog::AllowBit(row);
        const int deny = CLookonDialog::DenyBit(row);
        const struct {
            int bits;
            int choice;
        } kinds[] = {{0, CLookonDialog::kNoChoice},
                     {allow, CLookonDialog::kAllow},
                     {deny, CLookonDialog::kDeny},
                     {allow | deny, CLookonDialog::kAllow}};
        for (const auto& kind : kinds) {
            const CLookonDialog::Choices choices = CLookonDialog::Decode(0x80 | kind.bits, 0);
            for (int other = 0; other < CLookonDialog::kGroupCount; ++other) {
                EXPECT_EQ(choices.groups[other], other == row ? kind.choice : CLookonDialog::kNoChoice)
                    << "row " << row << " bits " << std::hex << kind.bits;
            }
            const int word = CLookonDialog::Encode(choices);
            EXPECT_EQ(word & (allow | deny), kind.choice == CLookonDialog::kAllow  ? allow
                                             : kind.choice == CLookonDialog::kDeny ? deny
                                                                                   : 0);
        }
    }
    // The bits of the six rows are the word's group bits, each once.
    int all = 0;
    for (int row = 0; row < CLookonDialog::kGroupCount; ++row) {
        all |= CLookonDialog::AllowBit(row) | CLookonDialog::DenyBit(row);
    }
    EXPECT_EQ(all, 0x7777);
    EXPECT_EQ(CLookonDialog::AllowBit(6), 0);
}

class LookonDialogTest : public ::testing::Test {
protected:
    void SetUp() override { platform::display::InstallPresenter(); }

    static void Click(CWnd& dialog, int id) {
        RECT r{};
        ::GetWindowRect(::GetDlgItem(dialog.m_hWnd, id), &r);
        const POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        platform::user::InjectMouse(WM_LBUTTONDOWN, at);
        test::PumpPending();
        platform::user::InjectMouse(WM_LBUTTONUP, at);
        test::PumpPending();
    }
    static bool Checked(CWnd& dialog, int id) { return dialog.IsDlgButtonChecked(id) != 0; }
};

TEST_F(LookonDialogTest, TheDialogShowsTheWordAndBuildsItFromTheClicks) {
    CLookonDialog dialog(1, 0x8101, nullptr);
    ASSERT_TRUE(dialog.Create(CLookonDialog::kTemplateId, nullptr));
    dialog.ShowWindow(SW_SHOW);
    test::PumpPending();
    char caption[32] = {};
    dialog.GetWindowText(caption, sizeof(caption));
    EXPECT_STREQ(caption, "旁观选项");
    EXPECT_FALSE(Checked(dialog, kAllowAll));
    EXPECT_TRUE(Checked(dialog, kDenyAll));
    EXPECT_TRUE(Checked(dialog, kAllowBoxes[0]));
    EXPECT_FALSE(Checked(dialog, kDenyBoxes[0]));
    for (int row = 1; row < 6; ++row) {
        EXPECT_FALSE(Checked(dialog, kAllowBoxes[row]) || Checked(dialog, kDenyBoxes[row])) << row;
    }
    // Deny on a row whose allow is checked clears the allow; allow then clears the deny.
    Click(dialog, kDenyBoxes[0]);
    EXPECT_TRUE(Checked(dialog, kDenyBoxes[0]));
    EXPECT_FALSE(Checked(dialog, kAllowBoxes[0]));
    Click(dialog, kAllowBoxes[4]);
    Click(dialog, kDenyBoxes[4]);
    Click(dialog, kAllowBoxes[4]);
    EXPECT_TRUE(Checked(dialog, kAllowBoxes[4]));
    EXPECT_FALSE(Checked(dialog, kDenyBoxes[4]));
    Click(dialog, kDenyBoxes[5]);
    Click(dialog, kDenyBoxes[5]); // unchecked again: no choice
    Click(dialog, kAllowAll);
    EXPECT_FALSE(Checked(dialog, kDenyAll));
    Click(dialog, IDOK);
    EXPECT_EQ(dialog.GetLookonFlags(), 0x80 | 0x100 | 0x40);
    EXPECT_FALSE(dialog.IsWindowVisible());
    dialog.DestroyWindow();
}

// A modal run that answers itself as soon as it is up.
class AnsweringLookonDialog : public CLookonDialog {
public:
    AnsweringLookonDialog(int allowEverybody, int flags, int answer)
        : CLookonDialog(allowEverybody, flags, nullptr), m_nAnswer(answer) {}
    BOOL OnInitDialog() override {
        const BOOL result = CLookonDialog::OnInitDialog();
        if (m_nAnswer == IDCANCEL) {
            CheckDlgButton(kDenyBoxes[2], BST_CHECKED); // changed, then thrown away
        }
        PostMessage(WM_COMMAND, MAKEWPARAM(m_nAnswer, BN_CLICKED), 0);
        return result;
    }

private:
    int m_nAnswer;
};

TEST_F(LookonDialogTest, OKWithoutChangesGivesTheWordShownAndCancelKeepsIt) {
    struct Case {
        int allowEverybody;
        int flags;
        int answer;
        int word;
    };
    for (const Case c : {Case{1, 0, IDOK, 0x80}, Case{0, 0, IDOK, 0x8000}, Case{1, 0x8101, IDOK, 0x8001},
                         Case{1, 0x8101, IDCANCEL, 0x8101}}) {
        AnsweringLookonDialog dialog(c.allowEverybody, c.flags, c.answer);
        EXPECT_EQ(dialog.DoModal(), c.answer);
        EXPECT_EQ(dialog.GetLookonFlags(), c.word) << std::hex << c.flags;
    }
}

} // namespace
