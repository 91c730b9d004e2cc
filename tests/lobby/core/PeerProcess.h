#pragma once
// A peer program for the link tests (the Python test server, a SOCKS server), started with an
// argument vector on loopback and ended with the test. Its standard input stays open while it runs;
// its first output line (the Python servers print their port) can be awaited with a time limit.

#include <memory>
#include <string>
#include <thread> // std::chrono without <chrono>, whose micro sign GBK cannot hold
#include <vector>

#include <sys/types.h>

namespace link_test {

class PeerProcess {
public:
    // Starts `argv` (argv[0] a path). Fails the calling test when it cannot be started.
    explicit PeerProcess(std::vector<std::string> argv);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // The first line of the output, or "" when none came within the limit or the process ended.
    std::string FirstLine(std::chrono::milliseconds limit = std::chrono::seconds(10));
    bool Running();

private:
    pid_t m_pid = -1;
    int m_stdin = -1;
    int m_stdout = -1;
};

// The Python test server of the link on a free loopback port; `*port` 0 when it did not start.
std::unique_ptr<PeerProcess> StartLinkTestServer(int* port);

// A free loopback port to give a program that cannot bind port 0 and report it.
int FreeLoopbackPort();

// Waits until something accepts connections on the loopback port, within the limit.
bool WaitForListener(int port, std::chrono::milliseconds limit = std::chrono::seconds(10));

} // namespace link_test
