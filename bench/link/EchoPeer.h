#pragma once
// The echo peers of the end-to-end benchmark, each on its own thread on a loopback port: one speaks
// the link from the server's side and sends every packet back; the other sends raw bytes back.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

class EchoPeer {
public:
    enum Kind { LINK, RAW };
    explicit EchoPeer(Kind kind);
    ~EchoPeer();
    int Port() const { return m_port; }
    // Seconds for `rounds` round trips of `size` bytes through a raw peer, on a plain socket.
    double RoundTripSeconds(std::size_t size, std::int64_t rounds) const;
    // Seconds for `packets` packets of `size` bytes streamed through a raw peer with at most
    // `inFlight` of them sent and not yet back.
    double StreamSeconds(std::size_t size, std::int64_t packets, int inFlight) const;

private:
    int ConnectRaw() const;
    void Serve();
    void EchoLink(int fd);
    void EchoRaw(int fd);

    Kind m_kind;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
