/*
 * Turns a game kind and a score into a title and a level. The kind selects a rule, which joins a
 * threshold table, a title list and a way of counting; the count gives the rung, the rung gives
 * the title, and the level is the rung itself or its distance from the top. The lettered grades
 * bypass the tables and build their title from a group name and a letter. The rules are built once
 * and only read afterwards, and the reader matters in just two places: the choice of rule for two
 * kinds and one top title.
 */
#include "lobby/core/levels/LevelLadders.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace {

// How a ladder turns a score into a rung.
enum class Index {
    Strict,      // the number of thresholds not above the score
    Descending,  // as Strict, the rungs counted from the top title down
    Inclusive,   // the number of thresholds below the score
    Lower,       // the number of thresholds not above the score, less one, at least 0
    SquareRoot,  // the square root of the score over the one divisor, at most 21
    LetterGrades // five lettered grades in each of eleven groups, then the top title
};

// The table's length depends on the way of counting: Lower needs one threshold for each title,
// while Strict, Descending and Inclusive need one fewer, because a score below the whole table
// already gives rung 0.
struct Rule {
    Index index;
    std::vector<int> thresholds; // ascending; for SquareRoot the one divisor
    std::span<const char* const> titles;
};

// The business ladder's top title, the one place where the two programs' titles differ.
constexpr const char* kLobbyBusinessTop = "商界传奇";
constexpr const char* kFrameBusinessTop = "Granvel";

constexpr const char* kListB[] = {"初学者",   "业余初段", "业余二段", "业余三段", "业余四段", "业余五段",
                                  "业余六段", "业余七段", "业余八段", "业余九段", "职业初段", "职业二段",
                                  "职业三段", "职业四段", "职业五段", "职业六段", "职业七段", "职业八段",
                                  "职业九段", "超一流",   "棋圣"};
constexpr const char* kListC[] = {"五等童生", "四等童生", "三等童生", "二等童生", "一等童生", "五等秀才",
                                  "四等秀才", "三等秀才", "二等秀才", "一等秀才", "五等举人", "四等举人",
                                  "三等举人", "二等举人", "一等举人", "解元",     "三等进士", "二等进士",
                                  "一等进士", "探花",     "榜眼",     "状元",     "大学士"};
constexpr const char* kListD[] = {"工兵",   "副班长", "正班长", "副排长", "正排长", "副连长",
                                  "正连长", "副营长", "正营长", "副团长", "正团长", "副旅长",
                                  "正旅长", "副师长", "正师长", "副军长", "正军长", "副司令",
                                  "正司令", "副元帅", "正元帅", "统帅"};
constexpr const char* kListE[] = {"三等平民", "二等平民", "一等平民", "三等男爵", "二等男爵", "一等男爵",
                                  "三等子爵", "二等子爵", "一等子爵", "三等伯爵", "二等伯爵", "一等伯爵",
                                  "三等侯爵", "二等侯爵", "一等候爵", "三等公爵", "二等公爵", "一等公爵",
                                  "三等王",   "二等王",   "一等王",   "摄政王",   "国王"};
constexpr const char* kListF[] = {"待业",       "科员",   "科长助理", "副科长", "第一副科", "正科长",
                                  "处长助理",   "副处长", "第一副处", "正处长", "局长助理", "副局长",
                                  "第一副局",   "正局长", "厅长助理", "副厅长", "第一副厅", "正厅长",
                                  "部长助理",   "副部长", "第一副部", "正部长", "总理助理", "副总理",
                                  "第一副总理", "总理",   "副主席",   "主席"};
constexpr const char* kListH[] = {
    "幼小班",   "幼中班",   "幼大班",   "学前班",   "一年级",   "二年级",   "三年级",   "四年级",
    "五年级",   "六年级",   "初一",     "初二",     "初三",     "高一",     "高二",     "高三",
    "大一",     "大二",     "大三",     "大四",     "三级牌手", "二级牌手", "一级牌手", "桥牌大师",
    "终生大师", "特级大师", "国际大师", "世界大师", "大赛季军", "大赛亚军", "大赛冠军", "终生冠军"};
constexpr const char* kListI[] = {
    "丐帮帮主", "丐帮长老", "乞丐",       "无业游民", "门卫",       "领班",   "大堂经理",
    "主管",     "执行助理", "部门经理",   "销售代表", "低级执行官", "执行官", "高级经理",
    "副总裁",   "总裁",     "首席执行官", "董事长",   "商业大亨",   "财阀",   kLobbyBusinessTop};
constexpr const char* kListJ[] = {"一级乞丐", "二级乞丐", "三级乞丐", "一级贫农", "二级贫农",
                                  "三级贫农", "一级中农", "二级中农", "三级中农", "一级富农",
                                  "二级富农", "三级富农", "小地主",   "大地主",   "保长",
                                  "乡长",     "镇长",     "县长",     "县太爷"};
constexpr const char* kListK[] = {"新生", "2年级", "3年级",    "4年级",    "5年级",  "小学毕业",
                                  "初1",  "初2",   "中学毕业", "高1",      "高2",    "高中毕业",
                                  "大1",  "大2",   "大3",      "大学毕业", "研究生", "博士",
                                  "导师", "院士",  "院长",     "终生成就"};
constexpr const char* kListN[] = {"红衣球童", "黄衣球童", "绿衣球童", "棕衣球童", "兰衣球童", "粉衣球童",
                                  "黑衣球童", "红衣球员", "黄衣球员", "绿衣球员", "棕衣球员", "兰衣球员",
                                  "粉衣球员", "黑衣球员", "红衣球星", "黄衣球星", "绿衣球星", "棕衣球星",
                                  "兰衣球星", "粉衣球星", "黑衣球星", "球王",     "球神"};
constexpr const char* kListO[] = {"平民",       "从九品巡检", "九品主簿",     "从八品训导",   "八品县丞",
                                  "从七品州判", "七品知县",   "从六品州同",   "六品通判",     "从五品知州",
                                  "五品同知",   "从四品知府", "四品道员",     "从三品盐运使", "三品按察使",
                                  "从二品巡抚", "二品总督",   "从一品都御史", "一品大学士",   "三朝元老"};
constexpr const char* kListP[] = {"幼小班", "幼中班", "幼大班", "学前班", "一年级", "二年级", "三年级",
                                  "四年级", "五年级", "六年级", "初一",   "初二",   "初三",   "高一",
                                  "高二",   "高三",   "大一",   "大二",   "大三",   "大四",   "研究生",
                                  "博士",   "博士后", "院士",   "诺贝尔"};

constexpr const char* kGradeGroups[] = {"列兵", "少尉", "中尉", "上尉", "少校", "中校",
                                        "上校", "少将", "中将", "上将", "元帅"};
// Points per letter in each group. A group spans five steps, so the first covers 0 to 149, the
// second the next 300 points, and the top title starts at 5 * 4110 = 20550.
constexpr int kGradeSteps[] = {30, 60, 90, 120, 180, 240, 320, 470, 600, 800, 1200};
constexpr const char* kGradeTop = "统帅";

// Gives last + 1 thresholds, since k starts at 0: Squares(100, 17) yields 18 values, 0, 100, 400
// and so on up to 28900, for the 19 titles of kListJ.
std::vector<int> Squares(int factor, int last) {
    std::vector<int> t;
    for (int k = 0; k <= last; ++k) {
        t.push_back(factor * k * k);
    }
    return t;
}

// Gives 0, 100, 200, 400 and so on up to 100 << 19 = 52428800, then 100000000: 22 thresholds for
// the 22 titles of kListK.
std::vector<int> Doubling() {
    std::vector<int> t{0};
    for (int k = 1; k <= 20; ++k) {
        t.push_back(100 << (k - 1));
    }
    t.push_back(100000000);
    return t;
}

// Each new threshold is the sum of the two before it: 150 + 250 = 400, 250 + 400 = 650. The sums
// land exactly on 547300, the 21st value, where the loop stops; the last threshold is set by hand
// to match the 22 titles of kListK.
std::vector<int> TwoBefore() {
    std::vector<int> t{0, 50, 100, 150, 250};
    while (t.back() < 547300) {
        t.push_back(t[t.size() - 1] + t[t.size() - 2]);
    }
    t.push_back(1000000);
    return t;
}

const std::vector<int> kStrictB{30,   80,   160,  280,  450,  680,   980,   1360,  1830,  2400,
                                3880, 4810, 5880, 7200, 8780, 10530, 12460, 14680, 17200, 20130};
const std::vector<int> kStrictC{30,   80,   160,  280,  450,   680,   980,   1360,  1830,  2400,  3880,
                                4810, 5880, 7100, 8480, 10030, 11760, 13680, 15800, 18130, 20680, 23460};

// The rules are function statics, built together on the first call, so the returned reference
// stays valid for the whole run. Their spans point at the constant title lists above and own
// nothing.
const Rule& RuleOf(LadderReader reader, int kind) {
    static const Rule a{Index::LetterGrades, {}, {}};
    static const Rule b{Index::Descending, kStrictB, kListB};
    static const Rule c{Index::Descending, kStrictC, kListC};
    // The root is capped at 21, the last index of kListD, which this divisor reaches at 21 * 21 *
    // 30 = 13230 points.
    static const Rule d{Index::SquareRoot, {30}, kListD};
    static const Rule e{Index::Descending, kStrictC, kListE};
    static const Rule f{Index::Lower,
                        {0,      50,     100,     150,     250,     400,     650,     1150,    1800,   2950,
                         4750,   7700,   12450,   20150,   32600,   52750,   85350,   138100,  223450, 361550,
                         585000, 946550, 1431550, 2378100, 3809650, 6187750, 9997400, 16185150},
                        kListF};
    // Shares its titles with the rule above but counts differently: 27 thresholds counted from
    // below serve the same 28 titles. A score of 1000 is still on rung 1 here, and 1001 is on rung
    // 2.
    static const Rule g{Index::Inclusive,
                        {0,     1000,   2000,   3000,   4000,   5000,   7000,   9000,   11000,
                         13000, 18000,  23000,  28000,  33000,  43000,  53000,  63000,  73000,
                         88000, 103000, 118000, 133000, 200000, 250000, 300000, 350000, 500000},
                        kListF};
    static const Rule h{Index::Inclusive, Squares(20, 30), kListH};
    // The table starts below zero, so a score of 0 is already on rung 3, and scores under -2500
    // share rung 0 with those up to -2001.
    static const Rule i{Index::Lower,
                        {-2500, -2000, -1000, 0,     60,    200,   500,   1000,  2000,  3500, 5500,
                         8000,  11000, 14500, 18500, 23500, 29000, 35000, 41500, 48500, 60000},
                        kListI};
    static const Rule j{Index::Inclusive, Squares(100, 17), kListJ};
    static const Rule k{Index::Lower, Doubling(), kListK};
    static const Rule l{Index::Lower, TwoBefore(), kListK};
    static const Rule m{Index::SquareRoot, {1500}, kListD};
    static const Rule n{Index::Inclusive, Squares(250, 21), kListN};
    static const Rule o{Index::Strict,
                        {500, 1000, 2000, 3000, 4000, 5000, 7500, 10000, 15000, 20000, 25000, 30000, 40000,
                         60000, 80000, 100000, 150000, 200000, 300000},
                        kListO};
    static const Rule p{Index::Inclusive, Squares(50, 23), kListP};
    // Only the lobby's room gives kinds 49 and 50 ladders of their own.
    if (reader == LadderReader::Lobby) {
        if (kind == 49) {
            return l;
        }
        if (kind == 50) {
            return j;
        }
    }
    switch (kind) {
    case 0:
    case 1:
        return a;
    case 2:
    case 4:
        return b;
    case 3:
    case 7:
        return c;
    case 5:
        return d;
    case 6:
        return e;
    case 9:
    case 14:
        return f;
    case 10:
    case 13:
    case 24:
        return g;
    case 11:
        return h;
    case 12:
        return i;
    case 15:
    case 21:
        return j;
    case 16:
    case 25:
    case 34:
    case 36:
    case 37:
    case 38:
    case 39:
    case 42:
    case 45:
    case 46:
        return k;
    case 17:
        return l;
    case 32:
        return m;
    case 33:
    case 40:
    case 41:
        return n;
    case 35:
        return o;
    // Also takes negative kinds and, for the frame, kinds 49 and 50.
    default:
        return p;
    }
}

// Subtracts whole groups until the rest falls inside one. For 500: less 150 is 350, less 300 is
// 50, which lies in the third group, and 50 / 90 = 0 gives 中尉A.
std::string LetterGrade(int score) {
    // Negative scores count as 0; otherwise the division below could give a character before 'A'.
    int rest = std::max<int>(score, 0);
    for (std::size_t group = 0; group < std::size(kGradeSteps); ++group) {
        if (rest < kGradeSteps[group] * 5) {
            return std::string(kGradeGroups[group]) + static_cast<char>('A' + rest / kGradeSteps[group]);
        }
        rest -= kGradeSteps[group] * 5;
    }
    return kGradeTop;
}

std::size_t IndexOf(const Rule& rule, int score) {
    const auto& t = rule.thresholds;
    switch (rule.index) {
    case Index::Strict:
    case Index::Descending:
        // A score equal to a threshold has reached it. With kStrictB, 79 gives rung 1 and 80 gives
        // rung 2.
        return static_cast<std::size_t>(std::upper_bound(t.begin(), t.end(), score) - t.begin());
    case Index::Inclusive:
        // A score equal to a threshold has not passed it yet, so with a first threshold of 0 a
        // score of 0 stays on rung 0 and 1 moves to rung 1.
        return static_cast<std::size_t>(std::lower_bound(t.begin(), t.end(), score) - t.begin());
    case Index::Lower: {
        const auto notAbove = std::upper_bound(t.begin(), t.end(), score) - t.begin();
        // Below the first threshold the count is 0, and taking one off would wrap to a huge
        // unsigned index.
        return notAbove > 0 ? static_cast<std::size_t>(notAbove - 1) : 0;
    }
    case Index::SquareRoot: {
        // The integer division comes before the root, so partial steps are lost: with divisor 30,
        // 119 gives 3 and rung 1, while 120 gives 4 and rung 2.
        const auto steps = static_cast<double>(std::max<int>(score, 0) / t[0]);
        return std::min<std::size_t>(static_cast<std::size_t>(std::sqrt(steps)), 21);
    }
    case Index::LetterGrades:
        break;
    }
    return 0;
}

} // namespace

tagLadderStep ClimbLevelLadder(LadderReader reader, int gameKind, int score) {
    const Rule& rule = RuleOf(reader, gameKind);
    // This rule has neither thresholds nor titles, so it must return before the size of its empty
    // title list is reduced by one below.
    if (rule.index == Index::LetterGrades) {
        return {LetterGrade(score), 0, false};
    }
    // The cap keeps the title lookup in range should a threshold table ever be longer than its
    // title list allows.
    const std::size_t rung = std::min(IndexOf(rule, score), rule.titles.size() - 1);
    const char* title = rule.titles[rung];
    // Compares addresses, not text: kListI holds this very pointer, so another list with an equal
    // string would not be meant.
    if (title == kLobbyBusinessTop && reader == LadderReader::Frame) {
        title = kFrameBusinessTop;
    }
    // Descending levels count the thresholds still to reach: with the 20 of kStrictB, a score of
    // 100 is on rung 2 and gives level 18, and 20130 gives level 0.
    const int level = rule.index == Index::Descending ? static_cast<int>(rule.thresholds.size() - rung)
                                                      : static_cast<int>(rung);
    return {title, level, true};
}
