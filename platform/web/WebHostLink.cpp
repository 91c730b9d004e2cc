#include "platform/web/WebHostLink.h"

#include "platform/user/WatchFd.h"
#include "platform/web/PrivateDisplay.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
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

// The host's environment: ours, with the program's private display in place of ours when the view
// is off-screen (none: the host then starts a display of its own), and without the desktop's
// accessibility bus, which the engine would otherwise wait for.
std::vector<std::string> HostEnvironment(bool offScreen, const std::string& display) {
    std::vector<std::string> out;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if ((offScreen && entry.rfind("DISPLAY=", 0) == 0) || entry.rfind("NO_AT_BRIDGE=", 0) == 0) {
            continue;
        }
        out.push_back(entry);
    }
    if (offScreen && !display.empty()) {
        out.push_back("DISPLAY=" + display);
    }
    out.push_back("NO_AT_BRIDGE=1");
    return out;
}

// The reaper below outlives its link, and may outlive the module that loaded this library (a
// component that shows web pages is freed while its host still ends): once there is one, the
// library stays mapped for the life of the process, so that the thread's code does too.
void KeepThisLibraryLoaded() {
    static const bool kept = [] {
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(&KeepThisLibraryLoaded), &info) != 0 &&
            info.dli_fname != nullptr) {
            return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
        }
        return false;
    }();
    (void)kept;
}

void Reap(pid_t pid) {
    KeepThisLibraryLoaded();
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

// One Xvfb for all the off-screen hosts of the program, started when the first needs it and again
// when it has ended.
std::string SharedDisplay() {
    static std::mutex mutex;
    static PrivateDisplay display;
    const std::lock_guard<std::mutex> lock(mutex);
    if (display.pid > 0 && waitpid(display.pid, nullptr, WNOHANG) != 0) {
        display = {};
    }
    if (display.pid <= 0) {
        display = StartPrivateDisplay();
    }
    return display.name;
}

struct Spawned {
    pid_t pid = -1;
    int fd = -1; // our end of the conversation
};

// Starts a host that waits for its "start" line.
Spawned Spawn(const std::string& program, std::vector<std::string> env) {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        return {};
    }
    std::vector<std::string> args = {program, "--spare"};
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
    // The host and the engine it starts get only their conversation: a descriptor of the program's
    // (a room's connection, say) left open in them would outlive the program's close of it.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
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
        return {};
    }
    return Spawned{pid, pair[0]};
}

void Discard(const Spawned& host) {
    if (host.fd >= 0) {
        close(host.fd); // the host reads the end of its conversation and ends
    }
    if (host.pid > 0) {
        Reap(host.pid);
    }
}

// The host started ahead for the next control: the engine takes most of a second to come up, a
// control that finds it warm shows its first page at once.
struct Spare {
    std::string program;
    std::vector<std::string> env; // what it was started with: a spare of another is not taken
    Spawned host;
    bool warm = false; // it has said "warm"
};

std::mutex g_spareMutex;
Spare g_spare;

// Reads what the spare has said, waiting up to `waitMs` for its "warm"; false when it has ended or
// given up (said anything else).
bool SpareWell(Spare& spare, int waitMs) {
    const long deadline = NowMs() + waitMs;
    for (;;) {
        pollfd pfd{spare.host.fd, POLLIN, 0};
        const long left = spare.warm ? 0 : std::max(0L, deadline - NowMs());
        if (poll(&pfd, 1, static_cast<int>(left)) == 0) {
            return true; // nothing to read: still coming up, or warm and waiting
        }
        if (spare.warm) {
            return false; // a warm spare says nothing more before its start line
        }
        char said[16];
        const ssize_t got = recv(spare.host.fd, said, sizeof said, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        }
        if (got != 5 || std::memcmp(said, "warm\n", 5) != 0) {
            return false;
        }
        spare.warm = true;
    }
}

// The spare, when one waits that was started like this host would be and is still well.
Spawned TakeSpare(const std::string& program, const std::vector<std::string>& env) {
    const std::lock_guard<std::mutex> lock(g_spareMutex);
    Spare spare = std::move(g_spare);
    g_spare = {};
    if (spare.host.fd < 0) {
        return {};
    }
    const bool fits = spare.program == program && spare.env == env;
    if (!fits || !SpareWell(spare, 0)) {
        Discard(spare.host);
        return {};
    }
    return spare.host;
}

void PutSpare(const std::string& program, const std::vector<std::string>& env) {
    const Spawned host = Spawn(program, env);
    if (host.fd < 0) {
        return;
    }
    const std::lock_guard<std::mutex> lock(g_spareMutex);
    Discard(g_spare.host);
    g_spare = Spare{program, env, host, false};
}

} // namespace

bool WebHostLink::WaitForSpare(int limitMs) {
    const std::lock_guard<std::mutex> lock(g_spareMutex);
    if (g_spare.host.fd < 0) {
        return false;
    }
    if (!SpareWell(g_spare, limitMs)) {
        Discard(g_spare.host);
        g_spare = {};
        return false;
    }
    return g_spare.warm;
}

pid_t WebHostLink::SparePid() {
    const std::lock_guard<std::mutex> lock(g_spareMutex);
    return g_spare.host.pid;
}

WebHostLink::~WebHostLink() {
    *m_alive = false;
    if (m_fd >= 0) {
        Send(HostMessage{"quit", {}});
    }
    Close();
    if (m_wakeWatch != 0) {
        platform::user::UnwatchFd(m_wakeWatch);
    }
    if (m_wakeFd >= 0) {
        close(m_wakeFd);
    }
    if (m_pid > 0) {
        Reap(m_pid);
    }
}

bool WebHostLink::Start(const std::string& program, const Options& options, Handler handler) {
    const bool offScreen = options.embedInto == 0;
    const std::string display = offScreen ? SharedDisplay() : std::string();
    // The host's environment is made afresh each time: one that differs from the spare's (another
    // display, a variable set since) starts a host of its own.
    const std::vector<std::string> env = HostEnvironment(offScreen, display);
    Spawned host = TakeSpare(program, env);
    if (host.fd < 0) {
        host = Spawn(program, env);
    }
    if (host.fd < 0) {
        return false;
    }
    m_pid = host.pid;
    m_fd = host.fd;
    fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    m_handler = std::move(handler);
    m_watch = platform::user::WatchFd(m_fd, POLLIN, [this](short) { OnReadable(); });
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_wakeWatch = platform::user::WatchFd(m_wakeFd, POLLIN, [this](short) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t got = read(m_wakeFd, &count, sizeof count);
        HandOver();
    });
    Send(HostMessage{
        "start",
        {std::to_string(options.embedInto), std::to_string(options.width), std::to_string(options.height)}});
    PutSpare(program, env);
    return true;
}

void WebHostLink::Send(const HostMessage& message) {
    if (m_fd < 0) {
        return;
    }
    const std::string line = EncodeHostMessage(message);
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t put = ::send(m_fd, line.data() + done, line.size() - done, MSG_NOSIGNAL);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
        } else if (put < 0 && errno == EINTR) {
            continue;
        } else if (put < 0 && errno == EAGAIN) {
            pollfd pfd{m_fd, POLLOUT, 0};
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
    if (m_fd < 0) {
        return false;
    }
    if (waitMs > 0) {
        pollfd pfd{m_fd, POLLIN, 0};
        if (poll(&pfd, 1, waitMs) <= 0) {
            return true;
        }
    }
    char buffer[65536];
    const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
        Close();
        m_inbox.push_back(HostMessage{}); // the end, told after what came before it
        return false;
    }
    if (got > 0) {
        m_reader.Append(buffer, static_cast<std::size_t>(got));
        while (auto line = m_reader.Next()) {
            if (auto message = DecodeHostMessage(*line)) {
                m_inbox.push_back(std::move(*message));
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
    if (m_handing || m_awaiting) {
        return;
    }
    m_handing = true;
    const std::shared_ptr<bool> alive = m_alive;
    while (!m_inbox.empty()) {
        HostMessage message = std::move(m_inbox.front());
        m_inbox.pop_front();
        if (m_handler) {
            m_handler(message);
        }
        if (!*alive) {
            return;
        }
    }
    m_handing = false;
}

std::optional<HostMessage> WebHostLink::Await(const std::string& verb, const std::string& id, int limitMs,
                                              const std::set<std::string>& urgent) {
    const long deadline = NowMs() + limitMs;
    const std::shared_ptr<bool> alive = m_alive;
    std::size_t seen = 0; // messages of the inbox already looked at
    const bool wasAwaiting = m_awaiting;
    m_awaiting = true;
    std::optional<HostMessage> found;
    for (;;) {
        for (; seen < m_inbox.size(); ++seen) {
            HostMessage& message = m_inbox[seen];
            if (message.verb == verb && message.Field(0) == id) {
                found = std::move(message);
                m_inbox.erase(m_inbox.begin() + static_cast<long>(seen));
                break;
            }
            if (urgent.count(message.verb) != 0 && m_handler) {
                HostMessage now = std::move(message);
                m_inbox.erase(m_inbox.begin() + static_cast<long>(seen));
                --seen;
                m_handler(now);
                if (!*alive) {
                    return std::nullopt;
                }
            }
        }
        const long left = deadline - NowMs();
        if (found || m_fd < 0 || left <= 0 || !ReadSome(static_cast<int>(left))) {
            break;
        }
    }
    m_awaiting = wasAwaiting;
    if (!m_inbox.empty()) {
        Wake(); // what arrived meanwhile is handed over from the loop, after the caller has its answer
    }
    return found;
}

void WebHostLink::Wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t put = write(m_wakeFd, &one, sizeof one);
}

void WebHostLink::Ended() {
    if (m_fd < 0) {
        return;
    }
    Close();
    m_inbox.push_back(HostMessage{});
    Wake();
}

void WebHostLink::Close() {
    if (m_watch != 0) {
        platform::user::UnwatchFd(m_watch);
        m_watch = 0;
    }
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
}

} // namespace platform::web
