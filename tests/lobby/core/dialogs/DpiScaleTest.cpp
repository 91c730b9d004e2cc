/*
 * Checks the scaling of a rectangle from the dots per inch, with and without its size.
 */
#include "lobby/core/dialogs/DpiScale.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(DpiScaleTest, LargeFontsScaleNinetyAndNinetySixParts) {
    const RECT rect{100, 100, 200, 150};
    // 100 is above the normal 96 but still leaves the rectangle alone.
    for (int dpi : {72, 96, 100}) {
        RECT same = CDpiScale::Scale(rect, dpi, true);
        EXPECT_EQ(std::memcmp(&same, &rect, sizeof(rect)), 0) << dpi;
    }
    RECT scaled = CDpiScale::Scale(rect, 120, true);
    EXPECT_EQ(scaled.left, 75);
    EXPECT_EQ(scaled.top, 80);
    EXPECT_EQ(scaled.right, 150);
    EXPECT_EQ(scaled.bottom, 120);
    RECT moved = CDpiScale::Scale(rect, 120, false); // the size stays
    EXPECT_EQ(moved.left, 75);
    EXPECT_EQ(moved.top, 80);
    // The moved left edge plus the old width: 75 + 100.
    EXPECT_EQ(moved.right, 175);
    EXPECT_EQ(moved.bottom, 130);
}

} // namespace
