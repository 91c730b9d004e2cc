// The user menu and its commands in a ready room against the test room server: the items as the
// menu responder sees them, and what choosing them sends, shows and stores.

#include "lobby/room/RoomUserMenu.h"
#include "lobby/services/DlgSafeBox.h"
#include "lobby/services/DlgTransfer.h"
#include "platform/controls/MenuApi.h"
#include "tests/lobby/room/RoomWindowFixture.h"
#include "tests/platform/ipc/IpcHex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using test::link::PumpUntil;

// The rate is the first count as a percentage of the second, rounded to two decimals: 4 of 7 is
// 57.142…, printed as 57.14%. Zero games must give 0.00% rather than a division by zero, and 1 in
// 100000 is 0.001%, too small to show.
TEST(UserRateTest, RatesPrintTwoDecimalsAndZeroBelowOneGameOrAHundredth) {
    EXPECT_EQ(FormatUserRate(3, 4), "75.00%");
    EXPECT_EQ(FormatUserRate(4, 7), "57.14%");
    EXPECT_EQ(FormatUserRate(0, 0), "0.00%");
    EXPECT_EQ(FormatUserRate(1, 100000), "0.00%");
}

// Replaces the person at the popup menu with a responder: each menu shown is copied into m_Items
// and answered with m_nChoice, so a test can both inspect the items and run a command.
class RoomUserMenuTest : public test::room::RoomWindowFixture {
protected:
    void SetUp() override {
        RoomWindowFixture::SetUp();
        // Set before any menu can open. The lambda captures this, so TearDown has to remove it
        // before the fixture goes.
        platform::SetMenuResponder([this](const platform::MenuRequest& request) {
            m_Items.clear();
            for (const auto& item : request.items) {
                m_Items.push_back(item);
            }
            ++m_nMenus;
            return m_nChoice;
        });
        Open();
        ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetState() == ROOM_STATE_READY; }));
    }
    void TearDown() override {
        platform::SetMenuResponder({});
        RoomWindowFixture::TearDown();
    }
    CUserItem& User(DWORD id) {
        CUserItem* user = m_pRoom->GetUserManage().FindUserById(id);
        EXPECT_NE(user, nullptr) << id;
        return *user;
    }
    // Shows the menu for the user and chooses `choice` (0: none), then lets the command arrive.
    void Menu(DWORD id, UINT choice = 0) {
        // The responder reads the choice while the menu is being shown, so it must be stored
        // first.
        m_nChoice = choice;
        m_pRoom->GetUserCommands().ShowUserMenuById(id, 0, 10, 10);
        // The condition never holds, so this pumps messages for the whole limit; nothing needs to
        // arrive for the call to end.
        test::link::PumpUntil([] { return false; }, 50);
    }
    // Matches the whole text and gives null if there is none. The pointer leads into m_Items, so
    // it is good only until the next menu refills the vector.
    const platform::MenuRequest::Item* Find(const std::string& text) const {
        const auto found =
            std::find_if(m_Items.begin(), m_Items.end(), [&](const auto& i) { return i.text == text; });
        return found != m_Items.end() ? &*found : nullptr;
    }
    // Keeps menu order, so comparing with a full list checks order and absence as well as
    // presence. Entries left out here can still be checked by text through Find.
    std::vector<UINT> Ids() const {
        std::vector<UINT> ids;
        for (const auto& item : m_Items) {
            if (item.id != 0 && item.id != IDM_USER_INFO_LINE) {
                ids.push_back(item.id);
            }
        }
        return ids;
    }
    void SitOwnAt(WORD table) {
        m_pRoom->GetTables().GetSeatLogic().SitAtChair(table, 0);
        // The seat is taken only once the own user's table has changed, so later steps may rely on
        // it.
        ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetContext().pOwnUser->m_wTableID == table; }));
    }

    std::vector<platform::MenuRequest::Item> m_Items;
    // Tells a menu that never opened from one that did, since m_Items keeps the items of the last
    // menu shown.
    int m_nMenus = 0;
    UINT m_nChoice = 0;
};

TEST_F(RoomUserMenuTest, TheOwnUsersMenuOffersSearchAndRelationsButNoChatSitOrMarks) {
    Menu(kOwnID);
    EXPECT_EQ(Ids(), (std::vector<UINT>{IDM_USE_PROP, IDM_COPY_NAME, IDM_LOCATE_USER, IDM_BECOME_MEMBER,
                                        IDM_FIND_PLAYER, IDM_VOIP_PHONE, IDM_USER_INFO, IDM_RELATIONS}));
    ASSERT_NE(Find("复制用户名：alice"), nullptr);
    EXPECT_NE(Find("查看他的位置")->flags & MF_GRAYED, 0u) << "he has no table";
    // The two rates have different bases: wins count against wins plus losses, 40 / 60 = 66.67%,
    // while flees count against all games, 1 / 65 = 1.54%.
    EXPECT_NE(Find("胜率：66.67%  逃跑率：1.54%"), nullptr) << "40 wins, 20 losses, 1 flee in 65 games";
}

TEST_F(RoomUserMenuTest, AnotherUsersMenuFollowsHerGenderStatusAndRelation) {
    CUserItem& her = User(30001); // playing at table 0
    // Written straight into the room's user, with no server message; the gender turns 他 into 她 in
    // the item texts, and the relation below decides which mark is checked.
    her.m_cbGender = 2;
    her.m_cbRelation = USER_RELATION_FRIEND;
    Menu(30001);
    EXPECT_EQ(Ids(), (std::vector<UINT>{IDM_SEND_PRIVATE, IDM_USE_PROP, IDM_COPY_NAME, IDM_CHAT_WITH,
                                        IDM_LOCATE_USER, IDM_LOOK_ON_USER, IDM_USER_CLUB, IDM_VOIP_INVITE,
                                        IDM_TRANSFER_TO, IDM_USER_INFO, IDM_SET_FRIEND, IDM_SET_DISLIKED}));
    EXPECT_NE(Find("旁观她游戏"), nullptr);
    EXPECT_EQ(Find("查看她的位置")->flags & MF_GRAYED, 0u);
    EXPECT_NE(Find("所属社团：俱乐部"), nullptr);
    // Table numbers are shown counting from one, so table 0 reads as 1.
    EXPECT_NE(Find("坐在 [ 1 ] 号游戏桌"), nullptr);
    EXPECT_NE(Find("设为 [ 喜爱 ] 玩家")->flags & MF_CHECKED, 0u);
    EXPECT_EQ(Find("设为 [ 厌恶 ] 玩家")->flags & MF_CHECKED, 0u);
    // The selected user is remembered even though no command was chosen.
    EXPECT_EQ(m_pRoom->GetUserCommands().GetSelectedUserID(), 30001u);

    // Once the own user sits, a free player can be invited and sat with; one at a full table not.
    SitOwnAt(7);
    Menu(30011);
    EXPECT_NE(Find("邀请他加入游戏"), nullptr);
    EXPECT_EQ(Find("与他坐到同一游戏桌"), nullptr) << "he has no table";
    // The item says only that he sits at a table, not that a chair is free; a full table is
    // refused when the item is chosen.
    Menu(30003);
    EXPECT_NE(Find("与他坐到同一游戏桌"), nullptr);
}

TEST_F(RoomUserMenuTest, InvitingFromTheMenuSendsHisKeyAndSaysSo) {
    SitOwnAt(7);
    const CUserItem& him = User(30011);
    Menu(30011, IDM_INVITE_USER);
    std::string payload;
    ASSERT_TRUE(PumpUntil([&] { return m_Server->Received("152/53", &payload) == 1; }));
    // Eight hex digits for the four key bytes, plus the terminator.
    char expected[9];
    const DWORD key = him.GetUserKey();
    // The key travels lowest byte first: 0x12345678 would be expected as 78563412.
    std::snprintf(expected, sizeof(expected), "%02x%02x%02x%02x", key & 0xFF, (key >> 8) & 0xFF,
                  (key >> 16) & 0xFF, key >> 24);
    EXPECT_EQ(payload, expected);
    ASSERT_FALSE(m_pRoom->GetUserCommands().GetChatNotices().empty());
    EXPECT_EQ(m_pRoom->GetUserCommands().GetChatNotices().back(), "已经成功发送邀请&nbsp玩家10&nbsp的请求。");
}

TEST_F(RoomUserMenuTest, SittingWithAPlayerAtAFullTableIsRefusedWithItsNumber) {
    Menu(30003, IDM_SIT_WITH_USER); // table 1, both chairs taken
    ASSERT_FALSE(m_Boxes.empty());
    EXPECT_EQ(m_Boxes.back(), "[ 2 ] 号游戏桌已经被占满了！");
    // The refusal is made on the client: no sit request reaches the server, though Menu has pumped
    // messages since the choice.
    EXPECT_EQ(m_Server->Received("152/50"), 0);
}

TEST_F(RoomUserMenuTest, MarksToggleInTheStoreAndAGoneUserGetsNoMenu) {
    // The marks go to the context's store, so the recording one must be in place before the first
    // choice.
    m_pRoom->GetContext().pConnectionManage = &m_Store;
    Menu(30011, IDM_SET_FRIEND);
    EXPECT_EQ(User(30011).m_cbRelation, USER_RELATION_FRIEND);
    Menu(30011, IDM_SET_FRIEND);
    Menu(30011, IDM_SET_DISLIKED);
    // Choosing friend stores 1, choosing it again clears the mark to 0, and disliked then stores
    // 2.
    EXPECT_EQ(m_Store.m_Calls, (std::vector<std::string>{"玩家10=1", "玩家10=0", "玩家10=2"}));
    EXPECT_EQ(User(30011).m_cbRelation, USER_RELATION_DISLIKED);

    ASSERT_EQ(m_Server->Order("leave 30011"), "OK");
    // The order's OK does not mean the room has handled the departure, so wait until the user is
    // gone from its list.
    ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetUserManage().FindUserById(30011) == nullptr; }));
    const int menus = m_nMenus;
    Menu(30011);
    EXPECT_EQ(m_nMenus, menus);
    EXPECT_EQ(m_pRoom->GetUserCommands().GetChatNotices().back(), "此用户已经离开房间了 ");
}

TEST_F(RoomUserMenuTest, ListActionsOpenTheMenuAndOthersDoNothing) {
    CUserItem& him = User(30011);
    m_pRoom->GetUserCommands().OnUserListAction(him, 2);
    // The count is checked with no pumping in between, so the menu must open within the call
    // itself.
    EXPECT_EQ(m_nMenus, 1);
    m_pRoom->GetUserCommands().OnUserListAction(him, 4);
    m_pRoom->GetUserCommands().OnUserListAction(him, 6);
    EXPECT_EQ(m_nMenus, 1);
}

// 复制用户名 puts the name on the clipboard and pastes it into the chat line being typed.
TEST_F(RoomUserMenuTest, CopyingANamePastesItIntoTheChatLine) {
    CWnd* input = m_pRoom->GetTalkBar().GetInputWindow();
    // Emptied first, so that the final text can only be the pasted name.
    input->SetWindowText("");
    Menu(30011, IDM_COPY_NAME);
    char typed[64]{};
    input->GetWindowText(typed, sizeof(typed));
    EXPECT_STREQ(typed, "玩家10");
}

// In a room whose server allows no bank, the coin windows say so with the question icon and do not
// open.
TEST_F(RoomUserMenuTest, ARoomWithoutTheBankRefusesTheCoinWindows) {
    // SetUp has already opened a room with the default server; it is released before another is
    // opened with different arguments.
    m_pRoom.reset();
    Open({"--users", "4", "--tables", "4", "--no-bank"});
    ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetState() == ROOM_STATE_READY; }));
    m_pRoom->GetServices().ShowTransfer();
    m_pRoom->GetServices().ShowSafeBox();
    // Comparing the whole list also proves that each refusal shows one box and that opening the
    // room showed none.
    EXPECT_EQ(m_Boxes, (std::vector<std::string>{"本游戏房间不支持金币转账", "本游戏房间不支持保险柜操作"}));
    EXPECT_EQ(m_pRoom->GetServices().GetTransfer(), nullptr);
    EXPECT_EQ(m_pRoom->GetServices().GetSafeBox(), nullptr);
}

// Closing the room takes its coin windows and its own gold table with it.
TEST_F(RoomUserMenuTest, ClosingTheRoomTakesItsCoinWindowsAndItsGoldTable) {
    std::vector<unsigned char> owner{'a', 'l', 'i', 'c', 'e'};
    // The name fills a fixed 32-byte field, padded with zeros.
    owner.resize(32, 0);
    // The table number goes low byte first, so 0200 is table 2, the value awaited below. The
    // owner's name is the own user's, which makes the table his.
    ASSERT_EQ(m_Server->Order("send 153 4 0200" + test::ipc::Hex(owner) + "01"), "OK");
    ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetTables().GetOwnGoldTable() == 2; }));
    m_pRoom->GetServices().ShowTransfer();
    m_pRoom->GetServices().ShowSafeBox();
    ASSERT_NE(m_pRoom->GetServices().GetTransfer(), nullptr);
    ASSERT_NE(m_pRoom->GetServices().GetSafeBox(), nullptr);
    // The handles are kept because the getters return null after closing and could no longer show
    // whether the windows themselves were destroyed.
    const HWND windows[] = {m_pRoom->GetServices().GetTransfer()->GetSafeHwnd(),
                            m_pRoom->GetServices().GetSafeBox()->GetSafeHwnd()};
    // Without these checks a null handle would pass the IsWindow tests below without proving
    // anything.
    ASSERT_NE(windows[0], nullptr);
    ASSERT_NE(windows[1], nullptr);

    ASSERT_EQ(m_pRoom->CloseRoom(), 1);
    EXPECT_EQ(m_pRoom->GetServices().GetTransfer(), nullptr);
    EXPECT_EQ(m_pRoom->GetServices().GetSafeBox(), nullptr);
    EXPECT_FALSE(IsWindow(windows[0]));
    EXPECT_FALSE(IsWindow(windows[1]));
    // 0xFFFF stands for no gold table.
    EXPECT_EQ(m_pRoom->GetTables().GetOwnGoldTable(), 0xFFFF);
}

} // namespace
