#include "platform/sys/SynchFutex.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace platform::synch {
namespace {

// The size flag of a vectored futex wait entry (a 32-bit word).
constexpr std::uint32_t kFutexSize32 = 0x02;

// The most words the vectored wait takes at once.
constexpr std::size_t kMaxWords = FUTEX_WAITV_MAX;

// Older kernels lack the vectored wait: there a wait on several words sleeps in short slices.
constexpr auto kFallbackSlice = std::chrono::milliseconds(2);

timespec ToTimespec(std::chrono::steady_clock::time_point when) {
    // steady_clock is CLOCK_MONOTONIC on Linux, the clock the futex timeouts below are given in.
    auto since = when.time_since_epoch();
    if (since.count() < 0) {
        since = {};
    }
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds);
    return timespec{static_cast<time_t>(seconds.count()), static_cast<long>(nanos.count())};
}

bool WaitSingle(ChangeWord* word, std::uint32_t expected, const Deadline& deadline) {
    timespec when{};
    if (deadline) {
        when = ToTimespec(*deadline);
    }
    long rc = ::syscall(SYS_futex, &word->value, FUTEX_WAIT_BITSET, expected, deadline ? &when : nullptr,
                        nullptr, FUTEX_BITSET_MATCH_ANY);
    return rc == 0 || errno != ENOSYS;
}

bool WaitVector(std::span<ChangeWord* const> words, std::span<const std::uint32_t> expected,
                const Deadline& deadline) {
    std::array<futex_waitv, kMaxWords> waiters{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        waiters[i] =
            futex_waitv{expected[i], reinterpret_cast<std::uint64_t>(&words[i]->value), kFutexSize32, 0};
    }
    timespec when{};
    if (deadline) {
        when = ToTimespec(*deadline);
    }
    long rc = ::syscall(SYS_futex_waitv, waiters.data(), static_cast<unsigned>(words.size()), 0,
                        deadline ? &when : nullptr, CLOCK_MONOTONIC);
    return rc >= 0 || errno != ENOSYS;
}

} // namespace

void BumpAndWake(ChangeWord* word) {
    // Both steps are sequentially consistent, as are the sleeper's count and its wait: either this
    // sees the sleeper counted, or the sleeper's wait sees the new value and does not sleep.
    __atomic_fetch_add(&word->value, 1, __ATOMIC_SEQ_CST);
    if (__atomic_load_n(&word->sleepers, __ATOMIC_SEQ_CST) != 0) {
        ::syscall(SYS_futex, &word->value, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
    }
}

std::uint32_t LoadWord(const ChangeWord* word) {
    return __atomic_load_n(&word->value, __ATOMIC_SEQ_CST);
}

void WaitOnAny(std::span<ChangeWord* const> words, std::span<const std::uint32_t> expected,
               Deadline deadline) {
    if (words.empty()) {
        if (deadline) {
            std::this_thread::sleep_until(*deadline);
        }
        return;
    }
    for (ChangeWord* word : words) {
        __atomic_fetch_add(&word->sleepers, 1, __ATOMIC_SEQ_CST);
    }
    const bool slept = words.size() == 1 ? WaitSingle(words[0], expected[0], deadline)
                                         : words.size() <= kMaxWords && WaitVector(words, expected, deadline);
    for (ChangeWord* word : words) {
        __atomic_fetch_sub(&word->sleepers, 1, __ATOMIC_SEQ_CST);
    }
    if (slept) {
        return;
    }
    auto slice = std::chrono::steady_clock::now() + kFallbackSlice;
    std::this_thread::sleep_until(deadline ? std::min(*deadline, slice) : slice);
}

} // namespace platform::synch
