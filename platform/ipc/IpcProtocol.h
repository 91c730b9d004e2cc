#pragma once
// The shared-memory channel between the lobby and a game frame, as both programs see it: the layout
// of the mapping, the packet and batch format, the command and notification numbers. The lobby's
// server side and the frame's client side are built on these definitions alone.

#include "platform/base/Types.h"

constexpr WORD IPC_SHARE_MAGIC = 1555;
constexpr BYTE IPC_PACKET_MARK = 0xAA;

// Commands 0 to 240 carry data (a sender uses 0 to 239); 241 to 243 belong to the channel itself.
constexpr BYTE IPC_CMD_KEY_EXCHANGE = 239;
constexpr BYTE IPC_CMD_LAST_DATA = 240;
constexpr BYTE IPC_CMD_CONNECT = 241;
constexpr BYTE IPC_CMD_CLOSE = 242;
constexpr BYTE IPC_CMD_BATCH = 243;

// Posted to the owner window with wParam 0 and one of the IPC_NOTIFY_ codes as lParam.
constexpr UINT WM_IPC_NOTIFY = 0x0400 + 293;
constexpr LPARAM IPC_NOTIFY_CONNECTED = 1;
constexpr LPARAM IPC_NOTIFY_CLOSED = 2;
constexpr LPARAM IPC_NOTIFY_DATA = 3;

constexpr int IPC_PACKET_HEAD_SIZE = 4;    // mark, 16-bit payload length, command
constexpr int IPC_MAX_PAYLOAD = 4095;      // what one send may carry
constexpr int IPC_RECEIVE_BUFFER = 4096;   // what a receiver's buffer must hold
constexpr int IPC_BATCH_FILL_LIMIT = 4096; // payload bytes a flush packs into one buffer
constexpr int IPC_MAX_BATCH = 4100;        // the longest batch a buffer may hold
constexpr int IPC_BUFFER_BYTES = 4116;     // room in each buffer of the mapping

#pragma pack(push, 1)

// One direction of the mapping.
struct tagIPCBuffer {
    BYTE cbFull;                   // 1: holds a batch the reader has not taken yet
    WORD wLength;                  // batch length
    BYTE cbData[IPC_BUFFER_BYTES]; // the batch
};
static_assert(sizeof(tagIPCBuffer) == 4119);

// The whole mapping, little-endian.
struct tagIPCShareMemory {
    WORD wMagic;             // IPC_SHARE_MAGIC, written by the server side
    DWORD dwConnectCount;    // raised by the server when a client connects, 0 when it leaves
    tagIPCBuffer ServerSend; // server to client
    tagIPCBuffer ClientSend; // client to server
};
static_assert(sizeof(tagIPCShareMemory) == 8244);
static_assert(offsetof(tagIPCShareMemory, dwConnectCount) == 2);
static_assert(offsetof(tagIPCShareMemory, ServerSend) == 6);
static_assert(offsetof(tagIPCShareMemory, ClientSend) == 4125);

// The head in front of each packet of a batch.
struct tagIPCPacketHead {
    BYTE cbMark;  // IPC_PACKET_MARK
    WORD wLength; // payload length
    BYTE cbCommand;
};
static_assert(sizeof(tagIPCPacketHead) == IPC_PACKET_HEAD_SIZE);

#pragma pack(pop)
