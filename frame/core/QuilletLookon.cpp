// Who may watch the local player: the LookonFlag bits allow or deny each kind of looker-on, the
// first kind that applies and has a bit set decides, and the default decides for the rest.

#include "lobby/core/channel/FrameUserRecords.h"
#include "frame/base/FrameStart.h"
#include "frame/core/Quillet.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr WORD kEverybody = 0xFFFF;
constexpr DWORD kAllowEverybody = 0x80;
constexpr int kMaxExceptions = 64;
constexpr int kMaxLookers = 512;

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
    return text.substr(0, std::min<std::size_t>(text.find('('), 63));
}

} // namespace

BOOL CQuillet::IsSameClub(WORD userIndex) {
    CClientUserInfo* local = LocalUser();
    const std::string own = local != nullptr ? ClubBase(local->GetClubName(nullptr, 0)) : std::string();
    CClientUserInfo* user = nullptr;
    if (own.empty() || !m_UserList.FindUser(userIndex, &user)) {
        return FALSE;
    }
    return ClubBase(user->GetClubName(nullptr, 0)) == own;
}

BOOL CQuillet::IsLookonAllowed(WORD userIndex) {
    CClientUserInfo* user = nullptr;
    if (userIndex == kEverybody || !m_UserList.FindUser(userIndex, &user)) {
        return m_LookonAllowed;
    }
    CClientUserInfo* local = LocalUser();
    const bool localAddress = local != nullptr && local->GetAddress1()[0] != '\0';
    const bool sameAddress = localAddress && std::strcmp(user->GetAddress1(), local->GetAddress1()) == 0 &&
                             std::strcmp(user->GetAddress2(), local->GetAddress2()) == 0;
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
    const DWORD flag = static_cast<DWORD>(m_nLookonFlag);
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
    return m_LookonAllowed;
}

void CQuillet::SetLookonFlag(int value) {
    if (value == m_nLookonFlag && !frame::StartValues().roomScoreFlag) {
        return;
    }
    const bool defaultChanged = ((static_cast<DWORD>(value) ^ static_cast<DWORD>(m_nLookonFlag)) & kAllowEverybody) != 0;
    m_nLookonFlag = value;
    WriteConfigString("LookonFlag", std::to_string(value).c_str());
    if (defaultChanged) {
        m_LookonAllowed = (static_cast<DWORD>(value) & kAllowEverybody) != 0;
        SetUserLookon(kEverybody, m_LookonAllowed);
    }
    CClientUserInfo* local = LocalUser();
    if (local == nullptr || !local->IsPlayer()) {
        return;
    }
    WORD lookers[kMaxLookers];
    const int count = m_UserList.ListLookers(local->GetChairID(), lookers, kMaxLookers);
    for (int i = 0; i < count; ++i) {
        SetUserLookon(lookers[i], IsLookonAllowed(lookers[i]));
    }
}

void CQuillet::AddLookonException(WORD userIndex) {
    if (m_cbLookonExceptionCount < kMaxExceptions && !IsLookonException(userIndex)) {
        m_LookonExceptions[m_cbLookonExceptionCount++] = userIndex;
    }
}

void CQuillet::RemoveLookonException(WORD userIndex) {
    for (int i = 0; i < m_cbLookonExceptionCount; ++i) {
        if (m_LookonExceptions[i] == userIndex) {
            m_LookonExceptions[i] = m_LookonExceptions[--m_cbLookonExceptionCount];
            return;
        }
    }
}

BOOL CQuillet::IsLookonException(WORD userIndex) const {
    const WORD* end = m_LookonExceptions + m_cbLookonExceptionCount;
    return std::find(m_LookonExceptions, end, userIndex) != end;
}
