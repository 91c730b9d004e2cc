#include "platform/web/host/OwnDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>

namespace platform::web::host {

namespace {

const char* const kXvfb = "/usr/bin/Xvfb";
// Xvfb reads its fonts and keyboard maps first: on a busy machine that takes seconds.
constexpr int kStartLimitMs = 30000;

} // namespace

std::string StartOwnDisplay() {
    if (access(kXvfb, X_OK) != 0) {
        return {};
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return {};
    }
    const pid_t host = getpid();
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return {};
    }
    if (child == 0) {
        // Ends with the host; the host is single-threaded here, so its only thread is the parent.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != host) {
            _exit(127);
        }
        dup2(fds[1], 3); // dup2 clears close-on-exec on the copy
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        char* const args[] = {
            const_cast<char*>(kXvfb),       const_cast<char*>("-displayfd"),  const_cast<char*>("3"),
            const_cast<char*>("-nolisten"), const_cast<char*>("tcp"),         const_cast<char*>("-screen"),
            const_cast<char*>("0"),         const_cast<char*>("1366x768x24"), nullptr};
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
        return {};
    }
    return ":" + number;
}

} // namespace platform::web::host
