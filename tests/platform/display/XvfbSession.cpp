#include "tests/platform/display/XvfbSession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>

extern char** environ;

namespace test::xvfb {

namespace {

const char* const kXvfb = "/usr/bin/Xvfb";
const char* const kXdotool = "/usr/bin/xdotool";
constexpr std::chrono::seconds kHelperLimit{30}; // xdotool and the like end long before

} // namespace

long NowMs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

std::optional<std::string> Lines::Next(const std::string& prefix, long limitMs) {
    std::string line;
    if (!program_->WaitLine(prefix, &line, static_cast<int>(limitMs))) {
        return std::nullopt;
    }
    return line;
}

std::optional<std::string> Lines::Rest(long limitMs) {
    return program_->ReadToEnd(static_cast<int>(limitMs));
}

// The test looks at windows of other programs, which may go between a query and the next: such
// errors mean "not there", and Xlib's own handler would end the test's process over them.
static int IgnoreGoneWindows(Display*, XErrorEvent*) {
    return 0;
}

bool Session::Start() {
    if (access(kXvfb, X_OK) != 0 || access(kXdotool, X_OK) != 0) {
        return false;
    }
    XSetErrorHandler(IgnoreGoneWindows);
    // Xvfb picks a free display number itself and tells it on its output: two tests starting at once
    // can never meet on one server, as a number chosen here by looking for lock files could.
    if (!Start(xvfb_, {kXvfb, "-displayfd", "1", "-screen", "0", "1366x768x24", "-nolisten", "tcp"},
               test::ChildProcess::Output::Piped)) {
        return true;
    }
    std::string number;
    if (!xvfb_.WaitLine("", &number, 15000) || number.empty()) {
        xvfb_.End();
        return true;
    }
    display_ = ":" + number;
    long deadline = NowMs() + 15000;
    while (NowMs() < deadline && (x_ = XOpenDisplay(display_.c_str())) == nullptr && xvfb_.Running()) {
        poll(nullptr, 0, 50); // until it takes connections
    }
    if (x_ == nullptr) {
        xvfb_.End();
    }
    return true;
}

Session::~Session() {
    while (!children_.empty()) {
        children_.pop_back(); // the last started ends first
    }
    if (x_ != nullptr) {
        XCloseDisplay(x_);
    }
    xvfb_.End();
}

std::vector<std::string> Session::Environment() const {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "PLATFORM_DISPLAY=", 17) != 0) {
            env.emplace_back(*e);
        }
    }
    env.push_back("DISPLAY=" + display_);
    env.insert(env.end(), variables_.begin(), variables_.end());
    return env;
}

bool Session::Start(test::ChildProcess& program, std::vector<std::string> args,
                    test::ChildProcess::Output output) const {
    const std::vector<std::string> env = Environment();
    return program.Start(std::move(args), output, &env);
}

pid_t Session::SpawnReading(const std::vector<std::string>& args, std::optional<Lines>& lines) {
    auto program = std::make_unique<test::ChildProcess>();
    if (!Start(*program, args, test::ChildProcess::Output::Piped)) {
        return -1;
    }
    lines.emplace(*program);
    children_.push_back(std::move(program));
    return children_.back()->Pid();
}

void Session::End(pid_t pid) {
    std::erase_if(children_, [pid](const auto& program) { return program->Pid() == pid; });
}

bool Session::Xdotool(std::vector<std::string> args) const {
    args.insert(args.begin(), kXdotool);
    test::ChildProcess xdotool;
    return Start(xdotool, std::move(args)) && xdotool.Wait(kHelperLimit) == 0;
}

namespace {

std::string NameOf(Display* x, Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string name;
    const Atom property = XInternAtom(x, "_NET_WM_NAME", False);
    if (XGetWindowProperty(x, w, property, 0, 256, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        name.assign(reinterpret_cast<char*>(data), count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return name;
}

Window FindBelow(Display* x, Window top, const std::string& name, Window& parent) {
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, top, &root, &up, &children, &count)) {
        return 0;
    }
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        if (NameOf(x, children[i]) == name) {
            found = children[i];
            parent = top;
        } else {
            found = FindBelow(x, children[i], name, parent);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

} // namespace

unsigned long Session::FindNamed(const std::string& name, unsigned long* parent) const {
    Window up = 0;
    const Window found = FindBelow(x_, DefaultRootWindow(x_), name, up);
    if (parent != nullptr) {
        *parent = up;
    }
    return found;
}

bool Session::Viewable(unsigned long window) const {
    XWindowAttributes attributes{};
    return window != 0 && XGetWindowAttributes(x_, window, &attributes) && attributes.map_state == IsViewable;
}

unsigned long Session::WaitViewable(const std::string& name, long limitMs, bool embedded) const {
    const long deadline = NowMs() + limitMs;
    do {
        unsigned long parent = 0;
        const unsigned long window = FindNamed(name, &parent);
        if (Viewable(window) && (!embedded || parent != DefaultRootWindow(x_))) {
            return window;
        }
        poll(nullptr, 0, 50);
    } while (NowMs() < deadline);
    return 0;
}

std::vector<int> Session::ScreenRect(unsigned long window) const {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(x_, window, &attributes)) {
        return {0, 0, 0, 0};
    }
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(x_, window, DefaultRootWindow(x_), 0, 0, &x, &y, &child);
    return {x, y, x + attributes.width, y + attributes.height};
}

std::vector<unsigned> Session::Pixels(int left, int top, int width, int height) const {
    XSync(x_, False);
    XImage* image = XGetImage(x_, DefaultRootWindow(x_), left, top, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    std::vector<unsigned> pixels;
    if (image == nullptr) {
        return pixels;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(static_cast<unsigned>(XGetPixel(image, x, y) & 0xFFFFFF));
        }
    }
    XDestroyImage(image);
    return pixels;
}

} // namespace test::xvfb
