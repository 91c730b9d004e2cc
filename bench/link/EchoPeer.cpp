/*
 * Echoes what a loopback client sends, as raw bytes or packet by packet through the link codec,
 * and times raw echoes from the client's side. The peer's thread runs one echo loop per connection
 * until the client closes or a step fails; the link loop adds its codec time to two atomic
 * counters that other threads can read. The timing methods open a plain socket of their own and
 * need a peer made as RAW.
 */
#include "bench/link/EchoPeer.h"

#include "lobby/core/link/LinkCodec.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <ctime>
#include <vector>

namespace {

// Processor time of the calling thread.
std::int64_t ThreadNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

// The callback runs on the peer's thread. m_peer is destroyed first and joins that thread, which
// may be waiting in recv on an open connection, so the client must close before this object goes.
EchoPeer::EchoPeer(Kind kind)
    : m_peer([this, kind](int fd) {
          if (kind == LINK) {
              EchoLink(fd);
          } else {
              EchoRaw(fd);
          }
      }) {}

double EchoPeer::CodecUsPerPacket() const {
    const long packets = m_codecPackets.load();
    return packets > 0 ? static_cast<double>(m_codecNs.load()) / 1000.0 / static_cast<double>(packets) : 0;
}

void EchoPeer::EchoRaw(int fd) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0 || send(fd, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL) != n) {
            return;
        }
    }
}

void EchoPeer::EchoLink(int fd) {
    CLinkCodec codec(CLinkCodec::ROLE_SERVER);
    std::vector<BYTE> in(65536);
    std::size_t have = 0;
    BYTE body[LINK_BODY_LIMIT];
    BYTE wire[LINK_WIRE_LIMIT];
    std::vector<BYTE> out;
    for (;;) {
        const ssize_t n = recv(fd, in.data() + have, in.size() - have, 0);
        if (n <= 0) {
            return;
        }
        have += static_cast<std::size_t>(n);
        const std::int64_t started = ThreadNs();
        long packets = 0;
        std::size_t at = 0;
        out.clear();
        for (;;) {
            std::size_t used = 0;
            std::size_t size = 0;
            const auto result = codec.Decode(in.data() + at, have - at, &used, body, &size);
            if (result == CLinkCodec::DECODE_NEED_MORE) {
                break;
            }
            // Any other result ends the connection, and echoes already gathered from this batch
            // are not sent.
            if (result != CLinkCodec::DECODE_PACKET) {
                return;
            }
            at += used;
            const std::size_t w = codec.Encode(body, size, wire, 0);
            out.insert(out.end(), wire, wire + w);
            ++packets;
        }
        // Moves the unfinished packet to the front, where the next recv appends to it: with have
        // 1000 and at 900, 100 bytes move and have becomes 100.
        std::copy(in.begin() + static_cast<std::ptrdiff_t>(at),
                  in.begin() + static_cast<std::ptrdiff_t>(have), in.begin());
        have -= at;
        // Added before the send, so a client that has its echo finds that packet counted.
        m_codecNs += ThreadNs() - started;
        m_codecPackets += packets;
        if (!out.empty() &&
            send(fd, out.data(), out.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(out.size())) {
            return;
        }
    }
}

int EchoPeer::ConnectRaw() const {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(Port()));
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        close(fd);
        return -1;
    }
    const int one = 1;
    // Without this, Nagle's algorithm could hold back a small packet until earlier data is
    // acknowledged.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    return fd;
}

namespace {

double SecondsSince(const timespec& start) {
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    // The nanosecond part may be negative: from 1.9 s to 3.1 s is 2 - 0.8 = 1.2.
    return static_cast<double>(end.tv_sec - start.tv_sec) +
           static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-9;
}

} // namespace

double EchoPeer::RoundTripSeconds(std::size_t size, std::int64_t rounds) const {
    return StreamSeconds(size, rounds, 1);
}

// Returns 0 when connecting, sending or receiving fails.
double EchoPeer::StreamSeconds(std::size_t size, std::int64_t packets, int inFlight) const {
    const int fd = ConnectRaw();
    if (fd < 0) {
        return 0;
    }
    std::vector<char> data(size, 'r');
    std::vector<char> back(size * static_cast<std::size_t>(inFlight));
    const auto total = static_cast<std::size_t>(packets) * size;
    const std::size_t window = static_cast<std::size_t>(inFlight) * size;
    std::size_t sent = 0;
    std::size_t received = 0;
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (received < total) {
        // sent - received is what is still out. With size 100 and three in flight, 300 sent and 50
        // back gives 350 and waits; at 100 back it gives 300 and sends.
        while (sent < total && sent + size - received <= window) {
            if (send(fd, data.data(), size, MSG_NOSIGNAL) != static_cast<ssize_t>(size)) {
                close(fd);
                return 0;
            }
            sent += size;
        }
        const ssize_t n = recv(fd, back.data(), back.size(), 0);
        if (n <= 0) {
            close(fd);
            return 0;
        }
        received += static_cast<std::size_t>(n);
    }
    const double seconds = SecondsSince(start);
    close(fd);
    return seconds;
}
