// Invitations to the own user: the room takes those its invitation mode accepts from players free
// to play and queues them in its invitation window.

#include "lobby/core/options/RoomOptions.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/DlgInvite.h"
#include "lobby/room/RoomFormView.h"

namespace {

// Staff rights: their invitations pass every mode.
constexpr DWORD kStaffRights = 512;

} // namespace

void CRoomFormView::OnInvite(CUserItem& inviter) {
    const CUserItem* own = m_Context.pOwnUser;
    if (m_lState != ROOM_STATE_READY || own == nullptr) {
        return;
    }
    if (inviter.m_dwRight < kStaffRights && own->m_dwRight < kStaffRights) {
        if (g_RoomOptions.cbInviteMode == 2 ||
            (g_RoomOptions.cbInviteMode == 1 && inviter.m_cbRelation != USER_RELATION_FRIEND)) {
            return;
        }
    }
    if (inviter.m_wTableID == TABLE_NO_TABLE || inviter.m_cbStatus >= US_PLAYING ||
        own->m_cbStatus == US_PLAYING) {
        return;
    }
    if (m_pInvite == nullptr) {
        m_pInvite = std::make_unique<CDlgInvite>(&m_Context);
    }
    m_pInvite->AddInvite(&inviter);
}
