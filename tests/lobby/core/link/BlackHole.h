#pragma once
// A black-holed proxy on loopback: a listener whose accept queue is full, so that the system drops
// further connects to it (their SYNs) and a connect to it neither succeeds nor fails.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace test::link {

struct BlackHole {
    int listener = -1;
    std::vector<int> fillers;
    int port = 0;
    BlackHole() {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(a);
        ::bind(listener, reinterpret_cast<sockaddr*>(&a), static_cast<socklen_t>(sizeof(a)));
        ::listen(listener, 0);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &size);
        port = ntohs(a.sin_port);
        // Fill the queue: connects that finish are taken until one no longer does.
        for (int i = 0; i < 8; ++i) {
            const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            ::connect(s, reinterpret_cast<sockaddr*>(&a), static_cast<socklen_t>(sizeof(a)));
            fillers.push_back(s);
            pollfd p{s, POLLOUT, 0};
            if (::poll(&p, 1, 300) == 0) {
                break; // this one hangs: the queue is full
            }
        }
    }
    ~BlackHole() {
        for (int s : fillers) {
            ::close(s);
        }
        ::close(listener);
    }
};

} // namespace test::link
