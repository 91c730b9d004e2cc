/*
 * Drives CSocketLine through the thread's message loop, against the Python server or a port where
 * nobody listens. Calls on the line start work, and its outcome reaches the RecordingOwner only
 * while PumpUntil runs the loop, so tests act, pump and then read owner.heard. The fixture's
 * Connect clears that record before and after connecting, which lets the tests index it from 0.
 * Several tests post socket events by hand to fix an order that the network alone would not
 * guarantee.
 */
#include "lobby/core/link/SocketLine.h"
#include "tests/lobby/core/link/LinkLoop.h"
#include "tests/lobby/core/link/LinkTestServer.h"
#include "tests/lobby/core/link/RecordingOwner.h"
#include "tests/support/Loopback.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

using test::link::Heard;
using test::link::Pattern;
using test::link::PumpUntil;
using test::link::RecordingOwner;

namespace {

// Commands with this main number steer the test server; the sub command selects the behaviour and
// the payload holds its parameters.
constexpr BYTE kControl = 250;

// Packs two 16-bit numbers low byte first: Le16(40, 100) gives 28 00 64 00. Controls that take a
// single number use the first two bytes.
std::string Le16(unsigned a, unsigned b) {
    const char bytes[4] = {static_cast<char>(a), static_cast<char>(a >> 8), static_cast<char>(b),
                           static_cast<char>(b >> 8)};
    return std::string(bytes, 4);
}

class SocketLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CSocketLine::StartSockets());
        m_server = test::link::StartLinkTestServer(&m_port);
        // Stops the test here when the server did not start, as its port is then 0.
        ASSERT_GT(m_port, 0);
    }

    // Makes a fresh connection, also when the line is already connected, and returns with an empty
    // record. A failed ASSERT ends only this helper and not the test.
    void Connect() {
        owner.heard.clear();
        ASSERT_TRUE(line.ConnectHost("127.0.0.1", static_cast<WORD>(m_port)));
        // The outcome waits for the message loop, so the state cannot have moved on yet.
        EXPECT_EQ(line.GetState(), LINK_STATE_CONNECTING);
        ASSERT_TRUE(PumpUntil([&] { return owner.Count(Heard::CONNECT) == 1; }));
        ASSERT_EQ(owner.heard[0].value, 0u);
        ASSERT_EQ(owner.heard[0].link, &line);
        ASSERT_EQ(line.GetState(), LINK_STATE_CONNECTED);
        owner.heard.clear();
    }

    void Control(BYTE sub, const std::string& payload = {}) {
        ASSERT_TRUE(line.SendCommand(payload.data(), static_cast<WORD>(payload.size()), kControl, sub, 0));
    }

    bool WaitHeard(std::size_t count) {
        return PumpUntil([&] { return owner.heard.size() >= count; });
    }

    // Asks the server which key it now holds for this connection. The answer is taken from the end
    // of the record, so no other packet may be under way; it stays there, and later indexes must
    // allow for it.
    DWORD ServerKey() {
        const std::size_t before = owner.heard.size();
        Control(7);
        EXPECT_TRUE(WaitHeard(before + 1));
        DWORD key = 0;
        std::memcpy(&key, owner.heard.back().payload.data(), 4);
        return key;
    }

    RecordingOwner owner;
    // Declared after the owner and so destroyed before it: the line never outlives the owner it
    // points to.
    CSocketLine line{&owner};
    int m_port = 0;

private:
    std::unique_ptr<test::ChildProcess> m_server;
};

} // namespace

TEST_F(SocketLineTest, EchoesOfEveryRemainderModulo4PassBothWays) {
    Connect();
    for (std::size_t size = 0; size < 12; ++size) {
        const std::string payload = Pattern(static_cast<int>(size), size);
        ASSERT_TRUE(
            line.SendCommand(payload.data(), static_cast<WORD>(size), 101, static_cast<BYTE>(size), 3));
        ASSERT_TRUE(line.SendShort(static_cast<BYTE>(size), payload.data(), static_cast<WORD>(size)));
    }
    // Twelve sizes, each sent once as a command and once as a short, give 24 echoes, with size n
    // at 2n and 2n + 1.
    ASSERT_TRUE(WaitHeard(24));
    for (std::size_t size = 0; size < 12; ++size) {
        const Heard& command = owner.heard[2 * size];
        EXPECT_EQ(command.kind, Heard::COMMAND);
        // Main command, sub command and the last argument share one DWORD: for size 5 it is 101 +
        // 5 * 256 + 3 * 65536 = 197989.
        EXPECT_EQ(command.value, 101u | size << 8 | 3u << 16);
        EXPECT_EQ(command.payload, Pattern(static_cast<int>(size), size));
        const Heard& shortPacket = owner.heard[2 * size + 1];
        EXPECT_EQ(shortPacket.kind, Heard::SHORT);
        EXPECT_EQ(shortPacket.value, size);
        EXPECT_EQ(shortPacket.payload, Pattern(static_cast<int>(size), size));
    }
    EXPECT_LT(line.GetRecvIdleTime(), 5000u);
}

TEST_F(SocketLineTest, EveryConnectionHasANewKey) {
    std::set<DWORD> keys;
    for (int i = 0; i < 3; ++i) {
        Connect();
        const DWORD key = ServerKey();
        // The placeholder here would mean that the server never took a key from the first packet.
        EXPECT_NE(key, CLinkScrambler::kPlaceholderKey);
        keys.insert(key);
        // Packets after the key still pass, in both directions.
        ASSERT_TRUE(line.SendCommandOnly(120, 5, 0));
        // The key answer is entry 0, so this echo is the second.
        ASSERT_TRUE(WaitHeard(2));
        EXPECT_EQ(owner.heard[1].value, 120u | 5u << 8);
    }
    // Two equal draws may happen by chance, so not all three keys have to differ.
    EXPECT_GT(keys.size(), 1u); // three draws of 16 bits
}

TEST_F(SocketLineTest, SplitReadsBurstsAndTheOneByteHeader) {
    Connect();
    Control(2, Le16(60, 0).substr(0, 2) + std::string(1, '\x01')); // one byte a read
    Control(2, Le16(4000, 0).substr(0, 2) + std::string(1, '\xC9'));
    Control(1, Le16(40, 100)); // 40 packets in one write
    Control(3, std::string("\x09one-byte", 9));
    // One packet in single bytes, one of 4000 bytes, a burst of 40 and the short make 43. However
    // the stream is cut or joined, the owner hears whole packets in the order sent.
    ASSERT_TRUE(WaitHeard(43));
    EXPECT_EQ(owner.heard[0].payload, Pattern(0, 60));
    EXPECT_EQ(owner.heard[1].payload, Pattern(0, 4000));
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(owner.heard[2 + i].value, 101u | static_cast<DWORD>(i) << 8);
        EXPECT_EQ(owner.heard[2 + i].payload, Pattern(i, 100));
    }
    EXPECT_EQ(owner.heard[42].kind, Heard::SHORT);
    EXPECT_EQ(owner.heard[42].value, 9u);
    EXPECT_EQ(owner.heard[42].payload, "one-byte");
}

TEST_F(SocketLineTest, BadPacketsAreDroppedAndTheLinkGoesOn) {
    Connect();
    Control(4, "after-bad-check");
    Control(9, "after-short-command");
    // Dropped packets leave no entry, so the two echoes sent after them come first.
    ASSERT_TRUE(WaitHeard(2));
    EXPECT_EQ(owner.heard[0].payload, "after-bad-check");
    EXPECT_EQ(owner.heard[1].payload, "after-short-command");
    EXPECT_EQ(line.GetState(), LINK_STATE_CONNECTED);
}

TEST_F(SocketLineTest, BrokenStreamsCloseWithTheirOwnReasons) {
    const struct {
        BYTE sub;
        int reason;
    } cases[] = {{5, LINK_CLOSE_DATA_TOO_LARGE}, {6, LINK_CLOSE_DATA_TOO_SHORT}};
    for (const auto& c : cases) {
        // A broken stream leaves the line idle, so each case has to connect again.
        Connect();
        Control(c.sub);
        ASSERT_TRUE(WaitHeard(1));
        EXPECT_EQ(owner.heard[0].kind, Heard::CLOSE);
        EXPECT_EQ(owner.heard[0].value, static_cast<DWORD>(c.reason));
        EXPECT_EQ(line.GetState(), LINK_STATE_IDLE);
        EXPECT_FALSE(line.SendCommandOnly(120, 1, 0));
    }
}

TEST_F(SocketLineTest, DataSentBeforeThePeerClosedComesFirst) {
    Connect();
    Control(8, Le16(25, 0).substr(0, 2));
    // 25 packets and then the close. If the close were handled before the buffered bytes were read
    // out, the last packets would be lost.
    ASSERT_TRUE(WaitHeard(26));
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(owner.heard[i].payload, Pattern(i, 16));
    }
    EXPECT_EQ(owner.heard[25].kind, Heard::CLOSE);
    EXPECT_EQ(owner.heard[25].value, static_cast<DWORD>(LINK_CLOSE_BY_PEER));
    EXPECT_EQ(line.GetState(), LINK_STATE_IDLE);
}

TEST_F(SocketLineTest, TheOwnerMayCloseOrReconnectInsideItsCallback) {
    Connect();
    // Closes during the first of five packets. Those already received behind it must be dropped,
    // and the close is reported to the owner with the reason given here.
    owner.onPacket = [&](const Heard&) { line.Close(TRUE, 77); };
    Control(1, Le16(5, 10));
    ASSERT_TRUE(WaitHeard(2));
    EXPECT_EQ(owner.heard[0].kind, Heard::COMMAND);
    EXPECT_EQ(owner.heard[1].kind, Heard::CLOSE);
    EXPECT_EQ(owner.heard[1].value, 77u);
    // Nothing more may come, which only a wait can show; it runs its full 300 ms when the test
    // passes.
    EXPECT_FALSE(PumpUntil([&] { return owner.heard.size() > 2; }, 300));

    // A reconnect from inside the callback starts a clean connection.
    owner.onPacket = nullptr;
    Connect();
    owner.onPacket = [&](const Heard&) {
        owner.onPacket = nullptr;
        line.ConnectHost("127.0.0.1", static_cast<WORD>(m_port));
    };
    Control(1, Le16(5, 10));
    ASSERT_TRUE(PumpUntil([&] { return owner.Count(Heard::CONNECT) == 1; }));
    // The other four packets belong to the old connection and must not be heard on the new one.
    EXPECT_EQ(owner.Count(Heard::COMMAND), 1u);
    // The new connection has to send a key of its own with its first packet, or the server could
    // not follow.
    EXPECT_NE(ServerKey(), CLinkScrambler::kPlaceholderKey);
}

TEST_F(SocketLineTest, SendsAreRefusedOutsideTheirRules) {
    const char payload[LINK_SHORT_PAYLOAD_LIMIT + 1] = {};
    EXPECT_FALSE(line.SendCommandOnly(120, 1, 0)); // not connected
    Connect();
    // The two kinds have separate command numbers: 99 is too low for a main command, and 100 too
    // high for a short.
    EXPECT_FALSE(line.SendCommand(payload, 4, 99, 1, 0));
    EXPECT_FALSE(line.SendShort(100, payload, 4));
    // The first packet's four key bytes count against the limit.
    EXPECT_FALSE(line.SendCommand(payload, static_cast<WORD>(LINK_COMMAND_PAYLOAD_LIMIT - 3), 101, 1, 0));
    // The refused sends did not use up the first packet, so this one still carries the key and is
    // exactly full. The short after it has no key and may use its whole limit.
    EXPECT_TRUE(line.SendCommand(payload, static_cast<WORD>(LINK_COMMAND_PAYLOAD_LIMIT - 4), 101, 1, 0));
    EXPECT_TRUE(line.SendShort(1, payload, static_cast<WORD>(LINK_SHORT_PAYLOAD_LIMIT)));
    EXPECT_FALSE(line.SendShort(1, payload, static_cast<WORD>(LINK_SHORT_PAYLOAD_LIMIT + 1)));
    ASSERT_TRUE(WaitHeard(2));
    EXPECT_EQ(owner.heard[0].payload.size(), LINK_COMMAND_PAYLOAD_LIMIT - 4);
    EXPECT_EQ(owner.heard[1].payload.size(), LINK_SHORT_PAYLOAD_LIMIT);
}

TEST_F(SocketLineTest, WhatTheSocketRefusesIsQueuedAndFlushedInOrder) {
    Connect();
    // The server stops reading for a while and the link's socket buffer is small: the socket soon
    // refuses bytes, and the link queues them.
    const int small = 4096;
    setsockopt(line.GetSocket(), SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&small), sizeof(small));
    Control(13, Le16(1500, 0).substr(0, 2));
    const std::string payload = Pattern(3, 4000);
    int sent = 0;
    // The loop is not pumped here, so nothing refused can be flushed meanwhile. The cap of 20000
    // ends the attempt on a system that takes everything.
    while (line.GetQueuedBytes() == 0 && sent < 20000) {
        ASSERT_TRUE(line.SendCommand(payload.data(), 4000, 101, static_cast<BYTE>(sent), 0));
        ++sent;
    }
    ASSERT_GT(line.GetQueuedBytes(), 0u) << "the socket never refused bytes";
    // These follow while bytes are already queued. They have to line up behind them, since a
    // direct send would overtake the queue and break the packet order.
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(line.SendCommand(payload.data(), 4000, 101, static_cast<BYTE>(sent), 0));
        ++sent;
    }
    // Pumping lets the line hear that the socket is writable again, and flush.
    ASSERT_TRUE(PumpUntil([&] { return owner.heard.size() >= static_cast<std::size_t>(sent); }, 20000))
        << owner.heard.size() << " of " << sent;
    for (int i = 0; i < sent; ++i) {
        // The sub command is the low byte of the packet number, so it starts over at 256; the
        // position in the record shows the order beyond that.
        ASSERT_EQ(owner.heard[i].value, 101u | static_cast<DWORD>(i & 0xFF) << 8) << i;
        ASSERT_EQ(owner.heard[i].payload, payload) << i;
    }
    EXPECT_EQ(line.GetQueuedBytes(), 0u);
    EXPECT_EQ(line.GetState(), LINK_STATE_CONNECTED);
}

TEST(SocketLineConnect, ARefusedConnectReports10061) {
    ASSERT_TRUE(CSocketLine::StartSockets());
    RecordingOwner owner;
    CSocketLine line(&owner);
    ASSERT_TRUE(line.ConnectHost("127.0.0.1", static_cast<WORD>(test::FreeLoopbackPort())));
    ASSERT_TRUE(PumpUntil([&] { return !owner.heard.empty(); }));
    EXPECT_EQ(owner.heard[0].kind, Heard::CONNECT);
    // 10061 is the Windows Sockets number for a refused connection, which the owner gets on this
    // platform too.
    EXPECT_EQ(owner.heard[0].value, 10061u);
    EXPECT_EQ(line.GetState(), LINK_STATE_IDLE);
    EXPECT_EQ(GetConnectErrorText(10061), "服务器繁忙或者没有启动，请尝试选择另一服务器！");
}

TEST(SocketLineConnect, ConnectErrorsOfTheSocketLayerReachTheOwnerWithTheirTexts) {
    // A stand-in for the socket layer's verdict: the connect event with the error, as the layer posts it.
    ASSERT_TRUE(CSocketLine::StartSockets());
    const int port = test::FreeLoopbackPort();
    // 10060 is a timeout and 10065 an unreachable host. 10051 has no text of its own and falls to
    // the general one, with the number put in.
    const struct {
        WORD error;
        const char* text;
    } cases[] = {
        {10060, "连接服务器超时，可能是你的系统没有连接网络或者服务器不存在！"},
        {10065, "网络连接失败，请检查是否已经成功拨号和连接 Internet ！"},
        {10051, "连接出现未知错误：10051，详细错误信息请参考操作帮助手册！"},
    };
    for (const auto& c : cases) {
        RecordingOwner owner;
        CSocketLine line(&owner);
        ASSERT_TRUE(line.ConnectHost("127.0.0.1", static_cast<WORD>(port)));
        // The lParam holds the event in its low word and the error in its high word. It is posted
        // before the loop runs, so that the line meets it ahead of the real refusal.
        ASSERT_TRUE(PostMessage(line.GetNotifyWindow(), WM_SOCKET_NOTIFY, line.GetSocket(),
                                WSAMAKESELECTREPLY(static_cast<WORD>(FD_CONNECT), c.error)));
        ASSERT_TRUE(PumpUntil([&] { return !owner.heard.empty(); }));
        EXPECT_EQ(owner.heard[0].value, c.error);
        EXPECT_EQ(line.GetState(), LINK_STATE_IDLE);
        EXPECT_EQ(GetConnectErrorText(c.error), c.text);
        // The real verdict of the closed socket is never heard.
        EXPECT_FALSE(PumpUntil([&] { return owner.heard.size() > 1; }, 200));
    }
}

TEST(SocketLineConnect, BadTargetsAreRefusedAtOnce) {
    RecordingOwner owner;
    CSocketLine line(&owner);
    EXPECT_FALSE(line.ConnectHost("", 8000));
    EXPECT_FALSE(line.ConnectHost("127.0.0.1", 0));
    EXPECT_FALSE(line.ConnectHost("255.255.255.255", 8000));
    EXPECT_FALSE(line.ConnectAddress(0xFFFFFFFF, 8000));
    EXPECT_FALSE(line.ConnectAddress(0, 8000)) << "0.0.0.0 would reach this machine";
    EXPECT_FALSE(line.ConnectHost("0.0.0.0", 8000));
    EXPECT_EQ(line.GetState(), LINK_STATE_IDLE);
    EXPECT_EQ(GetConnectErrorText(LINK_CONNECT_PROXY_FAILED), "代理服务器连接繁忙，请联系网络管理员！");
}

TEST_F(SocketLineTest, AStaleEventOfAClosedSocketDoesNotEndTheNextConnection) {
    Connect();
    // The close of the old connection waits in the queue; the new socket gets the same number.
    const SOCKET old = line.GetSocket();
    ASSERT_TRUE(PostMessage(line.GetNotifyWindow(), WM_SOCKET_NOTIFY, old,
                            WSAMAKESELECTREPLY(static_cast<WORD>(FD_CLOSE), 0)));
    ASSERT_TRUE(line.ConnectHost("127.0.0.1", static_cast<WORD>(m_port)));
    // The system hands out the lowest free descriptor, so the new socket normally repeats the old
    // number. The number alone then cannot tell the waiting close from one of the new connection.
    EXPECT_EQ(line.GetSocket(), old) << "the system gave another number; the case is not shown";
    ASSERT_TRUE(PumpUntil([&] { return owner.Count(Heard::CONNECT) == 1; }));
    EXPECT_FALSE(PumpUntil([&] { return owner.Count(Heard::CLOSE) > 0; }, 300));
    EXPECT_EQ(line.GetState(), LINK_STATE_CONNECTED);
    EXPECT_NE(ServerKey(), CLinkScrambler::kPlaceholderKey);
}

// The program's end: the main window went and posted the quit, then its links close. Their stale
// events go, and the quit stays for the thread's loop.
TEST_F(SocketLineTest, AClosingLinkLeavesThePendingQuitToTheLoop) {
    Connect();
    ASSERT_TRUE(PostMessage(line.GetNotifyWindow(), WM_SOCKET_NOTIFY, line.GetSocket(),
                            WSAMAKESELECTREPLY(static_cast<WORD>(FD_READ), 0)));
    PostQuitMessage(7);
    ASSERT_TRUE(line.Close(FALSE, 0));
    MSG msg{};
    // PeekMessage returns WM_QUIT whatever message range it is asked for, so a line that clears
    // out its own events can pull the quit from the queue. It must still be there afterwards, with
    // its exit code 7.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_SOCKET_NOTIFY, WM_SOCKET_NOTIFY, PM_REMOVE))
        << "the stale event went";
}

TEST_F(SocketLineTest, AReconnectInsideTheLastPacketsOfAClosingPeerIsKept) {
    Connect();
    // The server sends three packets and closes; the owner connects anew inside the last one.
    owner.onPacket = [&](const Heard&) {
        // Connect emptied the record, so a count of 3 is the last packet before the server's
        // close.
        if (owner.Count(Heard::COMMAND) == 3) {
            owner.onPacket = nullptr;
            line.ConnectHost("127.0.0.1", static_cast<WORD>(m_port));
        }
    };
    Control(8, Le16(3, 0).substr(0, 2));
    ASSERT_TRUE(PumpUntil([&] { return owner.Count(Heard::CONNECT) == 1; }));
    // The old socket's close is found right behind that packet. Taken as the line's own, it would
    // end the attempt just begun.
    EXPECT_FALSE(PumpUntil([&] { return owner.Count(Heard::CLOSE) > 0; }, 300));
    EXPECT_EQ(line.GetState(), LINK_STATE_CONNECTED);
}
