/*
 * Compares CDES with published vectors and with OpenSSL's Triple-DES, then checks its padding and
 * the input it refuses. Ours and Openssl take the same arguments, so a text encrypted by one can
 * be decrypted by the other. Both work on whole blocks of 8 bytes; padding is a separate step,
 * PadData, which a caller runs before Transform. The CBC results agree only while kChainStart
 * equals the IV inside CDES.
 */
#include "lobby/core/crypto/Des.h"
#include "tests/lobby/core/crypto/CryptoTestData.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

using test::crypto::FromHex;
using test::crypto::Hex;
using test::crypto::RandomBytes;

namespace {

// The IV that CDES::Transform builds in for CBC.
const std::vector<BYTE> kChainStart = {0x12, 0x34, 0x56, 0x78, 0x90, 0xAB, 0xCD, 0xEF};

// OpenSSL's Triple-DES with the key the way CDES reads it: single DES is EDE with K1 = K2 = K3.
std::vector<BYTE> Openssl(bool decrypt, bool cbc, const std::vector<BYTE>& input,
                          const std::vector<BYTE>& key) {
    // EDE needs 24 key bytes. A key of 24 or more is cut to 24, one of 16 to 23 becomes K1 K2 K1,
    // and a shorter one repeats its first 8 bytes three times, so the key must have at least 8.
    std::vector<BYTE> k3;
    if (key.size() >= 24) {
        k3.assign(key.begin(), key.begin() + 24);
    } else if (key.size() >= 16) {
        k3.assign(key.begin(), key.begin() + 16);
        k3.insert(k3.end(), key.begin(), key.begin() + 8);
    } else {
        for (int i = 0; i < 3; ++i) {
            k3.insert(k3.end(), key.begin(), key.begin() + 8);
        }
    }
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // The last argument is 1 to encrypt and 0 to decrypt. ECB takes no IV, so passing one in both
    // modes does no harm.
    EXPECT_EQ(EVP_CipherInit_ex(ctx, cbc ? EVP_des_ede3_cbc() : EVP_des_ede3_ecb(), nullptr, k3.data(),
                                kChainStart.data(), decrypt ? 0 : 1),
              1);
    // Without this OpenSSL would add a block of padding when encrypting and expect one when
    // decrypting, and the sizes would differ from those of Transform.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    std::vector<BYTE> out(input.size() + 8);
    int n = 0;
    int tail = 0;
    EXPECT_EQ(EVP_CipherUpdate(ctx, out.data(), &n, input.data(), static_cast<int>(input.size())), 1);
    EXPECT_EQ(EVP_CipherFinal_ex(ctx, out.data() + n, &tail), 1);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(n + tail));
    return out;
}

std::vector<BYTE> Ours(bool decrypt, bool cbc, const std::vector<BYTE>& input, const std::vector<BYTE>& key) {
    std::vector<BYTE> out(input.size());
    // A new object per call, so that no key is carried over from an earlier one.
    CDES des;
    EXPECT_TRUE(des.Transform(decrypt, cbc, input.data(), out.data(), static_cast<int>(input.size()),
                              key.data(), static_cast<int>(key.size())));
    return out;
}

} // namespace

TEST(Des, PublishedVectorsInEcb) {
    struct Vector {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Vector vectors[] = {
        // FIPS 46-3 worked example and the FIPS 81 sample
        {"133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405"},
        {"0123456789abcdef", "4e6f772069732074", "3fa40e8a984d4815"},
        // SP 800-20 variable-plaintext known answer, Triple-DES with K1 = K2 = K3
        {"010101010101010101010101010101010101010101010101", "8000000000000000", "95f8a5e5dd31d900"},
        {"01010101010101010101010101010101", "4000000000000000", "dd7f121ca5015619"},
        // SP 800-67 example: three keys, "The qufck brown fox jump"
        {"0123456789abcdef23456789abcdef01456789abcdef0123",
         "5468652071756663"
         "6b2062726f776e20"
         "666f78206a756d70",
         "a826fd8ce53b855f"
         "cce21c8112256fe6"
         "68d5c05dd9b6b900"},
    };
    // The length of the key text picks the kind of key: 16 digits are one DES key, 32 are two and
    // 48 are three.
    for (const auto& v : vectors) {
        const auto key = FromHex(v.key);
        const auto plain = FromHex(v.plain);
        const auto cipher = Ours(false, false, plain, key);
        EXPECT_EQ(Hex(cipher.data(), cipher.size()), v.cipher) << v.key;
        EXPECT_EQ(Ours(true, false, cipher, key), plain) << v.key;
    }
}

TEST(Des, AgreesWithOpensslForEveryKeyKindModeAndLength) {
    std::mt19937 random(99);
    // A length on and between the limits for each kind of key: 8 and 15 use 8 bytes, 16 and 23 use
    // 16, 24 and 40 use 24. The bytes beyond those must not change the result.
    for (std::size_t keyLength : {8u, 15u, 16u, 23u, 24u, 40u}) {
        for (bool cbc : {false, true}) {
            for (std::size_t length = 8; length <= 304; length += 8) {
                const auto key = RandomBytes(random, keyLength);
                const auto plain = RandomBytes(random, length);
                const auto cipher = Ours(false, cbc, plain, key);
                ASSERT_EQ(cipher, Openssl(false, cbc, plain, key))
                    << keyLength << " " << cbc << " " << length;
                ASSERT_EQ(Ours(true, cbc, cipher, key), plain);
                // The decryption by OpenSSL shows that the ciphertext is readable elsewhere, not
                // just by CDES itself.
                ASSERT_EQ(Openssl(true, cbc, cipher, key), plain);
            }
        }
    }
}

TEST(Des, PaddedRandomTextsOfEveryLengthUpTo300RoundTrip) {
    std::mt19937 random(7);
    // One object serves all 301 lengths with a new key each time, so a key schedule left from the
    // call before would show as a wrong ciphertext.
    CDES des;
    for (int length = 0; length <= 300; ++length) {
        const auto plain = RandomBytes(random, static_cast<std::size_t>(length));
        // PKCS #5 adds 1 to 8 bytes, so 8 extra are enough for any length.
        std::vector<BYTE> padded(static_cast<std::size_t>(length) + 8);
        // Goes in as the room and comes back as the padded length: for 13 bytes, 21 goes in and 16
        // comes back.
        int size = static_cast<int>(padded.size());
        ASSERT_TRUE(des.PadData(CDES::PAD_PKCS5, plain.data(), length, padded.data(), &size));
        padded.resize(static_cast<std::size_t>(size));
        const auto key = RandomBytes(random, 24);
        // OpenSSL's own PKCS #7 padding gives the same ciphertext.
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        std::vector<BYTE> expected(padded.size() + 8);
        int n = 0, tail = 0;
        EVP_EncryptInit_ex(ctx, EVP_des_ede3_cbc(), nullptr, key.data(), kChainStart.data());
        // OpenSSL gets the text without padding and adds its own, while Transform below gets the
        // text already padded by PadData.
        EVP_EncryptUpdate(ctx, expected.data(), &n, plain.data(), length);
        EVP_EncryptFinal_ex(ctx, expected.data() + n, &tail);
        EVP_CIPHER_CTX_free(ctx);
        expected.resize(static_cast<std::size_t>(n + tail));
        // Input and output are the same buffer here, so CBC must not lose a block it still needs
        // for chaining by overwriting it.
        std::vector<BYTE> in_place = padded;
        ASSERT_TRUE(des.Transform(FALSE, TRUE, in_place.data(), in_place.data(), size, key.data(), 24));
        ASSERT_EQ(in_place, expected) << length;
    }
}

TEST(Des, Padding) {
    CDES des;
    const BYTE eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    BYTE out[24];
    int size = sizeof(out);
    // A text that already fills its block gets a whole block more, eight bytes of 08, so that the
    // padding can always be told from the text.
    ASSERT_TRUE(des.PadData(CDES::PAD_PKCS5, eight, 8, out, &size));
    EXPECT_EQ(size, 16);
    EXPECT_EQ(Hex(out, 16), "01020304050607080808080808080808");
    size = sizeof(out);
    ASSERT_TRUE(des.PadData(CDES::PAD_ISO, eight, 8, out, &size));
    // ISO padding is one 80 byte followed by zeros up to the end of the block.
    EXPECT_EQ(Hex(out, 16), "01020304050607088000000000000000");
    size = sizeof(out);
    ASSERT_TRUE(des.PadData(CDES::PAD_ZERO, eight, 5, out, &size));
    EXPECT_EQ(size, 8);
    EXPECT_EQ(Hex(out, 8), "0102030405000000");
    size = sizeof(out);
    ASSERT_TRUE(des.PadData(CDES::PAD_ISO, eight, 7, out, &size));
    // With 7 bytes there is room for the 80 byte alone, and no zeros follow.
    EXPECT_EQ(Hex(out, 8), "0102030405060780");

    // Too small a room writes nothing; an unknown mode fails after the copy.
    BYTE room[16];
    std::memset(room, 0xEE, sizeof(room));
    // One byte less than the 16 needed. The size stays as given, so a caller can't read the needed
    // room from it.
    size = 15;
    EXPECT_FALSE(des.PadData(CDES::PAD_PKCS5, eight, 8, room, &size));
    EXPECT_EQ(size, 15);
    EXPECT_EQ(room[0], 0xEE);
    size = 16;
    EXPECT_FALSE(des.PadData(7, eight, 8, room, &size));
    EXPECT_EQ(size, 16);
}

TEST(Des, RefusesBadLengthsAndKeysWithoutWriting) {
    CDES des;
    BYTE in[16] = {};
    BYTE out[16];
    std::memset(out, 0xEE, sizeof(out));
    const BYTE key[24] = {1, 2, 3, 4, 5, 6, 7, 8};
    // In turn: a length that is no multiple of 8, an empty input, a key one byte short, no input
    // and no key.
    EXPECT_FALSE(des.Transform(FALSE, FALSE, in, out, 12, key, 8));
    EXPECT_FALSE(des.Transform(FALSE, FALSE, in, out, 0, key, 8));
    EXPECT_FALSE(des.Transform(FALSE, FALSE, in, out, 16, key, 7));
    EXPECT_FALSE(des.Transform(FALSE, FALSE, nullptr, out, 16, key, 8));
    EXPECT_FALSE(des.Transform(FALSE, FALSE, in, out, 16, nullptr, 8));
    EXPECT_EQ(out[0], 0xEE);
}
