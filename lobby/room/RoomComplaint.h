#pragma once
// Calling an administrator from a room: the complaint form is shown with where the user is, and
// asks what it needs through ICallMethod. It sees the room only through IRoomPartHost and the
// room's server node and kind name, which outlive it.

#include "components/QuerelDLL/CallMethod.h"
#include "platform/base/Types.h"

#include <string>

class CTreeServer;
class IRoomPartHost;

class CRoomComplaint final : private ICallMethod {
public:
    CRoomComplaint(IRoomPartHost& room, const CTreeServer* server, LPCSTR kindName)
        : m_Room(room), m_pServer(server), m_szKindName(kindName) {}

    // The complaint form, or the room's box pointing to the hot line when it cannot be shown.
    void CallNetAdmin();
    // "kind/station/room [ 站立状态 ]" or with the seat; empty when the kind is not in the tree.
    std::string ComplaintLocation() const;

private:
    LPCSTR GetCallUrl() override;
    BOOL IsCallEnabled() override { return FALSE; }
    BOOL IsPhoneServiceUser() override;

    IRoomPartHost& m_Room;
    const CTreeServer* m_pServer;
    LPCSTR m_szKindName;
};
