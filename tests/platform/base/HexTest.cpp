/*
 * Bytes to hex digits and back: either case reads, an odd length or a stranger among the digits is
 * refused.
 */
#include "platform/base/Hex.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(HexTest, RoundTripAndRejects) {
    // The length is given because the first byte is zero.
    const std::string bytes("\x00\x7F\xAB\xFF", 4);
    EXPECT_EQ(HexEncode(bytes), "007fabff");
    EXPECT_EQ(HexEncode(bytes, HexCase::Upper), "007FABFF");
    std::string back;
    ASSERT_TRUE(HexDecode("007FabFF", back));
    EXPECT_EQ(back, bytes);
    EXPECT_FALSE(HexDecode("abc", back));
    EXPECT_FALSE(HexDecode("0g", back));
    EXPECT_EQ(HexDigitValue('z'), -1);
}

} // namespace
