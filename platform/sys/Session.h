#pragma once
// The session a process belongs to. Windows keeps one "Local\" namespace of named objects per log-on
// session, so two people logged on to one machine each run their own single-instance programs; here
// a session is named by the environment variable PLATFORM_SESSION (letters, digits, '_' and '-', at
// most 32 of them), which the programs a process starts inherit. Unset (or not such a name), every
// process of the user shares the one default session.

#include <string>

namespace platform {

// The session's name; empty for the default session.
std::string SessionName();

} // namespace platform
