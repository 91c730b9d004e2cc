/*
 * Keeps a room's users in an array in order of arrival, with an index by id beside it and blocks
 * that own the records. An entering user is written into a free record and goes through StoreUser,
 * which then sets his relation, counters and title; a leaving one leaves a null in the array and
 * his record goes back to the pool. Code that walks or indexes the array must call CompactUsers
 * first, because it uses the entries without a null test. Blocks never move, so a record's address
 * holds for the manager's life, though after a removal it may serve another user.
 */
#include "lobby/room/GameUserManage.h"

#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/OldRelationList.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/UserItem.h"
#include "lobby/services/ConnectionManage.h"
#include "platform/base/Gbk.h"

#include <algorithm>
#include <cstring>

namespace {

// One row per age band of GetSexAgeCaption, the youngest first; gender 1 reads the first column,
// any other non-zero gender the second.
constexpr const char* kSexAgeCaptions[5][2] = {
    {"英俊少年", "豆蔻少女"}, {"超酷帅哥", "青春靓妹"}, {"翩翩君子", "窈窕淑女"},
    {"成功男士", "风韵女士"}, {"桃源隐士", "秋水伊人"},
};

// The two old name lists, shared by the managers of every room: read when the first manager comes,
// written when a manager goes.
struct OldLists {
    COldRelationList friends{"Friend.txt"};
    COldRelationList enemies{"Enemy.txt"};
    int managers = 0;
};

OldLists& Lists() {
    static OldLists lists;
    return lists;
}

} // namespace

CGameUserManage::CGameUserManage(const tagRoomContext& context) : m_Context(context), m_OrderParser(context) {
    OldLists& lists = Lists();
    // Only a manager that finds the count at 0 loads: Load replaces the content and clears the
    // changed mark, so a second load would bring back names taken but not yet saved.
    if (lists.managers++ == 0) {
        lists.friends.Load(g_GlobalSettings.m_szProgramFolder, g_GlobalSettings.m_szDataFolder);
        lists.enemies.Load(g_GlobalSettings.m_szProgramFolder, g_GlobalSettings.m_szDataFolder);
    }
}

CGameUserManage::~CGameUserManage() {
    OldLists& lists = Lists();
    --lists.managers;
    // Costs nothing when no name was taken since the last write; after a failed write the list
    // stays changed and the next manager to go tries again.
    lists.friends.Save();
    lists.enemies.Save();
}

BOOL CGameUserManage::SetScoreColumns(const CMD_GR_ScoreColumn* columns, int count) {
    m_ScoreColumns.assign(columns, columns + std::max(count, 0));
    // The reader is laid out from the kept copy, so the caller's array need not outlive the call.
    m_ScoreParser.SetColumns(m_ScoreColumns.data(), static_cast<int>(m_ScoreColumns.size()));
    return TRUE;
}

// Lends the manager's own array, which holds until the next SetScoreColumns; either pointer may be
// null when that value is not wanted.
BOOL CGameUserManage::GetScoreColumns(const CMD_GR_ScoreColumn** columns, int* count) {
    if (columns != nullptr) {
        *columns = m_ScoreColumns.data();
    }
    if (count != nullptr) {
        *count = static_cast<int>(m_ScoreColumns.size());
    }
    return TRUE;
}

void CGameUserManage::ApplyRelation(CUserItem& user) {
    IConnectionManage* store = m_Context.pConnectionManage;
    OldLists& lists = Lists();
    // An old list's name goes to the store once; the user then has that relation, disliked winning
    // when he stood in both lists, as the store then holds.
    bool listed = false;
    if (lists.friends.Take(user.m_szName)) {
        listed = true;
        user.m_cbRelation = USER_RELATION_FRIEND;
        if (store != nullptr) {
            store->SetConnection(user.m_dwUserID, user.m_szName, USER_RELATION_FRIEND, nullptr);
        }
    }
    // Looked up even after a hit among the friends, so that a name in both lists leaves both at
    // once.
    if (lists.enemies.Take(user.m_szName)) {
        listed = true;
        user.m_cbRelation = USER_RELATION_DISLIKED;
        if (store != nullptr) {
            store->SetConnection(user.m_dwUserID, user.m_szName, USER_RELATION_DISLIKED, nullptr);
        }
    }
    // Without a store the relation that came with the record stands.
    if (listed || store == nullptr) {
        return;
    }
    LPCSTR note = nullptr;
    user.m_cbRelation = store->GetConnection(user.m_dwUserID, user.m_szName, &note);
    user.m_cbHasNote = note != nullptr && note[0] != 0 ? 1 : 0;
}

void CGameUserManage::ApplyScore(CUserItem& user) {
    // The title is worked out from the counters, so the reader must run first; it is copied at
    // once because the next GetTitle overwrites its text.
    m_ScoreParser.Apply(user);
    platform::CopyGbk(user.m_szTitle, m_OrderParser.GetTitle(user));
}

CUserItem* CGameUserManage::TakeFreeUser() {
    if (!m_FreeUsers.empty()) {
        CUserItem* user = m_FreeUsers.back();
        m_FreeUsers.pop_back();
        return user;
    }
    // The count starts at kUsersPerBlock, so the very first call comes here and makes a block
    // although none exists yet.
    if (m_nUsedInBlock == kUsersPerBlock) {
        std::unique_ptr<CUserItem[]> block(new (std::nothrow) CUserItem[kUsersPerBlock]);
        if (block == nullptr) {
            return nullptr;
        }
        m_UserBlocks.push_back(std::move(block));
        m_nUsedInBlock = 0;
        // Makes room in the index for every record the blocks hold, 512 for two blocks, so it need
        // not rehash while a block fills.
        m_ByID.reserve(m_UserBlocks.size() * kUsersPerBlock);
    }
    return &m_UserBlocks.back()[m_nUsedInBlock++];
}

void CGameUserManage::FreeUser(CUserItem* user) {
    user->Reset();
    m_FreeUsers.push_back(user);
}

CUserItem* CGameUserManage::StoreUser(CUserItem* slot) {
    // One look-up finds the user's own record or makes his place.
    const auto [entry, isNew] = m_ByID.try_emplace(slot->m_dwUserID, StoredUser{slot, m_Users.size()});
    CUserItem* user = entry->second.user;
    // A new user's position was taken as the array's size before this push, which is the index he
    // gets. A known id keeps its record and place and only the content is replaced, so pointers to
    // that user stay good.
    if (isNew) {
        m_Users.push_back(user);
    } else {
        *user = *slot;
        FreeUser(slot);
    }
    ApplyRelation(*user);
    ApplyScore(*user);
    return user;
}

CUserItem* CGameUserManage::AddUser(const CUserItem& given) {
    return EnterUser([&given](CUserItem& slot) {
        slot = given;
        return true;
    });
}

BOOL CGameUserManage::RemoveUser(DWORD userID) {
    const auto entry = m_ByID.find(userID);
    if (entry == m_ByID.end()) {
        return FALSE;
    }
    CUserItem* user = entry->second.user;
    std::size_t position = entry->second.position;
    // The record and position were copied out above because erasing ends the entry's life.
    m_ByID.erase(entry);
    if (position >= m_Users.size() || m_Users[position] != user) {
        // Never expected: the place is looked for, so that the array never keeps a freed record.
        position =
            static_cast<std::size_t>(std::find(m_Users.begin(), m_Users.end(), user) - m_Users.begin());
    }
    if (position < m_Users.size()) {
        // A null instead of an erase keeps the positions stored for all later users right.
        m_Users[position] = nullptr;
        ++m_nHoles;
    }
    FreeUser(user);
    // With 10 places the fifth hole leaves the array alone (10 > 10 fails) and the sixth closes it
    // up (12 > 10).
    if (m_nHoles * 2 > m_Users.size()) {
        CompactUsers();
    }
    return TRUE;
}

void CGameUserManage::CompactUsers() {
    if (m_nHoles == 0) {
        return;
    }
    std::size_t kept = 0;
    for (CUserItem* user : m_Users) {
        if (user == nullptr) {
            continue;
        }
        if (const auto entry = m_ByID.find(user->m_dwUserID);
            entry != m_ByID.end() && entry->second.user == user) {
            // The index must follow each move: in [A, null, B] the user B goes from position 2 to
            // 1. Writing in place is sound because kept never runs ahead of the entry being read.
            entry->second.position = kept;
        }
        m_Users[kept++] = user;
    }
    m_Users.resize(kept);
    m_nHoles = 0;
}

BOOL CGameUserManage::SetUserScore(CUserItem* user, const void* score, int size) {
    if (user == nullptr || size < 0 || size > SCORE_BUFFER_SIZE || (size > 0 && score == nullptr)) {
        return FALSE;
    }
    // A shorter score overwrites only the first bytes and leaves the rest as they were; size 0
    // just reads the present buffer again.
    if (size > 0) {
        std::memcpy(user->m_cbScore, score, static_cast<std::size_t>(size));
    }
    ApplyScore(*user);
    return TRUE;
}

LPCSTR CGameUserManage::GetColumnCaption(int captionID) {
    return m_szCaptions[std::clamp(captionID, 0, COLUMN_CAPTION_COUNT - 1)];
}

LPCSTR CGameUserManage::GetSexAgeCaption(int gender, int age) {
    if (age < 1 || age > 99 || gender == 0) {
        return "";
    }
    // Each limit belongs to the older band: 14 gives band 0, 15 band 1, 49 band 3 and 50 band 4.
    const int band = age < 15 ? 0 : age < 25 ? 1 : age < 35 ? 2 : age < 50 ? 3 : 4;
    return kSexAgeCaptions[band][gender == 1 ? 0 : 1];
}

// Returns only the number appended, unlike GetTableUsers, which returns the whole size of the
// array. Null counts as empty text, which every name contains.
int CGameUserManage::FindUsersByName(LPCSTR text, std::vector<CUserItem*>& found) {
    const std::string needle = text != nullptr ? text : "";
    CompactUsers();
    int appended = 0;
    for (CUserItem* user : m_Users) {
        if (platform::GbkToLower(user->m_szName).find(needle) != std::string::npos) {
            found.push_back(user);
            ++appended;
        }
    }
    return appended;
}

int CGameUserManage::GetTableUsers(WORD tableID, std::vector<CUserItem*>& found) {
    if (tableID == INVALID_TABLE) {
        return 0;
    }
    CompactUsers();
    for (CUserItem* user : m_Users) {
        if (user->m_wTableID == tableID) {
            found.push_back(user);
        }
    }
    return static_cast<int>(found.size());
}

CUserItem* CGameUserManage::FindUserByIndex(WORD userIndex) {
    CompactUsers();
    for (CUserItem* user : m_Users) {
        if (user->m_wUserIndex == userIndex) {
            return user;
        }
    }
    return nullptr;
}

CUserItem* CGameUserManage::FindUserById(DWORD userID) {
    // Needs no compacting, since removed users leave the index at once.
    const auto entry = m_ByID.find(userID);
    return entry != m_ByID.end() ? entry->second.user : nullptr;
}

int CGameUserManage::GetSortWeight(const CUserItem& user) {
    if (user.m_dwUserID == g_GlobalSettings.m_LogonUser.dwUserID) {
        return 10000;
    }
    const DWORD rights = user.m_dwRight;
    // The first test that holds decides, so rights of 0x10000 give 6000 and rights from 0x7FFFFFFF
    // up give 5000.
    int weight = rights < UR_STAFF ? 0 : rights < 0x10000 ? 4000 : rights < 0x7FFFFFFF ? 6000 : 5000;
    if (user.m_cbRelation == USER_RELATION_FRIEND) {
        weight += 1500;
    }
    // The low word only tells whether glory counts; the high word is the amount. A friend with
    // rights below UR_STAFF and glory 0x00030001 weighs 1500 + 3 + 100 = 1603.
    if ((user.m_dwGlory & 0xFFFF) != 0) {
        weight += static_cast<int>(user.m_dwGlory >> 16) + 100;
    }
    if (user.m_cbMemberLevel != 0) {
        weight += user.m_cbMemberLevel + user.m_cbMemberClass + 10;
    }
    if ((rights & 0x20) != 0 && (rights & 0x40) != 0) {
        weight += 10;
    }
    return weight;
}

BOOL CGameUserManage::SetColumnCaptions(const CMD_GR_ColumnCaption* captions, int count) {
    for (int i = 0; captions != nullptr && i < count; ++i) {
        // An id out of range is passed over and the others still apply; the caption's length is
        // bounded by 32 because the field may be full, without a closing zero.
        if (captions[i].cbCaptionID < COLUMN_CAPTION_COUNT) {
            platform::CopyGbk(m_szCaptions[captions[i].cbCaptionID],
                              std::string_view(captions[i].szCaption, strnlen(captions[i].szCaption, 32)));
        }
    }
    return TRUE;
}

CUserItem* CGameUserManage::GetUserAt(WORD position) {
    // Positions count present users only, so a removal moves everyone behind it down by one.
    CompactUsers();
    return position < m_Users.size() ? m_Users[position] : nullptr;
}

CUserItem* CGameUserManage::FindUserByName(LPCSTR name) {
    CompactUsers();
    for (CUserItem* user : m_Users) {
        if (name != nullptr && std::strcmp(user->m_szName, name) == 0) {
            return user;
        }
    }
    return nullptr;
}
