/*
 * Checks events, mutexes, waits and object names within a single process, mostly between the
 * test's own threads. A typical test creates its objects through the scoped Handle wrapper,
 * changes their state, and reads the result from a wait's return value. Zero timeouts probe a
 * state, short ones show that a wait really blocks, and 10-second ones bound a wait that should
 * succeed. Named objects get their names from UniqueName, so runs do not meet each other's
 * objects. GetLastError has to be read straight after the call under test, because a successful
 * create also uses it to tell a new object from an existing one.
 */
#include "platform/sys/Synch.h"
#include "platform/sys/SynchObjectName.h"
#include "platform/sys/Thread.h"

#include "tests/support/UniqueName.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using test::UniqueName;
using Clock = std::chrono::steady_clock;

// Closes the handle at the end of the scope.
struct Handle {
    HANDLE h;
    // Deliberately not explicit: a raw HANDLE returned from a lambda can then initialise a Handle
    // directly, as the session test does.
    Handle(HANDLE handle) : h(handle) {}
    ~Handle() {
        // A failed create leaves null here, and some tests run on after a failed EXPECT, so null
        // must be skipped.
        if (h) {
            CloseHandle(h);
        }
    }
    // A copy would close the same handle a second time.
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    // Lends the raw handle to API calls and to HANDLE arrays; ownership stays here, so the wrapper
    // must outlive those uses.
    operator HANDLE() const { return h; }
};

// The cast truncates, so 59.9 ms counts as 59 and a wait of 60 ms has to last its full time to
// pass.
long ElapsedMs(Clock::time_point since) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

TEST(SynchTest, AutoResetEventReleasesOneWaitManualResetStaysSignalled) {
    Handle autoReset(CreateEvent(nullptr, FALSE, FALSE, nullptr));
    Handle manualReset(CreateEvent(nullptr, TRUE, TRUE, nullptr));
    ASSERT_NE(autoReset.h, nullptr);
    EXPECT_EQ(WaitForSingleObject(autoReset, 0), WAIT_TIMEOUT);
    // The signal is stored until a wait takes it: the first wait below consumes it and the second
    // finds nothing.
    SetEvent(autoReset);
    EXPECT_EQ(WaitForSingleObject(autoReset, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(autoReset, 0), WAIT_TIMEOUT);

    EXPECT_EQ(WaitForSingleObject(manualReset, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manualReset, 0), WAIT_OBJECT_0);
    ResetEvent(manualReset);
    EXPECT_EQ(WaitForSingleObject(manualReset, 0), WAIT_TIMEOUT);
}

TEST(SynchTest, WaitAnyReportsTheSignalledIndexAndTimesOut) {
    Handle first(CreateEvent(nullptr, FALSE, FALSE, nullptr));
    Handle second(CreateEvent(nullptr, FALSE, FALSE, nullptr));
    // The order in this array decides the result: WAIT_OBJECT_0 stands for first, WAIT_OBJECT_0 +
    // 1 for second.
    HANDLE both[] = {first, second};

    auto start = Clock::now();
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 60), WAIT_TIMEOUT);
    EXPECT_GE(ElapsedMs(start), 60);

    // The thread may set the event before or after the wait begins. Both orders give the same
    // result, since an auto-reset event keeps its signal until a wait takes it.
    std::thread setter([&] { SetEvent(second); });
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 10000), WAIT_OBJECT_0 + 1);
    setter.join();

    // With both signalled the lowest index wins, and only that event is taken.
    SetEvent(first);
    SetEvent(second);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);

    // Wait-all takes both or neither.
    SetEvent(second);
    // Only second is signalled, so wait-all cannot be satisfied and runs out its 20 ms.
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 20), WAIT_TIMEOUT);
    // Succeeds only if the timed-out wait-all left second's signal in place.
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
}

TEST(SynchTest, BadHandlesAndCountsFail) {
    HANDLE bogus = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(0x7777));
    EXPECT_EQ(WaitForSingleObject(bogus, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // A count of zero is reported as a bad parameter, not as a bad handle.
    EXPECT_EQ(WaitForMultipleObjects(0, nullptr, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(CloseHandle(bogus));
    EXPECT_FALSE(SetEvent(bogus));
}

TEST(SynchTest, NamedObjectsAreSharedAndReportThatTheyExisted) {
    std::string name = UniqueName("event");
    Handle created(CreateEvent(nullptr, TRUE, FALSE, name.c_str()));
    ASSERT_NE(created.h, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // Both flags are the opposite of the first create (auto-reset, signalled), so the waits below
    // would show if either had been applied.
    Handle again(CreateEvent(nullptr, FALSE, TRUE, name.c_str()));
    ASSERT_NE(again.h, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // The second create neither signalled it nor made it auto-reset.
    EXPECT_EQ(WaitForSingleObject(again, 0), WAIT_TIMEOUT);
    SetEvent(again);
    // The signal set through one handle is seen through the other. The second wait also succeeds
    // because the event is still manual-reset.
    EXPECT_EQ(WaitForSingleObject(created, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(created, 0), WAIT_OBJECT_0);

    // The Local prefix names the same object as the bare name.
    Handle opened(OpenEvent(EVENT_ALL_ACCESS, FALSE, ("Local\\" + name).c_str()));
    EXPECT_NE(opened.h, nullptr);

    // One namespace for every kind: a mutex cannot take the event's name.
    EXPECT_EQ(CreateMutex(nullptr, FALSE, name.c_str()), nullptr);
    // The clash of kinds has its own error, unlike ERROR_ALREADY_EXISTS for the same kind.
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    // The file is the user's alone.
    struct stat st {};
    ASSERT_EQ(::stat(("/dev/shm/" + *platform::synch::SharedFileName(name)).c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SynchTest, NamedObjectVanishesWithItsLastHandle) {
    std::string name = UniqueName("gone");
    // Created signalled on purpose: the fresh event at the end starts unsignalled, so state left
    // over from this one would satisfy its wait.
    HANDLE event = CreateEvent(nullptr, TRUE, TRUE, name.c_str());
    ASSERT_NE(event, nullptr);
    CloseHandle(event);
    EXPECT_EQ(OpenEvent(EVENT_ALL_ACCESS, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    Handle fresh(CreateEvent(nullptr, TRUE, FALSE, name.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(WaitForSingleObject(fresh, 0), WAIT_TIMEOUT);
}

TEST(SynchTest, AnyByteMayStandInAName) {
    // Separators, dots, percent signs, GBK text and a name long enough to be hashed.
    for (std::string tail :
         {std::string("a/../b\\c%2F.d"), std::string("\xC4\xE3\xBA\xC3 \x01\xFF"), std::string(240, 'x')}) {
        std::string name = UniqueName("odd") + tail;
        Handle created(CreateMutex(nullptr, FALSE, name.c_str()));
        ASSERT_NE(created.h, nullptr) << tail;
        Handle opened(OpenMutex(MUTEX_ALL_ACCESS, FALSE, name.c_str()));
        EXPECT_NE(opened.h, nullptr) << tail;
        std::string file = *platform::synch::SharedFileName(name);
        // The name may hold separators, yet the file must remain a single entry directly under
        // /dev/shm.
        EXPECT_EQ(file.find('/'), std::string::npos);
        // With the 240-character tail this holds only if the file name is shorter than the object
        // name.
        EXPECT_LT(file.size(), 200u);
    }
    // Two long names that differ only at the end are two objects.
    std::string stem = UniqueName("long") + std::string(230, 'y');
    // Must stay open while b is created; otherwise the name would be free again and the check
    // below would prove nothing.
    Handle a(CreateEvent(nullptr, TRUE, FALSE, (stem + "1").c_str()));
    Handle b(CreateEvent(nullptr, TRUE, FALSE, (stem + "2").c_str()));
    // If the shortening dropped the differing last character, b would report ERROR_ALREADY_EXISTS.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // Longer than Windows allows.
    EXPECT_EQ(CreateEvent(nullptr, TRUE, FALSE, std::string(300, 'z').c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
}

// Sets PLATFORM_SESSION for the scope (nullptr: unset) and puts back what was there.
class SessionScope {
public:
    // The old value is copied into a string before the change, since the pointer from getenv need
    // not survive setenv. The environment belongs to the whole process, so no other thread should
    // be reading it meanwhile.
    explicit SessionScope(const char* name) {
        if (const char* old = std::getenv("PLATFORM_SESSION")) {
            m_old = old;
        }
        name != nullptr ? ::setenv("PLATFORM_SESSION", name, 1) : ::unsetenv("PLATFORM_SESSION");
    }
    ~SessionScope() {
        m_old ? ::setenv("PLATFORM_SESSION", m_old->c_str(), 1) : ::unsetenv("PLATFORM_SESSION");
    }

private:
    // Empty means the variable was unset, which differs from set to an empty string; the
    // destructor restores either state exactly.
    std::optional<std::string> m_old;
};

TEST(SynchTest, EachSessionHasItsOwnLocalNamesAndSharesTheGlobalOnes) {
    const std::string name = UniqueName("single");
    // The variable is unset only while the mutex is created. The handle stays open to the end, so
    // the default session's name is taken during all the checks below.
    Handle mine = [&] {
        SessionScope session(nullptr);
        return CreateMutex(nullptr, TRUE, name.c_str());
    }();
    ASSERT_NE(mine.h, nullptr);
    Handle global(CreateEvent(nullptr, TRUE, FALSE, ("Global\\" + name + "g").c_str()));
    {
        // Another person's single-instance mutex of the same name is his own.
        SessionScope session("second-1");
        Handle other(CreateMutex(nullptr, TRUE, name.c_str()));
        ASSERT_NE(other.h, nullptr);
        // The name counts as new here although mine still holds it in the default session.
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
        EXPECT_EQ(*platform::synch::SharedFileName(name), *platform::synch::SharedFileName("Local\\" + name));
        // The Global event was created outside this session and is still found from inside it.
        Handle seen(OpenEvent(EVENT_ALL_ACCESS, FALSE, ("Global\\" + name + "g").c_str()));
        EXPECT_NE(seen.h, nullptr);
    }
    // A name that is no session name (a separator, too long, empty) is the default session.
    for (const char* invalid : {"a/b", "x y", "", "012345678901234567890123456789012"}) {
        // The last of these names has 33 characters.
        SessionScope session(invalid);
        // The default session's file name holds only the prefix, the user id and the object name,
        // with no session part.
        EXPECT_EQ(*platform::synch::SharedFileName(name), "zb." + std::to_string(::getuid()) + "." + name)
            << invalid;
        // Falling back to the default session means meeting the mutex that mine keeps open.
        Handle again(CreateMutex(nullptr, TRUE, name.c_str()));
        EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS) << invalid;
    }
}

TEST(SynchTest, MutexIsRecursiveAndOnlyItsOwnerReleasesIt) {
    Handle mutex(CreateMutex(nullptr, TRUE, nullptr));
    ASSERT_NE(mutex.h, nullptr);
    // Creation with TRUE already gave ownership, so this wait raises the count to two and two
    // releases are needed below.
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);

    DWORD otherWait = 0;
    BOOL otherRelease = TRUE;
    DWORD otherError = 0;
    std::thread other([&] {
        otherWait = WaitForSingleObject(mutex, 30);
        otherRelease = ReleaseMutex(mutex);
        // Read inside the thread, because the last error belongs to the thread whose call failed.
        otherError = GetLastError();
    });
    other.join();
    EXPECT_EQ(otherWait, WAIT_TIMEOUT);
    EXPECT_FALSE(otherRelease);
    EXPECT_EQ(otherError, ERROR_NOT_OWNER);

    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(ReleaseMutex(mutex));
    // Owned by nobody now: a release is refused, with the same error, by the mutex's own check.
    SetLastError(0);
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);

    // Another thread takes it and releases what it took; its owner's releases are refused meanwhile.
    Handle taken(CreateEvent(nullptr, TRUE, FALSE, nullptr));
    Handle done(CreateEvent(nullptr, TRUE, FALSE, nullptr));
    std::thread taker([&] {
        otherWait = WaitForSingleObject(mutex, 1000);
        SetEvent(taken);
        WaitForSingleObject(done, 10000);
        // Releases only what was taken. Otherwise otherRelease keeps the FALSE from the first
        // thread and the check after the join fails.
        if (otherWait == WAIT_OBJECT_0) {
            otherRelease = ReleaseMutex(mutex);
        }
    });
    ASSERT_EQ(WaitForSingleObject(taken, 10000), WAIT_OBJECT_0);
    EXPECT_FALSE(ReleaseMutex(mutex)) << "released by the thread that does not own it";
    SetEvent(done);
    taker.join();
    EXPECT_EQ(otherWait, WAIT_OBJECT_0);
    EXPECT_TRUE(otherRelease);
    // A plain WAIT_OBJECT_0, not an abandoned result, shows that the taker's release really freed
    // the mutex before its thread ended.
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(mutex));
}

TEST(SynchTest, MutexOfAnEndedThreadIsAbandoned) {
    Handle mutex(CreateMutex(nullptr, FALSE, UniqueName("abandon").c_str()));
    // The thread ends while owning the mutex; the join makes sure that has happened before the
    // wait below.
    std::thread([&] { WaitForSingleObject(mutex, 0); }).join();
    Handle other(CreateEvent(nullptr, FALSE, FALSE, nullptr));
    HANDLE both[] = {other, mutex};
    // The abandoned result carries the index too: other is never signalled, and mutex stands at
    // index 1.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 1000), WAIT_ABANDONED_0 + 1);
    // Abandonment is told once; the mutex is owned and works on.
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    // The abandoned wait also gave ownership, so together with the wait above there are two holds
    // to release.
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(ReleaseMutex(mutex));
}

TEST(SynchTest, WaiterWakesWhenTheMutexIsReleased) {
    Handle mutex(CreateMutex(nullptr, TRUE, nullptr));
    Handle taken(CreateEvent(nullptr, TRUE, FALSE, nullptr));
    std::thread waiter([&] {
        if (WaitForSingleObject(mutex, 10000) == WAIT_OBJECT_0) {
            SetEvent(taken);
            ReleaseMutex(mutex);
        }
    });
    // The waiter sets taken only once it owns the mutex, so this timeout shows it blocked while
    // the main thread still holds it.
    EXPECT_EQ(WaitForSingleObject(taken, 30), WAIT_TIMEOUT);
    ReleaseMutex(mutex);
    EXPECT_EQ(WaitForSingleObject(taken, 10000), WAIT_OBJECT_0);
    waiter.join();
}

} // namespace
