#pragma once
// The room's side of voice calls: the signalling records of the call this room carries, between
// the lobby's voice window and the room's link. It sees the room through IRoomPartHost, its users
// and its server node, which outlive it.

#include "lobby/core/wire/VoipRecords.h"
#include "platform/base/Types.h"

class CGameUserManage;
class CTreeServer;
class CWnd;
class IRoomPartHost;
struct tagRoomContext;

class CRoomVoip final {
public:
    CRoomVoip(IRoomPartHost& room, tagRoomContext& context, CGameUserManage& users, const CTreeServer* server,
              CWnd& owner)
        : m_Room(room), m_Context(context), m_Users(users), m_pServer(server), m_Owner(owner) {}

    // The server's records of a call go to the voice window.
    void OnVoipInvite(const CMD_GR_VoipInvite& invite);
    void OnVoipCancel(DWORD sender);
    void OnVoipAnswer(const CMD_GR_VoipAnswer& answer);
    void OnVoipReady(const CMD_GR_VoipReady& ready);
    void OnVoipHangUp(const CMD_GR_VoipHangUp& hangUp);
    // The sends take the call's partner and the own voice account.
    BOOL SendVoipAnswer(BYTE accept);
    BOOL SendVoipReady(int flag);
    BOOL SendVoipCancel();
    BOOL SendVoipHangUp(int reason);
    // Invites a user of the room to a voice call, or calls a telephone number typed on the keypad.
    BOOL InviteVoip(DWORD userID);
    BOOL CallPhone();
    // The voice call this room carries ends with its link.
    void EndVoiceCall();

private:
    DWORD ServerID() const;

    IRoomPartHost& m_Room;
    tagRoomContext& m_Context;
    CGameUserManage& m_Users;
    const CTreeServer* m_pServer;
    CWnd& m_Owner;
};
