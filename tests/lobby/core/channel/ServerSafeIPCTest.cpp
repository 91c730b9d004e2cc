// The lobby's scrambled channel end against a real second process: the test peer sends what the
// frame would, scrambled here with the shared key stream.

#include "lobby/core/channel/ServerSafeIPC.h"
#include "platform/ipc/KeyStream.h"
#include "tests/platform/ipc/IpcHex.h"
#include "tests/platform/ipc/IpcOwnerWindow.h"
#include "tests/platform/ipc/IpcPeer.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

using namespace test::ipc;
using platform::ipc::XorKeyStream;

namespace {

// A peer is a second process under the sanitizers; on a loaded machine it takes its time.
constexpr int kPeerWaitMs = 30000;

// Both keys are named from the frame's side: packets from the lobby to the frame start at the
// receive key, those from the frame at the send key.
constexpr WORD kFrameSendKey = 0x1234;
constexpr WORD kFrameReceiveKey = 0xBEEF;

// The frame's scrambled packet: the key word, then the data under the stream that follows it.
std::vector<BYTE> Scramble(WORD& key, std::vector<BYTE> data) {
    // The lead word is the key before this packet moves it on, low byte first: 0x1234 gives the
    // bytes 34 12. The caller's key is then advanced, so packets must be scrambled in the order
    // they are sent.
    std::vector<BYTE> packet = {LOBYTE(key), HIBYTE(key)};
    key = XorKeyStream(data.data(), data.size(), key);
    packet.insert(packet.end(), data.begin(), data.end());
    return packet;
}

class ServerSafeIPCTest : public ::testing::Test {
protected:
    // The process ID and a running counter make the name unique, such as "SafeIpcTest4711x0", so
    // tests running side by side or one after another do not meet on the same named objects.
    void SetUp() override {
        static std::atomic<int> counter{0};
        m_Name = "SafeIpcTest" + std::to_string(getpid()) + "x" + std::to_string(counter++);
        ASSERT_TRUE(m_Channel.Create(m_Name.c_str(), m_Owner.GetHwnd()));
    }

    // Starts a peer and lets it send `exchange` as its key words.
    BOOL StartFrame(test::ChildProcess& peer, const std::string& exchange) {
        // The peer must report its connection before it is told to send. The key words travel as
        // command 239, and the result is the channel's own verdict on them, so a refused exchange
        // gives FALSE.
        EXPECT_TRUE(peer.Start(PeerArguments(m_Name)));
        EXPECT_TRUE(peer.WaitLine("connected 1", nullptr, kPeerWaitMs));
        peer.WriteLine("send 239 " + exchange);
        return m_Channel.WaitConnect(5000);
    }

    // The send key comes first, then the receive key, each low byte first: 34 12 EF BE.
    std::string KeyWords() const {
        return Hex({LOBYTE(kFrameSendKey), HIBYTE(kFrameSendKey), LOBYTE(kFrameReceiveKey),
                    HIBYTE(kFrameReceiveKey)});
    }

    // What the peer reports for one packet from the lobby, unscrambled as the frame would.
    std::vector<BYTE> FrameReceives(test::ChildProcess& peer, int command, WORD& key) {
        std::string line;
        EXPECT_TRUE(peer.WaitLine("data " + std::to_string(command) + " ", &line));
        // The packet is the last field of the peer's line, in hex, so everything after the final
        // space is taken.
        std::vector<BYTE> packet = Unhex(line.substr(line.rfind(' ') + 1));
        EXPECT_GE(packet.size(), 2u);
        if (packet.size() < 2) {
            return {};
        }
        EXPECT_EQ(packet[0] | (packet[1] << 8), key); // the lead word
        std::vector<BYTE> data(packet.begin() + 2, packet.end());
        // The same call that scrambles also unscrambles. The key it returns must match the next
        // packet's lead word, so packets have to be checked in the order the lobby sent them.
        key = XorKeyStream(data.data(), data.size(), key);
        return data;
    }

    int Receive(BYTE& command, std::vector<BYTE>& data) {
        BYTE buffer[IPC_RECEIVE_BUFFER];
        int length = 0;
        // A result of 2 means that nothing has arrived yet, 0 that a packet was delivered and 1 an
        // error. Starting at 2 lets a wait that runs out be told from both of the others.
        int result = 2;
        m_Owner.Pump([&] { return (result = m_Channel.Receive(&command, buffer, &length)) != 2; });
        // Only a delivered packet gives the buffer and length a meaning; for other results the
        // data is left empty.
        data.assign(buffer, buffer + (result == 0 ? length : 0));
        return result;
    }

    std::string m_Name;
    // Declared before the channel, so the window the channel was given is destroyed after it.
    CIpcOwnerWindow m_Owner;
    CServerSafeIPC m_Channel;
};

TEST_F(ServerSafeIPCTest, KeyExchangeThenScrambledPacketsBothWays) {
    EXPECT_EQ(m_Channel.Send(1, "x", 1), 1); // nothing before the key words
    test::ChildProcess peer;
    ASSERT_TRUE(StartFrame(peer, KeyWords()));
    EXPECT_TRUE(m_Channel.IsSafe());

    WORD frameReceive = kFrameReceiveKey;
    const std::vector<BYTE> odd = {1, 2, 3, 4, 5};
    ASSERT_EQ(m_Channel.Send(17, odd.data(), 5), 0);
    EXPECT_EQ(FrameReceives(peer, 17, frameReceive), odd); // 7 bytes travelled
    ASSERT_EQ(m_Channel.Send(18, nullptr, 0), 0);
    // A packet without data uses up none of the key stream, so the next packet carries the same
    // lead word.
    const WORD before = frameReceive;
    EXPECT_TRUE(FrameReceives(peer, 18, frameReceive).empty()); // only the lead word
    EXPECT_EQ(frameReceive, before);
    ASSERT_EQ(m_Channel.Send(19, "ab", 2), 0);
    EXPECT_EQ(FrameReceives(peer, 19, frameReceive), (std::vector<BYTE>{'a', 'b'}));

    WORD frameSend = kFrameSendKey;
    peer.WriteLine("send 100 " + Hex(Scramble(frameSend, {})));
    // The two calls share one key. The first packet is empty and leaves it as it was, so both
    // packets lead with 0x1234; the channel has to accept that repeat.
    peer.WriteLine("send 18 " + Hex(Scramble(frameSend, {0xC4, 9, 8})));
    BYTE command = 0;
    std::vector<BYTE> data;
    ASSERT_EQ(Receive(command, data), 0);
    EXPECT_EQ(command, 100);
    EXPECT_TRUE(data.empty());
    ASSERT_EQ(Receive(command, data), 0);
    EXPECT_EQ(command, 18);
    EXPECT_EQ(data, (std::vector<BYTE>{0xC4, 9, 8}));
}

TEST_F(ServerSafeIPCTest, SendRefusesBeyondTheScramblersLimit) {
    test::ChildProcess peer;
    ASSERT_TRUE(StartFrame(peer, KeyWords()));
    const std::vector<BYTE> big(4094, 7);
    EXPECT_EQ(m_Channel.Send(1, big.data(), 4094), 1);
    // A null pointer is accepted only with a length of zero, as the test above sends it.
    EXPECT_EQ(m_Channel.Send(1, nullptr, 2), 1);
    EXPECT_EQ(m_Channel.Send(1, big.data(), -1), 1);
    EXPECT_EQ(m_Channel.Send(240, big.data(), 1), 1); // refused by the channel: the key stays
    // Still the first key: FrameReceives compares it with the lead word, so this also proves that
    // none of the four refused sends moved the lobby's key on.
    WORD frameReceive = kFrameReceiveKey;
    // The largest size accepted: 4093 bytes of data and the two of the lead word make 4095.
    ASSERT_EQ(m_Channel.Send(2, big.data(), 4093), 0);
    EXPECT_EQ(FrameReceives(peer, 2, frameReceive), std::vector<BYTE>(4093, 7));
}

TEST_F(ServerSafeIPCTest, KeyExchangeOfTheWrongSizeIsRefusedAndConsumed) {
    // Three and five bytes, one either side of the four that two key words need.
    for (const char* words : {"010203", "0102030405"}) {
        test::ChildProcess peer;
        EXPECT_FALSE(StartFrame(peer, words)) << words;
        EXPECT_FALSE(m_Channel.IsSafe());
        BYTE command;
        BYTE buffer[IPC_RECEIVE_BUFFER];
        int length;
        EXPECT_EQ(m_Channel.Receive(&command, buffer, &length), 2) << "consumed";
        peer.WriteLine("close");
        // The peer's close has to be noticed before the reset, which makes the same channel ready
        // for the next peer in the loop.
        ASSERT_TRUE(m_Owner.Pump([&] { return !m_Channel.IsConnected(); }));
        m_Channel.Reset();
    }
}

TEST_F(ServerSafeIPCTest, LeadWordMismatchClosesTheConversation) {
    {
        test::ChildProcess peer;
        ASSERT_TRUE(StartFrame(peer, KeyWords()));
        // One off the agreed key, so the lead word is 0x1235 where the lobby expects 0x1234.
        WORD wrong = kFrameSendKey + 1;
        peer.WriteLine("send 18 " + Hex(Scramble(wrong, {1, 2})));
        BYTE command = 0;
        std::vector<BYTE> data;
        EXPECT_EQ(Receive(command, data), 1);
        EXPECT_FALSE(m_Channel.IsConnected());
        EXPECT_FALSE(m_Channel.IsSafe());
        EXPECT_EQ(m_Channel.Send(1, "x", 1), 1);
        EXPECT_TRUE(peer.WaitLine("closed", nullptr, kPeerWaitMs)); // the frame is told
        EXPECT_TRUE(m_Owner.Pump([&] { return m_Owner.Count(IPC_NOTIFY_CLOSED) == 1; }));
    }
    m_Channel.Reset();
    test::ChildProcess next; // the room's next frame gets the same channel
    // The new exchange sets both keys afresh, so nothing of the broken conversation carries over.
    ASSERT_TRUE(StartFrame(next, KeyWords()));
    EXPECT_TRUE(m_Channel.IsSafe());
}

TEST_F(ServerSafeIPCTest, ShortPacketIsAnErrorWithoutClosing) {
    test::ChildProcess peer;
    ASSERT_TRUE(StartFrame(peer, KeyWords()));
    // One byte cannot hold the two-byte lead word. The result is 1, as for a mismatch, but here
    // the channel stays open and keyed.
    peer.WriteLine("send 18 01");
    BYTE command = 0;
    std::vector<BYTE> data;
    EXPECT_EQ(Receive(command, data), 1);
    EXPECT_TRUE(m_Channel.IsSafe());
}

TEST(ServerSafeIPCName, ChannelNamesAreFreshAndKeepTheirShape) {
    char first[MAX_PATH], second[MAX_PATH];
    ASSERT_TRUE(CServerSafeIPC::MakeChannelName(first, sizeof(first)));
    ASSERT_TRUE(CServerSafeIPC::MakeChannelName(second, sizeof(second)));
    EXPECT_STRNE(first, second);
    EXPECT_EQ(std::strncmp(first, "ZebuloChannel", 13), 0);
    // The 13 letters of the prefix are followed by 20 digits.
    EXPECT_EQ(std::strlen(first), 33u);
    EXPECT_EQ(std::string(first + 13).find_first_not_of("0123456789"), std::string::npos);
    // The name needs 34 bytes with its terminator, so a buffer of 20 must be refused.
    char small[20];
    EXPECT_FALSE(CServerSafeIPC::MakeChannelName(small, sizeof(small)));
}

} // namespace
