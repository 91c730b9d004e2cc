#include "platform/base/Gbk.h"
#include "platform/base/WinString.h"

#include <gtest/gtest.h>

namespace {

// Narrow literals are built as GBK: "中文" is D6 D0 CE C4.
const std::string kChinese = "\xD6\xD0\xCE\xC4";
const std::string kChineseUtf8 = "\xE4\xB8\xAD\xE6\x96\x87";

TEST(Gbk, NarrowLiteralsAreGbk) {
    EXPECT_EQ(std::string("中文"), kChinese);
}

TEST(Gbk, ConvertsBothWays) {
    EXPECT_EQ(platform::GbkToUtf8(kChinese + "ab"), kChineseUtf8 + "ab");
    EXPECT_EQ(platform::Utf8ToGbk(kChineseUtf8 + "ab"), kChinese + "ab");
    EXPECT_EQ(platform::GbkToUtf8(""), "");
}

TEST(Gbk, BadBytesBecomeReplacementsNotErrors) {
    // A lone lead byte at the end, and a lead byte with an invalid trail (0x7F).
    EXPECT_EQ(platform::GbkToUtf8("a\xD6"), "a\xEF\xBF\xBD");
    EXPECT_EQ(platform::GbkToUtf8("\xD6\x7F"
                                  "b"),
              "\xEF\xBF\xBD\x7F"
              "b");
    // Invalid UTF-8 and a character GBK lacks (U+1F600).
    EXPECT_EQ(platform::Utf8ToGbk("a\xFFz"), "a?z");
    EXPECT_EQ(platform::Utf8ToGbk("\xF0\x9F\x98\x80!"), "?!");
    EXPECT_EQ(platform::Utf8ToGbk("\xE4\xB8"), "?");
}

TEST(Gbk, CopyNeverCutsADoubleByteCharacter) {
    struct Case {
        std::string src;
        std::size_t size;
        std::string expected;
    };
    const Case cases[] = {
        {"abc", 4, "abc"},
        {"abcd", 4, "abc"},
        {"a" + kChinese, 3, "a"}, // room for "a" and a lead byte only
        {"a" + kChinese, 4, "a\xD6\xD0"},
        {kChinese, 1, ""},
        {std::string("ab\0cd", 5), 8, "ab"},
    };
    for (const Case& c : cases) {
        char buffer[16];
        std::memset(buffer, 'X', sizeof(buffer));
        std::size_t copied = platform::CopyGbk(buffer, c.size, c.src);
        EXPECT_EQ(std::string(buffer), c.expected) << c.src << " into " << c.size;
        EXPECT_EQ(copied, c.expected.size());
    }
    char small[3];
    lstrcpyn(small, kChinese.c_str(), sizeof(small));
    EXPECT_EQ(std::string(small), "\xD6\xD0");
}

TEST(Gbk, CaseFoldingSkipsDoubleByteCharacters) {
    // 0xB0 0x41 is one character whose trail byte is 'A': it must not fold.
    const std::string mixed = "Ab\xB0"
                              "A"
                              "C";
    EXPECT_EQ(platform::GbkToLower(mixed), "ab\xB0"
                                           "A"
                                           "c");
    EXPECT_EQ(platform::GbkToUpper(mixed), "AB\xB0"
                                           "A"
                                           "C");
    EXPECT_EQ(platform::GbkCompareNoCase("Hello", "hELLO"), 0);
    EXPECT_NE(platform::GbkCompareNoCase("\xB0"
                                         "A",
                                         "\xB0"
                                         "a"),
              0);
    EXPECT_LT(platform::GbkCompareNoCase("abc", "ABD"), 0);
    EXPECT_GT(platform::GbkCompareNoCase("abcd", "ABC"), 0);
    EXPECT_EQ(lstrcmpi("Kind.DLL", "kind.dll"), 0);
    EXPECT_EQ(_strnicmp("ABCx", "abcy", 3), 0);
}

} // namespace
