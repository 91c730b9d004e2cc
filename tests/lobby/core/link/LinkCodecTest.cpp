/*
 * Tests the packet codec of the link, first with two codecs in memory and then against the Python
 * server over a real socket. Wire encodes one packet; CodecClient sends such packets and feeds
 * whatever comes back through its stream, whose Dispatch reports packets to a RecordingOwner.
 * Client and server codec carry key state from packet to packet, and the first packet a client
 * encodes brings the key, so packets must be decoded in the order in which they were encoded.
 */
#include "lobby/core/link/LinkCodec.h"
#include "lobby/core/link/LinkStream.h"
#include "tests/lobby/core/link/LinkTestServer.h"
#include "tests/lobby/core/link/RecordingOwner.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>
#include <thread> // std::chrono without <chrono>, whose micro sign GBK cannot hold

using test::link::Heard;
using test::link::Pattern;
using test::link::RecordingOwner;

namespace {

// The main command that asks the Python server to do something other than echo; the sub command
// picks what, such as 7 for the key it holds.
constexpr BYTE kControl = 250;

// Returns the wire bytes of one command, or an empty string when the codec refuses it, as the
// length is then 0. Each call moves the codec on, so the first one on a fresh client codec has the
// key in it.
std::string Wire(CLinkCodec& codec, BYTE main, BYTE sub, const std::string& payload, WORD seed = 0x1234) {
    BYTE wire[LINK_WIRE_LIMIT];
    const std::size_t n = codec.EncodeCommand(main, sub, 0, payload.data(), payload.size(), wire, seed);
    return std::string(reinterpret_cast<char*>(wire), n);
}

// A client end of the link on a plain blocking socket, to talk to the Python server through the codec
// and the receive loop alone.
class CodecClient {
public:
    // Sends borrow the codec inside this stream, so both directions of the connection share one
    // codec.
    CLinkStream stream{CLinkCodec::ROLE_CLIENT};
    RecordingOwner owner;
    // Stays 0 while the stream is sound; otherwise the LINK_CLOSE_ reason that Dispatch gave,
    // which ends WaitFor.
    int closeReason = 0;
    bool peerClosed = false;

    explicit CodecClient(int port) {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        EXPECT_EQ(connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
        const int one = 1;
        // Without this the system may hold a small packet back until earlier ones are
        // acknowledged.
        setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    }
    ~CodecClient() { close(m_fd); }

    void Send(BYTE main, BYTE sub, const std::string& payload = {}) {
        const std::string wire = Wire(stream.Codec(), main, sub, payload, m_seed);
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_EQ(send(m_fd, wire.data(), wire.size(), 0), static_cast<ssize_t>(wire.size()));
    }
    void SendShort(BYTE command, const std::string& payload) {
        BYTE wire[LINK_WIRE_LIMIT];
        const std::size_t n =
            stream.Codec().EncodeShort(command, payload.data(), payload.size(), wire, m_seed);
        ASSERT_EQ(send(m_fd, wire, n, 0), static_cast<ssize_t>(n));
    }
    void SetSeed(WORD seed) { m_seed = seed; }

    // Reads and dispatches until `count` packets were heard, the stream broke or the peer closed.
    bool WaitFor(std::size_t count) {
        // One deadline covers the whole wait, however many packets it takes.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (owner.heard.size() < count && closeReason == 0 && !peerClosed) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{m_fd, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
                return false;
            }
            // Only the bytes that recv really wrote are committed; Dispatch then takes the whole
            // packets out and leaves a partial one for the next read.
            const ssize_t n = recv(m_fd, stream.FreeSpace(), stream.FreeSize(), 0);
            if (n <= 0) {
                peerClosed = true;
            } else {
                stream.Commit(static_cast<std::size_t>(n));
            }
            closeReason = stream.Dispatch(&owner, nullptr);
        }
        // One read can bring several packets, so the count may overshoot. The result is true even
        // if the stream broke in the same pass, which is why tests look at closeReason separately.
        return owner.heard.size() >= count;
    }

private:
    int m_fd = -1;
    WORD m_seed = 0x1234;
};

class LinkCodecPeer : public ::testing::Test {
protected:
    // The fixture is built anew for each test, so each has its own server process, which m_server
    // holds until the test is over.
    void SetUp() override { m_server = test::link::StartLinkTestServer(&m_port); }
    int m_port = 0;

private:
    std::unique_ptr<test::ChildProcess> m_server;
};

} // namespace

TEST(LinkCodec, FirstPacketCarriesTheKeyAndLaterOnesDoNot) {
    CLinkCodec client(CLinkCodec::ROLE_CLIENT);
    CLinkCodec server(CLinkCodec::ROLE_SERVER);
    const std::string first = Wire(client, 101, 1, "abc", 0x4321);
    // Three header bytes, five of command header, three of payload and four of key make 15; the
    // second packet lacks the key and has 11.
    EXPECT_EQ(first.size(), 3u + 5 + 3 + 4);
    EXPECT_EQ(static_cast<BYTE>(first[0]), 0xFF);
    // 0xFF marks the long header, and the body size follows low byte first: 5 + 3 + 4 = 12.
    EXPECT_EQ(static_cast<BYTE>(first[1]), 12);
    const std::string second = Wire(client, 101, 2, "abc");
    EXPECT_EQ(second.size(), 3u + 5 + 3);

    BYTE body[LINK_BODY_LIMIT];
    std::size_t used = 0;
    std::size_t size = 0;
    for (const std::string* wire : {&first, &second}) {
        ASSERT_EQ(
            server.Decode(reinterpret_cast<const BYTE*>(wire->data()), wire->size(), &used, body, &size),
            CLinkCodec::DECODE_PACKET);
        EXPECT_EQ(used, wire->size());
        // The same offset fits both packets because Decode leaves the key bytes out of the body:
        // each gives 8 bytes, the 5-byte command header and "abc".
        EXPECT_EQ(std::string(reinterpret_cast<char*>(body) + 5, size - 5), "abc");
    }
    EXPECT_EQ(server.Scrambler().RecvKey(), client.Scrambler().SendKey());
    // The key follows the connection; a reset starts from the placeholder again.
    client.Reset();
    EXPECT_EQ(client.Scrambler().SendKey(), CLinkScrambler::kPlaceholderKey);
    EXPECT_TRUE(client.IsFirstSend());
}

TEST(LinkCodec, BodiesStayWithinTheLimitWithTheKeyBytes) {
    CLinkCodec client(CLinkCodec::ROLE_CLIENT);
    BYTE wire[LINK_WIRE_LIMIT];
    std::string payload(LINK_SHORT_PAYLOAD_LIMIT + 1, 'x');
    // Limit - 3 plus the four key bytes is one byte over, so nothing is encoded and the result is
    // 0.
    EXPECT_EQ(client.EncodeCommand(101, 1, 0, payload.data(), LINK_COMMAND_PAYLOAD_LIMIT - 3, wire, 1), 0u);
    EXPECT_EQ(client.EncodeShort(1, payload.data(), LINK_SHORT_PAYLOAD_LIMIT - 3, wire, 1), 0u);
    // A refused packet must not use up the first send, or the next one would go out without the
    // key and the peer could not read it.
    EXPECT_TRUE(client.IsFirstSend());
    EXPECT_EQ(client.EncodeCommand(101, 1, 0, payload.data(), LINK_COMMAND_PAYLOAD_LIMIT - 4, wire, 1),
              LINK_WIRE_LIMIT);
    // Later packets may fill the whole body.
    EXPECT_EQ(client.EncodeCommand(101, 1, 0, payload.data(), LINK_COMMAND_PAYLOAD_LIMIT, wire, 1),
              LINK_WIRE_LIMIT);
    EXPECT_EQ(client.EncodeCommand(101, 1, 0, payload.data(), LINK_COMMAND_PAYLOAD_LIMIT + 1, wire, 1), 0u);
    EXPECT_EQ(client.EncodeShort(1, payload.data(), LINK_SHORT_PAYLOAD_LIMIT, wire, 1), LINK_WIRE_LIMIT);
}

TEST(LinkCodec, DecodeRefusesBrokenHeadersWithoutTakingBytes) {
    // Sizes count the body without its header: FF 01 10 is 0x1001 or 4097, one too many. A size
    // byte of 5 is acceptable to a client, which waits for the rest, but too short for a server,
    // whose first packet also brings the key.
    const struct {
        std::string bytes;
        CLinkCodec::Role role;
        CLinkCodec::Result result;
    } cases[] = {
        {std::string("\xFF\x01\x10", 3), CLinkCodec::ROLE_CLIENT, CLinkCodec::DECODE_TOO_LARGE}, // 4097
        {std::string("\xFF\x01", 2), CLinkCodec::ROLE_CLIENT, CLinkCodec::DECODE_NEED_MORE},
        {std::string("\x01\x00", 2), CLinkCodec::ROLE_CLIENT, CLinkCodec::DECODE_TOO_SHORT},
        {std::string("\x00", 1), CLinkCodec::ROLE_CLIENT, CLinkCodec::DECODE_TOO_SHORT},
        {std::string("\xFF\x01\x00\x00", 4), CLinkCodec::ROLE_CLIENT, CLinkCodec::DECODE_TOO_SHORT},
        {std::string("\x05\x00\x00\x00\x00\x00", 6), CLinkCodec::ROLE_SERVER, CLinkCodec::DECODE_TOO_SHORT},
        {std::string("\x05\x00\x00\x00", 4), CLinkCodec::ROLE_CLIENT, CLinkCodec::DECODE_NEED_MORE},
    };
    for (const auto& c : cases) {
        CLinkCodec codec(c.role);
        BYTE body[LINK_BODY_LIMIT];
        // The 99 shows that Decode itself sets the count to 0. The caller then still holds all the
        // bytes and can offer them again once more have arrived.
        std::size_t used = 99;
        std::size_t size = 99;
        EXPECT_EQ(
            codec.Decode(reinterpret_cast<const BYTE*>(c.bytes.data()), c.bytes.size(), &used, body, &size),
            c.result);
        EXPECT_EQ(used, 0u);
        EXPECT_EQ(codec.PacketsReceived(), 0);
    }
}

TEST_F(LinkCodecPeer, EchoesOfEveryLengthUpTo300AndOfWholeBodiesAgreeWithThePythonServer) {
    CodecClient client(m_port);
    // A fixed seed gives the same payloads on every run.
    std::mt19937 random(5);
    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length <= 300; ++length) {
        lengths.push_back(length);
    }
    // Long bodies too, up to the largest command payload: the offsets run many times round.
    for (const std::size_t length :
         {1021u, 2048u, 4000u, static_cast<unsigned>(LINK_COMMAND_PAYLOAD_LIMIT)}) {
        lengths.push_back(length);
    }
    std::vector<std::string> sent;
    for (const std::size_t length : lengths) {
        std::string payload(length, '\0');
        for (auto& ch : payload) {
            ch = static_cast<char>(random());
        }
        sent.push_back(payload);
        // Even lengths and all above 300 go as commands, the other odd ones as shorts, so both
        // kinds alternate under one running key.
        if (length % 2 == 0 || length > 300) {
            client.Send(static_cast<BYTE>(100 + length % 100), static_cast<BYTE>(length), payload);
        } else {
            client.SendShort(static_cast<BYTE>(length % 100), payload);
        }
    }
    ASSERT_TRUE(client.WaitFor(sent.size()));
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const Heard& h = client.owner.heard[i];
        const std::size_t length = lengths[i];
        ASSERT_EQ(h.payload, sent[i]) << length;
        if (length % 2 == 0 || length > 300) {
            EXPECT_EQ(h.kind, Heard::COMMAND);
            // Main command in the low byte, sub command in the next: length 300 gives 100 | 44 <<
            // 8 = 11364, as 300 is cut to 44 in a byte.
            EXPECT_EQ(h.value, (100 + length % 100) | (length & 0xFF) << 8);
        } else {
            EXPECT_EQ(h.kind, Heard::SHORT);
            EXPECT_EQ(h.value, length % 100);
        }
    }
    EXPECT_EQ(client.closeReason, 0);
}

TEST_F(LinkCodecPeer, TheServerReadsTheKeyOfTheFirstPacket) {
    CodecClient client(m_port);
    // The seed has to be set before the first Send, because that packet carries the key made from
    // it.
    client.SetSeed(0xBEEF);
    client.Send(kControl, 7);
    ASSERT_TRUE(client.WaitFor(1));
    DWORD key = 0;
    std::memcpy(&key, client.owner.heard[0].payload.data(), 4);
    EXPECT_EQ(key, CLinkScrambler::InitialKey(0xBEEF));
}

TEST_F(LinkCodecPeer, BadPacketsAreDroppedAndBrokenStreamsReported) {
    CodecClient client(m_port);
    client.Send(kControl, 4, "after");                  // a bad check, then the echo
    client.Send(kControl, 9, "next");                   // a command body of 3 bytes, then the echo
    client.Send(kControl, 3, std::string("\x07hi", 3)); // a one-byte header
    // Just the three good packets count. Had a bad one been reported, the payloads below would be
    // shifted.
    ASSERT_TRUE(client.WaitFor(3));
    EXPECT_EQ(client.owner.heard[0].payload, "after");
    EXPECT_EQ(client.owner.heard[1].payload, "next");
    EXPECT_EQ(client.owner.heard[2].kind, Heard::SHORT);
    EXPECT_EQ(client.owner.heard[2].value, 7u);
    EXPECT_EQ(client.owner.heard[2].payload, "hi");

    client.Send(kControl, 5);
    // The owner keeps its three earlier packets, so 4 asks for one more. The wait ends through
    // closeReason and not by running out of time.
    EXPECT_FALSE(client.WaitFor(4));
    EXPECT_EQ(client.closeReason, LINK_CLOSE_DATA_TOO_LARGE);

    // The first stream is broken for good, so the other fault needs a connection with a fresh
    // codec.
    CodecClient other(m_port);
    other.Send(kControl, 6);
    EXPECT_FALSE(other.WaitFor(1));
    EXPECT_EQ(other.closeReason, LINK_CLOSE_DATA_TOO_SHORT);
}
