#pragma once
// The services component's game control ("Jarnic.DLL"): the frame creates it through its factory
// "CreateInstanceGameControl" (version, the lobby room's window) once the table's users are all
// known, and asks it for the room's name, invitations and voice-call invitations. The slots are
// declared in their order; those the frame does not use are kept as reserved places. Without it
// the room stays unnamed and those actions are skipped.

#include "platform/base/Types.h"

constexpr DWORD ROOM_GAME_CONTROL_VERSION = 0x02020301;

#pragma pack(push, 1)
// What the control tells of the room: its name at byte 51, the rest is the component's own.
struct tagRoomGameInfo {
    BYTE cbHead[51];
    char szRoomName[32];
    BYTE cbRest[173];
};
static_assert(sizeof(tagRoomGameInfo) == 256);
#pragma pack(pop)

class IRoomGameControl {
public:
    virtual void Release() = 0; // 0
    // Whether the object may be released now.
    virtual BOOL CanRelease() = 0;                       // 1
    virtual BOOL GetRoomInfo(tagRoomGameInfo* info) = 0; // 2
    virtual void Reserved3() = 0;                        // 3
    virtual void Reserved4() = 0;                        // 4
    virtual void Reserved5() = 0;                        // 5
    // Invites up to `count` users of the room who are free to play; how many invitations went out.
    virtual WORD Invite(int count) = 0; // 6
    virtual void Reserved7() = 0;       // 7
    // Invites the user to a voice call; whether the invitation went out.
    virtual BOOL InviteToCall(WORD userIndex) = 0; // 8

protected:
    ~IRoomGameControl() = default;
};

extern "C" {
using CreateRoomGameControlProc = IRoomGameControl* (*)(DWORD version, HWND roomWindow);
}
