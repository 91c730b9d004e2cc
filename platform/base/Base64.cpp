/*
 * Turns bytes into Base64 text and back, three bytes against four characters of six bits each. The
 * encoder breaks lines and pads the last group; the decoder skips breaks that stand before a group
 * and ends a group early at "=". Both write into a buffer the caller must size, with room for the
 * closing NUL, and return the count without it.
 */
#include "platform/base/Base64.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

BYTE ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') {
        return static_cast<BYTE>(c - 'A');
    }
    if (c >= 'a' && c <= 'z') {
        return static_cast<BYTE>(c - 'a' + 26);
    }
    if (c >= '0' && c <= '9') {
        return static_cast<BYTE>(c - '0' + 52);
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    // "=" and characters outside the alphabet become 0 bits, not an error.
    return 0;
}

} // namespace

namespace platform {

int Base64Encode(const BYTE* src, char* dst, int srcLength, int lineLength) {
    int written = 0;
    int linePosition = 0;
    int at = 0;
    for (; srcLength - at >= 3; at += 3) {
        // Three bytes make 24 bits, cut into four sixes: 4D 61 6E gives 19, 22, 5, 46, which is
        // "TWFu".
        const DWORD group =
            static_cast<DWORD>(src[at]) << 16 | static_cast<DWORD>(src[at + 1]) << 8 | src[at + 2];
        dst[written++] = kAlphabet[(group >> 18) & 0x3F];
        dst[written++] = kAlphabet[(group >> 12) & 0x3F];
        dst[written++] = kAlphabet[(group >> 6) & 0x3F];
        dst[written++] = kAlphabet[group & 0x3F];
        linePosition += 4;
        // With lineLength 76 the break follows the 19th group (76 > 72), also when no input is
        // left.
        if (linePosition > lineLength - 4) {
            dst[written++] = '\r';
            dst[written++] = '\n';
            linePosition = 0;
        }
    }
    const int left = srcLength - at;
    if (left > 0) {
        const DWORD group =
            static_cast<DWORD>(src[at]) << 16 | (left == 2 ? static_cast<DWORD>(src[at + 1]) << 8 : 0);
        dst[written++] = kAlphabet[(group >> 18) & 0x3F];
        dst[written++] = kAlphabet[(group >> 12) & 0x3F];
        // One byte left, 4D, gives "TQ=="; two, 4D 61, give "TWE=".
        dst[written++] = left == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=';
        dst[written++] = '=';
    }
    dst[written] = '\0';
    return written;
}

int Base64Decode(const char* src, BYTE* dst, int srcLength) {
    int decoded = 0;
    int counted = 0;
    int at = 0;
    // Characters behind the given length are never read: they count as "=".
    const auto charAt = [&](int i) { return i < srcLength ? src[i] : '='; };
    while (counted < srcLength) {
        if (charAt(at) == '\r' || charAt(at) == '\n') {
            ++at;
            ++counted;
            continue;
        }
        // Every group counts 4, also one that ends at an "=": the next group starts at that "=".
        counted += 4;
        const char c1 = charAt(at);
        const char c2 = charAt(at + 1);
        const char c3 = charAt(at + 2);
        const char c4 = charAt(at + 3);
        // In "TWE=" the values 19, 22 and 4 give 4D and 61; the "=" in fourth place ends the group
        // there.
        dst[decoded++] = static_cast<BYTE>(ValueOf(c1) << 2 | ValueOf(c2) >> 4);
        if (c3 == '=') {
            at += 2;
            continue;
        }
        dst[decoded++] = static_cast<BYTE>(ValueOf(c2) << 4 | ValueOf(c3) >> 2);
        if (c4 == '=') {
            at += 3;
            continue;
        }
        dst[decoded++] = static_cast<BYTE>(ValueOf(c3) << 6 | ValueOf(c4));
        at += 4;
    }
    dst[decoded] = '\0';
    return decoded;
}

} // namespace platform
