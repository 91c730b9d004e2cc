// Host names are looked up off the loop's thread: a name that does not resolve is a failed connect
// (never this machine), and a resolver that never answers leaves the loop running until the owner
// gives up. Each test has a resolver of its own in namespaces of its own.

#include "lobby/core/link/SocketLine.h"
#include "platform/sys/Clock.h"
#include "tests/lobby/core/link/BlackHole.h"
#include "tests/lobby/core/link/LinkLoop.h"
#include "tests/lobby/core/link/LinkTestServer.h"
#include "tests/lobby/core/link/PrivateResolver.h"
#include "tests/lobby/core/link/RecordingOwner.h"

#include <gtest/gtest.h>

#include <thread>

using test::link::Heard;
using test::link::PumpUntil;
using test::link::RecordingOwner;

namespace {

int g_ticks = 0;
void CountTick(HWND, UINT, UINT_PTR, DWORD) {
    ++g_ticks;
}

TEST(SocketLineResolve, ANameThatDoesNotResolveIsAFailedConnectAndReachesNothingHere) {
    test::link::PrivateResolver resolver;
    ZB_ENTER_PRIVATE_RESOLVER(resolver, false);
    ASSERT_TRUE(CSocketLine::StartSockets());
    // Something listens here: a name that does not resolve must not reach it.
    int port = 0;
    const auto server = test::link::StartLinkTestServer(&port);
    ASSERT_GT(port, 0);
    RecordingOwner owner;
    CSocketLine line(&owner);
    ASSERT_TRUE(line.ConnectHost("logon.nowhere.test", static_cast<WORD>(port)));
    ASSERT_TRUE(PumpUntil([&] { return !owner.heard.empty(); }));
    EXPECT_EQ(owner.heard[0].kind, Heard::CONNECT);
    EXPECT_EQ(owner.heard[0].value, static_cast<DWORD>(LINK_CONNECT_NOT_FOUND));
    EXPECT_EQ(line.GetState(), LINK_STATE_IDLE);

    // A name that resolves connects; through a proxy named by a name that does not, the proxy fails.
    owner.heard.clear();
    ASSERT_TRUE(line.ConnectHost("localhost", static_cast<WORD>(port)));
    ASSERT_TRUE(PumpUntil([&] { return !owner.heard.empty(); }));
    EXPECT_EQ(owner.heard[0].value, 0u);
    owner.heard.clear();
    std::vector<std::string> texts;
    line.SetMessageSink([&](LPCSTR, LPCSTR text) { texts.push_back(text); });
    line.SetProxy(CSocketLine::PROXY_SOCKS5, "proxy.nowhere.test", nullptr, nullptr, 1080);
    ASSERT_TRUE(line.ConnectHost("127.0.0.1", static_cast<WORD>(port)));
    ASSERT_TRUE(PumpUntil([&] { return !owner.heard.empty(); }));
    EXPECT_EQ(owner.heard[0].value, static_cast<DWORD>(LINK_CONNECT_PROXY_FAILED));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "代理服务器连接繁忙，请联系网络管理员！");
}

TEST(SocketLineResolve, AResolverThatNeverAnswersLeavesTheLoopRunningAndCloseEndsTheAttempt) {
    test::link::PrivateResolver resolver;
    ZB_ENTER_PRIVATE_RESOLVER(resolver, true);
    ASSERT_TRUE(CSocketLine::StartSockets());
    RecordingOwner owner;
    auto line = std::make_unique<CSocketLine>(&owner);
    g_ticks = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, CountTick);
    const DWORD start = GetTickCount();
    ASSERT_TRUE(line->ConnectHost("logon.silent.test", 8000));
    EXPECT_LT(GetTickCount() - start, 500u); // the call itself does not wait
    EXPECT_EQ(line->GetState(), LINK_STATE_CONNECTING);
    EXPECT_FALSE(PumpUntil([&] { return !owner.heard.empty(); }, 1500));
    EXPECT_GE(g_ticks, 10);
    line->Close(FALSE, 0);
    EXPECT_EQ(line->GetState(), LINK_STATE_IDLE);
    // A new attempt and the link's end while the first look-up still hangs: nothing is heard of it.
    ASSERT_TRUE(line->ConnectHost("logon2.silent.test", 8000));
    line.reset();
    g_ticks = 0;
    EXPECT_FALSE(PumpUntil([&] { return !owner.heard.empty(); }, 500));
    EXPECT_GE(g_ticks, 4);
    KillTimer(nullptr, timer);
}

// Runs the loop for `ms` of real time (the link's timers go by the test's clock).
void PumpFor(
    int ms, const std::function<bool()>& done = [] { return false; }) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < end) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessage(&msg);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The connect has the link's own limit, whatever holds it: a name server that never answers (for
// the target's name: the name was not found; for the proxy's: the proxy failed), or a host that
// never answers the connect (a timeout). Nothing ends before the limit.
TEST(SocketLineResolve, ALookUpOrAConnectThatNeverEndsEndsAtTheLinksLimit) {
    test::link::PrivateResolver resolver;
    ZB_ENTER_PRIVATE_RESOLVER(resolver, true);
    ASSERT_TRUE(CSocketLine::StartSockets());
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    test::link::BlackHole hole;
    ASSERT_GT(hole.port, 0);
    const struct {
        const char* host;
        const char* proxy;
        DWORD limit;
        int error;
    } cases[] = {
        {"logon.silent.test", nullptr, CSocketLine::kConnectTimeLimitMs, LINK_CONNECT_NOT_FOUND},
        {"127.0.0.1", "proxy.silent.test", CSocketLine::kConnectTimeLimitMs, LINK_CONNECT_PROXY_FAILED},
        {"127.0.0.1", nullptr, CSocketLine::kConnectTimeLimitMs, WSAETIMEDOUT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host + std::string(" ") + (c.proxy ? c.proxy : ""));
        RecordingOwner owner;
        CSocketLine line(&owner);
        std::vector<std::string> texts;
        line.SetMessageSink([&](LPCSTR, LPCSTR text) { texts.push_back(text); });
        if (c.proxy != nullptr) {
            line.SetProxy(CSocketLine::PROXY_SOCKS5, c.proxy, nullptr, nullptr, 1080);
        }
        ASSERT_TRUE(line.ConnectHost(c.host, static_cast<WORD>(hole.port)));
        PumpFor(200);
        clock.Advance(c.limit - 1);
        PumpFor(200);
        EXPECT_TRUE(owner.heard.empty()) << "ended before the limit";
        EXPECT_EQ(line.GetState(), LINK_STATE_CONNECTING);
        clock.Advance(1);
        PumpFor(3000, [&] { return !owner.heard.empty(); });
        ASSERT_EQ(owner.heard.size(), 1u);
        EXPECT_EQ(owner.heard[0].kind, Heard::CONNECT);
        EXPECT_EQ(owner.heard[0].value, static_cast<DWORD>(c.error));
        EXPECT_EQ(line.GetState(), LINK_STATE_IDLE);
        EXPECT_EQ(texts.size(), c.proxy != nullptr ? 1u : 0u);
    }
    // What the owners show for a name that was not found: the system's words for a server address
    // that leads nowhere, never an unknown error with the resolver's number.
    EXPECT_EQ(GetConnectErrorText(LINK_CONNECT_NOT_FOUND),
              "连接出现严重错误，可能是你的系统没有连接网络或者服务器地址格式填写错误！");
}

} // namespace
