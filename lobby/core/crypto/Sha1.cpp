/*
 * Runs a digest over a context that the caller owns and must pass to Reset first. Input stores
 * bytes in the context's block and has ProcessBlock fold each full one into the five hash words.
 * Result pads once, marks the context as computed and reads the digest from those words. After
 * that, Input refuses more data until the next Reset.
 */
#include "lobby/core/crypto/Sha1.h"

#include <cstring>

namespace {

constexpr DWORD RotateLeft(DWORD x, int n) {
    return (x << n) | (x >> (32 - n));
}

} // namespace

int SHA1::Reset(SHA1Context* context) {
    if (context == nullptr) {
        return shaNull;
    }
    // Clearing the record also resets the block index and both status flags, so a used or
    // corrupted context can start again.
    std::memset(context, 0, sizeof(*context));
    context->Intermediate_Hash[0] = 0x67452301;
    context->Intermediate_Hash[1] = 0xEFCDAB89;
    context->Intermediate_Hash[2] = 0x98BADCFE;
    context->Intermediate_Hash[3] = 0x10325476;
    context->Intermediate_Hash[4] = 0xC3D2E1F0;
    return shaSuccess;
}

int SHA1::Input(SHA1Context* context, const BYTE* bytes, UINT length) {
    if (length == 0 || context == nullptr || bytes == nullptr) {
        return shaNull;
    }
    // Padding is already mixed into the hash, so further bytes could not continue the message.
    if (context->Computed) {
        context->Corrupted = shaStateError;
        return shaStateError;
    }
    if (context->Corrupted) {
        return context->Corrupted;
    }
    for (UINT i = 0; i < length && !context->Corrupted; ++i) {
        context->Message_Block[context->Message_Block_Index++] = bytes[i];
        context->Length_Low += 8;
        // The count grows in steps of 8, so it lands exactly on 0 when it wraps, and that is the
        // moment to carry.
        if (context->Length_Low == 0) {
            ++context->Length_High;
            if (context->Length_High == 0) {
                context->Corrupted = 1; // the message is longer than 2^64 bits
            }
        }
        // Emptying the block as soon as it is full keeps the index below 64 between calls, which
        // Pad relies on.
        if (context->Message_Block_Index == 64) {
            ProcessBlock(context);
        }
    }
    return shaSuccess;
}

int SHA1::Result(SHA1Context* context, BYTE digest[20]) {
    if (context == nullptr || digest == nullptr) {
        return shaNull;
    }
    if (context->Corrupted) {
        return context->Corrupted;
    }
    // Padding twice would change the hash; with this flag a repeated call gives the same digest.
    if (!context->Computed) {
        Pad(context);
        // The message bytes and length are no longer needed once the hash is final, so they do not
        // stay in the context.
        std::memset(context->Message_Block, 0, sizeof(context->Message_Block));
        context->Length_Low = 0;
        context->Length_High = 0;
        context->Computed = 1;
    }
    for (int i = 0; i < 20; ++i) {
        // High byte first: i = 0 shifts by 24 and i = 3 by 0.
        digest[i] = static_cast<BYTE>(context->Intermediate_Hash[i / 4] >> (8 * (3 - i % 4)));
    }
    return shaSuccess;
}

void SHA1::ProcessBlock(SHA1Context* context) {
    DWORD w[80];
    for (int t = 0; t < 16; ++t) {
        const BYTE* p = context->Message_Block + 4 * t;
        w[t] = static_cast<DWORD>(p[0]) << 24 | static_cast<DWORD>(p[1]) << 16 |
               static_cast<DWORD>(p[2]) << 8 | p[3];
    }
    // Stretches the 16 message words to 80, each mixed from four earlier ones, so the order must
    // be ascending.
    for (int t = 16; t < 80; ++t) {
        w[t] = RotateLeft(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    }
    DWORD a = context->Intermediate_Hash[0], b = context->Intermediate_Hash[1],
          c = context->Intermediate_Hash[2], d = context->Intermediate_Hash[3],
          e = context->Intermediate_Hash[4];
    for (int t = 0; t < 80; ++t) {
        DWORD f = 0;
        DWORD k = 0;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        // Computed before the shift of the five words below, as it needs their old values.
        const DWORD next = RotateLeft(a, 5) + f + e + w[t] + k;
        e = d;
        d = c;
        c = RotateLeft(b, 30);
        b = a;
        a = next;
    }
    context->Intermediate_Hash[0] += a;
    context->Intermediate_Hash[1] += b;
    context->Intermediate_Hash[2] += c;
    context->Intermediate_Hash[3] += d;
    context->Intermediate_Hash[4] += e;
    context->Message_Block_Index = 0;
}

void SHA1::Pad(SHA1Context* context) {
    context->Message_Block[context->Message_Block_Index++] = 0x80;
    // The length needs the last 8 bytes. With 55 message bytes the marker makes 56 and all fits;
    // with 56 it makes 57, so this block is filled and processed and the length goes into another.
    if (context->Message_Block_Index > 56) {
        while (context->Message_Block_Index < 64) {
            context->Message_Block[context->Message_Block_Index++] = 0;
        }
        ProcessBlock(context);
    }
    while (context->Message_Block_Index < 56) {
        context->Message_Block[context->Message_Block_Index++] = 0;
    }
    for (int i = 0; i < 4; ++i) {
        context->Message_Block[56 + i] = static_cast<BYTE>(context->Length_High >> (8 * (3 - i)));
        context->Message_Block[60 + i] = static_cast<BYTE>(context->Length_Low >> (8 * (3 - i)));
    }
    ProcessBlock(context);
}
