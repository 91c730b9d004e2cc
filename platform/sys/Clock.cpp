/*
 * Supplies the process's time from the system clock or from an installed one, and tells listeners
 * when that time jumps. `CurrentClock` reads one atomic pointer and falls back to the system clock
 * when it is null. Installing a clock or advancing a `ManualClock` changes the time first and
 * calls the listeners afterwards, so they see the new time.
 */
#include "platform/sys/Clock.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <map>
#include <thread>

namespace platform {
namespace {

std::int64_t SystemWallNowMs();

class SystemClock : public Clock {
public:
    std::uint64_t NowMs() const override {
        // Milliseconds since boot, as the tick count counts them.
        timespec ts{};
        ::clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
               static_cast<std::uint64_t>(ts.tv_nsec) / 1'000'000u;
    }
    std::uint64_t StampMs() const override { return SystemStampMs(); }
    std::int64_t WallNowMs() const override { return SystemWallNowMs(); }
    void Sleep(std::uint64_t ms) override {
        if (ms == 0) {
            std::this_thread::yield();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        }
    }
    int PollTimeout(std::uint64_t deadlineMs) const override {
        const std::uint64_t now = NowMs();
        // Tested before the subtraction, which is unsigned and would wrap to a huge wait for a
        // deadline already past. Long waits are capped at 2^30 ms, about 12 days, so that the
        // result fits an int.
        if (deadlineMs <= now) {
            return 0;
        }
        // Rounded up, so that a loop never wakes a moment before its deadline and spins.
        return static_cast<int>(std::min<std::uint64_t>(deadlineMs - now, 1u << 30));
    }
};

std::int64_t SystemWallNowMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

SystemClock& TheSystemClock() {
    static SystemClock clock;
    return clock;
}

struct Listeners {
    std::mutex mutex;
    std::map<int, std::function<void()>> byToken;
    int next = 1;
};
Listeners& TheListeners() {
    static Listeners* listeners = new Listeners; // outlives every static that may still call it
    return *listeners;
}

} // namespace

std::atomic<Clock*> g_installedClock{nullptr};

Clock& CurrentClock() {
    Clock* clock = g_installedClock.load(std::memory_order_acquire);
    return clock ? *clock : TheSystemClock();
}

void InstallClock(Clock* clock) {
    // The release store pairs with the acquire load in `CurrentClock`: a thread that sees the
    // pointer also sees the clock as constructed before it.
    g_installedClock.store(clock, std::memory_order_release);
    NotifyClockListeners();
}

int AddClockListener(std::function<void()> listener) {
    Listeners& l = TheListeners();
    std::lock_guard lock(l.mutex);
    const int token = l.next++;
    l.byToken.emplace(token, std::move(listener));
    return token;
}

void RemoveClockListener(int token) {
    Listeners& l = TheListeners();
    std::lock_guard lock(l.mutex);
    // An unknown token does nothing. As the calls are made under the same mutex, the listener is
    // neither running nor called again once this returns.
    l.byToken.erase(token);
}

void NotifyClockListeners() {
    Listeners& l = TheListeners();
    // Held during the calls, and it is not recursive: a listener must not add or remove listeners,
    // install a clock or advance a `ManualClock`.
    std::lock_guard lock(l.mutex);
    for (auto& [token, listener] : l.byToken) {
        listener();
    }
}

ManualClock::ManualClock(std::uint64_t startMs, std::int64_t wallStartMs)
    : m_nowMs(startMs), m_startMs(startMs), m_wallStartMs(wallStartMs < 0 ? SystemWallNowMs() : wallStartMs) {
}

std::uint64_t ManualClock::NowMs() const {
    std::lock_guard lock(m_mutex);
    return m_nowMs;
}

std::int64_t ManualClock::WallNowMs() const {
    std::lock_guard lock(m_mutex);
    // Wall time moves in step with the ticks: started at tick 1000 and wall time 5000, an advance
    // of 250 gives 5250.
    return m_wallStartMs + static_cast<std::int64_t>(m_nowMs - m_startMs);
}

void ManualClock::Sleep(std::uint64_t ms) {
    Advance(ms);
}

int ManualClock::PollTimeout(std::uint64_t deadlineMs) const {
    return deadlineMs <= NowMs() ? 0 : -1;
}

void ManualClock::Advance(std::uint64_t ms) {
    {
        // Released before the listeners run, since one that reads `NowMs` takes this mutex itself.
        std::lock_guard lock(m_mutex);
        m_nowMs += ms;
    }
    NotifyClockListeners();
}

} // namespace platform
