/*
 * Checks platform::Base64Encode and Base64Decode against published vectors, against OpenSSL and at
 * their edges. Encode and Decode wrap the two calls with buffers large enough for the result and
 * check the zero byte put behind it, while OpensslEncode gives the reference text. The random
 * inputs come from a fixed seed, so a failure at some length comes back on the next run.
 */
#include "platform/base/Base64.h"
#include "tests/lobby/core/crypto/CryptoTestData.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

using test::crypto::RandomBytes;

namespace {

std::string Encode(const std::vector<BYTE>& bytes, int lineLength) {
    // Room for the groups, a line break per group and the terminator: 96 bytes get 128 + 4 + 66 +
    // 1 = 199 characters. The 0x7f fill makes the check below fail if the encoder writes no
    // terminator.
    std::string text(bytes.size() / 3 * 4 + 4 + (bytes.size() / 3 + 1) * 2 + 1, '\x7f');
    const int written =
        platform::Base64Encode(bytes.data(), text.data(), static_cast<int>(bytes.size()), lineLength);
    EXPECT_EQ(text[static_cast<std::size_t>(written)], '\0');
    text.resize(static_cast<std::size_t>(written));
    return text;
}

std::vector<BYTE> Decode(const std::string& text) {
    // Filled with a nonzero value for the same reason as in Encode. The 4 extra bytes leave room
    // for the terminator even when the text is empty.
    std::vector<BYTE> bytes(text.size() / 4 * 3 + 4, 0x7f);
    const int decoded = platform::Base64Decode(text.data(), bytes.data(), static_cast<int>(text.size()));
    EXPECT_EQ(bytes[static_cast<std::size_t>(decoded)], 0);
    bytes.resize(static_cast<std::size_t>(decoded));
    return bytes;
}

std::string OpensslEncode(const std::vector<BYTE>& bytes) {
    // EVP_EncodeBlock also writes a NUL that its return value leaves out, so the 5 extra
    // characters cover a last padded group and that NUL.
    std::string text(bytes.size() / 3 * 4 + 5, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(n));
    return text;
}

} // namespace

TEST(Base64, RfcVectors) {
    const char* const cases[][2] = {{"", ""},
                                    {"f", "Zg=="},
                                    {"fo", "Zm8="},
                                    {"foo", "Zm9v"},
                                    {"foob", "Zm9vYg=="},
                                    {"fooba", "Zm9vYmE="},
                                    {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        const std::string plain = c[0];
        EXPECT_EQ(Encode(std::vector<BYTE>(plain.begin(), plain.end()), 128), c[1]);
        const auto back = Decode(c[1]);
        EXPECT_EQ(std::string(back.begin(), back.end()), plain);
    }
}

TEST(Base64, AgreesWithOpensslOnEveryLengthUpTo300) {
    std::mt19937 random(1234);
    for (std::size_t length = 0; length <= 300; ++length) {
        const auto bytes = RandomBytes(random, length);
        // 300 bytes give 400 characters, so a line length of 100000 puts no break in the text and
        // it can be compared with OpenSSL's unbroken block.
        const std::string text = Encode(bytes, 100000);
        ASSERT_EQ(text, OpensslEncode(bytes)) << length;
        ASSERT_EQ(Decode(text), bytes) << length;

        // OpenSSL decodes what we write with line breaks stripped, and we decode the lines.
        const std::string lines = Encode(bytes, 64);
        std::string joined;
        for (char ch : lines) {
            if (ch != '\r' && ch != '\n') {
                joined += ch;
            }
        }
        ASSERT_EQ(joined, text) << length;
        ASSERT_EQ(Decode(lines), bytes) << length;
    }
}

TEST(Base64, FullLinesEndInCrLf) {
    // 96 bytes are 32 groups of 3, which fill one line of 128 characters exactly.
    std::vector<BYTE> bytes(96, 0xAB);
    const std::string text = Encode(bytes, 128);
    ASSERT_EQ(text.size(), 130u);
    EXPECT_EQ(text.substr(128), "\r\n");

    bytes.resize(97);
    const std::string longer = Encode(bytes, 128);
    EXPECT_EQ(longer.size(), 134u); // the last group after the break, never followed by one
    EXPECT_EQ(longer.substr(128, 2), "\r\n");
    EXPECT_EQ(longer.substr(132), "==");
}

TEST(Base64, DecodingEdgeCases) {
    BYTE out[16];
    EXPECT_EQ(platform::Base64Decode("QQ==", out, 4), 1);
    EXPECT_EQ(out[0], 'A');
    EXPECT_EQ(out[1], 0);
    // The length of 10 counts the CR and LF, but they yield nothing: 8 letters give 6 bytes.
    EXPECT_EQ(platform::Base64Decode("QUJD\r\nREVG", out, 10), 6);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out)), "ABCDEF");
    // A nonzero byte, to show that a length of 0 still writes the terminator.
    out[0] = 0x55;
    EXPECT_EQ(platform::Base64Decode("QUJD", out, 0), 0);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(platform::Base64Decode("QUJD", out, -3), 0);
    // Characters outside the alphabet count as 0; bytes of 0x80 and above too.
    EXPECT_EQ(platform::Base64Decode("Q*\xb0*", out, 4), 3);
    // Q has the value 16, and 16 << 2 is 0x40; the low two bits would come from the second
    // character, which counts as 0.
    EXPECT_EQ(out[0], 'A' & 0xFC);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 0);
}

TEST(Base64, ALengthThatCutsAGroupReadsNothingBehindIt) {
    // The text is not NUL-terminated: only the given two characters may be read.
    const char text[2] = {'Q', 'U'};
    BYTE out[8];
    // Two characters carry 12 bits: one whole byte, and 4 bits that are dropped.
    EXPECT_EQ(platform::Base64Decode(text, out, 2), 1);
    EXPECT_EQ(out[0], 'A');
}
