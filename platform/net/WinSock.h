#pragma once
// The Windows Sockets subset the system's code uses, on BSD sockets. A SOCKET is the descriptor's
// number; the Windows functions that share a name with a POSIX one are overloads taking a SOCKET, so
// a call with a SOCKET reaches the Windows one. socket(), inet_addr() and gethostbyname() are the
// system's own (gethostbyname gives IPv4 addresses only), as are the address records (sockaddr_in's
// address is sin_addr.s_addr). Inside the platform, call the system's functions with `void*`
// buffers, which keeps them apart from these. Errors are Windows numbers through WSAGetLastError.
//
// WSAAsyncSelect makes the socket non-blocking and posts the chosen events to the window, on the
// window's thread, as the original platform does: FD_CONNECT once when a connect finishes, FD_READ
// when data waits (again after each recv while data remains), FD_WRITE after the connect and again
// after a send that would block once room is free, FD_CLOSE once when the peer has closed and every
// byte before the close has been read. The error travels in the high word of lParam. FD_ACCEPT and
// FD_OOB are not delivered: the system's code only connects.

#include "platform/base/Types.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <type_traits>

using SOCKET = UINT_PTR;
constexpr SOCKET INVALID_SOCKET = ~SOCKET{0};
constexpr int SOCKET_ERROR = -1;

// u_char, u_short, u_int and u_long are the system's (<sys/types.h>).
using SOCKADDR = sockaddr;
using PSOCKADDR = sockaddr*;
using LPSOCKADDR = sockaddr*;
using SOCKADDR_IN = sockaddr_in;
using PSOCKADDR_IN = sockaddr_in*;
using LPSOCKADDR_IN = sockaddr_in*;
using IN_ADDR = in_addr;
using HOSTENT = hostent;
using LPHOSTENT = hostent*;
using PHOSTENT = hostent*;

constexpr int WSADESCRIPTION_LEN = 256;
constexpr int WSASYS_STATUS_LEN = 128;
struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[WSADESCRIPTION_LEN + 1];
    char szSystemStatus[WSASYS_STATUS_LEN + 1];
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
};
using LPWSADATA = WSADATA*;

// Window notification events.
constexpr long FD_READ = 0x01;
constexpr long FD_WRITE = 0x02;
constexpr long FD_OOB = 0x04;
constexpr long FD_ACCEPT = 0x08;
constexpr long FD_CONNECT = 0x10;
constexpr long FD_CLOSE = 0x20;
constexpr LPARAM WSAMAKESELECTREPLY(WORD event, WORD error) {
    return static_cast<LPARAM>(MAKELONG(event, error));
}
constexpr WORD WSAGETSELECTEVENT(LPARAM lParam) {
    return LOWORD(static_cast<DWORD_PTR>(lParam));
}
constexpr WORD WSAGETSELECTERROR(LPARAM lParam) {
    return HIWORD(static_cast<DWORD_PTR>(lParam));
}

// Error numbers.
constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEDESTADDRREQ = 10039;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAEPROTOTYPE = 10041;
constexpr int WSAENOPROTOOPT = 10042;
constexpr int WSAEPROTONOSUPPORT = 10043;
constexpr int WSAESOCKTNOSUPPORT = 10044;
constexpr int WSAEOPNOTSUPP = 10045;
constexpr int WSAEPFNOSUPPORT = 10046;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAENETRESET = 10052;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAEHOSTDOWN = 10064;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSASYSNOTREADY = 10091;
constexpr int WSAVERNOTSUPPORTED = 10092;
constexpr int WSANOTINITIALISED = 10093;
constexpr int WSAHOST_NOT_FOUND = 11001;

// Version 2.2 and below are accepted; the socket layer needs no start-up here, so both always succeed.
int WSAStartup(WORD versionRequested, LPWSADATA data);
int WSACleanup();
// The Windows number of the calling thread's last socket error.
int WSAGetLastError();
void WSASetLastError(int error);

namespace platform::net {
int Connect(SOCKET s, const sockaddr* name, int nameLength);
int Send(SOCKET s, const char* buffer, int length, int flags);
int Recv(SOCKET s, char* buffer, int length, int flags);
int SetSockOpt(SOCKET s, int level, int name, const char* value, int length);
} // namespace platform::net

// The lengths are taken as any integer (sizeof gives size_t), so that a call with a SOCKET and a
// char buffer always prefers these to the system's functions of the same names.
template <typename Length, typename = std::enable_if_t<std::is_integral_v<Length>>>
int connect(SOCKET s, const sockaddr* name, Length nameLength) {
    return platform::net::Connect(s, name, static_cast<int>(nameLength));
}
template <typename Length, typename = std::enable_if_t<std::is_integral_v<Length>>>
int send(SOCKET s, const char* buffer, Length length, int flags) {
    return platform::net::Send(s, buffer, static_cast<int>(length), flags);
}
template <typename Length, typename = std::enable_if_t<std::is_integral_v<Length>>>
int recv(SOCKET s, char* buffer, Length length, int flags) {
    return platform::net::Recv(s, buffer, static_cast<int>(length), flags);
}
template <typename Length, typename = std::enable_if_t<std::is_integral_v<Length>>>
int setsockopt(SOCKET s, int level, int name, const char* value, Length length) {
    return platform::net::SetSockOpt(s, level, name, value, static_cast<int>(length));
}
int getsockopt(SOCKET s, int level, int name, char* value, int* length);
int shutdown(SOCKET s, int how);
int closesocket(SOCKET s);
// FIONBIO (the system's number, or the original platform's 0x8004667E): *argp != 0 non-blocking. A socket
// under WSAAsyncSelect cannot be made blocking (WSAEINVAL).
int ioctlsocket(SOCKET s, long command, u_long* argp);
// Posts `message` (wParam: the socket; lParam: event and error) to `window` for the events of
// `events`; 0 events ends the notification.
int WSAAsyncSelect(SOCKET s, HWND window, UINT message, long events);

constexpr int SD_RECEIVE = 0;
constexpr int SD_SEND = 1;
constexpr int SD_BOTH = 2;
