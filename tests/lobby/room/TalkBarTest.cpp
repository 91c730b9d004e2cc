// The talk bar's answers to the chat component: which senders' lines show, their names, the room
// record, and the links it follows; the chat options dialog's values.

#include "lobby/core/options/RoomOptions.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/ChatLinkDispatch.h"
#include "lobby/room/DlgChatColor.h"
#include "lobby/room/DlgTalkBar.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/UserItem.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ComboBoxTypes.h"
#include "platform/user/User.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The own user, index 1, is marked disliked and must still be heard. Index 5 is disliked too, but
// his UR_STAFF right carries him past both options. Index 6 belongs to nobody and is refused in
// all four cases.
TEST(TalkBar, AcceptMessageByRelationRightsAndTheRoomOptions) {
    tagRoomContext context;
    CGameUserManage users(context);
    // The manager is built from the context and the context points back at it, so the pointer can
    // only be filled in afterwards.
    context.pUserManage = &users;
    CDlgTalkBar bar(&context);
    auto add = [&](WORD index, BYTE relation, DWORD rights) {
        CUserItem user;
        user.m_dwUserID = 1000u + index;
        user.m_wUserIndex = index;
        user.m_cbRelation = relation;
        user.m_dwRight = rights;
        platform::CopyGbk(user.m_szName, "玩家" + std::to_string(index));
        return users.AddUser(user);
    };
    context.pOwnUser = add(1, USER_RELATION_DISLIKED, 0);
    add(2, USER_RELATION_NONE, 0);
    add(3, USER_RELATION_FRIEND, 0);
    add(4, USER_RELATION_DISLIKED, 0);
    add(5, USER_RELATION_DISLIKED, UR_STAFF);
    struct Case {
        BOOL hideDisliked, onlyFriends;
        int accepted[6]; // by user index 1..5, then an index nobody has
    };
    // Hiding disliked users drops index 4 alone. Accepting only friends drops index 2, who has no
    // relation, as well as index 4, so adding the first option to the second changes nothing in
    // the last row.
    const Case cases[] = {
        {FALSE, FALSE, {1, 1, 1, 1, 1, 0}},
        {TRUE, FALSE, {1, 1, 1, 0, 1, 0}},
        {FALSE, TRUE, {1, 0, 1, 0, 1, 0}},
        {TRUE, TRUE, {1, 0, 1, 0, 1, 0}},
    };
    // The options are global, so the old values go back after the loop. The checks in between are
    // EXPECTs, which let a failed case run on to the restore.
    const tagRoomOptions saved = g_RoomOptions;
    for (const Case& c : cases) {
        g_RoomOptions.bHideDetestMessage = c.hideDisliked;
        g_RoomOptions.bOnlyFriendMessage = c.onlyFriends;
        for (WORD index = 1; index <= 6; ++index) {
            EXPECT_EQ(bar.AcceptMessage(index), c.accepted[index - 1])
                << "index " << index << " hide " << c.hideDisliked << " friends " << c.onlyFriends;
        }
    }
    g_RoomOptions = saved;

    // Five bytes are one too few: in GBK "玩家3" takes 2 + 2 + 1 bytes and the terminator makes six.
    // The digit is lost and both characters stay whole.
    char name[5] = "?";
    DWORD id = 0;
    EXPECT_TRUE(bar.GetUserNameAndID(3, sizeof name, name, &id));
    EXPECT_STREQ(name, "玩家"); // cut at a character boundary
    EXPECT_EQ(id, 1003u);
    EXPECT_FALSE(bar.GetUserNameAndID(9, sizeof name, name, &id));
    EXPECT_EQ(bar.SendChannelData("x", 1), 0) << "no link";
}

TEST(TalkBar, TheFormatRecordCarriesTheStyleAndEffects) {
    tagRoomContext context;
    CDlgTalkBar bar(&context);
    // GetChatFormat reads the global style when it is called, so the style is set before the call
    // and reset right after it, ahead of the checks.
    g_ChatStyle.bBold = TRUE;
    g_ChatStyle.bFire = TRUE;
    const tagRoomChatFormat format = bar.GetChatFormat();
    g_ChatStyle = tagChatStyle{};
    EXPECT_EQ(format.dwSize, 84u);
    EXPECT_EQ(format.bBold, TRUE);
    EXPECT_EQ(format.bItalic, FALSE);
    EXPECT_EQ(format.cbEffects, 1);
    EXPECT_EQ(format.nScroll, 0);
    EXPECT_EQ(format.nFire, 1);
}

// Every action a link asks for, as text.
class CRecordingLinks : public IChatLinkActions {
public:
    // Calls are kept in order, so comparing the whole list also shows that no further action was
    // asked for.
    std::vector<std::string> m_Calls;
    void PrivateChatWith(DWORD userID) override { m_Calls.push_back("chat " + std::to_string(userID)); }
    void NavigateWeb(LPCSTR url) override { m_Calls.push_back(std::string("web ") + url); }
    void SelectSpecialProp(int kind) override { m_Calls.push_back("prop " + std::to_string(kind)); }
    void UseSpeaker() override { m_Calls.push_back("speaker"); }
    void ShowUserMenu(DWORD userID, int x, int y) override {
        m_Calls.push_back("menu " + std::to_string(userID) + " " + std::to_string(x) + "," +
                          std::to_string(y));
    }
};

// Keywords match in either case and with trailing backslashes. A user id must be a nonzero number
// that fits 32 bits, which 99999999999 does not, and web links pass with http or https but not
// with file or javascript. The speaker needs no value, and a null keyword or value must be
// tolerated.
TEST(ChatLinks, EachKeywordHasItsActionAndBadValuesDoNothing) {
    struct Case {
        const char* keyword;
        const char* value;
        const char* call; // "" for nothing
    } cases[] = {
        {"user", "30001", "chat 30001"},
        {"User\\\\", "30002", "chat 30002"}, // capitals and trailing backslashes
        {"USER\\", "abc", ""},
        {"user", "", ""},
        {"user", nullptr, ""},
        {"user", "0", ""},
        {"user", "99999999999", ""},
        {"corvaneurl", "https://127.0.0.1/a.htm", "web https://127.0.0.1/a.htm"},
        {"CorvaneUrl", "http://127.0.0.1/", "web http://127.0.0.1/"},
        {"corvaneurl", "file:///etc/passwd", ""},
        {"corvaneurl", "javascript:alert(1)", ""},
        {"specialprop", "12", "prop 12"},
        {"specialprop", "", ""},
        {"specialprop", "x1", ""},
        {"showspeaker", nullptr, "speaker"},
        {"ShowSpeaker", "", "speaker"},
        {"other", "1", ""},
        {nullptr, "1", ""},
    };
    for (const Case& c : cases) {
        CRecordingLinks links;
        DispatchChatLink(c.keyword, c.value, links);
        // An empty call text has to become an empty list. A list holding one empty string would
        // not equal a recorder that was never called.
        const std::vector<std::string> expected =
            c.call[0] == 0 ? std::vector<std::string>{} : std::vector<std::string>{c.call};
        EXPECT_EQ(links.m_Calls, expected)
            << (c.keyword ? c.keyword : "(null)") << " " << (c.value ? c.value : "(null)");
    }
    // The menu is only for "user" exactly.
    CRecordingLinks links;
    DispatchChatLinkMenu(10, 20, "user", "30001", links);
    DispatchChatLinkMenu(10, 20, "User", "30001", links);
    DispatchChatLinkMenu(10, 20, "corvaneurl", "http://127.0.0.1/", links);
    // The three orders share one recorder, so the single entry also shows that the capitalised
    // keyword and the web link added nothing.
    EXPECT_EQ(links.m_Calls, std::vector<std::string>{"menu 30001 10,20"});
}

TEST(ChatOptions, DefaultsResetTheFontAndColoursAndKeepTheEffects) {
    tagChatOptions shown;
    // Fire is the one style left off, so the kept effects are tested with an off value as well as
    // with on values.
    shown.style = tagChatStyle{TRUE, TRUE, TRUE, TRUE, FALSE, TRUE};
    shown.crText = RGB(1, 2, 3);
    shown.crBack = RGB(4, 5, 6);
    const tagChatOptions defaults = CDlgChatColor::Defaults(shown);
    EXPECT_EQ(defaults.style.bBold, FALSE);
    EXPECT_EQ(defaults.style.bItalic, FALSE);
    EXPECT_EQ(defaults.style.bUnderline, FALSE);
    EXPECT_EQ(defaults.style.bScroll, TRUE);
    EXPECT_EQ(defaults.style.bFire, FALSE);
    EXPECT_EQ(defaults.style.bEmboss, TRUE);
    EXPECT_EQ(defaults.crText, 0xFFFFFFu);
    // A COLORREF holds blue, green and red from the high byte down, so 0xA27023 is RGB(35, 112,
    // 162).
    EXPECT_EQ(defaults.crBack, 0xA27023u);
}

TEST(ChatOptions, TheDialogShowsTheValuesAndOkGivesWhatIsChecked) {
    CWnd parent;
    ASSERT_TRUE(
        parent.CreateEx(0, CWnd::AfxRegisterWndClass(0), "room", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
    CDlgChatColor dialog(&parent);
    tagChatOptions options;
    options.style.bItalic = TRUE;
    options.style.bFire = TRUE;
    options.crText = RGB(231, 0, 0);
    options.crBack = RGB(0, 0, 51);
    // The options are given before the window exists, so Create has to carry them into the
    // controls.
    dialog.SetOptions(options);
    ASSERT_TRUE(dialog.Create(IDD_CHAT_COLOR, &parent));
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_CHAT_COLOR_ITALIC), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_CHAT_COLOR_BOLD), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(dialog.TextPicker().GetColor(), RGB(231, 0, 0));
    // CheckDlgButton sends no click notification, so these two marks can reach the options only
    // when OnOK reads the buttons.
    dialog.CheckDlgButton(IDC_CHAT_COLOR_BOLD, BST_CHECKED);
    dialog.CheckDlgButton(IDC_CHAT_COLOR_EMBOSS, BST_CHECKED);
    dialog.OnOK();
    EXPECT_EQ(dialog.GetOptions().style.bBold, TRUE);
    EXPECT_EQ(dialog.GetOptions().style.bItalic, TRUE);
    EXPECT_EQ(dialog.GetOptions().style.bEmboss, TRUE);
    // No picker was touched, so OK must hand back the colour that was set.
    EXPECT_EQ(dialog.GetOptions().crBack, RGB(0, 0, 51));
    // "默认": the font off and the lobby's colours, the effects as checked.
    dialog.SendMessage(WM_COMMAND, IDC_CHAT_COLOR_DEFAULTS, 0);
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_CHAT_COLOR_BOLD), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_CHAT_COLOR_EMBOSS), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(dialog.BackPicker().GetColor(), 0xA27023u);
    dialog.DestroyWindow();
    parent.DestroyWindow();
}

TEST(TalkBar, OkOfTheOptionsStoresTheColoursTheLinesAreSentIn) {
    tagRoomContext context;
    CDlgTalkBar bar(&context);
    // The chat options are shared beyond this bar, so the current ones are kept and applied again
    // at the end.
    const tagChatOptions saved = CDlgTalkBar::CurrentChatOptions();
    tagChatOptions chosen;
    chosen.style.bUnderline = TRUE;
    chosen.crText = RGB(29, 122, 0);
    bar.ApplyChatOptions(chosen);
    const tagRoomChatFormat format = bar.GetChatFormat();
    EXPECT_EQ(format.crColor, RGB(29, 122, 0));
    EXPECT_EQ(format.bUnderline, TRUE);
    bar.ApplyChatOptions(saved);
}

TEST(TalkBar, TheChannelChoiceFollowsTheChatTargetAndTheClubChannelLosesItsButtons) {
    tagRoomContext context;
    CWnd room;
    ASSERT_TRUE(
        room.CreateEx(0, CWnd::AfxRegisterWndClass(0), "room", WS_POPUP, 0, 0, 421, 300, nullptr, nullptr));
    CDlgTalkBar bar(&context);
    ASSERT_TRUE(bar.CreateBar(&room));
    // The high word is filled so that the mask below has something to remove: 0x5A000006 & 0xFFFF
    // is 6.
    const DWORD bobKey = 0x5A000006;
    bar.SelectChatTarget(bobKey, "bob");
    char text[64]{};
    bar.GetDlgItemText(IDC_TALK_CHANNEL, text, sizeof text);
    EXPECT_STREQ(text, "bob");
    EXPECT_EQ(bar.GetPrivateTarget() & 0xFFFF, 6) << "the key's low word is his index";
    bar.SelectChatTarget(bobKey, "bob"); // chosen again: the same entry
    // Bob's entry and two others make three; a second entry for him would make four.
    EXPECT_EQ(::SendMessage(::GetDlgItem(bar.m_hWnd, IDC_TALK_CHANNEL), CB_GETCOUNT, 0, 0), 3);
    // A zero key with no name takes the private target back, and -1 then stands for having none.
    bar.SelectChatTarget(0, nullptr);
    EXPECT_EQ(bar.GetPrivateTarget(), -1);
    EXPECT_FALSE(bar.IsClubChannel());

    // "社团" chosen in the combo: the club channel, without emotions, phrases and font.
    ::SendMessage(::GetDlgItem(bar.m_hWnd, IDC_TALK_CHANNEL), CB_SETCURSEL, 1, 0);
    // CB_SETCURSEL does not raise CBN_SELCHANGE, so the test sends the notification that a user's
    // choice would cause.
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TALK_CHANNEL, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(::GetDlgItem(bar.m_hWnd, IDC_TALK_CHANNEL)));
    EXPECT_TRUE(bar.IsClubChannel());
    for (int id : {IDC_TALK_EMOTIONS, IDC_TALK_PHRASES, IDC_TALK_FONT}) {
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(bar.m_hWnd, id))) << id;
    }
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(bar.m_hWnd, IDC_TALK_SPEAKER)));
    // The compact toolbar hides phrases and font.
    auto shown = [&](int id) {
        // The style bit belongs to the control itself. IsWindowVisible would also ask the parents,
        // and the room window is created without WS_VISIBLE, so it would be false for each
        // control.
        return (::GetWindowLong(::GetDlgItem(bar.m_hWnd, id), GWL_STYLE) & WS_VISIBLE) != 0;
    };
    bar.SetToolbarMode(FALSE);
    EXPECT_FALSE(shown(IDC_TALK_PHRASES));
    EXPECT_FALSE(shown(IDC_TALK_FONT));
    EXPECT_TRUE(shown(IDC_TALK_EMOTIONS));
    bar.SendMessage(WM_COMMAND, IDC_TALK_MORE, 0);
    EXPECT_TRUE(bar.IsToolbarExpanded());
    // Being shown is separate from being enabled: the button comes back although the club channel
    // is still chosen.
    EXPECT_TRUE(shown(IDC_TALK_PHRASES));
    bar.DestroyWindow();
    room.DestroyWindow();
}

} // namespace
