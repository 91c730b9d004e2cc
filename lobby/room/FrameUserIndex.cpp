#include "lobby/room/FrameUserIndex.h"

#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/TableView.h"
#include "lobby/room/UserItem.h"

#include <vector>

namespace {

// A player holds his chair from seated to offline; one who looks on watches a chair of another.
bool HoldsChair(BYTE chair, BYTE status) {
    return chair != TABLE_NO_CHAIR && status >= US_SIT && status <= US_OFFLINE;
}

} // namespace

WORD CFrameUserIndex::IndexOf(const CUserItem& user) const {
    return IndexAt(user, user.m_cbChairID, user.m_cbStatus);
}

WORD CFrameUserIndex::IndexAt(const CUserItem& user, BYTE chair, BYTE status) const {
    return m_bSeatAllocation && HoldsChair(chair, status) ? chair : user.m_wUserIndex;
}

CUserItem* CFrameUserIndex::UserOf(WORD frameIndex) const {
    IGameUserManage* users = m_Context.pUserManage;
    if (users == nullptr) {
        return nullptr;
    }
    const CUserItem* own = m_Context.pOwnUser;
    if (!m_bSeatAllocation || own == nullptr || own->m_wTableID == TABLE_NO_TABLE) {
        return users->FindUserByIndex(frameIndex);
    }
    // The player in that chair of the own table; a number that is no chair there names nobody,
    // whoever in the room bears it as his index.
    std::vector<CUserItem*> seated;
    users->GetTableUsers(own->m_wTableID, seated);
    for (CUserItem* user : seated) {
        if (HoldsChair(user->m_cbChairID, user->m_cbStatus) && user->m_cbChairID == frameIndex) {
            return user;
        }
    }
    return nullptr;
}
