// The options dialog headless: the page bar's rows and hit test, start pages, a refusing page, the
// personal row; the rule page's escape rate, score range and net delay; the room page's action
// codes, invite mode and carry password; the lobby page's boss key; the INI keys the pages write,
// read back with Python's configparser; the AreaData cascade on a fixture; the skin, voice and
// security pages, which the dialog builds but does not list.

#include "lobby/app/LobbyResources.h"
#include "lobby/bar/DlgControlBar.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/settings/LobbyStrings.h"
#include "lobby/services/DlgOptionVoip.h"
#include "lobby/services/DlgRoomOptions.h"
#include "lobby/services/HandCursor.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/ComboBoxTypes.h"
#include "platform/controls/HotKeyTypes.h"
#include "platform/display/Display.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/mfc/WinApp.h"
#include "platform/sys/Path.h"
#include "platform/user/Cursors.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"
#include "tests/lobby/services/WindowLayoutFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolders.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Gives each test its own program and data folders, a logged-on user and an answer to every
// message box, so that no box waits for a person. The settings are globals that outlive the test,
// which is why TearDown puts the user back and empties the folder names.
class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        RegisterLobbyStrings(); // as the program does at start-up
        m_Folders.Write("data/.keep", "");
        // Both folder names end in a backslash because file names are appended to them directly,
        // as the area test does with AreaData.INI.
        platform::CopyGbk(g_GlobalSettings.m_szProgramFolder, m_Folders.Windows("program") + "\\");
        platform::CopyGbk(g_GlobalSettings.m_szDataFolder, m_Folders.Windows("data") + "\\");
        g_SettingsFiles.SetFolders(g_GlobalSettings.m_szProgramFolder, g_GlobalSettings.m_szDataFolder);
        // Saved before the ID is changed. The ID must not be zero, since the personal and security
        // pages refuse their data when nobody is logged on.
        m_SavedUser = g_GlobalSettings.m_LogonUser;
        g_GlobalSettings.m_LogonUser.dwUserID = 20001;
        // Keeps the text of each box for the test to check and answers with m_nAnswer as it stands
        // at that moment. The function holds a pointer to this fixture, so TearDown must remove it
        // before the fixture goes.
        platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& box) {
            m_Boxes.push_back(box.text);
            return m_nAnswer;
        });
    }
    void TearDown() override {
        platform::SetMessageBoxResponder({});
        g_GlobalSettings.m_LogonUser = m_SavedUser;
        g_GlobalSettings.m_szProgramFolder[0] = 0;
        g_GlobalSettings.m_szDataFolder[0] = 0;
    }
    // The dialog as a room fills it, shown without a modal run.
    void OpenAsRoom(CDlgRoomOptions& options, UINT start, const tagRuleOptions& rules = {},
                    const tagRoomOptions& room = {}, BOOL carry = FALSE, LPCSTR password = "") {
        // The pages get their data before Create, because the bar lists only pages that have been
        // given some. The start page is also chosen beforehand, so that the dialog can open on it.
        options.m_pageRule.SetRuleOption(rules, "井字棋");
        options.m_pageMessage.SetMessageOption(room);
        options.m_pageRoom.SetRoomOption(room, carry, password);
        options.m_pageLobby.SetLobbyOption(CLobbyOptions());
        options.m_pageIndividual.LoadUserInfo();
        options.m_pageSecurity.SetSecurityOption(tagSecurityOption());
        options.SetStartPage(start);
        ASSERT_TRUE(options.Create(CDlgRoomOptions::kTemplateId, nullptr));
        options.ShowWindow(SW_SHOW);
    }
    // What Python's configparser reads from the user options INI.
    std::string UserIni(const std::string& section, const std::string& key) {
        // The settings hold a Windows-style path; it is resolved to one that the separate Python
        // process can open.
        const std::string file = platform::ResolvePath(g_SettingsFiles.GetIniPath(INI_KIND_USER));
        // configparser lower-cases key names unless optionxform is replaced, and the pages write
        // mixed-case keys such as KeyVirtual. A missing key prints "-", so it cannot be mistaken
        // for a stored "0".
        test::ChildProcess python(
            {ZB_PYTHON, "-c",
             "import configparser,sys; c=configparser.ConfigParser(); c.optionxform=str; "
             "c.read(sys.argv[1], encoding='gbk'); print(c.get(sys.argv[2], sys.argv[3], "
             "fallback='-'))",
             file, section, key});
        return python.NextLine();
    }
    static std::string Text(CWnd& page, int id) {
        // Holds 63 bytes and the terminator; a longer text would come back cut.
        char text[64] = {};
        page.GetDlgItemText(id, text, sizeof(text));
        return text;
    }

    test::TempFolders m_Folders;
    tagLogonUserInfo m_SavedUser{};
    // Collects the boxes of the whole test unless the test clears it, so back() is the latest one.
    std::vector<std::string> m_Boxes;
    // The button every box reports as pressed. A test that needs Yes or No sets it before the call
    // that raises the box.
    int m_nAnswer = IDOK;
};

TEST(OptionsRulesTest, TheEscapeRateIsReadToTheNearestHundredth) {
    // Rates are held in hundredths, so 100 percent is 10000, the highest accepted. 0.29 * 100 is
    // slightly below 29 in floating point and would become 28 if it were cut instead of rounded. A
    // number outside the range gives -1, while text without a number reads as 0.
    const struct {
        const char* text;
        int rate;
    } cases[] = {{"0.29", 29},   {"12.345", 1235}, {"100", 10000}, {"100.00", 10000},
                 {"100.01", -1}, {"-1", -1},       {"abc", 0},     {"0.286", 29}};
    for (const auto& c : cases) {
        EXPECT_EQ(CDlgOptionRule::ReadEscapeRate(c.text), c.rate) << c.text;
    }
}

TEST(OptionsRulesTest, TheBossKeyFlagsConvertBothWays) {
    // The stored form uses the RegisterHotKey bits (Alt 1, Control 2, Shift 4), while the hot key
    // control uses Shift 1, Control 2, Alt 4. Alt and Shift trade places, so a plain copy of 6
    // would turn Control+Shift into Control+Alt.
    EXPECT_EQ(CDlgOptionCorvane::ToHotKeyFlags(1), HOTKEYF_ALT);
    EXPECT_EQ(CDlgOptionCorvane::ToHotKeyFlags(6), HOTKEYF_CONTROL | HOTKEYF_SHIFT);
    EXPECT_EQ(CDlgOptionCorvane::ToHotKeyFlags(7), HOTKEYF_ALT | HOTKEYF_CONTROL | HOTKEYF_SHIFT);
    // HOTKEYF_EXT is 8, which RegisterHotKey would take for the Windows key, so it must not be
    // carried over.
    EXPECT_EQ(CDlgOptionCorvane::ToRegistration(HOTKEYF_ALT | HOTKEYF_EXT), 1) << "the extended flag goes";
    EXPECT_EQ(CDlgOptionCorvane::ToRegistration(HOTKEYF_CONTROL | HOTKEYF_SHIFT), 6);
    // The std::string makes the comparison one of characters; two plain char pointers would be
    // compared by address.
    EXPECT_EQ(CDlgOptionRoom::ActionText(6), std::string("显示用户所坐的游戏桌"));
    // A code outside the table has no text and gives null, so a caller has to check before using
    // the result.
    EXPECT_EQ(CDlgOptionRoom::ActionText(8), nullptr);
}

TEST(OptionsRulesTest, ThePageBarHitsItsRowsBelowItsTopAndInsideItsSides) {
    // Neither the bar nor the pages have a window here: listing, the current page and the hit test
    // work from the added pages alone. The first page added becomes the current one.
    COptionsBar bar;
    CDlgOptionMessage pages[3];
    for (CDlgOptionMessage& page : pages) {
        page.SetMessageOption(tagRoomOptions());
        EXPECT_EQ(bar.AddPage(&page), 1);
    }
    CDlgOptionRule notGiven; // no data: not listed
    EXPECT_EQ(bar.AddPage(&notGiven), 0);
    EXPECT_EQ(bar.GetPageCount(), 3);
    EXPECT_EQ(bar.GetCurrentPage(), &pages[0]);
    // The bar is 115 pixels wide; a row is 25 pixels high from y 12.
    const struct {
        // Row 0 covers y 13 to 36 and row 1 starts at 12 + 25 = 37. Three rows end before 12 + 3 *
        // 25 = 87. Sideways a row covers x 3 to 112, which leaves out the bar's edges.
        POINT at;
        int row;
    } cases[] = {{{50, 12}, -1},  {{50, 13}, 0}, {{2, 20}, -1}, {{3, 20}, 0},  {{112, 20}, 0},
                 {{113, 20}, -1}, {{50, 36}, 0}, {{50, 37}, 1}, {{50, 86}, 2}, {{50, 87}, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(bar.HitTest(c.at), c.row) << c.at.x << "," << c.at.y;
    }
}

TEST_F(OptionsDialogTest, TheLobbyViewListsOnlyItsLobbyPage) {
    CDlgRoomOptions options(nullptr);
    options.m_pageLobby.SetLobbyOption(CLobbyOptions());
    // The message page has been given no data and has no row, so this request falls back to the
    // one page that is listed.
    options.SetStartPage(IDM_OPTIONS_MESSAGE);
    ASSERT_TRUE(options.Create(CDlgRoomOptions::kTemplateId, nullptr));
    EXPECT_EQ(options.GetBar().GetPageCount(), 1);
    EXPECT_EQ(options.GetBar().GetCurrentPage(), &options.m_pageLobby);
    EXPECT_TRUE(options.m_pageLobby.IsCreated());
    EXPECT_FALSE(options.m_pageMessage.IsCreated());
}

TEST_F(OptionsDialogTest, StartPagesRowsARefusingPageAndThePersonalRow) {
    // 99 is no page's command and opens the first row. It is written 99u because every pair in the
    // list must have the same type.
    for (const auto& [start, page] :
         {std::pair{IDM_OPTIONS_RULE, 0}, std::pair{IDM_OPTIONS_MESSAGE, 1}, std::pair{IDM_OPTIONS_ROOM, 2},
          std::pair{IDM_OPTIONS_LOBBY, 3}, std::pair{99u, 0}}) {
        CDlgRoomOptions options(nullptr);
        OpenAsRoom(options, start);
        ASSERT_EQ(options.GetBar().GetPageCount(), 5) << "the skin and security pages have no row";
        EXPECT_EQ(options.GetBar().GetCurrentPage(), options.GetBar().GetPage(page)) << start;
        EXPECT_EQ(options.GetBar().GetPage(4), &options.m_pageIndividual);
        EXPECT_EQ(options.GetBar().GetPage(4)->GetTitle(), "个人设置");
    }
    CDlgRoomOptions options(nullptr);
    tagRuleOptions rules;
    // Turns the flee-rate limit on, so that the rate typed below is one the page has to check.
    rules.bLimitFleeRate = TRUE;
    OpenAsRoom(options, IDM_OPTIONS_RULE, rules);
    CDlgOptionRule& rule = options.m_pageRule;
    // The default rate is 100 hundredths, shown with two decimals.
    EXPECT_EQ(Text(rule, CDlgOptionRule::kEscapeRate), "1.00");
    rule.SetDlgItemText(CDlgOptionRule::kEscapeRate, "100.01");
    // A click on another row first asks the current page to save itself, and the bar changes pages
    // only if that succeeds.
    options.GetBar().ClickRow(1);
    EXPECT_EQ(options.GetBar().GetCurrentPage(), &rule) << "a refusing page stays";
    EXPECT_EQ(m_Boxes, std::vector<std::string>{"逃跑率设置有误，请重新输入 ！"});
    rule.SetDlgItemText(CDlgOptionRule::kEscapeRate, "0.29");
    options.GetBar().ClickRow(1);
    EXPECT_EQ(options.GetBar().GetCurrentPage(), &options.m_pageMessage);
    EXPECT_FALSE(rule.IsWindowVisible());
    tagRuleOptions back;
    // Leaving the page has already stored its values, so they can be read back although the dialog
    // is still open.
    EXPECT_TRUE(options.m_pageRule.GetRuleOption(back));
    EXPECT_EQ(back.wEscapeRate, 29);

    // The personal row: the player's card opens (through the real control bar) and the options
    // close; the personal page itself is never shown.
    CDlgControlBar bar;
    // The personal row reaches the player's card through this global. It points at a local object,
    // so it is cleared before the first ASSERT that could end the test early.
    g_pControlBar = &bar;
    options.GetBar().ClickRow(4);
    // Handles the messages still queued by the click before the card's window is looked for.
    test::PumpPending();
    g_pControlBar = nullptr;
    const HWND card = FindWindow(nullptr, "个人信息");
    ASSERT_NE(card, nullptr) << "the card did not open";
    EXPECT_TRUE(IsWindowVisible(card));
    EXPECT_FALSE(options.m_pageIndividual.IsCreated());
    // The personal row acts as a command: the page that was current before the click stays
    // current.
    EXPECT_EQ(options.GetBar().GetCurrentPage(), &options.m_pageMessage);
    // Either outcome counts as closed: the window is gone, or it still exists but is hidden.
    EXPECT_FALSE(options.GetSafeHwnd() != nullptr && options.IsWindowVisible()) << "the options closed";
    ::DestroyWindow(card);
}

// Both faces: the picture shows the user's face, the button wears the program's bitmap 135, and
// opens the avatar picker with its right edge on the button's left edge; the picker's choice is
// the face, which the security page hands back as a change.
TEST_F(OptionsDialogTest, ThePersonalAndSecurityPagesChooseAFace) {
    // Set before the dialog is filled, because the personal page takes its face from the logged-on
    // user.
    g_GlobalSettings.m_LogonUser.wFaceID = 4;
    CDlgRoomOptions options(nullptr);
    tagSecurityOption own;
    own.wFaceID = 4;
    OpenAsRoom(options, IDM_OPTIONS_RULE);
    // OpenAsRoom gave the security page an empty option. This one replaces it before the page is
    // made, so that face 4 is the starting point from which 9 counts as a change.
    ASSERT_TRUE(options.m_pageSecurity.SetSecurityOption(own));
    // Neither page has a row of its own: each is made as the bar makes a page.
    ASSERT_TRUE(options.m_pageIndividual.CreatePage(&options));
    ASSERT_TRUE(options.m_pageSecurity.CreatePage(&options));
    // The type is spelled out because the two pointers are of different page classes and no common
    // element type would be deduced.
    for (CDlgOptionBase* page :
         std::initializer_list<CDlgOptionBase*>{&options.m_pageIndividual, &options.m_pageSecurity}) {
        COptionFaceChooser& chooser = page == &options.m_pageIndividual
                                          ? options.m_pageIndividual.GetFaceChooser()
                                          : options.m_pageSecurity.GetFaceChooser();
        EXPECT_EQ(chooser.GetFace(), 4) << page->GetTitle();
        EXPECT_TRUE(chooser.GetButton().HasButtonImage()) << "bitmap 135";
        // The message a real click sends to the parent: control ID and BN_CLICKED in wParam, the
        // button's window in lParam.
        page->SendMessage(WM_COMMAND, MAKEWPARAM(COptionFaceChooser::kFaceButton, BN_CLICKED),
                          reinterpret_cast<LPARAM>(chooser.GetButton().m_hWnd));
        ASSERT_NE(chooser.GetPicker().GetSafeHwnd(), nullptr);
        EXPECT_TRUE(chooser.GetPicker().IsWindowVisible());
        RECT button{}, picker{};
        chooser.GetButton().GetWindowRect(&button);
        chooser.GetPicker().GetWindowRect(&picker);
        EXPECT_EQ(picker.right, button.left);
        EXPECT_EQ(picker.top, button.top);
        // Stands in for a choice made in the picker, by sending the page the message that reports
        // it. Both parameters carry the new face.
        page->SendMessage(WM_LOGO_SELECTED, 9, 9);
        EXPECT_EQ(chooser.GetFace(), 9);
    }
    // The personal page's record follows the choice at once, while the security page is asked for
    // its result after SaveOptions.
    EXPECT_EQ(options.m_pageIndividual.GetInfo().wFaceID, 9);
    ASSERT_TRUE(options.m_pageSecurity.SaveOptions(1));
    tagSecurityOption back;
    EXPECT_TRUE(options.m_pageSecurity.GetSecurityOption(back)) << "a new face is a change";
    EXPECT_EQ(back.wFaceID, 9);
}

// Over a row the bar shows the program's hand, cursor 209 as the skin drew it into the program
// folder (its picture, the finger tip as hot spot); elsewhere the default.
TEST_F(OptionsDialogTest, TheRowsShowTheProgramsHand) {
    // The test's program folder is a temporary one, so the cursor file is copied there from the
    // build's output. It is read as binary to keep its bytes unchanged, and is in place before the
    // resources are registered.
    std::ifstream drawn(std::string(ZB_BIN_DIR) + "/LobbyResources/209.cur", std::ios::binary);
    std::stringstream bytes;
    bytes << drawn.rdbuf();
    ASSERT_FALSE(bytes.str().empty()) << "the skin drew no cursor";
    m_Folders.Write("program/LobbyResources/209.cur", bytes.str());
    RegisterLobbyResources();
    const HCURSOR hand = ProgramHandCursor();
    ASSERT_NE(hand, nullptr);
    // Loading the cursor by number must give the same handle as the helper; the checks below
    // compare cursors by handle.
    EXPECT_EQ(hand, LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(209))) << "one cursor, loaded once";
    const std::optional<platform::user::CursorShape> shape = platform::user::ShapeOfCursor(hand);
    ASSERT_TRUE(shape.has_value());
    ASSERT_NE(shape->image, nullptr) << "the program's own picture, not the system's hand";
    EXPECT_EQ(shape->hotSpot.x, 5);
    EXPECT_EQ(shape->hotSpot.y, 1);
    CDlgRoomOptions options(nullptr);
    OpenAsRoom(options, IDM_OPTIONS_RULE);
    COptionsBar& bar = options.GetBar();
    // y 20 lies in the first row (13 to 36). The five rows end before 12 + 5 * 25 = 137, so y 240
    // is below them all.
    for (const auto& [y, over] : {std::pair{20, true}, std::pair{240, false}}) {
        POINT at{50, y};
        bar.ClientToScreen(&at);
        // WM_SETCURSOR carries no coordinates, so the mouse itself is moved first, in screen
        // coordinates. The cursor is then cleared, so that a hand left by the previous pass cannot
        // satisfy the check.
        SetCursorPos(at.x, at.y);
        SetCursor(nullptr);
        bar.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(bar.m_hWnd),
                        MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(GetCursor() == hand, over) << y;
    }
}

TEST_F(OptionsDialogTest, TheRulePageChecksOnlyWhatIsLimited) {
    CDlgRoomOptions options(nullptr);
    tagRuleOptions rules;
    rules.nMaxNetDelay = 700;
    OpenAsRoom(options, IDM_OPTIONS_RULE, rules);
    CDlgOptionRule& rule = options.m_pageRule;
    // The default range is symmetric: its low end is one above the smallest int.
    EXPECT_EQ(Text(rule, CDlgOptionRule::kScoreLow), "-2147483647");
    EXPECT_EQ(Text(rule, CDlgOptionRule::kScoreHigh), "2147483647");
    EXPECT_EQ(Text(rule, CDlgOptionRule::kEscapeRate), "1.00");
    // Unchecked: the delay and the range are not read.
    rule.SetDlgItemText(CDlgOptionRule::kMaxNetDelay, "9");
    // 50 to 10 is an inverted range, which would be refused if the score limit were checked.
    rule.SetDlgItemText(CDlgOptionRule::kScoreLow, "50");
    rule.SetDlgItemText(CDlgOptionRule::kScoreHigh, "10");
    EXPECT_TRUE(rule.SaveOptions(0));
    // The delay field shows 9, but its limit is off, so the stored 700 survives the save.
    EXPECT_EQ(rule.GetCopy().nMaxNetDelay, 700);
    // The same two numbers now matter, and the same save is refused.
    rule.CheckDlgButton(CDlgOptionRule::kLimitScore, 1);
    EXPECT_FALSE(rule.SaveOptions(0));
    EXPECT_EQ(m_Boxes.back(), "游戏积分范围设置有误，请填入从最小值到最大值的区间！");
    rule.SetDlgItemText(CDlgOptionRule::kScoreHigh, "50");
    // With its box checked the delay is read as well, so this save replaces 700 by 9.
    rule.CheckDlgButton(CDlgOptionRule::kLimitNetDelay, 1);
    EXPECT_TRUE(rule.SaveOptions(1)) << "equal ends are a range";
    EXPECT_EQ(rule.GetCopy().nScoreLow, 50);
    EXPECT_EQ(rule.GetCopy().nMaxNetDelay, 9);
}

TEST_F(OptionsDialogTest, TheRoomPageKeepsItsCodesAndWantsACarriedPassword) {
    CDlgRoomOptions options(nullptr);
    tagRoomOptions room;
    // Code 7 has no entry in the list. The combo box shows no selection, and saving turns the code
    // into 0, as the value read back at the end shows.
    room.nActionLeftClickList = 7; // offered nowhere: no selection
    room.nActionRightClickList = 6;
    room.cbInviteMode = 1;
    room.bShowMagicWandDr = TRUE;
    OpenAsRoom(options, IDM_OPTIONS_ROOM, tagRuleOptions(), room, FALSE, "old");
    CDlgOptionRoom& page = options.m_pageRoom;
    EXPECT_EQ(page.SendDlgItemMessage(CDlgOptionRoom::kLeftClickList, CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(Text(page, CDlgOptionRoom::kRightClickList), "显示用户所坐的游戏桌");
    EXPECT_EQ(Text(page, CDlgOptionRoom::kHitAutoJoin), "寻找有空位的桌子");
    EXPECT_TRUE(page.IsDlgButtonChecked(CDlgOptionRoom::kInviteFriends));
    // Carrying a password makes one compulsory: the empty field is refused and the page stays
    // unsaved.
    page.CheckDlgButton(CDlgOptionRoom::kCarryPassword, 1);
    page.SetDlgItemText(CDlgOptionRoom::kPassword, "");
    EXPECT_FALSE(page.SaveOptions(0));
    EXPECT_EQ(m_Boxes.back(), "您的携带密码还没有输入，请输入携带密码！");
    // 19 characters are typed, but the caller's buffer of 16 holds 15 and the terminator, so the
    // value read back ends after "pw1234567890123".
    page.SetDlgItemText(CDlgOptionRoom::kPassword, "pw12345678901234567");
    page.CheckDlgButton(CDlgOptionRoom::kMagicWand, 0);
    EXPECT_TRUE(page.SaveOptions(0));
    // Checked before OnOK on purpose: saving the page alone already writes the file. The "0" shows
    // that an unchecked box is stored and not left out.
    EXPECT_EQ(UserIni("OptionsRoom", "ShowMagicWandDr"), "0") << "written on leaving the page";
    options.OnOK();
    tagRoomOptions back;
    BOOL carry = FALSE;
    char password[16] = {};
    ASSERT_TRUE(page.GetRoomOption(back, carry, password));
    EXPECT_EQ(back.nActionLeftClickList, 0);
    EXPECT_EQ(back.nActionRightClickList, 6);
    EXPECT_EQ(back.cbInviteMode, 1);
    EXPECT_TRUE(carry);
    EXPECT_STREQ(password, "pw1234567890123");
}

TEST_F(OptionsDialogTest, TheLobbyPageShowsAndWritesTheBossKey) {
    // The page shows the boss key found in the user's INI, so both values are written before the
    // dialog is made. 6 is Control + Shift in the stored form.
    g_SettingsFiles.WriteIniInt(INI_KIND_USER, "HotKey", "KeyVirtual", VK_F12);
    g_SettingsFiles.WriteIniInt(INI_KIND_USER, "HotKey", "KeyModifiers", 6);
    CDlgRoomOptions options(nullptr);
    CLobbyOptions lobby;
    // An unknown game kind is shown as "do not enter a game automatically" and comes back from the
    // page as 0xFFFF; the 77 is not kept.
    lobby.m_nAutoGameKind = 77; // not in the game tree
    options.m_pageLobby.SetLobbyOption(lobby);
    options.SetStartPage(IDM_OPTIONS_LOBBY);
    ASSERT_TRUE(options.Create(CDlgRoomOptions::kTemplateId, nullptr));
    CWnd* key = options.m_pageLobby.GetDlgItem(CDlgOptionCorvane::kBossKey);
    // The control packs the key into the low byte and its flags into the high byte.
    EXPECT_EQ(key->SendMessage(HKM_GETHOTKEY),
              static_cast<LRESULT>(MAKEWORD(VK_F12, HOTKEYF_CONTROL | HOTKEYF_SHIFT)));
    EXPECT_EQ(Text(options.m_pageLobby, CDlgOptionCorvane::kAutoGameKind), "不自动进入游戏");
    // Control becomes 2 in the stored form and the extended flag is dropped, so the file must hold
    // 2.
    key->SendMessage(HKM_SETHOTKEY, MAKEWORD(VK_F11, HOTKEYF_CONTROL | HOTKEYF_EXT));
    options.OnOK();
    EXPECT_EQ(UserIni("HotKey", "KeyVirtual"), std::to_string(VK_F11));
    EXPECT_EQ(UserIni("HotKey", "KeyModifiers"), "2");
    CLobbyOptions back;
    ASSERT_TRUE(options.m_pageLobby.GetLobbyOption(back));
    EXPECT_EQ(back.m_nAutoGameKind, 0xFFFF);
}

TEST_F(OptionsDialogTest, TheAreasCascadeFromTheProgramsAreaFile) {
    // Each area's name is also the section that lists the areas below it: AREA_ROOT leads to 江苏,
    // then 南京, then 玄武. Among the five items are an empty name, a single character and one of ten
    // characters, to try the limits on a name.
    m_Folders.Write(
        "program/AreaData.INI",
        "[AREA_ROOT]\nCOUNT=5\nItem0=江苏\nItem1=\nItem2=江\nItem3=浙江\nItem4=一二三四五六七八九十\n"
        "[江苏]\nCOUNT=2\nItem0=南京\nItem1=苏州\n[南京]\nCOUNT=1\nItem0=玄武\n");
    const std::string file = std::string(g_GlobalSettings.m_szProgramFolder) + "AreaData.INI";
    // The empty and the one-character names are skipped, and the ten-character name is cut to
    // seven, which is 14 bytes in GBK.
    EXPECT_EQ(CDlgOptionIndividual::ReadAreas(file, "AREA_ROOT"),
              (std::vector<std::string>{"江苏", "浙江", "一二三四五六七"}));
    EXPECT_EQ(CDlgOptionIndividual::ReadAreas(file, "江苏"), (std::vector<std::string>{"南京", "苏州"}));
    // The user's saved areas decide what each list shows, so they are set before the page loads
    // them.
    platform::CopyGbk(g_GlobalSettings.m_LogonUser.szProvince, "江苏");
    platform::CopyGbk(g_GlobalSettings.m_LogonUser.szCity, "南京");
    CDlgOptionIndividual page;
    ASSERT_EQ(page.LoadUserInfo(), 1);
    CWnd parent;
    // A bare window serves as the parent, so the page runs here without the options dialog.
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
    ASSERT_TRUE(page.CreatePage(&parent));
    EXPECT_EQ(Text(page, CDlgOptionIndividual::kCity), "南京");
    EXPECT_EQ(Text(page, CDlgOptionIndividual::kDistrict), "");
    // 南京 has one district and the list offers it, but the user has none saved, so nothing is
    // selected.
    EXPECT_EQ(page.SendDlgItemMessage(CDlgOptionIndividual::kDistrict, CB_GETCOUNT), 1);
    // With user ID 0 there is nobody to load, and the page reports 0.
    g_GlobalSettings.m_LogonUser.dwUserID = 0;
    EXPECT_EQ(CDlgOptionIndividual().LoadUserInfo(), 0);
    page.DestroyWindow();
    parent.DestroyWindow();
}

} // namespace

TEST_F(OptionsDialogTest, TheSkinPageStoresItsSchemeAndColours) {
    // The skin folder's last part picks the scheme shown, and a name it does not know, such as
    // Other, shows the default. The order of the cases matters: the third choice writes no path,
    // so its expected "Blue" is what the second pass stored.
    for (const auto& [folder, shown, choose, stored] :
         {std::tuple{"C:\\zb\\Skin\\Blue\\", "水晶蓝", 0, "Default"},
          std::tuple{"C:\\zb\\Skin\\Default\\", "默认界面方案", 1, "Blue"},
          std::tuple{"C:\\zb\\Skin\\Other\\", "默认界面方案", 2, "Blue"}}) {
        // Set before the page is made, since the page works out its scheme from this folder.
        platform::CopyGbk(g_GlobalSettings.m_szSkinFolder, folder);
        CDlgRoomOptions options(nullptr);
        options.m_pageLobby.SetLobbyOption(CLobbyOptions());
        ASSERT_TRUE(options.Create(CDlgRoomOptions::kTemplateId, nullptr));
        EXPECT_EQ(options.GetBar().GetPageCount(), 1) << "the skin page is not listed";
        CDlgOptionSkin& skin = options.m_pageSkin;
        ASSERT_TRUE(skin.CreatePage(&options));
        EXPECT_EQ(Text(skin, CDlgOptionSkin::kScheme), shown) << folder;
        skin.SendDlgItemMessage(CDlgOptionSkin::kScheme, CB_SETCURSEL, choose);
        ASSERT_TRUE(skin.SaveOptions(1));
        EXPECT_EQ(UserIni("OptionsSkin", "SkinPath"), stored) << "item 2 writes nothing";
        // The colour does not follow the stored path: in the third pass it goes from (135, 170,
        // 220) back to (85, 135, 180) although the path stays Blue.
        EXPECT_EQ(g_LobbyOptions.m_crUserListBack, choose == 1 ? RGB(135, 170, 220) : RGB(85, 135, 180));
        EXPECT_EQ(g_LobbyOptions.m_crServerListBack, RGB(55, 132, 184));
    }
    g_SettingsFiles.WriteIniString(INI_KIND_USER, "OptionsSkin", "SkinPath", "Default");
    // TearDown does not reset the skin folder, so the test empties it itself.
    g_GlobalSettings.m_szSkinFolder[0] = 0;
}

TEST_F(OptionsDialogTest, TheVoicePageReadsAndWritesTheAnswerType) {
    const int radios[3] = {CDlgOptionVoip::kAnswerAny, CDlgOptionVoip::kAnswerAsk,
                           CDlgOptionVoip::kAnswerNone};
    // Nothing has been written yet, so this is the answer for a missing key.
    EXPECT_EQ(CDlgOptionVoip::ReadAnswerType(), 1) << "asks by default";
    // Each pass stores one type, expects just its radio button to be checked, then saves the next
    // one: 0 to 1, 1 to 2, 2 to 0. Every type is thus both read and written.
    for (int stored : {0, 1, 2}) {
        g_SettingsFiles.WriteIniInt(INI_KIND_USER, "OptionsVoip", "AnswerType", stored);
        CDlgRoomOptions options(nullptr);
        options.m_pageLobby.SetLobbyOption(CLobbyOptions());
        ASSERT_TRUE(options.Create(CDlgRoomOptions::kTemplateId, nullptr));
        // A page object of the test's own; the dialog only serves as its parent window.
        CDlgOptionVoip voice;
        ASSERT_TRUE(voice.CreatePage(&options));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(voice.IsDlgButtonChecked(radios[i]), i == stored ? 1u : 0u) << stored;
        }
        const int next = (stored + 1) % 3;
        // CheckDlgButton changes one button and leaves its neighbours alone, so the other two are
        // unchecked explicitly.
        for (int i = 0; i < 3; ++i) {
            voice.CheckDlgButton(radios[i], i == next ? 1 : 0);
        }
        ASSERT_TRUE(voice.SaveOptions(0));
        EXPECT_EQ(UserIni("OptionsVoip", "AnswerType"), std::to_string(next));
    }
    // The known types are 0 to 2; a value beyond them must fall back to 1 and not leave all three
    // buttons unchecked.
    g_SettingsFiles.WriteIniString(INI_KIND_USER, "OptionsVoip", "AnswerType", "7");
    EXPECT_EQ(CDlgOptionVoip::ReadAnswerType(), 1) << "an unknown type asks";
}

TEST_F(OptionsDialogTest, TheSecurityPageChecksANewPasswordAndReportsChanges) {
    // The logged-on user's password, against which the page checks the old password that is typed.
    platform::CopyGbk(g_GlobalSettings.m_LogonUser.szLogonKey, "secret77");
    tagSecurityOption start;
    start.wFaceID = 3;
    platform::CopyGbk(start.szSignature, "你好");
    // One attempt at a change: the three typed fields, the button pressed in a box, and the box
    // expected.
    struct Case {
        const char *old, *fresh, *confirm;
        int answer;
        const char* box; // null: accepted
    };
    // The first three cases are refused outright: a wrong old password, two new ones that differ,
    // and an empty one. Three characters raise a question instead, where Yes goes back to retype
    // and No accepts. Seven characters pass without a box.
    for (const Case& c :
         {Case{"wrong", "abcdefg", "abcdefg", IDOK, "帐号密码错误，请重新输入！"},
          Case{"secret77", "abcdefg", "abcdefx", IDOK, "新密码与确认密码不相同，请重新输入！"},
          Case{"secret77", "", "", IDOK, "密码不能为空，请输入新密码和确认密码！"},
          Case{"secret77", "abc", "abc", IDYES,
               "您的密码太简单,建议使用5位以上的英文,数字和符号组合。"
               "点“是”重新输入,点“否”使用当前输入的密码！"},
          Case{"secret77", "abc", "abc", IDNO, nullptr},
          Case{"secret77", "abcdefg", "abcdefg", IDOK, nullptr}}) {
        // Cleared for each case, so that the count below covers this attempt alone.
        m_Boxes.clear();
        m_nAnswer = c.answer;
        CDlgRoomOptions options(nullptr);
        ASSERT_TRUE(options.m_pageSecurity.SetSecurityOption(start));
        options.m_pageLobby.SetLobbyOption(CLobbyOptions());
        ASSERT_TRUE(options.Create(CDlgRoomOptions::kTemplateId, nullptr));
        CDlgOptionSecurity& page = options.m_pageSecurity;
        ASSERT_TRUE(page.CreatePage(&options));
        EXPECT_EQ(Text(page, CDlgOptionSecurity::kSignature), "你好");
        page.CheckDlgButton(CDlgOptionSecurity::kChangePassword, 1);
        page.SetDlgItemText(CDlgOptionSecurity::kOldPassword, c.old);
        page.SetDlgItemText(CDlgOptionSecurity::kNewPassword, c.fresh);
        page.SetDlgItemText(CDlgOptionSecurity::kConfirmPassword, c.confirm);
        EXPECT_EQ(page.SaveOptions(1), c.box == nullptr) << c.fresh << c.answer;
        // The weak password is asked about; "No" keeps it.
        ASSERT_EQ(m_Boxes.size(), c.box != nullptr || c.answer == IDNO ? 1u : 0u);
        if (c.box != nullptr) {
            EXPECT_EQ(m_Boxes.back(), c.box);
        }
        // Holds after a refusal as well as after a success: the field is emptied either way.
        EXPECT_EQ(Text(page, CDlgOptionSecurity::kNewPassword), "") << "no typed password stays";
        tagSecurityOption back;
        // A refused save leaves nothing to report, so the caller is not told of a change.
        EXPECT_EQ(page.GetSecurityOption(back), c.box == nullptr);
        if (c.box == nullptr) {
            EXPECT_STREQ(back.szNewPassword, c.fresh);
            EXPECT_EQ(back.bChangePassword, 1);
        }
    }
    // Without a new password only a changed signature counts; the password sent is the current one.
    m_nAnswer = IDOK;
    // A new dialog, so neither the password box nor any field from the cases above carries over.
    CDlgRoomOptions options(nullptr);
    options.m_pageSecurity.SetSecurityOption(start);
    ASSERT_TRUE(options.Create(CDlgRoomOptions::kTemplateId, nullptr));
    CDlgOptionSecurity& page = options.m_pageSecurity;
    ASSERT_TRUE(page.CreatePage(&options));
    tagSecurityOption back;
    ASSERT_TRUE(page.SaveOptions(1));
    // Saving succeeds but finds the same face and signature as at the start, so there is no change
    // to send.
    EXPECT_FALSE(page.GetSecurityOption(back));
    page.SetDlgItemText(CDlgOptionSecurity::kSignature, "新签名");
    ASSERT_TRUE(page.SaveOptions(1));
    // The changed signature alone makes the result count. The record is complete all the same: the
    // unchanged face 3 goes with it.
    EXPECT_TRUE(page.GetSecurityOption(back));
    EXPECT_STREQ(back.szSignature, "新签名");
    EXPECT_STREQ(back.szNewPassword, "secret77");
    EXPECT_EQ(back.wFaceID, 3);
    g_GlobalSettings.m_LogonUser.dwUserID = 0;
    // Without a logged-on user the page refuses its data, which also keeps it from being listed by
    // a bar.
    CDlgOptionSecurity nobody;
    EXPECT_EQ(nobody.SetSecurityOption(start), 0) << "nobody logged on";
}

// Every page of the dialog as a person sees it: no control outside the page or the dialog, none over
// another, every text whole.
using test::lobby::WindowLayout;

TEST_F(WindowLayout, OptionsPages) {
    // A dialog shows one page at a time, so each page is measured in a new dialog that opens on
    // it. The personal page is given no data and therefore has no row here.
    for (const UINT start : {IDM_OPTIONS_RULE, IDM_OPTIONS_MESSAGE, IDM_OPTIONS_ROOM, IDM_OPTIONS_LOBBY}) {
        CDlgRoomOptions options(nullptr);
        options.m_pageRule.SetRuleOption(tagRuleOptions(), "井字棋");
        options.m_pageMessage.SetMessageOption(tagRoomOptions());
        options.m_pageRoom.SetRoomOption(tagRoomOptions(), FALSE, "");
        options.m_pageLobby.SetLobbyOption(CLobbyOptions());
        options.SetStartPage(start);
        ASSERT_TRUE(options.Create(CDlgRoomOptions::kTemplateId, nullptr));
        options.ShowWindow(SW_SHOW);
        // The start command goes into the label, so a failure names the page it was found on.
        ExpectWhole(options.GetSafeHwnd(), "start page " + std::to_string(start));
    }
}
