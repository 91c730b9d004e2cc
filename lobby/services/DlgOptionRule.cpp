/*
 * Lets the player edit the limits on table mates, working on a private copy of the rule record.
 * SetRuleOption loads the copy before the page is shown, OnInitDialog turns it into check marks
 * and text, SaveOptions parses the controls back into it, and GetRuleOption hands it out. The copy
 * is replaced only after a ticked flee rate and a ticked score range pass their checks, so a
 * refused save leaves the last accepted record in place. The flee rate is held in hundredths of a
 * percent and shown with two decimals.
 */
#include "lobby/services/DlgOptionRule.h"

#include "lobby/core/dialogs/DialogDpi.h"
#include "platform/base/Format.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/User.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// The function-local static runs the lambda on the first call only, so every later page reuses the
// template registered then.
void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CDlgOptionRule::kTemplateId;
        t.style = WS_CHILD | WS_CLIPCHILDREN;
        t.cx = 209;
        t.cy = 172;
        const DWORD shown = WS_CHILD | WS_VISIBLE;
        const DWORD check = shown | WS_TABSTOP | BS_AUTOCHECKBOX;
        const DWORD edit = shown | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
        // The flee rate and the lower score go without ES_NUMBER, which would block typing the
        // decimal point and the minus sign. The row of 1068 and 1076 has no WS_VISIBLE and is
        // disabled, so it takes no input.
        t.controls = {
            {CDlgOptionRule::kLimitFleeRate, "Button", "限制逃跑率：", check, 14, 28, 68, 10},
            {CDlgOptionRule::kEscapeRate, "Edit", "", edit, 83, 26, 40, 12},
            {1200, "Static", "%", shown, 126, 28, 10, 10},
            {1068, "Button", "限制胜率最低：", WS_CHILD | WS_DISABLED | BS_AUTOCHECKBOX, 14, 44, 68, 10},
            {1076, "Edit", "", WS_CHILD | WS_DISABLED | WS_BORDER, 83, 42, 40, 12},
            {CDlgOptionRule::kLimitNetDelay, "Button", "限制网络延时：", check, 14, 60, 68, 10},
            {CDlgOptionRule::kMaxNetDelay, "Edit", "", edit | ES_NUMBER, 83, 58, 40, 12},
            {1201, "Static", "毫秒", shown, 126, 60, 20, 10},
            {CDlgOptionRule::kLimitScore, "Button", "分数允许范围：", check, 14, 76, 68, 10},
            {CDlgOptionRule::kScoreLow, "Edit", "", edit, 83, 74, 55, 12},
            {1202, "Static", "到", shown, 139, 76, 9, 10},
            {CDlgOptionRule::kScoreHigh, "Edit", "", edit | ES_NUMBER, 148, 74, 51, 12},
            {CDlgOptionRule::kLimitSameIP, "Button", "不跟 IP 相同的玩家玩游戏", check, 14, 96, 150, 10},
            {CDlgOptionRule::kLimitDetest, "Button", "不跟不受欢迎的人玩游戏", check, 14, 112, 150, 10},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

// A signed number as the page reads its edits: 0 for text that is no number.
int ReadNumber(const std::string& text) {
    // strtol stops at the first character that fits no number, so "12a" reads as 12. The clamp
    // matters where long is wider than int: there 3000000000 becomes INT_MAX instead of changing
    // its value in the cast.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

} // namespace

CDlgOptionRule::CDlgOptionRule() : CDlgOptionBase(kTemplateId) {
    RegisterTemplate();
}

int CDlgOptionRule::SetRuleOption(const tagRuleOptions& rules, LPCSTR gameName) {
    m_Rules = rules;
    // A null name becomes an empty one, because formatting a null pointer with %s is undefined.
    m_strSubTitle = platform::FormatString("同桌玩家规则设置 （ %s ）", gameName != nullptr ? gameName : "");
    m_bEnabled = TRUE;
    return 1;
}

BOOL CDlgOptionRule::GetRuleOption(tagRuleOptions& rules) const {
    if (m_bCreated) {
        rules = m_Rules;
    }
    return m_bCreated;
}

int CDlgOptionRule::ReadEscapeRate(const std::string& text) {
    const double value = std::strtod(text.c_str(), nullptr);
    // The range test is negated so that NaN, which strtod can return and which fails both
    // comparisons, is refused too. Text without a number gives 0 and passes.
    if (!(value >= 0.0 && value <= 100.0)) {
        return -1;
    }
    // Rounding is needed because the product can land just under the whole number: 0.29 * 100.0
    // comes out slightly below 29, and a plain cast would make it 28. The result is at most 10000,
    // so it fits the WORD it is stored in.
    return static_cast<int>(std::lround(value * 100.0));
}

BOOL CDlgOptionRule::OnInitDialog() {
    CDlgOptionBase::OnInitDialog();
    // Each edit holds the widest value it shows: "100.00", "-2147483647", "2147483647".
    SendDlgItemMessage(kEscapeRate, EM_LIMITTEXT, 6);
    SendDlgItemMessage(kScoreLow, EM_LIMITTEXT, 11);
    SendDlgItemMessage(kScoreHigh, EM_LIMITTEXT, 10);
    // Four characters cap a typed delay at 9999 milliseconds.
    SendDlgItemMessage(kMaxNetDelay, EM_LIMITTEXT, 4);
    SetDlgItemText(kEscapeRate, platform::FormatString("%.2f", m_Rules.wEscapeRate / 100.0).c_str());
    SetDlgItemText(kMaxNetDelay, std::to_string(static_cast<unsigned>(m_Rules.nMaxNetDelay)).c_str());
    SetDlgItemText(kScoreLow, std::to_string(m_Rules.nScoreLow).c_str());
    SetDlgItemText(kScoreHigh, std::to_string(m_Rules.nScoreHigh).c_str());
    SetCheck(kLimitFleeRate, m_Rules.bLimitFleeRate);
    SetCheck(kLimitNetDelay, m_Rules.bLimitNetDelay);
    SetCheck(kLimitScore, m_Rules.bLimitScore);
    SetCheck(kLimitSameIP, m_Rules.bLimitSameIP);
    SetCheck(kLimitDetest, m_Rules.bLimitDetest);
    ScaleChildrenForDpi(this);
    return TRUE;
}

BOOL CDlgOptionRule::SaveOptions(int) {
    tagRuleOptions rules = m_Rules;
    rules.bLimitFleeRate = GetCheck(kLimitFleeRate);
    rules.bLimitNetDelay = GetCheck(kLimitNetDelay);
    rules.bLimitScore = GetCheck(kLimitScore);
    rules.bLimitSameIP = GetCheck(kLimitSameIP);
    rules.bLimitDetest = GetCheck(kLimitDetest);
    // The number of an unticked limit is not read from its edit, so the record keeps the earlier
    // value even when the text was changed.
    if (rules.bLimitNetDelay) {
        rules.nMaxNetDelay = ReadNumber(ControlText(kMaxNetDelay, 4));
    }
    if (rules.bLimitFleeRate) {
        const int rate = ReadEscapeRate(ControlText(kEscapeRate, 9));
        if (rate < 0) {
            return Refuse("逃跑率设置有误，请重新输入 ！", kEscapeRate);
        }
        rules.wEscapeRate = static_cast<WORD>(rate);
    }
    if (rules.bLimitScore) {
        rules.nScoreLow = ReadNumber(ControlText(kScoreLow, 11));
        rules.nScoreHigh = ReadNumber(ControlText(kScoreHigh, 10));
        // Equal bounds pass and leave a range of one score. A range of 100 to 50 is refused here,
        // before m_Rules is touched.
        if (rules.nScoreHigh < rules.nScoreLow) {
            return Refuse("游戏积分范围设置有误，请填入从最小值到最大值的区间！", kScoreLow);
        }
    }
    m_Rules = rules;
    return TRUE;
}
