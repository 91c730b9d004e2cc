#include "platform/web/PrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace platform::web {

namespace {

const char* const kXvfb = "/usr/bin/Xvfb";
// Xvfb reads its fonts and keyboard maps first: on a busy machine that takes seconds.
constexpr int kStartLimitMs = 30000;

} // namespace

PrivateDisplay StartPrivateDisplay() {
    if (access(kXvfb, X_OK) != 0) {
        return {};
    }
    // Everything the child needs is made before the fork: in a program with threads the child may
    // only make system calls until it runs Xvfb.
    char* const args[] = {
        const_cast<char*>(kXvfb),       const_cast<char*>("-displayfd"),  const_cast<char*>("3"),
        const_cast<char*>("-nolisten"), const_cast<char*>("tcp"),         const_cast<char*>("-screen"),
        const_cast<char*>("0"),         const_cast<char*>("1366x768x24"), nullptr};
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return {};
    }
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return {};
    }
    if (child == 0) {
        // Ends with the thread that started it (in the host, its only thread).
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(127);
        }
        if (fds[1] == 3) {
            fcntl(3, F_SETFD, 0);
        } else {
            dup2(fds[1], 3); // dup2 clears close-on-exec on the copy
        }
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        execv(kXvfb, args);
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd pfd{fds[0], POLLIN, 0};
    while (poll(&pfd, 1, kStartLimitMs) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return {};
    }
    return PrivateDisplay{":" + number, child};
}

} // namespace platform::web
