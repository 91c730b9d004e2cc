// The room's side of voice calls: the call is signalled through the room whose server id the
// lobby's voice window holds, and only that room's records of the call's partner count. A second
// invitation during a call is refused on the inviter's own room, the call on stays as it is.

#include "lobby/room/RoomVoip.h"
#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/logon/TreeServer.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomBusyScope.h"
#include "lobby/room/RoomCodec.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/room/RoomPartHost.h"
#include "lobby/room/UserItem.h"
#include "lobby/services/DlgPhoneNum.h"
#include "lobby/services/DlgVoip.h"

namespace {

// Null without a control bar, which callers must test. The window belongs to the control bar.
CDlgVoip* VoiceWindow() {
    return g_pControlBar != nullptr ? &g_pControlBar->GetVoipWindow() : nullptr;
}

// Relies on the order of the state values: everything from kInvitation to kTalking counts, so an
// invitation still unanswered is already a call.
bool InCall(const CDlgVoip& voice) {
    return voice.GetState() >= CDlgVoip::kInvitation && voice.GetState() <= CDlgVoip::kTalking;
}

// The voice window when this room carries its call and `sender` is the call's partner.
CDlgVoip* CallOfRoom(DWORD serverID, DWORD sender) {
    CDlgVoip* voice = VoiceWindow();
    // Records of another room's call or from someone other than the partner give null, and the
    // handlers then drop them. In a telephone call the partner id is 0, so only a sender id of 0
    // matches.
    if (voice == nullptr || voice->m_wVoipServerID != serverID || voice->m_dwVoipPartnerID != sender) {
        return nullptr;
    }
    return voice;
}

} // namespace

DWORD CRoomVoip::ServerID() const {
    return m_pServer != nullptr ? m_pServer->m_ServerItem.ServerItem.dwServerID : 0;
}

// The record has two uses, told apart by cbStatus: 0 reports on an invitation sent from here, any
// other value is an invitation from another user.
void CRoomVoip::OnVoipInvite(const CMD_GR_VoipInvite& invite) {
    CDlgVoip* voice = VoiceWindow();
    if (voice == nullptr) {
        return;
    }
    if (invite.cbStatus == 0) {
        // The report counts only while an outgoing invitation through this room is still waiting;
        // otherwise it is dropped.
        if (voice->m_wVoipServerID == ServerID() && voice->GetState() == CDlgVoip::kInvitation &&
            voice->IsOutgoing()) {
            voice->OnInviteStatus(invite);
        }
        return;
    }
    const CUserItem* own = m_Room.GetOwnUser();
    // The refusal below needs the own id, and an invitation without an inviter or from oneself is
    // ignored.
    if (own == nullptr || invite.dwUserID == 0 || invite.dwUserID == own->m_dwUserID) {
        return;
    }
    // This comes before the partner fields are written; otherwise the inviter would replace the
    // partner of the running call, whose records would then no longer match.
    if (InCall(*voice)) {
        const CMD_GR_VoipAnswer refusal =
            CRoomCodec::EncodeVoipAnswer(own->m_dwUserID, invite.dwUserID, FALSE);
        m_Room.SendRoomCommand(GR_MAIN_USER, GR_SUB_VOIP_ANSWER, &refusal, sizeof refusal);
        return;
    }
    // Partner and server id are set before OnInvited, because CallOfRoom compares the later
    // cancel, ready and hang-up records with both.
    voice->m_dwVoipPartnerID = invite.dwUserID;
    voice->m_wVoipServerID = ServerID();
    CUserItem* inviter = m_Users.FindUserById(invite.dwUserID);
    // The inviter may not be in the user list; the call then goes on with an empty name.
    voice->m_strVoipPartner = inviter != nullptr ? inviter->m_szName : "";
    voice->OnInvited();
}

void CRoomVoip::OnVoipCancel(DWORD sender) {
    // Only the one who invited can take his invitation back.
    CDlgVoip* voice = CallOfRoom(ServerID(), sender);
    // Once the call has moved past the invitation state, a late cancel has no effect.
    if (voice != nullptr && voice->GetState() == CDlgVoip::kInvitation && !voice->IsOutgoing()) {
        voice->OnRemoteCancel();
    }
}

void CRoomVoip::OnVoipAnswer(const CMD_GR_VoipAnswer& answer) {
    if (CDlgVoip* voice = CallOfRoom(ServerID(), answer.dwUserID)) {
        voice->OnAnswer(answer);
    }
}

void CRoomVoip::OnVoipReady(const CMD_GR_VoipReady& ready) {
    // Unlike an answer, this record is passed on only while the window is in a call, so one that
    // arrives after the end is dropped.
    if (CDlgVoip* voice = CallOfRoom(ServerID(), ready.dwUserID); voice != nullptr && InCall(*voice)) {
        voice->OnPartnerReady(ready);
    }
}

void CRoomVoip::OnVoipHangUp(const CMD_GR_VoipHangUp& hangUp) {
    if (CDlgVoip* voice = CallOfRoom(ServerID(), hangUp.dwUserID);
        voice != nullptr && hangUp.cbEndCall != 0 && InCall(*voice)) {
        voice->OnRemoteHangUp();
    }
}

// The partner is read from the voice window, not passed in, so the call's fields must be set
// before any of these sends. Without a voice window or an own user they return FALSE and send
// nothing.
BOOL CRoomVoip::SendVoipAnswer(BYTE accept) {
    const CDlgVoip* voice = VoiceWindow();
    if (voice == nullptr || m_Room.GetOwnUser() == nullptr) {
        return FALSE;
    }
    const CMD_GR_VoipAnswer record =
        CRoomCodec::EncodeVoipAnswer(m_Room.GetOwnUser()->m_dwUserID, voice->m_dwVoipPartnerID, accept);
    return m_Room.SendRoomCommand(GR_MAIN_USER, GR_SUB_VOIP_ANSWER, &record, sizeof record);
}

BOOL CRoomVoip::SendVoipReady(int flag) {
    const CDlgVoip* voice = VoiceWindow();
    if (voice == nullptr || m_Room.GetOwnUser() == nullptr) {
        return FALSE;
    }
    // The flag is cut to one byte for the record: 1 stays 1, but 256 would arrive as 0.
    const CMD_GR_VoipReady record =
        CRoomCodec::EncodeVoipReady(m_Room.GetOwnUser()->m_dwUserID, voice->m_szVoipAccount,
                                    voice->m_dwVoipPartnerID, static_cast<BYTE>(flag));
    return m_Room.SendRoomCommand(GR_MAIN_USER, GR_SUB_VOIP_READY, &record, sizeof record);
}

BOOL CRoomVoip::SendVoipCancel() {
    const CDlgVoip* voice = VoiceWindow();
    if (voice == nullptr || m_Room.GetOwnUser() == nullptr) {
        return FALSE;
    }
    const CMD_GR_VoipCancel record =
        CRoomCodec::EncodeVoipCancel(m_Room.GetOwnUser()->m_dwUserID, voice->m_dwVoipPartnerID);
    return m_Room.SendRoomCommand(GR_MAIN_USER, GR_SUB_VOIP_CANCEL, &record, sizeof record);
}

// The reason is not used; the record is built from the two user ids alone.
BOOL CRoomVoip::SendVoipHangUp(int) {
    const CDlgVoip* voice = VoiceWindow();
    if (voice == nullptr || m_Room.GetOwnUser() == nullptr) {
        return FALSE;
    }
    const CMD_GR_VoipHangUp record =
        CRoomCodec::EncodeVoipHangUp(m_Room.GetOwnUser()->m_dwUserID, voice->m_dwVoipPartnerID);
    return m_Room.SendRoomCommand(GR_MAIN_USER, GR_SUB_VOIP_HANGUP, &record, sizeof record);
}

// Starts the session first, then notes the call in the voice window and sends the invitation. A
// FALSE can therefore also mean that the session started but the record was not sent.
BOOL CRoomVoip::InviteVoip(DWORD userID) {
    CDlgVoip* voice = VoiceWindow();
    CUserItem* user = m_Users.FindUserById(userID);
    // StartSession stands last, so no session starts for an unknown user, for oneself or without
    // an own user.
    if (voice == nullptr || user == nullptr || m_Room.GetOwnUser() == nullptr ||
        user->m_dwUserID == m_Room.GetOwnUser()->m_dwUserID || !voice->StartSession(TRUE, TRUE, FALSE)) {
        return FALSE;
    }
    // Set before the record goes out, since the partner's answer is accepted only if it matches
    // these two ids.
    voice->m_dwVoipPartnerID = user->m_dwUserID;
    voice->m_wVoipServerID = ServerID();
    voice->m_strVoipPartner = user->m_szName;
    const CMD_GR_VoipInvite record =
        CRoomCodec::EncodeVoipInvite(m_Room.GetOwnUser()->m_dwUserID, user->m_dwUserID);
    return m_Room.SendRoomCommand(GR_MAIN_USER, GR_SUB_VOIP_INVITE, &record, sizeof record);
}

BOOL CRoomVoip::CallPhone() {
    CDlgVoip* voice = VoiceWindow();
    if (voice == nullptr || m_Room.GetOwnUser() == nullptr) {
        return FALSE;
    }
    CDlgPhoneNum keypad(&m_Owner);
    INT_PTR answer = IDCANCEL;
    {
        // The inner block ends the busy scope as soon as the keypad closes, before the checks that
        // follow.
        const CRoomBusyScope busy(m_Context.pBusyDepth);
        answer = keypad.DoModal();
    }
    // The room, or the voice window's call, may have ended while the keypad was open.
    if (answer != IDOK || keypad.GetPhoneNumber().empty() || !CRoomFormView::IsValidRoom(m_Context.pRoom) ||
        VoiceWindow() != voice || !voice->StartSession(TRUE, TRUE, TRUE)) {
        // Up to here none of the window's call fields has been changed. The session starts only
        // after the number, the room and the window have passed their tests.
        return FALSE;
    }
    // Partner id 0 marks a telephone call, here and in the invitation. The number itself is left
    // in the voice window and is not part of this record.
    voice->m_wVoipServerID = ServerID();
    voice->m_dwVoipPartnerID = 0;
    voice->m_strVoipPhone = keypad.GetPhoneNumber();
    const CMD_GR_VoipInvite record = CRoomCodec::EncodeVoipInvite(m_Room.GetOwnUser()->m_dwUserID, 0);
    return m_Room.SendRoomCommand(GR_MAIN_USER, GR_SUB_VOIP_INVITE, &record, sizeof record);
}

// A call carried by another room is left alone, because the server ids differ.
void CRoomVoip::EndVoiceCall() {
    if (g_pControlBar == nullptr) {
        return;
    }
    CDlgVoip& voice = g_pControlBar->GetVoipWindow();
    if (voice.m_wVoipServerID == ServerID()) {
        // The id is cleared before the close is posted: PostMessage returns at once, and until the
        // window handles it, records arriving through this room should no longer match the call.
        voice.m_wVoipServerID = CDlgVoip::kNoServer;
        // Without a window handle there is nothing to close, and clearing the id is enough.
        if (voice.GetSafeHwnd() != nullptr) {
            voice.PostMessage(WM_CLOSE, 0, 0);
        }
    }
}
