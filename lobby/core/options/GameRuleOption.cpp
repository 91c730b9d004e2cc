/*
 * Moves one game kind's table rules between memory and its INI section. Load and Save walk the
 * same two tables of member pointers, so a flag or number added to a table is both read and
 * written. Only the escape rate is handled by hand, because it is a WORD.
 */
#include "lobby/core/options/GameRuleOption.h"

#include "lobby/core/options/SettingsFiles.h"
#include "platform/base/Format.h"

namespace {

constexpr const char* kFile = "GameSetup.INI";

struct StoredFlag {
    BOOL tagRuleOptions::*field;
    const char* key;
    BOOL defaultValue;
};

// The key texts are the stored format, "LimitScroe" included: after a change here, values saved
// under the old key are no longer found and the default applies. The defaults repeat those of
// tagRuleOptions.
constexpr StoredFlag kFlags[] = {
    {&tagRuleOptions::bLimitFleeRate, "LimitFleeRate", FALSE},
    {&tagRuleOptions::bLimitNetDelay, "LimitNetDelay", FALSE},
    {&tagRuleOptions::bLimitScore, "LimitScroe", FALSE},
    {&tagRuleOptions::bLimitSameIP, "LimitSameIP", TRUE},
    {&tagRuleOptions::bLimitDetest, "LimitDetest", TRUE},
};

struct StoredNumber {
    int tagRuleOptions::*field;
    const char* key;
    int defaultValue;
};

constexpr StoredNumber kNumbers[] = {
    {&tagRuleOptions::nScoreLow, "ScoreLow", -2147483647},
    {&tagRuleOptions::nScoreHigh, "ScoreHigh", 2147483647},
    {&tagRuleOptions::nMaxNetDelay, "MaxNetDelay", 1000},
};

std::string Section(WORD kindId) {
    // Kind 7 gives "GameKind_007"; a kind above 999 just gets longer.
    return platform::FormatString("GameKind_%03d", static_cast<int>(kindId));
}

} // namespace

void CGameRuleOption::Load(WORD kindId) {
    m_wKindId = kindId;
    std::string section = Section(kindId);
    m_Rules.wEscapeRate =
        static_cast<WORD>(g_SettingsFiles.ReadDirIniInt(kFile, section.c_str(), "EscapeRate", 100, TRUE));
    for (const StoredFlag& flag : kFlags) {
        m_Rules.*flag.field =
            g_SettingsFiles.ReadDirIniInt(kFile, section.c_str(), flag.key, flag.defaultValue, TRUE);
    }
    for (const StoredNumber& number : kNumbers) {
        m_Rules.*number.field =
            g_SettingsFiles.ReadDirIniInt(kFile, section.c_str(), number.key, number.defaultValue, TRUE);
    }
    m_bLoaded = TRUE;
}

void CGameRuleOption::Save() const {
    // Without a load the kind is still 255, and saving would write defaults into that section.
    if (!m_bLoaded) {
        return;
    }
    std::string section = Section(m_wKindId);
    g_SettingsFiles.WriteDirIniString(
        kFile, section.c_str(), "EscapeRate",
        platform::FormatString("%u", static_cast<unsigned>(m_Rules.wEscapeRate)).c_str(), TRUE);
    for (const StoredFlag& flag : kFlags) {
        // Any non-zero flag is stored as "1".
        g_SettingsFiles.WriteDirIniString(kFile, section.c_str(), flag.key, m_Rules.*flag.field ? "1" : "0",
                                          TRUE);
    }
    for (const StoredNumber& number : kNumbers) {
        g_SettingsFiles.WriteDirIniInt(kFile, section.c_str(), number.key, m_Rules.*number.field, TRUE);
    }
}
