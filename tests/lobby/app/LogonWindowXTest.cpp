// The log-on road as a person uses it: zebulo on a private X server with the X11 presenter, the
// test log-on server on loopback, xdotool typing and clicking. One lobby at a time (they share the
// single-instance mutex), so the cases run one after the other in one test.

#include "tests/lobby/app/LobbyXFixture.h"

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
        const std::string expected = std::string(ZB_SOURCE_DIR) + "/tests/lobby/app/expected/logon_window.png";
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

} // namespace
