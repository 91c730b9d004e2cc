// The verification code: its text decoded, the 16-character code whole, the picture sized to it.

#include "lobby/logon/VerifyCode.h"
#include "platform/base/Format.h"

#include <gtest/gtest.h>

namespace {

// The server's form of a code: n groups of pad and character XOR pad, the first pad n, then
// filler groups up to a whole block of 16.
std::string Encode(const std::string& code, int count = -1) {
    std::string text;
    const int n = count < 0 ? static_cast<int>(code.size()) : count;
    for (std::size_t i = 0; i < 16; ++i) {
        const unsigned pad = i == 0 ? static_cast<unsigned>(n) : 0x30 + static_cast<unsigned>(i);
        const unsigned c = i < code.size() ? static_cast<unsigned char>(code[i]) : 0x41;
        text += platform::FormatString("%02X%02X", pad, (c ^ pad) & 0xFF);
    }
    return text;
}

TEST(VerifyCodeTest, DecodesTheServersText) {
    EXPECT_EQ(CVerifyCode::Decode(Encode("A7kQ").c_str()), "A7kQ");
    EXPECT_EQ(CVerifyCode::Decode(Encode("0123456789abcdef").c_str()), "0123456789abcdef");
    EXPECT_EQ(CVerifyCode::Decode(Encode("AB", 0).c_str()), "");                 // a count of 0
    EXPECT_EQ(CVerifyCode::Decode(Encode("AB", 17).c_str()), "");                // more than a block holds
    EXPECT_EQ(CVerifyCode::Decode(Encode("AB").substr(0, 60).c_str()), "");      // too short
    EXPECT_EQ(CVerifyCode::Decode(Encode(std::string("A\0B", 3)).c_str()), "A"); // a zero ends it
    EXPECT_EQ(CVerifyCode::Decode(nullptr), "");
    std::string bad = Encode("AB");
    bad[5] = 'x';
    EXPECT_EQ(CVerifyCode::Decode(bad.c_str()), "");
}

TEST(VerifyCodeTest, ThePictureIsSizedToTheCode) {
    CVerifyCode code;
    EXPECT_FALSE(code.Create(nullptr));
    ASSERT_TRUE(code.Create(Encode("A7kQ").c_str()));
    EXPECT_EQ(code.GetPictureWidth(), 120);
    ASSERT_TRUE(code.Create(Encode("0123456789abcdef").c_str()));
    EXPECT_GT(code.GetPictureWidth(), 16 * 23);
    BITMAP info{};
    ASSERT_NE(code.GetPicture(), nullptr);
    GetObject(code.GetPicture(), sizeof(info), &info);
    EXPECT_EQ(info.bmWidth, code.GetPictureWidth());
    EXPECT_EQ(info.bmHeight, CVerifyCode::PICTURE_HEIGHT);
    EXPECT_TRUE(code.Create("not a code")); // noise only
    EXPECT_EQ(code.GetPictureWidth(), 120);
}

} // namespace
