#pragma once
// What the room's seat logic (RoomSeatLogic.h) needs of its room: the room's state, own user and
// room information, its link, its message box and the windows it owns. The room implements it.

#include "lobby/room/RoomRecords.h"
#include "platform/base/Types.h"

class CUserItem;
struct tagRuleOptions;

class IRoomSeatHost {
public:
    // The room's state, 1 to 7 (6: ready for the user).
    virtual LONG GetRoomState() = 0;
    virtual CUserItem* GetOwnUser() = 0;
    // The kept room information (table and chair counts, look-on allowed at byte 1).
    virtual const CMD_GR_RoomInfo& GetRoomInfo() = 0;
    virtual WORD GetOwnNetDelay() = 0;
    // The room's own table rules (of its game kind).
    virtual const tagRuleOptions& GetRuleOptions() = 0;
    // The games a user played (the total column, else wins + losses + draws).
    virtual LONG GetGameCount(const CUserItem& user) = 0;
    // The room's message box ("%s：" with the room name); the button pressed.
    virtual int ShowMessage(LPCSTR text, UINT flags) = 0;
    // A command packet of main 152 on the room link.
    virtual BOOL SendUserData(BYTE subCmdID, const void* data, WORD size) = 0;
    // Posts command 32795 (the table-password dialog) to the room.
    virtual void PostTablePassword() = 0;
    // The table-password dialog for the table, filled with the carried password; TRUE on OK with
    // the password typed (at most 15 characters) in `password`.
    virtual BOOL AskTablePassword(WORD tableID, LPCSTR carried, char (&password)[16]) = 0;
    // FALSE when the room went while a box was open.
    virtual BOOL IsRoomValid() = 0;
    // The seat-wait box of seat-allocation rooms.
    virtual void ShowSeatWaitBox() = 0;
    // The find-table window, made once and shown on top.
    virtual void ShowFindTable() = 0;
    // After a click in a mirror: the invitation window goes, the find-table window is asked to close.
    virtual void CloseMirrorWindows() = 0;
    // Tracks the popup at the cursor; its commands go to the room.
    virtual void TrackMenu(HMENU menu) = 0;
    // The click action of the room options for a user (the user list's action).
    virtual void OnUserListAction(CUserItem& user, int action) = 0;

protected:
    ~IRoomSeatHost() = default;
};
