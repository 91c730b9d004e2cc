#pragma once
// The rooms' file-transfer plug-in ("Probix.dll"): a room loads it on the first file-transfer
// message and hands it the room's `IGameRoom` in an init block; it gets the server's and the
// frame's file-transfer data and sends through the room.

#include "platform/base/Types.h"

// What the plug-in may ask of its room.
class IGameRoom {
public:
    // A short packet of that command byte on the room link; the length.
    virtual int SendRoomData(BYTE command, const void* data, int length) = 0; // 0
    // A channel command to the room's frame; the length.
    virtual int SendFrameData(BYTE command, const void* data, int length) = 0; // 1

protected:
    ~IGameRoom() = default;
};

#pragma pack(push, 1)
// The init block: zero-filled, laid out for 64-bit pointers.
struct tagFileTransferInit {
    IGameRoom* pGameRoom; // 0
    void* pChatContext;   // 8: the talk bar's chat component context, null without it
    BYTE cbReserved[24];  // 16
    HWND hMainWnd;        // 40: the lobby's main window
    BYTE cbTail[16];      // 48
};
#pragma pack(pop)
static_assert(sizeof(tagFileTransferInit) == 64);

class IFileTransferPlugIn {
public:
    // Data the server sent (old command 29): its two leading words, then the rest.
    virtual void OnServerData(DWORD first, DWORD second, const void* data, int length) = 0; // 0
    // Data the frame sent for a user of the room, named by his key.
    virtual void OnFrameData(DWORD first, DWORD userKey, const void* data, int length) = 0; // 1
    virtual void Reserved2() = 0;                                                           // 2
    virtual void Release() = 0;                                                             // 3

protected:
    ~IFileTransferPlugIn() = default;
};

constexpr int FILE_TRANSFER_VERSION = 1;

extern "C" {
// FALSE, with nothing kept, for a version the plug-in does not serve.
using CreateFileTransferPlugInsProc = BOOL (*)(int version, const tagFileTransferInit* init,
                                               IFileTransferPlugIn** holder);
}
