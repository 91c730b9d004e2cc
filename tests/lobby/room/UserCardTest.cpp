// The user card, its bar and its game page, the glory pop-up and the avatar pane, on the headless
// display: which items another user's card and the own card offer and where "个人资料" leads, the
// game page's fields over a table of users, the glory texts and bar widths, and the pane's centring.

#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/room/DlgUserInfo.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomContext.h"
#include "lobby/services/DlgAvatar.h"
#include "lobby/services/DlgGloryShow.h"
#include "platform/base/Gbk.h"
#include "platform/user/User.h"
#include "tests/support/TempFolders.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The id of the logged-on user; a user with this id gets the own card, any other id the card for
// somebody else.
constexpr DWORD kOwnID = 20001;

// Gives each test its own folders with a small CorvaneRes.ini, a logged-on user and a parent
// window. The cards and pop-ups take their addresses and glory texts from that ini through the
// global settings, so the expected strings below depend on what SetUp writes.
class UserCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Folders.Write("program/.keep", "");
        m_Folders.Write("data/CorvaneRes.ini", "[URL]\r\nUserInfo_Info_Mini=http://127.0.0.1/mini?id=\r\n"
                                               "UserInfo_Member=http://127.0.0.1/member\r\n"
                                               "[Glory-7]\r\nName=棋王\r\nUrl=http://127.0.0.1/glory/7\r\n"
                                               "TypeName=棋类\r\nDesc=下棋的高手\r\n");
        platform::CopyGbk(g_GlobalSettings.m_szProgramFolder, m_Folders.Windows("program") + "\\");
        platform::CopyGbk(g_GlobalSettings.m_szDataFolder, m_Folders.Windows("data") + "\\");
        // SetFolders takes the two global paths, so they have to be filled first.
        g_SettingsFiles.SetFolders(g_GlobalSettings.m_szProgramFolder, g_GlobalSettings.m_szDataFolder);
        g_GlobalSettings.m_LogonUser.dwUserID = kOwnID;
        m_hParent = test::CreateTestWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600);
    }
    // The globals outlive the fixture, so the user id and the paths into its temporary folders are
    // cleared for whatever runs next.
    void TearDown() override {
        DestroyWindow(m_hParent);
        g_GlobalSettings.m_LogonUser.dwUserID = 0;
        g_GlobalSettings.m_szProgramFolder[0] = 0;
        g_GlobalSettings.m_szDataFolder[0] = 0;
    }
    static CUserItem User(DWORD id, LPCSTR name) {
        CUserItem user;
        user.m_dwUserID = id;
        platform::CopyGbk(user.m_szName, name);
        return user;
    }
    static std::string Text(CWnd& window, int id) {
        char text[256]{};
        window.GetDlgItemText(id, text, sizeof(text));
        return text;
    }
    // Looks at the control's own style bit, so the answer does not depend on whether the card
    // around it is visible. A control that does not exist counts as not shown.
    static bool Shown(CWnd& window, int id) {
        CWnd* item = window.GetDlgItem(id);
        return item != nullptr && (item->GetStyle() & WS_VISIBLE) != 0;
    }
    // The texts of the bar's shown rows, with the id of each.
    static std::vector<std::string> ShownRows(CUserInfoBtnBar& bar) {
        std::vector<std::string> rows;
        for (int i = 0; i < bar.GetItemCount(); ++i) {
            if (!bar.GetItem(i).bHidden) {
                // Id and text are joined without a space, so one string checks both, as in
                // "3个人资料".
                rows.push_back(std::to_string(bar.GetItem(i).nID) + bar.GetItem(i).szText);
            }
        }
        return rows;
    }

    test::TempFolders m_Folders;
    HWND m_hParent = nullptr;
};

TEST_F(UserCardTest, AnotherUsersCardOffersGameDataAndHisProfileWhichOpensHisPage) {
    // The null pointer is the room context: this card is opened outside a room.
    CDlgUserInfo card(1, nullptr);
    ASSERT_TRUE(card.CreateCard(CWnd::FromHandle(m_hParent)));
    CUserItem other = User(30005, "对手");
    card.ShowUser(&other);
    CUserInfoBtnBar& bar = card.GetBar();
    EXPECT_EQ(ShownRows(bar), (std::vector<std::string>{"0游戏资料", "3个人资料"}));
    for (int id :
         {CDlgUserInfo::kLookOn, CDlgUserInfo::kPrivateChat, CDlgUserInfo::kMore, CDlgUserInfo::kSetFriend}) {
        EXPECT_TRUE(Shown(card, id)) << id;
    }
    EXPECT_FALSE(Shown(card, CDlgUserInfo::kAddFriend)) << "no instant-messaging module";
    EXPECT_FALSE(Shown(card, CDlgUserInfo::kFindPlayer));

    // A click where the second row is drawn picks it (the rows begin at y = 10); the row's number
    // is taken as the id, so "个人资料" shows the item of id 1, his page.
    const RECT second = CUserInfoBtnBar::RowRect(1);
    EXPECT_EQ(bar.HitTest(POINT{50, second.top + 1}), 1);
    // RowRect only computes a place, so it also answers for a third row that this card does not
    // draw.
    EXPECT_EQ(bar.HitTest(POINT{50, CUserInfoBtnBar::RowRect(2).top + 1}), -1) << "a hidden row";
    EXPECT_EQ(bar.HitTest(POINT{1, second.top + 1}), -1) << "left of the rows";
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, second.top + 1));
    // HitTest counts the rows as drawn and gave 1, while the bar's current item is 3, because the
    // hidden items keep their places.
    EXPECT_EQ(bar.GetCurrent(), 3);
    EXPECT_EQ(card.GetShownPage(), &card.GetWebPage());
    // The address is the ini's UserInfo_Info_Mini value with the shown user's id added at the end.
    EXPECT_EQ(card.GetWebPage().GetUrl(), "http://127.0.0.1/mini?id=30005");
}

TEST_F(UserCardTest, TheOwnCardOffersAllEightItemsThePasswordInRedAndNoActions) {
    CDlgUserInfo card(1, nullptr);
    ASSERT_TRUE(card.CreateCard(CWnd::FromHandle(m_hParent)));
    CUserItem other = User(30005, "对手");
    card.ShowUser(&other); // the remapping is undone for the own user
    CUserItem own = User(kOwnID, "自己");
    card.ShowUser(&own);
    EXPECT_TRUE(card.IsOwnUser());
    CUserInfoBtnBar& bar = card.GetBar();
    EXPECT_EQ(ShownRows(bar),
              (std::vector<std::string>{"0游戏资料", "1头像签名", "2修改密码", "3个人资料", "4账号服务",
                                        "5防沉迷设置", "6换游戏衣服", "7系统设置"}));
    for (int i = 0; i < bar.GetItemCount(); ++i) {
        // The item at index 2 is "修改密码", the one row drawn in red.
        EXPECT_EQ(bar.GetItem(i).bRedText != FALSE, i == 2) << i;
    }
    for (int id : {CDlgUserInfo::kLookOn, CDlgUserInfo::kPrivateChat, CDlgUserInfo::kMore,
                   CDlgUserInfo::kSetFriend, CDlgUserInfo::kAddFriend, CDlgUserInfo::kFindPlayer}) {
        EXPECT_FALSE(Shown(card, id)) << id;
    }
    // The face picker of the own profile page reports the pick to the page.
    ASSERT_TRUE(bar.SelectItem(1));
    ASSERT_EQ(card.GetShownPage(), &card.GetModifyPage());
    // The message goes straight to the page, without a picker window; both parameters carry the
    // face number 5.
    card.GetModifyPage().SendMessage(WM_LOGO_SELECTED, 5, 5);
    EXPECT_EQ(card.GetModifyPage().GetChosenFace(), 5);
}

// One user and the texts his game page must show. The glory number serves both as the user's glory
// id and as one of his glory flags, and linksShown is true for the own user who has no club, glory
// or membership.
struct FieldCase {
    const char* what;
    DWORD userID;
    const char* club;
    LONG glory;
    BYTE member;
    LONG wins, losses, flees, score2;
    bool inRoom;
    // Expected: club text, glory text, member text, win rate, flee rate, coins; "" also for a hidden field.
    const char* clubText;
    const char* gloryText;
    const char* memberText;
    const char* winRate;
    const char* fleeRate;
    const char* coins;
    bool linksShown;
};

// Four users cover the page's choices: plain "none" texts for a stranger, links in their place for
// the own user, filled fields, and a card without a room. A stranger's score2 of -1 shows as "--",
// while 0 shows as "0".
TEST_F(UserCardTest, TheGamePageFillsItsFields) {
    const FieldCase cases[] = {
        {"another user without club, glory, membership", 30005, "", 0, 0, 0, 0, 0, -1, true, "没有加入社团",
         "没有荣誉", "没有加入会员", "", "", "--", false},
        {"the own user without them: links", kOwnID, "", 0, 0, 0, 0, 0, 0, true, "", "", "", "", "", "0",
         true},
        {"a member with a club and a glory", 30006, "象棋社", 7, 30, 3, 1, 2, 50, true, "", "棋王",
         "经典会员", "75.00%", "50.00%", "50", false},
        {"outside a room no counters", 30007, "", 0, 20, 3, 1, 0, 5, false, "没有加入社团", "没有荣誉",
         "Ambrix会员", "", "", "", false},
    };
    tagRoomContext context;
    CGameUserManage users(context);
    context.pUserManage = &users;
    // Four columns of four bytes each describe the raw score: win, lose, draw, flee. The counters
    // array copied into m_cbScore below must keep this order and size.
    const CMD_GR_ScoreColumn columns[] = {{4, SCORE_COLUMN_WIN, 0, {}},
                                          {4, SCORE_COLUMN_LOSE, 0, {}},
                                          {4, SCORE_COLUMN_DRAW, 0, {}},
                                          {4, SCORE_COLUMN_FLEE, 0, {}}};
    users.SetScoreColumns(columns, 4);
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The manager and its parser exist in every case; only the card goes without the context.
        // The last user therefore has counters applied as well, and his empty rates come from the
        // missing room.
        CDlgUserInfo card(1, c.inRoom ? &context : nullptr);
        ASSERT_TRUE(card.CreateCard(CWnd::FromHandle(m_hParent)));
        CUserItem user = User(c.userID, "玩家");
        platform::CopyGbk(user.m_szClubName, c.club);
        user.m_dwGloryID = static_cast<DWORD>(c.glory);
        user.m_lGloryFlags[3] = c.glory;
        user.m_cbMemberLevel = c.member;
        const LONG counters[] = {c.wins, c.losses, 0, c.flees};
        std::memcpy(user.m_cbScore, counters, sizeof(counters));
        // Apply reads the raw bytes through the columns, so it has to follow the copy. None of the
        // four columns carries score2, which is why that is set by hand afterwards.
        users.GetScoreParser()->Apply(user);
        user.m_lScore2 = c.score2;
        card.ShowUser(&user);
        CDlgUserInfo_Game& page = card.GetGamePage();
        EXPECT_EQ(Text(page, CDlgUserInfo_Game::kName), "玩家");
        EXPECT_EQ(Text(page, CDlgUserInfo_Game::kUserID), std::to_string(c.userID));
        EXPECT_EQ(Text(page, CDlgUserInfo_Game::kSignature), "这家伙没有填写");
        // A club name is shown as a link for anyone who has one. Without a club the own user gets
        // an invitation in the same link, and others get plain text.
        if (c.club[0] != 0) {
            EXPECT_TRUE(Shown(page, CDlgUserInfo_Game::kClubLink));
            EXPECT_EQ(Text(page, CDlgUserInfo_Game::kClubLink), c.club);
        } else if (c.linksShown) {
            EXPECT_EQ(Text(page, CDlgUserInfo_Game::kClubLink), "立即加入社团");
        } else {
            EXPECT_EQ(Text(page, CDlgUserInfo_Game::kClub), c.clubText);
        }
        for (int link : {CDlgUserInfo_Game::kGloryLink, CDlgUserInfo_Game::kMemberLink}) {
            EXPECT_EQ(Shown(page, link), c.linksShown) << link;
        }
        if (!c.linksShown) {
            EXPECT_EQ(Text(page, CDlgUserInfo_Game::kGlory), c.gloryText);
            EXPECT_EQ(Text(page, CDlgUserInfo_Game::kMember), c.memberText);
        }
        // Both rates are taken over wins, losses and draws, without the flees: 3 wins and 1 loss
        // make 4 games, so 3/4 is 75.00% and 2 flees are 2/4, or 50.00%. With no games at all the
        // fields stay empty.
        EXPECT_EQ(Text(page, CDlgUserInfo_Game::kWinRate), c.winRate);
        EXPECT_EQ(Text(page, CDlgUserInfo_Game::kFleeRate), c.fleeRate);
        EXPECT_EQ(Text(page, CDlgUserInfo_Game::kCoins), c.coins);
    }
}

// Sex 1 gives the words for men and 2 those for women. Sex 0 gives an empty text, and so do the
// ages 0 and 100, while 99 still has a word.
TEST(UserCardWordsTest, SexAndAgeWordsOutsideARoom) {
    EXPECT_EQ(CDlgUserInfo_Game::SexAgeText(1, 14), "英俊少年");
    EXPECT_EQ(CDlgUserInfo_Game::SexAgeText(2, 15), "青春靓妹");
    EXPECT_EQ(CDlgUserInfo_Game::SexAgeText(1, 34), "翩翩君子");
    EXPECT_EQ(CDlgUserInfo_Game::SexAgeText(2, 49), "风韵女士");
    EXPECT_EQ(CDlgUserInfo_Game::SexAgeText(1, 99), "桃源隐士");
    EXPECT_EQ(CDlgUserInfo_Game::SexAgeText(1, 0), "");
    EXPECT_EQ(CDlgUserInfo_Game::SexAgeText(1, 100), "");
    EXPECT_EQ(CDlgUserInfo_Game::SexAgeText(0, 30), "");
}

// The glory's numbers and what the pop-up makes of them: need is what is still missing to the next
// level, and step is the size of that level.
struct GloryCase {
    const char* what;
    DWORD id, level, need, step;
    const char* title;
    const char* progress;
    int width; // of a 100-column bar
};

// The bar is the part of the step already done: 25 of 100 to go gives 75 columns. A need of 150
// gives -50, a need of -50 would give 150 and is held at 100, and a step of 0 gives a full bar
// without a division. In the large case 100 * 1999999999 does not fit 32 bits, and the result is
// cut down to 99.
TEST_F(UserCardTest, TheGloryPopUpsTextsAndBar) {
    const GloryCase cases[] = {
        {"no level: the bare name and a full bar", 7, 0, 0, 0, "棋王", "升级剩余：无", 100},
        {"level 3, 25 of 100 to go", 7, 3, 25, 100, "3级棋王", "升级剩余：25 点", 75},
        {"more needed than the step: no bar", 7, 2, 150, 100, "2级棋王", "升级剩余：150 点", -50},
        {"a negative need stays within the image", 7, 2, static_cast<DWORD>(-50), 100, "2级棋王",
         "升级剩余：-50 点", 100},
        {"large numbers in 64 bits", 7, 9, 1, 2000000000, "9级棋王", "升级剩余：1 点", 99},
        {"an unknown glory is empty", 8, 0, 0, 0, "", "升级剩余：无", 100},
    };
    // One pop-up serves all cases, so the unknown glory at the end also shows that the texts of
    // the glory before it are cleared.
    CDlgGloryShow popup;
    for (const GloryCase& c : cases) {
        SCOPED_TRACE(c.what);
        const tagGloryShowInfo glory{c.id, c.level, c.need, c.step};
        EXPECT_TRUE(popup.SetGlory(glory));
        // The level is put before the name only when it is not zero.
        EXPECT_STREQ(popup.GetTitle(), c.title);
        EXPECT_STREQ(popup.GetProgressText(), c.progress);
        EXPECT_EQ(CDlgGloryShow::ProgressWidth(100, glory), c.width);
        const bool known = c.id == 7;
        EXPECT_STREQ(popup.GetTypeName(), known ? "棋类" : "");
        EXPECT_STREQ(popup.GetDescription(), known ? "荣誉说明：下棋的高手" : "荣誉说明：");
        EXPECT_STREQ(popup.GetLinkUrl(), known ? "http://127.0.0.1/glory/7" : "");
    }
    // Shown at the pointer, hidden once the pointer is elsewhere; a click on the link closes it.
    SetCursorPos(700, 500);
    popup.ShowGlory(tagGloryShowInfo{7, 3, 25, 100}, 300, 200);
    ASSERT_TRUE(popup.IsVisible());
    RECT window{};
    popup.GetWindowRect(&window);
    // The window opens to the left of the given point, with its right edge at x = 300.
    EXPECT_EQ(window.right, 300);
    EXPECT_EQ(window.top, 200);
    // The pointer was put at 700, 500, well outside a window that ends at x = 300.
    popup.HideIfMouseOut();
    EXPECT_FALSE(popup.IsVisible());
    popup.ShowGlory(tagGloryShowInfo{7, 3, 25, 100}, 300, 200);
    popup.OnLinkClick(nullptr);
    // Pending messages are run first, so that a close finished through a posted message is
    // complete before the handle is checked.
    test::PumpPending();
    EXPECT_EQ(popup.GetSafeHwnd(), nullptr);
}

// Half the spare room goes before the picture: (84 - 50) / 2 is 17, and (125 - 70) / 2 is cut to
// 27. With 101 against 100 the half is 0, which is raised to the minimum of 2.
TEST_F(UserCardTest, TheAvatarPaneCentresItsPictureNeverAboveTwoPixels) {
    EXPECT_EQ(CDlgAvatar::CentredAt(SIZE{84, 101}, SIZE{50, 100}).y, 2);
    EXPECT_EQ(CDlgAvatar::CentredAt(SIZE{84, 125}, SIZE{50, 70}).x, 17);
    EXPECT_EQ(CDlgAvatar::CentredAt(SIZE{84, 125}, SIZE{50, 70}).y, 27);
    CDlgAvatar pane;
    EXPECT_TRUE(pane.ShowAvatar(1, "http://127.0.0.1/a.gif", 1, 0)) << "without a window";
}

} // namespace
