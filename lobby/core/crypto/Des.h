#pragma once
// DES (FIPS 46-3) and Triple-DES (encrypt-decrypt-encrypt, SP 800-67) in ECB and CBC mode, with
// the block paddings the web log-on and the registration use for their address parameters.

#include "platform/base/Types.h"

class CDES {
public:
    // The paddings of PadData.
    static constexpr int PAD_ZERO = 0;  // zero bytes
    static constexpr int PAD_ISO = 1;   // 0x80, then zero bytes (ISO/IEC 9797-1 method 2)
    static constexpr int PAD_PKCS5 = 2; // n bytes of value n

    CDES() = default;
    virtual ~CDES() = default;

    // Copies `src` into `dst` and pads it to the next multiple of 8 above its length (1 to 8 bytes
    // are always added). `*dstSize` holds the room of `dst` and becomes the padded length; FALSE,
    // with nothing written, when the room is too small; FALSE for an unknown mode.
    BOOL PadData(int mode, const BYTE* src, int srcLength, BYTE* dst, int* dstSize);

    // Enciphers or deciphers `length` bytes (a multiple of 8) from `input` to `output`, which may be
    // the same buffer. The key length picks the cipher: 8 to 15 bytes single DES, 16 to 23 two-key
    // Triple-DES, 24 or more three-key Triple-DES (bytes behind the keys are ignored). CBC starts
    // from the fixed initialisation vector that every reader of these parameters uses.
    BOOL Transform(BOOL decrypt, BOOL cbc, const BYTE* input, BYTE* output, int length, const BYTE* key,
                   int keyLength);
};
