/*
 * Keeps an event's flag in a shared segment and changes it with atomic operations, so objects made
 * in several processes act on the same State. Set raises the flag and bumps the change word that
 * sleeping waits watch; TryTake tests the flag or consumes it.
 */
#include "platform/sys/SynchEvent.h"

namespace platform {

struct SynchEvent::State {
    std::uint32_t signalled;
    std::uint32_t manualReset;
    synch::ChangeWord change;
};

synch::SynchSegment::Result SynchEvent::Create(std::string_view name, bool manualReset, bool initialState) {
    return synch::SynchSegment::Create(name, synch::SynchSegment::Kind::Event, sizeof(State),
                                       [&](void* data) {
                                           auto* state = static_cast<State*>(data);
                                           state->signalled = initialState ? 1 : 0;
                                           state->manualReset = manualReset ? 1 : 0;
                                       });
}

synch::SynchSegment::Result SynchEvent::Open(std::string_view name) {
    return synch::SynchSegment::Open(name, synch::SynchSegment::Kind::Event);
}

SynchEvent::SynchEvent(std::shared_ptr<synch::SynchSegment> segment) : m_segment(std::move(segment)) {}

SynchEvent::State* SynchEvent::state() const {
    return static_cast<State*>(m_segment->Data());
}

SynchWaitable::Take SynchEvent::TryTake() {
    State* s = state();
    if (__atomic_load_n(&s->manualReset, __ATOMIC_RELAXED)) {
        return __atomic_load_n(&s->signalled, __ATOMIC_ACQUIRE) ? Take::Yes : Take::No;
    }
    // Auto-reset: the exchange of 1 for 0 succeeds for one taker only, so when two threads race
    // for a single Set, the loser gets No.
    std::uint32_t expected = 1;
    return __atomic_compare_exchange_n(&s->signalled, &expected, 0, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)
               ? Take::Yes
               : Take::No;
}

synch::ChangeWord* SynchEvent::ChangeWord() {
    return &state()->change;
}

void SynchEvent::Set() {
    // The flag goes up before the bump; the other way round, a woken thread could still find 0 and
    // sleep again with no further wake coming.
    __atomic_store_n(&state()->signalled, 1, __ATOMIC_RELEASE);
    synch::BumpAndWake(&state()->change);
}

void SynchEvent::Reset() {
    // No bump: lowering the flag cannot satisfy a waiter.
    __atomic_store_n(&state()->signalled, 0, __ATOMIC_RELEASE);
}

} // namespace platform
