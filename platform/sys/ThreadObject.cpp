/*
 * Runs a start routine on a detached std::thread and makes its end visible to waiters. Start
 * returns only after Run has stored the thread id, and Run then holds the routine back until
 * m_suspended is false. When the routine ends, the exit code and m_done are set before the waiters
 * are woken.
 */
#include "platform/sys/ThreadObject.h"

#include "platform/base/CurrentThread.h"
#include "platform/sys/Thread.h"

#include <thread>

namespace platform {

std::shared_ptr<ThreadObject> ThreadObject::Start(Routine routine, void* parameter, bool suspended) {
    auto thread = std::shared_ptr<ThreadObject>(new ThreadObject);
    thread->m_suspended = suspended;
    thread->m_id = 0;
    // The captured shared_ptr keeps the object alive until Run returns, even when the last handle
    // goes first.
    std::thread([thread, routine, parameter] { thread->Run(routine, parameter); }).detach();
    std::unique_lock lock(thread->m_lock);
    thread->m_wake.wait(lock, [&] { return thread->m_id != 0; });
    return thread;
}

void ThreadObject::Run(Routine routine, void* parameter) {
    {
        std::unique_lock lock(m_lock);
        m_id = GetCurrentThreadId();
        m_wake.notify_all();
        m_wake.wait(lock, [&] { return !m_suspended; });
    }
    DWORD code = 0;
    try {
        code = routine(parameter);
    } catch (const ThreadExit& exit) {
        code = exit.code;
    }
    {
        std::lock_guard lock(m_lock);
        m_exitCode = code;
        __atomic_store_n(&m_done, 1, __ATOMIC_RELEASE);
    }
    // m_done is set by now, so a woken waiter that calls TryTake gets Yes.
    synch::BumpAndWake(&m_change);
}

DWORD ThreadObject::ExitCode() const {
    std::lock_guard lock(m_lock);
    return m_done ? m_exitCode : STILL_ACTIVE;
}

DWORD ThreadObject::Resume() {
    std::lock_guard lock(m_lock);
    DWORD previous = m_suspended ? 1 : 0;
    m_suspended = false;
    m_wake.notify_all();
    return previous;
}

SynchWaitable::Take ThreadObject::TryTake() {
    return __atomic_load_n(&m_done, __ATOMIC_ACQUIRE) ? Take::Yes : Take::No;
}

} // namespace platform
