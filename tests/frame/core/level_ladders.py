#!/usr/bin/env python3
"""An independent oracle of the frame's built-in level ladders.

Reads "kind score" lines on standard input and answers each with "level<TAB>text" (UTF-8); the
grades ladder, which leaves the level alone, answers "-" as its level.
"""

import math
import sys

SCHOOL = ("幼小班 幼中班 幼大班 学前班 一年级 二年级 三年级 四年级 五年级 六年级 初一 初二 初三 高一 高二 "
          "高三 大一 大二 大三 大四 研究生 博士 博士后 院士 诺贝尔").split()
OFFICE = ("待业 科员 科长助理 副科长 第一副科 正科长 处长助理 副处长 第一副处 正处长 局长助理 副局长 第一副局 "
          "正局长 厅长助理 副厅长 第一副厅 正厅长 部长助理 副部长 第一副部 正部长 总理助理 副总理 第一副总理 总理 "
          "副主席 主席").split()
BRIDGE = SCHOOL[:20] + ("三级牌手 二级牌手 一级牌手 桥牌大师 终生大师 特级大师 国际大师 世界大师 大赛季军 大赛亚军 "
                        "大赛冠军 终生冠军").split()
VILLAGE = ("一级乞丐 二级乞丐 三级乞丐 一级贫农 二级贫农 三级贫农 一级中农 二级中农 三级中农 一级富农 二级富农 "
           "三级富农 小地主 大地主 保长 乡长 镇长 县长 县太爷").split()
BALL = [c + "衣" + r for r in ("球童", "球员", "球星") for c in "红黄绿棕兰粉黑"] + ["球王", "球神"]
COURT = ("平民 从九品巡检 九品主簿 从八品训导 八品县丞 从七品州判 七品知县 从六品州同 六品通判 从五品知州 五品同知 "
         "从四品知府 四品道员 从三品盐运使 三品按察使 从二品巡抚 二品总督 从一品都御史 一品大学士 三朝元老").split()
GO = ["棋圣", "超一流"] + ["职业" + d + "段" for d in "九八七六五四三二初"] + \
     ["业余" + d + "段" for d in "九八七六五四三二初"] + ["初学者"]
SCHOLAR = ("大学士 状元 榜眼 探花 一等进士 二等进士 三等进士 解元 一等举人 二等举人 三等举人 四等举人 五等举人 "
           "一等秀才 二等秀才 三等秀才 四等秀才 五等秀才 一等童生 二等童生 三等童生 四等童生 五等童生").split()
NOBILITY = ("国王 摄政王 一等王 二等王 三等王 一等公爵 二等公爵 三等公爵 一等候爵 二等侯爵 三等侯爵 一等伯爵 二等伯爵 "
            "三等伯爵 一等子爵 二等子爵 三等子爵 一等男爵 二等男爵 三等男爵 一等平民 二等平民 三等平民").split()
BUSINESS = ("丐帮帮主 丐帮长老 乞丐 无业游民 门卫 领班 大堂经理 主管 执行助理 部门经理 销售代表 低级执行官 执行官 "
            "高级经理 副总裁 总裁 首席执行官 董事长 商业大亨 财阀 Granvel").split()
STUDY = ("新生 2年级 3年级 4年级 5年级 小学毕业 初1 初2 中学毕业 高1 高2 高中毕业 大1 大2 大3 大学毕业 研究生 博士 "
         "导师 院士 院长 终生成就").split()
ARMY = ("工兵 副班长 正班长 副排长 正排长 副连长 正连长 副营长 正营长 副团长 正团长 副旅长 正旅长 副师长 正师长 "
        "副军长 正军长 副司令 正司令 副元帅 正元帅 统帅").split()
RANKS = "列兵 少尉 中尉 上尉 少校 中校 上校 少将 中将 上将 元帅 统帅".split()

GO_T = [30, 80, 160, 280, 450, 680, 980, 1360, 1830, 2400, 3880, 4810, 5880, 7200, 8780, 10530, 12460,
        14680, 17200, 20130]
SCHOLAR_T = [30, 80, 160, 280, 450, 680, 980, 1360, 1830, 2400, 3880, 4810, 5880, 7100, 8480, 10030,
             11760, 13680, 15800, 18130, 20680, 23460]
S1_T = [0, 50, 100, 150, 250, 400, 650, 1150, 1800, 2950, 4750, 7700, 12450, 20150, 32600, 52750, 85350,
        138100, 223450, 361550, 585000, 946550, 1431550, 2378100, 3809650, 6187750, 9997400, 16185150]
S2_T = [-2500, -2000, -1000, 0, 60, 200, 500, 1000, 2000, 3500, 5500, 8000, 11000, 14500, 18500, 23500,
        29000, 35000, 41500, 48500, 60000]
S3_T = [0] + [100 * 2 ** (i - 1) for i in range(1, 21)] + [100000000]
S4_T = [0, 50, 100, 150, 250, 400, 650, 1050, 1700, 2750, 4450, 7200, 11650, 18850, 30500, 49350, 79850,
        129200, 209050, 338250, 547300, 1000000]
F1_T = [0, 1000, 2000, 3000, 4000, 5000, 7000, 9000, 11000, 13000, 18000, 23000, 28000, 33000, 43000, 53000,
        63000, 73000, 88000, 103000, 118000, 133000, 200000, 250000, 300000, 350000, 500000]
F5_T = [500, 1000, 2000, 3000, 4000, 5000, 7500, 10000, 15000, 20000, 25000, 30000, 40000, 60000, 80000,
        100000, 150000, 200000, 300000]
GRADE_STEPS = [30, 60, 90, 120, 180, 240, 320, 470, 600, 800, 1200, 0]


def first_at_or_above(t, s):
    return next((i for i, x in enumerate(t) if s <= x), len(t))


def first_above(t, s):
    return next((i for i, x in enumerate(t) if s < x), len(t))


def descending(t, s):
    return len(t) - first_above(t, s)


def scan_down(t, s):
    reached = [i for i, x in enumerate(t) if s >= x]
    return max(reached) if reached else 0


def root(divisor, s):
    return min(21, math.isqrt(max(s, 0) // divisor))


def grades(s):
    s = max(s, 0)
    end = 0
    for group, step in enumerate(GRADE_STEPS):
        for grade in range(5):
            end += step
            if end > s:
                return RANKS[group] + chr(ord("A") + grade)
    return "统帅"


RULES = {
    "D1": (lambda s: descending(GO_T, s), GO),
    "D2": (lambda s: descending(SCHOLAR_T, s), SCHOLAR),
    "D3": (lambda s: descending(SCHOLAR_T, s), NOBILITY),
    "Q1": (lambda s: root(30, s), ARMY),
    "Q2": (lambda s: root(1500, s), ARMY),
    "S1": (lambda s: scan_down(S1_T, s), OFFICE),
    "S2": (lambda s: scan_down(S2_T, s), BUSINESS),
    "S3": (lambda s: scan_down(S3_T, s), STUDY),
    "S4": (lambda s: scan_down(S4_T, s), STUDY),
    "F0": (lambda s: first_at_or_above([50 * i * i for i in range(24)], s), SCHOOL),
    "F1": (lambda s: first_at_or_above(F1_T, s), OFFICE),
    "F2": (lambda s: first_at_or_above([20 * i * i for i in range(31)], s), BRIDGE),
    "F3": (lambda s: first_at_or_above([100 * i * i for i in range(18)], s), VILLAGE),
    "F4": (lambda s: first_at_or_above([250 * i * i for i in range(22)], s), BALL),
    "F5": (lambda s: first_above(F5_T, s), COURT),
}

KINDS = {0: "G", 1: "G", 2: "D1", 4: "D1", 3: "D2", 7: "D2", 5: "Q1", 6: "D3", 9: "S1", 14: "S1",
         10: "F1", 13: "F1", 24: "F1", 11: "F2", 12: "S2", 15: "F3", 21: "F3", 17: "S4", 32: "Q2",
         33: "F4", 40: "F4", 41: "F4", 35: "F5"}
for kind in (16, 25, 34, 36, 37, 38, 39, 42, 45, 46):
    KINDS[kind] = "S3"


def answer(kind, score):
    rule = KINDS.get(kind, "F0")
    if rule == "G":
        return "-", grades(score)
    level_of, names = RULES[rule]
    level = level_of(score)
    return str(level), names[level]


def main():
    for line in sys.stdin:
        kind, score = (int(word) for word in line.split())
        level, text = answer(kind, score)
        sys.stdout.write(f"{level}\t{text}\n")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
