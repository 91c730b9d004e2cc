#pragma once
// The table rules a player sets for the tables he opens, one game kind at a time, in section
// [GameKind_%03d] of "GameSetup.INI" in the data folder. There is one g_RuleOptions for the whole
// process: the room that loaded its kind last owns the values, and each room saves them under its
// own kind.

#include "platform/base/Types.h"

struct tagRuleOptions {
    WORD wEscapeRate = 100;
    BOOL bLimitFleeRate = FALSE;
    BOOL bLimitNetDelay = FALSE;
    BOOL bLimitScore = FALSE;
    BOOL bLimitSameIP = TRUE;
    BOOL bLimitDetest = TRUE;
    int nScoreLow = -2147483647;
    int nScoreHigh = 2147483647;
    int nMaxNetDelay = 1000;
};

extern tagRuleOptions g_RuleOptions;

class CGameRuleOption {
public:
    // Reads the rules of `kindId` into g_RuleOptions and remembers the kind.
    void Load(WORD kindId);
    // Writes g_RuleOptions under the remembered kind; nothing before a load.
    void Save() const;

    WORD m_wKindId = 255; // 255: none
    BOOL m_bLoaded = FALSE;
};
