#pragma once
// What a room tells the parts it owns about itself: its game kind, its own user, its channel and
// link, its users and the windows the parts reach each other through. A slot stays null until the
// part behind it exists.

#include "platform/base/Types.h"

class CGameRuleOption;
class CRoomFormView;
class CServerSafeIPC;
class CUserItem;
class IConnectionManage;
class IGameUserManage;
class IMessageHandle;
class ISocketLine;
class ITableFrameHandle;
class ITableFrameView;
class IUserListView;

struct tagRoomContext {
    DWORD dwGameKind = 0;          // the game kind of the room's server record, then of its room information
    char szModuleName[16]{};       // the game module name of the room's server record
    CUserItem* pOwnUser = nullptr; // null until the own user entered
    CGameRuleOption* pRuleOptions = nullptr; // the room's per-kind rule options
    CRoomFormView* pRoom = nullptr;
    CServerSafeIPC* pChannel = nullptr;             // the channel to the frame
    IMessageHandle* pMessageHandle = nullptr;       // the talk bar's chat writer
    ISocketLine* pLink = nullptr;                   // the room link
    IUserListView* pUserList = nullptr;             // the user lists
    IGameUserManage* pUserManage = nullptr;         // the users
    IConnectionManage* pConnectionManage = nullptr; // the marked-players store; null: none
    ITableFrameView* pTableFrameView = nullptr;     // the room's table view
    ITableFrameHandle* pTableFrameHandle = nullptr; // the room, hearing of chair and table clicks
    // The room's count of handlers and modal boxes on the stack: a part's box counts in it, so that
    // the room, closed meanwhile, goes only once the box returned.
    int* pBusyDepth = nullptr;
};
