// The X11 presenter under Xvfb: the gallery opens its window, xdotool clicks and types into it and the
// messages arrive with the right coordinates and keys, a grabbed hot key fires WM_HOTKEY, and the X
// screen shows exactly what the headless snapshot of the same window holds.

#include "platform/base/Types.h"

#include <gtest/gtest.h>

// Xlib after gtest: its macros (None, Bool) would break gtest's templates.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Milliseconds on the monotonic clock.
long NowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

const char* const kXvfb = "/usr/bin/Xvfb";
const char* const kXdotool = "/usr/bin/xdotool";

// The environment with DISPLAY set and PLATFORM_DISPLAY removed (the tests run headless otherwise).
std::vector<std::string> ChildEnvironment(const std::string& display) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "PLATFORM_DISPLAY=", 17) != 0) {
            env.emplace_back(*e);
        }
    }
    env.push_back("DISPLAY=" + display);
    return env;
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, int stdoutFd = -1) {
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

// Reads the gallery's lines as they come.
class Lines {
public:
    explicit Lines(int fd) : fd_(fd) {}
    // The next line starting with `prefix`, waiting at most `limit`.
    std::optional<std::string> Next(const std::string& prefix, long limitMs = 10000) {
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
            long left = deadline - NowMs();
            if (left <= 0) {
                return std::nullopt;
            }
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0) {
                return std::nullopt;
            }
            char chunk[512];
            ssize_t n = read(fd_, chunk, sizeof chunk);
            if (n <= 0) {
                return std::nullopt;
            }
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

private:
    int fd_;
    std::string buffer_;
};

class X11Gallery : public ::testing::Test {
protected:
    void SetUp() override {
        if (access(kXvfb, X_OK) != 0 || access(kXdotool, X_OK) != 0) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        // A display number nobody uses: no socket and no lock file, and Xvfb starts on it.
        for (int n = 60 + getpid() % 200; n < 460 && xvfb_ <= 0; ++n) {
            std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (access(lock.c_str(), F_OK) == 0 || access(socket.c_str(), F_OK) == 0) {
                continue;
            }
            display_ = ":" + std::to_string(n);
            xvfb_ = Spawn({kXvfb, display_, "-screen", "0", "1366x768x24", "-nolisten", "tcp"},
                          ChildEnvironment(display_));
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
        ASSERT_NE(x_, nullptr) << "Xvfb did not start";
    }
    void TearDown() override {
        Stop(gallery_);
        if (x_ != nullptr) {
            XCloseDisplay(x_);
        }
        Stop(xvfb_);
    }
    void Xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), kXdotool);
        pid_t pid = Spawn(args, ChildEnvironment(display_));
        ASSERT_GT(pid, 0);
        ASSERT_EQ(WaitExit(pid), 0);
    }

    std::string display_;
    pid_t xvfb_ = -1;
    pid_t gallery_ = -1;
    Display* x_ = nullptr;
};

} // namespace

TEST_F(X11Gallery, InputArrivesAsMessagesAndTheScreenMatchesTheSnapshot) {
    std::string gallery = std::string(ZB_BIN_DIR) + "/gallery";
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    gallery_ = Spawn({gallery}, ChildEnvironment(display_), pipeFds[1]);
    close(pipeFds[1]);
    ASSERT_GT(gallery_, 0);
    Lines lines(pipeFds[0]);
    auto ready = lines.Next("ready ");
    ASSERT_TRUE(ready) << "the gallery did not show its window";
    std::istringstream in(ready->substr(6));
    unsigned hwnd = 0;
    long originX = 0;
    long originY = 0;
    in >> hwnd >> originX >> originY;

    // A click lands in client coordinates.
    Xdotool({"mousemove", "--sync", std::to_string(originX + 30), std::to_string(originY + 25)});
    Xdotool({"click", "1"});
    auto down = lines.Next("down ");
    ASSERT_TRUE(down);
    EXPECT_EQ(*down, "down 30 25");
    EXPECT_EQ(*lines.Next("up "), "up 30 25");

    // Typing gives key-downs with virtual keys and characters.
    Xdotool({"type", "--delay", "20", "aB"});
    EXPECT_EQ(lines.Next("key ").value_or(""), "key 65");
    EXPECT_EQ(lines.Next("char ").value_or(""), "char 97");
    EXPECT_EQ(lines.Next("char ").value_or(""), "char 66");

    // The grabbed hot key, with the pointer elsewhere.
    Xdotool({"mousemove", "--sync", "1300", "700"});
    Xdotool({"key", "ctrl+alt+g"});
    EXPECT_EQ(lines.Next("hotkey ").value_or(""), "hotkey 7");

    // The screen shows the window's pixels exactly as the headless snapshot of the same window.
    std::string png =
        (std::filesystem::temp_directory_path() / ("zb-gallery-" + std::to_string(getpid()) + ".png"))
            .string();
    pid_t headless = Spawn({gallery, "--snapshot", png}, ChildEnvironment(display_));
    ASSERT_EQ(WaitExit(headless), 0);
    cairo_surface_t* snapshot = cairo_image_surface_create_from_png(png.c_str());
    std::filesystem::remove(png);
    ASSERT_EQ(cairo_surface_status(snapshot), CAIRO_STATUS_SUCCESS);
    int width = cairo_image_surface_get_width(snapshot);
    int height = cairo_image_surface_get_height(snapshot);
    EXPECT_GT(width, 100);
    // The window rectangle on the screen: the client origin less the frame the gallery reported.
    XSync(x_, False);
    XImage* screen = XGetImage(x_, DefaultRootWindow(x_), 60, 40, static_cast<unsigned>(width),
                               static_cast<unsigned>(height), AllPlanes, ZPixmap);
    ASSERT_NE(screen, nullptr);
    cairo_surface_flush(snapshot);
    const unsigned char* data = cairo_image_surface_get_data(snapshot);
    int stride = cairo_image_surface_get_stride(snapshot);
    int different = 0;
    RECT box{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            if ((XGetPixel(screen, x, y) & 0xFFFFFF) != (row[x] & 0xFFFFFF)) {
                ++different;
                box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                           std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
            }
        }
    }
    EXPECT_EQ(different, 0)
        << "of " << width * height << " pixels, within " << box.left << "," << box.top << "-" << box.right
        << "," << box.bottom << "; first row: screen "
        << (different ? XGetPixel(screen, box.left, box.top) : 0) << " snapshot "
        << (different ? reinterpret_cast<const std::uint32_t*>(data + box.top * stride)[box.left] : 0);
    XDestroyImage(screen);
    cairo_surface_destroy(snapshot);
    close(pipeFds[0]);
}
