#include "platform/sys/SynchMutex.h"

#include <cerrno>
#include <pthread.h>

namespace platform {

struct SynchMutex::State {
    pthread_mutex_t mutex;
    synch::ChangeWord change;
};

namespace {
void InitState(void* data) {
    auto* mutex = static_cast<pthread_mutex_t*>(data);
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(mutex, &attr);
    pthread_mutexattr_destroy(&attr);
}
} // namespace

synch::SynchSegment::Result SynchMutex::Create(std::string_view name) {
    return synch::SynchSegment::Create(name, synch::SynchSegment::Kind::Mutex, sizeof(State), InitState);
}

synch::SynchSegment::Result SynchMutex::Open(std::string_view name) {
    return synch::SynchSegment::Open(name, synch::SynchSegment::Kind::Mutex);
}

SynchMutex::SynchMutex(std::shared_ptr<synch::SynchSegment> segment) : m_segment(std::move(segment)) {}

SynchMutex::State* SynchMutex::state() const {
    return static_cast<State*>(m_segment->Data());
}

SynchWaitable::Take SynchMutex::TryTake() {
    int rc = pthread_mutex_trylock(&state()->mutex);
    if (rc == 0) {
        m_segment->Pin();
        return Take::Yes;
    }
    if (rc == EOWNERDEAD) {
        // The owner ended while holding it: the caller owns it now, and is told so once.
        pthread_mutex_consistent(&state()->mutex);
        m_segment->Pin();
        return Take::Abandoned;
    }
    return Take::No;
}

synch::ChangeWord* SynchMutex::ChangeWord() {
    return &state()->change;
}

bool SynchMutex::Release() {
    if (pthread_mutex_unlock(&state()->mutex) != 0) {
        return false;
    }
    m_segment->Unpin();
    synch::BumpAndWake(&state()->change);
    return true;
}

} // namespace platform
