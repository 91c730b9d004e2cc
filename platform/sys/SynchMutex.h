#pragma once
// A mutex kernel object: owned by one thread at a time, taken again by its owner without blocking
// (each take needs its release), and reported abandoned to the next taker when its owner ended
// while holding it. It is a robust, process-shared pthread mutex in the object's shared memory, so
// that the system tells a waiter in another process when the owner dies.

#include "platform/sys/SynchSegment.h"
#include "platform/sys/SynchWaitable.h"

namespace platform {

class SynchMutex : public SynchWaitable {
public:
    // Creates a mutex (empty name: unnamed) or opens the live one of that name.
    static synch::SynchSegment::Result Create(std::string_view name);
    static synch::SynchSegment::Result Open(std::string_view name);
    // The id of the process whose thread owns the named mutex now; 0 when nobody owns it or no
    // such mutex exists.
    static DWORD OwnerProcess(std::string_view name);

    explicit SynchMutex(std::shared_ptr<synch::SynchSegment> segment);

    Take TryTake() override;
    void Untake() override { Release(); }
    synch::ChangeWord* ChangeWord() override;
    bool NeedsPolling() const override { return true; }

    // False when the calling thread does not own it.
    bool Release();

private:
    struct State;
    State* state() const;

    std::shared_ptr<synch::SynchSegment> m_segment;
};

} // namespace platform
