// The administrator's forms headless: the one-shot broadcast on a recording link, and the timed
// rows: their controls, starting and stopping, a refused day, the repeat tick, saving, scrolling
// and the close question.

#include "lobby/services/DlgManager.h"
#include "lobby/core/link/LinkInterfaces.h"
#include "lobby/services/DlgManagerMessage.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/display/Display.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/User.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A link that keeps the short packets it is given.
class ShortPacketLine : public ISocketLine {
public:
    // Keeps a copy of the bytes, since the sender's buffer need not outlive the call.
    struct Sent {
        BYTE command;
        std::vector<BYTE> payload;
    };
    std::vector<Sent> sent;
    int GetState() override { return 2; }
    DWORD GetSendIdleTime() override { return 0; }
    DWORD GetRecvIdleTime() override { return 0; }
    BOOL ConnectHost(LPCSTR, WORD) override { return FALSE; }
    BOOL ConnectAddress(DWORD, WORD) override { return FALSE; }
    BOOL SendCommand(const void*, WORD, BYTE, BYTE, BYTE) override { return FALSE; }
    BOOL SendCommandOnly(BYTE, BYTE, BYTE) override { return FALSE; }
    // The only sending method that records and succeeds. The other ways of sending or connecting
    // return FALSE, so a dialog that used them would leave nothing in the list.
    BOOL SendShort(BYTE command, const void* payload, WORD size) override {
        const BYTE* bytes = static_cast<const BYTE*>(payload);
        sent.push_back({command, std::vector<BYTE>(bytes, bytes + size)});
        return TRUE;
    }
    BOOL Close(BOOL, int) override { return TRUE; }
};

// Message boxes are recorded and answered with m_Answer, which is read when a box opens; a test
// can therefore switch from no to yes between two calls. The responder captures the fixture and is
// removed in TearDown.
class DlgManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& box) {
            m_Boxes.push_back(box.text);
            return m_Answer;
        });
    }
    void TearDown() override { platform::SetMessageBoxResponder({}); }
    test::TempFolders m_Folders;
    std::vector<std::string> m_Boxes;
    int m_Answer = IDOK;
};

// Publishes twice, once through the button's command and once by a direct call, and compares the
// packets byte by byte.
TEST_F(DlgManagerTest, PublishingSendsTheTypedMessageWithItsScopeOnTheLink) {
    CDlgManager dialog;
    ASSERT_TRUE(dialog.Create(CDlgManager::kTemplateId, nullptr));
    char text[64] = {};
    dialog.GetDlgItemText(CDlgManager::kMessage, text, sizeof(text));
    EXPECT_STREQ(text, "【系统消息】");
    dialog.OnPublish(); // no link: nothing to send on

    ShortPacketLine link;
    dialog.SetLink(&link);
    dialog.SetDlgItemText(CDlgManager::kMessage, "AB");
    // The scope is the position of the chosen button in the group: 1120 gives 1 and 1121 gives 2,
    // as the second payload byte shows.
    dialog.CheckRadioButton(1119, 1121, 1120);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgManager::kPublish, BN_CLICKED), 0);
    dialog.CheckDlgButton(CDlgManager::kAdvert, BST_CHECKED);
    dialog.CheckRadioButton(1119, 1121, 1121);
    dialog.OnPublish();
    // Two packets for three publishes: the one made before the link was set left no trace.
    ASSERT_EQ(link.sent.size(), 2u);
    EXPECT_EQ(link.sent[0].command, 21);
    // Ticking the advert box raises the first byte by 4, from 0x09 to 0x0D. The text follows the
    // three leading bytes without a terminating zero: 0x41 0x42 is AB.
    EXPECT_EQ(link.sent[0].payload, (std::vector<BYTE>{0x09, 0x01, 0x00, 0x41, 0x42}));
    EXPECT_EQ(link.sent[1].payload, (std::vector<BYTE>{0x0D, 0x02, 0x00, 0x41, 0x42}));

    // Exit and Escape only hide it.
    dialog.ShowWindow(SW_SHOW);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_NE(dialog.GetSafeHwnd(), nullptr);
    // Since exit only hides the dialog, its window is destroyed here, while the link it points to
    // still exists.
    dialog.DestroyWindow();
}

// Takes row 0 through its life: refused, started, repeated, stopped and saved, then scrolled and
// closed. Row 19 stays empty for comparison.
TEST_F(DlgManagerTest, TimedRowsStartStopTickSaveScrollAndAskBeforeClosing) {
    const std::string file = m_Folders.Windows("ManagerMsg.ini");
    CDlgManagerMessage form;
    // Set before the window is created, so that the form works on a file in the temporary folder.
    form.SetFile(file);
    ASSERT_TRUE(form.Create(CDlgManagerMessage::kTemplateId, nullptr));
    RECT window{};
    form.GetWindowRect(&window);
    EXPECT_EQ(window.right - window.left, 800);
    EXPECT_EQ(window.bottom - window.top, 600);
    // Gives the top of a control in screen coordinates, so differences show both the spacing of
    // the rows and how far scrolling moved them.
    const auto top = [&](int row, int part) {
        RECT rect{};
        form.GetDlgItem(CDlgManagerMessage::RowControlId(row, part))->GetWindowRect(&rect);
        return rect.top;
    };
    ASSERT_NE(form.GetDlgItem(CDlgManagerMessage::RowControlId(19, CDlgManagerMessage::kInterval)), nullptr);
    // Rows are 120 pixels apart, so row 19 starts 2280 below row 0, far outside the 600-pixel
    // window; hence the scrolling tested below.
    EXPECT_EQ(top(19, CDlgManagerMessage::kText) - top(0, CDlgManagerMessage::kText), 19 * 120);

    const auto set = [&](int part, const char* text) {
        form.SetDlgItemText(CDlgManagerMessage::RowControlId(0, part), text);
    };
    set(CDlgManagerMessage::kText, "服务器维护");
    set(CDlgManagerMessage::kFirstDay, "2030-1-1"); // outside the years the form takes
    set(CDlgManagerMessage::kLastDay, "2012-3-1");
    set(CDlgManagerMessage::kInterval, "3");
    // The refused day raises one box and leaves the row stopped, so its fields can be corrected.
    form.ToggleRow(0);
    EXPECT_FALSE(form.IsRunning(0));
    ASSERT_EQ(m_Boxes.size(), 1u);

    set(CDlgManagerMessage::kFirstDay, "2012-2-29");
    // CheckDlgButton changes only the control it is given, so the first scope has to be unticked
    // explicitly. The stored scope counts from zero: the third button gives 2.
    form.CheckDlgButton(CDlgManagerMessage::RowControlId(0, CDlgManagerMessage::kScope3), BST_CHECKED);
    form.CheckDlgButton(CDlgManagerMessage::RowControlId(0, CDlgManagerMessage::kScope1), BST_UNCHECKED);
    form.SendMessage(WM_COMMAND,
                     MAKEWPARAM(CDlgManagerMessage::RowControlId(0, CDlgManagerMessage::kSend), BN_CLICKED));
    ASSERT_TRUE(form.IsRunning(0));
    // A running row locks its fields, and its button turns into the one that cancels; stopping it
    // below unlocks them again.
    EXPECT_FALSE(
        form.GetDlgItem(CDlgManagerMessage::RowControlId(0, CDlgManagerMessage::kText))->IsWindowEnabled());
    char caption[32] = {};
    form.GetDlgItemText(CDlgManagerMessage::RowControlId(0, CDlgManagerMessage::kSend), caption,
                        sizeof(caption));
    EXPECT_STREQ(caption, "取消发布");
    // A reference to the form's own record, so the repeat times written by Tick show up in it
    // without asking again.
    const tagManagerMsg& row = form.RowMessage(0);
    EXPECT_STREQ(row.szMessage, "服务器维护");
    EXPECT_EQ(row.nScope, 2);
    EXPECT_EQ(row.nInterval, 3);

    // Repeats every 30 seconds between the first day and the end of the last.
    const std::time_t inside = row.dwFirstDay + 100;
    form.Tick(inside);
    EXPECT_EQ(row.dwLastRepeat, static_cast<DWORD>(inside));
    // A gap of exactly 30 seconds does not repeat yet; it has to be longer, so the next repeat
    // comes at 31.
    form.Tick(inside + 30);
    EXPECT_EQ(row.dwLastRepeat, static_cast<DWORD>(inside));
    form.Tick(inside + 31);
    EXPECT_EQ(row.dwLastRepeat, static_cast<DWORD>(inside + 31));
    // dwLastDay is the start of the last day. Adding 86400 reaches its end, and one second more is
    // outside the period, so the repeat time stays as it was.
    form.Tick(row.dwLastDay + 86400 + 1);
    EXPECT_EQ(row.dwLastRepeat, static_cast<DWORD>(inside + 31));

    form.ToggleRow(0);
    EXPECT_FALSE(form.IsRunning(0));
    EXPECT_TRUE(
        form.GetDlgItem(CDlgManagerMessage::RowControlId(0, CDlgManagerMessage::kText))->IsWindowEnabled());

    tagManagerMsg saved{};
    // Every row is saved; the empty ones stay all zero and raise no message.
    m_Boxes.clear();
    // The boxes were cleared first, so an empty list proves that saving the unfilled rows raised
    // no complaint.
    form.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgManagerMessage::kSaveAll, BN_CLICKED));
    EXPECT_TRUE(m_Boxes.empty());
    ASSERT_TRUE(manager::LoadRow(19, &saved, file.c_str()));
    EXPECT_EQ(saved.nInterval, 0);
    ASSERT_TRUE(manager::LoadRow(0, &saved, file.c_str()));
    EXPECT_STREQ(saved.szMessage, "服务器维护");

    // A line down moves the rows up by 48 pixels; the bottom by 2400 in all.
    const int before = top(0, CDlgManagerMessage::kText);
    form.OnVScroll(SB_LINEDOWN, 0, nullptr);
    EXPECT_EQ(top(0, CDlgManagerMessage::kText), before - 48);
    form.OnVScroll(SB_BOTTOM, 0, nullptr);
    // 100 is the end of the scroll range and stands for 2400 pixels, so one position is 24 pixels
    // and a line down of 48 is two positions.
    EXPECT_EQ(form.ScrollPosition(), 100);
    EXPECT_EQ(top(0, CDlgManagerMessage::kText), before - 2400);
    // Already at the bottom, so a page down must stop at 100 and not run past the range.
    form.OnVScroll(SB_PAGEDOWN, 0, nullptr);
    EXPECT_EQ(form.ScrollPosition(), 100);

    m_Boxes.clear();
    // Closing would end the timed messages, so the form asks first. After a no the row controls
    // are still there; after a yes they can no longer be found.
    m_Answer = IDNO;
    form.OnClose();
    EXPECT_EQ(m_Boxes, std::vector<std::string>{"此窗口关闭后将不会定时发送系统消息,确实要关闭吗?"});
    EXPECT_NE(form.GetDlgItem(CDlgManagerMessage::RowControlId(0, CDlgManagerMessage::kText)), nullptr);
    m_Answer = IDYES;
    form.OnClose();
    EXPECT_EQ(form.GetDlgItem(CDlgManagerMessage::RowControlId(0, CDlgManagerMessage::kText)), nullptr);
    form.DestroyWindow();
}

} // namespace
