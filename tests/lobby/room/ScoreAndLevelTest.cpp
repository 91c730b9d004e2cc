// Score columns, the level rule of a game's settings file, the ranking component and the built-in
// level tables at their bounds.

#include "lobby/core/levels/LevelLadders.h"
#include "lobby/room/OrderParser.h"
#include "lobby/room/ScoreBufParser.h"
#include "lobby/room/UserItem.h"
#include "platform/sys/Path.h"
#include "tests/lobby/room/RoomFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using test::room::RoomFixture;

// Each value is copied as raw bytes to its offset in m_cbScore, so offsets such as 6 or 10 need no
// alignment. The offset is not checked: the caller keeps the whole value inside the buffer.
CUserItem WithScoreBytes(std::initializer_list<std::pair<int, LONG>> values) {
    CUserItem user;
    for (const auto& [offset, value] : values) {
        std::memcpy(user.m_cbScore + offset, &value, sizeof(value));
    }
    return user;
}

TEST(ScoreBufParserTest, OffsetsAreTheSumOfTheSizesBeforeAndOnlyWholeIntColumnsAreRead) {
    CScoreBufParser parser;
    // Sizes 4, 2 and 4 put the columns at offsets 0, 4 and 6, so the score is the 77 at 0 and the
    // wins are the 5 at 6. The 99 at 10 lies past the last column.
    const CMD_GR_ScoreColumn columns[] = {{4, 0, 0, ""}, {2, 9, 0, ""}, {4, 1, 0, ""}};
    parser.SetColumns(columns, 3);
    CUserItem user = WithScoreBytes({{0, 77}, {6, 5}, {10, 99}});
    EXPECT_EQ(parser.GetScore(user), 77);
    EXPECT_EQ(parser.GetWin(user), 5);
    // No column supplies losses here, and the getter answers 0 for that.
    EXPECT_EQ(parser.GetLose(user), 0);
    EXPECT_EQ(parser.GetTotal(user), 5) << "no total column: wins + losses + draws";

    // A 4-byte column at 60 is read, one at 62 is not; a column of another kind or size neither.
    CScoreBufParser edge;
    const CMD_GR_ScoreColumn far[] = {{60, 9, 0, ""}, {4, 2, 0, ""}, {4, 3, 1, ""}};
    edge.SetColumns(far, 3);
    CUserItem bound = WithScoreBytes({{60, -3}});
    EXPECT_EQ(edge.GetLose(bound), -3);
    CScoreBufParser beyond;
    // The losses column would cover bytes 62 to 65. The -3 stored at 60 leaves bytes 62 and 63 at
    // 0xFF, so even a partial read would show up as something other than 0.
    const CMD_GR_ScoreColumn past[] = {{62, 9, 0, ""}, {4, 2, 0, ""}, {2, 0, 0, ""}};
    beyond.SetColumns(past, 3);
    EXPECT_EQ(beyond.GetLose(bound), 0);
    EXPECT_EQ(beyond.GetScore(bound), 0);

    // The total column wins over the sum; Apply fills the six counters.
    CScoreBufParser total;
    // With no win, loss or draw column the sum would be 0, so the 40 at offset 0 can come only
    // from the total column.
    const CMD_GR_ScoreColumn all[] = {{4, 5, 0, ""}, {4, 17, 0, ""}, {4, 4, 0, ""}};
    total.SetColumns(all, 3);
    CUserItem counted = WithScoreBytes({{0, 40}, {4, 12}, {8, 2}});
    EXPECT_EQ(total.GetTotal(counted), 40);
    total.Apply(counted);
    EXPECT_EQ(counted.m_lScore2, 12);
    EXPECT_EQ(counted.m_lFlee, 2);
}

TEST(LevelRuleTest, NamesBetweenThresholds) {
    struct Case {
        const char* rule;
        LONG score;
        const char* title;
    };
    // A threshold belongs to the title after it: 99 gives A and 100 gives B. A threshold that is
    // empty or not a number acts as 0, so A[abc]B changes title between -1 and 0. An unclosed
    // bracket gives an empty title, and a rule that starts with a bracket gives B at 5 although 5
    // is below 10.
    const Case cases[] = {
        {"A[100]B[1000]C", 99, "A"},   {"A[100]B[1000]C", 100, "B"}, {"A[100]B[1000]C", 999, "B"},
        {"A[100]B[1000]C", 1000, "C"}, {"A[100]B[1000]C", -5, "A"},  {"Only", 123456, "Only"},
        {"A[abc]B", 0, "B"},           {"A[abc]B", -1, "A"},         {"A[100", 5, ""},
        {"A[]B[10]C", 5, "B"},         {"[10]B[20]C", 5, "B"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(COrderParser::ApplyLevelRule(c.rule, c.score), c.title) << c.rule << " " << c.score;
    }
    // A title without brackets is the whole rule, cut to 259 characters.
    EXPECT_EQ(COrderParser::ApplyLevelRule(std::string(400, 'x'), 0).size(), 259u);
}

TEST(LevelTablesTest, BuiltInTitlesAtTheirBounds) {
    struct Case {
        DWORD kind;
        LONG score;
        const char* title;
    };
    // Which side owns a bound depends on the ladder: in kind 5 the score 30 already opens the next
    // title, while in kind 33 the score 250 still has the lower one and 251 the next. Scores below
    // a ladder's start keep its first title, as -5 does in kind 0, but kind 12 has separate titles
    // among negative scores.
    const Case cases[] = {
        {0, -5, "列兵A"},
        {0, 0, "列兵A"},
        {1, 149, "列兵E"},
        {0, 150, "少尉A"},
        {0, 20549, "元帅E"},
        {0, 20550, "统帅"},
        {33, 250, "黄衣球童"},
        {33, 251, "绿衣球童"},
        {40, 110250, "球王"},
        {41, 110251, "球神"},
        {3, 29, "五等童生"},
        {7, 30, "四等童生"},
        {3, 23460, "大学士"},
        {12, -3000, "丐帮帮主"},
        {12, -2500, "丐帮帮主"},
        {12, -1999, "丐帮长老"},
        {12, 60000, "商界传奇"},
        {5, 29, "工兵"},
        {5, 30, "副班长"},
        {5, 120, "正班长"},
        {5, 13230, "统帅"},
        {5, -100, "工兵"},
        {32, 1500, "副班长"},
        {60, 0, "幼小班"},
        {60, 50, "幼中班"},
        {8, 51, "幼大班"},
        {2, 20130, "棋圣"},
        {4, 20129, "超一流"},
        {6, 23460, "国王"},
        {9, -1, "待业"},
        {14, 16185150, "主席"},
        {10, 0, "待业"},
        {10, 1, "科员"},
        {24, 500001, "主席"},
        {11, 0, "幼小班"},
        {11, 18001, "终生冠军"},
        {15, 100, "二级乞丐"},
        {50, 28901, "县太爷"},
        {16, 100, "2年级"},
        {46, 99999999, "院长"},
        {16, 100000000, "终生成就"},
        {17, 250, "5年级"},
        {49, 547300, "院长"},
        {17, 1000000, "终生成就"},
        {35, 499, "平民"},
        {35, 300000, "三朝元老"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClimbLevelLadder(LadderReader::Lobby, static_cast<int>(c.kind), c.score).strTitle, c.title)
            << "kind " << c.kind << " score " << c.score;
    }
}

class OrderParserTest : public RoomFixture {};

TEST_F(OrderParserTest, TheSettingsFileRuleComesBeforeTheTablesAndTheRankingComponentBeforeBoth) {
    CUserItem user;
    user.m_lScore = 150;
    strcpy(m_Context.szModuleName, "Chess.dll");
    {
        // Each parser is built after the module name and files are set, so it can't carry over
        // anything from an earlier step.
        COrderParser parser(m_Context);
        EXPECT_STREQ(parser.GetTitle(user), "学前班") << "no component, no rule: the tables of kind 11";
    }
    m_Folders.Write("program/Chess/Chess.ini", "[GAMEINFO]\r\nlevel=Low[100]High\r\n");
    {
        COrderParser parser(m_Context);
        // The score of 150 is past the threshold of 100. The file is found although the module
        // name ends in .dll, so the folder and file names come from the name without its
        // extension.
        EXPECT_STREQ(parser.GetTitle(user), "High");
    }
    // A module name that is not a bare name forms no path: the tables answer.
    strcpy(m_Context.szModuleName, "..\\Chess");
    {
        // Chess.ini with its rule is still on disk, so the table's title shows that it was not
        // used.
        COrderParser parser(m_Context);
        EXPECT_STREQ(parser.GetTitle(user), "学前班");
    }
    // The sample game's folder holds the ranking component's stand-in; a player without games is
    // a beginner, and the component's text is taken even where the settings file has a rule.
    platform::CopyGbk(g_GlobalSettings.m_szProgramFolder, platform::ToWindowsPath(ZB_BIN_DIR) + "\\");
    strcpy(m_Context.szModuleName, "Tictac");
    // One parser serves both checks: the title must follow the changed wins and score of the user,
    // not an earlier answer.
    COrderParser parser(m_Context);
    EXPECT_STREQ(parser.GetTitle(user), "新手");
    user.m_lWin = 3;
    user.m_lScore = 1000;
    EXPECT_STREQ(parser.GetTitle(user), "高手");
}

} // namespace
