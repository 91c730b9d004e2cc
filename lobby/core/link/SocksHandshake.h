#pragma once
// The SOCKS4 and SOCKS5 (RFC 1928, user name and password of RFC 1929) hand-shakes of the link, on
// a connected blocking socket, each wait bounded by a deadline on the tick count.

#include "platform/base/Types.h"
#include "platform/net/WinSock.h"

class CSocksHandshake {
public:
    // `address` in network byte order, `port` in host order, the user name and password
    // zero-terminated (SOCKS5 offers user and password when the user name is not empty).
    CSocksHandshake(SOCKET socket, DWORD deadlineTick) : m_socket(socket), m_deadline(deadlineTick) {}

    // Null on success; else the failure text, "" for a failure that shows no text.
    LPCSTR RunSocks5(DWORD address, WORD port, LPCSTR userName, LPCSTR password);
    LPCSTR RunSocks4(DWORD address, WORD port);

private:
    bool SendAll(const BYTE* data, int size);
    bool ReceiveExactly(BYTE* data, int size);
    // Waits until the socket can be read (or written), within the deadline.
    bool WaitReady(bool forWrite);

    SOCKET m_socket;
    DWORD m_deadline;
};
