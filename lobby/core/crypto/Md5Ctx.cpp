/*
 * Computes a digest over input that arrives in pieces of varying length. MD5Update collects bytes
 * in a 64-byte buffer and passes full blocks to Transform, which folds them into four state words.
 * The running bit count also tells how full the buffer is, so both must advance together. MD5Final
 * sends the padding and the length through MD5Update, writes out the state and calls Start for the
 * next digest.
 */
#include "lobby/core/crypto/Md5Ctx.h"

#include <cstring>

namespace {

constexpr DWORD RotateLeft(DWORD x, int n) {
    // Needs n from 1 to 31, since a shift by 32 is undefined; the table below holds 4 to 23.
    return (x << n) | (x >> (32 - n));
}

constexpr int kShifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                             5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                             4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                             6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// T[i] = the integer part of 2^32 * |sin(i + 1)|.
constexpr DWORD kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

} // namespace

MD5_CTX::MD5_CTX() {
    // One 0x80 byte and then zeros serve every padding length, which is 64 at most. Start leaves
    // this array alone.
    std::memset(m_padding, 0, sizeof(m_padding));
    m_padding[0] = 0x80;
    Start();
}

void MD5_CTX::Start() {
    m_count[0] = m_count[1] = 0;
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    std::memset(m_buffer, 0, sizeof(m_buffer));
}

void MD5_CTX::Transform(const BYTE block[64]) {
    DWORD x[16];
    // Words are assembled low byte first, so the result does not depend on the machine's byte
    // order.
    for (int i = 0; i < 16; ++i) {
        x[i] = static_cast<DWORD>(block[4 * i]) | static_cast<DWORD>(block[4 * i + 1]) << 8 |
               static_cast<DWORD>(block[4 * i + 2]) << 16 | static_cast<DWORD>(block[4 * i + 3]) << 24;
    }
    DWORD a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (int i = 0; i < 64; ++i) {
        DWORD f = 0;
        int g = 0;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (b & d) | (c & ~d);
            // The rounds visit the words in different orders: here i = 16 takes word 1 and i = 17
            // takes word 6 (86 % 16).
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        const DWORD next = b + RotateLeft(a + f + kSines[i] + x[g], kShifts[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // Adding to the old state, not replacing it, chains this block to those before it.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void MD5_CTX::MD5Update(const BYTE* input, UINT length) {
    // Bits to bytes, modulo 64: after 70 bytes the count is 560 and the index 6.
    UINT index = (m_count[0] >> 3) & 0x3F;
    const DWORD bits = static_cast<DWORD>(length) << 3;
    m_count[0] += bits;
    // A sum smaller than what was added has wrapped, so it carries into the high word.
    if (m_count[0] < bits) {
        ++m_count[1];
    }
    // These are the three top bits of the length that the shift by 3 pushed out.
    m_count[1] += static_cast<DWORD>(length) >> 29;
    const UINT room = 64 - index;
    UINT at = 0;
    if (length >= room) {
        std::memcpy(m_buffer + index, input, room);
        Transform(m_buffer);
        for (at = room; at + 63 < length; at += 64) {
            Transform(input + at);
        }
        index = 0;
    }
    if (length > at) {
        std::memcpy(m_buffer + index, input + at, length - at);
    }
}

void MD5_CTX::MD5Final(BYTE digest[16]) {
    BYTE bits[8];
    // The count is saved before padding, because MD5Update counts the padding too.
    for (int i = 0; i < 8; ++i) {
        bits[i] = static_cast<BYTE>(m_count[i / 4] >> (8 * (i % 4)));
    }
    const UINT index = (m_count[0] >> 3) & 0x3F;
    // Pads to 56 modulo 64: index 3 needs 53 bytes, index 60 needs 60. The 8 length bytes then
    // complete a block, so nothing stays buffered.
    MD5Update(m_padding, index < 56 ? 56 - index : 120 - index);
    MD5Update(bits, 8);
    for (int i = 0; i < 16; ++i) {
        digest[i] = static_cast<BYTE>(m_state[i / 4] >> (8 * (i % 4)));
    }
    Start();
}
