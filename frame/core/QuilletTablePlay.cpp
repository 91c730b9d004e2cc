/*
 * Decides when the local player's ready and the host's proposals may go out. A proposal from the
 * master chair blocks ready; a ready asked for meanwhile is remembered and sent when
 * OnStartAllowed lifts the block. Taking a seat clears this state, and leaving the table also
 * resets the game state and the master chair.
 */
#include "frame/core/QuilletTablePlay.h"

#include "frame/core/ClientUserInfo.h"
#include "frame/core/FrameSubCommands.h"
#include "frame/core/QuilletPartHost.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "lobby/core/channel/FrameUserRecords.h"

namespace {

// The host's proposals come only from a sitting player on the master chair.
bool IsSittingMaster(CClientUserInfo* local, int masterChair) {
    return local != nullptr && local->IsPlayer() && local->GetChairID() == masterChair &&
           local->GetUserStatus() == frame::kStatusSitting;
}

} // namespace

void CQuilletTablePlay::OnGameOn() {
    m_GameIdle = FALSE;
    m_PlainReady = FALSE;
}

void CQuilletTablePlay::OnGameOver() {
    m_GameIdle = TRUE;
    m_PlainReady = TRUE;
}

void CQuilletTablePlay::OnStartAllowed(BOOL allowed) {
    m_ReadyAllowed = allowed;
    if (m_ReadyAllowed && m_ReadyPending) {
        SendReady();
    }
}

void CQuilletTablePlay::OnSeated() {
    m_HostProposalPending = FALSE;
    m_ReadyAllowed = TRUE;
    m_ReadyPending = FALSE;
}

void CQuilletTablePlay::OnLeft() {
    m_HostProposalPending = FALSE;
    m_ReadyAllowed = TRUE;
    m_ReadyPending = FALSE;
    m_GameIdle = TRUE;
    m_PlainReady = TRUE;
    m_MasterChair = 0;
}

BOOL CQuilletTablePlay::SendReady() {
    CClientUserInfo* local = m_Host.LocalUser();
    if (local == nullptr || !local->IsPlayer()) {
        return FALSE;
    }
    if (!m_ReadyAllowed) {
        m_ReadyPending = TRUE;
        return FALSE;
    }
    m_ReadyPending = FALSE;
    // With a start mode set and a game on, ready goes as a game message. Otherwise it is a command
    // to the room, where a result of 0 counts as sent.
    if (m_FrameStartMode != 0 && !m_PlainReady) {
        return m_Host.SendGameMessage(FRAME_SUB_READY_STARTED, nullptr, 0);
    }
    return m_Host.SendCmd(IPC_CMD_READY, nullptr, 0) == 0;
}

BOOL CQuilletTablePlay::SendHostProposal(const void* data, int length, BOOL pendingReady) {
    if (data == nullptr || length <= 0 || m_HostProposalPending ||
        !IsSittingMaster(m_Host.LocalUser(), MasterChair())) {
        return FALSE;
    }
    // With pendingReady the host needn't ask again: the ready goes out by itself once
    // OnStartAllowed brings TRUE.
    m_ReadyPending = pendingReady;
    m_ReadyAllowed = FALSE;
    m_HostProposalPending = TRUE;
    return m_Host.SendGameMessage(FRAME_SUB_HOST_PROPOSAL, data, length);
}

BOOL CQuilletTablePlay::CancelHostProposal() {
    if (!m_HostProposalPending || !IsSittingMaster(m_Host.LocalUser(), MasterChair())) {
        return FALSE;
    }
    m_HostProposalPending = FALSE;
    return m_Host.SendGameMessage(FRAME_SUB_HOST_CANCEL, nullptr, 0);
}

BOOL CQuilletTablePlay::RequestNewSeat() {
    CClientUserInfo* local = m_Host.LocalUser();
    if (local == nullptr || local->GetUserStatus() == frame::kStatusPlaying) {
        return FALSE;
    }
    m_Host.SendCmd(IPC_CMD_FIND_SEAT, nullptr, 0);
    // TRUE means the request was passed on, not that a seat was found.
    return TRUE;
}
