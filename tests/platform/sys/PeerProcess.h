#pragma once
// The peer process of the cross-process tests (tools/sys-peer), started directly with posix_spawn
// so that these tests do not depend on the process functions they may be testing. Killed and
// reaped on destruction; every wait is bounded.

#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform::test {

inline std::string PeerPath() {
    return std::string(ZB_BIN_DIR) + "/sys_peer";
}

// A name no other test or test process uses.
inline std::string UniqueName(const std::string& what) {
    static int counter = 0;
    return "zbtest_" + what + "_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
}

class PeerProcess {
public:
    explicit PeerProcess(std::vector<std::string> args) {
        args.insert(args.begin(), PeerPath());
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        if (::posix_spawn(&m_pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            m_pid = 0;
            ADD_FAILURE() << "cannot start " << argv[0];
        }
    }
    ~PeerProcess() {
        if (m_pid != 0 && !m_status) {
            Kill();
        }
    }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    pid_t Pid() const { return m_pid; }

    void Kill() {
        ::kill(m_pid, SIGKILL);
        Wait(std::chrono::seconds(10));
    }

    // The exit code, or nothing when the process did not end within the limit.
    std::optional<int> Wait(std::chrono::milliseconds limit) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!m_status) {
            int status = 0;
            pid_t rc = ::waitpid(m_pid, &status, WNOHANG);
            if (rc == m_pid) {
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            if (rc < 0 || std::chrono::steady_clock::now() > deadline) {
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return m_status;
    }

private:
    pid_t m_pid = 0;
    std::optional<int> m_status;
};

} // namespace platform::test
