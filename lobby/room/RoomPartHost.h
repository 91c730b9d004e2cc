#pragma once
// What the room's message parts (its system messages, its chat lines) see of the room: its name
// and kind, its box, its chat, its link and its frame, and the two ways a server ends a room.

#include "platform/base/Types.h"

// The room's states.
constexpr LONG ROOM_STATE_CREATED = 1;
constexpr LONG ROOM_STATE_CONNECTING = 2;
constexpr LONG ROOM_STATE_LOGGING_ON = 3;
constexpr LONG ROOM_STATE_READING = 4;
constexpr LONG ROOM_STATE_LAID_OUT = 5;
constexpr LONG ROOM_STATE_READY = 6;
constexpr LONG ROOM_STATE_CLOSED = 7;

// The colour of the room's system lines in its chat.
constexpr COLORREF ROOM_SYSTEM_CHAT_COLOUR = RGB(255, 150, 0);

class IChatView;
class IMessageHandle;
class CUserItem;

class IRoomPartHost {
public:
    virtual LPCSTR GetRoomName() = 0;
    virtual DWORD GetGameKind() = 0;
    virtual LONG GetRoomState() = 0;
    virtual CUserItem* GetOwnUser() = 0;
    // The room's message box (caption "<room name>："): the pressed button, 0 without a window.
    virtual int ShowRoomMessage(LPCSTR text, UINT flags) = 0;
    // The talk bar's chat writer and its chat view; null while the room has no chat.
    virtual IMessageHandle* GetChatWriter() = 0;
    virtual IChatView* GetChatView() = 0;
    // The talk bar's filter: whether a line of that user is shown.
    virtual BOOL AcceptChatFrom(WORD userIndex) = 0;
    virtual BOOL SendRoomCommand(BYTE main, BYTE sub, const void* data, WORD size) = 0;
    // A channel command to the frame: 0 sent, 1 refused (no frame).
    virtual int SendFrameCommand(BYTE command, const void* data, int size) = 0;
    // The system text in the top strip, when the room has one.
    virtual void ShowStripText(LPCSTR text) = 0;
    // A web address of the server: 1 in the lobby view, 2 in the web window.
    virtual void OpenServerPage(LPCSTR url, BYTE action) = 0;
    // The server ends the link: it is closed without a notification and the chat says so.
    virtual void CloseLinkForServer() = 0;
    // The server asks to close the room: the room closes once the present message is handled.
    virtual void AskToBeClosed() = 0;
    // Closes the room at once, through its owner (or by itself without one).
    virtual void CloseThroughOwner() = 0;
    // Invites a user to the own table: TRUE when the invitation went out (the own user sits at a
    // table and does not play).
    virtual BOOL InviteUser(CUserItem& user) = 0;

protected:
    ~IRoomPartHost() = default;
};
