#include "lobby/core/link/LinkScrambler.h"

#include <array>
#include <cstring>

namespace {

DWORD LoadWord(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}

void StoreWord(DWORD w, BYTE* p) {
    p[0] = static_cast<BYTE>(w);
    p[1] = static_cast<BYTE>(w >> 8);
    p[2] = static_cast<BYTE>(w >> 16);
    p[3] = static_cast<BYTE>(w >> 24);
}

} // namespace

// A permutation of the bytes, chosen once (docs/link-protocol.md); the servers hold the same.
const BYTE CLinkScrambler::kSubst[256] = {
    0x3E, 0x33, 0x7F, 0xD8, 0xE3, 0xD2, 0xE5, 0xB7, 0x9C, 0xA6, 0xFE, 0x6E, 0x9E, 0x77, 0x2B, 0x60,
    0x53, 0x0D, 0x8B, 0x91, 0x11, 0xB0, 0x5F, 0xB1, 0x73, 0x1F, 0x07, 0xBE, 0x96, 0x5E, 0xE0, 0x2E,
    0xF6, 0xA9, 0x06, 0x9B, 0x1D, 0xCF, 0x4B, 0x8A, 0x67, 0x24, 0x82, 0xA5, 0x81, 0x04, 0xF2, 0xEA,
    0xAC, 0x75, 0xD5, 0x97, 0xC6, 0x6A, 0xC8, 0xBD, 0x4A, 0x02, 0x4F, 0x9A, 0xBF, 0x80, 0x36, 0x18,
    0xC2, 0x51, 0x40, 0x79, 0xDA, 0x27, 0x30, 0x6D, 0x28, 0x56, 0xFD, 0xE4, 0xDE, 0x66, 0x9F, 0x64,
    0x5A, 0x09, 0x2A, 0xD0, 0xB9, 0xAD, 0xAA, 0xC3, 0xE7, 0x55, 0xFC, 0x6C, 0x00, 0x32, 0xD6, 0xE2,
    0x3A, 0xF4, 0x05, 0xBA, 0xEF, 0xD3, 0xE8, 0xD9, 0x7A, 0xAF, 0x99, 0xC5, 0x39, 0x2D, 0xFB, 0xDC,
    0xEE, 0x3D, 0xA3, 0xCA, 0x35, 0xA0, 0x8F, 0x61, 0x46, 0xD1, 0x4D, 0x13, 0xB8, 0x20, 0x03, 0x58,
    0xB4, 0x62, 0x15, 0x19, 0xB3, 0x57, 0xCD, 0x29, 0x78, 0xE9, 0x37, 0x9D, 0x0C, 0x94, 0x01, 0x65,
    0xA1, 0x1A, 0xF7, 0x5C, 0xBC, 0xC9, 0x85, 0x23, 0x49, 0x0A, 0x74, 0xED, 0x4E, 0x34, 0x5B, 0xF1,
    0x70, 0x2C, 0x47, 0x52, 0x84, 0x98, 0x68, 0xD4, 0x21, 0xDF, 0x08, 0xE1, 0x4C, 0x7D, 0xC7, 0x43,
    0x0E, 0x45, 0x59, 0xAB, 0xDB, 0x12, 0xCC, 0xDD, 0xA8, 0x1C, 0xBB, 0x7E, 0x6F, 0x14, 0x50, 0x2F,
    0xE6, 0xA4, 0x38, 0xF5, 0x3C, 0x8E, 0x6B, 0x16, 0x5D, 0x71, 0x93, 0x25, 0xAE, 0x63, 0x76, 0xB5,
    0x41, 0x31, 0x92, 0xB2, 0x0F, 0xFA, 0xF0, 0xEB, 0xF3, 0xF8, 0x72, 0x26, 0x90, 0x7B, 0xCB, 0x69,
    0xC0, 0xCE, 0x95, 0x87, 0xA7, 0x1B, 0xC4, 0x8D, 0xFF, 0x3F, 0x0B, 0x48, 0x89, 0x17, 0x42, 0x8C,
    0x10, 0xD7, 0x3B, 0xC1, 0x22, 0xEC, 0xF9, 0x88, 0x54, 0xA2, 0x86, 0x83, 0x44, 0x7C, 0x1E, 0xB6,
};

namespace {

std::array<BYTE, 256> Invert(const BYTE (&table)[256]) {
    std::array<BYTE, 256> inverse{};
    for (int i = 0; i < 256; ++i) {
        inverse[table[i]] = static_cast<BYTE>(i);
    }
    return inverse;
}

const std::array<BYTE, 256> kSubstInverse = Invert(CLinkScrambler::kSubst);

} // namespace

void CLinkScrambler::Reset() {
    m_sendKey = m_recvKey = kPlaceholderKey;
    m_sendOffset = m_recvOffset = 0;
}

void CLinkScrambler::SetKey(DWORD key) {
    m_sendKey = m_recvKey = key;
}

// Both directions walk the body once, a word at a time: the byte substitution of a word and its
// place in the key chain together, so that the chain's latency hides behind the table lookups.

void CLinkScrambler::Scramble(BYTE* body, std::size_t size) {
    BYTE offset = m_sendOffset;
    DWORD key = m_sendKey;
    const auto substituted = [&offset](BYTE b) {
        const BYTE out = kSubst[static_cast<BYTE>(b + offset)];
        offset = static_cast<BYTE>(offset + kStep);
        return out;
    };
    const std::size_t whole = size & ~std::size_t{3};
    for (std::size_t at = 0; at < whole; at += 4) {
        BYTE* p = body + at;
        const DWORD plain = static_cast<DWORD>(substituted(p[0])) | static_cast<DWORD>(substituted(p[1])) << 8 |
                            static_cast<DWORD>(substituted(p[2])) << 16 | static_cast<DWORD>(substituted(p[3])) << 24;
        const DWORD word = plain ^ key;
        StoreWord(word, p);
        key = NextKey(word);
    }
    if (whole < size) {
        // The last word is padded with zeros that are never sent.
        BYTE last[4] = {};
        for (std::size_t i = whole; i < size; ++i) {
            last[i - whole] = substituted(body[i]);
        }
        const DWORD word = LoadWord(last) ^ key;
        StoreWord(word, last);
        std::memcpy(body + whole, last, size - whole);
        key = NextKey(word);
    }
    m_sendOffset = offset;
    m_sendKey = key;
}

bool CLinkScrambler::Unscramble(BYTE* body, std::size_t size) {
    DWORD key = m_recvKey;
    BYTE offset = m_recvOffset;
    BYTE sum = 0;
    const auto restored = [&offset, &sum](BYTE b) {
        const BYTE out = static_cast<BYTE>(kSubstInverse[b] - offset);
        sum = static_cast<BYTE>(sum + out);
        offset = static_cast<BYTE>(offset + kStep);
        return out;
    };
    const std::size_t whole = size & ~std::size_t{3};
    for (std::size_t at = 0; at < whole; at += 4) {
        BYTE* p = body + at;
        const DWORD word = LoadWord(p);
        const DWORD plain = word ^ key;
        key = NextKey(word);
        p[0] = restored(static_cast<BYTE>(plain));
        p[1] = restored(static_cast<BYTE>(plain >> 8));
        p[2] = restored(static_cast<BYTE>(plain >> 16));
        p[3] = restored(static_cast<BYTE>(plain >> 24));
    }
    if (whole < size) {
        // The bytes the sender did not send are its zeros XORed with the key: the key's own bytes.
        BYTE last[4];
        StoreWord(key, last);
        std::memcpy(last, body + whole, size - whole);
        const DWORD word = LoadWord(last);
        StoreWord(word ^ key, last);
        key = NextKey(word);
        for (std::size_t i = whole; i < size; ++i) {
            body[i] = restored(last[i - whole]);
        }
    }
    m_recvKey = key;
    m_recvOffset = offset;
    return sum == 0;
}
