#pragma once
// A private X server for a test: Xvfb on a display number nobody uses, the helper programs started
// on it (xdotool, a tray host, the program under test) with the shared launcher, and the lines those
// programs print, read with a time limit.

#include "tests/support/ChildProcess.h"

#include <sys/types.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

struct _XDisplay;

namespace test::xvfb {

// Milliseconds on the monotonic clock.
long NowMs();

// The two numbers after the first word of a probe's line ("ok 120 45"), as a point.
inline std::pair<int, int> PointOf(const std::string& line) {
    std::istringstream in(line.substr(line.find(' ') + 1));
    int x = 0;
    int y = 0;
    in >> x >> y;
    return {x, y};
}

// The lines a program started by the session prints, read as they come.
class Lines {
public:
    explicit Lines(test::ChildProcess& program) : m_program(&program) {}
    // The next line starting with `prefix`, waiting at most `limitMs`.
    std::optional<std::string> Next(const std::string& prefix, long limitMs = 10000);
    // Everything up to the end of the output (lines or not); nothing when it does not end in time.
    std::optional<std::string> Rest(long limitMs = 10000);
    // The program, to write to its input or to kill it.
    test::ChildProcess& Program() const { return *m_program; }

private:
    test::ChildProcess* m_program;
};

class Session {
public:
    // False when Xvfb or xdotool is not installed; otherwise X() is null when the server did not start.
    bool Start();
    ~Session();

    const std::string& DisplayName() const { return m_display; }
    _XDisplay* X() const { return m_x; }
    // The environment with DISPLAY set and PLATFORM_DISPLAY removed (tests run headless otherwise),
    // and the variables set here.
    std::vector<std::string> Environment() const;
    // A variable ("NAME=value") for the programs started from now on.
    void SetVariable(const std::string& assignment) { m_variables.push_back(assignment); }
    // Starts a program on the display in `program`, which the caller keeps; false on failure.
    bool Start(test::ChildProcess& program, std::vector<std::string> args,
               test::ChildProcess::Output output = test::ChildProcess::Output::Inherited) const;
    // Starts a program whose lines the test reads; the program ends with the session. -1 on failure.
    pid_t SpawnReading(const std::vector<std::string>& args, std::optional<Lines>& lines);
    // Ends a program started by SpawnReading before the session does.
    void End(pid_t pid);
    // Runs xdotool and waits for it; true when it succeeded.
    bool Xdotool(std::vector<std::string> args) const;

    // The window whose _NET_WM_NAME is `name` (UTF-8) anywhere on the screen, with its parent; 0
    // when there is none.
    unsigned long FindNamed(const std::string& name, unsigned long* parent = nullptr) const;
    // The named window once it is viewable (and, with `embedded`, a child of another window than
    // the root), waiting at most `limitMs`; 0 when it did not come.
    unsigned long WaitViewable(const std::string& name, long limitMs, bool embedded = false) const;
    // Whether the window is viewable; false for a window that is gone.
    bool Viewable(unsigned long window) const;
    // A window's rectangle on the screen: left, top, right, bottom.
    std::vector<int> ScreenRect(unsigned long window) const;
    // Ends the X server at once (SIGKILL), as a display that goes away; the session's own
    // connection is closed first.
    void KillServer();
    // The screen's pixels (0xRRGGBB, row by row) in the rectangle.
    std::vector<unsigned> Pixels(int left, int top, int width, int height) const;

private:
    std::string m_display;
    test::ChildProcess m_xvfb;
    _XDisplay* m_x = nullptr;
    std::vector<std::unique_ptr<test::ChildProcess>> m_children;
    std::vector<std::string> m_variables;
};

} // namespace test::xvfb
