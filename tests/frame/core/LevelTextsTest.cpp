// Level texts: the built-in ladders of every game kind against an independent Python oracle at each
// threshold, the two rules of a game's settings file, the order of the sources (the ranking
// component of the game's folder, the game, the settings file, the ladders), and the check whether a
// game module is recent enough for the frame's prop effects.

#include "frame/base/FrameStart.h"
#include "frame/core/LevelRules.h"
#include "frame/core/Quillet.h"
#include "platform/base/Gbk.h"
#include "tests/frame/core/TestFrameWindow.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RecordingGameView.h"
#include "tests/support/RecordingRightView.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

namespace {

struct Answer {
    int level;
    std::string text; // GBK, as the program's literals
};

// The level starts at -99, a value no expected ladder level has, so a ladder that does not write
// the level can be told from one that answers 0.
Answer Builtin(int kind, int score) {
    char text[64] = {};
    int level = -99;
    frame::GetBuiltinLevelName(kind, score, text, sizeof(text), &level);
    return {level, text};
}

// Every threshold of every ladder, one below and one above, and the extremes.
std::set<int> InterestingScores() {
    // A set, because the ladders share many thresholds and each score costs a round trip to the
    // oracle for every kind.
    std::set<int> scores{INT_MIN, INT_MIN + 1, -2501, -2001, -1,    0,     1,      29,
                         30,      60,          20549, 20550, 13229, 13230, INT_MAX};
    // Works in long long so that the neighbours of a value near the int limits do not overflow;
    // those outside int are dropped.
    const auto around = [&scores](long long value) {
        for (long long s = value - 1; s <= value + 1; ++s) {
            if (s >= INT_MIN && s <= INT_MAX) {
                scores.insert(static_cast<int>(s));
            }
        }
    };
    // Thresholds that grow with the square of the step, for example 250 * 31 * 31 = 240250.
    for (int factor : {20, 50, 100, 250}) {
        for (int i = 0; i <= 31; ++i) {
            around(static_cast<long long>(factor) * i * i);
        }
    }
    // Also squares, but with fewer steps: 30 * 21 * 21 = 13230 is where kind 5 reaches its top
    // level, 21.
    for (int divisor : {30, 1500}) {
        for (int i = 0; i <= 22; ++i) {
            around(static_cast<long long>(divisor) * i * i);
        }
    }
    // Thresholds that double at each step. The last, 100 << 22 = 419430400, still fits an int.
    for (int i = 0; i <= 22; ++i) {
        around(100LL << i);
    }
    // Thresholds that follow no formula used above. A new ladder step has to be added here, or its
    // boundary is not compared.
    for (long long t :
         {1000,    2000,     3000,   4000,   5000,   7000,     7500,    9000,    11000,   13000,   15000,
          18000,   20000,    23000,  25000,  28000,  33000,    40000,   43000,   53000,   60000,   63000,
          73000,   80000,    88000,  103000, 118000, 133000,   150000,  200000,  250000,  300000,  350000,
          500000,  80,       160,    280,    450,    680,      980,     1360,    1830,    2400,    3880,
          4810,    5880,     7100,   7200,   8480,   8780,     10030,   10530,   11760,   12460,   13680,
          14680,   15800,    17200,  18130,  20130,  20680,    23460,   150,     250,     400,     650,
          1050,    1150,     1700,   1800,   2750,   2950,     4450,    4750,    7700,    11650,   12450,
          18850,   20150,    30500,  32600,  49350,  52750,    79850,   85350,   129200,  138100,  209050,
          223450,  338250,   361550, 547300, 585000, 946550,   1000000, 1431550, 2378100, 3809650, 6187750,
          9997400, 16185150, -2500,  -2000,  -1000,  200,      3500,    5500,    8000,    14500,   18500,
          23500,   29000,    35000,  41500,  48500,  100000000}) {
        around(t);
    }
    return scores;
}

TEST(LevelRulesTest, EveryLadderAgreesWithTheOracleAtEveryThreshold) {
    // One oracle process serves the whole test: it is sent a line "kind score" and answers with a
    // line holding the level, a tab and the text.
    test::ChildProcess oracle({ZB_PYTHON, ZB_SOURCE_DIR "/tests/frame/core/level_ladders.py"});
    int compared = 0;
    for (int kind = 0; kind <= 50; ++kind) {
        for (int score : InterestingScores()) {
            oracle.WriteLine(std::to_string(kind) + " " + std::to_string(score));
            const std::string line = oracle.NextLine(5000);
            const std::size_t tab = line.find('\t');
            // Stops the test at the first answer without a tab, since the level and text below are
            // cut out at that position.
            ASSERT_NE(tab, std::string::npos) << "no answer for kind " << kind << " score " << score;
            const Answer ours = Builtin(kind, score);
            // The oracle's text is converted from UTF-8, because the ladders answer in GBK.
            EXPECT_EQ(ours.text, platform::Utf8ToGbk(line.substr(tab + 1)))
                << "kind " << kind << " score " << score;
            // The grades ladder leaves the level as it was.
            const std::string level = line.substr(0, tab);
            // A "-" from the oracle stands for a level that was not written, which Builtin reports
            // as its start value -99.
            EXPECT_EQ(ours.level, level == "-" ? -99 : std::stoi(level))
                << "kind " << kind << " score " << score;
            ++compared;
        }
    }
    // Guards against a loop or score list that shrinks so far that the test passes while comparing
    // next to nothing.
    EXPECT_GT(compared, 10000);
}

TEST(LevelRulesTest, TheLaddersEdgeCases) {
    // Levels need not rise with the score: kind 2 goes from 20 for the beginner down to 0 at the
    // top. Scores beyond either end stay on the end step, as INT_MAX does for kind 5, and a kind
    // as high as 1000 still gets a ladder.
    const struct {
        int kind;
        int score;
        int level;
        const char* text;
    } cases[] = {
        {11, 18001, 31, "终生冠军"}, {5, 30 * 21 * 21, 21, "统帅"}, {5, INT_MAX, 21, "统帅"},
        {5, -5, 0, "工兵"},          {0, 29, -99, "列兵A"},         {0, 30, -99, "列兵B"},
        {0, 20550, -99, "统帅"},     {2, 29, 20, "初学者"},         {2, 20130, 0, "棋圣"},
        {12, -2001, 0, "丐帮帮主"},  {12, INT_MIN, 0, "丐帮帮主"},  {35, 499, 0, "平民"},
        {35, 500, 1, "从九品巡检"},  {47, 0, 0, "幼小班"},          {1000, 1, 1, "幼中班"},
    };
    for (const auto& c : cases) {
        const Answer answer = Builtin(c.kind, c.score);
        EXPECT_EQ(answer.level, c.level) << c.kind << " " << c.score;
        EXPECT_EQ(answer.text, c.text) << c.kind << " " << c.score;
    }
    // Nothing asked, nothing done; a short buffer is cut at a whole character.
    EXPECT_EQ(frame::GetBuiltinLevelName(2, 0, nullptr, 0, nullptr), 0);
    // The full title is three characters, six bytes in GBK. Five bytes leave four beside the
    // terminating zero, so two characters remain.
    char text[5] = {};
    frame::GetBuiltinLevelName(2, 29, text, sizeof(text), nullptr);
    EXPECT_EQ(std::string(text), "初学");
}

TEST(LevelRulesTest, TheLevelRuleWalksItsBrackets) {
    // A number in brackets is the score at which the next text begins: with [100], 99 still gives
    // level 0 and 100 gives level 1. The text before an empty bracket takes no level, so in
    // "a[]b[10]c" b is level 0 and c level 1.
    const struct {
        const char* rule;
        int score;
        int level;
        const char* text;
    } cases[] = {
        {"新手[100]好手[500]高手", 99, 0, "新手"},
        {"新手[100]好手[500]高手", 100, 1, "好手"},
        {"新手[100]好手[500]高手", 500, 2, "高手"},
        {"新手[100]好手[500]高手", INT_MIN, 0, "新手"},
        {"唯一", 12345, 0, "唯一"},
        {"a[]b[10]c", 5, 0, "b"},
        {"a[]b[10]c", 10, 1, "c"},
        {"a[-10]b", -11, 0, "a"},
        // Past 32 bits the number saturates at the greatest (or least) int.
        {"a[99999999999]b", INT_MAX - 1, 0, "a"},
        {"a[99999999999]b", INT_MAX, 1, "b"},
        {"a[-99999999999]b", INT_MIN, 1, "b"},
    };
    for (const auto& c : cases) {
        char text[32] = {};
        int level = -1;
        ASSERT_TRUE(frame::GetIniLevelName(c.rule, c.score, &level, text, sizeof(text)));
        EXPECT_EQ(level, c.level) << c.rule << " " << c.score;
        EXPECT_EQ(std::string(text), c.text) << c.rule << " " << c.score;
    }
    // An empty rule is refused, which is different from a rule with a single text and no bracket:
    // that one answers level 0 for the score given.
    EXPECT_FALSE(frame::GetIniLevelName("", 0, nullptr, nullptr, 0));
}

TEST(LevelRulesTest, TheExtLevelRuleNeedsScoreAndGames) {
    // For scores from 0 up, a step counts when both its score and its number of games are reached:
    // 600 points reach c with 50 games, but with 49 they stop at b.
    const struct {
        const char* names;
        const char* scores;
        const char* games;
        int score;
        unsigned gamesPlayed;
        int level;
        const char* text;
    } cases[] = {
        {"a,b,c", "0,100,500", "0,10,50", 600, 50, 2, "c"},
        {"a,b,c", "0,100,500", "0,10,50", 600, 49, 1, "b"},
        {"a,b,c", "0,100,500", "0,10,50", 99, 1000, 0, "a"},
        {"a,b,c", "10,100,500", "0,10,50", 5, 1000, -1, ""},
        // Negative scores: the first item at or above the score with games at or below.
        {"a,b,c", "-50,-10,0", "0,0,0", -20, 0, 1, "b"},
        {"a,b,c", "-50,-10,0", "5,5,5", -20, 0, 0, "a"},
        // Shorter lists read missing items as empty or 0; a comma at the end ends the list.
        {"a,b", "0,100,500,", "", 700, 0, 2, ""},
        {"ab", "0", "", 3, 0, 0, "ab"},
    };
    for (const auto& c : cases) {
        // Prefilled so that a call that finds no step can be seen to leave the buffer alone.
        char text[32] = "untouched";
        int level = -99;
        // The call succeeds even when no step is reached; the level -1 is what tells the caller
        // so. With the first step at 10, a score of 5 does this.
        ASSERT_TRUE(frame::GetIniExtLevelName(c.names, c.scores, c.games, c.score, c.gamesPlayed, &level,
                                              text, sizeof(text)));
        EXPECT_EQ(level, c.level) << c.names << " " << c.score;
        // A step that exists but has no name is another matter: level 2 of the names "a,b"
        // overwrites the buffer with an empty text.
        EXPECT_EQ(std::string(text), c.level < 0 ? "untouched" : c.text) << c.names << " " << c.score;
    }
    // The rule itself is usable here; the missing level and text outputs make the call fail.
    EXPECT_FALSE(frame::GetIniExtLevelName("a", "0", "0", 1, 1, nullptr, nullptr, 0));
}

// The core asked for level texts, its sources set up in the game's folder.
class LevelTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The start values are shared by the whole process, so they are reset before and after
        // each test.
        frame::StartValues() = {};
        // The table is copied so that replacing one entry affects this view alone, not other
        // recording views.
        m_Table = *m_View.vtbl;
        // The table holds plain function pointers, so this lambda can capture nothing and reads
        // the game's answer from a static member.
        m_Table.OnFrameEvent = [](IModuleGameView*, int code, INT_PTR, INT_PTR record) -> INT_PTR {
            if (code != 14 || s_GameLevel == nullptr) {
                return 0;
            }
            // Mirrors the layout in which the core passes its question; the event hands over just
            // an address.
            struct Record {
                int level;
                char* text;
                int length;
            };
            auto* asked = reinterpret_cast<Record*>(record);
            // Level 7 is given by no rule or ladder these tests ask, so it shows that the game
            // answered.
            asked->level = 7;
            std::strncpy(asked->text, s_GameLevel, static_cast<std::size_t>(asked->length) - 1);
            return 1;
        };
        m_View.vtbl = &m_Table;
        s_GameLevel = nullptr;
    }
    void TearDown() override { frame::StartValues() = {}; }

    // Starts the core and adds user 3 with 500 points. Settings files and component links must be
    // in place before this call, because Init picks them up.
    void Start(int gameKind, const char* module = "LevelGame", int panelMode = 0) {
        tagGameInfo info;
        info.Reset();
        info.gameKind = gameKind;
        info.panelMode = panelMode;
        std::strcpy(info.moduleShortName, module);
        ASSERT_TRUE(m_Core.Init(&m_View, &info, m_Frame.Hwnd(), module));
        tagFrameUserStatus record{};
        record.wUserIndex = 3;
        std::strcpy(record.szName, "p");
        CClientUserInfo user(record);
        user.SetIsPlayer(TRUE);
        const int block[5] = {500, 2, 1, 0, 0};
        user.SetScoreBlock(block);
        ASSERT_TRUE(m_Core.UserList().AddUser(3, &user));
    }
    // A null answer becomes "(none)", which keeps a refused question apart from an empty level
    // text.
    std::string Ask(WORD userIndex, int score, int* level) {
        char text[64] = {};
        tagLevelQuery query{score, 3, userIndex};
        const char* answer = m_Core.GetLevelText(&query, level, text, sizeof(text));
        return answer != nullptr ? std::string(answer) : "(none)";
    }

    // Null means that the game does not answer. SetUp clears it, since a static member would
    // otherwise carry over into the next test.
    static inline const char* s_GameLevel = nullptr;
    test::TempFolders m_Folders;
    test::RecordingGameView m_View;
    IModuleGameViewVtbl m_Table{};
    CTestFrameWindow m_Frame;
    CQuillet m_Core;
};

TEST_F(LevelTextsTest, TheSourcesAnswerInTheirOrder) {
    m_Folders.Write("program/LevelGame/LevelGame.ini",
                    "[GameInfo]\nlevel=低[100]高\nextlevel=甲,乙\nextlevelscore=0,50\nextlevelset=0,0\n");
    Start(2);
    int level = -1;
    // The score 60 separates the two rules: the ext rule has passed its 50, while the level rule
    // would still be below 100 and give its first text.
    EXPECT_EQ(Ask(3, 60, &level), "乙");
    EXPECT_EQ(level, 1);
    // Without the ext rule the level rule answers; without both, the game kind's ladder.
    m_Folders.Write("program/LevelGame/LevelGame.ini", "[GameInfo]\nlevel=低[100]高\n");
    // A new core is needed to pick up the rewritten file. User 3 was added to m_Core alone, so the
    // level rule answers here without a user record.
    CQuillet second;
    tagGameInfo info;
    info.Reset();
    info.gameKind = 2;
    std::strcpy(info.moduleShortName, "LevelGame");
    ASSERT_TRUE(second.Init(&m_View, &info, m_Frame.Hwnd(), "LevelGame"));
    char text[32] = {};
    tagLevelQuery query{100, 0, 3};
    EXPECT_EQ(std::string(second.GetLevelText(&query, &level, text, sizeof(text))), "高");
    // The game names the level before the settings file.
    s_GameLevel = "game";
    // Asks the first core, which answered by the ext rule a moment ago, so the changed answer is
    // due to the game.
    EXPECT_EQ(Ask(3, 60, &level), "game");
    EXPECT_EQ(level, 7);
}

TEST_F(LevelTextsTest, WithoutRulesTheLadderOfTheGameKindAnswers) {
    Start(11);
    int level = -1;
    // No user has index 0xFFFF here; the ladder needs just the score.
    EXPECT_EQ(Ask(0xFFFF, 18001, &level), "终生冠军");
    EXPECT_EQ(level, 31);
    EXPECT_FALSE(m_Core.Levels().IsRankModuleLoaded());
}

TEST_F(LevelTextsTest, TheRankingComponentOfTheGameFolderAnswersForKnownUsersOnly) {
    std::filesystem::create_directories(m_Folders.Linux("program/LevelGame"));
    std::filesystem::create_symlink(ZB_BIN_DIR "/Tictac/Ordo.so",
                                    m_Folders.Linux("program/LevelGame/Ordo.so"));
    Start(2);
    ASSERT_TRUE(m_Core.Levels().IsRankModuleLoaded());
    int level = -1;
    // The component's own titles: 500 points with games played is its second step.
    EXPECT_EQ(Ask(3, 0, &level), "棋手");
    EXPECT_EQ(level, 1);
    // User 4 is not in the list. The question ends here and does not fall through to the ladder of
    // kind 2, which would have a text for it.
    EXPECT_EQ(Ask(4, 0, &level), "(none)");
}

TEST_F(LevelTextsTest, ARankingComponentWithoutGetRankIsUnloaded) {
    std::filesystem::create_directories(m_Folders.Linux("program/LevelGame"));
    // A library of the right name without the export: the sample game's own module.
    std::filesystem::create_symlink(ZB_BIN_DIR "/Tictac/Tictac.so",
                                    m_Folders.Linux("program/LevelGame/Ordo.so"));
    Start(2);
    EXPECT_FALSE(m_Core.Levels().IsRankModuleLoaded());
    int level = -1;
    // The ladder of kind 2 answers again, as if the folder had no component.
    EXPECT_EQ(Ask(3, 29, &level), "初学者");
}

TEST_F(LevelTextsTest, AGamesOwnPanelNeedsAModuleRecentEnough) {
    // The sample game's module: product version 1.0, file version 1.0.0.1.
    std::filesystem::create_directories(m_Folders.Linux("program/Tictac"));
    std::filesystem::create_symlink(ZB_BIN_DIR "/Tictac/Tictac.so",
                                    m_Folders.Linux("program/Tictac/Tictac.so"));
    Start(2, "Tictac", kPanelModeOwn);
    // Without a right view the answer is no, whatever the rules say, so the panel has to be set
    // before the cases run.
    EXPECT_FALSE(m_Core.Props().IsModuleRecentEnough()) << "no panel";
    test::RecordingRightView panel;
    m_Core.SetRightView(&panel);
    // A rule concerns the module of its name, compared without regard to case; a rule for "Other"
    // changes nothing. The module's build 1 meets a required 1 but not 2.
    const struct {
        frame::ModuleVersionRule rule;
        BOOL recent;
    } cases[] = {
        {{"Other", 9, 9, 9}, TRUE},   {{"tictac", 0, 0, 1}, TRUE},  {{"Tictac", 0, 0, 2}, FALSE},
        {{"Tictac", 1, 0, 2}, FALSE}, {{"TICTAC", 0, 0, 9}, FALSE},
    };
    for (const auto& c : cases) {
        // Set after Init on purpose: the rules are read at each question, so one core serves all
        // cases.
        frame::StartValues().recentModules = {c.rule};
        EXPECT_EQ(m_Core.Props().IsModuleRecentEnough(), c.recent)
            << c.rule.moduleName << " " << c.rule.fileBuild;
    }
}

TEST_F(LevelTextsTest, TheFramesOwnPanelTakesEveryModuleButNoUnreadableOne) {
    Start(2, "Blastgrid", kPanelModeOwn);
    test::RecordingRightView panel;
    m_Core.SetRightView(&panel);
    // No Blastgrid module was put into the game folder, and no rule is set, so the refusal comes
    // from the module that cannot be read.
    EXPECT_FALSE(m_Core.Props().IsModuleRecentEnough());
    CQuillet other;
    tagGameInfo info;
    info.Reset();
    std::strcpy(info.moduleShortName, "Blastgrid");
    ASSERT_TRUE(other.Init(&m_View, &info, m_Frame.Hwnd(), "Blastgrid"));
    other.SetRightView(&panel);
    // The module is still absent. This core keeps the panel mode that Reset gives, and then the
    // module's version does not matter.
    EXPECT_TRUE(other.Props().IsModuleRecentEnough());
}

} // namespace
