#include "frame/core/LevelRules.h"

#include "platform/base/Gbk.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace frame {
namespace {

enum class Form {
    AtOrAbove, // F: the first threshold at or above the score
    Above,     // F5: the first threshold above the score
    Descending, // D: the first threshold above the score, counted from the top
    ScanDown,  // S: the highest threshold the score reaches
    Root,      // Q: the square root of the score over a divisor
    Grades,    // G: five grades in each of twelve groups
};

struct Ladder {
    Form form;
    std::vector<int> thresholds; // or, for Root, the divisor alone
    std::span<const char* const> names;
};

constexpr const char* kSchool[] = {"幼小班", "幼中班", "幼大班", "学前班", "一年级", "二年级", "三年级",
                                   "四年级", "五年级", "六年级", "初一",   "初二",   "初三",   "高一",
                                   "高二",   "高三",   "大一",   "大二",   "大三",   "大四",   "研究生",
                                   "博士",   "博士后", "院士",   "诺贝尔"};
constexpr const char* kOffice[] = {"待业",     "科员",     "科长助理", "副科长",     "第一副科", "正科长",
                                   "处长助理", "副处长",   "第一副处", "正处长",     "局长助理", "副局长",
                                   "第一副局", "正局长",   "厅长助理", "副厅长",     "第一副厅", "正厅长",
                                   "部长助理", "副部长",   "第一副部", "正部长",     "总理助理", "副总理",
                                   "第一副总理", "总理",   "副主席",   "主席"};
constexpr const char* kBridge[] = {"幼小班",   "幼中班",   "幼大班",   "学前班",   "一年级",   "二年级",
                                   "三年级",   "四年级",   "五年级",   "六年级",   "初一",     "初二",
                                   "初三",     "高一",     "高二",     "高三",     "大一",     "大二",
                                   "大三",     "大四",     "三级牌手", "二级牌手", "一级牌手", "桥牌大师",
                                   "终生大师", "特级大师", "国际大师", "世界大师", "大赛季军", "大赛亚军",
                                   "大赛冠军", "终生冠军"};
constexpr const char* kVillage[] = {"一级乞丐", "二级乞丐", "三级乞丐", "一级贫农", "二级贫农",
                                    "三级贫农", "一级中农", "二级中农", "三级中农", "一级富农",
                                    "二级富农", "三级富农", "小地主",   "大地主",   "保长",
                                    "乡长",     "镇长",     "县长",     "县太爷"};
constexpr const char* kBall[] = {"红衣球童", "黄衣球童", "绿衣球童", "棕衣球童", "兰衣球童", "粉衣球童",
                                 "黑衣球童", "红衣球员", "黄衣球员", "绿衣球员", "棕衣球员", "兰衣球员",
                                 "粉衣球员", "黑衣球员", "红衣球星", "黄衣球星", "绿衣球星", "棕衣球星",
                                 "兰衣球星", "粉衣球星", "黑衣球星", "球王",     "球神"};
constexpr const char* kCourt[] = {"平民",       "从九品巡检", "九品主簿",   "从八品训导", "八品县丞",
                                  "从七品州判", "七品知县",   "从六品州同", "六品通判",   "从五品知州",
                                  "五品同知",   "从四品知府", "四品道员",   "从三品盐运使", "三品按察使",
                                  "从二品巡抚", "二品总督",   "从一品都御史", "一品大学士", "三朝元老"};
constexpr const char* kGo[] = {"棋圣",     "超一流",   "职业九段", "职业八段", "职业七段", "职业六段",
                               "职业五段", "职业四段", "职业三段", "职业二段", "职业初段", "业余九段",
                               "业余八段", "业余七段", "业余六段", "业余五段", "业余四段", "业余三段",
                               "业余二段", "业余初段", "初学者"};
constexpr const char* kScholar[] = {"大学士",   "状元",     "榜眼",     "探花",     "一等进士", "二等进士",
                                    "三等进士", "解元",     "一等举人", "二等举人", "三等举人", "四等举人",
                                    "五等举人", "一等秀才", "二等秀才", "三等秀才", "四等秀才", "五等秀才",
                                    "一等童生", "二等童生", "三等童生", "四等童生", "五等童生"};
constexpr const char* kNobility[] = {"国王",     "摄政王",   "一等王",   "二等王",   "三等王",   "一等公爵",
                                     "二等公爵", "三等公爵", "一等候爵", "二等侯爵", "三等侯爵", "一等伯爵",
                                     "二等伯爵", "三等伯爵", "一等子爵", "二等子爵", "三等子爵", "一等男爵",
                                     "二等男爵", "三等男爵", "一等平民", "二等平民", "三等平民"};
constexpr const char* kBusiness[] = {"丐帮帮主", "丐帮长老", "乞丐",       "无业游民",   "门卫",   "领班",
                                     "大堂经理", "主管",     "执行助理",   "部门经理",   "销售代表", "低级执行官",
                                     "执行官",   "高级经理", "副总裁",     "总裁",       "首席执行官", "董事长",
                                     "商业大亨", "财阀",     "Granvel"};
constexpr const char* kStudy[] = {"新生", "2年级", "3年级",    "4年级", "5年级", "小学毕业", "初1",  "初2",
                                  "中学毕业", "高1", "高2",    "高中毕业", "大1", "大2",     "大3",  "大学毕业",
                                  "研究生", "博士", "导师",    "院士", "院长", "终生成就"};
constexpr const char* kArmy[] = {"工兵",   "副班长", "正班长", "副排长", "正排长", "副连长", "正连长", "副营长",
                                 "正营长", "副团长", "正团长", "副旅长", "正旅长", "副师长", "正师长", "副军长",
                                 "正军长", "副司令", "正司令", "副元帅", "正元帅", "统帅"};
constexpr const char* kRanks[] = {"列兵", "少尉", "中尉", "上尉", "少校", "中校",
                                  "上校", "少将", "中将", "上将", "元帅", "统帅"};
constexpr int kGradeSteps[] = {30, 60, 90, 120, 180, 240, 320, 470, 600, 800, 1200, 0};
constexpr int kGradesPerGroup = 5;
constexpr int kRootCap = 21;

std::vector<int> Squares(int factor, int last) {
    std::vector<int> out;
    for (int i = 0; i <= last; ++i) {
        out.push_back(factor * i * i);
    }
    return out;
}

std::vector<int> Doubling() {
    std::vector<int> out{0};
    for (int i = 1; i <= 20; ++i) {
        out.push_back(100 << (i - 1));
    }
    out.push_back(100000000);
    return out;
}

enum class Rule { G, D1, D2, D3, Q1, Q2, S1, S2, S3, S4, F0, F1, F2, F3, F4, F5 };

const Ladder& LadderOf(Rule rule) {
    static const std::vector<int> kScholarSteps = {30,   80,   160,  280,  450,   680,   980,   1360,
                                                   1830, 2400, 3880, 4810, 5880,  7100,  8480,  10030,
                                                   11760, 13680, 15800, 18130, 20680, 23460};
    static const std::vector<int> kStudySteps = Doubling();
    static const std::array<Ladder, 16> kLadders = {{
        {Form::Grades, {}, kRanks},
        {Form::Descending, {30, 80, 160, 280, 450, 680, 980, 1360, 1830, 2400, 3880, 4810, 5880, 7200, 8780,
                            10530, 12460, 14680, 17200, 20130},
         kGo},
        {Form::Descending, kScholarSteps, kScholar},
        {Form::Descending, kScholarSteps, kNobility},
        {Form::Root, {30}, kArmy},
        {Form::Root, {1500}, kArmy},
        {Form::ScanDown, {0, 50, 100, 150, 250, 400, 650, 1150, 1800, 2950, 4750, 7700, 12450, 20150, 32600,
                          52750, 85350, 138100, 223450, 361550, 585000, 946550, 1431550, 2378100, 3809650,
                          6187750, 9997400, 16185150},
         kOffice},
        {Form::ScanDown, {-2500, -2000, -1000, 0, 60, 200, 500, 1000, 2000, 3500, 5500, 8000, 11000, 14500,
                          18500, 23500, 29000, 35000, 41500, 48500, 60000},
         kBusiness},
        {Form::ScanDown, kStudySteps, kStudy},
        {Form::ScanDown, {0, 50, 100, 150, 250, 400, 650, 1050, 1700, 2750, 4450, 7200, 11650, 18850, 30500,
                          49350, 79850, 129200, 209050, 338250, 547300, 1000000},
         kStudy},
        {Form::AtOrAbove, Squares(50, 23), kSchool},
        {Form::AtOrAbove, {0, 1000, 2000, 3000, 4000, 5000, 7000, 9000, 11000, 13000, 18000, 23000, 28000, 33000,
                           43000, 53000, 63000, 73000, 88000, 103000, 118000, 133000, 200000, 250000, 300000,
                           350000, 500000},
         kOffice},
        {Form::AtOrAbove, Squares(20, 30), kBridge},
        {Form::AtOrAbove, Squares(100, 17), kVillage},
        {Form::AtOrAbove, Squares(250, 21), kBall},
        {Form::Above, {500, 1000, 2000, 3000, 4000, 5000, 7500, 10000, 15000, 20000, 25000, 30000, 40000, 60000,
                       80000, 100000, 150000, 200000, 300000},
         kCourt},
    }};
    return kLadders[static_cast<std::size_t>(rule)];
}

Rule RuleOfKind(int gameKind) {
    switch (gameKind) {
    case 0: case 1: return Rule::G;
    case 2: case 4: return Rule::D1;
    case 3: case 7: return Rule::D2;
    case 5: return Rule::Q1;
    case 6: return Rule::D3;
    case 9: case 14: return Rule::S1;
    case 10: case 13: case 24: return Rule::F1;
    case 11: return Rule::F2;
    case 12: return Rule::S2;
    case 15: case 21: return Rule::F3;
    case 16: case 25: case 34: case 36: case 37: case 38: case 39: case 42: case 45: case 46: return Rule::S3;
    case 17: return Rule::S4;
    case 32: return Rule::Q2;
    case 33: case 40: case 41: return Rule::F4;
    case 35: return Rule::F5;
    default: return Rule::F0;
    }
}

void PutText(char* text, int length, std::string_view name) {
    if (text != nullptr && length > 0) {
        platform::CopyGbk(text, static_cast<std::size_t>(length), std::string(name));
    }
}

// The first index whose threshold passes the test, or the count.
template <typename Test> int FirstIndex(const std::vector<int>& thresholds, Test test) {
    const auto found = std::find_if(thresholds.begin(), thresholds.end(), test);
    return static_cast<int>(found - thresholds.begin());
}

std::string GradeName(int score) {
    int end = 0;
    const int s = std::max(score, 0);
    for (std::size_t group = 0; group < std::size(kGradeSteps); ++group) {
        for (int grade = 0; grade < kGradesPerGroup; ++grade) {
            end += kGradeSteps[group];
            if (end > s) {
                return std::string(kRanks[group]) + static_cast<char>('A' + grade);
            }
        }
    }
    return "统帅";
}

// A comma-separated list, each item at most 31 characters; a comma at the very end ends it.
std::vector<std::string> Items(const char* list) {
    std::vector<std::string> items;
    std::string_view rest = list != nullptr ? list : "";
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        items.emplace_back(rest.substr(0, std::min<std::size_t>(comma, 31)));
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    return items;
}

// A decimal number of at most 31 digits, with a sign; past 32 bits it saturates.
int SaturatedNumber(std::string_view digits) {
    bool negative = false;
    std::size_t i = 0;
    if (i < digits.size() && (digits[i] == '-' || digits[i] == '+')) {
        negative = digits[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    for (std::size_t read = 0; i < digits.size() && read < 31 && digits[i] >= '0' && digits[i] <= '9'; ++i, ++read) {
        value = std::min<std::int64_t>(value * 10 + (digits[i] - '0'), std::int64_t{INT_MAX} + 1);
    }
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

int ItemNumber(const std::vector<std::string>& items, std::size_t i) {
    return i < items.size() ? SaturatedNumber(items[i]) : 0;
}

} // namespace

BOOL GetIniLevelName(const char* rule, int score, int* outLevel, char* text, int length) {
    if (rule == nullptr || rule[0] == '\0') {
        return FALSE;
    }
    std::string_view rest = rule;
    int level = 0;
    for (;;) {
        const std::size_t open = rest.find('[');
        const std::size_t close = open == std::string_view::npos ? open : rest.find(']', open);
        if (close == std::string_view::npos) {
            break;
        }
        const std::string_view name = rest.substr(0, open);
        const std::string_view number = rest.substr(open + 1, close - open - 1);
        rest.remove_prefix(close + 1);
        if (number.empty()) {
            continue;
        }
        if (score < SaturatedNumber(number)) {
            rest = name;
            break;
        }
        ++level;
    }
    if (outLevel != nullptr) {
        *outLevel = level;
    }
    PutText(text, length, rest.substr(0, rest.find('[')));
    return TRUE;
}

BOOL GetIniExtLevelName(const char* names, const char* scores, const char* games, int score,
                        unsigned gamesPlayed, int* outLevel, char* text, int length) {
    if (names == nullptr || std::string_view(names).size() < 2) {
        return FALSE;
    }
    const std::vector<std::string> nameItems = Items(names);
    const std::vector<std::string> scoreItems = Items(scores);
    const std::vector<std::string> gameItems = Items(games);
    const int count = static_cast<int>(scoreItems.size());
    const auto needs = [&](int i) {
        return std::pair{ItemNumber(scoreItems, static_cast<std::size_t>(i)),
                         static_cast<unsigned>(ItemNumber(gameItems, static_cast<std::size_t>(i)))};
    };
    int level = 0;
    if (score >= 0) {
        level = count - 1;
        while (level >= 0 && (score < needs(level).first || gamesPlayed < needs(level).second)) {
            --level;
        }
    } else {
        for (int i = 0; i < count; ++i) {
            if (needs(i).first >= score && needs(i).second <= gamesPlayed) {
                level = i;
                break;
            }
        }
    }
    if (outLevel != nullptr) {
        *outLevel = level;
    }
    if (level >= 0) {
        PutText(text, length, static_cast<std::size_t>(level) < nameItems.size() ? nameItems[static_cast<std::size_t>(level)] : "");
    }
    return TRUE;
}

int GetBuiltinLevelName(int gameKind, int score, char* text, int length, int* outLevel) {
    if (text == nullptr && outLevel == nullptr) {
        return 0;
    }
    const Ladder& ladder = LadderOf(RuleOfKind(gameKind));
    const std::vector<int>& t = ladder.thresholds;
    int level = 0;
    switch (ladder.form) {
    case Form::Grades:
        PutText(text, length, GradeName(score));
        return 0;
    case Form::AtOrAbove:
        level = FirstIndex(t, [score](int threshold) { return score <= threshold; });
        break;
    case Form::Above:
        level = FirstIndex(t, [score](int threshold) { return score < threshold; });
        break;
    case Form::Descending:
        level = static_cast<int>(t.size()) - FirstIndex(t, [score](int threshold) { return score < threshold; });
        break;
    case Form::ScanDown:
        level = std::max(0, FirstIndex(t, [score](int threshold) { return score < threshold; }) - 1);
        break;
    case Form::Root:
        level = std::min(kRootCap, static_cast<int>(std::sqrt(static_cast<double>(std::max(score, 0) / t[0]))));
        break;
    }
    if (outLevel != nullptr) {
        *outLevel = level;
    }
    PutText(text, length, ladder.names[static_cast<std::size_t>(level)]);
    return level;
}

} // namespace frame
