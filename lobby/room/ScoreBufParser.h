#pragma once
// Reads the known counters out of a user's score buffer at the offsets the score columns give.

#include "lobby/core/channel/ScoreColumn.h"
#include "platform/base/Types.h"

class CUserItem;

class CScoreBufParser {
public:
    static constexpr WORD kAbsent = 0xFFFF;

    virtual ~CScoreBufParser() = default;

    // Lays the offsets out: a column's offset is the sum of the sizes before it; only 4-byte columns
    // of value kind 0 that end inside the buffer are read. Types the list does not name keep their
    // offsets.
    BOOL SetColumns(const CMD_GR_ScoreColumn* columns, int count);

    LONG GetScore(const CUserItem& user) const { return Read(user, m_wScore); }
    LONG GetScore2(const CUserItem& user) const { return Read(user, m_wScore2); }
    LONG GetWin(const CUserItem& user) const { return Read(user, m_wWin); }
    LONG GetLose(const CUserItem& user) const { return Read(user, m_wLose); }
    LONG GetDraw(const CUserItem& user) const { return Read(user, m_wDraw); }
    LONG GetFlee(const CUserItem& user) const { return Read(user, m_wFlee); }
    // Whether the room's columns hold that counter.
    bool HasScore() const { return m_wScore != kAbsent; }
    bool HasScore2() const { return m_wScore2 != kAbsent; }
    bool HasWin() const { return m_wWin != kAbsent; }
    bool HasLose() const { return m_wLose != kAbsent; }
    bool HasDraw() const { return m_wDraw != kAbsent; }
    bool HasFlee() const { return m_wFlee != kAbsent; }
    // The games-in-total column when there is one, else wins + losses + draws.
    LONG GetTotal(const CUserItem& user) const;
    // Sets the user's six counters from his score buffer.
    BOOL Apply(CUserItem& user) const;

private:
    static LONG Read(const CUserItem& user, WORD offset);

    WORD m_wScore = kAbsent;
    WORD m_wScore2 = kAbsent;
    WORD m_wWin = kAbsent;
    WORD m_wLose = kAbsent;
    WORD m_wDraw = kAbsent;
    WORD m_wFlee = kAbsent;
    WORD m_wTotal = kAbsent;
};
