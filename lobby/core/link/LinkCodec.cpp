/*
 * Turns plain bodies into framed, scrambled packets and back for one end of a connection. The
 * encoders check the size and lay the body out in the wire buffer, then share one sealing step
 * that adds the check byte, scrambles, inserts the key where due and writes the header. Decoding
 * runs the reverse order on a received buffer. The packet counters decide whether a key is
 * carried, and the scrambler keeps its state between packets, so each direction has to be
 * processed in order.
 */
#include "lobby/core/link/LinkCodec.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The bytes' sum taken eight at a time: each byte added into one of four 16-bit lanes, folded
// before a lane could carry into the next (128 words add at most 128 * 510 to a lane).
unsigned ByteSum(const BYTE* bytes, std::size_t size) {
    constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FFull;
    constexpr std::size_t kWordsPerFold = 128;
    unsigned sum = 0;
    std::size_t at = 0;
    while (size - at >= 8) {
        const std::size_t words = std::min((size - at) / 8, kWordsPerFold);
        std::uint64_t lanes = 0;
        for (std::size_t w = 0; w < words; ++w, at += 8) {
            std::uint64_t word = 0;
            // Copied rather than read through a cast, because the address need not be aligned for
            // eight bytes.
            std::memcpy(&word, bytes + at, sizeof(word));
            lanes += (word & kEvenBytes) + ((word >> 8) & kEvenBytes);
        }
        sum += static_cast<unsigned>((lanes & 0xFFFF) + (lanes >> 16 & 0xFFFF) + (lanes >> 32 & 0xFFFF) +
                                     (lanes >> 48));
    }
    for (; at < size; ++at) {
        sum += bytes[at];
    }
    return sum;
}

BYTE CheckByte(const BYTE* rest, std::size_t size) {
    // Makes the whole body sum to 0 modulo 256: a rest summing to 0x1F0 gets check byte 0x10.
    return static_cast<BYTE>(0 - ByteSum(rest, size));
}

} // namespace

void CLinkCodec::Reset() {
    m_scrambler.Reset();
    m_sent = 0;
    m_received = 0;
}

// Works in place: the caller has filled the body from index 1 and checked its size, including room
// for the key bytes.
std::size_t CLinkCodec::Seal(BYTE* wire, std::size_t size, WORD seed) {
    BYTE* body = wire + sizeof(tagLinkHead);
    body[0] = CheckByte(body + 1, size - 1);
    const bool carriesKey = m_role == ROLE_CLIENT && m_sent == 0;
    DWORD key = 0;
    if (carriesKey) {
        // The substitution does not read the key, so the new key can be in place before it runs.
        key = CLinkScrambler::InitialKey(seed);
        m_scrambler.SetKey(key);
    }
    m_scrambler.Scramble(body, size);
    if (carriesKey) {
        for (std::size_t i = 0; i < LINK_KEY_BYTES; ++i) {
            const std::size_t slot = CLinkScrambler::kKeySlots[i];
            // The key goes in after scrambling, so it travels unscrambled and outside the check
            // byte. Each insertion shifts the tail up by one, so the wire buffer must have room
            // beyond the plain size.
            std::memmove(body + slot + 1, body + slot, size - slot);
            body[slot] = static_cast<BYTE>(key >> (8 * i));
            ++size;
        }
    }
    ++m_sent;
    wire[0] = LINK_HEAD_MARK;
    wire[1] = static_cast<BYTE>(size);
    wire[2] = static_cast<BYTE>(size >> 8);
    return sizeof(tagLinkHead) + size;
}

std::size_t CLinkCodec::Encode(const BYTE* body, std::size_t size, BYTE* wire, WORD seed) {
    const std::size_t keyBytes = m_role == ROLE_CLIENT && m_sent == 0 ? LINK_KEY_BYTES : 0;
    // A refused body leaves the counter and the scrambler untouched, so the next packet can still
    // be the first.
    if (size < LINK_PACKET_SHORT || size + keyBytes > LINK_BODY_LIMIT) {
        return 0;
    }
    std::memcpy(wire + sizeof(tagLinkHead), body, size);
    return Seal(wire, size, seed);
}

std::size_t CLinkCodec::EncodeCommand(BYTE main, BYTE sub, BYTE flag, const void* payload, std::size_t size,
                                      BYTE* wire, WORD seed) {
    const std::size_t keyBytes = m_role == ROLE_CLIENT && m_sent == 0 ? LINK_KEY_BYTES : 0;
    // The key bytes are taken off the limit rather than added to the size, so a huge size cannot
    // wrap past the test.
    if (size > LINK_COMMAND_PAYLOAD_LIMIT - keyBytes) {
        return 0;
    }
    BYTE* body = wire + sizeof(tagLinkHead);
    body[1] = main;
    body[2] = sub;
    body[3] = flag;
    body[4] = 0;
    if (size > 0) {
        std::memcpy(body + LINK_PACKET_COMMAND, payload, size);
    }
    return Seal(wire, LINK_PACKET_COMMAND + size, seed);
}

std::size_t CLinkCodec::EncodeShort(BYTE command, const void* payload, std::size_t size, BYTE* wire,
                                    WORD seed) {
    const std::size_t keyBytes = m_role == ROLE_CLIENT && m_sent == 0 ? LINK_KEY_BYTES : 0;
    if (size > LINK_SHORT_PAYLOAD_LIMIT - keyBytes) {
        return 0;
    }
    BYTE* body = wire + sizeof(tagLinkHead);
    body[1] = command;
    if (size > 0) {
        std::memcpy(body + LINK_PACKET_SHORT, payload, size);
    }
    return Seal(wire, LINK_PACKET_SHORT + size, seed);
}

CLinkCodec::Result CLinkCodec::Decode(const BYTE* data, std::size_t size, std::size_t* used, BYTE* body,
                                      std::size_t* bodySize) {
    *used = 0;
    *bodySize = 0;
    if (size == 0) {
        return DECODE_NEED_MORE;
    }
    std::size_t head = 1;
    // Without the mark, the first byte is itself the length, a one-byte header that Seal does not
    // write but this end accepts.
    std::size_t length = data[0];
    if (data[0] == LINK_HEAD_MARK) {
        if (size < sizeof(tagLinkHead)) {
            return DECODE_NEED_MORE;
        }
        head = sizeof(tagLinkHead);
        // Low byte first: 0x2C 0x01 means 300.
        length = static_cast<std::size_t>(data[1]) | static_cast<std::size_t>(data[2]) << 8;
        if (length > LINK_BODY_LIMIT) {
            return DECODE_TOO_LARGE;
        }
    }
    const bool carriesKey = m_role == ROLE_SERVER && m_received == 0;
    // Tested before waiting for the body, so an impossible length is reported at once.
    if (length < LINK_PACKET_SHORT + (carriesKey ? LINK_KEY_BYTES : 0)) {
        return DECODE_TOO_SHORT;
    }
    if (size - head < length) {
        return DECODE_NEED_MORE;
    }
    *used = head + length;
    ++m_received;
    const BYTE* in = data + head;
    if (carriesKey) {
        // Take the key bytes out of their slots; the other bytes close up in their order.
        DWORD key = 0;
        std::size_t out = 0;
        std::size_t next = 0;
        for (std::size_t i = 0; i < length; ++i) {
            // Slots are positions in the body as received, key bytes included, and are matched in
            // ascending order, undoing Seal's insertions.
            if (next < LINK_KEY_BYTES && i == CLinkScrambler::kKeySlots[next]) {
                key |= static_cast<DWORD>(in[i]) << (8 * next);
                ++next;
            } else {
                body[out++] = in[i];
            }
        }
        length = out;
        m_scrambler.SetKey(key);
    } else {
        std::memcpy(body, in, length);
    }
    *bodySize = length;
    // The key is set and its bytes are gone before this runs. After a failed check the packet
    // still counts as used, so the caller can step over it.
    return m_scrambler.Unscramble(body, length) ? DECODE_PACKET : DECODE_CHECK_ERROR;
}
