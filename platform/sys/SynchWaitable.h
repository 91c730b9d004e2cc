#pragma once
// A kernel object that the wait functions can wait on: it can be tested (and, for a mutex or an
// auto-reset event, taken) without blocking, and it keeps a change word that is bumped and woken
// whenever it may have become signalled.

#include "platform/base/Types.h"
#include "platform/sys/KernelObject.h"
#include "platform/sys/SynchFutex.h"

#include <memory>
#include <span>

namespace platform {

class SynchWaitable : public KernelObject {
public:
    enum class Take { No, Yes, Abandoned };

    SynchWaitable* Waitable() final { return this; }

    // Takes the object when it is signalled (a mutex is then owned, an auto-reset event reset).
    virtual Take TryTake() = 0;
    // Gives back what TryTake took, for a wait on all objects that could not take them all.
    virtual void Untake() = 0;
    virtual synch::ChangeWord* ChangeWord() = 0;
    // True for objects whose signal may come without a wake on the change word (a mutex whose owner
    // died): a wait that includes one wakes now and then to look.
    virtual bool NeedsPolling() const { return false; }

    // Waits for one of the objects (waitAll: all of them) for at most `milliseconds` (INFINITE: no
    // limit): WAIT_OBJECT_0 + i, WAIT_ABANDONED_0 + i or WAIT_TIMEOUT.
    static DWORD Wait(std::span<SynchWaitable* const> objects, bool waitAll, DWORD milliseconds);
};

} // namespace platform
