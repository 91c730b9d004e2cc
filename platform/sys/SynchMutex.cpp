#include "platform/sys/SynchMutex.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <pthread.h>
#include <string>
#include <unistd.h>

namespace platform {

struct SynchMutex::State {
    pthread_mutex_t mutex;
    synch::ChangeWord change;
};

namespace {
// A robust mutex keeps its owner's thread id (the kernel's), with two flag bits above it.
constexpr unsigned kThreadIdMask = 0x3FFFFFFF;

unsigned OwnerThread(const pthread_mutex_t* mutex) {
    return static_cast<unsigned>(__atomic_load_n(&mutex->__data.__owner, __ATOMIC_ACQUIRE)) & kThreadIdMask;
}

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

DWORD SynchMutex::OwnerProcess(std::string_view name) {
    const auto opened = Open(name);
    if (!opened.segment) {
        return 0;
    }
    const unsigned thread = OwnerThread(static_cast<const pthread_mutex_t*>(opened.segment->Data()));
    if (thread == 0) {
        return 0;
    }
    std::ifstream status("/proc/" + std::to_string(thread) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Tgid:", 0) == 0) {
            return static_cast<DWORD>(std::strtoul(line.c_str() + 5, nullptr, 10));
        }
    }
    return 0;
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
    // Only the owner releases it, by this check of its own: an unlock by another thread is never
    // handed to the C library, whose refusal is not what a mutex of the system's kind relies on.
    if (OwnerThread(&state()->mutex) != static_cast<unsigned>(::gettid()) ||
        pthread_mutex_unlock(&state()->mutex) != 0) {
        return false;
    }
    m_segment->Unpin();
    synch::BumpAndWake(&state()->change);
    return true;
}

} // namespace platform
