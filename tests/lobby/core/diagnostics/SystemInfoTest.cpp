/*
 * Checks the system name chosen from platform, major and minor version, and the process search.
 */
#include "lobby/core/diagnostics/SystemInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemInfoTest, NamesByVersion) {
    EXPECT_EQ("Microsoft Win32s ", OsNameFor(0, 3, 1));
    EXPECT_EQ("Microsoft Windows 98 ", OsNameFor(1, 4, 10));
    EXPECT_EQ("Microsoft Windows NT ", OsNameFor(2, 4, 0));
    EXPECT_EQ("Microsoft Windows XP ", OsNameFor(2, 5, 1));
    // Version 6.1 has no name, and the running system gets an empty one too.
    EXPECT_EQ("", OsNameFor(2, 6, 1));
    EXPECT_EQ("", GetOsName());
    EXPECT_TRUE(IsVistaOrLater());
    EXPECT_EQ(0u, FindProcessByName("no-such-program-zb"));
    EXPECT_EQ(0u, FindProcessByName(nullptr));
}

} // namespace
