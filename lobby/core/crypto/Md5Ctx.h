#pragma once
// The MD5 digest of RFC 1321 in one object: construction starts a digest, MD5Final ends it and
// starts the next.

#include "platform/base/Types.h"

class MD5_CTX {
public:
    MD5_CTX();
    virtual ~MD5_CTX() = default;

    void MD5Update(const BYTE* input, UINT length);
    // Writes the 16-byte digest, then clears the context and starts a new digest.
    void MD5Final(BYTE digest[16]);

private:
    void Start();
    void Transform(const BYTE block[64]);

    DWORD m_state[4];
    DWORD m_count[2]; // bits digested, low word first
    BYTE m_buffer[64];
    BYTE m_padding[64];
};
