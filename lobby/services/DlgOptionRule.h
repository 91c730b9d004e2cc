#pragma once
// The table-mate rules page (dialog 191): which players the player accepts at a table, on a copy
// of the game kind's rule record.

#include "lobby/core/options/GameRuleOption.h"
#include "lobby/services/DlgOptionBase.h"

class CDlgOptionRule : public CDlgOptionBase {
public:
    static constexpr UINT kTemplateId = 191;
    enum ControlId {
        kEscapeRate = 1115,
        kLimitFleeRate = 1065,
        kLimitNetDelay = 1066,
        kLimitScore = 1067,
        kLimitSameIP = 1069,
        kLimitDetest = 1064,
        kScoreLow = 1086,
        kScoreHigh = 1087,
        kMaxNetDelay = 1085,
    };

    CDlgOptionRule();

    int SetRuleOption(const tagRuleOptions& rules, LPCSTR gameName);
    // Copies back only when the page was shown; returns whether it was.
    BOOL GetRuleOption(tagRuleOptions& rules) const;
    const tagRuleOptions& GetCopy() const { return m_Rules; }

    // "12.34" to 1234: hundredths of a percent, rounded to the nearest one; -1 outside 0..100.
    static int ReadEscapeRate(const std::string& text);

    BOOL SaveOptions(int reason) override;
    std::string GetTitle() const override { return "同桌设置"; }
    std::string GetSubTitle() const override { return m_strSubTitle; }
    BOOL OnInitDialog() override;

private:
    std::string m_strSubTitle;
    tagRuleOptions m_Rules;
};
