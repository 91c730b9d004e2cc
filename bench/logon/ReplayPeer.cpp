/*
 * Plays the server's side of a log-on from packets held in memory, and measures how fast a bare
 * socket can take the same number of bytes. The peer runs Answer for a connection, which waits for
 * the client's first packet, sends the whole answer once and then keeps reading until the client
 * goes. The codec lives as long as the connection, because the request it decodes comes before the
 * answer it encodes. The byte count found at construction sets both the raw answer's length and
 * the point where the raw reader stops.
 */
#include "bench/logon/ReplayPeer.h"

#include "lobby/core/link/LinkCodec.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <ctime>

namespace {

// The recorded packets framed and scrambled by `codec` after the client's first packet.
std::vector<BYTE> Encoded(CLinkCodec& codec, const std::vector<tagRecordedPacket>& packets) {
    std::vector<BYTE> out;
    BYTE wire[LINK_WIRE_LIMIT];
    for (const tagRecordedPacket& packet : packets) {
        // The casts keep the low eight bits, undoing the packing: 0x010203 goes out as main 3, sub
        // 2, flag 1.
        const std::size_t size = codec.EncodeCommand(
            static_cast<BYTE>(packet.dwCommand), static_cast<BYTE>(packet.dwCommand >> 8),
            static_cast<BYTE>(packet.dwCommand >> 16), packet.Payload.data(), packet.Payload.size(), wire, 0);
        out.insert(out.end(), wire, wire + size);
    }
    return out;
}

// A send may take only part of the bytes, so the loop goes on from what was accepted. MSG_NOSIGNAL
// turns a closed connection into a false result instead of a SIGPIPE that would end the process.
bool SendAll(int fd, const std::vector<BYTE>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (put <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

} // namespace

// Keeps a reference to the packets, so the caller's vector must outlive this object. A throwaway
// codec encodes them once, just to learn the size.
CReplayPeer::CReplayPeer(Kind kind, const std::vector<tagRecordedPacket>& packets)
    : m_kind(kind), m_packets(packets), m_wireBytes([&] {
          CLinkCodec codec(CLinkCodec::ROLE_SERVER);
          return Encoded(codec, packets).size();
      }()),
      m_peer([this](int fd) { Answer(fd); }) {}

void CReplayPeer::Answer(int fd) {
    BYTE in[LINK_WIRE_LIMIT * 4];
    std::size_t have = 0;
    CLinkCodec codec(CLinkCodec::ROLE_SERVER);
    bool answered = false;
    for (;;) {
        const ssize_t n = recv(fd, in + have, sizeof in - have, 0);
        if (n <= 0) {
            return; // the client has gone: the next connection
        }
        // Raw mode takes whatever arrives first as the request and leaves have at 0, so later
        // input overwrites the buffer.
        if (m_kind == RAW) {
            if (!answered) {
                answered = true;
                if (!SendAll(fd, std::vector<BYTE>(m_wireBytes, 0x5A))) {
                    return;
                }
            }
            continue;
        }
        have += static_cast<std::size_t>(n);
        std::size_t at = 0;
        BYTE body[LINK_BODY_LIMIT];
        for (;;) {
            std::size_t used = 0;
            std::size_t size = 0;
            const auto result = codec.Decode(in + at, have - at, &used, body, &size);
            if (result == CLinkCodec::DECODE_NEED_MORE) {
                break;
            }
            if (result != CLinkCodec::DECODE_PACKET) {
                return;
            }
            at += used;
            if (!answered) {
                // The log-on request: the whole answer, scrambled with this connection's key.
                answered = true;
                if (!SendAll(fd, Encoded(codec, m_packets))) {
                    return;
                }
            }
        }
        // Moves the undecoded start of a packet to the front, where the next recv continues it:
        // with 100 bytes held and 80 used, 20 stay.
        std::copy(in + at, in + have, in);
        have -= at;
        if (have == sizeof in) {
            return;
        }
    }
}

double CReplayPeer::RawReceiveSeconds() const {
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(Port()));
    const char request = 1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 ||
        send(fd, &request, 1, MSG_NOSIGNAL) != 1) {
        close(fd);
        return 0;
    }
    std::vector<BYTE> buffer(65536);
    std::size_t received = 0;
    while (received < m_wireBytes) {
        const ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
        if (n <= 0) {
            close(fd);
            return 0;
        }
        received += static_cast<std::size_t>(n);
    }
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    close(fd);
    // The nanosecond difference may be negative and still adds up: from 1.9 s to 2.1 s is 1 - 0.8
    // = 0.2 s.
    return static_cast<double>(end.tv_sec - start.tv_sec) +
           static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-9;
}
