#pragma once
// A second process for the tests: a peer program, a test server, the program under test. Started
// directly with posix_spawn and an argument vector (never through a shell, and without the
// process functions the tests may be testing); with Output::Piped its standard input and output
// are pipes to the test, whose lines are read with a time limit. Ended and reaped on destruction;
// every wait is bounded.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread> // std::chrono without <chrono>, whose micro sign GBK cannot hold
#include <unistd.h>
#include <vector>

extern char** environ;

namespace test {

class ChildProcess {
public:
    // Inherited: the child writes to the test's own output. Piped: its input and output are pipes.
    // Discarded: its output goes nowhere.
    enum class Output { Inherited, Piped, Discarded };

    ChildProcess() = default;
    // Starts `argv` (argv[0] a path); fails the calling test when it cannot be started.
    explicit ChildProcess(std::vector<std::string> argv, Output output = Output::Piped) {
        if (!Start(std::move(argv), output)) {
            ADD_FAILURE() << "cannot start the child process";
        }
    }
    ~ChildProcess() { End(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `argv` in this object, which must hold no running process; false when it cannot.
    // `environment` replaces the test's own environment when given.
    bool Start(std::vector<std::string> argv, Output output = Output::Piped,
               const std::vector<std::string>* environment = nullptr) {
        int input[2] = {-1, -1};
        int out[2] = {-1, -1};
        const bool piped = output == Output::Piped;
        if (piped && (pipe2(input, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)) {
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (piped) {
            posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
            posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        } else if (output == Output::Discarded) {
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        }
        const bool started = Launch(std::move(argv), actions, environment);
        if (piped) {
            close(input[0]);
            close(out[1]);
            m_In = input[1];
            m_Out = out[0];
        }
        return started;
    }
    // Starts `argv` with its standard output and error appended to `file` (made 0600 when new).
    bool StartLoggingTo(std::vector<std::string> argv, const std::string& file,
                        const std::vector<std::string>* environment = nullptr) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, file.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        return Launch(std::move(argv), actions, environment);
    }

    pid_t Pid() const { return m_Pid; }
    // The pipes of a piped child (-1 otherwise), for a benchmark's baseline.
    int InputFd() const { return m_In; }
    int OutputFd() const { return m_Out; }

    // Writes a line to the child's standard input.
    void WriteLine(const std::string& line) {
        const std::string text = line + "\n";
        [[maybe_unused]] ssize_t written = write(m_In, text.data(), text.size());
    }

    // Reads the child's output until a line begins with `prefix` (any line for ""); false when
    // none came within the limit or the output ended.
    bool WaitLine(const std::string& prefix, std::string* line = nullptr, int limitMs = 5000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        for (;;) {
            std::size_t end;
            while ((end = m_Pending.find('\n')) != std::string::npos) {
                std::string next = m_Pending.substr(0, end);
                m_Pending.erase(0, end + 1);
                if (next.compare(0, prefix.size(), prefix) == 0) {
                    if (line != nullptr) {
                        *line = next;
                    }
                    return true;
                }
            }
            if (ReadChunk(deadline) <= 0) {
                return false;
            }
        }
    }
    // Everything the child writes until its output ends (lines or not); nothing when it does not
    // end within the limit.
    std::optional<std::string> ReadToEnd(int limitMs = 10000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        int got;
        while ((got = ReadChunk(deadline)) > 0) {
        }
        if (got < 0) {
            return std::nullopt;
        }
        std::string rest;
        rest.swap(m_Pending);
        return rest;
    }
    // The next line of the output, or "" when none came within the limit.
    std::string NextLine(int limitMs = 10000) {
        std::string line;
        return WaitLine("", &line, limitMs) ? line : std::string();
    }

    bool Running() { return m_Pid > 0 && !Wait(std::chrono::milliseconds(0)); }

    // The exit code (128 + the signal for a killed child), or nothing when the child did not end
    // within the limit.
    std::optional<int> Wait(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!m_Status && m_Pid > 0) {
            int status = 0;
            const pid_t rc = waitpid(m_Pid, &status, WNOHANG);
            if (rc == m_Pid) {
                m_Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            if (rc < 0 || std::chrono::steady_clock::now() >= deadline) {
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return m_Status;
    }

    // Stops the child and returns once every thread of it has stopped.
    bool Pause() {
        if (m_Pid <= 0) {
            return false; // never a signal to a process group or to every process
        }
        kill(m_Pid, SIGSTOP);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            if (AllThreadsStopped()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void Resume() {
        if (m_Pid > 0) {
            kill(m_Pid, SIGCONT);
        }
    }

    // Kills the child at once (SIGKILL) and reaps it.
    void Kill() { Signal(SIGKILL, std::chrono::seconds(10)); }
    // Asks the child to end (SIGTERM), kills it when it does not within two seconds, and closes
    // the pipes.
    void End() {
        if (m_Pid > 0 && !m_Status) {
            Resume();
            if (!Signal(SIGTERM, std::chrono::seconds(2))) {
                Kill();
            }
        }
        for (int* fd : {&m_In, &m_Out}) {
            if (*fd >= 0) {
                close(*fd);
                *fd = -1;
            }
        }
        m_Pending.clear();
    }

private:
    // Reads what comes before the deadline to the pending text: 1 when something came, 0 at the
    // end of the output (or without one), -1 when the deadline passed first.
    int ReadChunk(std::chrono::steady_clock::time_point deadline) {
        for (;;) {
            if (m_Out < 0) {
                return 0;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return -1;
            }
            pollfd fd{m_Out, POLLIN, 0};
            if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
                continue;
            }
            char chunk[8192];
            const ssize_t got = read(m_Out, chunk, sizeof(chunk));
            if (got <= 0) {
                return 0;
            }
            m_Pending.append(chunk, static_cast<std::size_t>(got));
            return 1;
        }
    }

    // Spawns with the file actions given, which it destroys.
    bool Launch(std::vector<std::string> argv, posix_spawn_file_actions_t& actions,
                const std::vector<std::string>* environment) {
        pid_t pid = -1;
        int rc = -1;
        if (!argv.empty()) {
            std::vector<char*> args = Pointers(argv);
            std::vector<std::string> env = environment != nullptr ? *environment : std::vector<std::string>{};
            std::vector<char*> envp = Pointers(env);
            rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(),
                             environment != nullptr ? envp.data() : environ);
        }
        posix_spawn_file_actions_destroy(&actions);
        m_Pid = rc == 0 ? pid : -1;
        m_Status.reset();
        return rc == 0;
    }

    static std::vector<char*> Pointers(std::vector<std::string>& words) {
        std::vector<char*> pointers;
        for (std::string& word : words) {
            pointers.push_back(word.data());
        }
        pointers.push_back(nullptr);
        return pointers;
    }

    // True when the child ended within the limit.
    bool Signal(int signal, std::chrono::milliseconds limit) {
        if (m_Pid <= 0 || m_Status) {
            return true;
        }
        kill(m_Pid, signal);
        return Wait(limit).has_value();
    }

    bool AllThreadsStopped() const {
        const std::string tasks = "/proc/" + std::to_string(m_Pid) + "/task";
        DIR* folder = opendir(tasks.c_str());
        if (folder == nullptr) {
            return false;
        }
        bool stopped = true;
        while (dirent* entry = readdir(folder)) {
            if (entry->d_name[0] == '.') {
                continue;
            }
            std::FILE* stat = std::fopen((tasks + "/" + entry->d_name + "/stat").c_str(), "r");
            char line[512] = {};
            if (stat != nullptr) {
                [[maybe_unused]] std::size_t got = std::fread(line, 1, sizeof(line) - 1, stat);
                std::fclose(stat);
            }
            const char* close = std::strrchr(line, ')'); // the state follows the name in brackets
            stopped = stopped && close != nullptr && (close[2] == 'T' || close[2] == 't');
        }
        closedir(folder);
        return stopped;
    }

    pid_t m_Pid = -1;
    int m_In = -1;
    int m_Out = -1;
    std::string m_Pending;
    std::optional<int> m_Status;
};

} // namespace test
