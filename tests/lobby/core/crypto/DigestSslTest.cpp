/*
 * Checks the MD5 and SHA-1 classes against published digests and against OpenSSL. The helpers Md5
 * and Sha1 hash a whole text in one piece, and a later test feeds the same bytes in two pieces to
 * exercise the buffering between calls. The classes differ in use: MD5_CTX is ready once
 * constructed and reports no result codes, while SHA1 works on a separate context that needs Reset
 * first and returns a code from each call.
 */
#include "lobby/core/crypto/Md5Ctx.h"
#include "lobby/core/crypto/Sha1.h"
#include "tests/lobby/core/crypto/CryptoTestData.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

using test::crypto::Hex;
using test::crypto::RandomBytes;

namespace {

std::string Md5(const std::string& text) {
    MD5_CTX md5;
    md5.MD5Update(reinterpret_cast<const BYTE*>(text.data()), static_cast<UINT>(text.size()));
    BYTE digest[16];
    md5.MD5Final(digest);
    return Hex(digest, 16);
}

std::string Sha1(const std::string& text) {
    SHA1 sha;
    SHA1Context context;
    EXPECT_EQ(sha.Reset(&context), 0);
    // Input refuses a length of 0 with code 1, so an empty text goes straight from Reset to
    // Result.
    if (!text.empty()) {
        EXPECT_EQ(
            sha.Input(&context, reinterpret_cast<const BYTE*>(text.data()), static_cast<UINT>(text.size())),
            0);
    }
    BYTE digest[20];
    EXPECT_EQ(sha.Result(&context, digest), 0);
    return Hex(digest, 20);
}

std::string Openssl(const EVP_MD* md, const std::vector<BYTE>& bytes) {
    BYTE digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest, &size, md, nullptr), 1);
    return Hex(digest, size);
}

} // namespace

TEST(Md5, Rfc1321Vectors) {
    EXPECT_EQ(Md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5("a"), "0cc175b9c0f1b6a831c399e269772661");
    EXPECT_EQ(Md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_EQ(Md5("abcdefghijklmnopqrstuvwxyz"), "c3fcd3d76192e4007dfb496cca67e13b");
    EXPECT_EQ(Md5("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
              "d174ab98d277d9f5a5611c2c9f419d9f");
    EXPECT_EQ(Md5("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
              "57edf4a22be3c955ac49da2e2107b67a");
}

// The second MD5Final gives the digest of an empty text, which shows that the first one reset the
// state. An object can therefore be used again without a call in between.
TEST(Md5, FinalStartsANewDigest) {
    MD5_CTX md5;
    md5.MD5Update(reinterpret_cast<const BYTE*>("abc"), 3);
    BYTE digest[16];
    md5.MD5Final(digest);
    EXPECT_EQ(Hex(digest, 16), "900150983cd24fb0d6963f7d28e17f72");
    md5.MD5Final(digest);
    EXPECT_EQ(Hex(digest, 16), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Sha1, Fips180AndRfc3174Vectors) {
    EXPECT_EQ(Sha1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Sha1("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    // A million bytes are 15625 blocks of 64, so the padding falls into a block of its own.
    EXPECT_EQ(Sha1(std::string(1000000, 'a')), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    std::string eighty;
    for (int i = 0; i < 10; ++i) {
        // 64 characters, exactly one block; ten of them make 640 bytes.
        eighty += "0123456701234567012345670123456701234567012345670123456701234567";
    }
    EXPECT_EQ(Sha1(eighty), "dea356a2cddd90c7a7ecedc5ebb563934f460452");
    EXPECT_EQ(Sha1(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(Digests, AgreeWithOpensslOnEveryLengthUpTo300InPieces) {
    std::mt19937 random(4242);
    for (std::size_t length = 0; length <= 300; ++length) {
        const auto bytes = RandomBytes(random, length);
        // The cut lies below the length, so the second piece is empty only for length 0, where the
        // modulo would divide by zero. The first piece may be empty.
        const std::size_t cut = length == 0 ? 0 : random() % length;

        MD5_CTX md5;
        // MD5Update takes an empty piece as it is, unlike SHA1::Input, whose empty pieces are
        // skipped below.
        md5.MD5Update(bytes.data(), static_cast<UINT>(cut));
        md5.MD5Update(bytes.data() + cut, static_cast<UINT>(length - cut));
        BYTE md5Digest[16];
        md5.MD5Final(md5Digest);
        ASSERT_EQ(Hex(md5Digest, 16), Openssl(EVP_md5(), bytes)) << length;

        SHA1 sha;
        SHA1Context context;
        sha.Reset(&context);
        if (cut > 0) {
            ASSERT_EQ(sha.Input(&context, bytes.data(), static_cast<UINT>(cut)), 0);
        }
        if (length > cut) {
            ASSERT_EQ(sha.Input(&context, bytes.data() + cut, static_cast<UINT>(length - cut)), 0);
        }
        BYTE shaDigest[20];
        ASSERT_EQ(sha.Result(&context, shaDigest), 0);
        ASSERT_EQ(Hex(shaDigest, 20), Openssl(EVP_sha1(), bytes)) << length;
    }
}

// Code 1 stands for a null pointer or an empty input, and code 3 for a call in the wrong state.
TEST(Sha1, ResultCodes) {
    SHA1 sha;
    SHA1Context context;
    const BYTE abc[] = {'a', 'b', 'c'};
    BYTE digest[20];
    EXPECT_EQ(sha.Reset(nullptr), 1);
    sha.Reset(&context);
    EXPECT_EQ(sha.Input(&context, abc, 0), 1);
    EXPECT_EQ(sha.Input(&context, nullptr, 3), 1);
    EXPECT_EQ(sha.Input(nullptr, abc, 3), 1);
    EXPECT_EQ(sha.Result(&context, nullptr), 1);
    // The refused calls above left the context as it was: this input is accepted and the digest is
    // that of "abc" alone. In particular, Result without a buffer didn't close the message.
    EXPECT_EQ(sha.Input(&context, abc, 3), 0);
    EXPECT_EQ(sha.Result(&context, digest), 0);
    EXPECT_EQ(Hex(digest, 20), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // The result may be read again; input after it is a state error for good.
    EXPECT_EQ(sha.Result(&context, digest), 0);
    EXPECT_EQ(Hex(digest, 20), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(sha.Input(&context, abc, 3), 3);
    EXPECT_EQ(sha.Input(&context, abc, 3), 3);
    // Result gave 0 before the late input, but now that input's error stays in the context and
    // Result returns it too.
    EXPECT_EQ(sha.Result(&context, digest), 3);
}
