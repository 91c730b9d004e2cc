#include "platform/sys/ProcessObject.h"

#include "platform/sys/Thread.h"

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <thread>

namespace platform {

std::shared_ptr<ProcessObject> ProcessObject::Adopt(pid_t pid) {
    auto process = std::shared_ptr<ProcessObject>(new ProcessObject(pid));
    std::thread([process] { process->Reap(); }).detach();
    return process;
}

void ProcessObject::Reap() {
    // Wait for the end without reaping, so that while m_done is not set the id still names the
    // child (Terminate relies on it); then reap under the lock.
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    {
        std::lock_guard lock(m_lock);
        int status = 0;
        pid_t rc;
        do {
            rc = ::waitpid(m_pid, &status, 0);
        } while (rc < 0 && errno == EINTR);
        if (rc != m_pid) {
            m_exitCode = static_cast<DWORD>(-1);
        } else if (WIFEXITED(status)) {
            m_exitCode = static_cast<DWORD>(WEXITSTATUS(status));
        } else {
            m_exitCode = m_terminated ? m_terminateCode : static_cast<DWORD>(128 + WTERMSIG(status));
        }
        __atomic_store_n(&m_done, 1, __ATOMIC_RELEASE);
    }
    synch::BumpAndWake(&m_change);
}

DWORD ProcessObject::ExitCode() const {
    std::lock_guard lock(m_lock);
    return m_done ? m_exitCode : STILL_ACTIVE;
}

bool ProcessObject::Terminate(DWORD exitCode) {
    std::lock_guard lock(m_lock);
    if (m_done) {
        return false;
    }
    // The child is reaped only under this lock, with m_done set: its id still names it here.
    m_terminated = true;
    m_terminateCode = exitCode;
    ::kill(m_pid, SIGKILL);
    return true;
}

SynchWaitable::Take ProcessObject::TryTake() {
    return __atomic_load_n(&m_done, __ATOMIC_ACQUIRE) ? Take::Yes : Take::No;
}

} // namespace platform
