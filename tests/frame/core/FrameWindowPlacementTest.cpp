/*
 * Checks how a game's window record, kind, short name and the screen measures turn into a window
 * rectangle, a track size and the maximise flags. Each table row runs through one parameterised
 * test that compares the rectangle with the row and derives the remaining expectations from it.
 * The noMaximise flag does not simply follow the fixed flag, so a separate test covers it.
 */
#include "frame/core/FrameWindowPlacement.h"

#include <gtest/gtest.h>

namespace {

struct PlacementCase {
    const char* name;
    BYTE fixedSize;
    WORD width;
    WORD height;
    int gameKind;
    const char* shortName;
    // Independent of the work area: the last two rows differ in this value alone, and 1024 instead
    // of 1280 turns kind 68 from fixed to maximised.
    int maximizedWidth;
    bool fixed;
    // For 800 x 600 the left is (1280 - 800) / 2 = 240 and the top 20 + (1000 - 600) / 2 = 220.
    // Right and bottom are then corrected by kind or name: 1040 becomes 1033 for kind 1 but 1043
    // for kind 66.
    RECT rect;
};

// Work area 1280 x 1000 starting at (0, 20).
const PlacementCase kCases[] = {
    {"NotFixedTakesTheWorkArea", 0, 800, 600, 1, "Tictac", 1280, false, {0, 20, 1280, 1020}},
    {"FixedIsCentredAndCut", 1, 800, 600, 1, "Tictac", 1280, true, {240, 220, 1033, 818}},
    {"FixedTooWideForTheScreen", 1, 1270, 600, 1, "Tictac", 1280, false, {0, 20, 1280, 1020}},
    {"KindWithShortBottom", 1, 800, 600, 82, "Tictac", 1280, true, {240, 220, 1033, 811}},
    {"NamedGameAnyCase", 1, 800, 600, 1, "blastGRID", 1280, true, {240, 220, 1029, 808}},
    {"KindWithWideRight", 1, 800, 600, 66, "Tictac", 1280, true, {240, 220, 1043, 814}},
    {"WideBoardKindOnALargeScreen", 0, 0, 0, 68, "Tictac", 1280, true, {125, 148, 1148, 890}},
    {"WideBoardKindOnASmallScreen", 0, 0, 0, 68, "Tictac", 1024, false, {0, 20, 1280, 1020}},
};

class FrameWindowPlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(FrameWindowPlacementTest, PlacesTheWindowAndItsTrackSize) {
    const PlacementCase& c = GetParam();
    tagGameWindowInfo window{};
    window.fixedSize = c.fixedSize;
    window.width = c.width;
    window.height = c.height;
    const RECT workArea{0, 20, 1280, 1020};
    const auto placement =
        frame::PlaceFrameWindow(window, c.gameKind, c.shortName, c.maximizedWidth, workArea);
    EXPECT_EQ(c.fixed, placement.fixedSize);
    EXPECT_EQ(!c.fixed, placement.showMaximized);
    EXPECT_EQ(c.rect.left, placement.rect.left);
    EXPECT_EQ(c.rect.top, placement.rect.top);
    EXPECT_EQ(c.rect.right, placement.rect.right);
    EXPECT_EQ(c.rect.bottom, placement.rect.bottom);
    // The track size equals the rectangle's extent in maximised rows too, where it is the whole
    // 1280 x 1000.
    EXPECT_EQ(c.rect.right - c.rect.left, placement.trackSize.cx);
    EXPECT_EQ(c.rect.bottom - c.rect.top, placement.trackSize.cy);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameWindowPlacementTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameWindowPlacementTest, AFixedRecordOrTheWideBoardsForcedOneHasNoMaximise) {
    const RECT workArea{0, 20, 1280, 1020};
    tagGameWindowInfo window{};
    EXPECT_FALSE(frame::PlaceFrameWindow(window, 1, "Tictac", 1280, workArea).noMaximise);
    // Kind 68 on a large screen gets a fixed window without asking: no maximise for it either.
    EXPECT_TRUE(frame::PlaceFrameWindow(window, 68, "Tictac", 1280, workArea).noMaximise);
    EXPECT_FALSE(frame::PlaceFrameWindow(window, 68, "Tictac", 1024, workArea).noMaximise);
    window.fixedSize = 1;
    window.width = 1270; // too wide to be placed fixed, still no maximise
    window.height = 600;
    EXPECT_TRUE(frame::PlaceFrameWindow(window, 1, "Tictac", 1280, workArea).noMaximise);
}

} // namespace
