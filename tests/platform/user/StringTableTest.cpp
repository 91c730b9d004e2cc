#include "platform/user/StringTable.h"

#include <gtest/gtest.h>

namespace {

TEST(StringTable, LoadsRegisteredTextsAndCutsAtCharacterBoundary) {
    platform::user::RegisterStrings({{60001, "请输入您的密码卡号码!"}, {60002, "abc"}});
    char buffer[64];
    EXPECT_EQ(3, LoadString(nullptr, 60002, buffer, sizeof buffer));
    EXPECT_STREQ("abc", buffer);
    // Each of the first characters is two bytes: a buffer of 6 holds two of them, not two and a half.
    char small[6];
    EXPECT_EQ(4, LoadString(nullptr, 60001, small, sizeof small));
    EXPECT_EQ(std::string("请输"), small);
    platform::user::RegisterString(60002, "new");
    EXPECT_EQ(3, LoadString(nullptr, 60002, buffer, sizeof buffer));
    EXPECT_STREQ("new", buffer);
}

TEST(StringTable, UnknownIdGivesEmptyTextAndZero) {
    char buffer[8] = "junk";
    EXPECT_EQ(0, LoadString(nullptr, 65535, buffer, sizeof buffer));
    EXPECT_STREQ("", buffer);
    EXPECT_EQ(0, LoadString(nullptr, 60002, buffer, 0));
    EXPECT_FALSE(platform::user::FindString(65535).has_value());
}

} // namespace
