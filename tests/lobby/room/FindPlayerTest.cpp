// The find-player window of a ready room against the test room server: searches by name and id,
// the refusal of an empty search, the offer of the service-wide search, and the live result list.

#include "lobby/logon/GlobalFindResult.h"
#include "lobby/logon/GlobalFindUser.h"
#include "lobby/room/DlgFindPlayer.h"
#include "lobby/room/RoomUserMenu.h"
#include "platform/controls/ButtonTypes.h"
#include "tests/lobby/room/RoomWindowFixture.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using test::link::PumpUntil;

// Each test starts with a ready room and its find window open, which SetUp reaches through the
// same menu command a person uses. Find fills the window's fields and presses OK, and Rows reads
// back what the result list holds, so a test can also call Rows alone to watch the list change
// after a search. Both go through m_pFind, which stays set even when the window behind it has
// closed.
class FindPlayerTest : public test::room::RoomWindowFixture {
protected:
    void SetUp() override {
        RoomWindowFixture::SetUp();
        Open();
        ASSERT_TRUE(PumpUntil([&] { return m_pRoom->GetState() == ROOM_STATE_READY; }));
        // SendMessage returns only after the command is handled, so the window can be fetched on
        // the next line.
        m_pRoom->SendMessage(WM_COMMAND, IDM_FIND_PLAYER, 0);
        m_pFind = m_pRoom->GetUserCommands().GetFindPlayerWindow();
        ASSERT_NE(m_pFind, nullptr);
        ASSERT_NE(m_pFind->GetSafeHwnd(), nullptr);
    }
    // Runs one search and returns the ids listed after it. m_Boxes is emptied just before OK, so
    // afterwards it holds the messages of this search alone.
    std::set<DWORD> Find(const std::string& name, const std::string& id, bool friendsOnly = false) {
        m_pFind->SetDlgItemText(IDC_FIND_PLAYER_NAME, name.c_str());
        m_pFind->SetDlgItemText(IDC_FIND_PLAYER_ID, id.c_str());
        m_pFind->CheckDlgButton(IDC_FIND_PLAYER_FRIENDS, friendsOnly ? BST_CHECKED : BST_UNCHECKED);
        m_Boxes.clear();
        m_pFind->SendMessage(WM_COMMAND, IDOK, 0);
        return Rows();
    }
    std::set<DWORD> Rows() {
        std::set<DWORD> ids;
        // A search that goes on to the service-wide one closes the window, and then there is no
        // list to read.
        if (m_pFind->GetSafeHwnd() == nullptr) {
            return ids;
        }
        CRoomUserListCtrl& list = m_pFind->GetResultList();
        for (int row = 0; row < list.GetItemCount(); ++row) {
            ids.insert(list.GetUserAt(row)->m_dwUserID);
        }
        return ids;
    }

    CDlgFindPlayer* m_pFind = nullptr;
};

// The top-level window with this caption that the test's thread shows, or null.
HWND ShownWindow(LPCSTR caption) {
    // Walks the top-level windows from the top of the Z order down and stops at the first match.
    // The buffer holds 63 bytes of caption, so a longer one would never compare equal.
    HWND found = nullptr;
    for (HWND window = ::GetTopWindow(nullptr); window != nullptr && found == nullptr;
         window = ::GetWindow(window, GW_HWNDNEXT)) {
        char text[64]{};
        ::GetWindowText(window, text, sizeof text);
        if (::IsWindowVisible(window) && std::string(text) == caption) {
            found = window;
        }
    }
    return found;
}

TEST_F(FindPlayerTest, NamesMatchAsLowerCasePartsAndIdsExactlyBothListedOnce) {
    // The blanks around the name are dropped, and the part matches 玩家1 as well as the names that
    // go on after the 1, which makes eleven players.
    EXPECT_EQ(Find("  玩家1 ", ""),
              (std::set<DWORD>{30002, 30011, 30012, 30013, 30014, 30015, 30016, 30017, 30018, 30019, 30020}));
    EXPECT_EQ(Find("ALI", ""), std::set<DWORD>{20001}) << "alice, found by upper-case letters";
    EXPECT_EQ(Find("", "30004"), std::set<DWORD>{30004});
    EXPECT_EQ(Find("玩家3", "30004"), std::set<DWORD>{30004}) << "found twice, listed once";
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(FindPlayerTest, AnEmptySearchIsRefusedAndNothingFoundOffersTheServiceSearch) {
    // 4294967296 is one more than a DWORD holds. Cut to 32 bits it would become 0, and 99999999999
    // would become 1215752191, a different player's id; both are refused like an empty field
    // instead.
    for (const char* id : {"", "4294967296", "99999999999"}) {
        Find("   ", id);
        EXPECT_EQ(m_Boxes, std::vector<std::string>{"请输入查找的用户名字或者游戏 ID 号码！"}) << id;
    }
    // With "No" the find window must stay open, so the next search can use it again.
    m_nAnswer = IDNO;
    Find("玩家1", "", true);
    EXPECT_EQ(m_Boxes,
              std::vector<std::string>{"无法在此游戏房间中找到符合条件的玩家，是否使用“Pelloran”寻找？"})
        << "strangers only";
    EXPECT_NE(m_pFind->GetSafeHwnd(), nullptr);
    // "Yes" runs the user panel's service-wide search: its input window (modal) takes a game ID,
    // the request goes to the server, and its answer fills the result window.
    HWND host = test::CreateTestWindow(0, 0, 0, 10, 10);
    bool typed = false;
    // Find does not return while the modal input window is open, so the typing is done from a
    // timer message that the modal loop delivers. Ticks before the window shows are passed on
    // unhandled.
    test::MessageLog::Instance().SetHandler(host, [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& result) {
        HWND input = m == WM_TIMER ? ShownWindow("Pelloran：") : nullptr;
        if (input == nullptr) {
            return false;
        }
        // Stopped first, so that no later tick types into the window a second time.
        KillTimer(h, 1);
        EXPECT_FALSE(m_pFind->IsWindowVisible()) << "the find window hides for the search";
        ::SetWindowText(::GetDlgItem(input, IDC_FIND_USER_GAMEID), "30004");
        ::SendMessage(input, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        typed = true;
        result = 0;
        return true;
    });
    // Must run before Find, which blocks until the handler has answered the input window.
    SetTimer(host, 1, 10, nullptr);
    m_nAnswer = IDYES;
    Find("nobody", "");
    DestroyWindow(host);
    EXPECT_TRUE(typed);
    EXPECT_EQ(m_pFind->GetSafeHwnd(), nullptr) << "the window closes for the service-wide search";
    CGlobalFindResult& found = GlobalFindResult();
    // The answer comes back from the server as a message, so the result window shows only after
    // some pumping.
    ASSERT_TRUE(PumpUntil([&] { return found.GetSafeHwnd() != nullptr && found.IsWindowVisible(); }));
    EXPECT_EQ(found.GetFoundUser().dwGameID, 30004u);
    EXPECT_STREQ(found.GetFoundUser().szName, "玩家3");
    EXPECT_EQ(found.GetRoomCount(), 1);
    // The window keeps the room's server id, never its link: it outlives the room.
    const DWORD server = m_pRoom->GetServerID();
    // Without this, the comparisons below would also hold if both ids were zero.
    EXPECT_NE(server, 0u);
    EXPECT_EQ(found.GetRoomServer(), server);
    m_pRoom.reset();
    EXPECT_EQ(found.GetRoomServer(), server);
    found.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(found.IsWindowVisible()) << "closing the result after its room went";
    found.DestroyWindow();
}

TEST_F(FindPlayerTest, AUserWhoLeavesGoesFromTheOpenResults) {
    ASSERT_EQ(Find("玩家1", "").count(30015), 1u);
    ASSERT_EQ(m_Server->Order("leave 30015"), "OK");
    // The search is not repeated: the open list itself has to drop the row once the server's
    // notice arrives.
    ASSERT_TRUE(PumpUntil([&] { return Rows().count(30015) == 0; }));
    // Ten of the eleven players that 玩家1 finds are left.
    EXPECT_EQ(Rows().size(), 10u);
}

} // namespace
