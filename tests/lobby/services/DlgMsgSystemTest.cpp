// The recent partners headless: the rows kept in [RecentGameUser] and read back by configparser
// (recent_rows.py), commas in names, rows of older lobbies, the menu and the clipboard.
#include "lobby/services/DlgMsgSystem.h"
#include "lobby/services/DlgMobileMessage.h"
#include "lobby/services/RecentGameUser.h"

#include "lobby/core/options/SettingsFiles.h"
#include "platform/controls/ClipboardText.h"
#include "platform/controls/MenuApi.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/sys/Path.h"
#include "tests/lobby/core/LobbyFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The time is fixed so that tests can spell out whole saved lines. The texts are copied without a
// length check, so callers keep them within the fields.
tagRecentGameUser Row(DWORD id, const char* name, const char* kind = "象棋", const char* room = "新手房") {
    tagRecentGameUser row{};
    row.dwUserID = id;
    std::strcpy(row.szName, name);
    std::strcpy(row.szKindName, kind);
    std::strcpy(row.szRoomName, room);
    std::strcpy(row.szTime, "2026-12-15 10:00:00");
    return row;
}

class DlgMsgSystemTest : public test::lobby::LobbyFixture {
protected:
    std::string IniPath() const { return platform::ResolvePath(g_SettingsFiles.GetIniPath(INI_KIND_USER)); }
    // Reads the saved file through a separate Python process, so the format is checked by another
    // parser than the one that wrote it. The first line is the key count, followed by one line for
    // each row with its Item and ItemName values joined by a bar.
    std::vector<std::string> ReadBack() const {
        test::ChildProcess reader(
            {ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tests/lobby/services/recent_rows.py", IniPath()});
        std::vector<std::string> lines;
        // An empty line ends the reading, so the script must not print one between rows.
        for (std::string line = reader.NextLine(); !line.empty(); line = reader.NextLine()) {
            lines.push_back(line);
        }
        return lines;
    }
    // Keeps the order of the rows, since most comparisons are about order as much as content.
    std::vector<DWORD> Ids(CDlgMsgSystem& window) const {
        std::vector<DWORD> ids;
        for (const tagRecentGameUser& row : window.Rows()) {
            ids.push_back(row.dwUserID);
        }
        return ids;
    }
};

TEST_F(DlgMsgSystemTest, TwentyNewestFirstOnePerGameIDSavedAsPlainRows) {
    CDlgMsgSystem window;
    // CreateOnce returns 1 when it makes the window and 0 when there already is one.
    EXPECT_EQ(1, window.CreateOnce());
    EXPECT_EQ(0, window.CreateOnce());
    // Each new row goes to the front, so after 21 additions the list runs from 21 down to 2 and
    // row 1 has dropped out.
    for (DWORD id = 1; id <= 21; ++id) {
        window.AddRecentUser(Row(id, "p"), FALSE);
    }
    // A known ID moves to the front with its new name instead of taking another place: 10, 21, 20
    // and so on down to 2, still twenty rows.
    window.AddRecentUser(Row(10, "again"), FALSE);
    ASSERT_EQ(window.Rows().size(), 20u);
    EXPECT_EQ(window.Rows()[0].dwUserID, 10u);
    EXPECT_STREQ(window.Rows()[0].szName, "again");
    EXPECT_EQ(window.Rows()[1].dwUserID, 21u);
    EXPECT_EQ(window.Rows()[19].dwUserID, 2u) << "the oldest went";
    EXPECT_EQ(window.SaveRecentUsers(), 1);

    const std::vector<std::string> lines = ReadBack();
    ASSERT_EQ(lines.size(), 21u);
    // Twenty rows with two keys each, Item and ItemName.
    EXPECT_EQ(lines[0], "keys=40");
    EXPECT_EQ(lines[1], "Item0=10,象棋,新手房,2026-12-15 10:00:00|ItemName0=again");
    EXPECT_EQ(lines[20], "Item19=2,象棋,新手房,2026-12-15 10:00:00|ItemName19=p");

    CDlgMsgSystem loaded;
    // Making the window also loads the stored rows; LoadRecentUsers is not called here. The rows
    // must have been saved before this point.
    loaded.CreateOnce();
    EXPECT_EQ(Ids(loaded), Ids(window));
}

TEST_F(DlgMsgSystemTest, CommasInNamesAreEscapedAndReadBackWhole) {
    CDlgMsgSystem window;
    window.AddRecentUser(Row(7001, "阿明", "牌,类%", "一号,二号"), FALSE);
    window.SaveRecentUsers();
    // Commas separate the fields of an Item, so a comma inside one is written as %2C and the
    // percent sign itself as %25, which keeps the decoding unambiguous. The name has a key of its
    // own.
    EXPECT_EQ(ReadBack()[1], "Item0=7001,牌%2C类%25,一号%2C二号,2026-12-15 10:00:00|ItemName0=阿明");
    CDlgMsgSystem loaded;
    // Loading works without a window, as no CreateOnce comes before it.
    loaded.LoadRecentUsers();
    ASSERT_EQ(loaded.Rows().size(), 1u);
    EXPECT_STREQ(loaded.Rows()[0].szKindName, "牌,类%");
    EXPECT_STREQ(loaded.Rows()[0].szRoomName, "一号,二号");
    EXPECT_STREQ(loaded.Rows()[0].szTime, "2026-12-15 10:00:00");
}

// A row cut to its limit ends on a whole character: never between a GBK character's two bytes
// nor inside an escape, which would read back as other text.
TEST(RecentRowsCut, AnItemIsCutAtAWholeCharacter) {
    // With limit 9 the cut would fall after "%2", so the whole escape goes and "7001,ab" is left;
    // limit 10 has room for "%2C". In the same way limit 6 would split the two-byte character at
    // offsets 5 and 6, and limit 7 keeps it. A text shorter than its limit comes back unchanged.
    const struct {
        const char* item;
        std::size_t limit;
        const char* cut;
    } cases[] = {
        {"7001,ab%2Ccd", 9, "7001,ab"}, {"7001,ab%2Ccd", 10, "7001,ab%2C"},
        {"7001,\xc5\xc6x", 6, "7001,"}, {"7001,\xc5\xc6x", 7, "7001,\xc5\xc6"},
        {"7001,ab%25", 8, "7001,ab"},   {"short", 255, "short"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recent_rows::CutItem(c.item, c.limit), c.cut) << c.item << " " << c.limit;
    }
}

// An SMS notice without an SMS host makes no window: nothing hidden stays behind.
TEST_F(DlgMsgSystemTest, WithoutAnSmsHostNoWindowIsMade) {
    g_SettingsFiles.WriteIniString(INI_KIND_SERVICE, "Service", "SmsSite", "");
    g_SettingsFiles.WriteIniString(INI_KIND_SERVICE, "Service", "WebSite", "");
    CDlgMobileMessage sms(0, nullptr);
    // Both ways of asking for the window are tried on one object, and neither may leave a handle
    // behind.
    sms.ShowShortMessage(77);
    sms.ShowFriendsList();
    EXPECT_EQ(sms.GetSafeHwnd(), nullptr);
}

// A session's first game, before anyone opened the partners tab (no window yet): the partners stored
// by the sessions before stay, under the new one, in the store and in the saved rows.
TEST_F(DlgMsgSystemTest, TheFirstGameOfASessionKeepsThePartnersStoredBeforeIt) {
    // The stream is a temporary, so it is closed and flushed at the end of this statement, before
    // the window object reads the file.
    std::ofstream(IniPath()) << "[RecentGameUser]\n"
                                "Item0=7001,象棋,新手房,2026-12-01 10:00:00\nItemName0=阿明\n"
                                "Item1=7002,五子棋,高手房,2026-12-02 11:00:00\nItemName1=小黑\n";
    CDlgMsgSystem session;
    ASSERT_EQ(session.GetSafeHwnd(), nullptr);
    // The stored rows have to be read before this one is put in front; otherwise the save below
    // would write 7003 alone and lose the other two.
    session.AddRecentUser(Row(7003, "老王"), FALSE);
    session.SaveRecentUsers();
    // The rows are numbered anew on saving: 7001 moves from Item0 to Item1 and 7002 from Item1 to
    // Item2. Three rows make six keys.
    EXPECT_EQ(ReadBack(), (std::vector<std::string>{
                              "keys=6",
                              "Item0=7003,象棋,新手房,2026-12-15 10:00:00|ItemName0=老王",
                              "Item1=7001,象棋,新手房,2026-12-01 10:00:00|ItemName1=阿明",
                              "Item2=7002,五子棋,高手房,2026-12-02 11:00:00|ItemName2=小黑",
                          }));
    // A save before any row is the stored rows again, not an empty section.
    CDlgMsgSystem next;
    next.SaveRecentUsers();
    // The count line and the three rows.
    EXPECT_EQ(ReadBack().size(), 4u);
    // The window made later shows the same three.
    ASSERT_EQ(session.CreateOnce(), 1);
    // Creating the window after the rows are already in memory must neither double them nor change
    // their order.
    EXPECT_EQ(Ids(session), (std::vector<DWORD>{7003, 7001, 7002}));
}

TEST_F(DlgMsgSystemTest, OlderRowsLoadAndIncompleteOnesAreSkipped) {
    // Rows 1 to 5 each lack one thing: a nonzero ID, a numeric ID, the time field, the name, the
    // room. Item6 is absent altogether, and Item7 must still load, so a gap in the numbers does
    // not end the reading.
    std::ofstream(IniPath()) << "[RecentGameUser]\n"
                                "Item0=7001,象棋,新手房,2026-12-01 10:00:00\nItemName0=阿明\n"
                                "Item1=0,象棋,新手房,2026-12-01 10:00:00\nItemName1=zero\n"
                                "Item2=abc,象棋,新手房,2026-12-01 10:00:00\nItemName2=nan\n"
                                "Item3=7003,象棋,新手房\nItemName3=three\n"
                                "Item4=7004,象棋,新手房,2026-12-01 10:00:00\nItemName4=\n"
                                "Item5=7005,象棋,,2026-12-01 10:00:00\nItemName5=noroom\n"
                                "Item7=7007,五子棋,高手房,2026-12-02 11:00:00\nItemName7=小黑\n";
    CDlgMsgSystem window;
    window.LoadRecentUsers();
    // The rows that remain close up, so 7007 from Item7 is at index 1.
    EXPECT_EQ(Ids(window), (std::vector<DWORD>{7001, 7007}));
    EXPECT_STREQ(window.Rows()[1].szName, "小黑");
    EXPECT_STREQ(window.Rows()[1].szKindName, "五子棋");
}

TEST_F(DlgMsgSystemTest, TheMenuCopiesTheNameAndDeletesAfterAYes) {
    CDlgMsgSystem window;
    window.CreateOnce();
    window.AddRecentUser(Row(7001, "阿明"), FALSE);
    // Added last, so this is row 0 and 7001 is row 1. Its 31 characters check that a long name
    // reaches the clipboard uncut.
    window.AddRecentUser(Row(7002, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"), FALSE);
    UINT choice = IDM_RECENT_COPY_NAME;
    std::vector<std::string> offered;
    // The responder picks the command instead of a user. It reads choice by reference, so the test
    // sets the next command before each click, and offered holds only the latest menu.
    const auto savedMenu = platform::SetMenuResponder([&](const platform::MenuRequest& menu) {
        offered.clear();
        for (const auto& item : menu.items) {
            offered.push_back(item.text);
            EXPECT_NE(item.flags & MF_OWNERDRAW, 0u) << item.text << ": drawn by the menu kit";
        }
        return choice;
    });
    int answer = IDNO;
    std::vector<std::string> asked;
    // Stands in for the user's reply in the same way; answer begins as No and is switched to Yes
    // further down.
    const auto savedBox = platform::SetMessageBoxResponder([&](const platform::MessageBoxRequest& box) {
        asked.push_back(box.text);
        return answer;
    });

    // Emptied first, so that text left from before cannot pass for the copied name.
    platform::EmptyClipboardText();
    window.OnRowRightClick(0);
    test::PumpPending();
    EXPECT_EQ(offered, (std::vector<std::string>{"加为好友", "复制用户名", "删除该记录", "删除所有记录"}));
    EXPECT_EQ(platform::GetClipboardText(), std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"));

    platform::EmptyClipboardText();
    choice = IDM_RECENT_DELETE_ALL;
    // The refused question must leave both rows in place.
    window.OnRowRightClick(1);
    test::PumpPending();
    EXPECT_EQ(asked, std::vector<std::string>{"确实要删除所有的记录吗"});
    EXPECT_EQ(window.Rows().size(), 2u) << "no keeps the rows";
    EXPECT_FALSE(platform::GetClipboardText().has_value()) << "and the clipboard";

    answer = IDYES;
    choice = IDM_RECENT_DELETE;
    // Row 1 is 7001, so 7002 remains.
    window.OnRowRightClick(1);
    test::PumpPending();
    EXPECT_EQ(Ids(window), std::vector<DWORD>{7002});
    choice = IDM_RECENT_DELETE_ALL;
    window.OnRowRightClick(0);
    test::PumpPending();
    EXPECT_TRUE(window.Rows().empty());
    // The test makes no SaveRecentUsers call after deleting, yet the file read back holds no keys.
    EXPECT_EQ(ReadBack(), std::vector<std::string>{"keys=0"}) << "an empty list after a restart";

    // The list is empty, so even index 0 is outside it. The choice is still to delete all, and a
    // menu shown here would add a fourth question to the three already asked.
    window.OnRowRightClick(0);
    test::PumpPending();
    EXPECT_EQ(asked.size(), 3u) << "a click outside the rows does nothing";
    platform::SetMenuResponder(savedMenu);
    platform::SetMessageBoxResponder(savedBox);
}

} // namespace

TEST_F(DlgMsgSystemTest, TheListScrollsWithSkinnedBarsFillingTheHostsPlace) {
    const HWND host = test::CreateTestWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 420, 160);
    CDlgMsgSystem window;
    window.CreateOnce();
    for (DWORD id = 1; id <= CDlgMsgSystem::kMaxRows; ++id) {
        // The list is filled to its limit so that the rows need more height than the 120 given
        // below.
        window.AddRecentUser(Row(id, "p"), FALSE);
    }
    ASSERT_EQ(window.AttachToView(CWnd::FromHandle(host), 2), 1);
    window.MoveToRect(RECT{0, 0, 400, 120});
    test::PumpPending();

    // The window's one child is the scroll frame holding the list, in the list's place.
    const HWND child = ::GetWindow(window.m_hWnd, GW_CHILD);
    ASSERT_NE(child, nullptr);
    // No next sibling means that the frame is the only direct child; the list sits inside the
    // frame.
    EXPECT_EQ(::GetWindow(child, GW_HWNDNEXT), nullptr);
    // FromHandlePermanent finds only objects really attached to the handle and makes no temporary
    // wrapper, so the class check that follows justifies the static_cast.
    CWnd* frameObject = CWnd::FromHandlePermanent(child);
    ASSERT_TRUE(frameObject != nullptr && frameObject->IsKindOf(RUNTIME_CLASS(CSkinScrollWnd)));
    auto& frame = static_cast<CSkinScrollWnd&>(*frameObject);
    EXPECT_EQ(::GetDlgCtrlID(frame.GetTarget()), IDC_MSG_SYSTEM_LIST);
    EXPECT_TRUE(frame.IsWindowVisible());
    RECT place{};
    frame.GetClientRect(&place);
    // The frame's client area equals the whole rectangle given to MoveToRect, so no border or
    // margin is lost.
    EXPECT_EQ(place.right, 400);
    EXPECT_EQ(place.bottom, 120);
    // Twenty rows do not fit: the skinned vertical bar stands in for the list's own.
    EXPECT_TRUE(frame.GetScrollBar(SB_VERT).IsWindowVisible());

    // Detached before the host is destroyed, because destroying a parent window destroys its
    // children too.
    window.DetachFromView();
    ::DestroyWindow(host);
}
