// A SOCKS proxy's replies as any proxy could send them: the first byte picks SOCKS4, SOCKS5 without
// or SOCKS5 with a user name, the second how the replies are cut into reads; the rest is what the
// proxy sends before it closes. The hand-shake must end with success, a failure text or a wait for
// more, and never take more than it asked for.

#include "lobby/core/link/SocksHandshake.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const DWORD address = 0x0100007F;
    const int kind = data[0] % 3;
    const std::size_t piece = 1 + data[1] % 16;
    CSocksHandshake handshake(kind == 0 ? CSocksHandshake::SOCKS4 : CSocksHandshake::SOCKS5, address, 4000,
                              kind == 2 ? "user" : "", kind == 2 ? "secret" : "");
    handshake.Start();
    std::size_t at = 2;
    while (at < size && handshake.GetStatus() == CSocksHandshake::WAITING) {
        const std::size_t wanted = handshake.Wanted();
        if (wanted == 0) {
            std::abort(); // waiting for nothing would hang the link
        }
        const std::size_t n = std::min({wanted, piece, size - at});
        handshake.Receive(data + at, n);
        at += n;
    }
    (void)handshake.FailureText();
    (void)handshake.SendFailureText();
    return 0;
}
