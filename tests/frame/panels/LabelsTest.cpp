// The transparent label's shortening and placing, and the group box's caption.

#include "frame/widgets/TGroupBox.h"
#include "frame/widgets/TransStatic.h"
#include "platform/controls/ButtonTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Six pixels a byte, as a fixed-pitch font with double-width characters measures.
int SixPerByte(std::string_view text) {
    return static_cast<int>(text.size()) * 6;
}

TEST(TransStaticTest, TextsThatDoNotFitEndInDotsWithWholeCharacters) {
    const struct {
        std::string text;
        int width;
        std::string shown;
    } cases[] = {
        {"abc", 24, "abc"},                     // narrower: whole
        {"abcdefghij", 60, "abcde... "},        // exactly as wide: shortened
        {"abcdefghijklmnop", 61, "abcdef... "}, // what is built never passes the width
        {"玩家玩家玩家", 50, "玩家... "},       // no character split before the dots
        {"玩家玩家玩家", 57, "玩家... "},       // 5 bytes would split the third character
        {"abcdef", 24, "abc"},                  // too small for the dots: what fits
        {"abcdef", 25, "... "},
    };
    for (const auto& c : cases) {
        const std::string shown = frame::CTransStatic::Shorten(c.text, c.width, SixPerByte);
        EXPECT_EQ(shown, c.shown) << c.text << " in " << c.width;
        EXPECT_LT(SixPerByte(shown), c.width) << c.text;
    }
}

TEST(TransStaticTest, ACentredLabelPutsItsTextInTheMiddle) {
    EXPECT_EQ(frame::CTransStatic::TextLeft(100, 40, true), 30);
    EXPECT_EQ(frame::CTransStatic::TextLeft(100, 40, false), 0);
}

TEST(TransStaticTest, TheLineLimitStaysBetweenOneAndFive) {
    frame::CTransStatic label;
    EXPECT_EQ(label.GetMaxLines(), 3);
    label.SetMaxLines(0);
    EXPECT_EQ(label.GetMaxLines(), 1);
    label.SetMaxLines(9);
    EXPECT_EQ(label.GetMaxLines(), 5);
    label.SetNumber(-42);
    EXPECT_EQ(label.GetText(), "-42");
}

TEST(TGroupBoxTest, TheCaptionFollowsTheAlignmentStyle) {
    EXPECT_EQ(CTGroupBox::CaptionSpan(BS_CENTER, 0, 200, 60), std::make_pair(70, 130));
    EXPECT_EQ(CTGroupBox::CaptionSpan(BS_RIGHT, 0, 200, 60), std::make_pair(130, 190));
    EXPECT_EQ(CTGroupBox::CaptionSpan(BS_LEFT, 0, 200, 60), std::make_pair(10, 70));
    EXPECT_EQ(CTGroupBox::CaptionSpan(0, 4, 200, 60), std::make_pair(14, 74));
}

} // namespace
