#pragma once
// A private X server for web hosts that have no display to show on (the control runs headless):
// Xvfb on a free display number, since the engine draws only on a display. The program starts one
// for all its off-screen hosts; a host started without any display starts its own.

#include <sys/types.h>

#include <string>

namespace platform::web {

struct PrivateDisplay {
    std::string name; // ":N"; empty when none started
    pid_t pid = -1;
};

// Starts Xvfb and returns its display; none when Xvfb is missing or does not start within 30
// seconds. The server receives SIGKILL when the thread that started it ends, however it ends.
PrivateDisplay StartPrivateDisplay();

} // namespace platform::web
