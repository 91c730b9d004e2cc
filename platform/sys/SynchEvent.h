#pragma once
// An event kernel object: signalled by SetEvent until ResetEvent (manual reset), or until one wait
// takes it (auto-reset). Its state is two words in the object's shared memory, changed atomically,
// so a process that dies never leaves it locked.

#include "platform/sys/SynchSegment.h"
#include "platform/sys/SynchWaitable.h"

namespace platform {

class SynchEvent : public SynchWaitable {
public:
    // Creates an event (empty name: unnamed) or opens the live one of that name (whose reset mode
    // and state stay as they are).
    static synch::SynchSegment::Result Create(std::string_view name, bool manualReset, bool initialState);
    static synch::SynchSegment::Result Open(std::string_view name);

    explicit SynchEvent(std::shared_ptr<synch::SynchSegment> segment);

    Take TryTake() override;
    void Untake() override { Set(); }
    synch::ChangeWord* ChangeWord() override;

    void Set();
    void Reset();

private:
    struct State;
    State* state() const;

    std::shared_ptr<synch::SynchSegment> m_segment;
};

} // namespace platform
