// A SOCKS proxy's replies as any proxy could send them: the first byte picks SOCKS4, SOCKS5 without
// or SOCKS5 with a user name; the rest is what the proxy sends before it closes. The hand-shake
// reads them from a real socket and must end with success or a failure text, never read past.

#include "lobby/core/link/SocksHandshake.h"
#include "platform/sys/Time.h"

#include <cstddef>
#include <cstdint>
#include <sys/socket.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kMaxReply = 4096; // far below a socket's buffer, so the write never blocks
    if (size < 1 || size - 1 > kMaxReply) {
        return 0;
    }
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return 0;
    }
    // The proxy's end: its whole answer, then the end of the stream.
    if (::write(ends[1], data + 1, size - 1) != static_cast<ssize_t>(size - 1)) {
        ::close(ends[0]);
        ::close(ends[1]);
        return 0;
    }
    ::shutdown(ends[1], SHUT_WR);
    CSocksHandshake handshake(static_cast<SOCKET>(ends[0]), GetTickCount() + 1000);
    const DWORD address = 0x0100007F;
    switch (data[0] % 3) {
    case 0:
        handshake.RunSocks4(address, 4000);
        break;
    case 1:
        handshake.RunSocks5(address, 4000, "", "");
        break;
    default:
        handshake.RunSocks5(address, 4000, "user", "secret");
        break;
    }
    ::close(ends[0]);
    ::close(ends[1]);
    return 0;
}
