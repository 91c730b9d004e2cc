/*
 * Turns a room's column description into byte offsets, then uses them to read the figures out of
 * each user's raw score buffer. SetColumns has to run before the getters or Apply give a room's
 * values. A column without an offset reads as 0.
 */
#include "lobby/room/ScoreBufParser.h"

#include "lobby/room/UserItem.h"

#include <cstring>

BOOL CScoreBufParser::SetColumns(const CMD_GR_ScoreColumn* columns, int count) {
    WORD offset = 0;
    for (int i = 0; columns != nullptr && i < count; ++i) {
        const CMD_GR_ScoreColumn& column = columns[i];
        // Only four-byte columns of value kind 0 that fit the buffer whole are taken up.
        if (column.cbSize == 4 && column.cbValueKind == 0 && offset + 4 <= SCORE_BUFFER_SIZE) {
            switch (column.cbType) {
            case SCORE_COLUMN_SCORE:
                m_wScore = offset;
                break;
            case SCORE_COLUMN_WIN:
                m_wWin = offset;
                break;
            case SCORE_COLUMN_LOSE:
                m_wLose = offset;
                break;
            case SCORE_COLUMN_DRAW:
                m_wDraw = offset;
                break;
            case SCORE_COLUMN_FLEE:
                m_wFlee = offset;
                break;
            case SCORE_COLUMN_TOTAL:
                m_wTotal = offset;
                break;
            case SCORE_COLUMN_SCORE2:
                m_wScore2 = offset;
                break;
            default:
                break;
            }
        }
        // Skipped columns advance the offset too: after sizes 4 and 2 the third column starts at
        // 6.
        offset = static_cast<WORD>(offset + column.cbSize);
    }
    return TRUE;
}

LONG CScoreBufParser::Read(const CUserItem& user, WORD offset) {
    if (offset == kAbsent || offset + 4 > SCORE_BUFFER_SIZE) {
        return 0;
    }
    LONG value;
    // An offset such as 6 is not aligned for a LONG, so the bytes are copied.
    std::memcpy(&value, user.m_cbScore + offset, sizeof(value));
    return value;
}

// Without a total column the sum leaves out fled games.
LONG CScoreBufParser::GetTotal(const CUserItem& user) const {
    if (m_wTotal != kAbsent) {
        return Read(user, m_wTotal);
    }
    // Summed without overflow: the counters come from the server.
    return static_cast<LONG>(static_cast<DWORD>(GetWin(user)) + static_cast<DWORD>(GetLose(user)) +
                             static_cast<DWORD>(GetDraw(user)));
}

// Overwrites the user's score fields from his buffer; an absent column sets its field to 0.
BOOL CScoreBufParser::Apply(CUserItem& user) const {
    user.m_lScore = GetScore(user);
    user.m_lScore2 = GetScore2(user);
    user.m_lWin = GetWin(user);
    user.m_lLose = GetLose(user);
    user.m_lDraw = GetDraw(user);
    user.m_lFlee = GetFlee(user);
    return TRUE;
}
