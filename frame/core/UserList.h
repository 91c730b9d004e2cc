#pragma once
// The users at the frame's table: every user the room reported (players and lookers-on) by user
// index, the game's chairs with the player seated at each, their ready marks, and the rule that
// decides when the ready countdowns start.

#include "frame/core/ClientUserInfo.h"
#include "platform/base/Types.h"

#include <map>
#include <unordered_map>

class CUserList {
public:
    static constexpr int kMaxChairs = 6;
    static constexpr WORD kNoUser = 0xFFFF;

    CUserList();

    // A player takes his chair; refused when another player holds it or the table is full. A
    // player whose chair is not one of the table is kept as a user without a seat (FALSE).
    BOOL AddUser(WORD index, const CClientUserInfo* record);
    // With keepChair his chair keeps his index and record (marked absent) until the chairs that are
    // no longer occupied are released.
    BOOL RemoveUser(WORD index, BOOL keepChair);
    // Replaces the user's record, and his chair's when he is a player with a chair of the table.
    BOOL UpdateUser(WORD index, const CClientUserInfo* record);
    // Pointers stay valid until that user is removed or the list cleared.
    BOOL FindUser(WORD index, CClientUserInfo** out);
    BOOL FindUserByID(DWORD id, CClientUserInfo** out);
    void MapUserID(DWORD id, WORD index) { m_IdMap[id] = index; }

    BOOL GetChairUser(int chair, CClientUserInfo** out);
    WORD GetChairUserIndex(int chair) const { return IsValidChair(chair) ? m_wChairUser[chair] : kNoUser; }
    int FindChairOfUser(WORD index) const;
    // Only shrinks the table: n must be a chair number under the current count.
    void SetChairCount(int n);
    int GetChairCount() const { return m_nChairCount; }
    BOOL IsChairOccupied(int chair) const { return IsValidChair(chair) ? m_bOccupied[chair] : FALSE; }
    int GetOccupiedCount() const { return m_nOccupiedCount; }
    int CountOccupiedChairs() const;
    BOOL IsChairReady(int chair) const { return IsValidChair(chair) ? m_bReady[chair] : FALSE; }
    // Chair -1: every chair of the table.
    void SetChairReady(int chair, BOOL ready);
    void SetChairStatus(int status, int chair);
    void SetChairUserInfo(int chair, const tagFrameUserInfo* info);
    // At game end: every chair whose player has left gives up his index.
    void ReleaseVacantChairs();
    BOOL IsPlayer(WORD index);
    // The lookers-on of a chair (-1: all of them); returns how many were written.
    int ListLookers(int chair, WORD* out, int max) const;
    // TRUE when every chair is taken, more than half are ready and somebody is not (or, at a
    // two-chair table, one of the two is ready): the chairs still to count down are listed.
    BOOL CheckStartRule(int* notReadyCount, int* notReadyChairs) const;
    void Clear();

    bool IsValidChair(int chair) const { return chair >= 0 && chair < m_nChairCount; }

private:
    void VacateChair(int chair);

    std::unordered_map<WORD, CClientUserInfo> m_Users;
    std::unordered_map<DWORD, WORD> m_IdMap;
    CClientUserInfo m_ChairRecords[kMaxChairs];
    int m_nOccupiedCount = 0;
    WORD m_wChairUser[kMaxChairs];
    BOOL m_bOccupied[kMaxChairs]{};
    int m_nChairCount = kMaxChairs;
    BOOL m_bReady[kMaxChairs]{};
    std::map<WORD, WORD> m_Lookers;
};
