// The log-on road end to end: the real link against the test log-on server on loopback, the view's
// commands and timers through the platform's message loop, its timers on the test clock.

#include "lobby/core/link/SocketLine.h"
#include "lobby/logon/LogonLink.h"
#include "lobby/logon/MissionGetServer.h"
#include "platform/base/Format.h"
#include "platform/sys/Clock.h"
#include "platform/user/User.h"
#include "tests/lobby/core/link/BlackHole.h"
#include "tests/lobby/core/link/PrivateResolver.h"
#include "tests/lobby/logon/RecordingLogonOwner.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

std::string Hex(const char* text, std::size_t size) {
    std::string out;
    for (std::size_t i = 0; i < size && text[i] != 0; ++i) {
        out += platform::FormatString("%02x", static_cast<unsigned char>(text[i]));
    }
    return out;
}
template <std::size_t N> std::string Hex(const char (&text)[N]) {
    return Hex(text, N);
}

// The records as the server's dump writes them.
std::vector<std::string> Canonical(const CRecordingLogonOwner& owner) {
    std::vector<std::string> lines;
    for (const auto& t : owner.m_Types) {
        lines.push_back(platform::FormatString("typeex id=%u name=%s show=%u", t.TypeItem.dwTypeID,
                                               Hex(t.TypeItem.szTypeName).c_str(), t.cbShowCount));
    }
    for (const auto& k : owner.m_Kinds) {
        lines.push_back(platform::FormatString("kind value=%u online=%u type=%u id=%u name=%s module=%s",
                                               k.dwKindValue, k.dwOnLineCount, k.dwTypeID, k.dwKindID,
                                               Hex(k.szKindName).c_str(), Hex(k.szModuleName).c_str()));
    }
    for (const auto& s : owner.m_Stations) {
        lines.push_back(platform::FormatString("station parent=%u id=%u name=%s", s.dwParentID, s.dwStationID,
                                               Hex(s.szStationName).c_str()));
    }
    for (const auto& x : owner.m_Servers) {
        const CMD_LS_ServerItem& s = x.ServerItem;
        lines.push_back(platform::FormatString(
            "server addr=%u id=%u kind=%u station=%u online=%u max=%u port=%u name=%s value=%u module=%s",
            s.dwServerAddr, s.dwServerID, s.dwKindID, s.dwStationID, s.wOnLineCount, s.wMaxCount,
            s.dwServerPort, Hex(s.szServerName).c_str(), x.dwKindValue, Hex(x.szModuleName).c_str()));
    }
    for (const auto& w : owner.m_Webs) {
        lines.push_back(platform::FormatString("web id=%u online=%u name=%s url=%s full=%u", w.dwWebID,
                                               w.dwOnLineCount, Hex(w.szWebName).c_str(),
                                               Hex(w.szUrl).c_str(), w.cbOpenFull));
    }
    return lines;
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The lobby view as far as the road needs it: a window whose commands and timers reach the link.
class CViewOwner : public CRecordingLogonOwner {
public:
    HWND m_hWnd = nullptr;
    void PostViewCommand(UINT id) override {
        CRecordingLogonOwner::PostViewCommand(id);
        ::PostMessage(m_hWnd, WM_COMMAND, id, 0);
    }
    void StartViewTimer(UINT id, UINT elapse) override {
        CRecordingLogonOwner::StartViewTimer(id, elapse);
        ::SetTimer(m_hWnd, id, elapse, nullptr);
    }
    void StopViewTimer(UINT id) override {
        CRecordingLogonOwner::StopViewTimer(id);
        ::KillTimer(m_hWnd, id);
    }
};

void ApplyProxy(ISocketLine& link, const tagLogonProxy& proxy) {
    static_cast<CSocketLine&>(link).SetProxy(proxy.nProxyType, proxy.strHost.c_str(),
                                             proxy.strUserName.c_str(), proxy.strPassword.c_str(),
                                             proxy.wPort);
}

class LogonRoadTest : public ::testing::Test {
protected:
    platform::ManualClock m_Clock;
    platform::ScopedClock m_ScopedClock{m_Clock};
    CViewOwner m_Owner;
    CSocketLine m_Socket{&m_Link};
    CLogonLink m_Link{m_Owner, m_Socket, ApplyProxy};
    int m_nShowLogon = 0;
    std::unique_ptr<test::ChildProcess> m_Server;
    std::string m_strLog;
    std::string m_strDump;

    static LRESULT CALLBACK ViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<LogonRoadTest*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
        if (self != nullptr && message == WM_COMMAND) {
            if (LOWORD(wParam) == IDM_CONNECT_LOGON) {
                self->m_Link.OnConnectLogon();
            } else if (LOWORD(wParam) == IDM_SHOW_LOGON) {
                ++self->m_nShowLogon;
            }
            return 0;
        }
        if (self != nullptr && message == WM_TIMER) {
            self->m_Link.OnTimer(static_cast<UINT>(wParam));
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    }

    void SetUp() override {
        ASSERT_TRUE(CSocketLine::StartSockets());
        static const ATOM atom = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = ViewProc;
            wc.lpszClassName = "LogonRoadTestView";
            return RegisterClass(&wc);
        }();
        ASSERT_NE(atom, 0);
        m_Owner.m_hWnd =
            CreateWindowEx(0, "LogonRoadTestView", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_Owner.m_hWnd, nullptr);
        SetWindowLongPtr(m_Owner.m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        const std::string stem = platform::FormatString("/tmp/zb_logon_%d_%p", static_cast<int>(getpid()),
                                                        static_cast<void*>(this));
        m_strLog = stem + ".log";
        m_strDump = stem + ".dump";
    }
    void TearDown() override {
        m_Socket.Close(FALSE, 0);
        if (m_Owner.m_hWnd != nullptr) {
            DestroyWindow(m_Owner.m_hWnd);
        }
        m_Server.reset();
        std::remove(m_strLog.c_str());
        std::remove(m_strDump.c_str());
    }

    // Starts the test log-on server with extra arguments; the link goes to its port.
    void StartServer(std::vector<std::string> args = {}) {
        std::vector<std::string> argv{
            ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tools/logon_server/logon_server.py",
            "--log",   m_strLog,
            "--dump",  m_strDump};
        argv.insert(argv.end(), args.begin(), args.end());
        m_Server = std::make_unique<test::ChildProcess>(argv);
        const std::string first = m_Server->NextLine();
        int port = 0;
        ASSERT_EQ(std::sscanf(first.c_str(), "PORT %d", &port), 1) << first;
        m_Link.SetLogonPort(static_cast<WORD>(port));
    }

    // Runs the thread's messages until the condition holds; false when the limit passed first.
    bool PumpUntil(const std::function<bool()>& done, int limitMs = 10000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            MSG msg;
            bool any = false;
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessage(&msg);
                any = true;
            }
            if (!any) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return true;
    }

    // The lines of the server's log of received packets with this command.
    std::vector<std::string> Received(const std::string& command) {
        std::vector<std::string> found;
        for (const std::string& line : ReadLines(m_strLog)) {
            if (line.find(" " + command + " ") != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }

    void LogOnAndReceiveTheList(std::size_t servers) {
        m_Link.OnConnectLogon();
        ASSERT_TRUE(PumpUntil([&] {
            return m_Owner.m_nCompletes == 1 && m_Owner.m_Servers.size() == servers;
        })) << m_Owner.m_Servers.size()
            << " servers";
    }
};

TEST_F(LogonRoadTest, LogsOnAndTheGameListArrivesWholeAndExact) {
    StartServer({"--servers", "300"});
    LogOnAndReceiveTheList(300);
    ASSERT_EQ(m_Owner.m_Results.size(), 1u);
    EXPECT_EQ(m_Owner.m_Results[0].dwUserID, 20001u);
    EXPECT_EQ(std::string(m_Owner.m_Results[0].szAccount), "alice");
    EXPECT_EQ(std::string(m_Owner.m_Results[0].szEmail), "alice@example.test");
    EXPECT_EQ(m_Owner.m_Results[0].dwClientIP, 0x0100007Fu);
    EXPECT_TRUE(m_Link.IsLoggedOn());
    EXPECT_EQ(m_Owner.m_LogonWindow.m_nSuccesses, 1);
    EXPECT_EQ(m_Link.GetServerListFlag(), 1);
    EXPECT_EQ(m_Owner.m_Kinds.size(), 20u);
    // Every record the server sent, decoded field by field into what the server says it sent. The
    // web items follow the server list, so they may still be on their way; the list is merged in
    // slices between messages, which a loaded machine stretches well past the usual wait.
    PumpUntil([&] { return Canonical(m_Owner) == ReadLines(m_strDump); }, 30000);
    EXPECT_EQ(Canonical(m_Owner), ReadLines(m_strDump));
    EXPECT_EQ(Received("100/2").size(), 1u);
    ASSERT_TRUE(PumpUntil([&] { return Received("202/2").size() == 1; }));
    EXPECT_NE(Received("202/2")[0].find("value1=11 value2=22"), std::string::npos);
    // The own user's data, the notice and the update notice.
    ASSERT_TRUE(PumpUntil([&] { return m_Owner.m_Updates.size() == 1; }));
    EXPECT_TRUE(m_Owner.Called("user-value"));
    EXPECT_TRUE(m_Owner.Called("exit-ad"));
    EXPECT_EQ(m_Owner.m_Notices.back(), "欢迎光临游戏广场！");
    EXPECT_EQ(m_Owner.m_Updates[0].strVersion, "2012.2.2");
    EXPECT_EQ(m_Owner.m_Updates[0].strAddress, "http://127.0.0.1/update/setup.exe");
}

TEST_F(LogonRoadTest, TheIdleLinkClosesAndALaterRequestReconnectsWithoutANewLogOn) {
    StartServer({"--servers", "40"});
    LogOnAndReceiveTheList(40);
    ASSERT_EQ(m_Owner.m_Timers[IDT_LOGON_IDLE_CLOSE], LOGON_IDLE_CLOSE_MS);
    // Nine seconds of silence: still open.
    m_Clock.Advance(9000);
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(m_Socket.GetState(), LINK_STATE_CONNECTED);
    // Ten seconds after the last packet, the timer closes the link.
    m_Clock.Advance(11000);
    ASSERT_TRUE(PumpUntil([&] { return m_Socket.GetState() == LINK_STATE_IDLE; }));
    EXPECT_EQ(m_nShowLogon, 0);

    const std::size_t before = m_Owner.m_Servers.size();
    m_Link.AddMission(new CMissionGetServer(&m_Socket, 1, 101));
    ASSERT_TRUE(PumpUntil([&] { return m_Owner.m_Servers.size() == before + 2; }));
    EXPECT_EQ(Received("100/2").size(), 1u) << "no second log-on";
    const auto requests = Received("101/9");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rfind("conn 2 ", 0), 0u) << "sent on a new connection: " << requests[0];
    EXPECT_NE(requests[0].find("kind_id=101"), std::string::npos);
}

TEST_F(LogonRoadTest, FailOverMovesToTheNextServerAndStopsAfterARound) {
    StartServer({"--servers", "20"});
    // Nothing listens on the other loopback addresses at the server's port.
    m_Owner.m_LogonWindow.m_Servers = {"127.0.0.2", "127.0.0.3", "127.0.0.1"};
    LogOnAndReceiveTheList(20);
    EXPECT_EQ(m_Owner.m_LogonWindow.m_nCurrent, 2);
    int failovers = 0;
    for (const std::string& notice : m_Owner.m_Notices) {
        failovers += notice == "正尝试使用另一个登录服务器";
    }
    EXPECT_EQ(failovers, 2);
}

TEST_F(LogonRoadTest, AllServersFailingEndsAtTheLogOnWindow) {
    StartServer({"--servers", "20"});
    m_Owner.m_LogonWindow.m_Servers = {"127.0.0.2", "127.0.0.3", "127.0.0.4"};
    m_Link.OnConnectLogon();
    ASSERT_TRUE(PumpUntil([&] { return m_nShowLogon == 1; }));
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(m_nShowLogon, 1);
    EXPECT_EQ(m_Owner.m_LogonWindow.m_nCurrent, 0) << "back at the first";
    ASSERT_EQ(m_Owner.m_Messages.size(), 1u);
    EXPECT_EQ(m_Owner.m_Messages[0], "服务器繁忙或者没有启动，请尝试选择另一服务器！");
}

TEST_F(LogonRoadTest, ARoundFromAnEditedServerTextTriesEveryEntryOnceAndEnds) {
    StartServer({"--servers", "20"});
    m_Owner.m_LogonWindow.m_Servers = {"127.0.0.2", "127.0.0.3", "127.0.0.4"};
    // A text the user typed that is no entry of the list (as a listed name in another case is).
    m_Owner.m_LogonWindow.m_strTyped = "127.0.0.5";
    m_Link.OnConnectLogon();
    ASSERT_TRUE(PumpUntil([&] { return m_nShowLogon == 1; }));
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(m_nShowLogon, 1);
    int failovers = 0;
    for (const std::string& notice : m_Owner.m_Notices) {
        failovers += notice == "正尝试使用另一个登录服务器";
    }
    EXPECT_EQ(failovers, 3) << "the typed text, then each entry once";
    EXPECT_EQ(m_Owner.m_LogonWindow.m_nCurrent, 0);
    EXPECT_TRUE(m_Owner.m_LogonWindow.m_strStatus.find("正在验证用户信息") == std::string::npos);
}

int g_nViewTicks = 0;

TEST_F(LogonRoadTest, ASilentResolverAndABlackHoledProxyLeaveTheLoopRunningAndCancelEndsThem) {
    test::link::PrivateResolver resolver;
    ZB_ENTER_PRIVATE_RESOLVER(resolver, true);
    // A timer of the view keeps firing while the road waits: nothing blocks the loop.
    g_nViewTicks = 0;
    SetTimer(m_Owner.m_hWnd, 99, 20, [](HWND, UINT, UINT_PTR, DWORD) { ++g_nViewTicks; });
    const auto wait = [&](int ms) {
        for (int i = 0; i < ms / 10; ++i) {
            m_Clock.Advance(10);
            PumpUntil([] { return false; }, 10);
        }
    };
    m_Owner.m_LogonWindow.m_Servers = {"logon.silent.test"};
    m_Link.OnConnectLogon();
    wait(1000);
    EXPECT_GE(g_nViewTicks, 25);
    EXPECT_EQ(m_Socket.GetState(), LINK_STATE_CONNECTING);
    EXPECT_EQ(m_Owner.m_LogonWindow.m_strStatus, "正在连接服务器 [ logon.silent.test ]");
    m_Link.OnConnectCancel();
    EXPECT_EQ(m_Socket.GetState(), LINK_STATE_IDLE);
    wait(300);
    EXPECT_EQ(m_nShowLogon, 1);
    EXPECT_TRUE(m_Owner.m_Messages.empty());

    test::link::BlackHole hole;
    ASSERT_GT(hole.port, 0);
    m_Owner.m_LogonWindow.m_Servers = {"127.0.0.1"};
    m_Owner.m_LogonWindow.m_Proxy = {5, "127.0.0.1", "", "", static_cast<WORD>(hole.port)};
    g_nViewTicks = 0;
    m_Link.OnConnectLogon();
    wait(1000);
    EXPECT_GE(g_nViewTicks, 25);
    EXPECT_EQ(m_Socket.GetState(), LINK_STATE_CONNECTING);
    m_Link.OnConnectCancel();
    EXPECT_EQ(m_Socket.GetState(), LINK_STATE_IDLE);
    wait(300);
    EXPECT_EQ(m_nShowLogon, 2);

    // Left alone, the proxy's limit ends the attempt: the link's proxy text, no second box, the
    // log-on window again and no round of fail-over (every server is behind the same proxy).
    m_Link.OnConnectLogon();
    wait(200);
    m_Clock.Advance(CSocketLine::kProxyTimeLimitMs);
    ASSERT_TRUE(PumpUntil([&] { return m_nShowLogon == 3; }));
    EXPECT_EQ(m_Socket.GetFailureText(), "代理服务器连接繁忙，请联系网络管理员！");
    EXPECT_TRUE(m_Owner.m_Messages.empty());
    EXPECT_TRUE(m_Owner.m_Notices.empty());
    KillTimer(m_Owner.m_hWnd, 99);
}

TEST_F(LogonRoadTest, EveryRefusalGivesItsText) {
    StartServer({"--servers", "20"});
    struct Case {
        const char* account;
        const char* password;
        const char* text;
        bool box;
    };
    const Case cases[] = {
        {"alice", "wrong", "帐号或密码错误，请重新输入！", false},
        {"nobody", "secret", "帐号不存在，请先注册！", false},
        {"oldclient", "secret", "您的游戏大厅版本过低，请升级到 2012.2.1 以后的版本！", false},
        {"frozen", "secret", "您的帐号已被冻结，请联系客服。", true},
    };
    for (const Case& c : cases) {
        m_Owner.m_LogonWindow.m_strAccount = c.account;
        m_Owner.m_LogonWindow.m_strPassword = c.password;
        m_Owner.m_LogonWindow.m_Failures.clear();
        m_Owner.m_Messages.clear();
        const int shown = m_nShowLogon;
        m_Link.OnConnectLogon();
        if (c.box) {
            ASSERT_TRUE(PumpUntil([&] { return m_nShowLogon == shown + 1; })) << c.account;
            EXPECT_EQ(m_Owner.m_Messages, std::vector<std::string>{c.text});
        } else {
            ASSERT_TRUE(PumpUntil([&] { return !m_Owner.m_LogonWindow.m_Failures.empty(); })) << c.account;
            EXPECT_EQ(m_Owner.m_LogonWindow.m_Failures, std::vector<std::string>{c.text});
            EXPECT_TRUE(m_Owner.m_Messages.empty());
        }
        EXPECT_EQ(m_Socket.GetState(), LINK_STATE_IDLE) << c.account;
        EXPECT_FALSE(m_Link.IsLoggedOn());
    }
}

TEST_F(LogonRoadTest, KeyAndPasswordCardLogOns) {
    StartServer({"--servers", "20"});
    m_Owner.m_LogonWindow.m_strAccount = "keyuser";
    LogOnAndReceiveTheList(20);
    EXPECT_EQ(std::string(m_Owner.m_Results.at(0).szPassword), "SRVKEY-20002");
    m_Link.ResetLogon();

    m_Owner.m_LogonWindow.m_strAccount = "carduser";
    m_Owner.m_strCardAnswer = "123456";
    m_Owner.m_Servers.clear();
    m_Owner.m_nCompletes = 0;
    LogOnAndReceiveTheList(20);
    EXPECT_TRUE(m_Owner.Called("card A1B2C3"));
    EXPECT_EQ(Received("100/58").size(), 1u);
}

TEST_F(LogonRoadTest, MisbehaviourIsDroppedOrClosesTheLink) {
    struct Case {
        const char* misbehave;
        bool logsOn;
    };
    for (const Case& c : {Case{"truncated", true}, Case{"oversized", true}, Case{"unknown", true},
                          Case{"close-on-logon", false}, Case{"silent", false}}) {
        SCOPED_TRACE(c.misbehave);
        m_Server.reset();
        std::remove(m_strLog.c_str());
        StartServer({"--servers", "20", "--misbehave", c.misbehave});
        m_nShowLogon = 0;
        m_Link.ResetLogon();
        m_Owner.m_Results.clear();
        m_Owner.m_Servers.clear();
        m_Owner.m_nCompletes = 0;
        m_Owner.m_Calls.clear();
        m_Link.OnConnectLogon();
        if (c.logsOn) {
            ASSERT_TRUE(
                PumpUntil([&] { return m_Owner.m_nCompletes == 1 && m_Owner.m_Servers.size() == 20; }));
            EXPECT_EQ(m_Owner.m_Results.size(), 1u) << "the short log-on result was dropped";
            PumpUntil([] { return false; }, 200);
            EXPECT_EQ(m_Owner.m_nCompletes, 1);
        } else if (std::string(c.misbehave) == "silent") {
            ASSERT_TRUE(PumpUntil([&] { return Received("100/2").size() == 1; }));
            EXPECT_FALSE(m_Link.IsLoggedOn());
            EXPECT_EQ(m_Link.OnConnectCancel(), 0);
            EXPECT_EQ(m_Socket.GetState(), LINK_STATE_IDLE);
        } else {
            ASSERT_TRUE(PumpUntil([&] { return m_nShowLogon == 1; }));
            EXPECT_TRUE(m_Owner.Called("fail-help"));
            EXPECT_FALSE(m_Link.IsLoggedOn());
        }
    }
}

// A server that closes, resets or floods the link at the log-on: the log-on window comes back (or,
// for a flood of packets the lobby does not know, the connecting window's cancel does it), and the
// thread's messages keep running all the while.
TEST_F(LogonRoadTest, AServerThatClosesResetsOrFloodsGivesTheLogOnWindowBackWithoutAHang) {
    for (const char* misbehave : {"close-on-logon", "reset-on-logon", "garbage-on-logon", "flood-on-logon"}) {
        SCOPED_TRACE(misbehave);
        m_Server.reset();
        std::remove(m_strLog.c_str());
        StartServer({"--servers", "20", "--misbehave", misbehave});
        m_nShowLogon = 0;
        m_Link.ResetLogon();
        m_Owner.m_Calls.clear();
        m_Link.OnConnectLogon();
        ASSERT_TRUE(PumpUntil([&] { return Received("100/2").size() == 1; }));
        if (std::string(misbehave) == "flood-on-logon") {
            // Still flooded: a message posted now is handled at once, and the cancel ends it.
            ::PostMessage(m_Owner.m_hWnd, WM_COMMAND, IDM_SHOW_LOGON, 0);
            EXPECT_TRUE(PumpUntil([&] { return m_nShowLogon == 1; }, 3000)) << "the flood starves the thread";
            EXPECT_EQ(m_Socket.GetState(), LINK_STATE_CONNECTED);
            EXPECT_EQ(m_Link.OnConnectCancel(), 0);
            EXPECT_EQ(m_Socket.GetState(), LINK_STATE_IDLE);
        } else {
            ASSERT_TRUE(PumpUntil([&] { return m_nShowLogon == 1; }));
            EXPECT_TRUE(m_Owner.Called("fail-help"));
            EXPECT_EQ(m_Socket.GetState(), LINK_STATE_IDLE);
        }
        EXPECT_FALSE(m_Link.IsLoggedOn());
    }
}

} // namespace

// Every way a log-on server can fail the log-on ends, within the road's limit, in a box that says
// what happened and the log-on window again with its status cleared and the link idle, ready for
// the next attempt; a server that keeps the link open (silent, or flooding the lobby with what it
// does not take) is given up at the limit, not before.
TEST_F(LogonRoadTest, EveryFailureOfTheLogOnEndsInItsBoxWithinTheLimit) {
    struct Case {
        const char* misbehave;
        bool waitsForTheLimit;
        const char* box;
    };
    const Case cases[] = {
        {"close-on-logon", false, "[ 127.0.0.1 ] 服务器中断连接！"},
        {"reset-on-logon", false, "[ 127.0.0.1 ] 服务器中断连接！"},
        {"garbage-on-logon", false, "由于数据处理发生错误，与 [ 127.0.0.1 ] 服务器的连接中断了！"},
        {"silent", true, "连接服务器超时，可能是你的系统没有连接网络或者服务器不存在！"},
        {"flood-on-logon", true, "连接服务器超时，可能是你的系统没有连接网络或者服务器不存在！"},
        // The log-on taken, and then no game list: the log-on is not complete either.
        {"close-after-result", false, "[ 127.0.0.1 ] 服务器中断连接！"},
        {"silent-after-result", true, "连接服务器超时，可能是你的系统没有连接网络或者服务器不存在！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.misbehave);
        m_Server.reset();
        std::remove(m_strLog.c_str());
        StartServer({"--servers", "20", "--misbehave", c.misbehave});
        m_nShowLogon = 0;
        m_Link.ResetLogon();
        m_Owner.m_Messages.clear();
        m_Owner.m_Calls.clear();
        m_Link.OnConnectLogon();
        ASSERT_TRUE(PumpUntil([&] { return Received("100/2").size() == 1; }));
        if (c.waitsForTheLimit) {
            PumpUntil([] { return false; }, 300);
            m_Clock.Advance(LOGON_ANSWER_LIMIT_MS - 1000);
            PumpUntil([] { return false; }, 100);
            EXPECT_EQ(m_nShowLogon, 0) << "given up before the limit";
            EXPECT_TRUE(m_Owner.m_Messages.empty());
            m_Clock.Advance(1000);
        }
        ASSERT_TRUE(PumpUntil([&] { return m_nShowLogon == 1; }, 5000));
        EXPECT_EQ(m_Owner.m_Messages, std::vector<std::string>{c.box});
        EXPECT_TRUE(m_Owner.Called("fail-help"));
        EXPECT_EQ(m_Owner.m_LogonWindow.m_strStatus, "");
        EXPECT_EQ(m_Socket.GetState(), LINK_STATE_IDLE);
        EXPECT_FALSE(m_Link.IsLoggedOn());
        // Nothing of the failed attempt fires later.
        m_Clock.Advance(2 * LOGON_ANSWER_LIMIT_MS);
        PumpUntil([] { return false; }, 100);
        EXPECT_EQ(m_nShowLogon, 1);
        EXPECT_EQ(m_Owner.m_Messages.size(), 1u);
    }
    // The window is ready to try again: the same road against a server that answers logs on.
    m_Server.reset();
    StartServer({"--servers", "20"});
    m_Owner.m_nCompletes = 0;
    m_Owner.m_Servers.clear();
    LogOnAndReceiveTheList(20);
}

// A log-on server's name that a silent name server never resolves: at the link's limit the box says
// the address leads nowhere (not an unknown error with the resolver's number), and the log-on
// window is back.
TEST_F(LogonRoadTest, ANameNeverResolvedEndsAtTheLinksLimitWithTheAddressText) {
    test::link::PrivateResolver resolver;
    ZB_ENTER_PRIVATE_RESOLVER(resolver, true);
    m_Owner.m_LogonWindow.m_Servers = {"logon.silent.test"};
    m_Link.OnConnectLogon();
    PumpUntil([] { return false; }, 200);
    m_Clock.Advance(CSocketLine::kConnectTimeLimitMs - 1);
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(m_nShowLogon, 0);
    m_Clock.Advance(1);
    ASSERT_TRUE(PumpUntil([&] { return m_nShowLogon == 1; }, 3000));
    EXPECT_EQ(
        m_Owner.m_Messages,
        std::vector<std::string>{"连接出现严重错误，可能是你的系统没有连接网络或者服务器地址格式填写错误！"});
    EXPECT_EQ(m_Owner.m_LogonWindow.m_strStatus, "");
    EXPECT_EQ(m_Socket.GetState(), LINK_STATE_IDLE);
}
