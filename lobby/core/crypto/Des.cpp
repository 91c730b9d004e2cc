/*
 * Pads data to whole 8-byte blocks and enciphers or deciphers it with DES or Triple-DES. Data of
 * free length goes through PadData first, because Transform refuses a length that is not a
 * multiple of 8. Transform makes the round keys once, then loads each block as a 64-bit number,
 * sends it through Crypt one or three times, chains it in CBC mode and stores it. Deciphering
 * leaves the padding in the output, and no state is kept between calls.
 */
#include "lobby/core/crypto/Des.h"

#include <array>
#include <cstring>

namespace {

using RoundKeys = std::array<ULONGLONG, 16>;

// The tables of FIPS 46-3, 1-based bit numbers with bit 1 the most significant.
constexpr BYTE kInitialPermutation[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                                          62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                                          57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                                          61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
// Undoes kInitialPermutation: that table moves bit 58 to place 1, and entry 58 here is 1, which
// moves it back.
constexpr BYTE kFinalPermutation[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                                        38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                                        36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                                        34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};
// Widens 32 bits to 48 by letting neighbouring groups of six share their edge bits: the first
// group is 32, 1 to 5, the second 4 to 9.
constexpr BYTE kExpansion[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                                 12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                                 22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
constexpr BYTE kPermutation[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                   2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
// Bits 8, 16, 24 and so on up to 64 are absent, so the lowest bit of each key byte has no effect
// on the cipher. The first 28 entries form one half of the key, the last 28 the other.
constexpr BYTE kChoice1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
                               35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
                               46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr BYTE kChoice2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                               26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                               51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
// The shifts add up to 28, the width of a key half, so both halves are back at their start after
// the last round.
constexpr BYTE kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
// Each box is four rows of 16 values from 0 to 15, laid out flat; Feistel finds an entry at row *
// 16 + column.
constexpr BYTE kSBoxes[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4, 9,  7,  2, 13, 12, 0,  5,  10, 3,  13, 4,  7, 15, 2,
     8,  14, 12, 0,  1,  10, 6,  9, 11, 5,  0, 14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,
     9,  3,  2,  15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
    {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
     0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
     5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
     9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
     1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
    {4, 11, 2,  14, 15, 0,  8,  13, 3, 12, 9,  7, 5,  10, 6,  1,  13, 0,  11, 7,  4, 9,
     1, 10, 14, 3,  5,  12, 2,  15, 8, 6,  1,  4, 11, 13, 12, 3,  7,  14, 10, 15, 6, 8,
     0, 5,  9,  2,  6,  11, 13, 8,  1, 4,  10, 7, 9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2, 8,  4, 6, 15, 11, 1,  10, 9,  3, 14, 5,  0,  12, 7,  1,  15, 13, 8, 10, 3,
     7,  4, 12, 5, 6, 11, 0,  14, 9,  2,  7, 11, 4,  1,  9,  12, 14, 2,  0,  6, 10, 13,
     15, 3, 5,  8, 2, 1,  14, 7,  4,  10, 8, 13, 15, 12, 9,  0,  3,  5,  6,  11}};

// Takes the bits named by `table` (1-based, from the most significant of `width` bits) into a new
// value, the first named bit becoming the most significant.
template <std::size_t N> ULONGLONG Permute(ULONGLONG value, const BYTE (&table)[N], int width) {
    ULONGLONG out = 0;
    for (BYTE bit : table) {
        // Bit 1 of a 64-bit value is reached by a shift of 63, bit 64 by a shift of 0. A wrong
        // `width` would pick the wrong bits without any error.
        out = out << 1 | ((value >> (width - bit)) & 1);
    }
    return out;
}

// The first byte becomes the most significant, which matches the bit numbering of the tables on
// any processor. StoreBlock writes in the same order.
ULONGLONG LoadBlock(const BYTE* p) {
    ULONGLONG v = 0;
    for (int i = 0; i < 8; ++i) {
        v = v << 8 | p[i];
    }
    return v;
}

void StoreBlock(ULONGLONG v, BYTE* p) {
    for (int i = 7; i >= 0; --i) {
        p[i] = static_cast<BYTE>(v);
        v >>= 8;
    }
}

RoundKeys MakeRoundKeys(const BYTE* key) {
    const ULONGLONG chosen = Permute(LoadBlock(key), kChoice1, 64);
    DWORD c = static_cast<DWORD>(chosen >> 28) & 0x0FFFFFFF;
    DWORD d = static_cast<DWORD>(chosen) & 0x0FFFFFFF;
    RoundKeys keys{};
    for (int round = 0; round < 16; ++round) {
        for (int s = 0; s < kShifts[round]; ++s) {
            // Rotates within 28 bits: the top bit comes back at the bottom and the mask drops what
            // moved past bit 27. For example, 0x8000001 becomes 0x0000003.
            c = ((c << 1) | (c >> 27)) & 0x0FFFFFFF;
            d = ((d << 1) | (d >> 27)) & 0x0FFFFFFF;
        }
        keys[round] = Permute(static_cast<ULONGLONG>(c) << 28 | d, kChoice2, 56);
    }
    return keys;
}

DWORD Feistel(DWORD right, ULONGLONG roundKey) {
    const ULONGLONG mixed = Permute(right, kExpansion, 32) ^ roundKey;
    DWORD out = 0;
    for (int box = 0; box < 8; ++box) {
        // Box 0 takes the top six of the 48 bits with a shift of 42, box 7 the lowest six with a
        // shift of 0.
        const unsigned six = static_cast<unsigned>(mixed >> (42 - 6 * box)) & 0x3F;
        // The two outer bits choose the row and the four inner bits the column. With six = 101101
        // in binary, the row is 3 and the column 6, so box 0 gives entry 54, which is 1.
        const unsigned row = ((six & 0x20) >> 4) | (six & 1);
        const unsigned column = (six >> 1) & 0x0F;
        out = out << 4 | kSBoxes[box][row * 16 + column];
    }
    return static_cast<DWORD>(Permute(out, kPermutation, 32));
}

// Deciphering is the same walk with the round keys taken backwards. It works because each round
// only XORs one half with a value made from the other half, which is carried over unchanged.
ULONGLONG Crypt(ULONGLONG block, const RoundKeys& keys, bool decrypt) {
    const ULONGLONG permuted = Permute(block, kInitialPermutation, 64);
    DWORD left = static_cast<DWORD>(permuted >> 32);
    DWORD right = static_cast<DWORD>(permuted);
    for (int round = 0; round < 16; ++round) {
        const DWORD next = left ^ Feistel(right, keys[decrypt ? 15 - round : round]);
        left = right;
        right = next;
    }
    // The halves are joined in swapped order, right before left. Without this swap, the run with
    // reversed keys would not undo the first.
    return Permute(static_cast<ULONGLONG>(right) << 32 | left, kFinalPermutation, 64);
}

// The initialisation vector of CBC: fixed, since the readers of the parameters use the same one.
constexpr BYTE kChainStart[8] = {0x12, 0x34, 0x56, 0x78, 0x90, 0xAB, 0xCD, 0xEF};

} // namespace

BOOL CDES::PadData(int mode, const BYTE* src, int srcLength, BYTE* dst, int* dstSize) {
    if ((src == nullptr && srcLength > 0) || dst == nullptr || dstSize == nullptr || srcLength < 0) {
        return FALSE;
    }
    const int rest = srcLength % 8;
    // A length of 13 leaves a rest of 5, so the total is 16 and 3 bytes are filled. A length of 16
    // grows to 24 with 8 filled bytes.
    const int total = srcLength - rest + 8;
    if (*dstSize < total) {
        return FALSE;
    }
    *dstSize = total;
    if (srcLength > 0) {
        // The regions may overlap, so data can be padded in its own buffer.
        std::memmove(dst, src, static_cast<std::size_t>(srcLength));
    }
    const int fill = 8 - rest;
    switch (mode) {
    case PAD_ZERO:
        std::memset(dst + srcLength, 0, static_cast<std::size_t>(fill));
        return TRUE;
    case PAD_ISO:
        dst[srcLength] = 0x80;
        std::memset(dst + srcLength + 1, 0, static_cast<std::size_t>(fill - 1));
        return TRUE;
    case PAD_PKCS5:
        // The last byte tells a reader how many bytes to remove: 13 bytes of data end in 03 03 03.
        // That is why full blocks get padding too.
        std::memset(dst + srcLength, fill, static_cast<std::size_t>(fill));
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CDES::Transform(BOOL decrypt, BOOL cbc, const BYTE* input, BYTE* output, int length, const BYTE* key,
                     int keyLength) {
    if (input == nullptr || output == nullptr || key == nullptr || length <= 0 || length % 8 != 0 ||
        keyLength < 8) {
        return FALSE;
    }
    const int keyCount = keyLength >= 24 ? 3 : keyLength / 8;
    const RoundKeys k1 = MakeRoundKeys(key);
    // With two keys the first also serves as the third. With one key, `compose` uses k1 alone.
    const RoundKeys k2 = keyCount >= 2 ? MakeRoundKeys(key + 8) : k1;
    const RoundKeys k3 = keyCount == 3 ? MakeRoundKeys(key + 16) : k1;
    const auto compose = [&](ULONGLONG block) {
        if (keyCount == 1) {
            return Crypt(block, k1, decrypt != FALSE);
        }
        if (decrypt) {
            // Undoes the three steps in reverse order, starting from k3. The middle step runs in
            // the opposite direction to the outer ones, so three equal keys give the same result
            // as single DES.
            return Crypt(Crypt(Crypt(block, k3, true), k2, false), k1, true);
        }
        return Crypt(Crypt(Crypt(block, k1, false), k2, true), k3, false);
    };
    // The chain starts afresh in each call, so a CBC text must be passed whole: the second part of
    // a split text would not be chained to the first.
    ULONGLONG chain = LoadBlock(kChainStart);
    for (int at = 0; at < length; at += 8) {
        const ULONGLONG block = LoadBlock(input + at);
        ULONGLONG result = 0;
        if (!cbc) {
            result = compose(block);
        } else if (decrypt) {
            result = compose(block) ^ chain;
            // The next block needs this one as it was enciphered. It is taken from the loaded
            // copy, since the store below may overwrite the input when both buffers are the same.
            chain = block;
        } else {
            // Mixing in the previous output makes equal input blocks come out different within one
            // text.
            result = compose(block ^ chain);
            chain = result;
        }
        StoreBlock(result, output + at);
    }
    return TRUE;
}
