#pragma once
// The echo peers of the end-to-end benchmark, each on its own thread on a loopback port: one speaks
// the link from the server's side and sends every packet back; the other sends raw bytes back.

#include "bench/link/LoopbackPeer.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

class EchoPeer {
public:
    enum Kind { LINK, RAW };
    explicit EchoPeer(Kind kind);
    int Port() const { return m_peer.Port(); }
    // Link peer: its own processor time a packet in decoding the packet and encoding the echo, the
    // server's share of a round trip and none of the client's.
    double CodecUsPerPacket() const;
    // Seconds for `rounds` round trips of `size` bytes through a raw peer, on a plain socket.
    double RoundTripSeconds(std::size_t size, std::int64_t rounds) const;
    // Seconds for `packets` packets of `size` bytes streamed through a raw peer with at most
    // `inFlight` of them sent and not yet back.
    double StreamSeconds(std::size_t size, std::int64_t packets, int inFlight) const;

private:
    int ConnectRaw() const;
    void EchoLink(int fd);
    void EchoRaw(int fd);

    std::atomic<std::int64_t> m_codecNs{0};
    std::atomic<long> m_codecPackets{0};
    bench::LoopbackPeer m_peer; // last: its thread starts when everything above is set
};
