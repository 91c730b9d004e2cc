#pragma once
// The link to a server as its owners see it (ISocketLine), and the owner's callbacks
// (IClientSocketService). Operations in slot order.

#include "platform/base/Types.h"

class ISocketLine {
public:
    // LINK_STATE_IDLE, LINK_STATE_CONNECTING or LINK_STATE_CONNECTED.
    virtual int GetState() = 0;
    // Milliseconds since the last send, and since data last arrived; at most 0xFFFF.
    virtual DWORD GetSendIdleTime() = 0;
    virtual DWORD GetRecvIdleTime() = 0;
    // A dotted IPv4 text or a host name; the port in host order.
    virtual BOOL ConnectHost(LPCSTR host, WORD port) = 0;
    // An IPv4 address in network byte order; the port in host order.
    virtual BOOL ConnectAddress(DWORD address, WORD port) = 0;
    // A command packet: main id of LINK_COMMAND_MIN or more.
    virtual BOOL SendCommand(const void* payload, WORD size, BYTE main, BYTE sub, BYTE flag) = 0;
    virtual BOOL SendCommandOnly(BYTE main, BYTE sub, BYTE flag) = 0;
    // A short packet: command below LINK_COMMAND_MIN.
    virtual BOOL SendShort(BYTE command, const void* payload, WORD size) = 0;
    // Closes the link; with `notify` the owner hears OnSocketClose with `reason` when a socket was open.
    virtual BOOL Close(BOOL notify, int reason) = 0;

protected:
    ~ISocketLine() = default;
};

class IClientSocketService {
public:
    // The connect finished: 0, or the Windows Sockets error number.
    virtual BOOL OnSocketConnect(int error, ISocketLine* link) = 0;
    // A short packet: the command in the low byte.
    virtual BOOL OnSocketReadShort(DWORD command, const void* payload, WORD size, ISocketLine* link) = 0;
    // A command packet: main | sub << 8 | flag << 16 | the zero byte << 24.
    virtual BOOL OnSocketRead(DWORD command, const void* payload, WORD size, ISocketLine* link) = 0;
    // The link closed: LINK_CLOSE_BY_PEER (1), one of the link's own LINK_CLOSE_* reasons, or the reason
    // the caller of ISocketLine::Close gave.
    virtual BOOL OnSocketClose(ISocketLine* link, int reason) = 0;

protected:
    ~IClientSocketService() = default;
};
