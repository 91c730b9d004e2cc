#pragma once
// The SHA-1 digest of FIPS 180 with the interface of the RFC 3174 sample: the object has no data;
// its operations work on a separate context record.

#include "platform/base/Types.h"

struct SHA1Context {
    DWORD Intermediate_Hash[5];
    DWORD Length_Low; // bits digested
    DWORD Length_High;
    SHORT Message_Block_Index;
    BYTE Message_Block[64];
    int Computed;  // the result was taken
    int Corrupted; // a result code that every later call returns
};

class SHA1 {
public:
    // Result codes.
    static constexpr int shaSuccess = 0;
    static constexpr int shaNull = 1;
    static constexpr int shaStateError = 3;

    SHA1() = default;
    virtual ~SHA1() = default;

    int Reset(SHA1Context* context);
    // 1 for a null pointer or a length of 0; 3 (also kept as the corrupted code) once the result was
    // taken; the corrupted code when one is set; else 0.
    int Input(SHA1Context* context, const BYTE* bytes, UINT length);
    // Pads on the first call and writes the 20-byte digest, big-endian.
    int Result(SHA1Context* context, BYTE digest[20]);

private:
    static void ProcessBlock(SHA1Context* context);
    static void Pad(SHA1Context* context);
};
