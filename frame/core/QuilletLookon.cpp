// Who may watch the local player: the LookonFlag bits allow or deny each kind of looker-on, the
// first kind that applies and has a bit set decides, and the default decides for the rest.

#include "frame/core/QuilletLookon.h"

#include "frame/core/ClientUserInfo.h"
#include "frame/core/QuilletPartHost.h"
#include "frame/core/UserList.h"
#include "lobby/core/channel/FrameUserRecords.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Answers are worked out afresh at each call from state the host holds: the user list, the local
// user's record, the flag and its default. IsAllowed turns each kind of looker-on into a yes or
// no, using IsSameClub for one of them, and walks the results in order. The exceptions are a
// separate list that IsAllowed does not consult; callers add to it, query it and clear it.
constexpr WORD kEverybody = 0xFFFF;

struct LookonRow {
    DWORD allow;
    DWORD deny;
};
// In the order they are tried: liked, disliked, same club, same address, opposite gender, same
// gender, everybody.
constexpr LookonRow kLiked{0x1, 0x100};
constexpr LookonRow kDisliked{0x2, 0x200};
constexpr LookonRow kSameClub{0x4, 0x400};
constexpr LookonRow kSameAddress{0x10, 0x1000};
constexpr LookonRow kOppositeGender{0x40, 0x4000};
constexpr LookonRow kSameGender{0x20, 0x2000};
constexpr LookonRow kAnybody{0x80, 0x8000};

// A club name up to its first "(".
std::string ClubBase(const char* name) {
    const std::string text(name != nullptr ? name : "");
    // Without a "(" find gives npos, so the minimum also caps the base at 63 bytes. "Stars(12)"
    // gives "Stars", and "(12)" gives an empty base.
    return text.substr(0, std::min<std::size_t>(text.find('('), 63));
}

} // namespace

BOOL CQuilletLookon::IsSameClub(WORD userIndex) {
    CClientUserInfo* local = m_Host.LocalUser();
    const std::string own = local != nullptr ? ClubBase(local->GetClubName(nullptr, 0)) : std::string();
    CClientUserInfo* user = nullptr;
    // An empty base counts as no club; without this test two players without a club would match
    // each other.
    if (own.empty() || !m_Host.UserList().FindUser(userIndex, &user)) {
        return FALSE;
    }
    return ClubBase(user->GetClubName(nullptr, 0)) == own;
}

BOOL CQuilletLookon::IsAllowed(WORD userIndex) {
    CClientUserInfo* user = nullptr;
    if (userIndex == kEverybody || !m_Host.UserList().FindUser(userIndex, &user)) {
        return m_Host.LookonAllowed();
    }
    CClientUserInfo* local = m_Host.LocalUser();
    const bool localAddress = local != nullptr && local->GetAddress1()[0] != '\0';
    // Both address parts must match, and an empty local address matches nobody, so two unknown
    // addresses are not taken for the same one.
    const bool sameAddress = localAddress && std::strcmp(user->GetAddress1(), local->GetAddress1()) == 0 &&
                             std::strcmp(user->GetAddress2(), local->GetAddress2()) == 0;
    // A gender of 0 on either side switches off both gender rows, and the search goes on to the
    // everybody row.
    const bool gendersSet = local != nullptr && user->GetGender() != 0 && local->GetGender() != 0;
    const std::pair<bool, LookonRow> rows[] = {
        {user->GetRelation() == 1, kLiked},
        {user->GetRelation() == 2, kDisliked},
        {IsSameClub(userIndex) != FALSE, kSameClub},
        {sameAddress, kSameAddress},
        {gendersSet && user->GetGender() != local->GetGender(), kOppositeGender},
        {gendersSet && user->GetGender() == local->GetGender(), kSameGender},
        {true, kAnybody},
    };
    const DWORD flag = static_cast<DWORD>(m_Host.LookonFlag());
    // With flag 0x8001 a liked user is allowed by 0x1 before 0x8000 is reached, while a user to
    // whom no earlier kind applies is denied by 0x8000. Where a row has both bits set, allow wins
    // because it is tested first.
    for (const auto& [applies, row] : rows) {
        if (!applies) {
            continue;
        }
        if ((flag & row.allow) != 0) {
            return TRUE;
        }
        if ((flag & row.deny) != 0) {
            return FALSE;
        }
    }
    return m_Host.LookonAllowed();
}

void CQuilletLookon::AddException(WORD userIndex) {
    if (m_cbExceptionCount < kMaxExceptions && !IsException(userIndex)) {
        m_Exceptions[m_cbExceptionCount++] = userIndex;
    }
}

void CQuilletLookon::RemoveException(WORD userIndex) {
    for (int i = 0; i < m_cbExceptionCount; ++i) {
        if (m_Exceptions[i] == userIndex) {
            // The last entry fills the gap, so removal does not keep the order of the list.
            m_Exceptions[i] = m_Exceptions[--m_cbExceptionCount];
            return;
        }
    }
}

BOOL CQuilletLookon::IsException(WORD userIndex) const {
    const WORD* end = m_Exceptions + m_cbExceptionCount;
    return std::find(m_Exceptions, end, userIndex) != end;
}
