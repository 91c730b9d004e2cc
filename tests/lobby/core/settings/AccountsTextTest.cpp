/*
 * Checks the text encoding of CAccountsText in both directions. Each byte becomes a pad byte and
 * the byte XOR that pad, four hex digits in all, filled up to groups of ten bytes; the first pad
 * byte holds the length. Anything malformed decodes to an empty text.
 */
#include "lobby/core/settings/AccountsText.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(AccountsTextTest, RoundTripsAndFillsToTensOfBytes) {
    for (const std::string& text : {std::string("abc"), std::string("0123456789"),
                                    std::string("密码 with spaces!"), std::string(255, 'x')}) {
        std::string scrambled = CAccountsText::Scramble(text.c_str());
        // Three bytes give 12 / 10 = 1 group, 40 digits; 255 give 264 / 10 = 26 groups, 1040
        // digits.
        EXPECT_EQ(scrambled.size(), (text.size() + 9) / 10 * 40) << text;
        EXPECT_EQ(scrambled.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_EQ(CAccountsText::Unscramble(scrambled.c_str()), text);
    }
    std::string three = CAccountsText::Scramble("abc");
    EXPECT_EQ(three.substr(0, 2), "03");
    EXPECT_EQ(CAccountsText::Scramble(""), "");
    EXPECT_EQ(CAccountsText::Scramble(nullptr), "");
}

TEST(AccountsTextTest, InvalidEncodingsGiveEmptyTexts) {
    std::string valid = CAccountsText::Scramble("secret");
    std::string badDigit = valid;
    badDigit[6] = 'g';
    std::string longer = CAccountsText::Scramble("0123456789A"); // 80 digits, length 11
    // Forty digits hold ten bytes, but the length still says 11.
    std::string wrongLength = longer.substr(0, 40);
    for (const std::string& text : {std::string(), valid.substr(0, 39), valid + "00", badDigit, wrongLength,
                                    std::string(40, '0'), std::string(40, 'z')}) {
        EXPECT_EQ(CAccountsText::Unscramble(text.c_str()), "") << text;
    }
    EXPECT_EQ(CAccountsText::Unscramble(nullptr), "");
    // A fixed encoding: pad bytes 03 11 22 ..., "abc" XOR them.
    EXPECT_EQ(CAccountsText::Unscramble("036211732241"
                                        "0000000000000000000000000000"),
              "abc");
}

} // namespace
