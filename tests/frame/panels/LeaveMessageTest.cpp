// The leave-message window headless: its phrases from the phrase file and where that file lies,
// the payment marks and codes, OK without and with a phrase, and the record the core sends.

#include "frame/core/DlgLeaveMsg.h"
#include "frame/core/FrameMessageBox.h"
#include "platform/display/Display.h"
#include "platform/sys/Folders.h"
#include "platform/user/User.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class LeaveMessageTest : public ::testing::Test {
protected:
    void SetUp() override { platform::display::InstallPresenter(); }
    void TearDown() override { frame::SetMessageBoxPresenter({}); }
    // The phrase file in the user data folder, its lines in GBK.
    void WritePhrases(const std::string& lines) {
        const std::filesystem::path file = m_Folders.Linux("config/Vantorio") + "/" + reinterpret_cast<const char*>(u8"留言板.ini");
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

TEST_F(LeaveMessageTest, OkWantsAPhraseAndTheMarksChooseThePayment) {
    WritePhrases("1=祝大家好运！\r\n2=快点吧\r\n");
    std::vector<std::string> boxes;
    frame::SetMessageBoxPresenter([&](HWND owner, const std::string& text, const std::string& caption, frame::BoxKind) {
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

} // namespace
