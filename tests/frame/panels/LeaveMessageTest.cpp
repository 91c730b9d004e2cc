// The leave-message window headless: its phrases from the phrase file and where that file lies,
// the payment marks and codes, OK without and with a phrase, and the record the core sends; the
// skinned OK button, and the phrase list in the skin's scroll frame with its column fitted.

#include "frame/base/FrameMessageBox.h"
#include "frame/base/SkinDefs.h"
#include "frame/core/DlgLeaveMsg.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/display/Display.h"
#include "platform/sys/Folders.h"
#include "platform/user/User.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolders.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class LeaveMessageTest : public ::testing::Test {
protected:
    void SetUp() override { platform::display::InstallPresenter(); }
    void TearDown() override {
        frame::SetMessageBoxPresenter({});
        frame::SetSkinFolder("");
    }
    // The phrase file in the user data folder, its lines in GBK.
    void WritePhrases(const std::string& lines) {
        const std::filesystem::path file =
            m_Folders.Linux("config/Vantorio") + "/" + reinterpret_cast<const char*>(u8"留言板.ini");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << "[config]\r\n" << lines;
    }
    test::TempFolders m_Folders;
};

TEST_F(LeaveMessageTest, PhrasesStopAtTheFirstMissingOrEmptyKey) {
    const std::string file = CDlgLeaveMsg::PhraseFile(6);
    EXPECT_EQ(file, platform::AppDataFolder() + "\\Vantorio\\留言板.ini");
    EXPECT_EQ(CDlgLeaveMsg::PhraseFile(5), platform::ProgramFolder() + "\\留言板.ini");

    WritePhrases("1=祝大家好运！\r\n2=快点吧\r\n4=不读\r\n");
    EXPECT_EQ(CDlgLeaveMsg::ReadPhrases(file), (std::vector<std::string>{"祝大家好运！", "快点吧"}));
    WritePhrases("1=祝大家好运！\r\n2=\r\n3=不读\r\n");
    EXPECT_EQ(CDlgLeaveMsg::ReadPhrases(file), std::vector<std::string>{"祝大家好运！"});
    // A long phrase keeps 127 bytes of whole characters; the list ends at 256 phrases.
    std::string many;
    for (int i = 1; i <= 300; ++i) {
        many += std::to_string(i) + "=" + (i == 1 ? "a" + std::string(100, '\xb0') : "p") + "\r\n";
    }
    WritePhrases(many);
    const std::vector<std::string> phrases = CDlgLeaveMsg::ReadPhrases(file);
    ASSERT_EQ(phrases.size(), 256u);
    EXPECT_EQ(phrases[0].size(), 101u);
    std::filesystem::remove_all(m_Folders.Linux("config/Vantorio"));
    EXPECT_TRUE(CDlgLeaveMsg::ReadPhrases(file).empty());
}

// Without a phrase file of the user's the list offers the one the program ships in its folder,
// and OK can be used: the phrases the test room knows by index, in their order.
TEST_F(LeaveMessageTest, WithoutTheUsersPhrasesTheShippedOnesAreOffered) {
    std::filesystem::remove_all(m_Folders.Linux("config/Vantorio"));
    // The program folder as the build makes it.
    const std::string program = m_Folders.Linux("program");
    test::ChildProcess painter(
        {ZB_PYTHON, ZB_SOURCE_DIR "/tools/skin/make_skin.py", program, "--pictures", "program_files"});
    ASSERT_TRUE(painter.ReadToEnd(60000).has_value());
    platform::SetProgramFolderForTest(program);
    const std::vector<std::string> expected{"祝大家好运！", "快点吧，我等到花儿都谢了", "今天手气不错"};
    EXPECT_EQ(CDlgLeaveMsg::Phrases(6), expected);
    EXPECT_EQ(CDlgLeaveMsg::Phrases(5), expected);
    // The user's own phrases come first.
    WritePhrases("1=快点吧\r\n");
    EXPECT_EQ(CDlgLeaveMsg::Phrases(6), std::vector<std::string>{"快点吧"});

    std::filesystem::remove_all(m_Folders.Linux("config/Vantorio"));
    frame::SetMessageBoxPresenter([](HWND, const std::string&, const std::string&, frame::BoxKind) {
        ADD_FAILURE() << "a box";
        return frame::BoxAnswer::Ok;
    });
    CDlgLeaveMsg dialog(nullptr);
    ASSERT_TRUE(dialog.Create(CDlgLeaveMsg::kTemplateId, nullptr));
    ASSERT_EQ(dialog.PhraseList().GetItemCount(), 3);
    dialog.PhraseList().SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    dialog.OnOK();
    EXPECT_EQ(dialog.GetChosenPhrase(), 2);
    dialog.DestroyWindow();
    platform::SetProgramFolderForTest("");
}

TEST_F(LeaveMessageTest, OkWantsAPhraseAndTheMarksChooseThePayment) {
    WritePhrases("1=祝大家好运！\r\n2=快点吧\r\n");
    std::vector<std::string> boxes;
    frame::SetMessageBoxPresenter(
        [&](HWND owner, const std::string& text, const std::string& caption, frame::BoxKind) {
            EXPECT_EQ(owner, nullptr);
            boxes.push_back(caption + ":" + text);
            return frame::BoxAnswer::Ok;
        });
    CDlgLeaveMsg dialog(nullptr);
    dialog.SetTableNumber(0);
    ASSERT_TRUE(dialog.Create(CDlgLeaveMsg::kTemplateId, nullptr));
    char table[8] = {};
    dialog.GetDlgItemText(CDlgLeaveMsg::kTableLabel, table, sizeof(table));
    EXPECT_STREQ(table, "1");
    EXPECT_EQ(dialog.PhraseList().GetItemCount(), 2);
    RECT window{};
    dialog.GetWindowRect(&window);
    EXPECT_EQ(window.right - window.left, 386);
    EXPECT_EQ(window.bottom - window.top, 284);

    dialog.OnOK();
    EXPECT_EQ(boxes, std::vector<std::string>{"错误:请选择你要留下的语句！"});
    EXPECT_EQ(dialog.GetChosenPhrase(), 0xFF); // nothing chosen yet

    EXPECT_EQ(dialog.GetPaymentCode(), 2);
    dialog.OnLButtonDown(0, CPoint(230, 70));
    EXPECT_EQ(dialog.GetPaymentCode(), 1);
    dialog.OnLButtonDown(0, CPoint(60, 70)); // outside both marks
    EXPECT_EQ(dialog.GetPaymentCode(), 1);
    dialog.OnLButtonDown(0, CPoint(125, 70));
    EXPECT_EQ(dialog.GetPayment(), CDlgLeaveMsg::kPayZo);

    dialog.PhraseList().SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    dialog.OnOK();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(dialog.GetChosenPhrase(), 1);
    dialog.DestroyWindow();
}

TEST_F(LeaveMessageTest, TheListScrollsInTheSkinsFrameFittedToItsPhrasesAndOkIsSkinned) {
    // The default frame skin as the build draws it.
    const std::string skin = m_Folders.Linux("program/skin/framedefault");
    test::ChildProcess painter(
        {ZB_PYTHON, ZB_SOURCE_DIR "/tools/skin/make_skin.py", skin, "--pictures", "frame_pictures"});
    ASSERT_TRUE(painter.ReadToEnd(60000).has_value());
    frame::SetSkinFolder(m_Folders.Windows("program/skin/framedefault"));
    std::string lines;
    for (int i = 1; i <= 12; ++i) {
        lines += std::to_string(i) + "=" + (i == 5 ? "祝大家好运！祝大家好运！" : "快点吧") + "\r\n";
    }
    WritePhrases(lines);
    CDlgLeaveMsg dialog(nullptr);
    ASSERT_TRUE(dialog.Create(CDlgLeaveMsg::kTemplateId, nullptr));
    dialog.ShowWindow(SW_SHOW);
    dialog.UpdateWindow();
    test::PumpPending();

    // The frame stands at the list's place in the dialog, the list inside it.
    CSkinScrollWnd& frame = dialog.ListFrame();
    ASSERT_NE(frame.GetSafeHwnd(), nullptr);
    EXPECT_EQ(frame.GetTarget(), dialog.PhraseList().m_hWnd);
    EXPECT_EQ(::GetParent(frame.m_hWnd), dialog.m_hWnd);
    RECT place{};
    frame.GetWindowRect(&place);
    ::MapWindowPoints(nullptr, dialog.m_hWnd, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, 32);
    EXPECT_EQ(place.top, 112);
    EXPECT_EQ(place.right - place.left, 337);
    EXPECT_EQ(place.bottom - place.top, 108);
    // Twelve phrases do not fit: the skin's bar, as thick as the picture's cells, stands in.
    CSkinScrollBar& bar = frame.GetScrollBar(SB_VERT);
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_EQ(bar.GetThickness(), 16);
    EXPECT_FALSE(frame.GetScrollBar(SB_HORZ).IsWindowVisible()) << "the fitted column needs no sideways bar";

    // The column as wide as the longest phrase with the label's margins.
    CColorListCtrl& list = dialog.PhraseList();
    EXPECT_EQ(list.GetColumnWidth(0), list.GetStringWidth("祝大家好运！祝大家好运！") + 8);

    // OK is the skinned library's button, drawn by itself, at its place.
    CWnd* ok = dialog.GetDlgItem(IDOK);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(ok->m_hWnd), &dialog.OkButton());
    EXPECT_EQ(ok->GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
    ok->GetWindowRect(&place);
    ::MapWindowPoints(nullptr, dialog.m_hWnd, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, 306);
    EXPECT_EQ(place.top, 225);
    dialog.DestroyWindow();
}

} // namespace
