// The channel between two real processes: this test is the server side, the test peer the client
// side built from the frame's channel client.

#include "platform/ipc/IpcChannel.h"
#include "platform/ipc/GameLink.h"
#include "platform/ipc/IpcBatch.h"
#include "platform/sys/FileMapping.h"
#include "tests/platform/ipc/IpcHex.h"
#include "tests/platform/ipc/IpcOwnerWindow.h"
#include "tests/platform/ipc/IpcPeer.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using platform::ipc::CIpcChannel;
using namespace test::ipc;

namespace {

// A peer is a second process under the sanitizers; on a loaded machine it takes its time.
constexpr int kPeerWaitMs = 30000;

// Joins the process id and a counter, for example "IpcTest4711x0" and then "IpcTest4711x1". The
// channel's shared objects are found by name, so two test processes running side by side, or two
// tests in one process, must never share one.
std::string UniqueName() {
    static std::atomic<int> counter{0};
    return "IpcTest" + std::to_string(getpid()) + "x" + std::to_string(counter++);
}

// Holds the server end and its owner window on the test's thread and drives both through Pump.
// Tests that need a client start it as a second process or play its part by writing straight into
// the shared memory.
class IpcChannelTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can use m_pShare without
    // checking it.
    void SetUp() override {
        m_Name = UniqueName();
        m_pShare = m_Server.CreateServer(m_Name.c_str(), m_Owner.GetHwnd());
        ASSERT_NE(m_pShare, nullptr);
    }

    // The two ends learn of the connection at different moments: the client's report comes first,
    // then the server is pumped until it agrees. A fatal assertion only leaves this helper, which
    // is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void Connect(test::ChildProcess& peer) {
        ASSERT_TRUE(peer.Start(PeerArguments(m_Name)));
        ASSERT_TRUE(peer.WaitLine("connected 1", nullptr, kPeerWaitMs));
        ASSERT_TRUE(m_Owner.Pump([&] { return m_Server.IsConnected() != FALSE; }));
    }

    // Polls Receive between rounds of messages and stops at its first 0, so just one packet is
    // taken and later ones stay for the next call. It uses EXPECT because a fatal assertion cannot
    // return from a function with a result.
    std::vector<BYTE> ReceiveOne(BYTE expectCommand) {
        BYTE command = 0;
        BYTE buffer[IPC_RECEIVE_BUFFER];
        int length = 0;
        EXPECT_TRUE(m_Owner.Pump([&] { return m_Server.Receive(&command, buffer, &length) == 0; }));
        EXPECT_EQ(command, expectCommand);
        return std::vector<BYTE>(buffer, buffer + length);
    }

    // Waits until the server-to-client buffer shows the flag and the length.
    ::testing::AssertionResult WaitServerBuffer(int full, int length) {
        // The channel's worker writes the buffer under its mutex: it is read under it too.
        HANDLE mutex = CreateMutexA(nullptr, FALSE, (m_Name + "_ServerBufMutex").c_str());
        // Stays -1 when the mutex was never obtained, which tells that failure from a buffer that
        // was read and held something else.
        int shownFull = -1;
        int shownLength = -1;
        const auto look = [&] {
            // A wait that fails only ends this look; Pump calls again until its own time is over.
            if (WaitForSingleObject(mutex, 2000) != WAIT_OBJECT_0) {
                return false;
            }
            // Flag and length are copied under one hold of the mutex, so they belong to the same
            // moment and can be compared after it is released.
            shownFull = m_pShare->ServerSend.cbFull;
            shownLength = m_pShare->ServerSend.wLength;
            ReleaseMutex(mutex);
            return shownFull == full && shownLength == length;
        };
        const bool shown = m_Owner.Pump(look);
        CloseHandle(mutex);
        if (shown) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the buffer holds full " << shownFull << " length "
                                             << shownLength << ", connected " << m_Server.IsConnected();
    }

    // Leaves a batch in the client's buffer and signals it, as a client's worker would.
    void WriteClientBatch(const std::vector<BYTE>& batch) {
        // Opens the mapping a second time by name, as another process would, so the batch goes in
        // through the client's way and not through m_pShare.
        HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, m_Name.c_str());
        ASSERT_NE(mapping, nullptr);
        auto* share = static_cast<tagIPCShareMemory*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
        HANDLE mutex = CreateMutexA(nullptr, FALSE, (m_Name + "_ClientBufMutex").c_str());
        HANDLE wrote = CreateEventA(nullptr, FALSE, FALSE, (m_Name + "_ClientWrite").c_str());
        const bool held = WaitForSingleObject(mutex, 2000) == WAIT_OBJECT_0;
        EXPECT_TRUE(held);
        if (held) { // a mutex that was never taken is not released
            // Clears whatever state the real client last left, so that the test's batch is written
            // into a buffer marked empty.
            platform::ipc::SetBufferFull(share->ClientSend, false);
            EXPECT_TRUE(platform::ipc::WriteBatch(share->ClientSend, batch.data(), batch.size()));
            ReleaseMutex(mutex);
        }
        // Signalled only after the mutex is released, so a worker woken by it can take the mutex
        // and find the complete batch.
        SetEvent(wrote);
        CloseHandle(wrote);
        CloseHandle(mutex);
        UnmapViewOfFile(share);
        CloseHandle(mapping);
    }

    // Read as a client reads it, without a lock: byte by byte, each byte atomically (the field is
    // unaligned).
    DWORD ConnectCount() const {
        // The count takes the four bytes from offset 2, an address that a DWORD access could not
        // rely on being aligned.
        const BYTE* field = reinterpret_cast<const BYTE*>(m_pShare) + 2;
        DWORD count = 0;
        for (int i = 0; i < 4; ++i) {
            // The lowest byte comes first: 01 00 00 00 gives 1, and a 1 in the second byte would
            // add 256. The four loads together are no single snapshot, so the tests read the count
            // only after the change they expect has been seen.
            count |= static_cast<DWORD>(__atomic_load_n(field + i, __ATOMIC_ACQUIRE)) << (8 * i);
        }
        return count;
    }

    // Also the stem of the names of the channel's mutexes and events, such as m_Name +
    // "_ServerBufMutex".
    std::string m_Name;
    CIpcOwnerWindow m_Owner;
    // Declared after m_Owner and therefore destroyed before it, so the window is still there while
    // the channel shuts down.
    CIpcChannel m_Server;
    // The view handed out by CreateServer. The fixture only looks through it and never unmaps it.
    tagIPCShareMemory* m_pShare = nullptr;
};

// One round trip in each direction, with an empty packet and a refused command among them.
TEST_F(IpcChannelTest, ConnectsAndCarriesPacketsBothWays) {
    test::ChildProcess peer;
    ASSERT_NO_FATAL_FAILURE(Connect(peer));
    // The worker marks the channel connected before its notice reaches the owner's queue.
    m_Owner.Pump([&] { return m_Owner.Count(IPC_NOTIFY_CONNECTED) > 0; });
    // Exactly one: a repeated notice for the same connection would be an error too.
    EXPECT_EQ(m_Owner.Count(IPC_NOTIFY_CONNECTED), 1);
    EXPECT_EQ(ConnectCount(), 1u);
    EXPECT_TRUE(m_Server.WaitConnect(1000));

    const char hello[] = "hello";
    // Length 5 leaves out the terminating zero, so the peer must report the five bytes 68 65 6c 6c
    // 6f and nothing behind them.
    ASSERT_EQ(m_Server.Send(5, hello, 5), 0);
    // A null pointer is allowed when the length is 0; the peer shows such a packet as "-".
    ASSERT_EQ(m_Server.Send(6, nullptr, 0), 0);
    EXPECT_TRUE(peer.WaitLine("data 5 68656c6c6f", nullptr, kPeerWaitMs));
    EXPECT_TRUE(peer.WaitLine("data 6 -", nullptr, kPeerWaitMs));

    // The peer turns the text into the bytes 1, 2 and 255 and answers with the result of its send,
    // where 0 means accepted.
    peer.WriteLine("send 7 0102ff");
    EXPECT_TRUE(peer.WaitLine("sent 0", nullptr, kPeerWaitMs));
    EXPECT_EQ(ReceiveOne(7), (std::vector<BYTE>{1, 2, 0xff}));
    peer.WriteLine("send 240 -"); // the frame's client refuses what the channel keeps for itself
    EXPECT_TRUE(peer.WaitLine("sent 1", nullptr, kPeerWaitMs));
    // The data can be read from the buffer before its notice has been pumped to the owner.
    EXPECT_TRUE(m_Owner.Pump([&] { return m_Owner.Count(IPC_NOTIFY_DATA) >= 1; }));
}

// Tries each limit from its wrong side and ends with the largest send that must pass: command 239
// with a full payload is taken, while command 240 or one byte more is refused.
TEST_F(IpcChannelTest, SendRefusesWhatTheChannelCannotCarry) {
    // One byte longer than the limit, so the oversized send still names memory that exists.
    const BYTE data[IPC_MAX_PAYLOAD + 1] = {};
    EXPECT_EQ(m_Server.Send(1, data, 1), 1); // not connected yet
    test::ChildProcess peer;
    ASSERT_NO_FATAL_FAILURE(Connect(peer));
    EXPECT_EQ(m_Server.Send(240, data, 1), 1);
    EXPECT_EQ(m_Server.Send(1, data, IPC_MAX_PAYLOAD + 1), 1);
    EXPECT_EQ(m_Server.Send(1, data, -1), 1);
    EXPECT_EQ(m_Server.Send(1, nullptr, 3), 1);
    EXPECT_EQ(m_Server.Send(239, data, IPC_MAX_PAYLOAD), 0);
}

// Pausing the peer keeps it from emptying the buffer, which makes the batch lengths visible. Each
// packet costs four header bytes besides its data.
TEST_F(IpcChannelTest, BatchesFillAndAppendWhileThePeerHasNotRead) {
    test::ChildProcess peer;
    ASSERT_NO_FATAL_FAILURE(Connect(peer));

    ASSERT_TRUE(peer.Pause());
    // The vector is gone at the end of this statement, so Send must have its own copy of the data
    // by the time it returns.
    ASSERT_EQ(m_Server.Send(1, std::vector<BYTE>(4095, 0x11).data(), 4095), 0);
    EXPECT_TRUE(WaitServerBuffer(1, 4099)); // travels alone
    peer.Resume();
    // Only the start of the report is named; the whole line carries 8190 digits.
    EXPECT_TRUE(peer.WaitLine("data 1 1111", nullptr, kPeerWaitMs));
    // The next case needs an empty buffer, and the peer must have read this one before it is
    // paused again.
    ASSERT_TRUE(WaitServerBuffer(0, 0));

    ASSERT_TRUE(peer.Pause());
    ASSERT_EQ(m_Server.Send(2, std::vector<BYTE>(2046, 0x22).data(), 2046), 0);
    ASSERT_EQ(m_Server.Send(3, std::vector<BYTE>(2046, 0x33).data(), 2046), 0);
    // Two packets of 2046 + 4 bytes fill one batch: 2 * 2050 = 4100.
    EXPECT_TRUE(WaitServerBuffer(1, 4100));
    peer.Resume();
    EXPECT_TRUE(peer.WaitLine("data 2 2222", nullptr, kPeerWaitMs));
    EXPECT_TRUE(peer.WaitLine("data 3 3333", nullptr, kPeerWaitMs));
    ASSERT_TRUE(WaitServerBuffer(0, 0));

    ASSERT_TRUE(peer.Pause());
    ASSERT_EQ(m_Server.Send(4, std::vector<BYTE>(100, 0x44).data(), 100), 0);
    // The first packet must already lie in the buffer (100 + 4 = 104) before the second is sent;
    // otherwise both could be written together and appending would not be tested.
    ASSERT_TRUE(WaitServerBuffer(1, 104));
    ASSERT_EQ(m_Server.Send(5, std::vector<BYTE>(200, 0x55).data(), 200), 0);
    // The second adds 200 + 4 bytes, so 104 + 204 = 308.
    EXPECT_TRUE(WaitServerBuffer(1, 308)); // behind the waiting batch
    peer.Resume();
    EXPECT_TRUE(peer.WaitLine("data 4 " + Hex(std::vector<BYTE>(100, 0x44))));
    EXPECT_TRUE(peer.WaitLine("data 5 " + Hex(std::vector<BYTE>(200, 0x55))));
}

// Two packets of 4099 bytes each cannot share the buffer, so the second has to stay on the
// server's side until the peer has emptied it.
TEST_F(IpcChannelTest, APacketThatDoesNotFitGoesOnceThePeerHasRead) {
    test::ChildProcess peer;
    ASSERT_NO_FATAL_FAILURE(Connect(peer));

    ASSERT_TRUE(peer.Pause());
    ASSERT_EQ(m_Server.Send(1, std::vector<BYTE>(4095, 0x11).data(), 4095), 0);
    ASSERT_TRUE(WaitServerBuffer(1, 4099));
    ASSERT_EQ(m_Server.Send(2, std::vector<BYTE>(4095, 0x22).data(), 4095), 0);
    EXPECT_TRUE(m_Server.HasPendingOutput());
    EXPECT_TRUE(WaitServerBuffer(1, 4099)); // the second waits in the queue
    peer.Resume();
    EXPECT_TRUE(peer.WaitLine("data 1 1111", nullptr, kPeerWaitMs));
    EXPECT_TRUE(peer.WaitLine("data 2 2222", nullptr, kPeerWaitMs));
    // The peer's report can arrive before the server has noted that its queue is empty, so this is
    // waited for and not checked once.
    EXPECT_TRUE(m_Owner.Pump([&] { return m_Server.HasPendingOutput() == FALSE; }));
}

// The owner's thread must not block on the buffer's mutex: its packets are queued instead, and a
// later send may not overtake them.
TEST_F(IpcChannelTest, ASendWhileTheBufferIsLockedElsewhereReturnsAtOnceAndKeepsTheOrder) {
    test::ChildProcess peer;
    ASSERT_NO_FATAL_FAILURE(Connect(peer));
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    // Another thread holds the buffer's mutex, as the worker or the peer may while the owner sends.
    std::thread holder([&] {
        HANDLE mutex = CreateMutexA(nullptr, FALSE, (m_Name + "_ServerBufMutex").c_str());
        const bool taken = WaitForSingleObject(mutex, 5000) == WAIT_OBJECT_0;
        // Set even when the mutex was not obtained, since the test would otherwise spin forever
        // below; taken remembers whether there is something to release.
        held = true;
        while (!release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (taken) {
            ReleaseMutex(mutex);
        }
        CloseHandle(mutex);
    });
    while (!held) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(m_Server.Send(1, "a", 1), 0);
    EXPECT_EQ(m_Server.Send(2, "b", 1), 0);
    // The mutex stays held until release is set further down, so a send that waited for it could
    // not finish within this bound by luck.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500))
        << "the sending thread waited for the mutex";
    EXPECT_TRUE(m_Server.HasPendingOutput());
    release = true;
    holder.join();
    // Sent when the mutex is free again, with the first two possibly still queued. It has to
    // arrive third.
    EXPECT_EQ(m_Server.Send(3, "c", 1), 0);
    EXPECT_TRUE(peer.WaitLine("data 1 61", nullptr, kPeerWaitMs));
    EXPECT_TRUE(peer.WaitLine("data 2 62", nullptr, kPeerWaitMs));
    EXPECT_TRUE(peer.WaitLine("data 3 63", nullptr, kPeerWaitMs));
}

// The inner block ends the first peer's process before the next one starts. CreateServer is not
// called again, so the second connection uses the same mapping and the same name.
TEST_F(IpcChannelTest, ClientCloseLetsTheSameChannelBeConnectedAgain) {
    {
        test::ChildProcess peer;
        ASSERT_NO_FATAL_FAILURE(Connect(peer));
        peer.WriteLine("close");
        EXPECT_TRUE(peer.WaitLine("closed-local", nullptr, kPeerWaitMs));
        EXPECT_TRUE(m_Owner.Pump([&] { return m_Owner.Count(IPC_NOTIFY_CLOSED) == 1; }));
        EXPECT_FALSE(m_Server.IsConnected());
        EXPECT_EQ(ConnectCount(), 0u);
    }
    test::ChildProcess next;
    ASSERT_NO_FATAL_FAILURE(Connect(next));
    ASSERT_EQ(m_Server.Send(9, "x", 1), 0);
    EXPECT_TRUE(next.WaitLine("data 9 78", nullptr, kPeerWaitMs));
}

// Close follows directly on Send, which leaves the channel to deliver the packet before it reports
// the end.
TEST_F(IpcChannelTest, ServerCloseClosesTheClient) {
    test::ChildProcess peer;
    ASSERT_NO_FATAL_FAILURE(Connect(peer));
    ASSERT_EQ(m_Server.Send(9, "last", 4), 0);
    m_Server.Close();
    EXPECT_TRUE(peer.WaitLine("data 9 6c617374", nullptr, kPeerWaitMs)); // pending output goes first
    EXPECT_TRUE(peer.WaitLine("closed", nullptr, kPeerWaitMs));
}

TEST_F(IpcChannelTest, AClientSentAwayTheMomentItConnectsHearsTheClose) {
    // The server refuses as fast as it can, while the client still waits for its connect to be read.
    for (int round = 0; round < 5; ++round) {
        std::atomic<bool> stop{false};
        // Spins without a pause to hit the short time between the server's accepting a client and
        // the client's learning of it. Connect is not used here, as the connection may be gone
        // before Pump sees it.
        std::thread refuser([&] {
            while (!stop) {
                if (m_Server.IsConnected()) {
                    m_Server.Disconnect();
                }
            }
        });
        test::ChildProcess peer;
        ASSERT_TRUE(peer.Start(PeerArguments(m_Name)));
        EXPECT_TRUE(peer.WaitLine("closed", nullptr, kPeerWaitMs)) << "round " << round;
        // The thread uses stop by reference, so it must be joined before the round ends and the
        // flag goes out of scope.
        stop = true;
        refuser.join();
    }
}

// The paused peer never takes the packet, so Close must neither return without waiting for it nor
// wait forever.
TEST_F(IpcChannelTest, CloseGivesUpOnAPeerThatDoesNotRead) {
    test::ChildProcess peer;
    ASSERT_NO_FATAL_FAILURE(Connect(peer));
    ASSERT_TRUE(peer.Pause());
    ASSERT_EQ(m_Server.Send(9, "stuck", 5), 0);
    // Makes sure the packet (5 + 4 = 9 bytes) is in the buffer before the clock starts, so that
    // Close meets a full buffer.
    ASSERT_TRUE(WaitServerBuffer(1, 9));
    const auto start = std::chrono::steady_clock::now();
    m_Server.Close();
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_GE(took, 1400); // the wait for pending output
    EXPECT_LT(took, 6000); // and the worker's, bounded
    peer.Resume();
    EXPECT_TRUE(peer.WaitLine("closed", nullptr, kPeerWaitMs)); // the close replaced what was never read
}

// The refused client reports "connected 0" and exits. The first must keep its connection, still
// receive data, and cause no closed notice at the server.
TEST_F(IpcChannelTest, ASecondClientNeverDisturbsTheConnectedOne) {
    test::ChildProcess first;
    ASSERT_NO_FATAL_FAILURE(Connect(first));
    test::ChildProcess second;
    ASSERT_TRUE(second.Start(PeerArguments(m_Name)));
    EXPECT_TRUE(second.WaitLine("connected 0", nullptr, kPeerWaitMs));
    EXPECT_TRUE(m_Server.IsConnected());
    ASSERT_EQ(m_Server.Send(9, "still", 5), 0);
    EXPECT_TRUE(first.WaitLine("data 9 7374696c6c", nullptr, kPeerWaitMs));
    EXPECT_EQ(m_Owner.Count(IPC_NOTIFY_CLOSED), 0);
}

// The peer's main thread dies as owner of the client buffer's mutex. The server has to notice the
// death and leave that mutex usable for the next client.
TEST_F(IpcChannelTest, AClientKilledHoldingItsBufferMutexIsNoticed) {
    {
        test::ChildProcess peer;
        ASSERT_NO_FATAL_FAILURE(Connect(peer));
        peer.WriteLine("hold");
        ASSERT_TRUE(peer.WaitLine("holding", nullptr, kPeerWaitMs));
        peer.Kill();
    }
    EXPECT_TRUE(m_Owner.Pump([&] { return m_Owner.Count(IPC_NOTIFY_CLOSED) == 1; }));
    EXPECT_FALSE(m_Server.IsConnected());
    EXPECT_EQ(ConnectCount(), 0u);

    test::ChildProcess next;
    ASSERT_NO_FATAL_FAILURE(Connect(next));
    // This packet travels through the same client buffer, so its arrival shows that the mutex can
    // be taken again.
    next.WriteLine("send 8 abcd");
    EXPECT_EQ(ReceiveOne(8), (std::vector<BYTE>{0xab, 0xcd}));
}

// The plain case of a death, with no buffer mutex held: the count must return to 0 and a new
// client be accepted.
TEST_F(IpcChannelTest, AClientThatDiesWithoutClosingIsNoticed) {
    {
        test::ChildProcess peer;
        ASSERT_NO_FATAL_FAILURE(Connect(peer));
        peer.Kill();
    }
    EXPECT_TRUE(m_Owner.Pump([&] { return m_Owner.Count(IPC_NOTIFY_CLOSED) == 1; }));
    EXPECT_EQ(ConnectCount(), 0u);
    test::ChildProcess next;
    ASSERT_NO_FATAL_FAILURE(Connect(next));
}

TEST_F(IpcChannelTest, ABrokenBatchEndsTheConversationAndTellsBothEnds) {
    test::ChildProcess peer;
    ASSERT_NO_FATAL_FAILURE(Connect(peer));
    // What a faulty peer could leave in its buffer: a wrong mark.
    ASSERT_NO_FATAL_FAILURE(WriteClientBatch({0x55, 0, 0, 1}));

    EXPECT_TRUE(m_Owner.Pump([&] { return m_Owner.Count(IPC_NOTIFY_CLOSED) == 1; }));
    EXPECT_FALSE(m_Server.IsConnected());
    EXPECT_TRUE(peer.WaitLine("closed", nullptr, kPeerWaitMs));
}

// No peer runs here; the test itself plays the client, because the connect and a data packet must
// lie in one batch.
TEST_F(IpcChannelTest, PacketsBehindAFirstConnectInOneBatchAreDelivered) {
    // A client's life sign, as its worker holds it, so that the server does not take it for dead.
    // The server made the mutex already, so creating it again does not take it: it is taken here.
    HANDLE alive = CreateMutexA(nullptr, FALSE, (m_Name + "_ClientAlive").c_str());
    ASSERT_NE(alive, nullptr);
    ASSERT_EQ(WaitForSingleObject(alive, 0), WAIT_OBJECT_0);
    // Two packets in ten bytes: the connect with length 0, then command 7 with length 2 and the
    // data "hi".
    ASSERT_NO_FATAL_FAILURE(WriteClientBatch({0xAA, 0, 0, IPC_CMD_CONNECT, 0xAA, 2, 0, 7, 'h', 'i'}));
    EXPECT_TRUE(m_Owner.Pump([&] { return m_Server.IsConnected() != FALSE; }));
    EXPECT_EQ(ReceiveOne(7), (std::vector<BYTE>{'h', 'i'}));
    EXPECT_EQ(ConnectCount(), 1u);
    // Kept until the checks are done, since letting go of the life sign earlier would look like
    // the client's death. A mutex is released by the thread that took it.
    ReleaseMutex(alive);
    CloseHandle(alive);
}

// A connect that arrives while a client is connected must change nothing, and the packet behind it
// must not reach the owner.
TEST_F(IpcChannelTest, PacketsBehindASecondConnectAreIgnored) {
    test::ChildProcess peer;
    ASSERT_NO_FATAL_FAILURE(Connect(peer));
    ASSERT_NO_FATAL_FAILURE(WriteClientBatch({0xAA, 0, 0, IPC_CMD_CONNECT, 0xAA, 1, 0, 7, 'x'}));
    ASSERT_TRUE(m_Owner.Pump([&] { return !platform::ipc::IsBufferFull(m_pShare->ClientSend); })); // taken
    peer.WriteLine("send 8 abcd");
    // ReceiveOne takes the first packet there is, so a delivered command 7 would show up here in
    // place of 8.
    EXPECT_EQ(ReceiveOne(8), (std::vector<BYTE>{0xab, 0xcd}));
    EXPECT_EQ(ConnectCount(), 1u);
}

// A separate program reads the mapping on its own, which catches a change of layout that the two
// ends, sharing one declaration, would not notice. The paused peer keeps the buffer still
// meanwhile.
TEST_F(IpcChannelTest, LayoutReadFromOutside) {
    test::ChildProcess peer;
    ASSERT_NO_FATAL_FAILURE(Connect(peer));
    ASSERT_TRUE(peer.Pause());
    ASSERT_EQ(m_Server.Send(3, "abc", 3), 0);
    ASSERT_TRUE(WaitServerBuffer(1, 7));
    test::ChildProcess reader;
    ASSERT_TRUE(
        reader.Start({ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tests/platform/ipc/read_layout.py", m_Name}));
    std::string seen;
    EXPECT_TRUE(reader.WaitLine("", &seen));
    EXPECT_EQ(seen, "1555 1 1 7 0 0");
    peer.Resume();
    EXPECT_TRUE(peer.WaitLine("data 3 616263", nullptr, kPeerWaitMs));
}

// Covers three ways for a client's opening to fail: a mapping nobody serves, one with the wrong
// mark, and a name that does not exist.
TEST(IpcChannelClient, OpeningFailsWhenNobodyTakesTheConnect) {
    const std::string name = UniqueName();
    // A mapping that looks like a server's, with no server behind it.
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        sizeof(tagIPCShareMemory), name.c_str());
    ASSERT_NE(mapping, nullptr);
    auto* share = static_cast<tagIPCShareMemory*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    share->wMagic = IPC_SHARE_MAGIC;

    CGameLink link;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(link.ConnectServer(name.c_str(), nullptr));
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    // The client must give an answer time to come, but not wait without end.
    EXPECT_GE(took, 3900);
    EXPECT_LT(took, 8000);
    EXPECT_FALSE(link.IsConnectOK());
    link.CloseConnect(); // harmless when not open

    share->wMagic = 1; // not a channel
    EXPECT_FALSE(link.ConnectServer(name.c_str(), nullptr));
    EXPECT_FALSE(link.ConnectServer("IpcTestNoSuchChannel", nullptr));
    UnmapViewOfFile(share);
    CloseHandle(mapping);
}

// A name belongs to the first server that takes it, and a channel object that already serves one
// name refuses another. Neither refusal may harm the first channel, which stays open and without a
// client.
TEST(IpcChannelServer, AnExistingMappingIsLeftAlone) {
    const std::string name = UniqueName();
    CIpcChannel first, second;
    ASSERT_NE(first.CreateServer(name.c_str(), nullptr), nullptr);
    EXPECT_EQ(second.CreateServer(name.c_str(), nullptr), nullptr);
    EXPECT_EQ(first.CreateServer((name + "b").c_str(), nullptr), nullptr); // it has a role
    EXPECT_TRUE(first.IsOpen());
    EXPECT_FALSE(second.IsOpen());
    EXPECT_FALSE(first.WaitConnect(10));
}

} // namespace
