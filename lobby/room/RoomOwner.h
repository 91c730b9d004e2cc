#pragma once
// What a room asks of the one that owns the open rooms (the control bar): to be shown as a tab once
// its log-on succeeded, to be closed, to become the current page, to show a page in the lobby, the
// proxy the lobby's links go through, and what a server tells the lobby through a room. The owner
// sets `g_pRoomOwner` when it starts and clears it when it goes.

#include "lobby/logon/LogonCodec.h"
#include "lobby/logon/LogonWindow.h"
#include "platform/base/Types.h"

class CRoomFormView;

class IRoomOwner {
public:
    // The room's log-on succeeded: it becomes an open room with a tab.
    virtual BOOL AddRoom(CRoomFormView* room) = 0;
    // Every close of a room goes through the owner, which calls CRoomFormView::CloseRoom.
    virtual BOOL CloseRoom(CRoomFormView* room) = 0;
    // The open room of that server becomes the current page.
    virtual BOOL ActivateRoom(DWORD serverID) = 0;
    // An address in the lobby view's web page.
    virtual BOOL NavigatePlaceWeb(LPCSTR url, int first, int second) = 0;
    // The proxy of the lobby's log-on settings, which every room link goes through too (type 0:
    // none).
    virtual tagLogonProxy GetProxy() = 0;
    // A game server announced an update package of the lobby: the owner keeps it and offers it.
    virtual void OnUpdateNotice(const tagUpdateNotice& notice) = 0;
    // A room that its server's box closed asks for another server of its game kind.
    virtual void ReenterKind(DWORD gameKind) = 0;

protected:
    ~IRoomOwner() = default;
};

extern IRoomOwner* g_pRoomOwner;
