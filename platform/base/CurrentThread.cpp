#include "platform/base/CurrentThread.h"

#include <unistd.h>

// Not cached: a forked child's thread must not report its parent's id.
DWORD GetCurrentThreadId() { return static_cast<DWORD>(::gettid()); }

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }
