/*
 * Runs a program with its standard streams on two pipes and controls it by signals. Spawn sets up
 * the pipes, Order writes a line into one, and WaitLine gathers the other's output in m_Pending
 * and searches it line by line. Pause and Resume freeze and continue the process, and Kill, also
 * called by the destructor, ends it and closes the pipes.
 */
#pragma once
// Starts the channel's test peer (ipc_test_peer) as a real second process and talks to it over
// its standard input and output. Every wait is bounded.

#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace ipctest {

// Not copyable, because the process id and both descriptors belong to one object and a copy would
// close them twice.
class CIpcPeerProcess {
public:
    CIpcPeerProcess() = default;
    CIpcPeerProcess(const CIpcPeerProcess&) = delete;
    CIpcPeerProcess& operator=(const CIpcPeerProcess&) = delete;
    ~CIpcPeerProcess() { Kill(); }

    // `mode`: "orders", "echo" or "sink" (see IpcPeer.cpp).
    bool Start(const std::string& channel, const std::string& mode = "orders") {
        return Spawn({std::string(ZB_BIN_DIR) + "/ipc_test_peer", channel, mode});
    }

    // Starts any program with its standard input and output on pipes to this process.
    bool Spawn(std::vector<std::string> args) {
        int input[2], output[2];
        if (pipe(input) != 0 || pipe(output) != 0) {
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        // The child drops the parent's ends; if it kept the writing end of its own input, it would
        // never see the end of that input.
        posix_spawn_file_actions_addclose(&actions, input[1]);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        // posix_spawn finds the end of the arguments by a null pointer. The others point into
        // args, which outlives the call.
        argv.push_back(nullptr);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        m_Pid = spawned == 0 ? pid : -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent gives up the child's ends, so a read from the output meets its end once the
        // child is gone.
        close(input[0]);
        close(output[1]);
        m_In = input[1];
        m_Out = output[0];
        return spawned == 0;
    }

    // The raw pipes, for a benchmark's baseline.
    int InputFd() const { return m_In; }
    int OutputFd() const { return m_Out; }

    void Order(const std::string& line) {
        const std::string text = line + "\n";
        [[maybe_unused]] ssize_t written = write(m_In, text.data(), text.size());
    }

    // Reads report lines until one begins with `prefix`; false after `ms` milliseconds.
    bool WaitLine(const std::string& prefix, std::string* line = nullptr, int ms = 5000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            std::size_t end;
            while ((end = m_Pending.find('\n')) != std::string::npos) {
                std::string next = m_Pending.substr(0, end);
                // Lines that do not match are dropped for good, so reports have to be awaited in
                // the order they come. An unfinished line stays in m_Pending until the rest
                // arrives.
                m_Pending.erase(0, end + 1);
                if (next.compare(0, prefix.size(), prefix) == 0) {
                    if (line != nullptr) {
                        *line = next;
                    }
                    return true;
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return false;
            }
            pollfd fd{m_Out, POLLIN, 0};
            if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
                // Nothing came or the wait was interrupted; the check of the remaining time
                // decides whether to go on.
                continue;
            }
            char chunk[8192];
            const ssize_t got = read(m_Out, chunk, sizeof(chunk));
            if (got <= 0) {
                return false;
            }
            m_Pending.append(chunk, static_cast<std::size_t>(got));
        }
    }

    // Stops the peer and returns once every thread of it has stopped.
    bool Pause() {
        if (m_Pid <= 0) {
            return false; // never a signal to a process group or to every process
        }
        // The signal only asks for the stop; kill can return while threads still run, hence the
        // polling below.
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

    void Kill() {
        if (m_Pid > 0) {
            kill(m_Pid, SIGKILL);
            // Collects the dead child. Clearing m_Pid afterwards keeps a second call from
            // signalling a process that was given the same id.
            waitpid(m_Pid, nullptr, 0);
            m_Pid = -1;
        }
        for (int* fd : {&m_In, &m_Out}) {
            if (*fd >= 0) {
                close(*fd);
                *fd = -1;
            }
        }
    }

private:
    // Reads the state of each thread from Linux's /proc. A file that cannot be read leaves the
    // line empty and counts as not stopped, so Pause looks again.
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
            // The last bracket is used because the name may hold brackets itself: in "12 (a) b) T
            // 1" the state T stands two characters behind it.
            stopped = stopped && close != nullptr && (close[2] == 'T' || close[2] == 't');
        }
        closedir(folder);
        return stopped;
    }

    pid_t m_Pid = -1;
    int m_In = -1;
    int m_Out = -1;
    // Output read but not yet handed out as whole lines; it carries over from one WaitLine to the
    // next.
    std::string m_Pending;
};

} // namespace ipctest
