#pragma once
// The frame's channel client: the client side of the lobby's shared-memory channel. It posts
// WM_IPC_NOTIFY to the window given at connect: IPC_NOTIFY_DATA when a packet is waiting,
// IPC_NOTIFY_CLOSED when the channel was closed.

#include "platform/base/Types.h"
#include "platform/ipc/IpcChannel.h"

class CGameLink {
public:
    CGameLink();
    virtual ~CGameLink();
    CGameLink(const CGameLink&) = delete;
    CGameLink& operator=(const CGameLink&) = delete;

    // Nonzero when the lobby's channel of that name was opened and connected.
    BOOL ConnectServer(const char* name, HWND window);
    // 0 when the packet was queued to the lobby.
    int SendCmd(BYTE command, const char* data, int length);
    // 0 when one packet was taken: `length` gives the buffer's size on the way in and the packet's
    // on the way out. A packet larger than the buffer is dropped.
    int RecvCmd(BYTE& command, char* buffer, int& length);
    BOOL IsConnectOK();
    // Harmless when the channel is not open.
    void CloseConnect();

private:
    platform::ipc::CIpcChannel m_Channel;
};
