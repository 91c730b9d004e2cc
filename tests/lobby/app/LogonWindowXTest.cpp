// The log-on road as a person uses it: zebulo on a private X server with the X11 presenter, the
// test log-on server on loopback, xdotool typing and clicking. One lobby at a time (they share the
// single-instance mutex), so the cases run one after the other in one test.

#include "tests/lobby/app/LobbyXFixture.h"

#include <cstdio>

namespace {

using namespace test::lobbyx;

class LogonWindowXTest : public LobbyXFixture {};

TEST_F(LogonWindowXTest, APersonLogsOnAndSeesEachFailure) {
    const std::string logonTitle = Title(u8"用户登录");
    int port = 0;

    // A wrong password: the server's text in the log-on window's box, the window stays.
    {
        auto server = StartServer({}, port);
        ASSERT_GT(port, 0);
        pid_t lobby = -1;
        const std::string window = OpenLogonWindow(lobby);
        ASSERT_FALSE(window.empty()) << "the log-on window did not show";

        // The window looks as its expected picture, within a small tolerance.
        const std::string shot = m_Folders.Linux("logon.png");
        Snapshot(window, shot);
        const std::string expected =
            std::string(ZB_SOURCE_DIR) + "/tests/lobby/app/expected/logon_window.png";
        if (std::getenv("ZB_UPDATE_EXPECTED") != nullptr) {
            fs::copy_file(shot, expected, fs::copy_options::overwrite_existing);
        }
        EXPECT_LT(Difference(shot, expected), 0.02) << "snapshot in " << shot;

        TypeAndLogOn(window, "alice", "wrong");
        EXPECT_FALSE(FindWindow(Title(u8"提示:")).empty()) << "no refusal box";
        EXPECT_TRUE(ServerSaw("100/2 92 account=616c696365"));
        EXPECT_FALSE(FindWindow(logonTitle).empty());
        m_Session.End(lobby);
    }

    // A closed port: the connect error in the road's box; the log-on window comes back.
    {
        WriteClosedPortOptions(test::FreeLoopbackPort());
        pid_t lobby = -1;
        const std::string window = OpenLogonWindow(lobby);
        ASSERT_FALSE(window.empty());
        TypeAndLogOn(window, "alice", "secret");
        EXPECT_FALSE(FindWindow(Title(u8"游戏广场：")).empty()) << "no connect-error box";
        m_Session.End(lobby);
    }

    // A silent server: the connecting window shows until its cancel, then the log-on window is back.
    {
        fs::remove(m_Folders.Linux("server.log"));
        auto server = StartServer({"--misbehave", "silent"}, port);
        ASSERT_GT(port, 0);
        pid_t lobby = -1;
        const std::string window = OpenLogonWindow(lobby);
        ASSERT_FALSE(window.empty());
        TypeAndLogOn(window, "alice", "secret");
        const std::string connecting = FindWindow(Title(u8"连接服务器"));
        ASSERT_FALSE(connecting.empty()) << "the connecting window did not show";
        EXPECT_TRUE(ServerSaw("100/2 92 account=616c696365")) << "the server did not see the request";
        EXPECT_TRUE(m_Session.Xdotool({"mousemove", "--window", connecting, std::to_string(kCancelX),
                                       std::to_string(kCancelY), "click", "1"}));
        EXPECT_TRUE(Gone(Title(u8"连接服务器"))) << "the cancel did not end the connect";
        EXPECT_FALSE(FindWindow(logonTitle).empty());
        m_Session.End(lobby);
    }

    // The right password: logged on, the log-on window ends, the main window shows, and the
    // accounts file names the user.
    {
        auto server = StartServer({}, port);
        ASSERT_GT(port, 0);
        pid_t lobby = -1;
        const std::string window = OpenLogonWindow(lobby);
        ASSERT_FALSE(window.empty());
        TypeAndLogOn(window, "alice", "secret");
        EXPECT_FALSE(FindWindow("Vantorio \\(2012.1.2\\)").empty()) << "the main window did not show";
        EXPECT_TRUE(Gone(logonTitle));
        m_Session.End(lobby);
        EXPECT_NE(ReadFile(m_Folders.Linux("config/Vantorio/Users.INI")).find("[20001]"), std::string::npos);
    }
}

// The log-on window's [AdLogon] page as a person sees it: the page of the service's site in the
// banner's place, showing the banner picture that page holds. Then 注册帐号 with a registration page
// that closes its window by script: the log-on window comes back.
TEST_F(LogonWindowXTest, TheAdvertisingPageShowsAndARegistrationPageThatClosesItselfEnds) {
    test::ChildProcess pages({ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tools/page_server/page_server.py"});
    int pagePort = 0;
    ASSERT_EQ(std::sscanf(pages.NextLine().c_str(), "PORT %d", &pagePort), 1);
    const std::string site = "http://127.0.0.1:" + std::to_string(pagePort);
    std::ofstream(ServiceOptionsPath(), std::ios::binary)
        << "[Service]\r\nWebSite=" << site << "/\r\n[CorvaneServerList]\r\n127.0.0.1=\r\n"
        << "[AdLogon]\r\nAdUrl=" << site << "/CorvaneRes/LogonAd.htm\r\n"
        << "[RegOption]\r\nRegRule=0\r\nRegUrl=" << site << "/reg/close?p=\r\n";
    pid_t lobby = -1;
    const std::string window = OpenLogonWindow(lobby);
    ASSERT_FALSE(window.empty()) << "the log-on window did not show";
    ASSERT_TRUE(pages.WaitLine("GET /CorvaneRes/LogonAd.htm", nullptr, 30000))
        << "the page was not asked for";
    ASSERT_TRUE(pages.WaitLine("GET /CorvaneRes/LogonTitleV1.bmp", nullptr, 30000)) << "the page's picture";
    ::sleep(2); // the engine's first picture of the page

    // The banner's place (10, 32) to (344, 84) shows the page's picture, but for the page's small
    // label; the window's own banner would differ nearly everywhere.
    const std::string shot = m_Folders.Linux("logon-ad.png");
    Snapshot(window, shot);
    const std::string script =
        "import io, sys, urllib.request\nfrom PIL import Image, ImageChops\n"
        "shot = Image.open(sys.argv[1]).convert('RGB').crop((10, 32, 344, 84))\n"
        "banner = Image.open(io.BytesIO(urllib.request.urlopen(sys.argv[2]).read())).convert('RGB')\n"
        "d = ImageChops.difference(shot, banner).convert('L').point(lambda v: 255 if v > 40 else 0)\n"
        "print(sum(1 for v in d.getdata() if v) / (334 * 52))\n";
    test::ChildProcess python({ZB_PYTHON, "-c", script, shot, site + "/CorvaneRes/LogonTitleV1.bmp"});
    const std::string line = python.NextLine();
    ASSERT_FALSE(line.empty()) << "the pictures did not compare";
    EXPECT_LT(std::atof(line.c_str()), 0.1)
        << "the banner's place does not show the page; snapshot in " << shot;

    // 注册帐号: the registration window with its page, which closes the window by script.
    EXPECT_TRUE(m_Session.Xdotool({"mousemove", "--window", window, "140", "222", "click", "1"}));
    ASSERT_TRUE(pages.WaitLine("GET /reg/close", nullptr, 30000))
        << "the registration page was not asked for";
    EXPECT_TRUE(Gone(Title(u8"用户注册"), 30000)) << "the page's close did not end the registration window";
    EXPECT_FALSE(FindWindow(Title(u8"用户登录")).empty()) << "the log-on window did not come back";
    m_Session.End(lobby);
}

} // namespace
