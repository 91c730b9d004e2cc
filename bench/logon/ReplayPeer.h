#pragma once
// A log-on server of C++ on a loopback port, on its own thread, that answers every connection's
// first packet with recorded packets, framed and scrambled for that connection in one buffer before
// the first byte goes: the time a client takes to receive them is the client's alone. In raw mode
// it sends the same number of bytes unscrambled to a plain reader: the floor of that time.

#include "bench/link/LoopbackPeer.h"
#include "bench/logon/RecordedLogon.h"

#include <cstddef>
#include <vector>

class CReplayPeer {
public:
    enum Kind { LINK, RAW };
    CReplayPeer(Kind kind, const std::vector<tagRecordedPacket>& packets);

    int Port() const { return m_peer.Port(); }
    // The bytes one connection receives.
    std::size_t WireBytes() const { return m_wireBytes; }
    // Raw mode: seconds from connecting to the last of the bytes read on a plain socket, after a
    // request of one byte; 0 on a failure.
    double RawReceiveSeconds() const;

private:
    void Answer(int fd);

    Kind m_kind;
    const std::vector<tagRecordedPacket>& m_packets;
    std::size_t m_wireBytes = 0;
    bench::LoopbackPeer m_peer; // last: its thread starts when everything above is set
};
