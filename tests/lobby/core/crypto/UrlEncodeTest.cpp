/*
 * Checks form encoding, where letters and digits stay, white space becomes a plus and other bytes
 * become a percent sign with two upper-case digits, and the decoding back.
 */
#include "lobby/core/crypto/UrlEncode.h"

#include <gtest/gtest.h>

#include <string>

TEST(UrlEncode, EncodesByteByByte) {
    const char* const cases[][2] = {
        {"ab cd", "ab+cd"},
        {"a-b.c_d~", "a%2Db%2Ec%5Fd%7E"},
        {"Az09", "Az09"},
        {"\t\n\v\f\r", "+++++"},
        {"\xd6\xd0", "%D6%D0"}, // one GBK character
        {"", ""},
        {"a=1&b=/", "a%3D1%26b%3D%2F"},
    };
    for (const auto& c : cases) {
        // Old content, to show that the result replaces it and isn't appended.
        std::string out = "old";
        EXPECT_TRUE(UrlEncode(c[0], out));
        EXPECT_EQ(out, c[1]);
    }
}

TEST(UrlEncode, DecodeUndoesEncodingAndDropsAStrayPercent) {
    const char* const cases[][2] = {
        {"ab+cd", "ab cd"}, {"%d6%D0x", "\xd6\xd0x"}, {"100%", "100"}, {"%zz1", "zz1"}, {"%4", "4"},
        {"%41%", "A"},
    };
    for (const auto& c : cases) {
        std::string text = c[0];
        // Decodes in place. The text can only get shorter, and the string keeps its old size, so
        // the comparison stops at the NUL.
        UrlDecode(text.data());
        EXPECT_STREQ(text.c_str(), c[1]);
    }
}

TEST(UrlEncode, Helpers) {
    EXPECT_EQ(ToHexDigit(0), '0');
    EXPECT_EQ(ToHexDigit(9), '9');
    EXPECT_EQ(ToHexDigit(10), 'A');
    EXPECT_EQ(ToHexDigit(15), 'F');
    char text[] = "a.b.c";
    ReplaceChar(text, '.', '/');
    EXPECT_STREQ(text, "a/b/c");
}
