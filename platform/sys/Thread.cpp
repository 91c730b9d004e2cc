/*
 * Puts the Windows thread calls on top of ThreadObject and the handle table: CreateThread starts
 * an object and inserts it, and the calls that take a handle find it again through FindThread,
 * whose shared pointer keeps it alive during the call. Critical sections are pthread mutexes
 * inside the caller's own struct.
 */
#include "platform/sys/Thread.h"

#include "platform/sys/ThreadObject.h"

namespace {
// Null when no thread object is found for the handle; the last error is then set, so callers only
// return their failure value.
std::shared_ptr<platform::ThreadObject> FindThread(HANDLE thread) {
    auto object = platform::HandleTable::Instance().FindAs<platform::ThreadObject>(thread);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return object;
}
} // namespace

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, LPDWORD threadId) {
    if (start == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::shared_ptr<platform::ThreadObject> thread;
    // A std::system_error from the start becomes a last error and a null handle, so it does not
    // reach the caller as an exception.
    try {
        thread = platform::ThreadObject::Start(start, parameter, (creationFlags & CREATE_SUSPENDED) != 0);
    } catch (const std::system_error&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (threadId) {
        *threadId = thread->Id();
    }
    return platform::HandleTable::Instance().Insert(thread);
}

DWORD ResumeThread(HANDLE thread) {
    auto object = FindThread(thread);
    return object ? object->Resume() : static_cast<DWORD>(-1);
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
    auto object = FindThread(thread);
    if (!object || exitCode == nullptr) {
        return FALSE;
    }
    *exitCode = object->ExitCode();
    return TRUE;
}

DWORD GetThreadId(HANDLE thread) {
    auto object = FindThread(thread);
    return object ? object->Id() : 0;
}

void ExitThread(DWORD exitCode) {
    // A catch (...) on the way that does not rethrow would stop the exit.
    throw platform::ThreadExit{exitCode};
}

BOOL TerminateThread(HANDLE thread, DWORD) {
    if (FindThread(thread)) {
        SetLastError(ERROR_NOT_SUPPORTED);
    }
    return FALSE;
}

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
    // Recursive: a thread that entered twice must leave twice before another can enter.
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&section->mutex, &attr);
    pthread_mutexattr_destroy(&attr);
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD) {
    InitializeCriticalSection(section);
    return TRUE;
}

void EnterCriticalSection(LPCRITICAL_SECTION section) {
    pthread_mutex_lock(&section->mutex);
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
    return pthread_mutex_trylock(&section->mutex) == 0 ? TRUE : FALSE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
    pthread_mutex_unlock(&section->mutex);
}

void DeleteCriticalSection(LPCRITICAL_SECTION section) {
    pthread_mutex_destroy(&section->mutex);
}
