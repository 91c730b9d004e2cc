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

EchoPeer::EchoPeer(Kind kind) : m_kind(kind) {
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(a);
    bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    listen(m_listener, 8);
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &size);
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

EchoPeer::~EchoPeer() {
    m_stop = true;
    shutdown(m_listener, SHUT_RDWR);
    m_thread.join();
    close(m_listener);
}

void EchoPeer::Serve() {
    while (!m_stop) {
        const int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            return;
        }
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        if (m_kind == LINK) {
            EchoLink(fd);
        } else {
            EchoRaw(fd);
        }
        close(fd);
    }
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
        std::size_t at = 0;
        out.clear();
        for (;;) {
            std::size_t used = 0;
            std::size_t size = 0;
            const auto result = codec.Decode(in.data() + at, have - at, &used, body, &size);
            if (result == CLinkCodec::DECODE_NEED_MORE) {
                break;
            }
            if (result != CLinkCodec::DECODE_PACKET) {
                return;
            }
            at += used;
            const std::size_t w = codec.Encode(body, size, wire, 0);
            out.insert(out.end(), wire, wire + w);
        }
        std::copy(in.begin() + static_cast<std::ptrdiff_t>(at),
                  in.begin() + static_cast<std::ptrdiff_t>(have), in.begin());
        have -= at;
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
    a.sin_port = htons(static_cast<uint16_t>(m_port));
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        close(fd);
        return -1;
    }
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    return fd;
}

namespace {

double SecondsSince(const timespec& start) {
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    return static_cast<double>(end.tv_sec - start.tv_sec) + static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-9;
}

} // namespace

double EchoPeer::RoundTripSeconds(std::size_t size, std::int64_t rounds) const {
    return StreamSeconds(size, rounds, 1);
}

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
