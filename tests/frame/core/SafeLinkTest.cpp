// The frame's scrambled link against the lobby's channel end in the same process: payloads of every
// shape both ways, the refused sends, and what a packet with a wrong key word or none does.

#include "frame/core/SafeLink.h"
#include "lobby/core/channel/MapIPC.h"
#include "lobby/core/channel/ServerSafeIPC.h"
#include "platform/ipc/KeyStream.h"
#include "tests/support/UniqueName.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

using test::UniqueName;

// The step of 7 makes neighbouring bytes differ, and the cast wraps the sum at 256: the bytes run
// 3, 10, 17, reach 255 at index 36 and go on with 6. Since 7 is odd, the pattern repeats only
// after 256 bytes, so a lost, swapped or shifted byte shows in the comparison.
Bytes Pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<BYTE>(i * 7 + 3);
    }
    return bytes;
}

// Calls `receive` until it gives something other than "none waiting" (2), within two seconds.
template <typename F> int Await(F receive) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        // The attempt comes before the look at the clock, so a packet that is there is returned
        // even when the time is up. On a timeout the caller gets RECEIVE_EMPTY itself, which fails
        // its check instead of hanging the test.
        const int result = receive();
        if (result != platform::ipc::CIpcChannel::RECEIVE_EMPTY ||
            std::chrono::steady_clock::now() > deadline) {
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class SafeLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The room's end is created first, as the link finds it by name. The wait comes last
        // because both ends run on this one thread: nobody else could connect while it waits.
        ASSERT_TRUE(m_Room.Create(m_Name.c_str(), nullptr));
        ASSERT_TRUE(m_Link.Connect(m_Name.c_str(), nullptr));
        ASSERT_TRUE(m_Room.WaitConnect(4000));
    }

    int RoomReceives(BYTE* command, Bytes* data) {
        data->assign(IPC_RECEIVE_BUFFER, 0);
        int length = 0;
        const int result = Await([&] { return m_Room.Receive(command, data->data(), &length); });
        // The buffer was sized for the largest receive; it shrinks to the length reported, or to
        // nothing on a failure, so that zero filling is never compared as payload.
        data->resize(result == 0 ? static_cast<std::size_t>(length) : 0);
        return result;
    }

    int FrameReceives(BYTE* command, Bytes* data) {
        data->assign(IPC_RECEIVE_BUFFER, 0);
        int length = 0;
        const int result = Await([&] { return m_Link.Recv(command, data->data(), &length); });
        data->resize(result == 0 ? static_cast<std::size_t>(length) : 0);
        return result;
    }

    std::string m_Name = UniqueName("SafeLinkTest");
    CServerSafeIPC m_Room;
    CSafeLink m_Link;
};

TEST_F(SafeLinkTest, PayloadsOfEveryShapeCrossBothWays) {
    // All sizes go over the same link, so each one starts from the keys the last one left: ends
    // that fell out of step at one size would fail at the next.
    for (std::size_t size : {0u, 1u, 2u, 3u, 255u, 1024u, static_cast<unsigned>(CSafeLink::kMaxPayload)}) {
        SCOPED_TRACE(size);
        const Bytes sent = Pattern(size);
        const WORD before = m_Link.SendKey();
        ASSERT_EQ(m_Link.Send(17, sent.data(), static_cast<int>(size)), 0);
        // An empty payload leaves the key; one byte moves it one step.
        if (size == 0) {
            EXPECT_EQ(m_Link.SendKey(), before);
        } else if (size == 1) {
            EXPECT_EQ(m_Link.SendKey(), platform::ipc::NextKey(before));
        }
        BYTE command = 0;
        Bytes got;
        ASSERT_EQ(RoomReceives(&command, &got), 0);
        EXPECT_EQ(command, 17);
        EXPECT_EQ(got, sent);

        ASSERT_EQ(m_Room.Send(42, sent.data(), static_cast<int>(size)), 0);
        ASSERT_EQ(FrameReceives(&command, &got), 0);
        EXPECT_EQ(command, 42);
        EXPECT_EQ(got, sent);
    }
}

TEST_F(SafeLinkTest, RefusedSendsSendNothingAndKeepTheKey) {
    const Bytes data = Pattern(8);
    const WORD key = m_Link.SendKey();
    struct Case {
        BYTE command;
        const void* data;
        int length;
    };
    // Commands from 239 up are refused here while 238 passes below; the others are a negative
    // length, a null pointer with a length, and one byte over the limit.
    for (const Case& refused :
         {Case{239, data.data(), 8}, Case{255, data.data(), 8}, Case{5, data.data(), -1}, Case{5, nullptr, 4},
          Case{5, data.data(), CSafeLink::kMaxPayload + 1}}) {
        EXPECT_NE(m_Link.Send(refused.command, refused.data, refused.length), 0);
        EXPECT_EQ(m_Link.SendKey(), key);
    }
    // The next packet is the first the room sees, and its key is the one it expects.
    ASSERT_EQ(m_Link.Send(238, data.data(), 8), 0);
    BYTE command = 0;
    Bytes got;
    ASSERT_EQ(RoomReceives(&command, &got), 0);
    EXPECT_EQ(command, 238);
    EXPECT_EQ(got, data);
}

// The room's end as raw packets, to send what the lobby's own side never would.
class SafeLinkRawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(m_Room.CreateServer(m_Name.c_str(), nullptr), nullptr);
        ASSERT_TRUE(m_Link.Connect(m_Name.c_str(), nullptr));
        BYTE command = 0;
        BYTE keys[IPC_RECEIVE_BUFFER];
        int length = 0;
        ASSERT_EQ(Await([&] { return m_Room.Receive(&command, keys, &length); }), 0);
        ASSERT_EQ(command, IPC_CMD_KEY_EXCHANGE);
        ASSERT_EQ(length, 4);
        // The link's first packet carries two words, low byte first: its send key, then the key it
        // expects from the room. Bytes 34 12 in hex would be 0x1234.
        EXPECT_EQ(keys[0] | (keys[1] << 8), m_Link.SendKey());
        m_wRoomKey = static_cast<WORD>(keys[2] | (keys[3] << 8));
        EXPECT_EQ(m_wRoomKey, m_Link.ReceiveKey());
    }

    void RoomSendsRaw(const Bytes& packet) {
        ASSERT_EQ(m_Room.Send(3, packet.data(), static_cast<int>(packet.size())), 0);
    }

    std::string m_Name = UniqueName("SafeLinkRaw");
    CMapIPC m_Room;
    CSafeLink m_Link;
    WORD m_wRoomKey = 0;
};

TEST_F(SafeLinkRawTest, AShortPacketIsDroppedAndAWrongKeyClosesTheLink) {
    BYTE command = 0;
    BYTE data[IPC_RECEIVE_BUFFER];
    // No real length is negative, so -5 still standing afterwards proves that the dropped packet
    // left it alone.
    int length = -5;
    // One byte cannot hold the two-byte key word.
    RoomSendsRaw({0x01});
    EXPECT_EQ(Await([&] { return m_Link.Recv(&command, data, &length); }), 1);
    EXPECT_EQ(length, -5);
    EXPECT_TRUE(m_Link.IsConnected());

    // One more than the right key is wrong even at 0xFFFF, where the cast wraps it to 0.
    const WORD off = static_cast<WORD>(m_wRoomKey + 1);
    RoomSendsRaw({LOBYTE(off), HIBYTE(off), 0x10, 0x20});
    EXPECT_EQ(Await([&] { return m_Link.Recv(&command, data, &length); }), 1);
    // Both packets give 1, so only the connection state tells a dropped packet from a closed link.
    EXPECT_FALSE(m_Link.IsConnected());
}

} // namespace
