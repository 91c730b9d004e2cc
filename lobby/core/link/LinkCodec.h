#pragma once
// One end of one link connection as pure code: framing, check byte, scrambling and the key of the
// first packet. The client's first packet carries the connection key; the server takes it out.

#include "lobby/core/link/LinkProtocol.h"
#include "lobby/core/link/LinkScrambler.h"

class CLinkCodec {
public:
    enum Role { ROLE_CLIENT, ROLE_SERVER };
    enum Result {
        DECODE_NEED_MORE,   // no whole packet yet
        DECODE_PACKET,      // a packet, taken out
        DECODE_CHECK_ERROR, // a packet that failed its check, taken out; the state moved past it
        DECODE_TOO_LARGE,   // a header announcing more than LINK_BODY_LIMIT; nothing taken
        DECODE_TOO_SHORT,   // a body too short to hold its check byte and command; nothing taken
    };

    explicit CLinkCodec(Role role) : m_role(role) { Reset(); }

    // A new connection.
    void Reset();

    // Whether the next packet sent is the connection's first (a client's then carries the key).
    bool IsFirstSend() const { return m_sent == 0; }

    // Frames and scrambles a plain body into `wire` (LINK_WIRE_LIMIT bytes), the check byte (body[0])
    // set here. `seed` makes the key when this is a client's first packet. Returns the bytes to send,
    // 0 for a body under 2 bytes or over the limit (with a first packet's key bytes).
    std::size_t Encode(const BYTE* body, std::size_t size, BYTE* wire, WORD seed);
    std::size_t EncodeCommand(BYTE main, BYTE sub, BYTE flag, const void* payload, std::size_t size,
                              BYTE* wire, WORD seed);
    std::size_t EncodeShort(BYTE command, const void* payload, std::size_t size, BYTE* wire, WORD seed);

    // Takes the first packet out of `data`: `*used` the bytes it took, the plain body into `body`
    // (LINK_BODY_LIMIT bytes) and its size into `*bodySize`.
    Result Decode(const BYTE* data, std::size_t size, std::size_t* used, BYTE* body, std::size_t* bodySize);

    int PacketsSent() const { return m_sent; }
    int PacketsReceived() const { return m_received; }
    const CLinkScrambler& Scrambler() const { return m_scrambler; }

private:
    // Scrambles the plain body at wire + 3 and writes its header; returns the wire size.
    std::size_t Seal(BYTE* wire, std::size_t size, WORD seed);

    Role m_role;
    CLinkScrambler m_scrambler;
    int m_sent = 0;
    int m_received = 0;
};
