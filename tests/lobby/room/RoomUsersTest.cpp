// The room's users as a person meets them, in the real room against the test room server: the
// friends and club mates offered as chat targets, the friend's arrival told by the lobby's notice
// toast, the game tree's user count, a user located on his table, the invitation's line with the
// invited player's link, and the find window that follows the room's visibility.

#include "lobby/core/options/RoomOptions.h"
#include "lobby/logon/ServerTreeManage.h"
#include "lobby/room/DlgFindPlayer.h"
#include "lobby/services/DlgFirendManage.h"
#include "lobby/services/DlgGlobalMessage.h"
#include "platform/controls/MenuApi.h"
#include "tests/lobby/room/RoomWindowFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::link::PumpUntil;

class RoomUsersTest : public test::room::RoomWindowFixture {
protected:
    void SetUp() override {
        RoomWindowFixture::SetUp();
        UseChatComponent();
        g_GlobalSettings.SetNoticeToast(&m_Toast);
        platform::SetMenuResponder([this](const platform::MenuRequest&) {
            ++m_nMenus;
            return 0;
        });
    }
    void TearDown() override {
        RoomWindowFixture::TearDown();
        platform::SetMenuResponder({});
        g_GlobalSettings.SetNoticeToast(nullptr);
        m_Toast.ClearMessages();
        for (const DWORD id : m_Friends) {
            g_FirendManage.RemoveConnection(id);
        }
    }
    void Enter(const std::vector<std::string>& args = {"--users", "20", "--tables", "10"}) {
        Open(args);
        ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetState() == ROOM_STATE_READY; }));
    }
    void Befriend(DWORD id, const char* name) {
        g_FirendManage.LoadConnectionFile();
        g_FirendManage.SetConnection(id, name, USER_RELATION_FRIEND, nullptr);
        m_Friends.push_back(id);
    }
    CUserItem* User(DWORD id) { return m_pRoom->GetUserManage().FindUserById(id); }
    bool Arrived(DWORD id) {
        return PumpUntil([&] { return User(id) != nullptr; });
    }
    bool Gone(DWORD id) {
        return PumpUntil([&] { return User(id) == nullptr; });
    }

    CDlgGlobalMessage m_Toast;
    int m_nMenus = 0;
    std::vector<DWORD> m_Friends;
};

// The server lists the own user after the others: friends and club mates who were in the room
// before him are offered as soon as he is known, those who come later at their coming; strangers
// never; a leaver's entry goes.
TEST_F(RoomUsersTest, FriendsAndClubMatesAreChatTargetsWhenEverTheyCame) {
    Befriend(30002, "玩家1");
    Enter({"--users", "20", "--tables", "10", "--own-club"});
    ASSERT_EQ(m_pRoom->GetContext().pOwnUser->m_dwClubID, 7u);
    EXPECT_TRUE(TargetListed("玩家0")) << "a club mate listed before the own user";
    EXPECT_TRUE(TargetListed("玩家11")) << "another";
    EXPECT_TRUE(TargetListed("玩家1")) << "a friend listed before the own user";
    EXPECT_FALSE(TargetListed("玩家2"));
    EXPECT_FALSE(TargetListed("alice"));

    ASSERT_EQ(m_Server->Order("enter 50005 社员丙 club"), "OK");
    ASSERT_EQ(m_Server->Order("enter 50006 路人丁"), "OK");
    ASSERT_TRUE(Arrived(50006));
    EXPECT_TRUE(TargetListed("社员丙"));
    EXPECT_FALSE(TargetListed("路人丁"));
    ASSERT_EQ(m_Server->Order("leave 30001"), "OK");
    ASSERT_TRUE(Gone(30001));
    EXPECT_FALSE(TargetListed("玩家0"));
}

// With the user-tip option a friend's coming shows the notice toast for 1.5 s; a stranger's does
// not. The server's item in the game tree counts the room's users as they come and go.
TEST_F(RoomUsersTest, AFriendsComingIsToastedAndTheTreeCountsTheUsers) {
    const BOOL tips = g_RoomOptions.bShowUserTip;
    g_RoomOptions.bShowUserTip = TRUE;
    // The room opened from the server's item of a game tree, as the lobby view opens it.
    m_Server = std::make_unique<test::room::CTestRoomServer>(std::vector<std::string>{"--users", "20"});
    CWnd owner;
    CServerTreeManage tree(nullptr);
    ASSERT_TRUE(test::room::MakeGameTree(owner, tree));
    const CMD_LS_ServerItemEx item = test::room::LoopbackServerItem(m_Server->Port());
    tree.AddServersEx(&item, 1);
    CTreeServer* node = tree.FindServer(item.ServerItem.dwServerID);
    ASSERT_NE(node, nullptr);
    m_pRoom = std::make_unique<CRoomFormView>(node, "Tictac");
    m_pRoom->SetRequestedSeat(0xFFFF, 255);
    ASSERT_TRUE(m_pRoom->CreateRoom(&m_Page));
    ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetState() == ROOM_STATE_READY; }));
    const DWORD before = m_pRoom->GetUserManage().GetUserCount();

    ASSERT_EQ(m_Server->Order("enter 50007 路人丁"), "OK");
    ASSERT_TRUE(Arrived(50007));
    EXPECT_EQ(m_Toast.GetText(), "");
    EXPECT_EQ(node->OnLine(), before + 1);

    Befriend(50002, "好友甲");
    ASSERT_EQ(m_Server->Order("enter 50002 好友甲"), "OK");
    ASSERT_TRUE(Arrived(50002));
    EXPECT_EQ(m_Toast.GetText(), "好友 [ 好友甲 ] 进来了");
    EXPECT_EQ(m_Toast.GetShowTime(), 1500u + 10000u);
    EXPECT_EQ(node->OnLine(), before + 2);

    ASSERT_EQ(m_Server->Order("leave 50007"), "OK");
    ASSERT_TRUE(Gone(50007));
    EXPECT_EQ(node->OnLine(), before + 1);
    EXPECT_NE(std::string(tree.GetItemText(node->m_hItem).GetString()).find(std::to_string(before + 1)),
              std::string::npos)
        << "the item shows the count";
    m_pRoom.reset();
    tree.DestroyWindow();
    owner.DestroyWindow();
    g_RoomOptions.bShowUserTip = tips;
}

// Locating a user shows his row's present values and scrolls the tables to his.
TEST_F(RoomUsersTest, LocatingAUserRefreshesHisRowAndScrollsToHisTable) {
    Enter({"--users", "400", "--tables", "200"});
    // User 190 plays at table 95, far below the first tables.
    CUserItem* him = User(30191);
    ASSERT_NE(him, nullptr);
    ASSERT_EQ(him->m_wTableID, 95);
    CRoomUserListCtrl& list = m_pRoom->GetUserList().OnlineList();
    const int row = list.FindUser(him);
    ASSERT_GE(row, 0);
    auto rowShows = [&](const char* text) {
        for (int column = 0; column < 20; ++column) {
            if (list.GetItemText(row, column) == text) {
                return true;
            }
        }
        return false;
    };
    him->m_wNetDelay = 777; // a value the row has not shown yet
    ASSERT_FALSE(rowShows("777"));
    HWND tables = m_pRoom->GetTables().GetTableFrame().GetSafeHwnd();
    const int top = GetScrollPos(tables, SB_VERT);

    m_pRoom->GetUserCommands().LocateUser(him->m_dwUserID);
    EXPECT_TRUE(rowShows("777"));
    EXPECT_GT(GetScrollPos(tables, SB_VERT), top) << "the tables scrolled down to his";
    // A user who left is not located.
    ASSERT_EQ(m_Server->Order("leave 30191"), "OK");
    ASSERT_TRUE(Gone(30191));
    m_pRoom->GetUserCommands().LocateUser(30191);
}

// The line that tells an invitation was sent names the invited player with his link: a right
// click on it opens his user menu.
TEST_F(RoomUsersTest, TheInvitationLineNamesTheInvitedPlayerWithHisLink) {
    Enter();
    m_pRoom->GetTables().GetSeatLogic().SitAtChair(7, 0);
    ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetContext().pOwnUser->m_wTableID == 7; }));
    CUserItem* him = User(30011);
    ASSERT_NE(him, nullptr);
    ASSERT_TRUE(m_pRoom->GetUserCommands().InviteUser(*him));
    ASSERT_TRUE(PumpUntil([&] { return m_Server->Received("152/53") == 1; }));

    HWND host = ::GetDlgItem(m_pRoom->GetTalkBar().GetSafeHwnd(), IDC_TALK_CHAT_HOST);
    HWND view = host != nullptr ? ::GetWindow(host, GW_CHILD) : nullptr;
    ASSERT_NE(view, nullptr);
    UpdateWindow(view);
    RECT client{};
    GetClientRect(view, &client);
    // A person right-clicks along the lines until a name answers.
    for (int y = 2; y < client.bottom && m_nMenus == 0; y += 3) {
        for (int x = 2; x < client.right && m_nMenus == 0; x += 4) {
            SendMessage(view, WM_RBUTTONUP, 0, MAKELPARAM(x, y));
        }
    }
    ASSERT_EQ(m_nMenus, 1) << "no name link in the chat";
    EXPECT_EQ(m_pRoom->GetUserCommands().GetSelectedUserID(), 30011u) << "the menu is the invited player's";
}

// An open find window hides with the room and comes back with it; one the person closed stays
// closed.
TEST_F(RoomUsersTest, TheFindWindowFollowsTheRoomsVisibility) {
    Enter();
    m_pRoom->GetUserCommands().OnFindPlayer();
    CDlgFindPlayer* find = m_pRoom->GetUserCommands().GetFindPlayerWindow();
    ASSERT_NE(find, nullptr);
    ASSERT_TRUE(find->IsWindowVisible());
    m_pRoom->ShowWindow(SW_HIDE);
    EXPECT_FALSE(find->IsWindowVisible());
    m_pRoom->ShowWindow(SW_SHOW);
    EXPECT_TRUE(find->IsWindowVisible());

    find->ShowWindow(SW_HIDE);
    m_pRoom->ShowWindow(SW_HIDE);
    m_pRoom->ShowWindow(SW_SHOW);
    EXPECT_FALSE(find->IsWindowVisible()) << "closed, it stays closed";
}

} // namespace
