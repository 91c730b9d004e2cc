#include "platform/base/CurrentThread.h"

#include "platform/base/HotThreadLocal.h"

#include <pthread.h>
#include <unistd.h>

namespace {

// The id is asked for on every post and dispatch: it is kept per thread, and a forked child's
// thread forgets its parent's.
PLATFORM_HOT_THREAD_LOCAL DWORD tlsThreadId = 0;

const int forkHandler = ::pthread_atfork(nullptr, nullptr, [] { tlsThreadId = 0; });

} // namespace

DWORD GetCurrentThreadId() {
    static_cast<void>(forkHandler);
    if (tlsThreadId == 0) {
        tlsThreadId = static_cast<DWORD>(::gettid());
    }
    return tlsThreadId;
}

DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(::getpid());
}
