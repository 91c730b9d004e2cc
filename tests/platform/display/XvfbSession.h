#pragma once
// A private X server for a test: Xvfb on a display number nobody uses, the helper programs started
// on it (xdotool, a tray host, the program under test) with argument vectors, and the lines those
// programs print, read with a time limit.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace test::xvfb {

// Milliseconds on the monotonic clock.
long NowMs();
int WaitExit(pid_t pid);
// Ends the process (SIGTERM) and reaps it.
void Stop(pid_t pid);

// Reads a program's lines as they come.
class Lines {
public:
    explicit Lines(int fd) : fd_(fd) {}
    // The next line starting with `prefix`, waiting at most `limitMs`.
    std::optional<std::string> Next(const std::string& prefix, long limitMs = 10000);
    // Everything up to the end of the output (lines or not); nothing when it does not end in time.
    std::optional<std::string> Rest(long limitMs = 10000);

private:
    bool Fill(long deadline);

    int fd_;
    std::string buffer_;
};

class Session {
public:
    // False when Xvfb or xdotool is not installed; otherwise X() is null when the server did not start.
    bool Start();
    ~Session();

    const std::string& DisplayName() const { return display_; }
    _XDisplay* X() const { return x_; }
    // The environment with DISPLAY set and PLATFORM_DISPLAY removed (tests run headless otherwise).
    std::vector<std::string> Environment() const;
    // Starts a program on the display; its standard output goes to `stdoutFd` when given. -1 on failure.
    pid_t Spawn(const std::vector<std::string>& args, int stdoutFd = -1) const;
    // Starts a program whose lines the test reads; the program ends with the session.
    pid_t SpawnReading(const std::vector<std::string>& args, std::optional<Lines>& lines);
    // Ends a program started by SpawnReading before the session does.
    void End(pid_t pid);
    // Runs xdotool and waits for it; true when it succeeded.
    bool Xdotool(std::vector<std::string> args) const;

private:
    std::string display_;
    pid_t xvfb_ = -1;
    _XDisplay* x_ = nullptr;
    std::vector<pid_t> children_;
    std::vector<int> pipes_;
};

} // namespace test::xvfb
