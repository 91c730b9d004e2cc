/*
 * Runs the server message box without a real lobby: records are built in code, shown on the
 * headless display, and the answers are read back from a fake socket line. A test loads a record
 * with SetMessageBox and either calls DoButtonAction directly or shows the box with ShowRecord;
 * ShowServerBox loads and shows in one call. Clicks, timer ticks and closing are then sent as
 * window messages. What the box did is judged by the packets on the line, the addresses given to
 * the page opener and the window handle.
 */
#include "lobby/services/DlgMsgBox.h"
#include "lobby/core/link/LinkProtocol.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "platform/base/Gbk.h"
#include "platform/display/Display.h"
#include "platform/user/Messages.h"
#include "tests/lobby/logon/FakeSocketLine.h"

#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

// The two keys are the ones Answers() expects in each packet, so a test that overwrites them has
// to read the payload itself.
CMD_LS_MessageBox Record(std::initializer_list<std::pair<const char*, BYTE>> buttons,
                         BYTE defaultButton = 0) {
    CMD_LS_MessageBox record{};
    record.dwKey1 = 0x11223344;
    record.dwKey2 = 0x55667788;
    platform::CopyGbk(record.szTitle, "公告");
    platform::CopyGbk(record.szText, "服务器将在五分钟后维护");
    record.cbDefaultButton = defaultButton;
    for (const auto& [caption, action] : buttons) {
        // The count doubles as the next free index, so the pairs keep their order and the count is
        // right when the loop ends. Pass no more pairs than Buttons holds.
        tagMsgBoxButton& button = record.Buttons[record.cbButtonCount++];
        platform::CopyGbk(button.szCaption, caption);
        button.cbAction = action;
    }
    return record;
}

class DlgMsgBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        m_Line.m_nState = LINK_STATE_CONNECTED;
        // Addresses are collected here instead of being opened, so a test can compare them in
        // order.
        m_Box.SetPageOpener([this](const tagWebOpenInfo& page) { m_Opened.emplace_back(page.szUrl); });
    }
    // The answers the box sent: the button index of each.
    std::vector<int> Answers() const {
        std::vector<int> answers;
        for (const auto& sent : m_Line.m_Sent) {
            EXPECT_EQ(sent.main, LS_MAIN_SYSTEM);
            EXPECT_EQ(sent.sub, LS_SUB_MSGBOX_ANSWER);
            CMD_LS_MsgBoxAnswer answer{};
            EXPECT_EQ(sent.payload.size(), sizeof answer);
            std::memcpy(&answer, sent.payload.data(), sizeof answer);
            EXPECT_EQ(answer.dwKey1, 0x11223344u);
            EXPECT_EQ(answer.dwKey2, 0x55667788u);
            answers.push_back(answer.cbButton);
        }
        return answers;
    }

    // Declared before the box, so it outlives it: members are destroyed in reverse order and the
    // box is handed a pointer to this line.
    CFakeSocketLine m_Line;
    CDlgMsgBox m_Box{nullptr};
    std::vector<std::string> m_Opened;
};

TEST_F(DlgMsgBoxTest, ButtonActionsAnswerOpenOrBothAndMarkEleven) {
    // Action 1 answers, 2 opens the page, 3 does both, 11 answers and leaves a mark as the result,
    // and 9 does neither. Pressing all five therefore sends 0, 2 and 3 and opens the pages of
    // buttons 1 and 2.
    auto record = Record({{"确定", 1}, {"看看", 2}, {"都要", 3}, {"标记", 11}, {"无", 9}});
    platform::CopyGbk(record.Buttons[1].WebInfo.szUrl, "http://example.test/a");
    platform::CopyGbk(record.Buttons[2].WebInfo.szUrl, "http://example.test/b");
    m_Box.SetMessageBox(record, &m_Line);
    m_Box.DoButtonAction(0);
    m_Box.DoButtonAction(1);
    m_Box.DoButtonAction(2);
    m_Box.DoButtonAction(3);
    EXPECT_EQ(m_Box.GetResultAction(), MSGBOX_ACTION_ANSWER_MARK);
    m_Box.DoButtonAction(4);
    EXPECT_EQ(m_Box.GetResultAction(), 0) << "a later action resets the mark";
    m_Box.DoButtonAction(5); // beyond the count: nothing
    EXPECT_EQ(Answers(), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(m_Opened, (std::vector<std::string>{"http://example.test/a", "http://example.test/b"}));

    m_Box.SetMessageBox(record, nullptr);
    m_Box.DoButtonAction(0);
    EXPECT_EQ(Answers().size(), 3u) << "without a link nothing is sent";
}

TEST_F(DlgMsgBoxTest, TheBoxWidensForItsButtonsAndCountsDownToTheDefault) {
    // The captions have 4 + 2 + 8 = 14 bytes at 6 each, and every button adds 31: 84 + 93 = 177,
    // or 229 with the 52 on both sides.
    EXPECT_EQ(CDlgMsgBox::ButtonWidth(6, 4) + CDlgMsgBox::ButtonWidth(6, 2) + CDlgMsgBox::ButtonWidth(6, 8) +
                  52,
              6 * 14 + 3 * 31 + 52);
    EXPECT_EQ(CDlgMsgBox::TextHeight(240, 6, 12, 0), 0);
    EXPECT_EQ(CDlgMsgBox::TextHeight(240, 6, 12, 28), 12) << "200 / 7 = 28 bytes a line";
    // One byte over the 28 that fit starts a second line, so the height goes from 12 to 2 * 12 =
    // 24.
    EXPECT_EQ(CDlgMsgBox::TextHeight(240, 6, 12, 29), 24);

    auto record = Record({{"确定", 1}, {"取消", 1}, {"以后再说吧", 1}}, 1);
    m_Box.SetMessageBox(record, &m_Line);
    m_Box.SetCountdown(2);
    m_Box.ShowRecord();
    ASSERT_NE(m_Box.GetSafeHwnd(), nullptr);
    CRect window;
    m_Box.GetWindowRect(&window);
    CRect client;
    m_Box.GetClientRect(&client);
    // Only a lower bound of 93 + 30 + 22 = 145; the width of the captions themselves is left out.
    EXPECT_GE(client.Width(), 3 * 31 + 30 + 22) << "room for three buttons and their gaps";
    CWnd* defaultButton = m_Box.GetDlgItem(IDC_MSGBOX_FIRST_BUTTON + 1);
    ASSERT_NE(defaultButton, nullptr);
    // A tick writes the remaining count before lowering it: with 2 set, the first tick shows 2,
    // the second 1, and the third presses the button. The ticks are sent by hand, so no real time
    // has to pass.
    for (const char* expected : {"取消(2)", "取消(1)"}) {
        m_Box.SendMessage(WM_TIMER, IDT_MSGBOX_COUNTDOWN, 0);
        char caption[64]{};
        defaultButton->GetWindowText(caption, sizeof caption);
        EXPECT_STREQ(caption, expected);
    }
    EXPECT_TRUE(m_Line.m_Sent.empty());
    // This tick destroys the window, so defaultButton must not be used after it.
    m_Box.SendMessage(WM_TIMER, IDT_MSGBOX_COUNTDOWN, 0);
    EXPECT_EQ(Answers(), std::vector<int>{1}) << "the countdown presses the default button";
    EXPECT_EQ(m_Box.GetSafeHwnd(), nullptr) << "and closes the box";
}

TEST_F(DlgMsgBoxTest, ClosingUnansweredAnswersWithTheLastButton) {
    // With two buttons the last index is 1, which is the answer expected when the box is closed
    // without a click.
    m_Box.SetMessageBox(Record({{"是", 1}, {"否", 1}}), &m_Line);
    m_Box.ShowRecord();
    ASSERT_NE(m_Box.GetSafeHwnd(), nullptr);
    m_Box.SendMessage(WM_CLOSE, 0, 0);
    EXPECT_EQ(Answers(), std::vector<int>{1});
    EXPECT_EQ(m_Box.GetSafeHwnd(), nullptr);

    CDlgMsgBox notice(nullptr); // a box without buttons closes without a word
    notice.SetMessageBox(Record({}), &m_Line);
    notice.ShowRecord();
    notice.SendMessage(WM_CLOSE, 0, 0);
    // Both boxes share the line, so the single answer counted here is still the one from the first
    // box.
    EXPECT_EQ(Answers().size(), 1u);
}

TEST_F(DlgMsgBoxTest, TheAnswerIsTheBytesPythonPacks) {
    CMD_LS_MessageBox record = Record({{"一", 1}, {"二", 1}, {"三", 1}});
    // Every byte of the keys differs, so a swapped byte order or swapped keys would show in the
    // hex text.
    record.dwKey1 = 0x01020304;
    record.dwKey2 = 0xA0B0C0D0;
    m_Box.SetMessageBox(record, &m_Line);
    m_Box.DoButtonAction(2);
    ASSERT_EQ(m_Line.m_Sent.size(), 1u);
    std::string hex;
    for (BYTE b : m_Line.m_Sent[0].payload) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    test::ChildProcess python;
    // In struct's '<IIB' the values are little-endian and unpadded: 4 + 4 + 1 = 9 bytes, or 18 hex
    // digits. Padding in the answer structure would make the two texts differ.
    ASSERT_TRUE(python.Start(
        {ZB_PYTHON, "-c", "import struct; print(struct.pack('<IIB', 0x01020304, 0xA0B0C0D0, 2).hex())"}));
    std::string packed;
    ASSERT_TRUE(python.WaitLine("", &packed));
    EXPECT_EQ(hex, packed);
    // The literal pins the layout as well: 0x01020304 becomes 04030201, 0xA0B0C0D0 becomes
    // d0c0b0a0, then button 02.
    EXPECT_EQ(hex, "04030201d0c0b0a002");
}

TEST_F(DlgMsgBoxTest, EveryRecordGetsItsOwnCloseFallback) {
    m_Box.SetMessageBox(Record({{"好", 1}, {"不", 1}}), &m_Line);
    m_Box.ShowRecord();
    m_Box.SendMessage(WM_COMMAND, IDC_MSGBOX_FIRST_BUTTON, 0);
    EXPECT_EQ(Answers(), std::vector<int>{0});
    // The same object is used again on purpose. If the first record's answered state survived,
    // closing this box would send nothing and the list would stay at {0}.
    m_Box.ShowServerBox(Record({{"好", 1}, {"不", 1}}), &m_Line, 0);
    ASSERT_NE(m_Box.GetSafeHwnd(), nullptr);
    m_Box.SendMessage(WM_CLOSE, 0, 0);
    EXPECT_EQ(Answers(), (std::vector<int>{0, 1})) << "closing the second box still answers";
}

TEST_F(DlgMsgBoxTest, AnInvalidDefaultRunsNoCountdown) {
    // Default 5 lies beyond the two buttons, so the countdown of 3 has no button to press or to
    // label.
    m_Box.ShowServerBox(Record({{"好", 1}, {"不", 1}}, 5), &m_Line, 3);
    ASSERT_NE(m_Box.GetSafeHwnd(), nullptr);
    // Five ticks are more than a countdown of 3 would need, so a running one would have answered
    // by now.
    for (int i = 0; i < 5; ++i) {
        m_Box.SendMessage(WM_TIMER, IDT_MSGBOX_COUNTDOWN, 0); // a stray tick does no harm either
    }
    for (int id : {IDC_MSGBOX_FIRST_BUTTON, IDC_MSGBOX_FIRST_BUTTON + 1}) {
        char caption[64]{};
        m_Box.GetDlgItem(id)->GetWindowText(caption, sizeof caption);
        EXPECT_EQ(std::strchr(caption, '('), nullptr) << caption;
    }
    EXPECT_TRUE(m_Line.m_Sent.empty());
    // No message loop runs here, so the key is handed straight to PreTranslateMessage; TRUE means
    // it was consumed.
    MSG enter{m_Box.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    EXPECT_TRUE(m_Box.PreTranslateMessage(&enter));
    EXPECT_TRUE(m_Line.m_Sent.empty()) << "Enter on a default beyond the buttons answers nothing";
    EXPECT_EQ(m_Box.GetSafeHwnd(), nullptr) << "but closes the box";
}

// A box whose every modal run hands its window to the test once it is up.
class DrivenBox : public CDlgMsgBox {
public:
    DrivenBox() : CDlgMsgBox(nullptr) {}
    std::function<void(DrivenBox&)> m_OnShown;

protected:
    BOOL OnInitDialog() override {
        // The base class goes first, so the hook finds a box that is already set up.
        const BOOL result = CDlgMsgBox::OnInitDialog();
        if (m_OnShown) {
            m_OnShown(*this);
        }
        return result;
    }
};

TEST_F(DlgMsgBoxTest, ARecordArrivingDuringAModalRunWaitsForItsEnd) {
    auto first = Record({{"第一", 11}});
    first.cbModal = 1;
    auto second = Record({{"第二", 1}});
    second.cbModal = 1;
    DrivenBox box;
    std::vector<std::string> runs;
    // Each modal run adds one entry, the caption of its first button and its result, which shows
    // both the order and which record was reported.
    box.SetModalEnded([&](const CMD_LS_MessageBox& record, int result) {
        runs.push_back(std::string(record.Buttons[0].szCaption) + "=" + std::to_string(result));
    });
    box.m_OnShown = [&](DrivenBox& shown) {
        // Only the first run hands over the second record. Without this test the second run would
        // queue it again, and the runs would never end.
        if (std::strcmp(shown.GetRecord().Buttons[0].szCaption, "第一") == 0) {
            shown.ShowServerBox(second, &m_Line, 0);
            EXPECT_STREQ(shown.GetRecord().Buttons[0].szCaption, "第一") << "the box on screen stays";
        }
        // Posted, not sent: the hook still runs inside OnInitDialog, and the click has to wait
        // until the modal loop takes messages.
        shown.PostMessage(WM_COMMAND, IDC_MSGBOX_FIRST_BUTTON, 0);
    };
    box.ShowServerBox(first, &m_Line, 0);
    // The first record's action 11 leaves 11 as the result, while the second's plain answer leaves
    // 0. Both have run by the time ShowServerBox returns.
    EXPECT_EQ(runs, (std::vector<std::string>{"第一=11", "第二=0"}));
    EXPECT_EQ(Answers(), (std::vector<int>{0, 0}));
    EXPECT_EQ(box.GetSafeHwnd(), nullptr);
}

} // namespace
