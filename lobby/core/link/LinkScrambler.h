#pragma once
// The scrambling of the link's bodies: a byte substitution with a moving offset, then a rolling
// 32-bit XOR whose key follows the scrambled words. One object holds both directions of one
// connection. The constants are shared with the servers and written down in docs/link-protocol.md.

#include "platform/base/Types.h"

class CLinkScrambler {
public:
    static constexpr BYTE kStep = 0x3D;
    static constexpr DWORD kMulA = 0x41C64E6D;
    static constexpr DWORD kAddB = 0x6F4A3039;
    static constexpr DWORD kMaskX = 0x5AC3E917;
    static constexpr DWORD kPlaceholderKey = 0x2D9B4C71; // both keys before a connection's first packet
    // Where a connection's first body carries the key, low byte first: positions in the body as sent.
    static constexpr std::size_t kKeySlots[4] = {1, 2, 4, 5};
    static const BYTE kSubst[256];

    // F: the high half of v * A + B in 32-bit arithmetic.
    static constexpr WORD Mix(WORD v) {
        return static_cast<WORD>((static_cast<DWORD>(v) * kMulA + kAddB) >> 16);
    }
    // N: the key that follows the scrambled word w.
    static constexpr DWORD NextKey(DWORD w) {
        return (static_cast<DWORD>(Mix(static_cast<WORD>(w >> 16))) << 16 | Mix(static_cast<WORD>(w))) ^
               kMaskX;
    }
    // K0 of a connection from its seed.
    static constexpr DWORD InitialKey(WORD seed) {
        return (static_cast<DWORD>(Mix(0)) << 16 | Mix(seed)) ^ kMaskX;
    }

    CLinkScrambler() { Reset(); }

    // A new connection: both keys the placeholder, both offsets 0.
    void Reset();
    // The connection's key becomes the key of both directions.
    void SetKey(DWORD key);

    void Scramble(BYTE* body, std::size_t size);
    // Returns whether the plain body sums to 0 modulo 256. The state moves past the body either way.
    bool Unscramble(BYTE* body, std::size_t size);

    DWORD SendKey() const { return m_sendKey; }
    DWORD RecvKey() const { return m_recvKey; }
    BYTE SendOffset() const { return m_sendOffset; }
    BYTE RecvOffset() const { return m_recvOffset; }

private:
    DWORD m_sendKey;
    DWORD m_recvKey;
    BYTE m_sendOffset;
    BYTE m_recvOffset;
};
