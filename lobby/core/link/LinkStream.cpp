/*
 * Turns the received byte stream into owner callbacks: the link reads into the free tail, commits
 * the count, then dispatches. Unread bytes lie from m_begin to m_end, and a partial packet waits
 * there for a later read.
 */
#include "lobby/core/link/LinkStream.h"

#include <cstring>

void CLinkStream::Reset() {
    m_codec.Reset();
    m_begin = m_end = 0;
    // A Dispatch still running compares this number and stops before it decodes the new
    // connection's bytes.
    ++m_generation;
}

BYTE* CLinkStream::FreeSpace() {
    if (m_begin > 0) {
        std::memmove(m_buffer, m_buffer + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    return m_buffer + m_end;
}

std::size_t CLinkStream::FreeSize() {
    // Compacting here too makes pointer and size agree whichever call runs first, as when both are
    // arguments of one recv.
    FreeSpace();
    return kBufferSize - m_end;
}

void CLinkStream::Commit(std::size_t size) {
    // Comparing with the room left avoids a sum that could wrap.
    m_end += size < kBufferSize - m_end ? size : kBufferSize - m_end;
}

int CLinkStream::Dispatch(IClientSocketService* owner, ISocketLine* link) {
    const unsigned generation = m_generation;
    // On the stack: an owner's callback may run a nested loop that reads and dispatches more.
    BYTE body[LINK_BODY_LIMIT];
    while (m_generation == generation && m_end > m_begin) {
        std::size_t used = 0;
        std::size_t size = 0;
        const CLinkCodec::Result result =
            m_codec.Decode(m_buffer + m_begin, m_end - m_begin, &used, body, &size);
        switch (result) {
        case CLinkCodec::DECODE_NEED_MORE:
            return 0;
        case CLinkCodec::DECODE_TOO_LARGE:
            return LINK_CLOSE_DATA_TOO_LARGE;
        case CLinkCodec::DECODE_TOO_SHORT:
            return LINK_CLOSE_DATA_TOO_SHORT;
        case CLinkCodec::DECODE_CHECK_ERROR:
            m_begin += used;
            continue;
        case CLinkCodec::DECODE_PACKET:
            // Consumed before the callback, so a nested Dispatch starts at the next packet.
            m_begin += used;
            break;
        }
        if (owner == nullptr) {
            continue;
        }
        if (body[1] < LINK_COMMAND_MIN) {
            owner->OnSocketReadShort(body[1], body + LINK_PACKET_SHORT,
                                     static_cast<WORD>(size - LINK_PACKET_SHORT), link);
        } else if (size >= LINK_PACKET_COMMAND) {
            // Main 100, sub 2, flag 1 and a zero byte give 0x00010264.
            const DWORD command = static_cast<DWORD>(body[1]) | static_cast<DWORD>(body[2]) << 8 |
                                  static_cast<DWORD>(body[3]) << 16 | static_cast<DWORD>(body[4]) << 24;
            owner->OnSocketRead(command, body + LINK_PACKET_COMMAND,
                                static_cast<WORD>(size - LINK_PACKET_COMMAND), link);
        }
    }
    return 0;
}
