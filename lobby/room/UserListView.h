#pragma once
// How a room and its parts reach the room's user lists. The slots stand in this order.

#include "lobby/room/RoomRecords.h"

class CUserItem;

class IUserListView {
public:
    // The server's columns behind the four icon columns, for every list; 0 when they could not be
    // kept (the lists keep their old columns).
    virtual BOOL SetColumns(const CMD_GR_ListColumn* columns, WORD count) = 0;   // 0
    virtual BOOL GetColumns(const CMD_GR_ListColumn** columns, WORD* count) = 0; // 1
    virtual BOOL AddUser(CUserItem* user) = 0;                                   // 2
    virtual BOOL UpdateUser(CUserItem* user) = 0;                                // 3
    virtual BOOL RemoveUser(CUserItem* user) = 0;                                // 4
    virtual BOOL ReorderUser(CUserItem* user, BOOL force) = 0;                   // 5
    virtual BOOL NotifyUser(CUserItem* user, int value) = 0;                     // 6
    // The status icon and the text cells of the user's rows.
    virtual BOOL RefreshUserTexts(CUserItem* user) = 0; // 7

protected:
    ~IUserListView() = default;
};
