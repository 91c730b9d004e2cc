// Start-up as a person sees it: from the exec of a program to its window painted on a private X
// server, against the least a program does to show a painted window of the same size (a window, a
// cairo fill and a line of pango text put to it: startup_floor). `zebulo` is timed to its log-on
// window, `frame` on the sample game to its maximised window. A window counts as painted when nine
// tenths of the pixels along its middle row and column are no longer the unpainted black; the
// bench learns of each window by the server's map and damage events, so it looks only when
// something was drawn. Rounds alternate floor and program; the figures are medians. Target: twice
// the floor.
#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread> // the clocks (<chrono> itself does not build with the GBK execution set)
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kTargetRatio = 2.0;
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr long kLimitMs = 30000;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Starts a program with its output and errors discarded; `handFd`, when given, becomes its
// descriptor 3.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& environment,
            int handFd = -1) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : environment) {
        envp.push_back(const_cast<char*>(e.c_str()));
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (handFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, handFd, 3);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Ends a process started here: asked first, killed when it does not end within two seconds.
void End(pid_t pid) {
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// A private X server of the screen's size, with the events the bench watches for.
class Server {
public:
    Server() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            return;
        }
        std::vector<std::string> environment;
        for (char** e = environ; *e != nullptr; ++e) {
            environment.emplace_back(*e);
        }
        const std::string screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
        // Xvfb picks a free display number and writes it to descriptor 3.
        m_pid = Spawn({"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"},
                      environment, fds[1]);
        close(fds[1]);
        m_displayFd = fds[0];
    }
    ~Server() {
        if (m_x != nullptr) {
            XCloseDisplay(m_x);
        }
        End(m_pid);
        if (m_displayFd >= 0) {
            close(m_displayFd);
        }
    }
    Display* X() const { return m_x; }
    const std::string& Name() const { return m_name; }
    bool Open();

private:
    pid_t m_pid = -1;
    int m_displayFd = -1;
    Display* m_x = nullptr;
    std::string m_name;
};

// A window (and its damage object with it) may go before the bench looks at it: not an error here.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

bool Server::Open() {
    std::string number;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (m_pid > 0 && Clock::now() < deadline) {
        pollfd fd{m_displayFd, POLLIN, 0};
        if (poll(&fd, 1, 100) <= 0) {
            continue;
        }
        char c = 0;
        if (read(m_displayFd, &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    if (number.empty()) {
        return false;
    }
    m_name = ":" + number;
    m_x = XOpenDisplay(m_name.c_str());
    if (m_x == nullptr) {
        return false;
    }
    XSetErrorHandler(IgnoreError);
    XSelectInput(m_x, DefaultRootWindow(m_x), SubstructureNotifyMask);
    return true;
}

std::string NameOf(Display* x, Window window) {
    const Atom name = XInternAtom(x, "_NET_WM_NAME", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(x, window, name, 0, 256, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        text.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return text;
}

// Whether nine tenths of the pixels along the window's middle row and column are painted.
bool Painted(Display* x, Window window, int width, int height) {
    auto share = [&](int left, int top, int w, int h) {
        XImage* line = XGetImage(x, window, left, top, static_cast<unsigned>(w), static_cast<unsigned>(h),
                                 AllPlanes, ZPixmap);
        if (line == nullptr) {
            return 0.0;
        }
        int painted = 0;
        for (int i = 0; i < w * h; ++i) {
            painted += (XGetPixel(line, w == 1 ? 0 : i, w == 1 ? i : 0) & 0xFFFFFF) != 0;
        }
        XDestroyImage(line);
        return static_cast<double>(painted) / (w * h);
    };
    return share(0, height / 2, width, 1) >= 0.9 && share(width / 2, 0, 1, height) >= 0.9;
}

struct Shown {
    double ms = 0;
    int width = 0;
    int height = 0;
};

// Starts the program and times it to its window of `title` painted; nothing when it did not come.
std::optional<Shown> TimeToPainted(Server& server, const std::vector<std::string>& args,
                                   const std::vector<std::string>& environment, const std::string& title) {
    Display* x = server.X();
    XSync(x, True); // the events of earlier rounds are gone
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(x, &damageEvent, &damageError)) {
        return std::nullopt;
    }
    const auto start = Clock::now();
    const pid_t pid = Spawn(args, environment);
    if (pid <= 0) {
        return std::nullopt;
    }
    std::optional<Shown> shown;
    Window target = 0;
    Damage damage = 0;
    XWindowAttributes attributes{};
    while (!shown && MsSince(start) < kLimitMs) {
        if (XPending(x) == 0) {
            pollfd fd{ConnectionNumber(x), POLLIN, 0};
            poll(&fd, 1, 50);
            continue;
        }
        XEvent event;
        XNextEvent(x, &event);
        if (event.type == MapNotify && target == 0 && NameOf(x, event.xmap.window) == title) {
            target = event.xmap.window;
            damage = XDamageCreate(x, target, XDamageReportNonEmpty);
            XGetWindowAttributes(x, target, &attributes);
        } else if (event.type == damageEvent + XDamageNotify && target != 0) {
            XDamageSubtract(x, damage, 0, 0);
        } else {
            continue;
        }
        // Drawing may have landed before the damage object was made: look at once too.
        if (Painted(x, target, attributes.width, attributes.height)) {
            shown = Shown{MsSince(start), attributes.width, attributes.height};
        }
    }
    if (damage != 0) {
        XDamageDestroy(x, damage);
    }
    End(pid);
    XSync(x, False);
    return shown;
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs the program's start-up against the floor's, round after round.
void AgainstFloor(benchmark::State& state, const std::vector<std::string>& program, const std::string& title,
                  const std::vector<std::string>& extraEnvironment) {
    Server server;
    if (!server.Open()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("PLATFORM_DISPLAY=", 0) != 0) {
            environment.push_back(entry);
        }
    }
    environment.push_back("DISPLAY=" + server.Name());
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    // A first start fills the page cache and tells the window's size.
    const std::optional<Shown> first = TimeToPainted(server, program, environment, title);
    if (!first) {
        state.SkipWithError("the program's window did not paint");
        return;
    }
    const std::vector<std::string> floor = {std::string(ZB_BIN_DIR) + "/startup_floor",
                                            std::to_string(first->width), std::to_string(first->height),
                                            title};
    std::vector<double> programMs;
    std::vector<double> floorMs;
    for (auto _ : state) {
        const std::optional<Shown> base = TimeToPainted(server, floor, environment, title);
        const std::optional<Shown> run = TimeToPainted(server, program, environment, title);
        if (!base || !run) {
            state.SkipWithError("a window did not paint");
            return;
        }
        floorMs.push_back(base->ms);
        programMs.push_back(run->ms);
        state.SetIterationTime(run->ms / 1000);
    }
    const double ms = Median(programMs);
    const double floorMedian = Median(floorMs);
    state.counters["ms"] = ms;
    state.counters["floor_ms"] = floorMedian;
    state.counters["width"] = first->width;
    state.counters["height"] = first->height;
    state.counters["ratio_to_floor"] = floorMedian > 0 ? ms / floorMedian : 0;
    state.counters["target_ratio"] = kTargetRatio;
}

// A folder of the bench's own, removed with everything in it.
struct TempFolder {
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "zb-startup-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
            fs::create_directories(path / "config");
            fs::create_directories(path / "run");
            fs::permissions(path / "run", fs::perms::owner_all);
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

std::vector<std::string> UserFolders(const TempFolder& folder) {
    return {"XDG_CONFIG_HOME=" + (folder.path / "config").string(),
            "XDG_RUNTIME_DIR=" + (folder.path / "run").string(), "PLATFORM_BROWSER_LAUNCHER=/bin/true"};
}

void BM_LobbyToLogonWindow(benchmark::State& state) {
    TempFolder folder;
    AgainstFloor(state, {std::string(ZB_BIN_DIR) + "/zebulo"},
                 "\xe7\x94\xa8\xe6\x88\xb7\xe7\x99\xbb\xe5\xbd\x95", UserFolders(folder));
}
BENCHMARK(BM_LobbyToLogonWindow)->Unit(benchmark::kMillisecond)->UseManualTime();

// The frame on the sample game, from a program folder of its own: the game's settings it writes
// stay there.
void BM_FrameToFirstPaint(benchmark::State& state) {
    TempFolder folder;
    const fs::path program = folder.path / "program";
    fs::create_directories(program);
    for (const auto& entry : fs::directory_iterator(ZB_BIN_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name == "Tictac") {
            fs::copy(entry.path(), program / name, fs::copy_options::recursive);
        } else if (name == "frame") {
            fs::copy_file(entry.path(), program / name);
        } else {
            fs::create_symlink(entry.path(), program / name);
        }
    }
    AgainstFloor(state, {(program / "frame").string(), "Tictac"}, "\xe4\xba\x95\xe5\xad\x97\xe6\xa3\x8b",
                 UserFolders(folder));
}
BENCHMARK(BM_FrameToFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
