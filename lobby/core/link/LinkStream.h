#pragma once
// The receiving side of a link connection: the receive buffer, the codec, and the loop that hands
// each whole packet to the owner. Pure code: the link reads the socket into it.

#include "lobby/core/link/LinkCodec.h"
#include "lobby/core/link/LinkInterfaces.h"

class CLinkStream {
public:
    static constexpr std::size_t kBufferSize = 65536;

    explicit CLinkStream(CLinkCodec::Role role) : m_codec(role) {}

    // A new connection (or none): the codec starts afresh and the buffer empties. A dispatch running
    // in an owner's callback stops when it returns.
    void Reset();

    CLinkCodec& Codec() { return m_codec; }

    // The free room at the end of the buffer, to read into, and the count of bytes read into it.
    BYTE* FreeSpace();
    std::size_t FreeSize();
    void Commit(std::size_t size);
    std::size_t Buffered() const { return m_end - m_begin; }

    // Hands every whole packet in the buffer to the owner, in order. A packet that fails its check or
    // a command packet too short to hold its ids is dropped. Returns 0, or the close reason
    // (LINK_CLOSE_DATA_TOO_LARGE, LINK_CLOSE_DATA_TOO_SHORT) for a stream that cannot go on; stops
    // early when the owner reset the stream in a callback (it closed the link).
    int Dispatch(IClientSocketService* owner, ISocketLine* link);

private:
    CLinkCodec m_codec;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    unsigned m_generation = 0;
    BYTE m_buffer[kBufferSize];
};
