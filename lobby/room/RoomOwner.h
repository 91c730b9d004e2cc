#pragma once
// What a room asks of the one that owns the open rooms (the control bar): to be shown as a tab once
// its log-on succeeded, to be closed, to become the current page, and to show a page in the lobby.
// The owner sets `g_pRoomOwner` when it starts and clears it when it goes.

#include "platform/base/Types.h"

class CRoomFormView;

class IRoomOwner {
public:
    // The room's log-on succeeded: it becomes an open room with a tab.
    virtual BOOL AddRoom(CRoomFormView* room) = 0;
    // Every close of a room goes through the owner, which calls CRoomFormView::CloseRoom.
    virtual BOOL CloseRoom(CRoomFormView* room) = 0;
    // The open room of that server becomes the current page.
    virtual BOOL ActivateRoom(WORD serverID) = 0;
    // An address in the lobby view's web page.
    virtual BOOL NavigatePlaceWeb(LPCSTR url, int first, int second) = 0;

protected:
    ~IRoomOwner() = default;
};

extern IRoomOwner* g_pRoomOwner;
