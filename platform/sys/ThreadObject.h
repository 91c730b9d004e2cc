#pragma once
// A thread kernel object: a detached std::thread that runs the start routine, keeps its exit code,
// and is signalled when it ends. The object lives while a handle names it or the thread runs.

#include "platform/sys/SynchWaitable.h"

#include <condition_variable>
#include <mutex>

namespace platform {

class ThreadObject : public SynchWaitable {
public:
    using Routine = DWORD (*)(void*);

    // Starts the thread (held at its start until Resume when `suspended`); the thread's id is known
    // on return.
    static std::shared_ptr<ThreadObject> Start(Routine routine, void* parameter, bool suspended);

    DWORD Id() const { return m_id; }
    // The exit code, or STILL_ACTIVE while the thread runs.
    DWORD ExitCode() const;
    // Lets a suspended thread start; the previous suspend count (0 when it was running).
    DWORD Resume();

    Take TryTake() override;
    void Untake() override {}
    synch::ChangeWord* ChangeWord() override { return &m_change; }

private:
    ThreadObject() = default;
    void Run(Routine routine, void* parameter);

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    DWORD m_id = 0;
    bool m_suspended = false;
    std::uint32_t m_done = 0;
    DWORD m_exitCode = 0;
    synch::ChangeWord m_change;
};

} // namespace platform
