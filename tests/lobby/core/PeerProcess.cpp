/*
 * Runs a helper program as a child process with its input and output on pipes, and finds or awaits
 * loopback ports for it. The constructor starts the child, FirstLine reads its output up to the
 * first newline, and the destructor stops and reaps it before closing the pipes. The process ID
 * and both pipe ends are -1 while there is nothing to use, and the methods test for that.
 * StartLinkTestServer joins these steps and takes the port from the first line.
 */
#include "tests/lobby/core/PeerProcess.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace link_test {

PeerProcess::PeerProcess(std::vector<std::string> argv) {
    int in[2];
    int out[2];
    // Close-on-exec keeps the pipe ends from leaking into this or any other child; the copies made
    // on descriptors 0 and 1 below do not carry the flag and so stay open.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<char*> args;
    for (auto& a : argv) {
        args.push_back(a.data());
    }
    // The argument array must end with a null pointer. The other pointers go into argv, which this
    // call owns and which outlives the spawn.
    args.push_back(nullptr);
    const int rc = posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // The parent must drop its copy of the write end, or a read would never see the end of the
    // output after the child has gone.
    close(out[1]);
    m_stdin = in[1];
    m_stdout = out[0];
    // The spawn call returns its error number instead of setting errno. The ID is put back to -1
    // so that no later signal goes to a process that was never started.
    if (rc != 0) {
        m_pid = -1;
        ADD_FAILURE() << "cannot start " << argv[0] << ": " << strerror(rc);
    }
}

PeerProcess::~PeerProcess() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        // Allows 200 waits of 10 ms, about two seconds, for a clean end before the kill. The
        // successful wait also reaps the child, so no zombie is left.
        for (int i = 0; i < 200; ++i) {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    if (m_stdin >= 0) {
        close(m_stdin);
    }
    if (m_stdout >= 0) {
        close(m_stdout);
    }
}

bool PeerProcess::Running() {
    return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0;
}

std::string PeerProcess::FirstLine(std::chrono::milliseconds limit) {
    std::string line;
    // One deadline covers the whole line, so output that trickles in byte by byte cannot stretch
    // the limit.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (m_stdout >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return "";
        }
        pollfd p{m_stdout, POLLIN, 0};
        // Zero is a timeout and a negative value an error; either way the part of the line read so
        // far is dropped.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            return "";
        }
        char c = 0;
        // Reading one byte at a time leaves whatever follows the newline in the pipe. A result of
        // 0 means that the output was closed.
        if (read(m_stdout, &c, 1) != 1) {
            return "";
        }
        if (c == '\n') {
            return line;
        }
        line += c;
    }
    return "";
}

std::unique_ptr<PeerProcess> StartLinkTestServer(int* port) {
    auto peer = std::make_unique<PeerProcess>(
        std::vector<std::string>{ZB_PYTHON, ZB_SOURCE_DIR "/tools/link/link_test_server.py"});
    const std::string line = peer->FirstLine();
    *port = line.empty() ? 0 : std::stoi(line);
    EXPECT_GT(*port, 0) << "the link test server did not start";
    return peer;
}

int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(a);
    // The port is still zero here, which asks the system to choose one; getsockname then writes
    // the chosen number over it.
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    // Closed before the return so that the started program can bind the port itself.
    close(fd);
    return ntohs(a.sin_port);
}

bool WaitForListener(int port, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        // Each try uses a new socket, since one whose connect failed cannot be relied on for
        // another. The listener sees the successful try as a connection that closes at once.
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
        close(fd);
        if (ok) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

} // namespace link_test
