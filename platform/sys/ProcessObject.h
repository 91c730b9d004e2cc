#pragma once
// A process kernel object for a child this process started: signalled when the child ends, with
// its exit code. A thread of its own reaps the child, so that no zombie stays behind even when
// every handle was closed at once.

#include "platform/sys/SynchWaitable.h"

#include <mutex>
#include <sys/types.h>

namespace platform {

class ProcessObject : public SynchWaitable {
public:
    // Takes over the child `pid` (started by posix_spawn) and starts reaping it.
    static std::shared_ptr<ProcessObject> Adopt(pid_t pid);

    DWORD Id() const { return static_cast<DWORD>(m_pid); }
    // The exit code, or STILL_ACTIVE while the child runs. A child ended by a signal reports
    // 128 + the signal, or the code given to Terminate.
    DWORD ExitCode() const;
    // Kills the child; false when it had ended already.
    bool Terminate(DWORD exitCode);

    Take TryTake() override;
    void Untake() override {}
    synch::ChangeWord* ChangeWord() override { return &m_change; }

private:
    explicit ProcessObject(pid_t pid) : m_pid(pid) {}
    void Reap();

    pid_t m_pid;
    mutable std::mutex m_lock;
    bool m_terminated = false;
    DWORD m_terminateCode = 0;
    std::uint32_t m_done = 0;
    DWORD m_exitCode = 0;
    synch::ChangeWord m_change;
};

} // namespace platform
