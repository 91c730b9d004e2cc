#include "platform/mfc/DialogTemplate.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogTemplate, RegisteredTemplatesAreFoundAndReplaced) {
    platform::DialogTemplate t;
    t.id = 378;
    t.caption = "导航";
    t.cx = 329;
    t.cy = 15;
    t.controls.push_back({1172, "Button", "", 0, 0, 0, 20, 12});
    platform::RegisterDialogTemplate(t);
    auto found = platform::FindDialogTemplate(378);
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(329, found->cx);
    ASSERT_EQ(1u, found->controls.size());
    EXPECT_EQ(1172, found->controls[0].id);
    t.cx = 100;
    platform::RegisterDialogTemplate(t);
    EXPECT_EQ(329, found->cx) << "a dialog holding the old template keeps it";
    EXPECT_EQ(100, platform::FindDialogTemplate(378)->cx);
    EXPECT_EQ(nullptr, platform::FindDialogTemplate(65000));
}

TEST(DialogTemplate, DialogUnitsConvertWithTheFontBaseUnits) {
    // A font whose 52 letters are 312 pixels wide (6 on average) and 12 high.
    const platform::DialogBaseUnits units = platform::DialogBaseUnitsFromFont(312, 12);
    EXPECT_EQ(6, units.cx); // (312 / 26 + 1) / 2
    EXPECT_EQ(12, units.cy);
    const RECT r = platform::DialogRectToPixels(7, 7, 50, 14, units);
    EXPECT_EQ(11, r.left);   // 7 * 6 / 4 = 10.5 -> 11
    EXPECT_EQ(11, r.top);    // 7 * 12 / 8 = 10.5 -> 11
    EXPECT_EQ(86, r.right);  // 57 * 6 / 4 = 85.5 -> 86
    EXPECT_EQ(32, r.bottom); // 21 * 12 / 8 = 31.5 -> 32
    EXPECT_EQ(-2, platform::DialogUnitsToPixelsX(-1, units));
}

} // namespace
