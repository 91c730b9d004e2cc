/*
 * Runs a CSocketLine against SOCKS proxies on the loopback interface and checks both the echo that
 * passes through a working proxy and the text reported by a failing one. A test starts microsocks
 * or danted, or stands in a dead port, a black hole or a silent listener, then hands the port to
 * one of the fixture's two Expect helpers. The helpers call SetProxy before ConnectHost and pump
 * the message loop until the RecordingOwner hears the connect result. The owner's record and the
 * sink's captions and texts last for the whole test, so a test that connects twice has to empty
 * what the next check counts.
 */
#include "lobby/core/link/SocketLine.h"
#include "tests/lobby/core/link/BlackHole.h"
#include "tests/lobby/core/link/LinkLoop.h"
#include "tests/lobby/core/link/LinkTestServer.h"
#include "tests/lobby/core/link/RecordingOwner.h"
#include "tests/support/Loopback.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <poll.h>
#include <string>
#include <unistd.h>

using test::ChildProcess;
using test::link::Heard;
using test::link::PumpUntil;
using test::link::RecordingOwner;

namespace {

constexpr char kMicrosocks[] = "/usr/bin/microsocks";
constexpr char kDanted[] = "/usr/sbin/danted";

// A SOCKS server on a loopback port, started for one test.
struct Proxy {
    std::unique_ptr<ChildProcess> process;
    int port = 0;
};

// A given user needs a password too, because both become strings of the argument list and a null
// pointer can't. If the program is missing, the failure is recorded and port 0 is returned; the
// calling test still goes on.
Proxy StartMicrosocks(const char* user = nullptr, const char* password = nullptr) {
    Proxy proxy;
    if (access(kMicrosocks, X_OK) != 0) {
        ADD_FAILURE() << "microsocks is missing (tools/packages.txt)";
        return proxy;
    }
    proxy.port = test::FreeLoopbackPort();
    std::vector<std::string> argv = {kMicrosocks, "-i", "127.0.0.1", "-p", std::to_string(proxy.port)};
    if (user != nullptr) {
        argv.insert(argv.end(), {"-u", user, "-P", password});
    }
    proxy.process = std::make_unique<ChildProcess>(argv);
    // Waiting here keeps the first connect from being refused merely because the server is still
    // starting.
    EXPECT_TRUE(test::WaitForListener(proxy.port)) << "microsocks did not start";
    return proxy;
}

// The stream is a temporary, so the file is flushed and closed when this statement ends, before
// danted is started to read it.
void WriteDanteConfig(const std::string& folder, int port, const char* method) {
    std::ofstream(folder + "/danted.conf") << "logoutput: stderr\n"
                                           << "internal: 127.0.0.1 port = " << port << "\n"
                                           << "external: 127.0.0.1\n"
                                           << "clientmethod: none\n"
                                           << "socksmethod: " << method << "\n"
                                           << "user.privileged: root\n"
                                           << "user.unprivileged: nobody\n"
                                           << "client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }\n"
                                           << "socks pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }\n";
}

Proxy StartDante(const std::string& folder, const char* user = nullptr, const char* password = nullptr) {
    Proxy proxy;
    if (access(kDanted, X_OK) != 0) {
        ADD_FAILURE() << "danted is missing (dante-server in tools/packages.txt)";
        return proxy;
    }
    proxy.port = test::FreeLoopbackPort();
    // Must come before either start below. With a user the method is "username", otherwise "none",
    // which lets a client in without a login.
    WriteDanteConfig(folder, proxy.port, user != nullptr ? "username" : "none");
    if (user != nullptr) {
        // dante checks users against the system's user database: a launcher gives it one of its own.
        proxy.process = std::make_unique<ChildProcess>(std::vector<std::string>{
            ZB_PYTHON, ZB_SOURCE_DIR "/tools/link/run_danted_with_user.py", folder, user, password});
    } else {
        proxy.process = std::make_unique<ChildProcess>(std::vector<std::string>{
            kDanted, "-f", folder + "/danted.conf", "-p", folder + "/danted.pid", "-N", "1"});
    }
    EXPECT_TRUE(test::WaitForListener(proxy.port)) << "danted did not start";
    return proxy;
}

class SocksTest : public ::testing::Test {
protected:
    // A fatal assertion here makes gtest skip the test body, but TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(CSocketLine::StartSockets());
        m_server = test::link::StartLinkTestServer(&m_serverPort);
        ASSERT_GT(m_serverPort, 0);
        // mkdtemp replaces the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char folder[] = "/tmp/zb-socks-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        line.SetMessageSink([this](LPCSTR caption, LPCSTR text) {
            captions.push_back(caption);
            texts.push_back(text);
        });
    }
    void TearDown() override {
        std::remove((m_folder + "/danted.conf").c_str());
        // rmdir removes only an empty folder, so files that a run may leave have to be named here.
        // Removing one that was never made just returns an error, which is ignored.
        for (const char* name : {"/danted.pid", "/passwd", "/shadow"}) {
            std::remove((m_folder + name).c_str());
        }
        rmdir(m_folder.c_str());
    }

    // Connects through the proxy and checks that packets pass both ways.
    void ExpectEchoThrough(int type, int proxyPort, const char* user = nullptr,
                           const char* password = nullptr) {
        line.SetProxy(type, "127.0.0.1", user, password, static_cast<WORD>(proxyPort));
        ASSERT_TRUE(line.ConnectHost("127.0.0.1", static_cast<WORD>(m_serverPort))) << line.GetFailureText();
        // The hand-shake runs on the socket's events: the connect event ends it.
        EXPECT_EQ(line.GetState(), LINK_STATE_CONNECTING);
        // A fatal assertion in this helper leaves only the helper; the test that called it
        // continues with its next statement.
        ASSERT_TRUE(PumpUntil([&] { return !owner.heard.empty(); })) << line.GetFailureText();
        ASSERT_EQ(owner.heard[0].kind, Heard::CONNECT);
        ASSERT_EQ(owner.heard[0].value, 0u) << line.GetFailureText();
        EXPECT_EQ(line.GetState(), LINK_STATE_CONNECTED);
        // The 7 is the byte length of "through", sent without its terminating zero.
        ASSERT_TRUE(line.SendCommand("through", 7, 101, 2, 0));
        // Entry 0 is the connect event and entry 1 the echoed command, so the record must be empty
        // when the helper is entered.
        ASSERT_TRUE(PumpUntil([&] { return owner.heard.size() > 1; }));
        EXPECT_EQ(owner.heard[1].kind, Heard::COMMAND);
        EXPECT_EQ(owner.heard[1].payload, "through");
        EXPECT_TRUE(texts.empty());
    }

    // Connects through the proxy and expects the failure text in the message sink.
    void ExpectFailure(int type, int proxyPort, const char* user, const char* password, const char* text) {
        line.SetProxy(type, "127.0.0.1", user, password, static_cast<WORD>(proxyPort));
        owner.heard.clear();
        // Even for a proxy that refuses, ConnectHost is expected to succeed: the failure arrives
        // later as a connect event.
        ASSERT_TRUE(line.ConnectHost("127.0.0.1", static_cast<WORD>(m_serverPort)));
        // The wait outlasts the line's own proxy limit by three seconds, so a timeout is reported
        // by the line before the pump gives up.
        ASSERT_TRUE(PumpUntil([&] { return !owner.heard.empty(); }, CSocketLine::kProxyTimeLimitMs + 3000));
        EXPECT_EQ(owner.heard[0].kind, Heard::CONNECT);
        EXPECT_EQ(owner.heard[0].value, static_cast<DWORD>(LINK_CONNECT_PROXY_FAILED));
        EXPECT_EQ(line.GetState(), LINK_STATE_IDLE);
        // Exactly one text is allowed, and texts are not cleared here. A second call in the same
        // test needs texts and captions emptied first.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], text);
        EXPECT_EQ(captions[0], "网络错误：");
        EXPECT_EQ(line.GetFailureText(), text);
    }

    // Declared before the line, which keeps its address: members are built in this order and
    // destroyed in reverse, so the owner outlives the line.
    RecordingOwner owner;
    CSocketLine line{&owner};
    std::vector<std::string> captions;
    std::vector<std::string> texts;
    std::string m_folder;
    int m_serverPort = 0;

private:
    std::unique_ptr<ChildProcess> m_server;
};

} // namespace

TEST_F(SocksTest, Socks5WithoutAuthenticationThroughMicrosocks) {
    const Proxy proxy = StartMicrosocks();
    ExpectEchoThrough(CSocketLine::PROXY_SOCKS5, proxy.port);
}

TEST_F(SocksTest, Socks5WithUserAndPasswordThroughMicrosocks) {
    const Proxy proxy = StartMicrosocks("player", "secret");
    ExpectEchoThrough(CSocketLine::PROXY_SOCKS5, proxy.port, "player", "secret");
}

TEST_F(SocksTest, WrongCredentialsAreRefused) {
    const Proxy proxy = StartMicrosocks("player", "secret");
    ExpectFailure(CSocketLine::PROXY_SOCKS5, proxy.port, "player", "wrong",
                  "请重新输入您通向代理服务器的用户名和密码");
}

// Its text differs from that of a wrong password: SOCKS5 agrees on a login method before any
// credentials are sent, and here that step already fails.
TEST_F(SocksTest, AProxyThatWantsAUserRefusesAClientWithout) {
    const Proxy proxy = StartMicrosocks("player", "secret");
    ExpectFailure(CSocketLine::PROXY_SOCKS5, proxy.port, nullptr, nullptr, "代理服务器拒绝请求");
}

TEST_F(SocksTest, Socks4AndSocks5ThroughDante) {
    const Proxy proxy = StartDante(m_folder);
    ExpectEchoThrough(CSocketLine::PROXY_SOCKS4, proxy.port);
    // Without this the second call would find the first connection's events at entries 0 and 1.
    owner.heard.clear();
    ExpectEchoThrough(CSocketLine::PROXY_SOCKS5, proxy.port);
}

TEST_F(SocksTest, Socks5WithUserAndPasswordThroughDante) {
    const Proxy proxy = StartDante(m_folder, "zbplayer", "dante-secret");
    ExpectEchoThrough(CSocketLine::PROXY_SOCKS5, proxy.port, "zbplayer", "dante-secret");
    line.Close(FALSE, 0);
    ExpectFailure(CSocketLine::PROXY_SOCKS5, proxy.port, "zbplayer", "wrong",
                  "请重新输入您通向代理服务器的用户名和密码");
}

TEST_F(SocksTest, ARefusedProxy) {
    // Nothing listens on this port, so the connect is refused.
    ExpectFailure(CSocketLine::PROXY_SOCKS5, test::FreeLoopbackPort(), nullptr, nullptr,
                  "代理服务器连接繁忙，请联系网络管理员！");
}

TEST_F(SocksTest, ABlackHoledProxyLeavesTheLoopRunningAndEndsAtTheLimitOrOnClose) {
    test::link::BlackHole hole;
    ASSERT_GT(hole.port, 0);
    // A timer of the thread keeps firing while the connect waits: nothing blocks the loop.
    static int ticks = 0;
    // The counter is static because a timer callback without captures can't reach a local; the
    // reset matters when the test is repeated in one process.
    ticks = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) { ++ticks; });
    const DWORD start = GetTickCount();
    ExpectFailure(CSocketLine::PROXY_SOCKS5, hole.port, nullptr, nullptr,
                  "代理服务器连接繁忙，请联系网络管理员！");
    // Unsigned subtraction gives the right span even if the tick count wraps in between.
    const DWORD took = GetTickCount() - start;
    EXPECT_GE(took, CSocketLine::kProxyTimeLimitMs - 100);
    EXPECT_LT(took, CSocketLine::kProxyTimeLimitMs + 3000);
    // Half the ideal tick count is enough, which tolerates a loaded machine: a limit of 5000 ms
    // would ask for 5000 / 50 / 2 = 50 ticks.
    EXPECT_GE(ticks, static_cast<int>(CSocketLine::kProxyTimeLimitMs / 50 / 2));

    // Closing the link ends the attempt at once: nothing more is heard of it.
    owner.heard.clear();
    // The first attempt left one text, which would end the last wait below at once.
    texts.clear();
    line.SetProxy(CSocketLine::PROXY_SOCKS5, "127.0.0.1", nullptr, nullptr, static_cast<WORD>(hole.port));
    ASSERT_TRUE(line.ConnectHost("127.0.0.1", static_cast<WORD>(m_serverPort)));
    ticks = 0;
    EXPECT_FALSE(PumpUntil([&] { return !owner.heard.empty(); }, 500));
    // 500 ms hold about ten ticks of 50 ms; four prove that the loop ran.
    EXPECT_GE(ticks, 4);
    line.Close(FALSE, 0);
    EXPECT_EQ(line.GetState(), LINK_STATE_IDLE);
    // Waits past the full limit, so a timeout left over from the closed attempt would show up
    // here.
    EXPECT_FALSE(PumpUntil([&] { return !owner.heard.empty() || !texts.empty(); },
                           CSocketLine::kProxyTimeLimitMs + 500));
    KillTimer(nullptr, timer);
}

TEST_F(SocksTest, ASilentProxyFailsWithinTheTimeLimit) {
    // A listener that never accepts: the kernel completes the connect, and no byte ever comes.
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so bind lets the kernel choose one and getsockname below reads it back.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(a);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
    // Neither attempt is accepted, so both may sit in the queue; a backlog of 4 has room for them.
    ASSERT_EQ(listen(listener, 4), 0);
    getsockname(listener, reinterpret_cast<sockaddr*>(&a), &size);
    const DWORD start = GetTickCount();
    ExpectFailure(CSocketLine::PROXY_SOCKS5, ntohs(a.sin_port), nullptr, nullptr, "接收代理服务器应答失败");
    const DWORD took = GetTickCount() - start;
    EXPECT_GE(took, CSocketLine::kProxyTimeLimitMs - 100);
    EXPECT_LT(took, CSocketLine::kProxyTimeLimitMs + 3000);
    texts.clear();
    captions.clear();
    // SOCKS4 has no method exchange, so the first reply missed is the one to the connect request,
    // hence a text different from the SOCKS5 one.
    ExpectFailure(CSocketLine::PROXY_SOCKS4, ntohs(a.sin_port), nullptr, nullptr,
                  "接收代理服务器对于连接的应答失败");
    close(listener);
}
