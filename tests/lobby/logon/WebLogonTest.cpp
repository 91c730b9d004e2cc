// The web log-ons and the registration end to end: the lobby view's log-on window opens the mobile,
// portal and open-platform windows and the registration on the real web engine, the pages come from
// the page server on loopback (tools/page_server), and each ends logged on at the test log-on
// server with the request its page's return asks for.

#include "lobby/core/link/SocketLine.h"
#include "lobby/core/options/LobbyOptions.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/logon/DlgLogonEx.h"
#include "lobby/logon/DlgMobileLogon.h"
#include "lobby/logon/DlgQuispLogon.h"
#include "lobby/logon/DlgRegWeb.h"
#include "lobby/logon/PlaceControlBar.h"
#include "lobby/logon/PlaceFormView.h"
#include "platform/base/Gbk.h"
#include "platform/display/Display.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "tests/lobby/core/LobbyFixture.h"
#include "tests/lobby/logon/WebLogonCiphers.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

class CQuietBar : public IPlaceControlBar {
public:
    BOOL EnterServer(CTreeServer*, CTreeKind*, WORD, BYTE) override { return TRUE; }
    BOOL RunProgram(LPCSTR, LPCSTR) override { return TRUE; }
    BOOL RunGameProgram(CTreeServer*, CTreeKind*, LPCSTR) override { return TRUE; }
    void SetLoggedOn() override {}
    void StartYixThread() override {}
};

using test::weblogon::kKeyHex;
constexpr int kLimitMs = 60000;

class WebLogonTest : public test::lobby::LobbyFixture {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& box) {
            m_Boxes.push_back(box.text);
            return IDOK;
        });
        platform::CopyGbk(g_GlobalSettings.m_szDataFolder, m_folders.Windows("data") + "\\");
        g_GlobalSettings.m_SubStation = {};
        g_LobbyOptions = CLobbyOptions();
        ASSERT_TRUE(CSocketLine::StartSockets());
        m_strLog = m_folders.Linux("server.log");
        m_Logon = std::make_unique<test::ChildProcess>(std::vector<std::string>{
            ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tools/logon_server/logon_server.py", "--log",
            m_strLog});
        int port = 0;
        ASSERT_EQ(std::sscanf(m_Logon->NextLine().c_str(), "PORT %d", &port), 1);
        m_Pages = std::make_unique<test::ChildProcess>(std::vector<std::string>{
            ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tools/page_server/page_server.py"});
        ASSERT_EQ(std::sscanf(m_Pages->NextLine().c_str(), "PORT %d", &m_nPagePort), 1);
        WriteSettings();

        ASSERT_TRUE(
            m_Parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 600, nullptr, nullptr));
        m_View = std::make_unique<CPlaceFormView>();
        m_View->GetLink().SetLogonPort(static_cast<WORD>(port));
        m_View->SetControlBar(&m_Bar);
        ASSERT_TRUE(m_View->CreateView(&m_Parent));
        m_View->ShowWindow(SW_SHOW);
        // The log-on window comes after the view's first timers; a loaded machine running the whole
        // suite took longer than five seconds.
        ASSERT_TRUE(test::PumpUntil([&] { return m_View->GetLogonDialog() != nullptr; }, 30000));
        Logon().GetDlgItem(IDC_LOGON_SERVER)->SetWindowText("127.0.0.1");
    }
    void TearDown() override {
        m_View.reset();
        m_Parent.DestroyWindow();
        m_Pages.reset();
        m_Logon.reset();
        platform::SetMessageBoxResponder({});
    }
    std::string Page(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_nPagePort) + path;
    }
    // A server text where no log-on server listens: the mobile and portal pages' settings name the
    // one to use.
    void NoServerTyped() { Logon().GetDlgItem(IDC_LOGON_SERVER)->SetWindowText("127.0.0.2"); }
    void WriteSettings(const std::string& regPath = "/reg?p=") {
        m_folders.Write("program/Mobile.ini",
                        "[MobileLogon]\r\nUseWebLogin=1\r\nLogonUrl=" + Page("/mobile/logon?p=") +
                            "\r\nReturnUrlKeyWord=mobileback\r\nMobileCorvaneServerIP=127.0.0.1\r\n"
                            "DeviceNO=DEV-0042\r\nWebWidth=500\r\nWebHeight=360\r\nDK=" +
                            CGlobalSettings::ScrambleText(kKeyHex) + "\r\n");
        m_folders.Write("program/Quisp.ini",
                        "[QuispLogonGD]\r\nLogonUrl=" + Page("/portal/logon") +
                            "\r\nReturnUrlKeyWord=QuispBack\r\nQuispCorvaneServerIP=127.0.0.1\r\n");
        m_folders.Write("data/CorvaneRes.ini",
                        "[Service]\r\nWebSite=" + Page("/") + "\r\n[OpenLogin]\r\nUrl1=" + Page("/open/1") +
                            "\r\nWidth1=480\r\nHeight1=360\r\n[RegOption]\r\nRegUrl=" + Page(regPath) +
                            "\r\n");
    }
    CDlgLogonEx& Logon() { return *m_View->GetLogonDialog(); }
    // The log-on requests the server received ("100/11").
    std::size_t Received(const std::string& command) {
        std::size_t n = 0;
        std::ifstream in(m_strLog);
        for (std::string line; std::getline(in, line);) {
            n += line.find(" " + command + " ") != std::string::npos ? 1 : 0;
        }
        return n;
    }
    bool LoggedOnWith(const std::string& command) {
        return test::PumpUntil([&] { return m_View->IsLoggedOn(); }, kLimitMs) && Received(command) == 1;
    }

    void ExpectOnlyThePagesOwnReturn(const std::string& returnRequest, const std::string& command) {
        for (int frame = 0; frame < 2; ++frame) {
            ASSERT_TRUE(
                test::PumpUntil([&] { return m_Pages->WaitLine(returnRequest, nullptr, 10); }, kLimitMs))
                << "frame " << frame << "'s navigation to the return did not go on";
        }
        EXPECT_FALSE(m_View->IsLoggedOn()) << "a frame's return was taken";
        ASSERT_TRUE(LoggedOnWith(command)) << "the page's own return was not taken";
        test::PumpUntil([] { return false; }, 300);
        EXPECT_FALSE(m_Pages->WaitLine(returnRequest, nullptr, 10)) << "the page's return was fetched";
    }

    CWnd m_Parent;
    std::unique_ptr<CPlaceFormView> m_View;
    CQuietBar m_Bar;
    std::unique_ptr<test::ChildProcess> m_Logon;
    std::unique_ptr<test::ChildProcess> m_Pages;
    std::string m_strLog;
    int m_nPagePort = 0;
    std::vector<std::string> m_Boxes;
};

TEST_F(WebLogonTest, TheMobilePageReturnsAndTheLobbyLogsOnWithItsAddress) {
    NoServerTyped();
    Logon().SetLogonType(LOGON_TYPE_MOBILE);
    CDlgMobileLogon* mobile = Logon().GetMobileLogon();
    ASSERT_NE(mobile, nullptr);
    EXPECT_TRUE(mobile->IsWindowVisible());
    EXPECT_FALSE(Logon().IsWindowVisible());
    CRect rect;
    mobile->GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 500);
    ASSERT_TRUE(LoggedOnWith("100/11")) << "the keyword in another case is the return";
    EXPECT_NE(std::string(mobile->GetReturnUrl()).find("MobileBack=1"), std::string::npos);
    EXPECT_FALSE(mobile->IsWindowVisible());
    EXPECT_TRUE(m_Boxes.empty());

    // The page's parameter: the time, the service's web site and the signature over the device,
    // the time and that site.
    const std::string plain =
        test::weblogon::MobilePlainText(mobile->GetLogonAddress(), Page("/mobile/logon?p="));
    const std::size_t first = plain.find('$');
    const std::size_t second = plain.find('$', first + 1);
    ASSERT_NE(second, std::string::npos) << plain;
    const std::string time = plain.substr(0, first);
    const std::string site = Page(""); // the service's web site, without its final '/'
    EXPECT_EQ(plain.substr(first + 1, second - first - 1), site);
    EXPECT_EQ(plain.substr(second + 1), test::weblogon::MobileSignature(time, site));
}

TEST_F(WebLogonTest, ThePortalPageReturnsOnce) {
    NoServerTyped();
    Logon().SetLogonType(LOGON_TYPE_QUISP);
    ASSERT_NE(Logon().GetQuispLogon(), nullptr);
    ASSERT_TRUE(LoggedOnWith("100/5"));
    EXPECT_NE(std::string(Logon().GetQuispLogon()->GetReturnUrl()).find("QuispBack=1"), std::string::npos);
}

TEST_F(WebLogonTest, TheOpenPlatformsCodeLogsOn) {
    Logon().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGON_OPEN_FIRST, BN_CLICKED), 0);
    ASSERT_NE(Logon().GetQuispLogon(), nullptr);
    ASSERT_TRUE(LoggedOnWith("100/13"));
    EXPECT_STREQ(Logon().GetQuispLogon()->GetOpenLoginCode(), "OPENCODE-1");
}

TEST_F(WebLogonTest, MissingPortalSettingsSayItAndLoadNothing) {
    m_folders.Write("program/Quisp.ini", "[QuispLogonGD]\r\nLogonUrl=" + Page("/portal/logon") + "\r\n");
    Logon().SetLogonType(LOGON_TYPE_QUISP);
    EXPECT_EQ(m_Boxes, std::vector<std::string>{"读取配置文件错误,无法登陆"});
    Logon().GetQuispLogon()->SendMessage(WM_CLOSE);
    test::PumpPending();
    EXPECT_TRUE(Logon().IsWindowVisible()) << "closing the window brings the log-on back";
    EXPECT_EQ(Logon().GetLogonType(), LOGON_TYPE_ACCOUNT);
}

TEST_F(WebLogonTest, TheRegistrationPageLogsTheNewAccountOn) {
    Logon().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGON_REGISTER, BN_CLICKED), 0);
    CDlgRegWeb* reg = Logon().GetRegWeb();
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(std::string(reg->GetNumber()).size(), 8u);
    ASSERT_TRUE(LoggedOnWith("100/2"));
    EXPECT_FALSE(reg->IsWindowVisible());
}

TEST_F(WebLogonTest, ARegistrationPageThatClosesItselfBringsTheLogOnWindowBack) {
    WriteSettings("/reg/close?p=");
    Logon().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGON_REGISTER, BN_CLICKED), 0);
    CDlgRegWeb* reg = Logon().GetRegWeb();
    ASSERT_NE(reg, nullptr);
    EXPECT_FALSE(Logon().IsWindowVisible());
    ASSERT_TRUE(test::PumpUntil([&] { return Logon().IsWindowVisible() != FALSE; }, kLimitMs))
        << "the page's close did not end the window";
    EXPECT_FALSE(reg->IsWindowVisible());
    EXPECT_FALSE(m_View->IsLoggedOn());
    // The page stays where it was: the close was the window's, not the engine's.
    EXPECT_NE(std::string(reg->GetBrowser().GetLocationURL()).find("/reg/close"), std::string::npos);
}

// The registration and portal pages of /reg/framed and /frame/logon: their frames reach the return
// address first, one navigating itself there and one redirected there by the server. Neither is
// the return; the page's own navigation is, and only that one is cancelled, so the server sees the
// frames' two requests and never the page's.
TEST_F(WebLogonTest, ARegistrationReturnReachedByAFrameInsideIsNotTheReturn) {
    WriteSettings("/reg/framed?p=");
    Logon().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGON_REGISTER, BN_CLICKED), 0);
    ExpectOnlyThePagesOwnReturn("GET /reg/done", "100/2");
}

TEST_F(WebLogonTest, APortalReturnReachedByAFrameInsideIsNotTheReturn) {
    NoServerTyped();
    m_folders.Write("program/Quisp.ini",
                    "[QuispLogonGD]\r\nLogonUrl=" + Page("/frame/logon") +
                        "\r\nReturnUrlKeyWord=QuispBack\r\nQuispCorvaneServerIP=127.0.0.1\r\n");
    Logon().SetLogonType(LOGON_TYPE_QUISP);
    ExpectOnlyThePagesOwnReturn("GET /portal/done", "100/5");
}

// With [AdLogon] AdUrl the log-on window shows that page where its banner was, and hides the banner.
TEST_F(WebLogonTest, TheAdvertisingPageTakesTheBannersPlace) {
    EXPECT_EQ(Logon().GetAdWeb(), nullptr) << "no page without AdUrl";
    EXPECT_TRUE(Logon().GetDlgItem(IDC_LOGON_BANNER)->IsWindowVisible());

    g_SettingsFiles.WriteIniString(INI_KIND_SERVICE, "AdLogon", "AdUrl",
                                   Page("/CorvaneRes/LogonAd.htm").c_str());
    CDlgLogonEx dialog(nullptr, nullptr);
    // A second window of the same object (switching the user) shows the page again.
    for (int window = 0; window < 2; ++window) {
        SCOPED_TRACE(window);
        ASSERT_TRUE(dialog.Create(IDD_LOGON, nullptr));
        dialog.ShowWindow(SW_SHOW);
        CWebBrowser2* ad = dialog.GetAdWeb();
        ASSERT_NE(ad, nullptr);
        EXPECT_TRUE(ad->IsWindowVisible());
        EXPECT_FALSE(dialog.GetDlgItem(IDC_LOGON_BANNER)->IsWindowVisible());
        CRect place;
        ad->GetWindowRect(&place);
        dialog.ScreenToClient(&place);
        EXPECT_EQ(place, CRect(10, 32, 344, 84));
        ASSERT_TRUE(test::PumpUntil([&] { return ad->GetReadyState() == READYSTATE_COMPLETE; }, kLimitMs));
        EXPECT_NE(std::string(ad->GetLocationURL()).find("/CorvaneRes/LogonAd.htm"), std::string::npos);
        // The page shows the banner picture of the service's site.
        EXPECT_TRUE(test::PumpUntil(
            [&] { return m_Pages->WaitLine("GET /CorvaneRes/LogonTitleV1.bmp", nullptr, 10); }, kLimitMs));
        dialog.DestroyWindow();
    }
}

TEST_F(WebLogonTest, AReturnForAnotherNumberIsIgnored) {
    WriteSettings("/reg/stale?p=");
    Logon().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGON_REGISTER, BN_CLICKED), 0);
    ASSERT_TRUE(test::PumpUntil([&] { return m_Pages->WaitLine("GET /reg/done", nullptr, 10); }, kLimitMs));
    test::PumpUntil([] { return false; }, 500);
    EXPECT_FALSE(m_View->IsLoggedOn());
    EXPECT_TRUE(Logon().GetRegWeb()->IsWindowVisible());
    EXPECT_EQ(Received("100/2"), 0u);
}

} // namespace
