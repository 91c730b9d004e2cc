// The invitation window on the headless display over a real table view: the queue, the entry shown,
// "下一条", "加入", the mode menu and the countdown on the test clock.

#include "lobby/core/options/RoomOptions.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/DlgInvite.h"
#include "lobby/room/GameUserManage.h"
#include "platform/controls/MenuApi.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/sys/Clock.h"
#include "platform/user/User.h"
#include "tests/lobby/room/TableFixture.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The buffer starts zeroed, so a failed read gives an empty string, and a caption longer than 127
// bytes comes back cut.
std::string Text(HWND dialog, int id) {
    char text[128]{};
    GetWindowText(GetDlgItem(dialog, id), text, sizeof(text));
    return text;
}

class InviteTest : public test::tables::TableViewFixture {
protected:
    void SetUp() override {
        MakeView(8, 2, 600, 400);
        // The window holds a pointer to this context, so the user manager has to be in place
        // before the first AddInvite.
        m_Context.pUserManage = &m_Manage;
        // Wins, losses, draws and flees in the score buffer.
        const CMD_GR_ScoreColumn columns[] = {{4, 1, 0, "w"}, {4, 2, 0, "l"}, {4, 3, 0, "d"}, {4, 4, 0, "f"}};
        // The four 4-byte columns stand in the same order as the LONG counts that Inviter copies
        // into the score buffer; changing one list without the other would mix up the figures.
        m_Manage.SetScoreColumns(columns, 4);
        // Each box is answered with IDOK and its text kept, so no test waits for a person. The
        // lambda holds this fixture, which is why TearDown replaces it.
        platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& box) {
            m_Boxes.push_back(box.text);
            return IDOK;
        });
    }
    void TearDown() override {
        platform::SetMessageBoxResponder({});
        platform::SetMenuResponder({});
        // The mode is a global that the menu test sets to 1; the next test counts on finding 0.
        g_RoomOptions.cbInviteMode = 0;
    }
    // A user of the room, seated at the table.
    // 5 wins and 3 losses.
    CUserItem* Inviter(DWORD id, WORD table, BYTE status = US_SIT, LONG flee = 0) {
        CUserItem user;
        user.m_dwUserID = id;
        std::snprintf(user.m_szName, sizeof(user.m_szName), "inviter%lu", static_cast<unsigned long>(id));
        user.m_wTableID = table;
        user.m_cbChairID = 0;
        user.m_cbStatus = status;
        // With a flee count of 3 the buffer reads 5, 3, 0, 3.
        const LONG counts[] = {5, 3, 0, flee};
        std::memcpy(user.m_cbScore, counts, sizeof(counts));
        // The returned pointer is the manager's own item, not the local one, so a test that
        // changes it changes what the manager holds. He takes chair 0, which leaves chair 1 free
        // for the join test.
        CUserItem* stored = m_Manage.AddUser(user);
        m_View.SetChairUser(table, 0, stored);
        return stored;
    }
    HWND Window() { return m_Invite.GetSafeHwnd(); }
    void Click(int id) { ::SendMessage(Window(), WM_COMMAND, id, 0); }

    // The context belongs to the base fixture and so exists before both members; the window,
    // declared after the manager, is destroyed before it.
    CGameUserManage m_Manage{m_Context};
    CDlgInvite m_Invite{&m_Context};
    std::vector<std::string> m_Boxes;
};

TEST_F(InviteTest, TheFirstInvitationShowsAndARepeatedOneRenewsItsEntry) {
    EXPECT_FALSE(m_Invite.AddInvite(Inviter(7, TABLE_NO_TABLE))) << "no table";
    EXPECT_FALSE(m_Invite.AddInvite(Inviter(8, 3, US_PLAYING)));
    // Refused invitations make no window; the first accepted one does.
    EXPECT_EQ(Window(), nullptr);

    CUserItem* first = Inviter(11, 2, US_SIT, 3); // 3 flees in 8 games
    // The games shown still come to 8, the 5 wins and 3 losses of the score buffer, and 3 flees in
    // 8 are 37.5%, shown as 38%.
    first->m_lWin = -1; // a count the server sent negative shows as the 32-bit number it is
    first->m_lLose = 3;
    ASSERT_TRUE(m_Invite.AddInvite(first));
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(IsWindowVisible(Window()));
    EXPECT_EQ(m_Invite.GetShownTable(), 2);
    EXPECT_EQ(Text(Window(), IDC_INVITE_NAME), "inviter11");
    EXPECT_EQ(Text(Window(), IDC_INVITE_WINS), "4294967295");
    EXPECT_EQ(Text(Window(), IDC_INVITE_LOSSES), "3");
    EXPECT_EQ(Text(Window(), IDC_INVITE_GAMES), "8");
    EXPECT_EQ(Text(Window(), IDC_INVITE_FLEE), "38%");
    EXPECT_EQ(Text(Window(), IDCANCEL), "关闭(20)");
    ASSERT_NE(m_Invite.GetMirror(), nullptr);

    CUserItem* second = Inviter(12, 4);
    ASSERT_TRUE(m_Invite.AddInvite(second));
    // He moves from table 4 to 5 and invites again: his queued entry must take the new table
    // without a second entry being added.
    second->m_wTableID = 5;
    ASSERT_TRUE(m_Invite.AddInvite(second));
    EXPECT_EQ(m_Invite.GetQueueSize(), 1u) << "one entry per inviter";
    // The title counts the shown invitation too: one shown and one queued make 2.
    EXPECT_EQ(m_Invite.TitleText(), "邀请消息： -- [ 2 ] 条消息");
    // Changing m_wTableID does not seat him in the view, so he is put on a chair of table 5 by
    // hand.
    m_View.SetChairUser(5, 0, second);

    Click(IDC_INVITE_NEXT);
    EXPECT_EQ(m_Invite.GetShownTable(), 5) << "the renewed table";
    EXPECT_EQ(Text(Window(), IDC_INVITE_NAME), "inviter12");
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(InviteTest, NextSkipsInvitersWhoLeftOrMovedAndSaysWhenNoneIsLeft) {
    ASSERT_TRUE(m_Invite.AddInvite(Inviter(11, 2)));
    CUserItem* moved = Inviter(12, 3);
    ASSERT_TRUE(m_Invite.AddInvite(moved));
    ASSERT_TRUE(m_Invite.AddInvite(Inviter(13, 4)));
    // Unlike a renewed invitation, this move comes without a second AddInvite, so the entry still
    // names table 3 while its user is at 6, and it no longer counts.
    moved->m_wTableID = 6;
    m_Manage.RemoveUser(13);
    Click(IDC_INVITE_NEXT);
    EXPECT_EQ(m_Invite.GetShownTable(), 2) << "nothing valid: the shown one stays";
    EXPECT_EQ(m_Boxes, std::vector<std::string>{"已经没有未查看的邀请消息了！"});
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Window(), IDC_INVITE_NEXT)));

    // A fresh entry makes the button usable again after the empty queue had disabled it.
    ASSERT_TRUE(m_Invite.AddInvite(Inviter(14, 1)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Window(), IDC_INVITE_NEXT)));
}

TEST_F(InviteTest, JoinClicksTheFreeChairOfTheShownTableAsAMirrorDoes) {
    ASSERT_TRUE(m_Invite.AddInvite(Inviter(11, 2)));
    Click(IDC_INVITE_JOIN);
    ASSERT_EQ(m_Handle.m_Reports.size(), 1u);
    // The inviter holds chair 0 of table 2, so the click has to land on chair 1.
    EXPECT_EQ(m_Handle.m_Reports[0], test::tables::CRecordingHandle::Report('c', 2, 1, TRUE));
    EXPECT_NE(Window(), nullptr) << "the window stays";
}

TEST_F(InviteTest, TheModeMenuMarksTheModeAndSetsTheChosenOne) {
    ASSERT_TRUE(m_Invite.AddInvite(Inviter(11, 2)));
    std::vector<UINT> checked;
    // Stands in for the person at the menu: it notes which items carry the check mark, then picks
    // the friends item.
    platform::SetMenuResponder([&](const platform::MenuRequest& request) {
        for (const auto& item : request.items) {
            if (item.flags & MF_CHECKED) {
                checked.push_back(item.id);
            }
        }
        return IDM_INVITE_FRIENDS;
    });
    Click(IDC_INVITE_MODE);
    // Pending messages are handled before the checks, so a choice that arrives as a posted command
    // counts as well.
    test::PumpPending();
    EXPECT_EQ(checked, std::vector<UINT>{IDM_INVITE_ALL});
    EXPECT_EQ(g_RoomOptions.cbInviteMode, 1);
}

TEST_F(InviteTest, TheCountdownShowsTwentyTwiceThenDownToOneAndCloses) {
    platform::ManualClock clock;
    // The test clock has to be installed before AddInvite, which opens the window and begins its
    // countdown.
    platform::ScopedClock installed(clock);
    ASSERT_TRUE(m_Invite.AddInvite(Inviter(11, 2)));
    std::vector<std::string> captions{Text(Window(), IDCANCEL)};
    // The limit is exactly 21 ticks: a window that closes later fails the check below, and one
    // that closes earlier leaves captions missing.
    for (int tick = 0; tick < 21 && Window() != nullptr; ++tick) {
        clock.Advance(1000);
        test::PumpPending();
        if (Window() != nullptr) {
            captions.push_back(Text(Window(), IDCANCEL));
        }
    }
    // The first 20 is the caption at opening and the loop adds 20 down to 1, so 21 captions are
    // expected: one before any tick and one after each of the first 20.
    std::vector<std::string> expected{"关闭(20)"};
    for (int n = 20; n >= 1; --n) {
        expected.push_back("关闭(" + std::to_string(n) + ")");
    }
    EXPECT_EQ(captions, expected);
    EXPECT_EQ(Window(), nullptr) << "closed on the 21st tick";
    EXPECT_EQ(m_Invite.GetQueueSize(), 0u);
    EXPECT_EQ(m_Invite.GetMirror(), nullptr);
}

} // namespace
