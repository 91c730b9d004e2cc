#include "tests/platform/display/XvfbSession.h"

#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>

extern char** environ;

namespace test::xvfb {

namespace {

const char* const kXvfb = "/usr/bin/Xvfb";
const char* const kXdotool = "/usr/bin/xdotool";

} // namespace

long NowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

int WaitExit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Stop(pid_t pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        WaitExit(pid);
    }
}

std::optional<std::string> Lines::Next(const std::string& prefix, long limitMs) {
    long deadline = NowMs() + limitMs;
    for (;;) {
        std::size_t nl;
        while ((nl = buffer_.find('\n')) != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            if (line.rfind(prefix, 0) == 0) {
                return line;
            }
        }
        if (!Fill(deadline)) {
            return std::nullopt;
        }
    }
}

std::optional<std::string> Lines::Rest(long limitMs) {
    long deadline = NowMs() + limitMs;
    while (Fill(deadline)) {
    }
    if (NowMs() >= deadline) {
        return std::nullopt;
    }
    std::string rest;
    rest.swap(buffer_);
    return rest;
}

// Reads what comes before the deadline; false at the end of the output or the deadline.
bool Lines::Fill(long deadline) {
    long left = deadline - NowMs();
    if (left <= 0) {
        return false;
    }
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) {
        return false;
    }
    char chunk[512];
    ssize_t n = read(fd_, chunk, sizeof chunk);
    if (n <= 0) {
        return false;
    }
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
}

bool Session::Start() {
    if (access(kXvfb, X_OK) != 0 || access(kXdotool, X_OK) != 0) {
        return false;
    }
    // A display number nobody uses: no socket and no lock file, and Xvfb starts on it.
    for (int n = 60 + getpid() % 200; n < 460 && xvfb_ <= 0; ++n) {
        std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        if (access(lock.c_str(), F_OK) == 0 || access(socket.c_str(), F_OK) == 0) {
            continue;
        }
        display_ = ":" + std::to_string(n);
        xvfb_ = Spawn({kXvfb, display_, "-screen", "0", "1366x768x24", "-nolisten", "tcp"});
        long deadline = NowMs() + 15000;
        while (NowMs() < deadline && (x_ = XOpenDisplay(display_.c_str())) == nullptr) {
            int status;
            if (waitpid(xvfb_, &status, WNOHANG) == xvfb_) {
                xvfb_ = -1; // lost the race for this number
                break;
            }
            poll(nullptr, 0, 50);
        }
        if (x_ == nullptr && xvfb_ > 0) {
            Stop(xvfb_);
            xvfb_ = -1;
        }
    }
    return true;
}

Session::~Session() {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        Stop(*it);
    }
    for (int fd : pipes_) {
        close(fd);
    }
    if (x_ != nullptr) {
        XCloseDisplay(x_);
    }
    Stop(xvfb_);
}

std::vector<std::string> Session::Environment() const {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "PLATFORM_DISPLAY=", 17) != 0) {
            env.emplace_back(*e);
        }
    }
    env.push_back("DISPLAY=" + display_);
    return env;
}

pid_t Session::Spawn(const std::vector<std::string>& args, int stdoutFd) const {
    const std::vector<std::string> env = Environment();
    std::vector<char*> argv;
    for (const auto& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : env) {
        envp.push_back(const_cast<char*>(e.c_str()));
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

pid_t Session::SpawnReading(const std::vector<std::string>& args, std::optional<Lines>& lines) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return -1;
    }
    pid_t pid = Spawn(args, fds[1]);
    close(fds[1]);
    pipes_.push_back(fds[0]);
    if (pid > 0) {
        children_.push_back(pid);
        lines.emplace(fds[0]);
    }
    return pid;
}

void Session::End(pid_t pid) {
    if (std::erase(children_, pid) > 0) {
        Stop(pid);
    }
}

bool Session::Xdotool(std::vector<std::string> args) const {
    args.insert(args.begin(), kXdotool);
    pid_t pid = Spawn(args);
    return pid > 0 && WaitExit(pid) == 0;
}

} // namespace test::xvfb
