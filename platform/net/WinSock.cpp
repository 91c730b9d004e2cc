/*
 * Offers the Winsock calls on top of BSD sockets, with the descriptor itself serving as the SOCKET
 * value. Calls check the value through Fd, run the system function and leave the cause of a
 * failure in errno, from which WSAGetLastError translates it. Connect, Send and Recv also tell the
 * socket's AsyncSocket state what happened, if it has one; only WSAAsyncSelect creates that state.
 */
#include "platform/net/WinSock.h"

#include "platform/base/WinString.h"
#include "platform/net/AsyncSocket.h"
#include "platform/net/SocketError.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

using platform::net::AsyncSocket;
using platform::net::SetWsaError;

constexpr WORD kVersion = MAKEWORD(2, 2);
// FIONBIO as the original platform numbers it.
constexpr long kWindowsFionbio = static_cast<long>(0x8004667EU);

// The descriptor of a socket, or -1 (with WSAENOTSOCK) when the value cannot be one.
int Fd(SOCKET s) {
    // INVALID_SOCKET is the largest SOCKET value, so it is caught here before the cast could make
    // a descriptor of it.
    if (s > static_cast<SOCKET>(INT32_MAX)) {
        SetWsaError(WSAENOTSOCK);
        return -1;
    }
    return static_cast<int>(s);
}

// Sets no error itself: WSAGetLastError will report whatever errno holds at this point.
int Fail() {
    return SOCKET_ERROR;
}

} // namespace

int WSAStartup(WORD versionRequested, LPWSADATA data) {
    // The low byte is the major version. The refusal is returned directly and not through the last
    // error.
    if (LOBYTE(versionRequested) < 1) {
        return WSAVERNOTSUPPORTED;
    }
    if (data) {
        *data = WSADATA{};
        // A request for 1.1 is answered with 1.1, while 3.0 is answered with 2.2.
        data->wVersion = LOBYTE(versionRequested) > 2 ? kVersion : versionRequested;
        data->wHighVersion = kVersion;
        lstrcpynA(data->szDescription, "BSD sockets", sizeof(data->szDescription));
        lstrcpynA(data->szSystemStatus, "Running", sizeof(data->szSystemStatus));
    }
    return 0;
}

int WSACleanup() {
    return 0;
}

// Any call in between that changes errno also changes this answer, so callers should ask right
// after the failure.
int WSAGetLastError() {
    return platform::net::WsaErrorFromErrno(errno);
}

void WSASetLastError(int error) {
    SetWsaError(error);
}

int platform::net::Connect(SOCKET s, const sockaddr* name, int nameLength) {
    int fd = Fd(s);
    if (fd < 0 || nameLength < 0) {
        return Fail();
    }
    auto state = AsyncSocket::For(fd, false);
    if (::connect(fd, name, static_cast<socklen_t>(nameLength)) == 0) {
        return 0;
    }
    // Saved at once because ConnectStarted may disturb errno before it is examined and set again
    // below.
    int err = errno;
    if (err == EINPROGRESS && state) {
        state->ConnectStarted();
    }
    // A connect in progress reads as would-block, as on the original platform.
    errno = err == EINPROGRESS ? EWOULDBLOCK : err;
    return Fail();
}

// May send fewer bytes than asked, and the caller has to send the rest. When the socket's buffer
// is full, WriteBlocked arms the watch so that FD_WRITE tells when there is room.
int platform::net::Send(SOCKET s, const char* buffer, int length, int flags) {
    int fd = Fd(s);
    if (fd < 0 || length < 0) {
        return Fail();
    }
    // A peer that has gone must give an error, never end the program with SIGPIPE.
    ssize_t sent =
        ::send(fd, static_cast<const void*>(buffer), static_cast<size_t>(length), flags | MSG_NOSIGNAL);
    if (sent < 0) {
        int err = errno;
        if (err == EAGAIN || err == EWOULDBLOCK) {
            if (auto state = AsyncSocket::For(fd, false)) {
                state->WriteBlocked();
            }
        }
        errno = err;
        return Fail();
    }
    return static_cast<int>(sent);
}

int platform::net::Recv(SOCKET s, char* buffer, int length, int flags) {
    int fd = Fd(s);
    if (fd < 0 || length < 0) {
        return Fail();
    }
    ssize_t got = ::recv(fd, static_cast<void*>(buffer), static_cast<size_t>(length), flags);
    // ReadDone runs whatever the result, and after the read, so the watch judges only what is
    // still waiting. errno is restored because the lookup and rearming may change it.
    int err = errno;
    if (auto state = AsyncSocket::For(fd, false)) {
        state->ReadDone();
    }
    errno = err;
    return got < 0 ? Fail() : static_cast<int>(got);
}

int platform::net::SetSockOpt(SOCKET s, int level, int name, const char* value, int length) {
    int fd = Fd(s);
    if (fd < 0 || length < 0) {
        return Fail();
    }
    return ::setsockopt(fd, level, name, static_cast<const void*>(value), static_cast<socklen_t>(length)) == 0
               ? 0
               : Fail();
}

int getsockopt(SOCKET s, int level, int name, char* value, int* length) {
    int fd = Fd(s);
    if (fd < 0 || length == nullptr || *length < 0) {
        return Fail();
    }
    // The length goes both ways: the buffer's size on entry and the size of the stored value on
    // return. It stays untouched on failure.
    auto size = static_cast<socklen_t>(*length);
    if (::getsockopt(fd, level, name, static_cast<void*>(value), &size) != 0) {
        return Fail();
    }
    *length = static_cast<int>(size);
    return 0;
}

int shutdown(SOCKET s, int how) {
    int fd = Fd(s);
    return fd >= 0 && ::shutdown(fd, how) == 0 ? 0 : Fail();
}

int closesocket(SOCKET s) {
    int fd = Fd(s);
    if (fd < 0) {
        return Fail();
    }
    // The watch ends before the number can be handed out again.
    AsyncSocket::Forget(fd);
    return ::close(fd) == 0 ? 0 : Fail();
}

int ioctlsocket(SOCKET s, long command, u_long* argp) {
    int fd = Fd(s);
    if (fd < 0) {
        return Fail();
    }
    // Either numbering of FIONBIO is accepted; other commands are refused with WSAEINVAL.
    if ((command != FIONBIO && command != kWindowsFionbio) || argp == nullptr) {
        SetWsaError(WSAEINVAL);
        return Fail();
    }
    auto state = AsyncSocket::For(fd, false);
    // Notification depends on non-blocking mode, so blocking mode is refused until WSAAsyncSelect
    // has been called with no events.
    if (*argp == 0 && state && state->Selected()) {
        SetWsaError(WSAEINVAL);
        return Fail();
    }
    int flags = ::fcntl(fd, F_GETFL);
    // Only O_NONBLOCK changes; the descriptor's other status flags are written back as they were
    // read.
    if (flags < 0 || ::fcntl(fd, F_SETFL, *argp ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) != 0) {
        return Fail();
    }
    return 0;
}

int WSAAsyncSelect(SOCKET s, HWND window, UINT message, long events) {
    int fd = Fd(s);
    if (fd < 0) {
        return Fail();
    }
    // Reading the flags also proves that the descriptor is open, before For can add a table entry
    // for it.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) {
        SetWsaError(WSAENOTSOCK);
        return Fail();
    }
    // Ending notification with events 0 leaves the socket non-blocking; the program must switch it
    // back through ioctlsocket.
    if (events != 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        return Fail();
    }
    // Select returns a Windows error number rather than setting errno, so it is stored here for
    // WSAGetLastError.
    int error = AsyncSocket::For(fd, true)->Select(window, message, events);
    if (error != 0) {
        SetWsaError(error);
        return Fail();
    }
    return 0;
}
