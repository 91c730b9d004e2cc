/*
 * Checks that a recursive lock, held through scoped handles, comes free once every handle has
 * given back its holds. Whether it is free is asked from a second thread, because the owning
 * thread could simply take it again. The last test lets three threads compete for the lock.
 */
#include "platform/skin/SignedLockEx.h"
#include "platform/skin/SignedLockHandle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

// Whether another thread can take the lock right now.
bool FreeForOtherThread(CSignedLockEx& lock) {
    // launch::async forces a real second thread; a deferred call would run on the caller's.
    return std::async(std::launch::async,
                      [&lock] {
                          const BOOL taken = lock.TryLock();
                          if (taken) {
                              lock.Unlock();
                          }
                          return taken != FALSE;
                      })
        .get();
}

TEST(SignedLock, HandleHoldsRecursivelyAndGivesEveryHoldBack) {
    CSignedLockEx lock;
    {
        CSignedLockHandle outer(&lock, TRUE);
        CSignedLockHandle inner(&lock, TRUE);
        inner.Lock();
        // The constructor's hold and Lock() make 2; the outer handle's hold is not counted here.
        EXPECT_EQ(2, inner.GetLockCount());
        EXPECT_FALSE(FreeForOtherThread(lock));
    }
    EXPECT_TRUE(FreeForOtherThread(lock));
}

TEST(SignedLock, HandleWithoutLockNowTakesNothingAndUnlockWithoutHoldIsHarmless) {
    CSignedLockEx lock;
    CSignedLockHandle handle(&lock, FALSE);
    handle.Unlock();
    EXPECT_EQ(0, handle.GetLockCount());
    EXPECT_TRUE(FreeForOtherThread(lock));
    handle.Lock();
    EXPECT_FALSE(FreeForOtherThread(lock));
    handle.Unlock();
    EXPECT_TRUE(FreeForOtherThread(lock));
}

TEST(SignedLock, SerialisesThreads) {
    CSignedLockEx lock;
    int counter = 0;
    std::atomic<bool> overlap{false};
    std::atomic<int> inside{0};
    auto work = [&] {
        for (int i = 0; i < 2000; ++i) {
            CSignedLockHandle handle(&lock, TRUE);
            if (inside.fetch_add(1) != 0) {
                overlap = true;
            }
            // A plain int, so only the lock keeps increments from getting lost: 3 x 2000 = 6000.
            ++counter;
            inside.fetch_sub(1);
        }
    };
    std::thread a(work), b(work), c(work);
    a.join();
    b.join();
    c.join();
    EXPECT_FALSE(overlap);
    EXPECT_EQ(6000, counter);
}

} // namespace
