// The room's side of voice calls: the call is signalled through the room whose server id the
// lobby's voice window holds, and only that room's records of the call's partner count. A second
// invitation during a call is refused on the inviter's own room, the call on stays as it is.

#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/room/RoomCodec.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/services/DlgPhoneNum.h"
#include "lobby/services/DlgVoip.h"

namespace {

CDlgVoip* VoiceWindow() {
    return g_pControlBar != nullptr ? &g_pControlBar->GetVoipWindow() : nullptr;
}

bool InCall(const CDlgVoip& voice) {
    return voice.GetState() >= CDlgVoip::kInvitation && voice.GetState() <= CDlgVoip::kTalking;
}

// The voice window when this room carries its call and `sender` is the call's partner.
CDlgVoip* CallOfRoom(DWORD serverID, DWORD sender) {
    CDlgVoip* voice = VoiceWindow();
    if (voice == nullptr || voice->m_wVoipServerID != serverID || voice->m_dwVoipPartnerID != sender) {
        return nullptr;
    }
    return voice;
}

} // namespace

void CRoomFormView::OnVoipInvite(const CMD_GR_VoipInvite& invite) {
    CDlgVoip* voice = VoiceWindow();
    if (voice == nullptr) {
        return;
    }
    if (invite.cbStatus == 0) {
        if (voice->m_wVoipServerID == GetServerID() && voice->GetState() == CDlgVoip::kInvitation &&
            voice->IsOutgoing()) {
            voice->OnInviteStatus(invite);
        }
        return;
    }
    const CUserItem* own = m_Context.pOwnUser;
    if (own == nullptr || invite.dwUserID == 0 || invite.dwUserID == own->m_dwUserID) {
        return;
    }
    if (InCall(*voice)) {
        const CMD_GR_VoipAnswer refusal = CRoomCodec::EncodeVoipAnswer(own->m_dwUserID, invite.dwUserID, FALSE);
        m_Link.SendCommand(&refusal, sizeof refusal, GR_MAIN_USER, GR_SUB_VOIP_ANSWER, 0);
        return;
    }
    voice->m_dwVoipPartnerID = invite.dwUserID;
    voice->m_wVoipServerID = GetServerID();
    CUserItem* inviter = m_UserManage.FindUserById(invite.dwUserID);
    voice->m_strVoipPartner = inviter != nullptr ? inviter->m_szName : "";
    voice->OnInvited();
}

void CRoomFormView::OnVoipCancel() {
    CDlgVoip* voice = VoiceWindow();
    if (voice != nullptr && voice->m_wVoipServerID == GetServerID() && voice->GetState() == CDlgVoip::kInvitation &&
        !voice->IsOutgoing()) {
        voice->OnRemoteCancel();
    }
}

void CRoomFormView::OnVoipAnswer(const CMD_GR_VoipAnswer& answer) {
    if (CDlgVoip* voice = CallOfRoom(GetServerID(), answer.dwUserID)) {
        voice->OnAnswer(answer);
    }
}

void CRoomFormView::OnVoipReady(const CMD_GR_VoipReady& ready) {
    if (CDlgVoip* voice = CallOfRoom(GetServerID(), ready.dwUserID); voice != nullptr && InCall(*voice)) {
        voice->OnPartnerReady(ready);
    }
}

void CRoomFormView::OnVoipHangUp(const CMD_GR_VoipHangUp& hangUp) {
    if (CDlgVoip* voice = CallOfRoom(GetServerID(), hangUp.dwUserID);
        voice != nullptr && hangUp.cbEndCall != 0 && InCall(*voice)) {
        voice->OnRemoteHangUp();
    }
}

BOOL CRoomFormView::SendVoipAnswer(BYTE accept) {
    const CDlgVoip* voice = VoiceWindow();
    if (voice == nullptr || m_Context.pOwnUser == nullptr) {
        return FALSE;
    }
    const CMD_GR_VoipAnswer record =
        CRoomCodec::EncodeVoipAnswer(m_Context.pOwnUser->m_dwUserID, voice->m_dwVoipPartnerID, accept);
    return m_Link.SendCommand(&record, sizeof record, GR_MAIN_USER, GR_SUB_VOIP_ANSWER, 0);
}

BOOL CRoomFormView::SendVoipReady(int flag) {
    const CDlgVoip* voice = VoiceWindow();
    if (voice == nullptr || m_Context.pOwnUser == nullptr) {
        return FALSE;
    }
    const CMD_GR_VoipReady record = CRoomCodec::EncodeVoipReady(
        m_Context.pOwnUser->m_dwUserID, voice->m_szVoipAccount, voice->m_dwVoipPartnerID, static_cast<BYTE>(flag));
    return m_Link.SendCommand(&record, sizeof record, GR_MAIN_USER, GR_SUB_VOIP_READY, 0);
}

BOOL CRoomFormView::SendVoipCancel() {
    const CDlgVoip* voice = VoiceWindow();
    if (voice == nullptr || m_Context.pOwnUser == nullptr) {
        return FALSE;
    }
    const CMD_GR_VoipCancel record =
        CRoomCodec::EncodeVoipCancel(m_Context.pOwnUser->m_dwUserID, voice->m_dwVoipPartnerID);
    return m_Link.SendCommand(&record, sizeof record, GR_MAIN_USER, GR_SUB_VOIP_CANCEL, 0);
}

BOOL CRoomFormView::SendVoipHangUp(int) {
    const CDlgVoip* voice = VoiceWindow();
    if (voice == nullptr || m_Context.pOwnUser == nullptr) {
        return FALSE;
    }
    const CMD_GR_VoipHangUp record =
        CRoomCodec::EncodeVoipHangUp(m_Context.pOwnUser->m_dwUserID, voice->m_dwVoipPartnerID);
    return m_Link.SendCommand(&record, sizeof record, GR_MAIN_USER, GR_SUB_VOIP_HANGUP, 0);
}

BOOL CRoomFormView::InviteVoip(DWORD userID) {
    CDlgVoip* voice = VoiceWindow();
    CUserItem* user = m_UserManage.FindUserById(userID);
    if (voice == nullptr || user == nullptr || m_Context.pOwnUser == nullptr ||
        user->m_dwUserID == m_Context.pOwnUser->m_dwUserID || !voice->StartSession(TRUE, TRUE, FALSE)) {
        return FALSE;
    }
    voice->m_dwVoipPartnerID = user->m_dwUserID;
    voice->m_wVoipServerID = GetServerID();
    voice->m_strVoipPartner = user->m_szName;
    const CMD_GR_VoipInvite record = CRoomCodec::EncodeVoipInvite(m_Context.pOwnUser->m_dwUserID, user->m_dwUserID);
    return m_Link.SendCommand(&record, sizeof record, GR_MAIN_USER, GR_SUB_VOIP_INVITE, 0);
}

BOOL CRoomFormView::CallPhone() {
    CDlgVoip* voice = VoiceWindow();
    if (voice == nullptr || m_Context.pOwnUser == nullptr) {
        return FALSE;
    }
    CDlgPhoneNum keypad(this);
    if (keypad.DoModal() != IDOK || keypad.GetPhoneNumber().empty() || !voice->StartSession(TRUE, TRUE, TRUE)) {
        return FALSE;
    }
    voice->m_wVoipServerID = GetServerID();
    voice->m_dwVoipPartnerID = 0;
    voice->m_strVoipPhone = keypad.GetPhoneNumber();
    const CMD_GR_VoipInvite record = CRoomCodec::EncodeVoipInvite(m_Context.pOwnUser->m_dwUserID, 0);
    return m_Link.SendCommand(&record, sizeof record, GR_MAIN_USER, GR_SUB_VOIP_INVITE, 0);
}
