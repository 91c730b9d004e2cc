/*
 * Translates between errno values and Windows socket error numbers by scanning one table from the
 * top. Several errno values share a Windows number, so the order of entries decides the way back,
 * and a round trip can end on a different errno.
 */
#include "platform/net/SocketError.h"

#include "platform/net/WinSock.h"

#include <cerrno>
#include <iterator>

namespace platform::net {
namespace {

struct Pair {
    int err;
    int wsa;
};

// First match wins in both directions: EAGAIN and EINPROGRESS both read as would-block (a
// non-blocking connect reports would-block on the original platform).
constexpr Pair kPairs[] = {
    {EWOULDBLOCK, WSAEWOULDBLOCK},
    {EINPROGRESS, WSAEWOULDBLOCK},
    {EINTR, WSAEINTR},
    {EBADF, WSAENOTSOCK},
    {ENOTSOCK, WSAENOTSOCK},
    {EACCES, WSAEACCES},
    {EPERM, WSAEACCES},
    {EFAULT, WSAEFAULT},
    {EINVAL, WSAEINVAL},
    {EMFILE, WSAEMFILE},
    {ENFILE, WSAEMFILE},
    {EALREADY, WSAEALREADY},
    {EDESTADDRREQ, WSAEDESTADDRREQ},
    {EMSGSIZE, WSAEMSGSIZE},
    {EPROTOTYPE, WSAEPROTOTYPE},
    {ENOPROTOOPT, WSAENOPROTOOPT},
    {EPROTONOSUPPORT, WSAEPROTONOSUPPORT},
    {ESOCKTNOSUPPORT, WSAESOCKTNOSUPPORT},
    {EOPNOTSUPP, WSAEOPNOTSUPP},
    {EPFNOSUPPORT, WSAEPFNOSUPPORT},
    {EAFNOSUPPORT, WSAEAFNOSUPPORT},
    {EADDRINUSE, WSAEADDRINUSE},
    {EADDRNOTAVAIL, WSAEADDRNOTAVAIL},
    {ENETDOWN, WSAENETDOWN},
    {ENETUNREACH, WSAENETUNREACH},
    {ENETRESET, WSAENETRESET},
    {ECONNABORTED, WSAECONNABORTED},
    {ECONNRESET, WSAECONNRESET},
    {EPIPE, WSAECONNRESET},
    {ENOBUFS, WSAENOBUFS},
    {ENOMEM, WSAENOBUFS},
    {EISCONN, WSAEISCONN},
    {ENOTCONN, WSAENOTCONN},
    {ESHUTDOWN, WSAESHUTDOWN},
    {ETIMEDOUT, WSAETIMEDOUT},
    {ECONNREFUSED, WSAECONNREFUSED},
    {EHOSTDOWN, WSAEHOSTDOWN},
    {EHOSTUNREACH, WSAEHOSTUNREACH},
};

} // namespace

// An errno without an entry becomes WSAEINVAL, so an unknown failure never reads as success.
int WsaErrorFromErrno(int err) {
    if (err == 0) {
        return 0;
    }
    for (const Pair& pair : kPairs) {
        if (pair.err == err) {
            return pair.wsa;
        }
    }
    return WSAEINVAL;
}

// The first entry wins: WSAECONNRESET gives ECONNRESET although EPIPE maps to it too, and
// WSAENOTSOCK gives EBADF.
int ErrnoFromWsaError(int wsaError) {
    for (const Pair& pair : kPairs) {
        if (pair.wsa == wsaError) {
            return pair.err;
        }
    }
    return wsaError == 0 ? 0 : EINVAL;
}

// A number without an entry is stored as EINVAL and so reads back as WSAEINVAL.
void SetWsaError(int wsaError) {
    errno = ErrnoFromWsaError(wsaError);
}

} // namespace platform::net
