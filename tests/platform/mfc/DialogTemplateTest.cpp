/*
 * Checks the store of dialog templates and the arithmetic that turns dialog units and point sizes
 * into pixels. Templates are looked up by id, and registering an id again changes later lookups
 * but not a template already found. The conversions work on plain numbers and need no window.
 */
#include "platform/mfc/DialogTemplate.h"

#include <gtest/gtest.h>

#include <cstring>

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
    // The edges are converted one by one from sums in dialog units: right is 7 + 50 = 57 units,
    // and 86 - 11 leaves a width of 75 pixels.
    const RECT r = platform::DialogRectToPixels(7, 7, 50, 14, units);
    EXPECT_EQ(11, r.left);   // 7 * 6 / 4 = 10.5 -> 11
    EXPECT_EQ(11, r.top);    // 7 * 12 / 8 = 10.5 -> 11
    EXPECT_EQ(86, r.right);  // 57 * 6 / 4 = 85.5 -> 86
    EXPECT_EQ(32, r.bottom); // 21 * 12 / 8 = 31.5 -> 32
    // -1 * 6 / 4 = -1.5 becomes -2, so halves round away from zero on both sides.
    EXPECT_EQ(-2, platform::DialogUnitsToPixelsX(-1, units));
}

TEST(DialogTemplate, TheFontATemplateAsksFor) {
    struct Case {
        const char* face;
        WORD points;
        int weight;
        LONG height;
    };
    const Case cases[] = {
        {"宋体", 9, FW_NORMAL, -12}, // the default: as tall as the stock font
        {"宋体", 12, FW_BOLD, -16},
        {"新宋体", 10, FW_NORMAL, -13}, // 13.33 rounds down
        {"宋体", 0, FW_NORMAL, -12},    // no size: 9 points, as the dialog units take it
    };
    for (const Case& c : cases) {
        platform::DialogTemplate t;
        t.fontFace = c.face;
        t.fontPoints = c.points;
        t.fontWeight = c.weight;
        // The height is points * 96 / 72, rounded and negated: 9 points give -12 and 10 give -13.
        const LOGFONT lf = platform::DialogFontOfTemplate(t);
        EXPECT_EQ(c.height, lf.lfHeight) << c.points;
        EXPECT_EQ(c.weight, lf.lfWeight) << c.points;
        EXPECT_EQ(GB2312_CHARSET, lf.lfCharSet);
        EXPECT_STREQ(c.face, lf.lfFaceName);
    }
}

} // namespace
