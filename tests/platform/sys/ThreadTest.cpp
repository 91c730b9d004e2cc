/*
 * Runs threads through CreateThread and checks their ids, exit codes, suspension and handle
 * signalling, then covers critical sections and the interlocked operations. Three small thread
 * functions supply the cases: one returns its parameter, one blocks on an event, and one stores
 * its id and leaves through ExitThread. Waiting on the thread handle comes before reading its
 * final exit code or what it wrote.
 */
#include "platform/sys/Thread.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

DWORD ReturnParameter(LPVOID parameter) {
    // The number travels in the pointer itself and nothing is dereferenced: a parameter of 5
    // returns 5.
    return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(parameter));
}

DWORD WaitForGo(LPVOID parameter) {
    // The limit lets the thread end even if the event is never set.
    WaitForSingleObject(static_cast<HANDLE>(parameter), 10000);
    return 7;
}

DWORD ReportId(LPVOID parameter) {
    *static_cast<DWORD*>(parameter) = GetCurrentThreadId();
    // ExitThread does not come back, so 99 becomes the exit code without a return statement.
    ExitThread(99);
}

TEST(ThreadTest, HandleIsSignalledWithTheExitCodeWhenTheThreadEnds) {
    HANDLE go = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, WaitForGo, go, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_EQ(GetThreadId(thread), id);
    DWORD code = 0;
    // The call succeeds on a running thread too; only the code STILL_ACTIVE tells that it has not
    // ended.
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    SetEvent(go);
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 7u);
    EXPECT_FALSE(TerminateThread(thread, 0));
    CloseHandle(thread);
    CloseHandle(go);
}

TEST(ThreadTest, SuspendedThreadStartsOnResumeAndExitThreadSetsTheCode) {
    DWORD seen = 0;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, ReportId, &seen, CREATE_SUSPENDED, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    // The thread function writes seen first thing, so zero shows that it has not begun.
    EXPECT_EQ(seen, 0u);
    // The result is the suspend count before the call: 1 means that this resume let the thread
    // run.
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(seen, id);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 99u);
    CloseHandle(thread);

    // A closed handle does not stop the thread.
    HANDLE quick =
        CreateThread(nullptr, 0, ReturnParameter, reinterpret_cast<LPVOID>(UINT_PTR{5}), 0, nullptr);
    HANDLE handles[] = {quick};
    EXPECT_EQ(WaitForMultipleObjects(1, handles, TRUE, 10000), WAIT_OBJECT_0);
    CloseHandle(quick);
}

TEST(ThreadTest, CriticalSectionIsRecursiveAndExcludesOtherThreads) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    // The owner may enter again; each entry needs its own leave, hence the two below.
    EXPECT_TRUE(TryEnterCriticalSection(&section));
    bool otherGotIt = true;
    // Has to be tried from another thread, since the owner would simply get in again.
    std::thread([&] { otherGotIt = TryEnterCriticalSection(&section) != FALSE; }).join();
    EXPECT_FALSE(otherGotIt);
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);
    std::thread([&] {
        otherGotIt = TryEnterCriticalSection(&section) != FALSE;
        LeaveCriticalSection(&section);
    }).join();
    EXPECT_TRUE(otherGotIt);
    DeleteCriticalSection(&section);
}

TEST(ThreadTest, InterlockedOperationsReturnWindowsValues) {
    LONG value = 5;
    EXPECT_EQ(InterlockedIncrement(&value), 6);
    EXPECT_EQ(InterlockedDecrement(&value), 5);
    EXPECT_EQ(InterlockedExchange(&value, -3), 5);
    // Increment and decrement return the new value, while the exchange forms return the old one:
    // here -3 comes back and -3 + 10 leaves 7.
    EXPECT_EQ(InterlockedExchangeAdd(&value, 10), -3);
    EXPECT_EQ(value, 7);
    // The last argument is the expected value: 8 does not match 7, so nothing is stored. The next
    // call expects 7 and stores 1.
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 8), 7);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 7), 7);
    EXPECT_EQ(value, 1);
}

TEST(ThreadTest, InterlockedCountersAtUnalignedOffsetsStayExact) {
    // Offset 2 lies inside one 8-byte word (the channel's connection count); offset 6 straddles two.
    alignas(16) unsigned char record[24] = {};
    auto* inside = reinterpret_cast<volatile LONG*>(record + 2);
    // Covers bytes 6 to 9 and so crosses the 8-byte boundary, while the counter at offset 2 covers
    // bytes 2 to 5.
    auto* straddling = reinterpret_cast<volatile LONG*>(record + 6);
    auto* aligned = reinterpret_cast<volatile LONG*>(record + 12);
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                // All threads hit the three counters at once, so an operation that rewrote bytes
                // beyond its own four could undo a neighbour's update.
                InterlockedIncrement(inside);
                InterlockedExchangeAdd(straddling, 2);
                InterlockedIncrement(aligned);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    LONG a = 0;
    LONG b = 0;
    LONG c = 0;
    // Copied bytewise because a plain LONG read at an unaligned address is not valid C++.
    std::memcpy(&a, record + 2, 4);
    std::memcpy(&b, record + 6, 4);
    std::memcpy(&c, record + 12, 4);
    // The counters overlap (2..5 and 6..9 are neighbours): each must be exact, no byte lost.
    EXPECT_EQ(a, kThreads * kRounds);
    // 4 threads times 20000 rounds in steps of 2 give 160000; the other two counters reach 80000.
    EXPECT_EQ(b, 2 * kThreads * kRounds);
    EXPECT_EQ(c, kThreads * kRounds);
    // Bytes 0 and 10 belong to no counter and must still be zero.
    EXPECT_EQ(record[0], 0);
    EXPECT_EQ(record[10], 0);
}

} // namespace
