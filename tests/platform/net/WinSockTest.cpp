// Sockets with window notification against a loopback server of the test's own (blocking POSIX
// calls on a thread of its own, every one bounded by a receive or send timeout; its buffers are
// void* so that the system's functions, not the Windows ones, take its descriptors).

#include "platform/net/WinSock.h"

#include "platform/user/User.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr UINT WM_SOCKET_NOTIFY = WM_USER + 12;
constexpr UINT_PTR kHeartbeat = 1;

struct Event {
    WORD event;
    WORD error;
};
// Shared by the window procedure and the test bodies without a lock: the procedure runs on the
// test's own thread, from DispatchMessage in PumpUntil, and the server threads never touch either
// variable.
std::vector<Event> g_events;
std::function<void(SOCKET, WORD, WORD)> g_onEvent;

LRESULT CALLBACK SocketWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SOCKET_NOTIFY) {
        // wParam carries the socket; lParam packs the event in its low word and the error in its
        // high word. The event is recorded before the hook runs, so a hook already finds it in
        // g_events.
        g_events.push_back({WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam)});
        if (g_onEvent) {
            g_onEvent(static_cast<SOCKET>(wParam), WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam));
        }
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// A listening socket on 127.0.0.1 at a port of the system's choice.
struct Listener {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    // A receive buffer given here holds for the accepted connections from their start.
    explicit Listener(int receiveBuffer = 0) {
        if (receiveBuffer > 0) {
            ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
        }
        // The port stays 0 from the initialiser, which makes bind choose a free one; getsockname
        // then writes the real port back into address, where the tests take it for ConnectTo.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
        // From here the system completes handshakes by itself, up to the backlog, so a client may
        // connect before the server thread has reached Accept.
        EXPECT_EQ(::listen(fd, 4), 0);
    }
    ~Listener() { ::close(fd); }
    // The next connection, with a bounded wait for every later read and write.
    int Accept() {
        // On the listening socket the receive timeout bounds accept as well, so a client that
        // never connects cannot hold the server thread, and the join on it, forever.
        timeval limit{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        int peer = ::accept(fd, nullptr, nullptr);
        ::setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        ::setsockopt(peer, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
        return peer;
    }
};

// Gives each test a started socket library, a window that is never shown to receive notifications,
// and an unconnected TCP socket. Tests call ConnectTo and then PumpUntil, since notifications are
// handled only while messages are pumped.
class WinSockTest : public ::testing::Test {
protected:
    WinSockTest() {
        WSADATA data;
        EXPECT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
        EXPECT_EQ(data.wVersion, MAKEWORD(2, 2));
        // Static, so the class is registered once per process; a second registration under the
        // same name would fail in the next test.
        static ATOM registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = SocketWindowProc;
            wc.lpszClassName = "WinSockTestWindow";
            return RegisterClass(&wc);
        }();
        EXPECT_NE(registered, 0);
        m_window = CreateWindowEx(0, "WinSockTestWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
        // Wakes GetMessage now and then, so that a pump can give up.
        SetTimer(m_window, kHeartbeat, 20, nullptr);
        // The globals outlive a test, so what an earlier one recorded must go before this one
        // counts events.
        g_events.clear();
        g_onEvent = nullptr;
        m_socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    }
    ~WinSockTest() override {
        // The hook refers to locals of the test body, which are gone by now, so it is dropped
        // before anything below can cause another notification.
        g_onEvent = nullptr;
        closesocket(m_socket);
        DestroyWindow(m_window);
        WSACleanup();
    }

    // Handles messages until `done` holds or 10 seconds passed.
    bool PumpUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before waiting, so one that already holds returns at once.
        // GetMessage blocks, and the 20 ms timer is what brings the loop back to look at the
        // deadline.
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            MSG msg;
            // 0 means WM_QUIT and -1 an error; neither leaves anything to wait for.
            if (GetMessage(&msg, nullptr, 0, 0) <= 0) {
                return false;
            }
            DispatchMessage(&msg);
        }
        return done();
    }
    bool Seen(WORD event) const {
        for (const Event& e : g_events) {
            if (e.event == event) {
                return true;
            }
        }
        return false;
    }
    // Starts the asynchronous connect the link makes.
    void ConnectTo(const sockaddr_in& address) {
        // Without the delay the one-byte requests of the tests go out at once.
        BOOL noDelay = TRUE;
        EXPECT_EQ(setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay),
                             sizeof(noDelay)),
                  0);
        // Selected before connecting so that FD_CONNECT cannot be missed. The call also makes the
        // socket non-blocking, which is why connect below must fail with WSAEWOULDBLOCK instead of
        // waiting.
        ASSERT_EQ(
            WSAAsyncSelect(m_socket, m_window, WM_SOCKET_NOTIFY, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE),
            0);
        int rc = connect(m_socket, reinterpret_cast<const SOCKADDR*>(&address), sizeof(address));
        ASSERT_EQ(rc, SOCKET_ERROR);
        ASSERT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    }

    HWND m_window = nullptr;
    SOCKET m_socket = INVALID_SOCKET;
};

TEST_F(WinSockTest, RefusedConnectReportsTheErrorInFdConnect) {
    sockaddr_in address;
    {
        Listener closed; // a port that nobody listens on once it is closed
        address = closed.address;
    }
    ConnectTo(address);
    ASSERT_TRUE(PumpUntil([&] { return Seen(FD_CONNECT); }));
    // A refused connect reports FD_CONNECT alone: no FD_WRITE or FD_CLOSE may come with it.
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].event, FD_CONNECT);
    EXPECT_EQ(g_events[0].error, WSAECONNREFUSED);
}

TEST_F(WinSockTest, ConnectCompletesThenDataThenCloseAfterTheLastData) {
    Listener listener;
    ConnectTo(listener.address);
    // Declared after the listener, so that if an ASSERT leaves the test early the thread is joined
    // before the listening socket is closed.
    std::jthread server([&] {
        int peer = listener.Accept();
        char go = 0;
        // Speak only when the client asks, so that each step is seen apart.
        ::recv(peer, static_cast<void*>(&go), 1, 0);
        ::send(peer, static_cast<const void*>("hello"), 5, 0);
        ::recv(peer, static_cast<void*>(&go), 1, 0);
        ::send(peer, static_cast<const void*>("last words"), 10, 0);
        ::close(peer);
    });
    ASSERT_TRUE(PumpUntil([&] { return Seen(FD_CONNECT); }));
    EXPECT_EQ(g_events[0].error, 0);
    ASSERT_TRUE(PumpUntil([&] { return Seen(FD_WRITE); }));

    std::string received;
    // With a 4-byte buffer "hello" needs at least two reads, "hell" and "o", so the test finishes
    // only if FD_READ is posted again for what a recv left behind.
    g_onEvent = [&](SOCKET s, WORD event, WORD) {
        if (event == FD_READ) {
            char buffer[4];
            // Small reads: the rest of the data is told again after each recv.
            int n = recv(s, buffer, sizeof(buffer), 0);
            if (n > 0) {
                received.append(buffer, static_cast<std::size_t>(n));
            }
        }
    };
    // Each byte sent releases one recv of the server: this one brings "hello", the next brings
    // "last words" and the close right behind it.
    ASSERT_EQ(send(m_socket, "1", 1, 0), 1);
    ASSERT_TRUE(PumpUntil([&] { return received == "hello"; }));
    ASSERT_EQ(send(m_socket, "2", 1, 0), 1);
    ASSERT_TRUE(PumpUntil([&] { return Seen(FD_CLOSE); }));
    server.join();
    EXPECT_EQ(received, "hellolast words");
    // FD_CLOSE came once, after every FD_READ.
    EXPECT_EQ(g_events.back().event, FD_CLOSE);
    EXPECT_EQ(g_events.back().error, 0);
    int closes = 0;
    for (const Event& e : g_events) {
        closes += e.event == FD_CLOSE;
    }
    EXPECT_EQ(closes, 1);
}

TEST_F(WinSockTest, WriteLargerThanTheSocketBufferCompletesThroughFdWrite) {
    // Small buffers on both ends keep the 1 MiB below from fitting into the system while the
    // server is not reading. Both are set before the connection is made.
    int small = 4096;
    Listener listener(small);
    setsockopt(m_socket, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&small), sizeof(small));
    ConnectTo(listener.address);
    std::atomic<bool> startReading{false};
    std::atomic<std::size_t> serverGot{0};
    std::atomic<unsigned> serverSum{0};
    std::jthread server([&] {
        int peer = listener.Accept();
        // Waits for the flag at most 1000 times 10 ms, about 10 seconds, then reads anyway, so a
        // test that failed early can still join the thread.
        for (int i = 0; i < 1000 && !startReading; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        char buffer[8192];
        ssize_t n;
        unsigned sum = 0;
        while ((n = ::recv(peer, static_cast<void*>(buffer), sizeof(buffer), 0)) > 0) {
            for (ssize_t i = 0; i < n; ++i) {
                // The sum depends on order as well as content: "ab" gives 97 * 31 + 98 = 3105,
                // "ba" gives 3135. Unsigned overflow wraps the same way on both sides.
                sum = sum * 31 + static_cast<unsigned char>(buffer[i]);
            }
            serverGot += static_cast<std::size_t>(n);
        }
        serverSum = sum;
        ::close(peer);
    });
    ASSERT_TRUE(PumpUntil([&] { return Seen(FD_WRITE); }));

    std::vector<char> data(1 << 20);
    unsigned expectedSum = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        // i * 7 alone repeats every 256 bytes; adding i / 4096 shifts the pattern from block to
        // block (byte 0 is 0, byte 4096 is 1), so swapped blocks change the sum.
        data[i] = static_cast<char>(i * 7 + i / 4096);
        expectedSum = expectedSum * 31 + static_cast<unsigned char>(data[i]);
    }
    std::size_t sent = 0;
    bool blocked = false;
    // Sends from where the last call stopped, in pieces of up to 64 KiB, until all is sent or the
    // socket would block. A send may take less than offered, so sent advances by its result.
    auto pushSome = [&] {
        while (sent < data.size()) {
            int n = send(m_socket, data.data() + sent,
                         static_cast<int>(std::min<std::size_t>(65536, data.size() - sent)), 0);
            if (n == SOCKET_ERROR) {
                EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
                blocked = true;
                return;
            }
            sent += static_cast<std::size_t>(n);
        }
    };
    pushSome();
    ASSERT_TRUE(blocked) << "the socket buffer took everything at once";
    std::size_t writes = 0;
    // The failed send above is what makes FD_WRITE come again once there is room. Setting the hook
    // only now loses nothing, because events reach it only through the pump below.
    g_onEvent = [&](SOCKET, WORD event, WORD) {
        if (event == FD_WRITE) {
            ++writes;
            pushSome();
        }
    };
    startReading = true;
    ASSERT_TRUE(PumpUntil([&] { return sent == data.size(); }));
    EXPECT_GT(writes, 0u);
    // Ends the stream, so the server's recv returns 0 after the last byte and its loop finishes;
    // otherwise the join would wait for the receive timeout.
    shutdown(m_socket, SD_SEND);
    server.join();
    EXPECT_EQ(serverGot.load(), data.size());
    EXPECT_EQ(serverSum.load(), expectedSum);
}

TEST_F(WinSockTest, BlockingModeAndErrors) {
    u_long on = 1;
    EXPECT_EQ(ioctlsocket(m_socket, FIONBIO, &on), 0);
    // While a window notification is selected the socket must stay non-blocking, so switching back
    // is refused with WSAEINVAL. Selecting no events cancels the notification, and the same call
    // then succeeds.
    ASSERT_EQ(WSAAsyncSelect(m_socket, m_window, WM_SOCKET_NOTIFY, FD_READ), 0);
    u_long off = 0;
    EXPECT_EQ(ioctlsocket(m_socket, FIONBIO, &off), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    EXPECT_EQ(WSAAsyncSelect(m_socket, m_window, 0, 0), 0);
    EXPECT_EQ(ioctlsocket(m_socket, FIONBIO, &off), 0);

    char byte = 0;
    // The socket is blocking again but was never connected, so recv fails at once instead of
    // waiting.
    EXPECT_EQ(recv(m_socket, &byte, 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTCONN);
    EXPECT_EQ(send(INVALID_SOCKET, &byte, 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    // inet_addr answers in network byte order, hence the htonl; text that is no address gives
    // INADDR_NONE.
    EXPECT_EQ(inet_addr("127.0.0.1"), htonl(INADDR_LOOPBACK));
    EXPECT_EQ(inet_addr("not an address"), INADDR_NONE);
    hostent* host = gethostbyname("localhost");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->h_addrtype, AF_INET);
}

} // namespace
