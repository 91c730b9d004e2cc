// The game search: the initials of GBK names as a table, the drop-down's rows and keys, and the
// lobby view's search box listing the tree's kinds and selecting the chosen one.

#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/logon/DlgFindGame.h"
#include "lobby/logon/GameNameMatch.h"
#include "lobby/logon/GameTreeTypes.h"
#include "lobby/logon/PlaceFormView.h"
#include "platform/controls/EditTypes.h"
#include "platform/display/Display.h"
#include "platform/user/User.h"
#include "tests/lobby/logon/GameTreeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Digits and ASCII letters pass through unchanged, so only the Chinese characters are turned into
// lower-case initials. The last name has 16 characters, and the initial of its sixteenth is
// dropped.
TEST(GameNameMatch, InitialsOfGbkNames) {
    const struct {
        const char* name;
        const char* initials;
    } cases[] = {
        {"象棋", "xq"},
        {"中国 象棋", "zgxq"},      // the space adds nothing
        {"斗地主2-ABC", "ddz2ABC"}, // '-' lies below '0'
        {"阿八擦", "abc"},          // the first codes of a, b and c
        {"座", "z"},                // the last code of the table
        {"象\xC6", "x"},            // a lead byte without its second byte ends them
        {"象\x81\x40棋", "x"},      // a character outside the table ends them
        {"一二三四五六七八九十一二三四五六", "yesswlqbjsyessw"}, // 15 at most
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameNameInitials(c.name), c.initials) << c.name;
    }
}

// A text matches if it occurs in the name or in its initials: "gx" lies inside "zgxq". The bytes
// FA CF do occur in 中国象棋, but across two characters, so a plain byte search would wrongly find
// them.
TEST(GameNameMatch, NamesAndInitialsMatchCaseSensitivelyAtWholeCharacters) {
    const struct {
        const char* name;
        const char* text;
        int match;
    } cases[] = {
        {"中国象棋", "象棋", 1}, {"中国象棋", "xq", 1}, {"中国象棋", "XQ", 0},       {"中国 象棋", "gx", 1},
        {"中国象棋", "围棋", 0}, {"Poker", "ok", 1},    {"中国象棋", "\xFA\xCF", 0}, // 国's trail, 象's lead
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchGameName(c.name, c.text), c.match) << c.name << " / " << c.text;
    }
}

// Keeps the chosen IDs in order, so a test can tell no choice, one choice and repeated choices
// apart.
class RecordingSink : public IFindGameSink {
public:
    std::vector<DWORD> chosen;
    void OnFindGameSelect(DWORD kindID) override { chosen.push_back(kindID); }
};

class FindGameListTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        ASSERT_TRUE(
            m_Owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
        ASSERT_TRUE(m_List.CreateDropDown(&m_Owner));
        m_List.ShowWindow(SW_SHOWNOACTIVATE);
    }
    // The list goes before its owner window, the reverse of the order in SetUp.
    void TearDown() override {
        m_List.DestroyWindow();
        m_Owner.DestroyWindow();
    }
    // Row i gets kind ID 100 + i, so a chosen ID tells its row. Slots beyond count are filled as
    // well but not counted; count must not exceed FIND_GAME_MAX_ITEMS.
    void Fill(int count) {
        tagFindGameItem items[FIND_GAME_MAX_ITEMS]{};
        for (int i = 0; i < FIND_GAME_MAX_ITEMS; ++i) {
            items[i].dwKindID = static_cast<DWORD>(100 + i);
        }
        m_List.SetItems(items, count);
    }
    SIZE Size() {
        RECT rect{};
        m_List.GetWindowRect(&rect);
        return SIZE{rect.right - rect.left, rect.bottom - rect.top};
    }

    CWnd m_Owner;
    RecordingSink m_Sink;
    // Declared after m_Sink, so it is destroyed first and its sink pointer stays valid for its
    // whole life.
    CDlgFindGame m_List{&m_Sink};
};

// Selection -1 means no row. With three rows the keys stop at both ends instead of wrapping round.
TEST_F(FindGameListTest, TheWindowFitsTheRowsAndTheKeysMoveWithinThem) {
    Fill(3);
    EXPECT_EQ(Size().cx, 250);
    EXPECT_EQ(Size().cy, 100);
    m_List.SelectPrevious();
    EXPECT_EQ(m_List.GetSelection(), -1) << "Up on a fresh list does nothing";
    m_List.SelectNext();
    EXPECT_EQ(m_List.GetSelection(), 0);
    // From row 0 these three steps go to 1, to 2 and then stay at 2, the last row.
    m_List.SelectNext();
    m_List.SelectNext();
    m_List.SelectNext();
    EXPECT_EQ(m_List.GetSelection(), 2);
    m_List.SelectPrevious();
    EXPECT_EQ(m_List.GetSelection(), 1);
    // Emptying the list drops the selection, which was on row 1, and still leaves a window 40
    // high.
    Fill(0);
    EXPECT_EQ(Size().cy, 40);
    EXPECT_EQ(m_List.GetSelection(), -1);
}

// Confirming without a selection must not reach the sink, yet it closes the list, which is why the
// list is shown again before the mouse messages.
TEST_F(FindGameListTest, EnterWithoutASelectionOnlyHidesAndAClickChoosesItsRow) {
    Fill(2);
    m_List.ConfirmSelection();
    EXPECT_TRUE(m_Sink.chosen.empty());
    EXPECT_FALSE(m_List.IsWindowVisible());
    m_List.ShowWindow(SW_SHOWNOACTIVATE);
    m_List.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 30)); // row 1
    EXPECT_EQ(m_List.GetSelection(), 1);
    m_List.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 90)); // below the rows
    EXPECT_EQ(m_List.GetSelection(), -1);
    // The move before this cleared the selection, so the click has to find row 0, kind 100, from
    // its own position.
    m_List.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
    EXPECT_EQ(m_Sink.chosen, std::vector<DWORD>{100});
    EXPECT_FALSE(m_List.IsWindowVisible());
}

// Feeds a real view through its link, so the tests cover the whole way from a server reply over
// the tree to the search box. The lists are delivered before any test touches the box.
class FindGameViewTest : public test::lobby::LobbyFixture {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        ASSERT_TRUE(
            m_Parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 600, nullptr, nullptr));
        ASSERT_TRUE(m_View.CreateView(&m_Parent));
        m_View.ShowWindow(SW_SHOW);
        m_View.SetWindowPos(nullptr, 0, 0, 1000, 600, SWP_NOZORDER | SWP_NOACTIVATE);
        std::vector<CMD_LS_TypeItem> types{{1, "棋类"}, {2, "牌类"}};
        Deliver(LS_SUB_LIST_TYPE, types);
        std::vector<CMD_LS_KindItem> kinds{test::lobby::Kind(1, 11, "中国象棋"),
                                           test::lobby::Kind(1, 12, "围棋"),
                                           test::lobby::Kind(2, 21, "斗地主")};
        // Adds kinds 30 to 46. With kind 11 that makes 18 names containing 象棋, more than the 15
        // rows the list takes.
        for (DWORD n = 0; n < 17; ++n) {
            kinds.push_back(test::lobby::Kind(2, 30 + n, ("象棋变体" + std::to_string(n)).c_str()));
        }
        Deliver(LS_SUB_LIST_KIND, kinds, 1);
        m_Search = ::GetDlgItem(m_View.GetSafeHwnd(), IDC_PLACE_SEARCH);
        ASSERT_NE(m_Search, nullptr);
    }
    void TearDown() override {
        m_View.DestroyWindow();
        m_Parent.DestroyWindow();
    }
    // Packs the command as the link reads it: main in the low byte, sub in bits 8 to 15, flag from
    // bit 16. Sub 2 with flag 1 adds 0x10200 to main. The byte size of all records must fit a
    // WORD, or the cast cuts it.
    template <class Record> void Deliver(BYTE sub, const std::vector<Record>& records, BYTE flag = 0) {
        const DWORD command = LS_MAIN_SERVER_LIST | (sub << 8) | (DWORD(flag) << 16);
        m_View.GetLink().OnSocketRead(command, records.data(),
                                      static_cast<WORD>(records.size() * sizeof(Record)),
                                      &m_View.GetSocketLine());
    }
    // Replaces the whole text at once; the tests rely on the list following this change without
    // key messages.
    void Type(const char* text) { ::SetWindowText(m_Search, text); }
    std::string BoxText() {
        char text[64]{};
        ::GetWindowText(m_Search, text, sizeof text);
        return text;
    }
    // Returns TRUE when the view took the key itself, FALSE when it would go on to the focused
    // window.
    BOOL Key(UINT key) {
        MSG msg{m_Search, WM_KEYDOWN, key, 0, 0, {}};
        return static_cast<CWnd&>(m_View).PreTranslateMessage(&msg); // as the message loop calls it
    }
    // The drop-down exists only once the search box has had the focus; before that this would
    // dereference null.
    CDlgFindGame& List() { return *m_View.GetFindGameList(); }

    CWnd m_Parent;
    CPlaceFormView m_View;
    HWND m_Search = nullptr;
};

// The steps build on each other: the focus creates the list, each new text refills it, and the
// last part chooses from what "xq" left there.
TEST_F(FindGameViewTest, TheBoxListsMatchingKindsAndEnterSelectsTheChosenOneInTheTree) {
    EXPECT_EQ(BoxText(), "查找游戏...");
    EXPECT_EQ(Key(VK_DOWN), FALSE) << "no drop-down yet";
    ::SetFocus(m_Search);
    ASSERT_NE(m_View.GetFindGameList(), nullptr);
    EXPECT_EQ(BoxText(), "") << "the hint goes";
    EXPECT_TRUE(List().IsWindowVisible());
    Type("dd");
    ASSERT_EQ(List().GetItemCount(), 1);
    EXPECT_STREQ(List().GetItem(0).szName, "斗地主");
    Type("DD");
    EXPECT_EQ(List().GetItemCount(), 0) << "initials are lower-case";
    Type("象棋");
    EXPECT_EQ(List().GetItemCount(), 15) << "the first 15 in tree order";
    EXPECT_EQ(List().GetItem(0).dwKindID, 11u);
    // Row 0 is kind 11 and rows 1 to 14 are kinds 30 to 43, so 44 to 46 are cut off.
    EXPECT_EQ(List().GetItem(14).dwKindID, 43u);

    // Matches by initials this time. Down goes from no selection to row 0, kind 11, and Enter
    // confirms it, which also moves the focus to the tree.
    Type("xq");
    EXPECT_TRUE(Key(VK_DOWN));
    EXPECT_TRUE(Key(VK_RETURN));
    EXPECT_FALSE(List().IsWindowVisible());
    CTreeKind* kind = m_View.GetTree().FindKind(11);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(m_View.GetTree().GetSelectedItem(), kind->m_hItem);
    EXPECT_EQ(::GetFocus(), m_View.GetTree().GetSafeHwnd());
}

// Hiding the list does not destroy it, so List() stays valid throughout.
TEST_F(FindGameViewTest, EscHidesAnEmptiedBoxGetsItsHintBackAndAMoveOfTheWindowHidesTheList) {
    ::SetFocus(m_Search);
    Type("wq");
    EXPECT_TRUE(Key(VK_ESCAPE));
    EXPECT_FALSE(List().IsWindowVisible());
    // An empty text matches nothing but still shows the list, with no rows.
    Type("");
    EXPECT_TRUE(List().IsWindowVisible()) << "typing shows it again";
    EXPECT_EQ(List().GetItemCount(), 0);
    m_View.HideFindGameList();
    EXPECT_FALSE(List().IsWindowVisible());
    ::SetFocus(m_View.GetTree().GetSafeHwnd());
    // The hint returns when the focus leaves the box, which was emptied above.
    EXPECT_EQ(BoxText(), "查找游戏...");
}

} // namespace
