// The log-on window on the headless display: its checks, its server list and accounts, the
// requests it builds, the files it writes, and the road's filling of the logged-on user.

#include "lobby/logon/DlgLogonEx.h"
#include "lobby/core/loaders/DownServiceHelper.h"
#include "lobby/core/loaders/LogoResourceHelper.h"
#include "lobby/core/options/LobbyOptions.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/CommandLineValues.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/logon/DlgPswCard.h"
#include "lobby/logon/LogonDownloads.h"
#include "lobby/logon/LogonRoad.h"
#include "lobby/logon/LogonStore.h"
#include "lobby/logon/MissionLogon.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/gdi/GdiDc.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"
#include "platform/sys/Profile.h"
#include "platform/user/StringTable.h"
#include "platform/user/User.h"
#include "tests/frame/downloads/ServiceKeys.h"
#include "tests/lobby/core/LobbyFixture.h"
#include "tests/lobby/logon/FakeSocketLine.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestWindow.h"
#include "tests/support/WindowLayout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// Drives a real log-on window over a fake link and settings files in the test's folders, then
// checks controls, message boxes, sent payloads and written files. Settings, options and
// command-line values go in before Open(), because the window takes them up while it is created.
// Tests then fill controls through the fixture's helpers and, for typed log-ons, run CheckInput
// before they ask for the proxy, send a request or report success. Program-wide globals are shared
// by the tests, so whoever sets one clears it again. The table below is indexed by log-on type: 0
// mobile, 1 account, 2 game id, 3 Quisp.
constexpr int kAccountIds[] = {IDC_LOGON_MOBILE, IDC_LOGON_ACCOUNT, IDC_LOGON_GAMEID, IDC_LOGON_QUISP};

// Holds one window at a time together with what it depends on: the link it sends through and the
// list of message boxes it raised. Tests in the suite reach the controls by id through the
// helpers, which act on whichever window Open() made last.
class DlgLogonExTest : public test::lobby::LobbyFixture {
protected:
    // Message boxes are answered with IDOK at once and their texts kept, so a test can count and
    // compare them without anyone at the screen.
    DlgLogonExTest() {
        platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& box) {
            m_Boxes.push_back(box.text);
            return IDOK;
        });
        // The options are a program-wide object, so a remember choice left by an earlier test
        // would otherwise show up in this one.
        g_LobbyOptions = CLobbyOptions();
    }
    // The window goes first, while the responder and m_Boxes can still take a box it might raise
    // as it closes. The responder goes next, because its lambda holds this and must not outlive
    // the fixture.
    ~DlgLogonExTest() override {
        m_pDialog.reset();
        platform::SetMessageBoxResponder({});
    }

    // Settings files in Windows form below the test's data folder.
    void WriteIni(LPCSTR file, LPCSTR section, LPCSTR key, LPCSTR value) {
        g_SettingsFiles.WriteDirIniString(file, section, key, value, TRUE);
    }

    // Replaces the current window: the new object is built first, the old one is destroyed by the
    // assignment, and only then is the new window created. References from an earlier Open()
    // therefore dangle afterwards. A failed Create is reported with EXPECT, since ASSERT macros
    // cannot be used in a function that returns a value.
    CDlgLogonEx& Open() {
        m_pDialog = std::make_unique<CDlgLogonEx>(&m_Link, nullptr);
        EXPECT_TRUE(m_pDialog->Create(IDD_LOGON, nullptr));
        return *m_pDialog;
    }
    void Text(int id, LPCSTR text) { m_pDialog->SetDlgItemText(id, text); }
    // Ticks or unticks a box as a click does, so that the window hears of it.
    void Check(int id, bool on) {
        // CheckDlgButton only changes the tick and sends the parent no click notice, so the
        // BN_CLICKED command has to follow it. The tick comes first because a click handler reads
        // the state the box already has.
        m_pDialog->CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
        m_pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                               reinterpret_cast<LPARAM>(::GetDlgItem(m_pDialog->m_hWnd, id)));
    }
    void TypePassword(LPCSTR text) {
        Text(IDC_LOGON_PASSWORD, text); // the edit's change notice marks it typed
    }
    // The cast is unchecked, so the id must be that of a combo box in the current window.
    CComboBox& Combo(int id) { return *static_cast<CComboBox*>(m_pDialog->GetDlgItem(id)); }

    // Declared before the window, which is given its address, so the link is built earlier and
    // destroyed later.
    CFakeSocketLine m_Link;
    std::unique_ptr<CDlgLogonEx> m_pDialog;
    // Texts of the boxes in the order they came up. As the last member it is destroyed before the
    // window, which is one more reason for the destructor to reset the window by hand.
    std::vector<std::string> m_Boxes;
};

// One filled-in window and the fault it should give. The type doubles as the index into
// kAccountIds, and an expectedString of 0 means the input is complete, with an expectedFocus of 0
// to match.
struct tagCheckCase {
    const char* name;
    int type;
    const char* server;
    const char* account;
    const char* password;
    bool customProxy;
    const char* proxyHost;
    const char* proxyPort;
    bool proxyAuth;
    const char* proxyUser;
    const char* proxyPassword;
    UINT expectedString;
    int expectedFocus;
};

// Fills a fresh window from each row, asks ValidateInput for the fault, and for failing rows has
// CheckInput report it, so that the box text and the focus are tested along with the result.
TEST_F(DlgLogonExTest, CheckInputReportsTheFirstFaultInItsOrderAndFocusesItsControl) {
    // Each failing row spoils one field and keeps the others valid, so the fault can only come
    // from that field. Fields of blanks count as empty. The number limits are tried on both sides:
    // game id 4294967295 passes and 4294967296 fails, proxy port 65535 passes while 0 and 65536
    // fail.
    const tagCheckCase cases[] = {
        {"no server", 1, " ", "alice", "secret", false, "", "", false, "", "", IDS_LOGON_NO_SERVER,
         IDC_LOGON_SERVER},
        {"no account", 1, "s1", "  ", "secret", false, "", "", false, "", "", IDS_LOGON_NO_ACCOUNT,
         IDC_LOGON_ACCOUNT},
        {"no password", 1, "s1", "alice", "", false, "", "", false, "", "", IDS_LOGON_NO_PASSWORD,
         IDC_LOGON_PASSWORD},
        {"game id 0", 2, "s1", "0", "secret", false, "", "", false, "", "", IDS_LOGON_BAD_GAMEID,
         IDC_LOGON_GAMEID},
        {"game id letters", 2, "s1", "x12", "secret", false, "", "", false, "", "", IDS_LOGON_BAD_GAMEID,
         IDC_LOGON_GAMEID},
        {"game id above 32 bits", 2, "s1", "4294967296", "secret", false, "", "", false, "", "",
         IDS_LOGON_BAD_GAMEID, IDC_LOGON_GAMEID},
        {"game id at 32 bits", 2, "s1", "4294967295", "secret", false, "", "", false, "", "", 0, 0},
        {"mobile empty", 0, "s1", "", "secret", false, "", "", false, "", "", IDS_LOGON_NO_ACCOUNT,
         IDC_LOGON_MOBILE},
        {"proxy host", 1, "s1", "alice", "secret", true, " ", "1080", false, "", "", IDS_LOGON_NO_PROXY_HOST,
         IDC_LOGON_PROXY_HOST},
        {"proxy port empty", 1, "s1", "alice", "secret", true, "h", "", false, "", "",
         IDS_LOGON_NO_PROXY_PORT, IDC_LOGON_PROXY_PORT},
        {"proxy port 0", 1, "s1", "alice", "secret", true, "h", "0", false, "", "", IDS_LOGON_NO_PROXY_PORT,
         IDC_LOGON_PROXY_PORT},
        {"proxy port above 65535", 1, "s1", "alice", "secret", true, "h", "65536", false, "", "",
         IDS_LOGON_NO_PROXY_PORT, IDC_LOGON_PROXY_PORT},
        {"proxy user", 1, "s1", "alice", "secret", true, "h", "1080", true, " ", "p", IDS_LOGON_NO_PROXY_USER,
         IDC_LOGON_PROXY_USER},
        {"proxy password", 1, "s1", "alice", "secret", true, "h", "1080", true, "u", "",
         IDS_LOGON_NO_PROXY_PASSWORD, IDC_LOGON_PROXY_PASSWORD},
        {"complete with proxy", 1, "s1", "alice", "secret", true, "h", "65535", true, "u", "p", 0, 0},
    };
    for (const tagCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDlgLogonEx& dialog = Open();
        dialog.SetLogonType(c.type);
        Combo(IDC_LOGON_SERVER).SetWindowText(c.server);
        // The account goes into the combo of the row's own type; for type 2, for instance, that is
        // IDC_LOGON_GAMEID.
        Combo(kAccountIds[c.type]).SetWindowText(c.account);
        TypePassword(c.password);
        // The proxy boxes are ticked by a click rather than set silently, so the window handles
        // the change as it would for a person.
        Check(IDC_LOGON_PROXY, c.customProxy);
        Text(IDC_LOGON_PROXY_HOST, c.proxyHost);
        Text(IDC_LOGON_PROXY_PORT, c.proxyPort);
        Check(IDC_LOGON_PROXY_AUTH, c.proxyAuth);
        Text(IDC_LOGON_PROXY_USER, c.proxyUser);
        Text(IDC_LOGON_PROXY_PASSWORD, c.proxyPassword);
        const tagInputFault fault = dialog.ValidateInput();
        EXPECT_EQ(fault.uStringID, c.expectedString);
        EXPECT_EQ(fault.nControlID, c.expectedFocus);
        if (c.expectedString != 0) {
            // Emptied here so that the single box counted below is known to come from CheckInput.
            m_Boxes.clear();
            // TRUE asks for the fault to be shown: one message box, then the focus on the control
            // at fault. Other tests pass FALSE where they only need the result.
            EXPECT_FALSE(dialog.CheckInput(TRUE));
            ASSERT_EQ(m_Boxes.size(), 1u);
            char expected[256]{};
            // The expected text is read from the string table by the same id, so rewording a
            // message does not break the test.
            LoadString(nullptr, c.expectedString, expected, sizeof(expected));
            EXPECT_EQ(m_Boxes[0], expected);
            CWnd* focus = CWnd::GetFocus();
            ASSERT_NE(focus, nullptr);
            // A combo's focus is in its edit.
            const HWND focused = focus->m_hWnd;
            const HWND control = ::GetDlgItem(dialog.m_hWnd, c.expectedFocus);
            // For an edit the focused window is the control itself; for a combo it is the inner
            // edit, whose parent is the control.
            EXPECT_TRUE(focused == control || ::GetParent(focused) == control);
        }
        m_pDialog.reset();
    }
}

// Goes through the three outcomes of GetProxy on one window: operator proxy, custom proxy, none.
// CheckInput runs again after each change and before the proxy is read.
TEST_F(DlgLogonExTest, TheOperatorProxyWinsOverACustomOneAndMapsToSocksTypes) {
    g_SettingsFiles.WriteIniString(INI_KIND_SERVICE, "RuboOption", "RuboProxyDns", "proxy.rubo");
    g_SettingsFiles.WriteIniString(INI_KIND_SERVICE, "RuboOption", "RuboProxyPort", "3128");
    // A 0 here selects SOCKS4, which shows up below as proxy type 4.
    g_SettingsFiles.WriteIniString(INI_KIND_SERVICE, "RuboOption", "RuboUseSocket5", "0");
    CDlgLogonEx& dialog = Open();
    Combo(IDC_LOGON_ACCOUNT).SetWindowText("alice");
    TypePassword("secret");
    // Both ticked, as stored settings may have them.
    dialog.CheckDlgButton(IDC_LOGON_PROXY, BST_CHECKED);
    dialog.CheckDlgButton(IDC_LOGON_OPERATOR, BST_CHECKED);
    // A custom host is present as well, so getting proxy.rubo back proves that the operator's
    // entry was preferred and not merely the only one filled in.
    Text(IDC_LOGON_PROXY_HOST, "custom");
    ASSERT_TRUE(dialog.CheckInput(FALSE));
    tagLogonProxy proxy = dialog.GetProxy();
    EXPECT_EQ(proxy.nProxyType, 4);
    EXPECT_EQ(proxy.strHost, "proxy.rubo");
    EXPECT_EQ(proxy.wPort, 3128);

    // With the operator box off the custom proxy counts. Its host was typed earlier and is still
    // in the edit, so only the port and the SOCKS version need setting.
    Check(IDC_LOGON_OPERATOR, false);
    Check(IDC_LOGON_PROXY, true);
    Text(IDC_LOGON_PROXY_PORT, "1081");
    // Clears the radio buttons from SOCKS4 to SOCKS5 and sets the last one named, which gives
    // proxy type 5.
    dialog.CheckRadioButton(IDC_LOGON_SOCKS4, IDC_LOGON_SOCKS5, IDC_LOGON_SOCKS5);
    ASSERT_TRUE(dialog.CheckInput(FALSE));
    proxy = dialog.GetProxy();
    EXPECT_EQ(proxy.nProxyType, 5);
    EXPECT_EQ(proxy.strHost, "custom");
    EXPECT_EQ(proxy.wPort, 1081);

    Check(IDC_LOGON_PROXY, false);
    ASSERT_TRUE(dialog.CheckInput(FALSE));
    // Type 0 stands for no proxy, even though host and port are still in their edits.
    EXPECT_EQ(dialog.GetProxy().nProxyType, 0);
}

// Uses two servers for the case without rotation, then adds a third and opens a new window so that
// the longer list is loaded.
TEST_F(DlgLogonExTest, SelectNextServerRotatesOnlyWithThreeServersOrMore) {
    g_SettingsFiles.WriteIniString(INI_KIND_SERVICE, "CorvaneServerList", "a", "1.1.1.1");
    g_SettingsFiles.WriteIniString(INI_KIND_SERVICE, "CorvaneServerList", "b", "IP");
    CDlgLogonEx& two = Open();
    EXPECT_FALSE(two.SelectNextServer());
    m_pDialog.reset();

    // An entry with an empty value still counts as a server, because the list is made of the key
    // names.
    g_SettingsFiles.WriteIniString(INI_KIND_SERVICE, "CorvaneServerList", "c", "");
    CDlgLogonEx& three = Open();
    std::vector<std::string> visited;
    // Four steps over three servers, so that the wrap from the last back to the first is passed
    // through and rotation is seen to go on after it.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(three.SelectNextServer());
        visited.push_back(three.GetServerText());
    }
    // The window starts on "a", so the first step lands on "b"; "c" follows, then the wrap to "a",
    // then "b" again.
    EXPECT_EQ(visited, (std::vector<std::string>{"b", "c", "a", "b"}));
}

// Covers the server combo with a last server and a list, then with neither, where the single
// configured log-on server takes their place.
TEST_F(DlgLogonExTest, LoadServerListPutsTheLastServerFirstAndAddsTheListOnce) {
    g_SettingsFiles.WriteIniString(INI_KIND_USER, "OptionsLogon", "LastServer", "Zeta");
    g_SettingsFiles.WriteIniString(INI_KIND_SERVICE, "CorvaneServerList", "Alpha", "10.0.0.1");
    g_SettingsFiles.WriteIniString(INI_KIND_SERVICE, "CorvaneServerList", "zeta", "10.0.0.2");
    CDlgLogonEx& dialog = Open();
    CComboBox& servers = Combo(IDC_LOGON_SERVER);
    // The sources hold three names, Zeta, Alpha and zeta, but the comparison ignores case, so the
    // list's zeta is not added a second time.
    ASSERT_EQ(servers.GetCount(), 2); // "zeta" is the last server in another case
    char shown[256]{};
    servers.GetWindowText(shown, sizeof(shown));
    EXPECT_STREQ(shown, "Zeta");
    EXPECT_EQ(dialog.GetServerText(), "Zeta");
    dialog.LoadServerList(); // loading again adds nothing
    EXPECT_EQ(servers.GetCount(), 2);
    m_pDialog.reset();

    // A null value deletes the key and, on the next line, a null key deletes the whole section.
    // That leaves neither a last server nor a list, so the new window has to fall back to
    // LogonServer.
    g_SettingsFiles.WriteIniString(INI_KIND_USER, "OptionsLogon", "LastServer", nullptr);
    g_SettingsFiles.WriteIniString(INI_KIND_SERVICE, "CorvaneServerList", nullptr, nullptr);
    g_SettingsFiles.WriteIniString(INI_KIND_SERVICE, "Service", "LogonServer", "logon.test");
    Open();
    ASSERT_EQ(Combo(IDC_LOGON_SERVER).GetCount(), 1);
    Combo(IDC_LOGON_SERVER).GetWindowText(shown, sizeof(shown));
    EXPECT_STREQ(shown, "logon.test");
}

// Two stored accounts with different fields show that a combo lists only the accounts that have a
// value for it, and that clearing works by user id across all four combos.
TEST_F(DlgLogonExTest, AccountsFillTheFourCombosAndClearingRemovesTheUser) {
    CLogonStore store;
    store.WriteValue(20001, "UserAccount", "alice");
    // Only alice has a mobile number and only bob has a Quisp account, which is why those two
    // combos hold one entry each while the game id and account combos hold two.
    store.WriteValue(20001, "UserMobileNum", "13800000000");
    store.WritePassword(20001, "secret");
    store.WriteValue(20002, "UserAccount", "bob");
    store.WriteValue(20002, "QuispUserAccount", "bob@portal");
    // Makes alice the account the window opens with.
    g_SettingsFiles.WriteIniString(INI_KIND_USER, "OptionsLogon", "LastUserID", "20001");
    g_LobbyOptions.m_bRememberPassword = TRUE;
    CDlgLogonEx& dialog = Open();
    EXPECT_EQ(Combo(IDC_LOGON_GAMEID).GetCount(), 2);
    EXPECT_EQ(Combo(IDC_LOGON_ACCOUNT).GetCount(), 2);
    EXPECT_EQ(Combo(IDC_LOGON_QUISP).GetCount(), 1);
    EXPECT_EQ(Combo(IDC_LOGON_MOBILE).GetCount(), 1);
    char text[64]{};
    Combo(IDC_LOGON_ACCOUNT).GetWindowText(text, sizeof(text));
    EXPECT_STREQ(text, "alice");
    // The record holds the real password while the edit shows ten asterisks. The mask does not
    // follow the length, as "secret" has six characters.
    EXPECT_STREQ(dialog.GetLogonRecord().szPassword, "secret");
    ::GetWindowText(::GetDlgItem(dialog.m_hWnd, IDC_LOGON_PASSWORD), text, sizeof(text));
    EXPECT_STREQ(text, "**********");
    EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_LOGON_REMEMBER), BST_CHECKED);

    // Clearing alice removes her section and her entries from every combo.
    dialog.OnClearAccount();
    // Only bob's section is left in the store. The mobile combo becomes empty, because alice's
    // number was its one entry, and the window moves on to bob.
    EXPECT_EQ(store.GetUserIDs(), (std::vector<DWORD>{20002}));
    EXPECT_EQ(Combo(IDC_LOGON_GAMEID).GetCount(), 1);
    EXPECT_EQ(Combo(IDC_LOGON_MOBILE).GetCount(), 0);
    Combo(IDC_LOGON_ACCOUNT).GetWindowText(text, sizeof(text));
    EXPECT_STREQ(text, "bob");
    EXPECT_STREQ(dialog.GetLogonRecord().szPassword, ""); // bob has no stored password

    // An entry without user id goes alone; the accounts file stays.
    Combo(IDC_LOGON_ACCOUNT).SetItemData(Combo(IDC_LOGON_ACCOUNT).AddString("carol"), 0);
    // Item data of 0 marks an entry that belongs to no stored user. Putting its text in the edit
    // makes it the account the next clearing acts on.
    Combo(IDC_LOGON_ACCOUNT).SetWindowText("carol");
    dialog.OnClearAccount();
    EXPECT_EQ(Combo(IDC_LOGON_ACCOUNT).FindStringExact(-1, "carol"), CB_ERR);
    EXPECT_EQ(store.GetUserIDs(), (std::vector<DWORD>{20002}));
}

// The stored password belongs to the account it was loaded with. Changing only the case of the
// name keeps it; any other name drops it and counts as no password given.
TEST_F(DlgLogonExTest, AStoredPasswordIsNeverSentForAnotherAccount) {
    CLogonStore store;
    store.WriteValue(20001, "UserAccount", "alice");
    store.WritePassword(20001, "secret");
    CDlgLogonEx& dialog = Open();
    // No last user id was written, yet the only stored account is taken and its password loaded.
    ASSERT_STREQ(dialog.GetLogonRecord().szPassword, "secret");
    Combo(IDC_LOGON_ACCOUNT).SetWindowText("ALICE"); // the same account, other case
    EXPECT_TRUE(dialog.CheckInput(FALSE));
    EXPECT_STREQ(dialog.GetLogonRecord().szPassword, "secret");
    Combo(IDC_LOGON_ACCOUNT).SetWindowText("mallory");
    // The password edit was not touched, but the stored password does not count for the new name.
    // The record is emptied as well, so nothing remains in it that could go out.
    EXPECT_EQ(dialog.ValidateInput().uStringID, IDS_LOGON_NO_PASSWORD);
    EXPECT_STREQ(dialog.GetLogonRecord().szPassword, "");
}

// Sends one request for each of four types over a connected link and compares the raw payload,
// then covers the cases in which SendLogonRequest has to return FALSE.
TEST_F(DlgLogonExTest, EachLogonTypeSendsItsRequest) {
    struct Case {
        int type;
        const char* account;
        BYTE sub;
        std::size_t size;
        // Byte offset of the password in the payload, which equals the space taken by the account
        // field before it: 4 for the numeric game id, 16, 32 or 128 for the text forms.
        std::size_t passwordAt;
    } cases[] = {
        {LOGON_TYPE_MOBILE, "13800000000", LS_SUB_LOGON_MOBILE, sizeof(CMD_LS_LogonMobile), 16},
        {LOGON_TYPE_ACCOUNT, "alice", LS_SUB_LOGON_ACCOUNT, sizeof(CMD_LS_LogonAccount), 32},
        {LOGON_TYPE_GAMEID, "10001", LS_SUB_LOGON_GAMEID, sizeof(CMD_LS_LogonGameID), 4},
        {LOGON_TYPE_QUISP, "quispuser", LS_SUB_LOGON_QUISP, sizeof(CMD_LS_LogonQuisp), 128},
    };
    // The fake link takes requests only in this state; the end of the test sets it to idle to see
    // one refused.
    m_Link.m_nState = LINK_STATE_CONNECTED;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CDlgLogonEx& dialog = Open();
        dialog.SetLogonType(c.type);
        Combo(IDC_LOGON_SERVER).SetWindowText("s1");
        Combo(kAccountIds[c.type]).SetWindowText(c.account);
        TypePassword("secret");
        // Needed before sending, as it moves what the controls hold into the log-on record.
        ASSERT_TRUE(dialog.CheckInput(FALSE));
        m_Link.m_Sent.clear();
        EXPECT_TRUE(dialog.SendLogonRequest(&m_Link));
        ASSERT_EQ(m_Link.m_Sent.size(), 1u);
        const auto& sent = m_Link.m_Sent[0];
        EXPECT_EQ(sent.main, LS_MAIN_LOGON);
        EXPECT_EQ(sent.sub, c.sub);
        // An ASSERT, because the reads below go to fixed offsets and would run past the end of a
        // shorter payload.
        ASSERT_EQ(sent.payload.size(), c.size);
        if (c.type == LOGON_TYPE_GAMEID) {
            DWORD id = 0;
            // The game id travels as four binary bytes, not as text. Copying avoids reading a
            // DWORD through a pointer into a byte buffer, which need not be aligned for it.
            std::memcpy(&id, sent.payload.data(), 4);
            EXPECT_EQ(id, 10001u);
        } else {
            EXPECT_STREQ(reinterpret_cast<const char*>(sent.payload.data()), c.account);
        }
        EXPECT_STREQ(reinterpret_cast<const char*>(sent.payload.data() + c.passwordAt), "secret");
        m_pDialog.reset();
    }
    // A type with nothing to send (no ticket, no open-platform code), or a link that refuses the
    // request, reports that none went out: the status then claims no verification.
    for (const int type : {LOGON_TYPE_CMDLINE, LOGON_TYPE_OPEN}) {
        // Neither type gets any data here, only SetLogonType, so there is nothing from which a
        // request could be built.
        CDlgLogonEx& dialog = Open();
        dialog.SetLogonType(type);
        m_Link.m_Sent.clear();
        EXPECT_FALSE(dialog.SendLogonRequest(&m_Link)) << type;
        EXPECT_TRUE(m_Link.m_Sent.empty()) << type;
        m_pDialog.reset();
    }
    m_Link.m_nState = LINK_STATE_IDLE;
    CDlgLogonEx& idle = Open();
    Combo(IDC_LOGON_SERVER).SetWindowText("s1");
    Combo(IDC_LOGON_ACCOUNT).SetWindowText("alice");
    TypePassword("secret");
    // The input is complete, so the refusal below is due to the idle link alone.
    ASSERT_TRUE(idle.CheckInput(FALSE));
    EXPECT_FALSE(idle.SendLogonRequest(&m_Link));
}

// The log-on mission on the real window: "正在验证用户信息..." follows a request that went out, and
// never a type that had nothing to send (no ticket, no web return address, no open-platform code)
// or a request the link refused; the connecting status then stays.
TEST_F(DlgLogonExTest, TheVerifyingStatusShowsOnlyWhenTheLogOnMissionSentARequest) {
    // The last row repeats the account type on an idle link, which separates a refused request
    // from one that was never built.
    const struct Case {
        int type;
        int linkState;
        bool sent;
    } cases[] = {
        {LOGON_TYPE_ACCOUNT, LINK_STATE_CONNECTED, true}, {LOGON_TYPE_CMDLINE, LINK_STATE_CONNECTED, false},
        {LOGON_TYPE_WEB, LINK_STATE_CONNECTED, false},    {LOGON_TYPE_OPEN, LINK_STATE_CONNECTED, false},
        {LOGON_TYPE_ACCOUNT, LINK_STATE_IDLE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.linkState);
        CDlgLogonEx& dialog = Open();
        dialog.SetLogonType(c.type);
        Combo(IDC_LOGON_SERVER).SetWindowText("s1");
        Combo(IDC_LOGON_ACCOUNT).SetWindowText("alice");
        TypePassword("secret");
        // Only the account type has input to check. The others are merely switched to, which
        // leaves them without anything to send.
        if (c.type == LOGON_TYPE_ACCOUNT) {
            ASSERT_TRUE(dialog.CheckInput(FALSE));
        }
        // Stands in for the status of the connecting stage, so that an untouched status can be
        // told from one the mission wrote.
        dialog.SetStatusText("正在连接服务器 [ s1 ]");
        m_Link.m_nState = c.linkState;
        m_Link.m_Sent.clear();
        CMissionLogon mission(&m_Link, &dialog);
        // Execute returns 1 in every row, sent or not, so only the link's list and the status text
        // tell the outcomes apart.
        EXPECT_EQ(mission.Execute(), 1);
        EXPECT_EQ(m_Link.m_Sent.size(), c.sent ? 1u : 0u);
        EXPECT_STREQ(dialog.GetStatusText(), c.sent ? "正在验证用户信息..." : "正在连接服务器 [ s1 ]");
        m_pDialog.reset();
    }
    m_Link.m_nState = LINK_STATE_IDLE;
}

// Logs on once with every stored field filled, has a separate program read the files back, then
// opens a second window to see that it can unseal what the first one wrote.
TEST_F(DlgLogonExTest, OnLogonSuccessWritesTheSettingsAndTheAccountsFile) {
    CDlgLogonEx& dialog = Open();
    Combo(IDC_LOGON_SERVER).SetWindowText("本地服务器");
    Combo(IDC_LOGON_ACCOUNT).SetWindowText("alice");
    TypePassword("secret");
    Check(IDC_LOGON_REMEMBER, true);
    Check(IDC_LOGON_PROXY, true);
    Text(IDC_LOGON_PROXY_HOST, "proxy.local");
    Text(IDC_LOGON_PROXY_PORT, "1090");
    Check(IDC_LOGON_PROXY_AUTH, true);
    Text(IDC_LOGON_PROXY_USER, "pu");
    Text(IDC_LOGON_PROXY_PASSWORD, "proxy-secret");
    ASSERT_TRUE(dialog.CheckInput(FALSE));
    // Must come before OnLogonSuccess, which stores the account under this user id; 20001 is the
    // section looked up in the accounts file below.
    dialog.SetLoggedOnUser(20001, "alice");
    dialog.OnLogonSuccess();
    // Success closes the window but leaves the object alive, so its log-on count can still be
    // read.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.GetLogonCount(), 1);
    EXPECT_TRUE(g_LobbyOptions.m_bRememberPassword);

    // Read back by another INI reader: the files stay plain INI text, the secrets sealed.
    const std::string script =
        "import configparser,sys\n"
        "sys.stdout.reconfigure(encoding='gbk')\n"
        "u=configparser.ConfigParser(interpolation=None); u.read(sys.argv[1], encoding='gbk')\n"
        "a=configparser.ConfigParser(interpolation=None); a.read(sys.argv[2], encoding='gbk')\n"
        "s=configparser.ConfigParser(interpolation=None); s.read(sys.argv[3], encoding='gbk')\n"
        "o=u['OptionsLogon']\n"
        "print('|'.join([o['LogonTypeV1'], o['LastServer'], o['LastUserID'], o['UserProxy'], "
        "o['ProxyServer'],"
        " o['Socke5'], o['ProxyPort'], o['UserCheck'], o['ProxyName'], "
        "str(o['ProxyPass'].startswith('ZBP1:')),"
        " str('proxy-secret' in o['ProxyPass']), a['20001']['UserAccount'], "
        "str(a['20001']['EData'].startswith('ZBP1:')),"
        " s['Connection']['RuboUser']]))\n";
    // With -c the script's own argv[0] is taken, so the three paths arrive as argv[1] to argv[3]:
    // settings, accounts, setup.
    test::ChildProcess python({ZB_PYTHON, "-c", script, m_folders.Linux("data/UserData.ini"),
                               m_folders.Linux("data/Users.INI"), m_folders.Linux("data/UserSetup.INI")});
    // In order: account type, last server, last user id, proxy on, host, SOCKS5, port, proxy
    // log-on on, proxy user. Then the proxy password is sealed (True) and its plain text absent
    // (False), followed by the account name, its sealed password (True) and the operator proxy off
    // (0). SOCKS5 is written as 1 although no radio button was touched, so it is the default.
    EXPECT_EQ(python.NextLine(), "1|本地服务器|20001|1|proxy.local|1|1090|1|pu|True|False|alice|True|0");

    // The next window reads the sealed secrets back.
    CDlgLogonEx& next = Open();
    // Both passwords come back in plain form, so the sealing can be undone by another window
    // object and not just by the one that wrote them.
    EXPECT_STREQ(next.GetLogonRecord().szPassword, "secret");
    char proxyPassword[32]{};
    next.GetDlgItemText(IDC_LOGON_PROXY_PASSWORD, proxyPassword, sizeof(proxyPassword));
    EXPECT_STREQ(proxyPassword, "proxy-secret");
}

// A settings file that cannot be read changes nothing that can: with the remember choice unreadable
// (the file cut short in the middle of it, or not text at all) a password remembered in the accounts
// file is ticked and kept through the next log-on, and the unread choice is not written back as 0.
// A choice that reads 0 is the person's, and forgets the password as it says.
TEST_F(DlgLogonExTest, ADamagedSettingsFileKeepsTheRememberedPassword) {
    // The first three rows leave no readable choice, so the remembered password must survive; in
    // the last the file clearly says 0.
    const struct {
        const char* name;
        // A std::string with an explicit length in one row, because that text starts with a zero
        // byte and would be taken as empty if built from a plain C string.
        std::string file;
        bool kept;
    } cases[] = {
        {"cut short", "[OptionsLogon]\r\nLastUserID=20001\r\nRemPass", true},
        {"not text", std::string("\x00\xff\x13[Opt\x00ionsLogon]\x01RemPassWord\xfe=\x00\x01", 20), true},
        {"no number in the choice's place", "[OptionsLogon]\r\nRemPassWord=ja\r\n", true},
        {"the choice is no", "[OptionsLogon]\r\nLastUserID=20001\r\nRemPassWord=0\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLogonStore store;
        store.WriteValue(20001, "UserAccount", "alice");
        store.WritePassword(20001, "secret");
        // Overwrites only the settings file. The password lies in the separate accounts file,
        // which is undamaged.
        m_folders.Write("data/UserData.ini", c.file);
        // Back to the defaults first, so that nothing of the previous row's choice survives when
        // Load finds nothing readable.
        g_LobbyOptions = CLobbyOptions();
        g_LobbyOptions.Load();
        g_LobbyOptions.Save(); // as at an exit before any log-on
        CDlgLogonEx& dialog = Open();
        // The password is loaded in every row, even where the choice is no. Only the tick differs,
        // and the forgetting happens later, in OnLogonSuccess.
        ASSERT_STREQ(dialog.GetLogonRecord().szPassword, "secret");
        EXPECT_EQ(dialog.IsDlgButtonChecked(IDC_LOGON_REMEMBER), c.kept ? BST_CHECKED : BST_UNCHECKED);
        Combo(IDC_LOGON_SERVER).SetWindowText("本地服务器");
        ASSERT_TRUE(dialog.CheckInput(FALSE));
        dialog.SetLoggedOnUser(20001, "alice");
        dialog.OnLogonSuccess();
        // A new store object is used, so the answer reflects what the log-on left behind rather
        // than the state of the store above.
        EXPECT_EQ(CLogonStore().ReadPassword(20001), c.kept ? "secret" : "");
        EXPECT_EQ(g_LobbyOptions.m_bRememberPassword, c.kept ? TRUE : FALSE);
        char stored[8]{};
        // Saving now must write a definite choice, 1 where the password was kept and 0 where the
        // person had declined it.
        g_LobbyOptions.Save();
        g_SettingsFiles.ReadIniString(stored, sizeof(stored), INI_KIND_USER, "OptionsLogon", "RemPassWord",
                                      "");
        EXPECT_STREQ(stored, c.kept ? "1" : "0");
    }
}

// A key file that cannot be read: the window says once that the remembered password is lost and
// the key made anew; the password typed again is remembered under the new key.
TEST_F(DlgLogonExTest, ADamagedKeyIsSaidOnceAndRememberingWorksAgain) {
    CLogonStore store;
    store.WriteValue(20001, "UserAccount", "alice");
    store.WritePassword(20001, "secret");
    g_SettingsFiles.WriteIniString(INI_KIND_USER, "OptionsLogon", "LastUserID", "20001");
    g_LobbyOptions.SetRememberPassword(TRUE);
    // Replaced after the password was sealed, so the stored text was made with a key that no
    // longer exists and cannot be unsealed.
    m_folders.Write("data/ProtectKey.bin", "cut");
    CDlgLogonEx& dialog = Open();
    EXPECT_STREQ(dialog.GetLogonRecord().szPassword, "");
    const std::string said = "保存密码所用的密钥文件已损坏，已重新生成；记住的密码无法读取，请重新输入密码。";
    // The box is not taken for granted when Open() returns; messages are pumped for up to three
    // seconds until it has come.
    ASSERT_TRUE(test::PumpUntil([&] { return !m_Boxes.empty(); }, 3000));
    EXPECT_EQ(m_Boxes, std::vector<std::string>{said});
    Combo(IDC_LOGON_SERVER).SetWindowText("本地服务器");
    TypePassword("typed-again");
    Check(IDC_LOGON_REMEMBER, true);
    ASSERT_TRUE(dialog.CheckInput(FALSE));
    // The same user id as before, so the password typed again replaces the unreadable one in that
    // account's section.
    dialog.SetLoggedOnUser(20001, "alice");
    dialog.OnLogonSuccess();
    CDlgLogonEx& next = Open();
    EXPECT_STREQ(next.GetLogonRecord().szPassword, "typed-again");
    EXPECT_EQ(next.IsDlgButtonChecked(IDC_LOGON_REMEMBER), BST_CHECKED);
    // The condition is never true, so this simply pumps messages for 200 ms and gives a second box
    // the time to appear before the count is checked.
    test::PumpUntil([] { return false; }, 200);
    EXPECT_EQ(m_Boxes.size(), 1u) << "said once";
}

// The progress strip: started with the window (hidden, at its place), shown and running while a
// log-on goes, stopped by a refusal and by the success.
TEST_F(DlgLogonExTest, TheProgressStripRunsFromTheStartUntilARefusalOrTheSuccess) {
    // Gives the window a server to start with, since the log-on below types only the account and
    // the password.
    g_SettingsFiles.WriteIniString(INI_KIND_SERVICE, "CorvaneServerList", "s1", "IP");
    CDlgLogonEx& dialog = Open();
    CLoginProgress& strip = dialog.GetProgress();
    EXPECT_TRUE(strip.IsRunning()) << "started at the window's start";
    EXPECT_FALSE(strip.IsWindowVisible());
    RECT place{};
    strip.GetWindowRect(&place);
    // Turns the screen rectangle into the window's own coordinates, so the expected place of 4, 88
    // does not depend on where the window stands.
    dialog.ScreenToClient(&place);
    EXPECT_EQ(place.left, 4);
    EXPECT_EQ(place.top, 88);
    // Stops the strip that has been running since the start, so that the running state seen after
    // the OK command must come from the new log-on.
    dialog.OnLogonFailed("");
    EXPECT_FALSE(strip.IsRunning()) << "a refusal stops it";

    Text(IDC_LOGON_ACCOUNT, "alice");
    TypePassword("secret");
    // Goes through the OK command rather than a direct call, so the checks and the start of the
    // log-on run as they do for a button press.
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(strip.IsRunning()) << "the log-on runs";
    EXPECT_TRUE(strip.IsWindowVisible());
    dialog.SetLoggedOnUser(20001, "alice");
    dialog.OnLogonSuccess();
    // The strip is a part of the dialog object, which outlives its window, so the reference is
    // still valid here.
    EXPECT_FALSE(strip.IsRunning());
}

// Opens one dialog object twice: first with command-line values waiting, then again after a
// log-on, when they must no longer steer it.
TEST_F(DlgLogonExTest, TheCommandLineLogOnRunsOnlyBeforeTheFirstLogOn) {
    g_SettingsFiles.WriteIniString(INI_KIND_SERVICE, "CorvaneServerList", "s1", "IP");
    // Both values have to be set before Open(), which picks them up and switches the window to the
    // game id type.
    g_dwCmdGameID = 10001;
    platform::CopyGbk(g_szCmdPassword, "secret");
    CDlgLogonEx& dialog = Open();
    EXPECT_EQ(dialog.GetLogonType(), LOGON_TYPE_GAMEID);
    char text[16]{};
    Combo(IDC_LOGON_GAMEID).GetWindowText(text, sizeof(text));
    EXPECT_STREQ(text, "10001");
    // Passes without anything typed, because the game id and the password came from the command
    // line.
    ASSERT_TRUE(dialog.CheckInput(FALSE));
    EXPECT_STREQ(dialog.GetLogonRecord().szPassword, "secret");
    // The window took the password: the command line's copy lives no longer.
    EXPECT_EQ(std::string(g_szCmdPassword, sizeof(g_szCmdPassword)),
              std::string(sizeof(g_szCmdPassword), '\0'));
    dialog.SetLoggedOnUser(20001, "alice");
    dialog.OnLogonSuccess();

    // Switching the user later opens the same object's window again, as a normal log-on window;
    // the command-line log-on did not become the stored log-on type.
    ASSERT_TRUE(dialog.Create(IDD_LOGON, nullptr));
    EXPECT_EQ(dialog.GetLogonCount(), 1);
    // The account type, not the game id type, so the type used for the command line was not kept.
    EXPECT_EQ(dialog.GetLogonType(), LOGON_TYPE_ACCOUNT);
    // These globals outlive the test, so they are emptied for the tests that run after it in the
    // same process.
    g_dwCmdGameID = 0;
    std::memset(g_szCmdPassword, 0, sizeof(g_szCmdPassword));
}

// A ticket log-on has no typed input, and no CheckInput is called here: server, proxy and ticket
// are all in place once the window is open.
TEST_F(DlgLogonExTest, ATicketLogOnTakesTheServerAndTheProxyOfTheSettings) {
    g_SettingsFiles.WriteIniString(INI_KIND_SERVICE, "CorvaneServerList", "s1", "IP");
    g_SettingsFiles.WriteIniString(INI_KIND_USER, "OptionsLogon", "UserProxy", "1");
    g_SettingsFiles.WriteIniString(INI_KIND_USER, "OptionsLogon", "ProxyServer", "proxy.test");
    g_SettingsFiles.WriteIniString(INI_KIND_USER, "OptionsLogon", "ProxyPort", "1090");
    platform::CopyGbk(g_szLogonTicket, "TICKET-1");
    CDlgLogonEx& dialog = Open();
    EXPECT_EQ(dialog.GetLogonType(), LOGON_TYPE_CMDLINE);
    EXPECT_EQ(dialog.GetServerText(), "s1");
    const tagLogonProxy proxy = dialog.GetProxy();
    // No SOCKS version is among the settings written above, so 5 is what a missing entry gives.
    EXPECT_EQ(proxy.nProxyType, 5);
    EXPECT_EQ(proxy.strHost, "proxy.test");
    EXPECT_EQ(proxy.wPort, 1090);
    m_Link.m_nState = LINK_STATE_CONNECTED;
    EXPECT_TRUE(dialog.SendLogonRequest(&m_Link));
    ASSERT_EQ(m_Link.m_Sent.size(), 1u);
    EXPECT_EQ(m_Link.m_Sent[0].sub, LS_SUB_LOGON_CMDLINE);
    // Ending the string at its first character is enough to make the ticket empty for later tests.
    g_szLogonTicket[0] = 0;
}

// Needs no window: FillLogonUser is static and works on the reply, the typed password and the card
// alone. The same user record is passed to each call, so values of one reply would show if the
// next failed to replace them.
TEST_F(DlgLogonExTest, TheRoadFillsTheLoggedOnUserByTheReplysKind) {
    CDlgPswCard card;
    tagLogonResult result{};
    result.dwUserID = 20002;
    platform::CopyGbk(result.szAccount, "keyuser");
    // The key a reply may bring. It is filled in for all three kinds, but only the key kind may
    // use it.
    platform::CopyGbk(result.szPassword, "SRVKEY-20002");
    platform::CopyGbk(result.szQuispAccount, "portal");
    tagLogonUserInfo user{};
    // An earlier portal account, put there so that the first reply can be seen to clear it.
    platform::CopyGbk(user.szPortalAccount, "old");

    result.wSubCmdID = LS_SUB_LOGON_SUCCESS;
    CLogonRoad::FillLogonUser(user, result, "typed", card);
    // The plain success keeps the typed password as the key and ignores both the reply's key and
    // its portal account.
    EXPECT_STREQ(user.szLogonKey, "typed");
    EXPECT_STREQ(user.szPortalAccount, "");
    EXPECT_STREQ(user.szAccount, "keyuser");

    result.wSubCmdID = LS_SUB_LOGON_SUCCESS_KEY;
    CLogonRoad::FillLogonUser(user, result, "typed", card);
    // Only for this kind does the log-on key come from the reply instead of from what was typed.
    EXPECT_STREQ(user.szLogonKey, "SRVKEY-20002");

    result.wSubCmdID = LS_SUB_LOGON_SUCCESS_QUISP;
    CLogonRoad::FillLogonUser(user, result, "typed", card);
    EXPECT_STREQ(user.szLogonKey, "typed");
    // The Quisp kind goes back to the typed password and is the one that takes over the portal
    // account.
    EXPECT_STREQ(user.szPortalAccount, "portal");
    EXPECT_STREQ(user.szPasswordCard[0], ""); // no card in this log-on

    // The record of an account whose log-on asked for no card holds none of an earlier card.
    platform::CopyGbk(user.szPasswordCard[0], "A1B2");
    platform::CopyGbk(user.szPasswordCard[1], "123456");
    CLogonRoad::FillLogonUser(user, result, "typed", card);
    EXPECT_STREQ(user.szPasswordCard[0], "");
    EXPECT_STREQ(user.szPasswordCard[1], "");
}

// A 32 x 32 picture of one colour, as a 24-bit BMP file.
std::string SolidBitmap(BYTE red, BYTE green, BYTE blue) {
    // Appends a number with its lowest byte first, as BMP headers need it. The file size 3126, for
    // example, is hexadecimal 0C36 and goes out in four bytes as 36 0C 00 00.
    const auto le = [](std::string& out, unsigned value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    std::string file = "BM";
    // Headers of 54 bytes plus 32 x 32 pixels of three bytes each, 3126 in all.
    le(file, 54 + 32 * 32 * 3, 4);
    le(file, 0, 4);
    // Where the pixels start: the 14-byte file header plus the 40-byte info header.
    le(file, 54, 4);
    // Size of the info header, then width and height.
    for (unsigned value : {40u, 32u, 32u}) {
        le(file, value, 4);
    }
    // One plane, then 24 bits per pixel, each in two bytes.
    le(file, 1, 2);
    le(file, 24, 2);
    // The remaining six four-byte fields of the info header. Zero is valid for all of them and
    // means, among other things, no compression and no palette.
    file.append(24, '\0');
    // Pixels are stored blue, green, red. A row takes 96 bytes, already a multiple of four, so the
    // row padding BMP demands is not needed here.
    for (int i = 0; i < 32 * 32; ++i) {
        file += static_cast<char>(blue);
        file += static_cast<char>(green);
        file += static_cast<char>(red);
    }
    return file;
}

// A completed log-on: the two banner pictures come down from the service's web site through the
// download service into CorvaneRes of the user data folder; over plain HTTP the service options
// are not fetched at all; and the face pictures the service sent replace the logo component's own.
TEST_F(DlgLogonExTest, ALogOnFetchesTheBannersAndTheFacesTakeTheServicesPictures) {
    platform::SetProgramFolderForTest(""); // the components load from the build's program folder
    // A local page server plays the service's web site. It picks the port and names it in its
    // first line of output, and later it logs the requests it gets.
    test::ChildProcess pages({ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tools/page_server/page_server.py"});
    int port = 0;
    ASSERT_EQ(std::sscanf(pages.NextLine().c_str(), "PORT %d", &port), 1);
    g_SettingsFiles.WriteIniString(INI_KIND_SERVICE, "Service", "WebSite",
                                   ("http://127.0.0.1:" + std::to_string(port) + "/").c_str());
    CDownServiceHelper service;
    ASSERT_TRUE(service.Create(0)) << service.GetErrorText();
    CLogoResourceHelper logo;
    ASSERT_TRUE(logo.Create());
    ASSERT_NE(g_pLogoResource, nullptr);
    const std::string faces = platform::ResolvePath(platform::UserDataFolder() + "\\CorvaneRes\\Face");
    // The folder has to exist before the face is written, because fopen does not create folders.
    std::filesystem::create_directories(faces);
    {
        std::FILE* face = std::fopen((faces + "/3.bmp").c_str(), "wb");
        ASSERT_NE(face, nullptr);
        const std::string red = SolidBitmap(255, 0, 0);
        std::fwrite(red.data(), 1, red.size(), face);
        std::fclose(face);
    }
    const tagLogoImage* image = g_pLogoResource->GetAvatarImage(3);
    ASSERT_NE(image, nullptr);
    // Kept from before the log-on to show later that the picture was changed in place, so that
    // code holding the handle sees the new face.
    const HBITMAP given = image->hBitmap;

    // Set only around the log-on that queues the downloads, and cleared afterwards because it
    // points to a local object. The service itself lives on to the end of the test and finishes
    // the transfers.
    g_pDownService = &service;
    CDlgLogonEx& dialog = Open();
    dialog.SetLoggedOnUser(20001, "alice");
    dialog.OnLogonSuccess();
    g_pDownService = nullptr;

    HDC dc = CreateCompatibleDC(nullptr);
    // GetPixel needs the bitmap selected into a device context. The previous object is put back
    // before DeleteDC, so the logo's bitmap is not left selected.
    const GdiHandle old = SelectObject(dc, g_pLogoResource->GetAvatarImage(3)->hBitmap);
    EXPECT_EQ(GetPixel(dc, 16, 16), RGB(255, 0, 0)) << "the service's face did not replace the drawn one";
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_EQ(g_pLogoResource->GetAvatarImage(3)->hBitmap, given) << "a handle given out changed";

    const std::string logonBanner = m_folders.Linux("data/CorvaneRes/LogonTitleV1.bmp");
    const std::string enterBanner = m_folders.Linux("data/CorvaneRes/EnterTitleV1.bmp");
    // The downloads run on after the log-on returned, so messages are pumped until both files
    // exist, for at most 30 seconds.
    ASSERT_TRUE(test::PumpUntil(
        [&] { return std::filesystem::exists(logonBanner) && std::filesystem::exists(enterBanner); }, 30000));
    EXPECT_EQ(m_folders.Read("data/CorvaneRes/LogonTitleV1.bmp").substr(0, 2), "BM");
    std::string line;
    // Goes through the logged requests until none has come for a second and a half, so that a late
    // fetch of the options would still be caught.
    while (pages.WaitLine("GET ", &line, 1500)) {
        EXPECT_EQ(line.find("CorvaneRes.ini"), std::string::npos) << "fetched over plain HTTP: " << line;
    }
    // The next log-on window shows the banner that came down.
    CDlgLogonEx& next = Open();
    // Asks the banner control for its picture, so the check covers what is on display and not
    // merely the file on disk.
    const auto shown =
        reinterpret_cast<HBITMAP>(next.SendDlgItemMessage(IDC_LOGON_BANNER, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP info{};
    ASSERT_NE(GetObject(shown, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 334);
    EXPECT_EQ(info.bmHeight, 52);
    // The window is closed before the logo component is released, so it never outlives the
    // pictures it may be using.
    m_pDialog.reset();
    logo.Release();
    platform::SetProgramFolderForTest("");
}

// The service options are fetched only from an HTTPS site, with their signature beside them; no
// site or no ready service fetches nothing.
TEST_F(DlgLogonExTest, TheServiceOptionsAreFetchedOnlyOverHttpsWithTheirSignature) {
    platform::SetProgramFolderForTest("");
    CDownServiceHelper service;
    ASSERT_TRUE(service.Create(0)) << service.GetErrorText();
    const struct {
        // Nothing has to answer at these addresses, because only the number of queued tasks is
        // compared.
        const char* site;
        const CDownServiceHelper* service;
        int tasks;
    } cases[] = {
        {"http://127.0.0.1:1/", &service, 2},  // the two banners
        {"https://127.0.0.1:1/", &service, 4}, // and the options with their signature
        {"", &service, 0},
        {"https://127.0.0.1:1/", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.site);
        g_SettingsFiles.WriteIniString(INI_KIND_SERVICE, "Service", "WebSite", c.site);
        // The site is taken from the settings at the call, so each row's address, written just
        // before, decides the count.
        EXPECT_EQ(QueueLogonDownloads(c.service), c.tasks);
    }
}

// The service options a log-on fetched take the file's place at the next log-on window only when
// their signature checks out against the install's trust key; anything else is dropped, and a copy whose
// signature has not come yet waits.
TEST_F(DlgLogonExTest, FetchedServiceOptionsReplaceTheFileOnlyWhenTheirSignatureChecksOut) {
    const std::filesystem::path keysFolder = m_folders.Linux("keys");
    std::filesystem::create_directories(keysFolder);
    // Makes the key files used below: key.pem, whose public half the install trusts, and
    // other.pem, a key it does not know.
    const test::download::ServiceKeys keys(keysFolder);
    // The key is the install's; the options themselves name none that counts.
    m_folders.Write("program/Trust/Trust.ini",
                    "[Frame]\r\nTrustKey=" + platform::ToWindowsPath(keys.PublicKey().string()) + "\r\n");
    // The options themselves name the other key as trusted. If that entry were believed, the
    // second row would be accepted and read "new".
    const std::string trust = "[Frame]\r\nTrustKey=other.pem\r\n";
    const std::string copy = m_folders.Linux("data/downLoads/CorvaneRes/CorvaneRes.ini");
    // Together the rows show three endings: an accepted copy becomes the file, a rejected one is
    // deleted, and an unsigned one is left lying for a later window.
    const struct {
        const char* name;
        const char* key; // the key that signs, or none
        bool altered;    // changed after signing
        const char* expected;
        bool copyStays;
    } cases[] = {
        {"signed by the service", "key.pem", false, "new", false},
        {"signed by somebody else", "other.pem", false, "old", false},
        {"altered after signing", "key.pem", true, "old", false},
        {"signature not yet here", nullptr, false, "old", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each row, since an accepted copy replaces it and the next row must
        // start from "old" again.
        m_folders.Write("data/CorvaneRes.ini", trust + "[Mark]\r\nWhich=old\r\n");
        std::filesystem::remove(copy + ".sig");
        m_folders.Write("data/downLoads/CorvaneRes/CorvaneRes.ini", trust + "[Mark]\r\nWhich=new\r\n");
        // Signing comes after the copy is written, because the signature covers the bytes the file
        // has at that moment.
        if (c.key != nullptr) {
            keys.Sign(copy, c.key);
        }
        // Adds a section once the signature exists. The mark still says "new", so only the
        // signature can reveal the change.
        if (c.altered) {
            m_folders.Write("data/downLoads/CorvaneRes/CorvaneRes.ini",
                            trust + "[Mark]\r\nWhich=new\r\n[AdLogon]\r\n");
        }
        // Opening the window is the step under test: this is where the waiting copy is checked and
        // then taken or dropped.
        Open();
        char which[16]{};
        g_SettingsFiles.ReadIniString(which, sizeof which, INI_KIND_SERVICE, "Mark", "Which", "");
        EXPECT_STREQ(which, c.expected);
        // The copy is gone after a good and after a bad signature alike; it stays only where there
        // was no signature to judge it by.
        EXPECT_EQ(std::filesystem::exists(copy), c.copyStays);
        EXPECT_FALSE(std::filesystem::exists(copy + ".sig"));
    }
}

} // namespace

// The log-on window as a person meets it, with the program's skin: each log-on type's pane, with the
// advanced options closed and open, every control whole inside the window and none over another.
class WindowLayout : public DlgLogonExTest {};

// Four log-on types, each with the advanced options closed and open, make eight windows. Each is
// opened fresh, so the advanced options start closed and one click opens them.
TEST_F(WindowLayout, LogonWindowEachPaneAndTheAdvancedOptions) {
    platform::CopyGbk(g_GlobalSettings.m_szSkinFolder, platform::ToWindowsPath(ZB_BIN_DIR "/Skin/Default"));
    for (const int type : {LOGON_TYPE_ACCOUNT, LOGON_TYPE_GAMEID, LOGON_TYPE_MOBILE, LOGON_TYPE_QUISP}) {
        for (const bool advanced : {false, true}) {
            CDlgLogonEx& dialog = Open();
            dialog.ShowWindow(SW_SHOW);
            dialog.SetLogonType(type);
            // Lets pending layout and paint messages run, so that the controls are measured where
            // they finally stand.
            test::PumpPending();
            if (advanced) {
                dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGON_ADVANCED, BN_CLICKED),
                                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog.m_hWnd, IDC_LOGON_ADVANCED)));
                test::PumpPending();
                // Checked first, since otherwise the closed window would be measured a second time
                // and pass as the open one.
                ASSERT_TRUE(dialog.IsAdvancedOpen());
            }
            const std::vector<std::string> faults = test::CheckWindowLayout(dialog.GetSafeHwnd());
            EXPECT_TRUE(faults.empty()) << "type " << type << (advanced ? ", advanced options open" : "")
                                        << test::LayoutReport(faults);
        }
    }
    // The skin folder is a program-wide setting and is emptied again, so that later tests open
    // their windows without this skin.
    g_GlobalSettings.m_szSkinFolder[0] = 0;
}
