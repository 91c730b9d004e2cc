// Named objects between two real processes: the peer (tools/sys-peer) opens what this side created.

#include "platform/sys/FileMapping.h"
#include "platform/sys/Synch.h"

#include "tests/platform/sys/SysPeer.h"
#include "tests/support/UniqueName.h"

#include <gtest/gtest.h>

namespace {

using test::UniqueName;
using test::sys::SysPeer;

constexpr DWORD kWait = 10000;

// As tools/sys-peer lays it out.
struct Shared {
    LONG value;
    LONG mutexBusySeen;
    LONG mutexTaken;
};

TEST(SynchProcessTest, MappingEventsAndMutexWorkAcrossProcesses) {
    std::string prefix = UniqueName("channel");
    HANDLE mapping =
        CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, (prefix + "_map").c_str());
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    auto* shared = static_cast<Shared*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(shared, nullptr);
    HANDLE request = CreateEvent(nullptr, FALSE, FALSE, (prefix + "_request").c_str());
    HANDLE answer = CreateEvent(nullptr, TRUE, FALSE, (prefix + "_answer").c_str());
    HANDLE mutex = CreateMutex(nullptr, FALSE, (prefix + "_mutex").c_str());
    HANDLE never = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(request && answer && mutex && never);

    SysPeer peer({"channel", prefix});
    HANDLE anyOf[] = {never, answer};

    // The value goes over and comes back raised, in order: the peer sees it only after the request.
    shared->value = 41;
    SetEvent(request);
    ASSERT_EQ(WaitForMultipleObjects(2, anyOf, FALSE, kWait), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(shared->value, 42);
    // The peer took the auto-reset request; the manual-reset answer stays set until reset.
    EXPECT_EQ(WaitForSingleObject(request, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(answer, 0), WAIT_OBJECT_0);
    ResetEvent(answer);
    EXPECT_EQ(WaitForMultipleObjects(2, anyOf, FALSE, 20), WAIT_TIMEOUT);

    // While this side holds the mutex the peer's short wait times out; once released, it gets it.
    ASSERT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    SetEvent(request);
    ASSERT_EQ(WaitForSingleObject(answer, kWait), WAIT_OBJECT_0);
    ResetEvent(answer);
    EXPECT_EQ(shared->mutexBusySeen, 1);
    EXPECT_EQ(shared->mutexTaken, 0);
    ReleaseMutex(mutex);
    ASSERT_EQ(WaitForSingleObject(answer, kWait), WAIT_OBJECT_0);
    EXPECT_EQ(shared->mutexTaken, 1);

    EXPECT_EQ(peer.Wait(std::chrono::milliseconds(kWait)), 0);
    UnmapViewOfFile(shared);
    for (HANDLE h : {mapping, request, answer, mutex, never}) {
        CloseHandle(h);
    }
}

TEST(SynchProcessTest, MutexOfAKilledProcessIsAbandonedToTheNextWaiter) {
    std::string name = UniqueName("held");
    HANDLE mutex = CreateMutex(nullptr, FALSE, name.c_str());
    HANDLE ready = CreateEvent(nullptr, TRUE, FALSE, (name + "_ready").c_str());
    HANDLE other = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(mutex && ready && other);

    SysPeer peer({"hold", name, name + "_ready"});
    ASSERT_EQ(WaitForSingleObject(ready, kWait), WAIT_OBJECT_0);
    HANDLE anyOf[] = {other, mutex};
    EXPECT_EQ(WaitForMultipleObjects(2, anyOf, FALSE, 30), WAIT_TIMEOUT);

    // The waiter sleeps while the owner is killed, and is not left waiting.
    DWORD result = WAIT_FAILED;
    std::thread waiter([&] {
        result = WaitForMultipleObjects(2, anyOf, FALSE, kWait);
        ReleaseMutex(mutex);
    });
    peer.Kill();
    waiter.join();
    EXPECT_EQ(result, WAIT_ABANDONED_0 + 1);
    // Abandonment is told once: the next owner gets it normally.
    std::thread([&] {
        EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
        ReleaseMutex(mutex);
    }).join();
    for (HANDLE h : {mutex, ready, other}) {
        CloseHandle(h);
    }
}

TEST(SynchProcessTest, ObjectsOfADeadProcessDoNotOutliveIt) {
    // A program that crashed must not leave a name behind (a single-instance mutex, a channel).
    std::string name = UniqueName("stale");
    HANDLE ready = CreateEvent(nullptr, TRUE, FALSE, (name + "_ready").c_str());
    SysPeer peer({"keep-event", name, name + "_ready"});
    ASSERT_EQ(WaitForSingleObject(ready, kWait), WAIT_OBJECT_0);
    HANDLE seen = OpenEvent(EVENT_ALL_ACCESS, FALSE, name.c_str());
    EXPECT_NE(seen, nullptr);
    CloseHandle(seen);

    peer.Kill();
    EXPECT_EQ(OpenEvent(EVENT_ALL_ACCESS, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    HANDLE fresh = CreateEvent(nullptr, TRUE, FALSE, name.c_str());
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(fresh);
    CloseHandle(ready);
}

} // namespace
