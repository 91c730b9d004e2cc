/*
 * Runs a private Xvfb server for a test and starts programs against it. Start brings the server
 * up, learns its display number from its output and opens the session's own Xlib connection, which
 * the window searches, measurements and pixel reads then share, so it has to come first. Programs
 * receive an environment pointing at that display, and those started through SpawnReading belong
 * to the session while a Lines object reads what they print. Teardown runs the other way:
 * programs, connection, server.
 */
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

// The line comes back whole, prefix included: waiting for "down " gives "down 30 25".
std::optional<std::string> Lines::Next(const std::string& prefix, long limitMs) {
    std::string line;
    if (!m_program->WaitLine(prefix, &line, static_cast<int>(limitMs))) {
        return std::nullopt;
    }
    return line;
}

std::optional<std::string> Lines::Rest(long limitMs) {
    return m_program->ReadToEnd(static_cast<int>(limitMs));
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
    // The handler applies to the whole process and stays set after the session ends.
    XSetErrorHandler(IgnoreGoneWindows);
    // Xvfb picks a free display number itself and tells it on its output: two tests starting at once
    // can never meet on one server, as a number chosen here by looking for lock files could.
    if (!Start(m_xvfb, {kXvfb, "-displayfd", "1", "-screen", "0", "1366x768x24", "-nolisten", "tcp"},
               test::ChildProcess::Output::Piped)) {
        // Still true, so that the caller fails on a null X() and does not skip the test as if Xvfb
        // were not installed.
        return true;
    }
    std::string number;
    // The empty prefix accepts whatever line comes first, which is the display number.
    if (!m_xvfb.WaitLine("", &number, 15000) || number.empty()) {
        m_xvfb.End();
        return true;
    }
    m_display = ":" + number;
    long deadline = NowMs() + 15000;
    // A successful connection ends the loop before Running is asked, and a server that has died
    // ends it without waiting out the 15 seconds.
    while (NowMs() < deadline && (m_x = XOpenDisplay(m_display.c_str())) == nullptr && m_xvfb.Running()) {
        poll(nullptr, 0, 50); // until it takes connections
    }
    if (m_x == nullptr) {
        m_xvfb.End();
    }
    return true;
}

Session::~Session() {
    // Popped one by one because a vector's own destruction promises no order. The server is still
    // up while the programs end.
    while (!m_children.empty()) {
        m_children.pop_back(); // the last started ends first
    }
    if (m_x != nullptr) {
        XCloseDisplay(m_x);
    }
    m_xvfb.End();
}

// The connection is closed first because Xlib ends the process when it finds a connection broken,
// which the handler set in Start does not cover. Clearing m_x keeps the destructor from closing it
// twice.
void Session::KillServer() {
    if (m_x != nullptr) {
        XCloseDisplay(m_x);
        m_x = nullptr;
    }
    m_xvfb.Kill();
}

std::vector<std::string> Session::Environment() const {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        // The lengths take in the '=', so a variable whose name merely begins with DISPLAY is
        // kept. The old entry is dropped because a block with two DISPLAY entries would leave the
        // choice to the program.
        if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "PLATFORM_DISPLAY=", 17) != 0) {
            env.emplace_back(*e);
        }
    }
    env.push_back("DISPLAY=" + m_display);
    env.insert(env.end(), m_variables.begin(), m_variables.end());
    return env;
}

bool Session::Start(test::ChildProcess& program, std::vector<std::string> args,
                    test::ChildProcess::Output output) const {
    const std::vector<std::string> env = Environment();
    return program.Start(std::move(args), output, &env);
}

// The program lives on the heap so that the pointer kept in `lines` survives growth of m_children.
// On failure `lines` is left as it was.
pid_t Session::SpawnReading(const std::vector<std::string>& args, std::optional<Lines>& lines) {
    auto program = std::make_unique<test::ChildProcess>();
    if (!Start(*program, args, test::ChildProcess::Output::Piped)) {
        return -1;
    }
    lines.emplace(*program);
    m_children.push_back(std::move(program));
    return m_children.back()->Pid();
}

// Destroys the program object, so a Lines made for this pid must not be used afterwards. An
// unknown pid changes nothing.
void Session::End(pid_t pid) {
    std::erase_if(m_children, [pid](const auto& program) { return program->Pid() == pid; });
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
    // The length of 256 counts 32-bit units, so at most 1024 bytes of the name are read. A window
    // without the property, or one already gone, yields an empty name.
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

// Searches depth first, going through a child's whole subtree before its next sibling. `parent` is
// written at the level where the match is found and otherwise keeps the caller's value.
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
    const Window found = FindBelow(m_x, DefaultRootWindow(m_x), name, up);
    if (parent != nullptr) {
        *parent = up;
    }
    return found;
}

bool Session::Viewable(unsigned long window) const {
    XWindowAttributes attributes{};
    return window != 0 && XGetWindowAttributes(m_x, window, &attributes) &&
           attributes.map_state == IsViewable;
}

// Looks at least once, even with a limit of 0, and searches by name afresh in each round, since
// the window may appear or move to another parent meanwhile.
unsigned long Session::WaitViewable(const std::string& name, long limitMs, bool embedded) const {
    const long deadline = NowMs() + limitMs;
    do {
        unsigned long parent = 0;
        const unsigned long window = FindNamed(name, &parent);
        if (Viewable(window) && (!embedded || parent != DefaultRootWindow(m_x))) {
            return window;
        }
        poll(nullptr, 0, 50);
    } while (NowMs() < deadline);
    return 0;
}

std::vector<int> Session::ScreenRect(unsigned long window) const {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(m_x, window, &attributes)) {
        return {0, 0, 0, 0};
    }
    int x = 0;
    int y = 0;
    Window child = 0;
    // Translates the window's own origin to the root: an origin at 100,50 and a size of 300x200
    // give 100, 50, 400, 250.
    XTranslateCoordinates(m_x, window, DefaultRootWindow(m_x), 0, 0, &x, &y, &child);
    return {x, y, x + attributes.width, y + attributes.height};
}

// Pixel x,y of the rectangle is at index y * width + x. The result is empty when the image cannot
// be read, as for a rectangle reaching past the screen.
std::vector<unsigned> Session::Pixels(int left, int top, int width, int height) const {
    XSync(m_x, False);
    XImage* image = XGetImage(m_x, DefaultRootWindow(m_x), left, top, static_cast<unsigned>(width),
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
