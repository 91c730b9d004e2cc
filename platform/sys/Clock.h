#pragma once
// The one clock behind the tick count, the local time, Sleep and the window timers. A test installs a
// ManualClock and advances it itself, so that timer logic runs without waiting.

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic milliseconds since an arbitrary origin (the tick count is its low 32 bits).
    virtual std::uint64_t NowMs() const = 0;
    // The same for a time stamp that every message takes: cheaper, and behind NowMs by at most the
    // system's tick (a few milliseconds), as the tick count itself is on the original platform.
    virtual std::uint64_t StampMs() const { return NowMs(); }
    // Wall-clock milliseconds since 1970 (UTC), for the local time.
    virtual std::int64_t WallNowMs() const = 0;
    // Lets `ms` milliseconds of this clock pass for the calling thread.
    virtual void Sleep(std::uint64_t ms) = 0;
    // How long (real milliseconds, for poll) a loop may sleep waiting for `deadlineMs` of this clock;
    // -1 means until woken. A clock that is advanced by hand wakes the loops itself.
    virtual int PollTimeout(std::uint64_t deadlineMs) const = 0;
};

// The process's clock: the system clock unless a test installed another.
Clock& CurrentClock();

// The installed clock, null while the system clock is in use (set by InstallClock only).
extern std::atomic<Clock*> g_installedClock;

// What reads the coarse monotonic clock: the kernel's own reader (in the vDSO) once found, called
// without the C library's wrapper around it (a third of the time stamp's cost); until then, and
// where the kernel offers none, the library's clock_gettime.
using ClockReader = int (*)(clockid_t, timespec*);
extern std::atomic<ClockReader> g_coarseClockReader;

// The system clock's time stamp: the time of its last tick, a read of memory where the precise clock
// reads the hardware.
inline std::uint64_t SystemStampMs() {
    timespec ts{};
    g_coarseClockReader.load(std::memory_order_relaxed)(CLOCK_MONOTONIC_COARSE, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
           static_cast<std::uint64_t>(ts.tv_nsec) / 1'000'000u;
}

// CurrentClock().StampMs(), read inline with one compare while the system clock is in use: every
// posted message takes it.
inline std::uint64_t StampMs() {
    if (Clock* installed = g_installedClock.load(std::memory_order_acquire)) [[unlikely]] {
        return installed->StampMs();
    }
    return SystemStampMs();
}
// Installs `clock` (nullptr restores the system clock). The caller keeps it alive while installed.
void InstallClock(Clock* clock);

// Called whenever the time of the installed clock jumps (a ManualClock advanced, a clock installed),
// so that loops waiting for a deadline look again. Returns a token for RemoveClockListener.
int AddClockListener(std::function<void()> listener);
void RemoveClockListener(int token);
// Calls every listener; clocks call it after their time moved.
void NotifyClockListeners();

// Time that moves only when told to. Sleep on it advances it by the time slept, so that code which
// sleeps never blocks a test.
class ManualClock : public Clock {
public:
    // Starts at tick `startMs` and at wall time `wallStartMs` (negative: the system's wall time now).
    explicit ManualClock(std::uint64_t startMs = 1'000'000, std::int64_t wallStartMs = -1);
    std::uint64_t NowMs() const override;
    std::int64_t WallNowMs() const override;
    void Sleep(std::uint64_t ms) override;
    int PollTimeout(std::uint64_t deadlineMs) const override;

    // Moves the time on and wakes the loops whose timers became due.
    void Advance(std::uint64_t ms);

private:
    mutable std::mutex m_mutex;
    std::uint64_t m_nowMs;
    std::uint64_t m_startMs;
    std::int64_t m_wallStartMs;
};

// Installs a clock for the lifetime of the object (tests).
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock) { InstallClock(&clock); }
    ~ScopedClock() { InstallClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

} // namespace platform
