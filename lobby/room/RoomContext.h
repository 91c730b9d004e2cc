#pragma once
// What a room tells the parts it owns about itself. The room's connection (a later part) extends
// this record; the user model reads the fields below.

#include "platform/base/Types.h"

class IConnectionManage;
class ITableFrameHandle;
class ITableFrameView;

struct tagRoomContext {
    DWORD dwGameKind = 0;      // the game kind of the room's server record, then of its room information
    char szModuleName[16]{};   // the game module name of the room's server record
    IConnectionManage* pConnectionManage = nullptr; // the marked-players store; null: none
    ITableFrameView* pTableFrameView = nullptr;     // the room's table view
    ITableFrameHandle* pTableFrameHandle = nullptr; // the room, hearing of chair and table clicks
};
