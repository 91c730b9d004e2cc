#pragma once
// A private X server for a web host that has no display to show on (the control runs headless):
// Xvfb on a free display number, ended with the host, since the engine draws only on a display.

#include <string>

namespace platform::web::host {

// Starts Xvfb and returns its display name (":N"); empty when Xvfb is missing or does not start
// within 30 seconds. The server receives SIGKILL when the host ends, however it ends.
std::string StartOwnDisplay();

} // namespace platform::web::host
