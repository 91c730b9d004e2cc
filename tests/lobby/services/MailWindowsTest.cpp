// The mail box and the compose window on the headless display without a room: the list's rules
// (255 held, a held id replaced in place, pages of five, the page after a delete), rows selected
// by id and a freed mail leaving no selection, the read timer, the questions of delete and delete
// all with scripted answers, and the compose window's checks and the record it builds, byte for
// byte against Python's struct.

#include "lobby/bar/DlgControlBar.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/logon/TreeServer.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/services/DlgMailGet.h"
#include "lobby/services/DlgMailSend.h"
#include "lobby/services/MailCommon.h"
#include "platform/base/Gbk.h"
#include "platform/base/Hex.h"
#include "platform/display/Display.h"
#include "platform/display/Snapshot.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Path.h"
#include "platform/user/User.h"
#include "tests/lobby/room/LoopbackServerItem.h"
#include "tests/lobby/services/WindowLayoutFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

// These tests drive the in-box and the compose window through window messages and direct calls,
// standing in for both the player and the server. Mails enter through AddMail and the server's
// answers through OnMailResult or OnSendResult, so no connection is needed. The windows find their
// room through g_pControlBar, which the tests point at a bar that has none until EnterRoom.
// Message boxes are collected and answered from a queue, and the read timer runs on a clock that
// moves only when a test advances it. After most steps the pending messages are pumped before the
// window is read.
tagMailInfo Mail(LONG id, BYTE read = 1, DWORD prop = 0, LONG coins = 0) {
    tagMailInfo mail{};
    mail.lMailID = id;
    platform::CopyGbk(mail.szSenderName, "bob");
    platform::CopyGbk(mail.szTitle, "标题" + std::to_string(id));
    platform::CopyGbk(mail.szBody, "正文");
    mail.cbRead = read;
    mail.dwPropID = prop;
    // A prop brings a count of 2, and without one the count stays 0. A mail therefore counts as
    // having an attachment through a non-zero prop or through coins, and the tests set either one
    // alone.
    mail.cbPropCount = prop != 0 ? 2 : 0;
    mail.lCoins = coins;
    return mail;
}

tagMailResult Result(LONG id, BYTE kind) {
    return tagMailResult{id, kind};
}

// The bar without its window, whose current room (a room that never connects: what it sends goes
// nowhere) the mail windows send through; none until a test enters one.
class CMailBar : public CDlgControlBar {
public:
    CRoomFormView* GetMailRoom() const override { return m_pRoom.get(); }
    void EnterRoom() { m_pRoom = std::make_unique<CRoomFormView>(&m_Server, "Tictac"); }

private:
    // Declared before the room, which is given its address: members are destroyed in reverse
    // order, so the room goes while its server still exists.
    CTreeServer m_Server{test::room::LoopbackServerItem(1), 0, 0};
    std::unique_ptr<CRoomFormView> m_pRoom;
};

// The fixture of the in-box tests. m_Boxes collects the texts in the order they appear and is
// emptied only where a test does so, so its size counts all boxes since then and back() is the
// latest. m_Answers is used up from the front, one answer for each box.
class MailWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        // Each box is noted and answered from the script (Yes when it runs out).
        platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& box) {
            m_Boxes.push_back(box.text);
            if (m_Answers.empty()) {
                return IDYES;
            }
            const int answer = m_Answers.front();
            m_Answers.pop_front();
            return answer;
        });
        ASSERT_TRUE(m_Box.CreateBox());
        g_pControlBar = &m_Bar;
    }
    // Both globals outlive the fixture, while the pointer leads to its member and the responder
    // captures this, so they are reset before the members are destroyed.
    void TearDown() override {
        g_pControlBar = nullptr;
        platform::SetMessageBoxResponder({});
    }

    // Adds the ids 1 to count in rising order. The last one added stands first in the list, so
    // after Fill(n) the mail at index i has the id n - i.
    void Fill(int count) {
        for (int id = 1; id <= count; ++id) {
            m_Box.AddMail(Mail(id));
        }
        test::PumpPending();
    }
    std::string PageText() {
        char text[64]{};
        m_Box.GetDlgItemText(IDC_MAIL_PAGE, text, sizeof text);
        return text;
    }
    // The row is counted on the page shown, from 0 to 4, not in the whole list. The press goes
    // straight to the row's own window, so its point is relative to that row.
    void Click(int row) {
        ::SendMessage(m_Box.GetListPage().GetRow(row).m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        test::PumpPending();
    }
    // Sends the dialog the command a button would send when clicked, so the handler has run by the
    // time SendMessage returns. The pump then delivers what the handler left in the queue.
    void Press(int id) {
        m_Box.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        test::PumpPending();
    }

    CMailBar m_Bar;
    platform::ManualClock m_Clock;
    // Must follow m_Clock: it is built from that clock and destroyed before it, so the clock in
    // force is never one already destroyed.
    platform::ScopedClock m_Scoped{m_Clock};
    std::vector<std::string> m_Boxes;
    std::deque<int> m_Answers;
    // Declared last and so destroyed first, while the bar and the clock it may still use exist.
    CDlgMailGet m_Box;
};

TEST_F(MailWindowsTest, TheListHoldsTheNewest255AndReplacesAHeldIdInPlace) {
    Fill(256);
    ASSERT_EQ(m_Box.GetMails().size(), 255u) << "the 256th mail pushes the oldest out";
    EXPECT_EQ(m_Box.GetMails().front()->lMailID, 256);
    EXPECT_EQ(m_Box.GetMails().back()->lMailID, 2);
    EXPECT_EQ(m_Box.GetNewestMailID(), 256);

    // Mail 100 is already held. With 256 at index 0 it stands at index 256 - 100 = 156, and the
    // replacement must be found there with its new title and its unread state, the size still 255.
    tagMailInfo changed = Mail(100, 0);
    platform::CopyGbk(changed.szTitle, "新标题");
    m_Box.AddMail(changed);
    ASSERT_EQ(m_Box.GetMails().size(), 255u);
    EXPECT_EQ(MailText(m_Box.GetMails()[156]->szTitle), "新标题") << "the same place";
    EXPECT_EQ(m_Box.GetMails()[156]->cbRead, 0);

    m_Box.ClearMails();
    EXPECT_EQ(m_Box.GetNewestMailID(), 0);
    EXPECT_EQ(PageText(), "第1页,共1页") << "an empty list";
}

TEST_F(MailWindowsTest, TwelveMailsMakeThreePagesAndTheEndsStay) {
    Fill(12);
    EXPECT_EQ(PageText(), "第1页,共3页");
    Press(IDC_MAIL_PREV);
    EXPECT_EQ(PageText(), "第1页,共3页") << "previous on the first page";
    Press(IDC_MAIL_NEXT);
    EXPECT_EQ(PageText(), "第2页,共3页");
    // The second page starts at index 5, which is id 12 - 5 = 7. The third holds only the indexes
    // 10 and 11, the ids 2 and 1, so its third row has no mail.
    EXPECT_EQ(m_Box.GetListPage().GetRow(0).GetMail()->lMailID, 7);
    Press(IDC_MAIL_NEXT);
    EXPECT_EQ(PageText(), "第3页,共3页");
    EXPECT_EQ(m_Box.GetListPage().GetRow(1).GetMail()->lMailID, 1);
    EXPECT_EQ(m_Box.GetListPage().GetRow(2).GetMail(), nullptr);
    Press(IDC_MAIL_NEXT);
    EXPECT_EQ(PageText(), "第3页,共3页") << "next on the last page";
}

TEST_F(MailWindowsTest, ADeleteOnTheLastPageGoesBackToItsStart) {
    // Six mails leave id 1 alone on the second page, at index 5. Once it is deleted, index 5 lies
    // past the end of the five that remain, so the page has to move back to index 0.
    Fill(6);
    Press(IDC_MAIL_NEXT);
    ASSERT_EQ(PageText(), "第2页,共2页");
    m_Box.OnMailResult(Result(1, MAIL_RESULT_DELETED)); // the sixth mail of the list
    test::PumpPending();
    EXPECT_EQ(m_Box.GetListPage().GetFirst(), 0) << "no mail hides before the first page";
    EXPECT_EQ(PageText(), "第1页,共1页");
    for (int row = 0; row < 5; ++row) {
        ASSERT_NE(m_Box.GetListPage().GetRow(row).GetMail(), nullptr) << row;
    }
}

TEST_F(MailWindowsTest, ARowSelectsByIdAndAFreedMailLeavesNoSelection) {
    m_Box.AddMail(Mail(1, 1));
    m_Box.AddMail(Mail(2, 1, 0, 500));
    test::PumpPending();
    // Mail 2 was added last and takes row 0, so row 1 is mail 1, the one without an attachment.
    Click(1);
    ASSERT_NE(m_Box.GetSelected(), nullptr);
    EXPECT_EQ(m_Box.GetSelected()->lMailID, 1);
    char text[800]{};
    m_Box.GetDlgItemText(IDC_MAIL_TEXT, text, sizeof text);
    EXPECT_STREQ(text, "附件:无附件\r\n正文:\r\n    正文");
    // The missing attachment is noticed before any room is needed: the bar has none here, yet the
    // box speaks of the attachment.
    Press(IDC_MAIL_TAKE);
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes.back(), "此邮件没有附件");

    Click(0);
    m_Box.GetDlgItemText(IDC_MAIL_TEXT, text, sizeof text);
    EXPECT_STREQ(text, "附件:金币500个;\r\n请点击“获取附件”获取附件物品.\r\n正文:\r\n    正文");
    EXPECT_FALSE(m_Box.GetListPage().GetRow(1).IsSelected()) << "the other row is deselected";
    m_Box.OnMailResult(Result(2, MAIL_RESULT_TAKEN));
    EXPECT_EQ(m_Boxes.back(), "附件已收取，请查收！");
    // The unary plus passes a copy of the value. By the layout checked in the record test the
    // coins lie at offset 682, not a multiple of 4, and EXPECT_EQ takes its arguments by
    // reference.
    EXPECT_EQ(+m_Box.GetMails().front()->lCoins, 0);

    Click(0);
    m_Box.OnMailResult(Result(2, MAIL_RESULT_DELETED));
    EXPECT_EQ(m_Box.GetSelected(), nullptr) << "at once, not only when the page is shown again";
    test::PumpPending();
    m_Box.GetDlgItemText(IDC_MAIL_TEXT, text, sizeof text);
    EXPECT_STREQ(text, "");
    // A row's message naming the freed mail selects nothing.
    m_Box.SendMessage(WM_MAIL_SELECT, MailSelectParam(0, true), 2);
    EXPECT_EQ(m_Box.GetSelected(), nullptr);
    m_Box.OnMailResult(Result(MAIL_ID_ALL, MAIL_RESULT_DELETED));
    EXPECT_TRUE(m_Box.GetMails().empty());
}

TEST_F(MailWindowsTest, AnUnreadMailIsReadAfterTwoSecondsSelected) {
    m_Box.AddMail(Mail(1, 0));
    m_Box.AddMail(Mail(2, 0));
    test::PumpPending();
    CMailItem& first = m_Box.GetListPage().GetRow(0);
    Click(0);
    EXPECT_TRUE(first.IsReadTimerOn());
    m_Clock.Advance(1000);
    test::PumpPending();
    // Row 1 is clicked at 1000 ms, so its two seconds end at 3000. The next steps stop at 2999,
    // still unread, and then at 3000. Had the first row's timer gone on, mail 2 would have been
    // read at 2000.
    Click(1); // another row first: the first one's timer stops
    EXPECT_FALSE(first.IsReadTimerOn());
    m_Clock.Advance(1999);
    test::PumpPending();
    EXPECT_EQ(m_Box.GetMails()[1]->cbRead, 0);
    m_Clock.Advance(1);
    test::PumpPending();
    EXPECT_EQ(m_Box.GetMails()[1]->cbRead, 1) << "open for two seconds";
    EXPECT_EQ(m_Box.GetMails()[0]->cbRead, 0);
}

TEST_F(MailWindowsTest, DeleteAndDeleteAllAskTheirQuestions) {
    const char* all = "确实要删除所有邮件吗?";
    const char* unread = "还有邮件未读，确实要删除全部邮件吗?";
    const char* attached = "还有邮件未收取附件，确实要删除全部邮件吗?";
    // In the third walk two unread mails raise the unread question once. In the fifth the
    // attachment question comes from the newest mail, and after its Yes the unread mail further
    // back raises none. In the sixth one mail raises both, the unread question first.
    const struct {
        std::vector<tagMailInfo> mails; // newest first
        std::deque<int> answers;
        std::vector<std::string> asked;
    } walks[] = {
        {{Mail(1)}, {IDNO}, {all}},
        {{Mail(1), Mail(2)}, {}, {all}},
        {{Mail(1, 0), Mail(2, 0), Mail(3, 1, 7)}, {IDYES, IDYES, IDYES}, {all, unread, attached}},
        {{Mail(1, 0), Mail(2, 0)}, {IDYES, IDNO}, {all, unread}},
        {{Mail(1, 1, 0, 5), Mail(2, 1, 9), Mail(3, 0)}, {IDYES, IDYES}, {all, attached}},
        {{Mail(1, 0, 9)}, {IDYES, IDYES, IDNO}, {all, unread, attached}},
    };
    for (const auto& walk : walks) {
        m_Box.ClearMails();
        // Added from the last to the first, because a new mail goes to the front: the list then
        // stands in the order the walk is written.
        for (auto it = walk.mails.rbegin(); it != walk.mails.rend(); ++it) {
            m_Box.AddMail(*it);
        }
        m_Boxes.clear();
        m_Answers = walk.answers;
        Press(IDC_MAIL_DELETE_ALL);
        EXPECT_EQ(m_Boxes, walk.asked);
        EXPECT_EQ(m_Box.GetMails().size(), walk.mails.size()) << "nothing leaves before the server's result";
    }

    m_Box.ClearMails();
    m_Boxes.clear();
    Press(IDC_MAIL_DELETE);
    Press(IDC_MAIL_REPLY);
    Press(IDC_MAIL_COMPOSE);
    // Nothing is selected here either, yet the reply asks for a room and not for a selection: the
    // room is checked first.
    EXPECT_EQ(m_Boxes, (std::vector<std::string>{"请先选择邮件", MAIL_NEEDS_ROOM, MAIL_NEEDS_ROOM}))
        << "reply and compose want a room first";
    tagMailInfo system = Mail(5, 0);
    system.cbSystemMail = 1;
    m_Box.AddMail(system);
    test::PumpPending();
    Click(0);
    m_Boxes.clear();
    // Without a room the delete asks only its first question.
    Press(IDC_MAIL_DELETE);
    // The room comes only now, after the delete. Without it the reply would stop at the room
    // message and never reach the refusal for a system mail.
    m_Bar.EnterRoom();
    Press(IDC_MAIL_REPLY);
    EXPECT_EQ(m_Boxes, (std::vector<std::string>{"确实要删除所选邮件吗?", "您不能回复此邮件！"}));
}

// Mail 0 is a mail like any other: selected, shown, read after two seconds, its attachment taken
// and the mail deleted; a page's refresh still clears the selection.
TEST_F(MailWindowsTest, MailZeroIsSelectedReadTakenAndDeleted) {
    m_Bar.EnterRoom();
    m_Box.AddMail(Mail(0, 0, 0, 300));
    test::PumpPending();
    Click(0);
    ASSERT_NE(m_Box.GetSelected(), nullptr) << "id 0 selects";
    EXPECT_EQ(m_Box.GetSelected()->lMailID, 0);
    char text[800]{};
    m_Box.GetDlgItemText(IDC_MAIL_TEXT, text, sizeof text);
    EXPECT_STREQ(text, "附件:金币300个;\r\n请点击“获取附件”获取附件物品.\r\n正文:\r\n    正文");
    m_Clock.Advance(2000);
    test::PumpPending();
    EXPECT_EQ(m_Box.GetMails()[0]->cbRead, 1) << "read after two seconds";
    m_Boxes.clear();
    Press(IDC_MAIL_TAKE);
    EXPECT_TRUE(m_Boxes.empty()) << "the take goes to the room, nothing refused";
    m_Box.OnMailResult(Result(0, MAIL_RESULT_TAKEN));
    EXPECT_EQ(+m_Box.GetMails()[0]->lCoins, 0);
    m_Answers = {IDYES};
    Press(IDC_MAIL_DELETE);
    EXPECT_EQ(m_Boxes, (std::vector<std::string>{"附件已收取，请查收！", "确实要删除所选邮件吗?"}));
    m_Box.OnMailResult(Result(0, MAIL_RESULT_DELETED));
    EXPECT_TRUE(m_Box.GetMails().empty());
    EXPECT_EQ(m_Box.GetSelected(), nullptr);
    // A row showing no mail, and the refresh's message, select nothing.
    m_Box.AddMail(Mail(0));
    test::PumpPending();
    // Both messages carry 0 as the mail id, which is a real id here. Only the first parameter
    // tells them apart: 0 clears the selection, and the one from MailSelectParam with true selects
    // mail 0.
    m_Box.SendMessage(WM_MAIL_SELECT, 0, 0);
    EXPECT_EQ(m_Box.GetSelected(), nullptr);
    m_Box.SendMessage(WM_MAIL_SELECT, MailSelectParam(0, true), 0);
    EXPECT_NE(m_Box.GetSelected(), nullptr);
}

// The compose window's texts, set as typed.
class MailSendTest : public MailWindowsTest {
protected:
    // The room is entered here, so the tests of this fixture get past the room check and reach the
    // checks of the fields. The user id and account set last are the sender that the record must
    // carry.
    void SetUp() override {
        MailWindowsTest::SetUp();
        ASSERT_TRUE(m_Send.CreateWindowOnce());
        m_Send.ShowWindow(SW_SHOW);
        m_Bar.EnterRoom();
        g_GlobalSettings.m_LogonUser.dwUserID = 20001;
        std::strcpy(g_GlobalSettings.m_LogonUser.szAccount, "alice");
    }
    void Set(int id, const std::string& text) { m_Send.SetDlgItemText(id, text.c_str()); }
    std::string Get(int id) {
        char text[600]{};
        m_Send.GetDlgItemText(id, text, sizeof text);
        return text;
    }
    CDlgMailSend m_Send;
};

TEST_F(MailSendTest, TheChecksComeInTheirOrder) {
    EXPECT_EQ(Get(IDC_MAIL_SEND_RECIPIENT), MAIL_RECIPIENT_PLACEHOLDER);
    // The placeholder counts as no recipient, just like the empty field after it. Each send stops
    // at its first failing check, so four sends give four boxes, and the question comes only when
    // recipient and title are filled.
    m_Send.OnSend();
    Set(IDC_MAIL_SEND_RECIPIENT, "");
    m_Send.OnSend();
    Set(IDC_MAIL_SEND_RECIPIENT, "bob");
    m_Send.OnSend();
    Set(IDC_MAIL_SEND_TITLE, "你好");
    m_Answers = {IDNO};
    m_Send.OnSend();
    EXPECT_EQ(m_Boxes, (std::vector<std::string>{"请填写收件人", "请填写收件人", "主题不能为空",
                                                 "确实要发送邮件吗？"}));
    // The recipient field clears its placeholder when it gets the focus.
    Set(IDC_MAIL_SEND_RECIPIENT, MAIL_RECIPIENT_PLACEHOLDER);
    m_Send.GetDlgItem(IDC_MAIL_SEND_RECIPIENT)->SetFocus();
    test::PumpPending();
    EXPECT_EQ(Get(IDC_MAIL_SEND_RECIPIENT), "");

    // The limits of the fields: two digits of count, nine of coins.
    m_Send.GetDlgItem(IDC_MAIL_SEND_COUNT)->SendMessage(EM_SETSEL, 0, -1);
    // Typed character by character, since an edit control's text limit holds for typing and not
    // for text set by a program. The selection made before lets the first digit replace the old
    // content, and the third digit is refused, leaving 30.
    for (char c : std::string("300")) {
        m_Send.GetDlgItem(IDC_MAIL_SEND_COUNT)->SendMessage(WM_CHAR, static_cast<WPARAM>(c), 0);
    }
    EXPECT_EQ(Get(IDC_MAIL_SEND_COUNT), "30");

    // A reply marks the window; a compose afterwards keeps the recipient and drops the mark.
    m_Send.SetRecipient("bob", TRUE);
    EXPECT_TRUE(m_Send.IsReply());
    m_Send.SetRecipient(nullptr, FALSE);
    EXPECT_FALSE(m_Send.IsReply());
    EXPECT_EQ(Get(IDC_MAIL_SEND_RECIPIENT), "bob");
}

TEST_F(MailSendTest, TheRecordIsThe704BytesOfTheServers) {
    Set(IDC_MAIL_SEND_RECIPIENT, "bob");
    Set(IDC_MAIL_SEND_TITLE, "金币给你");
    // Longer than the 512-byte field: 511 characters are kept and the last byte stays the closing
    // zero.
    Set(IDC_MAIL_SEND_BODY, std::string(600, 'x'));
    Set(IDC_MAIL_SEND_COINS, "");
    Set(IDC_MAIL_SEND_COUNT, "12");
    // The answer queue is empty, so the question is answered Yes and the record is built.
    m_Send.OnSend();
    const tagMailInfo& mail = m_Send.GetMail();
    EXPECT_EQ(mail.cbPropCount, 12);
    EXPECT_EQ(+mail.dwPropID, 0u) << "no prop chosen";
    EXPECT_EQ(+mail.lCoins, 0) << "an empty coins field";
    // The whole record is compared, the gaps between the fields too, so a byte left unset there
    // would fail the test as much as a wrong field.
    const std::string bytes =
        platform::HexEncode(std::string_view(reinterpret_cast<const char*>(&mail), sizeof mail));

    // The < makes Python pack little-endian without padding of its own, so the gaps are spelled
    // out as x and filled with zeros, as are the ends of short strings. The title is written as
    // escapes, which keeps the script plain ASCII on the command line, and encoded to GBK there.
    const std::string script =
        "import struct\n"
        "r = struct.pack('<iI32s4x32sB4x12s7xB64s512sIBi8xB9x', 0, 20001, b'alice', b'bob', 0, b'', 0,\n"
        "                '\\u91d1\\u5e01\\u7ed9\\u4f60'.encode('gbk'), b'x' * 511, 0, 12, 0, 0)\n"
        "assert len(r) == 704\n"
        "print(r.hex())\n";
    test::ChildProcess python({ZB_PYTHON, "-c", script});
    EXPECT_EQ(bytes, python.NextLine());

    // The server's confirmation hides the window and empties it.
    Set(IDC_MAIL_SEND_COINS, "77");
    m_Send.OnSendResult(tagMailResult{0, MAIL_RESULT_TAKEN});
    EXPECT_TRUE(m_Send.IsWindowVisible()) << "not the compose window's letter";
    m_Send.OnSendResult(tagMailResult{0, MAIL_RESULT_SENT});
    EXPECT_EQ(m_Boxes.back(), "邮件已发送成功");
    EXPECT_FALSE(m_Send.IsWindowVisible());
    EXPECT_EQ(Get(IDC_MAIL_SEND_TITLE), "");
    EXPECT_EQ(Get(IDC_MAIL_SEND_COINS), "0");
    EXPECT_EQ(Get(IDC_MAIL_SEND_RECIPIENT), "bob") << "the recipient stays";
}

// Without a room the player hears so at once: no question, nothing built.
TEST_F(MailWindowsTest, SendingWithoutARoomSaysToEnterOne) {
    // Uses the in-box fixture and a window of its own, because the compose fixture enters a room
    // in its SetUp.
    CDlgMailSend send;
    ASSERT_TRUE(send.CreateWindowOnce());
    send.SetDlgItemText(IDC_MAIL_SEND_RECIPIENT, "bob");
    send.SetDlgItemText(IDC_MAIL_SEND_TITLE, "你好");
    send.SetDlgItemText(IDC_MAIL_SEND_COINS, "5");
    send.OnSend();
    EXPECT_EQ(m_Boxes, std::vector<std::string>{MAIL_NEEDS_ROOM});
    // The field already says 5, so a 0 in the record shows that the send stopped before reading
    // it. With the room entered, the same texts give 5.
    EXPECT_EQ(+send.GetMail().lCoins, 0) << "no mail built";
    m_Bar.EnterRoom();
    m_Answers = {IDYES};
    send.OnSend();
    EXPECT_EQ(m_Boxes.back(), "确实要发送邮件吗？");
    EXPECT_EQ(+send.GetMail().lCoins, 5);
}

TEST(MailSendWindowless, AResultWithoutAWindowIsIgnored) {
    CDlgMailSend send;
    send.OnSendResult(tagMailResult{0, MAIL_RESULT_SENT});
    // The reply mark is kept in the object, so it can be set before there is a window, and setting
    // it creates none.
    send.SetRecipient("bob", TRUE);
    EXPECT_TRUE(send.IsReply());
    EXPECT_EQ(send.GetSafeHwnd(), nullptr);
}

} // namespace

// The in-box with the program's skin, as a person sees it: every button and row whole, none over
// another.
using test::lobby::WindowLayout;

TEST_F(WindowLayout, MailInBox) {
    CMailBar bar;
    g_pControlBar = &bar;
    CDlgMailGet box;
    ASSERT_TRUE(box.CreateBox());
    // Six mails fill all five rows of the first page and make a second one, so the layout is
    // checked with no row empty.
    for (int id = 1; id <= 6; ++id) {
        box.AddMail(Mail(id));
    }
    box.ShowWindow(SW_SHOW);
    test::PumpPending();
    // The picture is written only when the variable names a file. The layout check below runs
    // either way.
    if (const char* path = std::getenv("ZB_LAYOUT_SNAPSHOT")) {
        platform::display::WriteWindowPng(box.GetSafeHwnd(), path);
    }
    ExpectWhole(box.GetSafeHwnd(), "the in-box");
    box.DestroyWindow();
    g_pControlBar = nullptr;
}
