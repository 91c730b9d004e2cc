#pragma once
// A name resolver of the test's own: the test's thread moves into network and mount namespaces of
// its own (loopback only), and /etc/resolv.conf there names a server on 127.0.0.1. With `silent`
// that server takes the queries and never answers; without it nothing listens, so every name fails
// at once. `hosts` (lines of a hosts file), when given, is the namespace's /etc/hosts: names it
// lists are found without the server. No query ever leaves the namespace. Servers a test needs must start
// after this, so they live in the same namespace. Needs root (CI and the developers' machines run as root).

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdio>
#include <fstream>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace test::link {

class PrivateResolver {
public:
    // Empty when the namespaces could be had; else why not.
    std::string Enter(bool silent, const std::string& hosts = {}) {
        if (::unshare(CLONE_NEWNET | CLONE_NEWNS) != 0) {
            return "unshare failed (needs root)";
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return "could not make the mounts private";
        }
        const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ifreq lo{};
        std::snprintf(lo.ifr_name, sizeof(lo.ifr_name), "lo");
        const bool up = ::ioctl(s, SIOCGIFFLAGS, &lo) == 0 &&
                        (lo.ifr_flags |= IFF_UP, ::ioctl(s, SIOCSIFFLAGS, &lo) == 0);
        ::close(s);
        if (!up) {
            return "could not bring loopback up";
        }
        if (!Cover("/etc/resolv.conf", "nameserver 127.0.0.1\noptions timeout:30 attempts:1\n")) {
            return "could not mount the resolver settings";
        }
        if (!hosts.empty() && !Cover("/etc/hosts", hosts)) {
            return "could not mount the hosts file";
        }
        if (silent) {
            m_server = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(53);
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::bind(m_server, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
                return "could not take port 53";
            }
        }
        return {};
    }
    ~PrivateResolver() {
        if (m_server >= 0) {
            ::close(m_server);
        }
        for (auto at = m_covers.rbegin(); at != m_covers.rend(); ++at) {
            ::umount(at->first.c_str());
            std::remove(at->second.c_str());
        }
    }

private:
    // Puts a file of `text` over `target`, seen in this mount namespace only.
    bool Cover(const std::string& target, const std::string& text) {
        char path[] = "/tmp/zb-resolver-XXXXXX";
        const int fd = ::mkstemp(path);
        if (fd < 0) {
            return false;
        }
        ::close(fd);
        std::ofstream(path) << text;
        if (::mount(path, target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            std::remove(path);
            return false;
        }
        m_covers.emplace_back(target, path);
        return true;
    }

    std::vector<std::pair<std::string, std::string>> m_covers; // target, the file over it
    int m_server = -1;
};

} // namespace test::link

// Enters the resolver or skips the test (a machine without the rights has no way to make one).
#define ZB_ENTER_PRIVATE_RESOLVER(resolver, ...)                                                             \
    do {                                                                                                     \
        const std::string why = (resolver).Enter(__VA_ARGS__);                                               \
        if (!why.empty()) {                                                                                  \
            GTEST_SKIP() << why;                                                                             \
        }                                                                                                    \
    } while (0)
