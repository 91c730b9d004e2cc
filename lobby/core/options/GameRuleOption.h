#pragma once
// The table rules a player sets for the tables he opens, one game kind at a time, in section
// [GameKind_%03d] of "GameSetup.INI" in the data folder. Each room keeps its own record, loaded from
// and saved to its own kind's section, so that rooms of two kinds never share their rules.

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

class CGameRuleOption {
public:
    // Reads the rules of `kindId` into m_Rules and remembers the kind.
    void Load(WORD kindId);
    // Writes m_Rules under the remembered kind; nothing before a load.
    void Save() const;

    tagRuleOptions m_Rules;
    WORD m_wKindId = 255; // 255: none
    BOOL m_bLoaded = FALSE;
};
