#include "lobby/core/link/LinkScrambler.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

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

// The substitution with the key mask's byte of each place in a word already applied: the mask is
// then off the key chain.
std::array<std::array<BYTE, 256>, 4> MaskedSubst() {
    std::array<std::array<BYTE, 256>, 4> tables{};
    for (int place = 0; place < 4; ++place) {
        for (int i = 0; i < 256; ++i) {
            tables[place][i] =
                static_cast<BYTE>(CLinkScrambler::kSubst[i] ^ (CLinkScrambler::kMaskX >> (8 * place)));
        }
    }
    return tables;
}

const std::array<std::array<BYTE, 256>, 4> kSubstMasked = MaskedSubst();

// The offset each byte of a body meets grows by kStep from byte to byte; unscrambling takes it off
// after the substitution, sixteen bytes at a time where it can. Returns the offset after the body;
// the sum of the plain bytes modulo 256 goes to `sum`.
BYTE TakeOffOffsets(BYTE* body, std::size_t size, BYTE offset, BYTE* sum) {
    std::size_t i = 0;
    unsigned total = 0;
#if defined(__SSE2__)
    if (size >= 16) {
        alignas(16) BYTE start[16];
        for (int k = 0; k < 16; ++k) {
            start[k] = static_cast<BYTE>(offset + k * CLinkScrambler::kStep);
        }
        __m128i offsets = _mm_load_si128(reinterpret_cast<const __m128i*>(start));
        const __m128i advance = _mm_set1_epi8(static_cast<char>(16 * CLinkScrambler::kStep));
        __m128i sums = _mm_setzero_si128();
        for (; i + 16 <= size; i += 16) {
            auto* p = reinterpret_cast<__m128i*>(body + i);
            const __m128i out = _mm_sub_epi8(_mm_loadu_si128(p), offsets);
            _mm_storeu_si128(p, out);
            sums = _mm_add_epi64(sums, _mm_sad_epu8(out, _mm_setzero_si128()));
            offsets = _mm_add_epi8(offsets, advance);
        }
        total = static_cast<unsigned>(_mm_cvtsi128_si32(sums)) +
                static_cast<unsigned>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
        offset = static_cast<BYTE>(offset + i * CLinkScrambler::kStep);
    }
#endif
    for (; i < size; ++i) {
        body[i] = static_cast<BYTE>(body[i] - offset);
        total += body[i];
        offset = static_cast<BYTE>(offset + CLinkScrambler::kStep);
    }
    *sum = static_cast<BYTE>(total);
    return offset;
}

} // namespace

void CLinkScrambler::Reset() {
    m_sendKey = m_recvKey = kPlaceholderKey;
    m_sendOffset = m_recvOffset = 0;
}

void CLinkScrambler::SetKey(DWORD key) {
    m_sendKey = m_recvKey = key;
}

// Scrambling walks the body once, a word at a time: the byte substitution of a word and its place
// in the key chain together, so that the chain's latency hides behind the table lookups. The chain
// is two chains of 16 bits, one a half of the word, since the key's halves each follow only the same
// half of the word before: each step a multiply, an add, a shift and an XOR, with the mask folded
// into the substituted halves ahead of the chain.

namespace {

// F of a 16-bit value in 32-bit arithmetic: the result has 16 bits, so it needs no masking before it
// enters the next step.
constexpr DWORD MixStep(DWORD v) {
    return (v * CLinkScrambler::kMulA + CLinkScrambler::kAddB) >> 16;
}

} // namespace

void CLinkScrambler::Scramble(BYTE* body, std::size_t size) {
    BYTE offset = m_sendOffset;
    const auto substituted = [&offset](BYTE b) {
        const BYTE out = kSubst[static_cast<BYTE>(b + offset)];
        offset = static_cast<BYTE>(offset + kStep);
        return out;
    };
    // A byte at `place` in its word, substituted and masked.
    const auto masked = [&offset](BYTE b, int place) {
        const BYTE out = kSubstMasked[static_cast<std::size_t>(place)][static_cast<BYTE>(b + offset)];
        offset = static_cast<BYTE>(offset + kStep);
        return out;
    };
    constexpr DWORD kMaskLo = kMaskX & 0xFFFF;
    constexpr DWORD kMaskHi = kMaskX >> 16;
    // The key is (mixHi ^ kMaskHi) << 16 | (mixLo ^ kMaskLo).
    DWORD mixLo = (m_sendKey & 0xFFFF) ^ kMaskLo;
    DWORD mixHi = (m_sendKey >> 16) ^ kMaskHi;
    const std::size_t whole = size & ~std::size_t{3};
    for (std::size_t at = 0; at < whole; at += 4) {
        BYTE* p = body + at;
        const DWORD lo = static_cast<DWORD>(masked(p[0], 0)) | static_cast<DWORD>(masked(p[1], 1)) << 8;
        const DWORD hi = static_cast<DWORD>(masked(p[2], 2)) | static_cast<DWORD>(masked(p[3], 3)) << 8;
        const DWORD wordLo = lo ^ mixLo;
        const DWORD wordHi = hi ^ mixHi;
        StoreWord(wordHi << 16 | wordLo, p);
        mixLo = MixStep(wordLo);
        mixHi = MixStep(wordHi);
    }
    DWORD key = (mixHi ^ kMaskHi) << 16 | (mixLo ^ kMaskLo);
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

#if defined(__SSE2__)
namespace {

// F on each of the eight 16-bit lanes: the multiply by A split into its 16-bit halves, the carry of
// the low half's add of B taken into the high half.
__m128i MixLanes(__m128i v) {
    const __m128i aLo = _mm_set1_epi16(static_cast<short>(CLinkScrambler::kMulA & 0xFFFF));
    const __m128i aHi = _mm_set1_epi16(static_cast<short>(CLinkScrambler::kMulA >> 16));
    const __m128i bLo = _mm_set1_epi16(static_cast<short>(CLinkScrambler::kAddB & 0xFFFF));
    const __m128i bHi = _mm_set1_epi16(static_cast<short>(CLinkScrambler::kAddB >> 16));
    const __m128i sign = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i low = _mm_mullo_epi16(v, aLo);
    const __m128i high = _mm_add_epi16(_mm_mulhi_epu16(v, aLo), _mm_mullo_epi16(v, aHi));
    const __m128i sumLow = _mm_add_epi16(low, bLo);
    // All ones where the low add wrapped (low > sumLow unsigned): subtracting it adds the carry.
    const __m128i carry = _mm_cmpgt_epi16(_mm_xor_si128(low, sign), _mm_xor_si128(sumLow, sign));
    return _mm_sub_epi16(_mm_add_epi16(high, bHi), carry);
}

// Unmasks the first `size` bytes (a multiple of 16), four words at a time: the key of a word is N
// of the word before it as received, so the keys of four words come from one step on the words
// shifted by one. Returns the key of the word after them.
DWORD UnmaskWords(BYTE* body, std::size_t size, DWORD key) {
    const __m128i mask = _mm_set1_epi32(static_cast<int>(CLinkScrambler::kMaskX));
    __m128i carried = _mm_cvtsi32_si128(static_cast<int>(key));
    for (std::size_t at = 0; at < size; at += 16) {
        auto* p = reinterpret_cast<__m128i*>(body + at);
        const __m128i words = _mm_loadu_si128(p);
        const __m128i next = _mm_xor_si128(MixLanes(words), mask);
        const __m128i keys = _mm_or_si128(_mm_slli_si128(next, 4), carried);
        _mm_storeu_si128(p, _mm_xor_si128(words, keys));
        carried = _mm_srli_si128(next, 12);
    }
    return static_cast<DWORD>(_mm_cvtsi128_si32(carried));
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LINK_SCRAMBLER_AVX2 1
// The bytes substituted back 32 at a time: the table as 16 rows of 16, each row looked up by the low
// nibble for the bytes whose high nibble is the row's (the others' indexes saturate past 0x7F, which
// the byte shuffle turns into 0). Returns the bytes done, a multiple of 32.
[[gnu::target("avx2")]] std::size_t SubstituteBackAvx2(BYTE* body, std::size_t size) {
    __m256i rows[16];
    for (int row = 0; row < 16; ++row) {
        rows[row] = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSubstInverse.data() + 16 * row)));
    }
    const __m256i saturate = _mm256_set1_epi8(0x70);
    const __m256i nextRow = _mm256_set1_epi8(0x10);
    std::size_t at = 0;
    for (; at + 32 <= size; at += 32) {
        auto* p = reinterpret_cast<__m256i*>(body + at);
        __m256i index = _mm256_loadu_si256(p);
        __m256i out = _mm256_setzero_si256();
        for (int row = 0; row < 16; ++row) {
            // index holds byte - 16 * row: below 16 for this row's bytes only.
            out = _mm256_or_si256(out, _mm256_shuffle_epi8(rows[row], _mm256_adds_epu8(index, saturate)));
            index = _mm256_sub_epi8(index, nextRow);
        }
        _mm256_storeu_si256(p, out);
    }
    return at;
}
#endif

// The bytes substituted back eight at a time, each group built in a register and stored whole.
void SubstituteBack(BYTE* body, std::size_t size) {
    std::size_t done = 0;
#if defined(LINK_SCRAMBLER_AVX2)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        done = SubstituteBackAvx2(body, size);
    }
#endif
    for (std::size_t at = done; at + 8 <= size; at += 8) {
        std::uint64_t in = 0;
        std::memcpy(&in, body + at, sizeof in);
        const auto back = [in](int k) {
            return static_cast<std::uint64_t>(kSubstInverse[(in >> k) & 0xFF]) << k;
        };
        const std::uint64_t out =
            back(0) | back(8) | back(16) | back(24) | back(32) | back(40) | back(48) | back(56);
        std::memcpy(body + at, &out, sizeof out);
    }
}

} // namespace
#endif

bool CLinkScrambler::Unscramble(BYTE* body, std::size_t size) {
    // The key of each word follows the word as received, not the plain text, so the words come
    // apart without waiting for each other: the words are unmasked (sixteen bytes at a time where
    // they can), their bytes substituted back, and the offsets taken off the whole body afterwards.
    DWORD key = m_recvKey;
    const std::size_t whole = size & ~std::size_t{3};
    std::size_t at = 0;
#if defined(__SSE2__)
    at = whole & ~std::size_t{15};
    key = UnmaskWords(body, at, key);
    SubstituteBack(body, at);
#endif
    for (; at < whole; at += 4) {
        const DWORD word = LoadWord(body + at);
        const DWORD plain = word ^ key;
        key = NextKey(word);
        StoreWord(static_cast<DWORD>(kSubstInverse[plain & 0xFF]) |
                      static_cast<DWORD>(kSubstInverse[(plain >> 8) & 0xFF]) << 8 |
                      static_cast<DWORD>(kSubstInverse[(plain >> 16) & 0xFF]) << 16 |
                      static_cast<DWORD>(kSubstInverse[plain >> 24]) << 24,
                  body + at);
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
            body[i] = kSubstInverse[last[i - whole]];
        }
    }
    BYTE sum = 0;
    m_recvOffset = TakeOffOffsets(body, size, m_recvOffset, &sum);
    m_recvKey = key;
    return sum == 0;
}
