// The lobby view logs on to the test log-on server on loopback through its real log-on window and
// link, fills its tree from the full game list (web types, hall, quiet and program kinds, nested
// stations, hot servers asked for by address, webs), enters a server by double click through the
// control bar, and sees the online counts move when it asks again.

#include "lobby/core/identity/ClientIdentity.h"
#include "lobby/core/link/SocketLine.h"
#include "lobby/core/options/LobbyOptions.h"
#include "lobby/core/settings/CommandLineValues.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/logon/DlgConnect.h"
#include "lobby/logon/DlgLogonEx.h"
#include "lobby/logon/DlgPswCard.h"
#include "lobby/logon/LogonRoad.h"
#include "lobby/logon/PlaceControlBar.h"
#include "lobby/logon/PlaceFormView.h"
#include "lobby/logon/ServerTreeManage.h"
#include "lobby/logon/TreeKind.h"
#include "platform/base/Gbk.h"
#include "platform/display/Display.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/mfc/WinApp.h"
#include "platform/sys/Time.h"
#include "tests/lobby/core/LobbyFixture.h"
#include "tests/platform/web/PageServer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class CEnteringBar : public IPlaceControlBar {
public:
    std::vector<DWORD> m_Entered;
    BOOL EnterServer(CTreeServer* server, CTreeKind*, WORD, BYTE) override {
        m_Entered.push_back(server->m_ServerItem.ServerItem.dwServerID);
        return TRUE;
    }
    BOOL RunProgram(LPCSTR, LPCSTR) override { return TRUE; }
    BOOL RunGameProgram(CTreeServer*, CTreeKind*, LPCSTR) override { return TRUE; }
    void SetLoggedOn() override {}
    void StartYixThread() override {}
};

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class PlaceFormRoadTest : public test::lobby::LobbyFixture {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        platform::SetMessageBoxResponder([](const platform::MessageBoxRequest&) { return IDOK; });
        platform::CopyGbk(g_GlobalSettings.m_szDataFolder, m_folders.Windows("data") + "\\");
        g_GlobalSettings.m_SubStation = {};
        g_LobbyOptions = CLobbyOptions();
        // A hot entry the lobby asks the server for by address: 127.0.0.1, port 9801.
        m_folders.Write("data/ZUDazi.ini", "[Common_Game]\r\nCount=1\r\nName0=热门象棋\r\nGameID0=102\r\n"
                                           "IPPort0=16777343,9801\r\n");
        m_strLog = m_folders.Linux("server.log");
        ASSERT_TRUE(CSocketLine::StartSockets());
        m_Server = std::make_unique<test::ChildProcess>(std::vector<std::string>{
            ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tools/logon_server/logon_server.py", "--full-list",
            "--list-flags", "0", "--servers", "60", "--no-extras", "--log", m_strLog});
        const std::string first = m_Server->NextLine();
        ASSERT_EQ(std::sscanf(first.c_str(), "PORT %d", &m_nPort), 1) << first;
        ASSERT_TRUE(
            m_Parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 600, nullptr, nullptr));
        m_View = std::make_unique<CPlaceFormView>();
        m_View->GetLink().SetLogonPort(static_cast<WORD>(m_nPort));
        m_View->SetControlBar(&m_Bar);
        ASSERT_TRUE(m_View->CreateView(&m_Parent));
        m_View->ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        m_View.reset();
        m_Parent.DestroyWindow();
        m_Server.reset();
        platform::SetMessageBoxResponder({});
        g_GlobalSettings.m_szProgramFolder[0] = 0;
    }
    // The packets the server received with this command ("101/52").
    std::size_t Received(const std::string& command) {
        std::size_t n = 0;
        for (const std::string& line : Lines(m_strLog)) {
            n += line.find(" " + command + " ") != std::string::npos ? 1 : 0;
        }
        return n;
    }
    void LogOn(LPCSTR account = "alice") {
        ASSERT_TRUE(test::PumpUntil([&] { return m_View->GetLogonDialog() != nullptr; }));
        CDlgLogonEx& logon = *m_View->GetLogonDialog();
        logon.GetDlgItem(IDC_LOGON_SERVER)->SetWindowText("127.0.0.1");
        logon.GetDlgItem(IDC_LOGON_ACCOUNT)->SetWindowText(account);
        logon.SetDlgItemText(IDC_LOGON_PASSWORD, "secret");
        logon.SendMessage(WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(test::PumpUntil([&] { return m_View->IsLoggedOn(); }, 20000));
    }

    CWnd m_Parent;
    std::unique_ptr<CPlaceFormView> m_View;
    CEnteringBar m_Bar;
    std::unique_ptr<test::ChildProcess> m_Server;
    std::string m_strLog;
    int m_nPort = 0;
};

TEST_F(PlaceFormRoadTest, TheFullListFillsTheTreeAndADoubleClickEntersAServer) {
    LogOn();
    CServerTreeManage& tree = m_View->GetTree();
    ASSERT_TRUE(
        test::PumpUntil([&] { return tree.FindServer(1906) != nullptr && tree.FindWeb(902) != nullptr; }));
    EXPECT_TRUE(tree.GetInside(0)->IsExpanded()) << "the root is open after the log-on";
    // Every kind of record found its place.
    EXPECT_NE(tree.FindType(9), nullptr) << "the web type";
    ASSERT_NE(tree.FindKind(191), nullptr);
    EXPECT_TRUE(tree.FindKind(191)->m_bHallKind);
    EXPECT_TRUE(tree.FindKind(193)->m_bProgramKind);
    EXPECT_NE(tree.FindStation(581), nullptr) << "a station below a station";
    EXPECT_NE(tree.FindKind(101)->FindServerBelow(1904), nullptr);
    EXPECT_TRUE(tree.FindServer(1905)->IsFull());
    // The hot server came because the lobby asked for its address (101/53) at log-on.
    ASSERT_TRUE(test::PumpUntil([&] { return tree.FindServer(1951) != nullptr; }));
    EXPECT_EQ(Received("101/53"), 1u);
    // As the server received it: the count and its one entry, 2 + 6 bytes, nothing behind.
    for (const std::string& line : Lines(m_strLog)) {
        if (line.find(" 101/53 ") != std::string::npos) {
            EXPECT_EQ(line.substr(line.find(" 101/53 ") + 8), "8") << line;
        }
    }
    EXPECT_EQ(tree.FindServer(1950), nullptr) << "only the hot servers asked for";

    // A double click on a server enters it; a web type's server is not entered.
    m_View->OnTreeDblClick(tree.FindServer(1901));
    m_View->OnTreeDblClick(tree.FindServer(1900));
    EXPECT_EQ(m_Bar.m_Entered, std::vector<DWORD>{1901});

    // Expanding a kind whose list is there asks for its online counts, which have moved on; the
    // link closed meanwhile (as the idle close does) and reconnects without a new log-on.
    m_View->GetSocketLine().Close(FALSE, 0);
    CTreeKind* kind = tree.FindKind(101);
    kind->NeedServerList(TRUE); // its list came with the log-on
    const DWORD before = tree.FindServer(1904)->OnLine();
    kind->Collapse();
    tree.Expand(kind->m_hItem, TVE_EXPAND);
    m_View->OnTreeExpanding(kind);
    ASSERT_TRUE(test::PumpUntil([&] { return tree.FindServer(1904)->OnLine() != before; }, 20000));
    EXPECT_GE(Received("101/52"), 1u);
    EXPECT_EQ(Received("100/2"), 1u) << "no second log-on request";
    EXPECT_NE(std::string(tree.GetItemText(tree.FindServer(1904)->m_hItem).GetString())
                  .find(std::to_string(tree.FindServer(1904)->OnLine())),
              std::string::npos);
}

// The completed log-on closes the log-on window, shows the main window maximised and then ends the
// connecting window. The view's WM_USER+502, which a room posts too whenever it is shown, only ends
// the connecting window: the main window keeps the size the person gave it.
TEST_F(PlaceFormRoadTest, TheLogOnShowsTheMainWindowMaximisedAndItsMessageOnlyEndsTheConnectingWindow) {
    CWinApp app;
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
    app.m_pMainWnd = &main;
    EXPECT_FALSE(main.IsZoomed());
    LogOn();
    EXPECT_TRUE(main.IsZoomed());
    EXPECT_STREQ(m_View->GetLogonDialog()->GetStatusText(), "");
    CDlgConnect& connecting = m_View->GetConnectWindow();
    EXPECT_TRUE(test::PumpUntil([&] { return connecting.m_hWnd == nullptr && g_pConnectOwner == nullptr; }));

    main.ShowWindow(SW_RESTORE);
    ASSERT_FALSE(main.IsZoomed());
    connecting.ShowConnecting("正在读取房间信息 ...");
    SetConnectOwner(m_View.get());
    m_View->PostMessage(WM_END_CONNECT_WINDOW, 0, 0);
    EXPECT_TRUE(test::PumpUntil([&] { return connecting.m_hWnd == nullptr && g_pConnectOwner == nullptr; }));
    EXPECT_FALSE(main.IsZoomed()) << "the connecting window's end leaves the main window as it was";
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

// The auto-enter choice of the options is the log-on window's choice, log-on after log-on: the
// setting survives and its game is entered each time.
TEST_F(PlaceFormRoadTest, TheAutoEnterChoiceSurvivesLogOnsAndItsGameIsEntered) {
    std::string record(20, '\0'); // the kind file of an earlier game list: kind 101
    const DWORD kindID = 101;
    std::memcpy(record.data(), &kindID, sizeof kindID);
    std::memcpy(record.data() + 4, "Chess", 5);
    m_folders.Write("data/ZebuloKind", record);
    g_LobbyOptions.m_nAutoGameKind = 101;
    for (int round = 0; round < 2; ++round) {
        m_Bar.m_Entered.clear();
        if (round > 0) {
            m_View->ResetLogon();
            m_View->SendMessage(WM_COMMAND, IDM_SHOW_LOGON, 0);
        }
        LogOn();
        EXPECT_EQ(g_LobbyOptions.m_nAutoGameKind, 101) << round;
        ASSERT_TRUE(test::PumpUntil([&] { return !m_Bar.m_Entered.empty(); })) << round;
        CTreeServer* entered = m_View->GetTree().FindServer(m_Bar.m_Entered[0]);
        ASSERT_NE(entered, nullptr);
        EXPECT_EQ(entered->m_ServerItem.ServerItem.dwKindID, 101u) << round;
    }
}

// A game list so big that the tree merges its kinds over several slices: the log-on completes once
// the last kinds stand in the tree, so the auto-enter kind, which comes in the last packet, is found
// and chosen, not reported missing and reset.
TEST_F(PlaceFormRoadTest, TheLogOnWaitsForTheTreeToMergeEveryKindBeforeItsAutoEnter) {
    std::vector<std::string> boxes;
    platform::SetMessageBoxResponder([&](const platform::MessageBoxRequest& box) {
        boxes.push_back(box.text);
        return IDOK;
    });
    test::ChildProcess big({ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tools/logon_server/logon_server.py",
                            "--kinds", "12000", "--servers", "20", "--list-flags", "0", "--no-extras"});
    int port = 0;
    ASSERT_EQ(std::sscanf(big.NextLine().c_str(), "PORT %d", &port), 1);
    m_View->GetLink().SetLogonPort(static_cast<WORD>(port));
    constexpr DWORD kLastKind = 100 + 12000;
    std::string record(20, '\0'); // the kind file of an earlier game list: the last kind
    std::memcpy(record.data(), &kLastKind, sizeof kLastKind);
    std::memcpy(record.data() + 4, "Last", 4);
    m_folders.Write("data/ZebuloKind", record);
    g_LobbyOptions.m_nAutoGameKind = kLastKind;
    LogOn();
    EXPECT_EQ(g_LobbyOptions.m_nAutoGameKind, static_cast<int>(kLastKind));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    CTreeKind* kind = m_View->GetTree().FindKind(kLastKind);
    ASSERT_NE(kind, nullptr) << "every kind is in the tree at the log-on's completion";
    EXPECT_EQ(m_View->GetTree().GetSelectedItem(), kind->m_hItem) << "the auto-enter kind was chosen";
    platform::SetMessageBoxResponder([](const platform::MessageBoxRequest&) { return IDOK; });
}

// A ticket on the command line logs on by itself, and the kind the command line names is entered
// once the game list is in.
TEST_F(PlaceFormRoadTest, ATicketLogOnEntersTheKindOfTheCommandLine) {
    ASSERT_EQ(m_View->GetLogonDialog(), nullptr) << "the log-on window opened before the ticket was set";
    m_folders.Write("data/CorvaneRes.ini", "[CorvaneServerList]\r\n127.0.0.1=\r\n");
    platform::CopyGbk(g_szLogonTicket, "TICKET-7");
    g_nAutoEnterKind = 101;
    const bool loggedOn = test::PumpUntil([&] { return m_View->IsLoggedOn(); }, 20000);
    const bool entered = loggedOn && test::PumpUntil([&] { return !m_Bar.m_Entered.empty(); });
    g_szLogonTicket[0] = 0;
    g_nAutoEnterKind = 0xFFFF;
    ASSERT_TRUE(loggedOn);
    EXPECT_EQ(Received("100/7"), 1u);
    ASSERT_TRUE(entered);
    CTreeServer* server = m_View->GetTree().FindServer(m_Bar.m_Entered[0]);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->m_ServerItem.ServerItem.dwKindID, 101u);
}

// The fail-over round through the real log-on window. A server text the person edited, or a listed
// name typed in another case, is no entry of the list; the round still goes once through the list
// and ends with the log-on window back. "Beta" (127.0.0.2) is a log-on server that closes the link at
// the log-on request; nothing listens at the other entries.
TEST_F(PlaceFormRoadTest, AFailOverRoundFromAnEditedOrReCasedServerTextTriesEachEntryOnceAndEnds) {
    const std::string failingLog = m_folders.Linux("failing.log");
    test::ChildProcess failing({ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tools/logon_server/logon_server.py",
                                "--host", "127.0.0.2", "--port", std::to_string(m_nPort), "--misbehave",
                                "close-on-logon", "--no-extras", "--log", failingLog});
    ASSERT_EQ(failing.NextLine(), "PORT " + std::to_string(m_nPort));
    m_folders.Write("data/CorvaneRes.ini",
                    "[CorvaneServerList]\r\nalpha=127.0.0.3\r\nBeta=127.0.0.2\r\ngamma=127.0.0.4\r\n");
    const auto logOnsAtBeta = [&] {
        std::size_t n = 0;
        for (const std::string& line : Lines(failingLog)) {
            n += line.find(" 100/2 ") != std::string::npos ? 1 : 0;
        }
        return n;
    };
    struct Case {
        const char* typed;
        std::size_t betaLogOns; // the typed text's own try counts when it names Beta
    } cases[] = {{"127.0.0.9", 1}, {"BETA", 2}};
    std::size_t before = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(test::PumpUntil([&] {
            CDlgLogonEx* window = m_View->GetLogonDialog();
            return window != nullptr && window->m_hWnd != nullptr && window->IsWindowVisible();
        }));
        CDlgLogonEx& logon = *m_View->GetLogonDialog();
        logon.GetDlgItem(IDC_LOGON_SERVER)->SetWindowText(c.typed);
        logon.GetDlgItem(IDC_LOGON_ACCOUNT)->SetWindowText("alice");
        logon.SetDlgItemText(IDC_LOGON_PASSWORD, "secret");
        logon.SendMessage(WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(logon.GetProgress().IsRunning());
        // The round ends: the log-on window is back, its strip stopped, and nothing more is tried.
        ASSERT_TRUE(test::PumpUntil([&] { return !logon.GetProgress().IsRunning(); }, 20000));
        const DWORD start = GetTickCount();
        test::PumpUntil([&] { return GetTickCount() - start > 1500; }, 3000);
        EXPECT_FALSE(logon.GetProgress().IsRunning()) << "a second round began";
        EXPECT_FALSE(m_View->IsLoggedOn());
        EXPECT_EQ(m_View->GetSocketLine().GetState(), LINK_STATE_IDLE);
        EXPECT_EQ(logOnsAtBeta() - before, c.betaLogOns);
        before = logOnsAtBeta();
    }
    EXPECT_EQ(Received("100/2"), 0u) << "the server outside the list is never reached";
}

// A card answer belongs to the log-on attempt it was typed for. The card user answers wrongly and
// the server refuses with a closing system message; the next account, asked for no card, logs on
// and its record carries nothing of that card, nor does the lobby view's card window.
TEST_F(PlaceFormRoadTest, ARefusedCardAnswerIsNotCarriedIntoTheNextAccountsLogOn) {
    std::vector<std::string> boxes;
    platform::SetMessageBoxResponder([&](const platform::MessageBoxRequest& box) {
        boxes.push_back(box.text);
        return IDOK;
    });
    static CDlgPswCard* card = nullptr;
    card = &m_View->GetPswCard();
    ::SetTimer(m_Parent.m_hWnd, 77, 20, [](HWND, UINT, UINT_PTR, DWORD) {
        if (card != nullptr && card->m_hWnd != nullptr) {
            card->SetDlgItemText(IDC_PSWCARD_ANSWER, "999999");
            card->SendMessage(WM_COMMAND, IDOK, 0);
        }
    });
    ASSERT_TRUE(test::PumpUntil([&] { return m_View->GetLogonDialog() != nullptr; }));
    CDlgLogonEx& logon = *m_View->GetLogonDialog();
    logon.GetDlgItem(IDC_LOGON_SERVER)->SetWindowText("127.0.0.1");
    logon.GetDlgItem(IDC_LOGON_ACCOUNT)->SetWindowText("carduser");
    logon.SetDlgItemText(IDC_LOGON_PASSWORD, "secret");
    logon.SendMessage(WM_COMMAND, IDOK, 0);
    const bool refused = test::PumpUntil([&] { return !logon.GetProgress().IsRunning(); }, 20000);
    ::KillTimer(m_Parent.m_hWnd, 77);
    card = nullptr;
    ASSERT_TRUE(refused);
    EXPECT_EQ(Received("100/58"), 1u) << "the card was answered";
    EXPECT_EQ(boxes, std::vector<std::string>{"帐号或密码错误，请重新输入！"});
    EXPECT_FALSE(m_View->IsLoggedOn());
    EXPECT_STREQ(m_View->GetPswCard().GetChallenge(), "") << "the refusal ended the attempt";
    EXPECT_STREQ(m_View->GetPswCard().GetAnswer(), "");

    LogOn("alice");
    const tagLogonUserInfo& record = g_GlobalSettings.m_LogonUser;
    EXPECT_EQ(record.dwUserID, 20001u);
    EXPECT_STREQ(record.szPasswordCard[0], "") << "the card of the attempt before";
    EXPECT_STREQ(record.szPasswordCard[1], "");
}

// A refused log-on shows the failure help page, which stops the timer that shows the home page; the
// next log-on that succeeds lands on the home page again, not on the help of the failure before.
TEST_F(PlaceFormRoadTest, ALogOnAfterARefusedOneLandsOnTheHomePage) {
    test::web::PageServer pages;
    ASSERT_NE(pages.Port(), 0);
    m_folders.Write("data/CorvaneRes.ini",
                    "[URL]\r\nFail_Help=" + pages.Url("/plain.html?fail-help") + "\r\n");
    platform::CopyGbk(g_GlobalSettings.m_SubStation.szMainPage, pages.Url("/plain.html?home"));
    m_View->ResetLogon(); // the root takes the home page
    ASSERT_TRUE(test::PumpUntil([&] { return m_View->GetLogonDialog() != nullptr; }));
    CDlgLogonEx& logon = *m_View->GetLogonDialog();
    logon.GetDlgItem(IDC_LOGON_SERVER)->SetWindowText("127.0.0.1");
    logon.GetDlgItem(IDC_LOGON_ACCOUNT)->SetWindowText("alice");
    logon.SetDlgItemText(IDC_LOGON_PASSWORD, "wrong");
    logon.SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(test::PumpUntil([&] { return pages.Saw("GET /plain.html?fail-help"); }, 20000));
    EXPECT_FALSE(m_View->IsLoggedOn());
    test::PumpUntil([] { return false; }, 6000); // past the home page timer's period
    EXPECT_FALSE(pages.Saw("GET /plain.html?home")) << "the help page stays while logged off";

    LogOn("alice");
    EXPECT_TRUE(test::PumpUntil([&] { return pages.Saw("GET /plain.html?home"); }, 10000));
    g_GlobalSettings.m_SubStation = {};
}

// A log-on that gives the server's key stores the machine's cookie for the service's web site, and
// the lobby page then sends it to that site. With BrosmarkVersion.INI naming a version the edition
// report reaches the log-on server, counting the seconds from the log-on, then from itself.
TEST_F(PlaceFormRoadTest, AKeyLogOnSetsTheMachineCookieAndTheEditionReportGoesOut) {
    test::web::PageServer pages;
    ASSERT_NE(pages.Port(), 0);
    m_folders.Write("data/CorvaneRes.ini", "[Service]\r\nWebSite=" + pages.Url("/") + "\r\n");
    LogOn("keyuser");

    platform::CopyGbk(g_GlobalSettings.m_szProgramFolder, m_folders.Windows("program") + "\\");
    EXPECT_FALSE(m_View->SendEditionReport()) << "no BrosmarkVersion.INI";
    m_folders.Write("program/BrosmarkVersion.INI", "[BrosmarkVersion]\r\nBrosmarkVersion=3\r\n");
    g_GlobalSettings.m_dwLogonTick = GetTickCount() - 7000; // the log-on was seven seconds ago
    EXPECT_TRUE(m_View->SendEditionReport());
    EXPECT_TRUE(m_View->SendEditionReport());
    ASSERT_TRUE(test::PumpUntil([&] { return Received("100/62") == 2; }));
    std::vector<std::string> reports;
    for (const std::string& line : Lines(m_strLog)) {
        if (line.find(" 100/62 40 ") != std::string::npos) {
            reports.push_back(line.substr(line.find("user_id")));
        }
    }
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], "user_id=20002 seconds=7");
    EXPECT_EQ(reports[1], "user_id=20002 seconds=0");

    tagMachineIdentity identity{};
    ASSERT_TRUE(g_GlobalSettings.GetMachineIdentity(identity));
    std::string cookie = "PcSn=";
    for (const BYTE value : identity.cbIdentity) {
        cookie += std::to_string(value) + ",";
    }
    // The lobby page may still move on to the root's own page: asked again until the site saw it.
    bool fetched = false;
    for (int attempt = 0; attempt < 4 && !fetched; ++attempt) {
        m_View->NavigateWeb(pages.Url("/plain.html?after-logon").c_str(), 0, 0, FALSE);
        fetched = test::PumpUntil([&] { return pages.Saw("GET /plain.html?after-logon"); }, 8000);
    }
    ASSERT_TRUE(fetched);
    EXPECT_TRUE(pages.Saw("COOKIE /plain.html?after-logon " + cookie)) << cookie;
}

} // namespace
