// The frame dialog's geometry as functions of the client size, the skin and the game's record, and
// the poster's name on the message board.

#include "frame/base/SkinDefs.h"
#include "frame/core/QuilletDlg.h"

#include <gtest/gtest.h>

namespace {

// Checks the arithmetic that places the splitter bar and the panes around it, and the shortening
// of a poster's name. ComputeSplit turns the client size, the skin and the game's record into the
// bar's rectangle and the limits of its travel; ComputePanes takes such a bar and places the game
// area, the panel and the title's items. The skin is a global, so the fixture saves it, sets known
// numbers and puts the saved copy back afterwards.
class DialogGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Saved = g_SkinDefs;
        g_SkinDefs.SplitterWidth = 10;
        g_SkinDefs.TitleNormalButtonCX = 40;
        g_SkinDefs.TitleNormalButtonCY = 18;
        m_Info.Reset();
        m_Info.gameKind = 1;
        m_Info.panelWidth = 220;
        m_Info.leastPanelWidth = 200;
        m_Info.greatestPanelWidth = 400;
    }
    void TearDown() override { g_SkinDefs = m_Saved; }

    CSkinDefs m_Saved;
    tagGameInfo m_Info{};
};

// The record asks for 220 within 200 to 400, yet kind 1 gets 280. Both limits become 1280 - 280 =
// 1000, which leaves the bar no room to travel.
TEST_F(DialogGeometryTest, MostGamesGetA280PixelPanelWithEqualLimits) {
    const auto split = CQuilletDlg::ComputeSplit(1280, 800, 25, m_Info, false, false);
    EXPECT_EQ(split.lower, 1000);
    EXPECT_EQ(split.upper, 1000);
    EXPECT_EQ(split.bar.left, 1280 - 280 - 5);
    EXPECT_EQ(split.bar.right, 1280 - 280 + 5);
    EXPECT_EQ(split.bar.top, 25);
    EXPECT_EQ(split.bar.bottom, 800 - 3);
    EXPECT_EQ(split.savedX, 1000);
}

// The widest panel gives the left limit, 1280 - 400 = 880, and the narrowest the right one, 1280 -
// 200 = 1080. The 10-pixel bar is centred on 1280 - 220 = 1060.
TEST_F(DialogGeometryTest, KindsTwentyTwoFortyFourAndSeventyKeepTheirOwnLimits) {
    for (int kind : {22, 44, 70}) {
        m_Info.gameKind = kind;
        const auto split = CQuilletDlg::ComputeSplit(1280, 800, 25, m_Info, false, false);
        EXPECT_EQ(split.lower, 880) << kind;
        EXPECT_EQ(split.upper, 1080) << kind;
        EXPECT_EQ(split.bar.left, 1280 - 220 - 5) << kind;
    }
}

TEST_F(DialogGeometryTest, AFoldedPanelLeavesTheBarAtTheRightEdge) {
    const auto split = CQuilletDlg::ComputeSplit(1280, 800, 25, m_Info, true, false);
    // The whole bar stays inside the client, 1280 - 10 = 1270, while savedX keeps the unfolded
    // split.
    EXPECT_EQ(split.bar.left, 1270);
    EXPECT_EQ(split.savedX, 1000);
}

TEST_F(DialogGeometryTest, ASmallScreenMakesThePanelFoldableExceptForKind59) {
    m_Info.collapsible = 0;
    // The last argument marks the small screen; it overrides the record's collapsible value of 0.
    EXPECT_EQ(CQuilletDlg::ComputeSplit(1024, 600, 25, m_Info, false, true).collapsible, 1);
    EXPECT_EQ(CQuilletDlg::ComputeSplit(1024, 600, 25, m_Info, false, false).collapsible, 0);
    m_Info.gameKind = 59;
    EXPECT_EQ(CQuilletDlg::ComputeSplit(1024, 600, 25, m_Info, false, true).collapsible, 0);
    // A small screen keeps the game's own limits.
    EXPECT_EQ(CQuilletDlg::ComputeSplit(1024, 600, 25, m_Info, false, true).lower, 624);
}

TEST_F(DialogGeometryTest, AGamesOwnPanelPutsTheBarBeyondTheRightEdge) {
    m_Info.panelMode = 2;
    const auto split = CQuilletDlg::ComputeSplit(1280, 800, 25, m_Info, false, false);
    EXPECT_EQ(split.lower, 1280);
    EXPECT_EQ(split.upper, 1280);
    EXPECT_EQ(split.bar.left, 1280);
    EXPECT_EQ(split.savedX, 1280);
}

TEST_F(DialogGeometryTest, ThePanesSitBesideTheBar) {
    const RECT bar{995, 25, 1005, 797};
    const auto panes = CQuilletDlg::ComputePanes(1280, bar, 25);
    EXPECT_EQ(panes.panel.left, 1005);
    EXPECT_EQ(panes.panel.right, 1277);
    EXPECT_EQ(panes.game.left, 3);
    EXPECT_EQ(panes.game.right, 995);
    EXPECT_EQ(panes.game.bottom, 797);
    // The split is the middle of the bar, and the title's items hang on it: props at +10, member
    // at +60, leaveMessage at -68.
    EXPECT_EQ(panes.splitX, 1000);
    EXPECT_EQ(panes.props.left, 1010);
    EXPECT_EQ(panes.member.left, 1060);
    EXPECT_EQ(panes.leaveMessage.left, 932);
    EXPECT_EQ(panes.props.top, 3);
}

TEST_F(DialogGeometryTest, LessThan280PixelsRightOfTheBarKeepTheSplitAtW280) {
    const RECT bar{1260, 25, 1270, 797};
    const auto panes = CQuilletDlg::ComputePanes(1280, bar, 25);
    // The bar's middle is 1265, so the split is held at 1280 - 280 = 1000 and props stays at 1010.
    EXPECT_EQ(panes.splitX, 1000);
    EXPECT_EQ(panes.props.left, 1010);
}

TEST(BoardNameTest, LongNamesEndInDotsWithoutSplittingACharacter) {
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"abcdefghijklmno", "abcdefghijklmno"},      // exactly 15 bytes: whole
        {"abcdefghijklmnop", "abcdefghijklm.."},     // 16 single bytes: 13 and ".."
        {"abcdefghijkl玩家名字", "abcdefghijkl玩."}, // a character on bytes 12-13 stays whole
        {"abcdefghijklm玩家", "abcdefghijklm.."},    // a character on bytes 13-14 goes whole
        {"玩家玩家玩家玩家玩", "玩家玩家玩家玩."},   // 18 bytes of characters
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CQuilletDlg::ShortBoardName(c.name), c.shown) << c.name;
    }
}

} // namespace
