#include "platform/web/WebHostLink.h"

#include "platform/user/WatchFd.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

extern char** environ;

namespace platform::web {

namespace {

long NowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

// The host's environment: ours, less the display when the view is off-screen (the host then
// starts a display of its own), and without the desktop's accessibility bus, which the engine
// would otherwise wait for.
std::vector<std::string> HostEnvironment(bool offScreen) {
    std::vector<std::string> out;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if ((offScreen && entry.rfind("DISPLAY=", 0) == 0) || entry.rfind("NO_AT_BRIDGE=", 0) == 0) {
            continue;
        }
        out.push_back(entry);
    }
    out.push_back("NO_AT_BRIDGE=1");
    return out;
}

void Reap(pid_t pid) {
    // Not joined: the control's window goes at once, the host's end is waited for here.
    std::thread([pid] {
        for (int i = 0; i < 30; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                return;
            }
            usleep(100 * 1000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }).detach();
}

} // namespace

WebHostLink::~WebHostLink() {
    *alive_ = false;
    if (fd_ >= 0) {
        Send(HostMessage{"quit", {}});
    }
    Close();
    if (wakeWatch_ != 0) {
        platform::UnwatchFd(wakeWatch_);
    }
    if (wakeFd_ >= 0) {
        close(wakeFd_);
    }
    if (pid_ > 0) {
        Reap(pid_);
    }
}

bool WebHostLink::Start(const std::string& program, const Options& options, Handler handler) {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        return false;
    }
    std::vector<std::string> args = {program, "--size", std::to_string(options.width),
                                     std::to_string(options.height)};
    if (options.embedInto != 0) {
        args.push_back("--embed");
        args.push_back(std::to_string(options.embedInto));
    }
    std::vector<std::string> env = HostEnvironment(options.embedInto == 0);
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pair[1], 0);
    posix_spawn_file_actions_adddup2(&actions, pair[1], 1);
    if (std::getenv("ZB_WEBHOST_LOG") == nullptr) {
        // The engine talks a lot on its error output; that is no business of the program's.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(pair[1]);
    if (rc != 0) {
        close(pair[0]);
        return false;
    }
    pid_ = pid;
    fd_ = pair[0];
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    handler_ = std::move(handler);
    watch_ = platform::WatchFd(fd_, POLLIN, [this](short) { OnReadable(); });
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    wakeWatch_ = platform::WatchFd(wakeFd_, POLLIN, [this](short) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t got = read(wakeFd_, &count, sizeof count);
        HandOver();
    });
    return true;
}

void WebHostLink::Send(const HostMessage& message) {
    if (fd_ < 0) {
        return;
    }
    const std::string line = EncodeHostMessage(message);
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t put = ::send(fd_, line.data() + done, line.size() - done, MSG_NOSIGNAL);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
        } else if (put < 0 && errno == EINTR) {
            continue;
        } else if (put < 0 && errno == EAGAIN) {
            pollfd pfd{fd_, POLLOUT, 0};
            if (poll(&pfd, 1, 5000) <= 0) {
                Ended(); // a host that takes nothing for five seconds is as good as gone
                return;
            }
        } else {
            Ended();
            return;
        }
    }
}

bool WebHostLink::ReadSome(int waitMs) {
    if (fd_ < 0) {
        return false;
    }
    if (waitMs > 0) {
        pollfd pfd{fd_, POLLIN, 0};
        if (poll(&pfd, 1, waitMs) <= 0) {
            return true;
        }
    }
    char buffer[65536];
    const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
        Close();
        inbox_.push_back(HostMessage{}); // the end, told after what came before it
        return false;
    }
    if (got > 0) {
        reader_.Append(buffer, static_cast<std::size_t>(got));
        while (auto line = reader_.Next()) {
            if (auto message = DecodeHostMessage(*line)) {
                inbox_.push_back(std::move(*message));
            }
        }
    }
    return true;
}

void WebHostLink::OnReadable() {
    ReadSome(0);
    HandOver();
}

void WebHostLink::HandOver() {
    // Inside a handler (a nested loop, a script call) the outer hand-over goes on afterwards.
    if (handing_ || awaiting_) {
        return;
    }
    handing_ = true;
    const std::shared_ptr<bool> alive = alive_;
    while (!inbox_.empty()) {
        HostMessage message = std::move(inbox_.front());
        inbox_.pop_front();
        if (handler_) {
            handler_(message);
        }
        if (!*alive) {
            return;
        }
    }
    handing_ = false;
}

std::optional<HostMessage> WebHostLink::Await(const std::string& verb, const std::string& id, int limitMs,
                                              const std::set<std::string>& urgent) {
    const long deadline = NowMs() + limitMs;
    const std::shared_ptr<bool> alive = alive_;
    std::size_t seen = 0; // messages of the inbox already looked at
    const bool wasAwaiting = awaiting_;
    awaiting_ = true;
    std::optional<HostMessage> found;
    for (;;) {
        for (; seen < inbox_.size(); ++seen) {
            HostMessage& message = inbox_[seen];
            if (message.verb == verb && message.Field(0) == id) {
                found = std::move(message);
                inbox_.erase(inbox_.begin() + static_cast<long>(seen));
                break;
            }
            if (urgent.count(message.verb) != 0 && handler_) {
                HostMessage now = std::move(message);
                inbox_.erase(inbox_.begin() + static_cast<long>(seen));
                --seen;
                handler_(now);
                if (!*alive) {
                    return std::nullopt;
                }
            }
        }
        const long left = deadline - NowMs();
        if (found || fd_ < 0 || left <= 0 || !ReadSome(static_cast<int>(left))) {
            break;
        }
    }
    awaiting_ = wasAwaiting;
    if (!inbox_.empty()) {
        Wake(); // what arrived meanwhile is handed over from the loop, after the caller has its answer
    }
    return found;
}

void WebHostLink::Wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t put = write(wakeFd_, &one, sizeof one);
}

void WebHostLink::Ended() {
    if (fd_ < 0) {
        return;
    }
    Close();
    inbox_.push_back(HostMessage{});
    Wake();
}

void WebHostLink::Close() {
    if (watch_ != 0) {
        platform::UnwatchFd(watch_);
        watch_ = 0;
    }
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

} // namespace platform::web
