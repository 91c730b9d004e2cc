#pragma once
// Threads with waitable handles and exit codes, critical sections and the interlocked operations.

#include "platform/base/CurrentThread.h"
#include "platform/sys/Synch.h"
#include "platform/sys/ThreadInterlocked.h"

#include <pthread.h>

constexpr DWORD STILL_ACTIVE = 259;
constexpr DWORD CREATE_SUSPENDED = 0x00000004;

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID);

// The stack size is left to the system. The thread's handle is waitable and signalled when the
// thread ends; its id (when `threadId` is given) is the one GetCurrentThreadId returns inside it.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, LPDWORD threadId);
// Starts a thread created with CREATE_SUSPENDED; the previous suspend count, (DWORD)-1 on failure.
DWORD ResumeThread(HANDLE thread);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
DWORD GetThreadId(HANDLE thread);
// Ends the calling thread, which must be one that CreateThread started, with the exit code. The
// thread's stack unwinds, so its destructors run.
[[noreturn]] void ExitThread(DWORD exitCode);
// A thread cannot be stopped safely from outside on this platform (it may hold any lock): this
// refuses with ERROR_NOT_SUPPORTED. Threads are ended by asking them to end.
BOOL TerminateThread(HANDLE thread, DWORD exitCode);

namespace platform {
// What ExitThread throws to unwind the thread to its start.
struct ThreadExit {
    DWORD code;
};
} // namespace platform

// A critical section: a recursive lock of one process.
struct CRITICAL_SECTION {
    pthread_mutex_t mutex;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

void InitializeCriticalSection(LPCRITICAL_SECTION section);
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spinCount);
void EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
