/*
 * Keeps two copies of a seated player's record, one in m_Users by user index and one in
 * m_ChairRecords by chair, with m_wChairUser linking chair to index. AddUser, RemoveUser and
 * UpdateUser keep the two in step, and lookers-on have an entry in m_Lookers instead of a chair.
 * m_nOccupiedCount has to follow the m_bOccupied flags, so both change together. A chair may keep
 * its index after its player has gone, until ReleaseVacantChairs.
 */
#include "frame/core/UserList.h"

CUserList::CUserList() {
    // The array has no initialiser, and 0 would not do as a default because AddUser accepts 0 as a
    // user index.
    for (WORD& index : m_wChairUser) {
        index = kNoUser;
    }
}

// Expects a valid chair. The count drops only if the flag was set, so emptying a chair twice
// cannot lower it twice.
void CUserList::VacateChair(int chair) {
    if (m_bOccupied[chair]) {
        --m_nOccupiedCount;
        m_bOccupied[chair] = FALSE;
    }
    m_wChairUser[chair] = kNoUser;
    m_bReady[chair] = FALSE;
}

BOOL CUserList::AddUser(WORD index, const CClientUserInfo* record) {
    if (index == kNoUser || record == nullptr) {
        return FALSE;
    }
    const int chair = record->GetChairID();
    // A user who is already at the table moves: from the lookers-on, or from another chair. A move
    // the table refuses leaves him where he was.
    const bool known = m_Users.contains(index);
    const int held = known ? FindChairOfUser(index) : -1;
    // Same seat means a plain refresh: the count, the flag and the ready mark stay as they are,
    // and the records alone are replaced.
    const bool sameSeat = record->IsPlayer() && IsValidChair(chair) && held == chair && m_bOccupied[chair];
    if (record->IsPlayer() && !sameSeat) {
        // His own seat is not counted against him. With 6 of 6 chairs taken a seated user gets 5
        // here and passes this test, while a newcomer gets 6 and is refused. The refusal comes
        // before anything is changed.
        const int othersSeated = m_nOccupiedCount - (held >= 0 && m_bOccupied[held] ? 1 : 0);
        if (IsChairOccupied(chair) || othersSeated >= m_nChairCount) {
            return FALSE;
        }
    }
    if (known) {
        m_Lookers.erase(index);
        if (held >= 0 && !sameSeat) {
            VacateChair(held);
        }
    }
    if (!record->IsPlayer()) {
        m_Lookers[index] = index;
    }
    m_Users.insert_or_assign(index, *record);
    if (!record->IsPlayer()) {
        return TRUE;
    }
    // The record is stored and any former seat given up by now, so this FALSE does not mean that
    // nothing changed.
    if (!IsValidChair(chair)) {
        return FALSE;
    }
    if (!sameSeat) {
        ++m_nOccupiedCount;
        m_bOccupied[chair] = TRUE;
        m_wChairUser[chair] = index;
    }
    m_ChairRecords[chair] = *record;
    return TRUE;
}

BOOL CUserList::RemoveUser(WORD index, BOOL keepChair) {
    auto found = m_Users.find(index);
    if (index == kNoUser || found == m_Users.end()) {
        return FALSE;
    }
    const CClientUserInfo& record = found->second;
    const int chair = record.GetChairID();
    // Only the chair he holds is freed: a record that names another player's chair leaves it.
    if (record.IsPlayer() && IsValidChair(chair) && m_wChairUser[chair] == index) {
        if (m_bOccupied[chair]) {
            --m_nOccupiedCount;
            m_bOccupied[chair] = FALSE;
        }
        // A kept chair still holds the index, with its occupied flag cleared, so the seat can be
        // taken by another player while FindUser still reaches the old record.
        if (keepChair) {
            m_ChairRecords[chair].SetPresent(FALSE);
        } else {
            m_wChairUser[chair] = kNoUser;
        }
        m_bReady[chair] = FALSE;
    } else {
        m_Lookers.erase(index);
    }
    // record refers to the entry in m_Users, so the id must be read from it before that entry is
    // erased.
    m_IdMap.erase(record.GetUserID());
    m_Users.erase(found);
    return TRUE;
}

// Replaces records and nothing else: no seat is taken or freed and m_Lookers is untouched, so a
// change of seat has to go through AddUser. An index not yet known is added to m_Users.
BOOL CUserList::UpdateUser(WORD index, const CClientUserInfo* record) {
    if (index == kNoUser || record == nullptr) {
        return FALSE;
    }
    const int chair = record->GetChairID();
    // Another player's chair keeps its own record.
    if (record->IsPlayer() && IsValidChair(chair) && m_wChairUser[chair] == index) {
        m_ChairRecords[chair] = *record;
    }
    m_Users.insert_or_assign(index, *record);
    return TRUE;
}

BOOL CUserList::FindUser(WORD index, CClientUserInfo** out) {
    if (index == kNoUser || out == nullptr) {
        return FALSE;
    }
    if (auto found = m_Users.find(index); found != m_Users.end()) {
        *out = &found->second;
        return TRUE;
    }
    // A player removed with keepChair is gone from m_Users, and his chair's record answers for him
    // here.
    for (int chair = 0; chair < m_nChairCount; ++chair) {
        if (m_wChairUser[chair] == index) {
            *out = &m_ChairRecords[chair];
            return TRUE;
        }
    }
    return FALSE;
}

// Goes from id to index and then through FindUser. RemoveUser drops the id as well, so a player
// whose chair was kept can be found by index but no longer by id.
BOOL CUserList::FindUserByID(DWORD id, CClientUserInfo** out) {
    auto found = m_IdMap.find(id);
    return found != m_IdMap.end() && FindUser(found->second, out);
}

// Hands out the chair's copy, so a change made through this pointer does not reach the record in
// m_Users.
BOOL CUserList::GetChairUser(int chair, CClientUserInfo** out) {
    if (!IsValidChair(chair) || m_wChairUser[chair] == kNoUser || out == nullptr) {
        return FALSE;
    }
    *out = &m_ChairRecords[chair];
    return TRUE;
}

int CUserList::FindChairOfUser(WORD index) const {
    if (index == kNoUser) {
        return -1;
    }
    for (int chair = 0; chair < m_nChairCount; ++chair) {
        if (m_wChairUser[chair] == index) {
            return chair;
        }
    }
    return -1;
}

void CUserList::SetChairCount(int n) {
    // From 6 chairs a call with 4 gives 4, and a later call with 5 is ignored.
    if (n >= 1 && n < m_nChairCount) {
        m_nChairCount = n;
    }
}

// Recounts from the flags of the whole array instead of relying on m_nOccupiedCount.
int CUserList::CountOccupiedChairs() const {
    int count = 0;
    for (BOOL occupied : m_bOccupied) {
        count += occupied ? 1 : 0;
    }
    return count;
}

void CUserList::SetChairReady(int chair, BOOL ready) {
    if (chair == -1) {
        for (int each = 0; each < m_nChairCount; ++each) {
            m_bReady[each] = ready;
        }
    } else if (IsValidChair(chair)) {
        m_bReady[chair] = ready;
    }
}

void CUserList::SetChairStatus(int status, int chair) {
    auto apply = [&](int each) {
        if (m_wChairUser[each] == kNoUser) {
            return;
        }
        m_ChairRecords[each].SetUserStatus(status);
        if (auto found = m_Users.find(m_wChairUser[each]); found != m_Users.end()) {
            // The chair's copy wins: the whole record is copied over, so anything SetChairUserInfo
            // changed in it reaches m_Users here too.
            found->second = m_ChairRecords[each];
        }
    };
    if (chair == -1) {
        for (int each = 0; each < m_nChairCount; ++each) {
            apply(each);
        }
    } else if (IsValidChair(chair)) {
        apply(chair);
    }
}

// Changes the chair's copy alone; the user's record in m_Users stays as it was.
void CUserList::SetChairUserInfo(int chair, const tagFrameUserInfo* info) {
    if (IsValidChair(chair) && info != nullptr) {
        m_ChairRecords[chair].SetFromUserInfo(*info);
    }
}

void CUserList::ReleaseVacantChairs() {
    // Runs over the full array, so chairs beyond a shrunken table are released as well.
    for (int chair = 0; chair < kMaxChairs; ++chair) {
        if (!m_bOccupied[chair]) {
            m_wChairUser[chair] = kNoUser;
        }
    }
}

BOOL CUserList::IsPlayer(WORD index) {
    CClientUserInfo* record = nullptr;
    return FindUser(index, &record) && record->IsPlayer();
}

int CUserList::ListLookers(int chair, WORD* out, int max) const {
    if (out == nullptr) {
        return 0;
    }
    int count = 0;
    // The map is ordered, so the indices come out ascending, and a max below the number of matches
    // keeps the lowest ones.
    for (const auto& [index, unused] : m_Lookers) {
        if (count >= max) {
            break;
        }
        if (chair != -1) {
            auto found = m_Users.find(index);
            if (found == m_Users.end() || found->second.GetChairID() != chair) {
                continue;
            }
        }
        out[count++] = index;
    }
    return count;
}

// Both outputs are optional; notReadyChairs needs room for one entry per chair. The count is
// written even if the rule then fails, but not when a chair is empty, so it means something only
// at a full table.
BOOL CUserList::CheckStartRule(int* notReadyCount, int* notReadyChairs) const {
    if (m_nOccupiedCount < m_nChairCount) {
        return FALSE;
    }
    int ready = 0;
    int notReady = 0;
    for (int chair = 0; chair < m_nChairCount; ++chair) {
        if (!m_bOccupied[chair]) {
            return FALSE;
        }
        if (m_bReady[chair]) {
            ++ready;
        } else {
            if (notReadyChairs != nullptr) {
                notReadyChairs[notReady] = chair;
            }
            ++notReady;
        }
    }
    if (notReadyCount != nullptr) {
        *notReadyCount = notReady;
    }
    // With 6 chairs, 3 ready is not enough (3 < 3 fails), while 4 ready and 2 not gives TRUE. With
    // 2 chairs the first test would need both ready, which leaves nobody to count down, hence the
    // second clause.
    return (m_nChairCount / 2 < ready && notReady > 0) || (m_nChairCount == 2 && ready == 1 && notReady == 1);
}

// The chair records keep their contents but can no longer be reached through an index, and the
// chair count stays as set.
void CUserList::Clear() {
    for (int chair = 0; chair < m_nChairCount; ++chair) {
        m_wChairUser[chair] = kNoUser;
        m_bOccupied[chair] = FALSE;
        m_bReady[chair] = FALSE;
    }
    m_Users.clear();
    m_IdMap.clear();
    m_Lookers.clear();
    m_nOccupiedCount = 0;
}
