/*
 * Pins down the time calls over a clock that can be replaced. A ManualClock installed by
 * ScopedClock feeds the tick counts, Sleep and the local time, so most cases move time with
 * Advance instead of waiting; the cases about the system clock read the real one and allow for its
 * running on. ScopedClock refers to the clock, so the clock is declared first and outlives it.
 */
#include "platform/sys/Clock.h"
#include "platform/sys/Time.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

TEST(ClockTest, TickCountFollowsAnInstalledClockAndWrapsAt32Bits) {
    // Starts 16 ms short of 2^32. Adding 0x20 gives 0x100000010, whose low 32 bits are 0x10, and
    // the unsigned difference 0x10 - 0xFFFFFFF0 is again 0x20.
    platform::ManualClock clock(0xFFFFFFF0ull);
    platform::ScopedClock scoped(clock);
    const DWORD before = GetTickCount();
    EXPECT_EQ(before, 0xFFFFFFF0u);
    clock.Advance(0x20);
    EXPECT_EQ(GetTickCount(), 0x10u);
    EXPECT_EQ(GetTickCount() - before, 0x20u); // differences survive the wrap
    EXPECT_EQ(GetTickCount64(), 0x100000010ull);
}

TEST(ClockTest, SleepOnAManualClockAdvancesItInsteadOfBlocking) {
    platform::ManualClock clock(5000);
    platform::ScopedClock scoped(clock);
    Sleep(60'000);
    EXPECT_EQ(GetTickCount64(), 65'000u);
}

TEST(ClockTest, AdvancingNotifiesListenersUntilRemoved) {
    platform::ManualClock clock;
    std::atomic<int> calls{0};
    const int token = platform::AddClockListener([&] { ++calls; });
    // This clock was never installed, yet advancing it notifies the listeners.
    clock.Advance(1);
    EXPECT_EQ(calls.load(), 1);
    platform::RemoveClockListener(token);
    clock.Advance(1);
    EXPECT_EQ(calls.load(), 1);
}

TEST(ClockTest, SystemClockTicksAndPollTimeoutRoundsToTheDeadline) {
    const ULONGLONG start = GetTickCount64();
    Sleep(20);
    EXPECT_GE(GetTickCount64() - start, 20u);
    const std::uint64_t now = platform::CurrentClock().NowMs();
    // A deadline already past gives 0 and not a negative number, since poll takes a negative
    // timeout as waiting without end.
    EXPECT_EQ(platform::CurrentClock().PollTimeout(now - 5), 0);
    // The 100 ms of slack cover the time that passes between reading now and this call.
    EXPECT_GT(platform::CurrentClock().PollTimeout(now + 1000), 900);

    platform::ManualClock manual(100);
    EXPECT_EQ(manual.PollTimeout(200), -1); // waits until advanced
    EXPECT_EQ(manual.PollTimeout(100), 0);
}

TEST(ClockTest, TheSystemStampIsTheCoarseMonotonicClock) {
    // The first stamp finds the kernel's reader, the later ones call it straight.
    const auto coarseMs = [] {
        timespec ts{};
        ::clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
        return static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
               static_cast<std::uint64_t>(ts.tv_nsec) / 1'000'000u;
    };
    // The stamp is bracketed by two direct readings. Equality is allowed because the coarse clock
    // moves in steps of several milliseconds.
    for (int i = 0; i < 3; ++i) {
        const std::uint64_t before = coarseMs();
        const std::uint64_t stamp = platform::SystemStampMs();
        EXPECT_LE(before, stamp);
        EXPECT_LE(stamp, coarseMs());
    }
}

TEST(ClockTest, LocalTimeAndFormattingUseTheClocksWallTime) {
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 1; // February
    when.tm_mday = 29;
    when.tm_hour = 23;
    when.tm_min = 59;
    when.tm_sec = 58;
    // Lets mktime work out daylight saving itself. It reads the fields as local time, so the
    // expectations hold in whatever zone the test runs.
    when.tm_isdst = -1;
    const std::time_t t = ::mktime(&when);
    // The second argument is wall time in milliseconds; the extra 250 come back as wMilliseconds.
    platform::ManualClock clock(0, static_cast<std::int64_t>(t) * 1000 + 250);
    platform::ScopedClock scoped(clock);

    SYSTEMTIME st{};
    GetLocalTime(&st);
    EXPECT_EQ(st.wYear, 2024);
    EXPECT_EQ(st.wMonth, 2);
    EXPECT_EQ(st.wDay, 29);
    EXPECT_EQ(st.wDayOfWeek, 4); // a Thursday
    EXPECT_EQ(st.wHour, 23);
    EXPECT_EQ(st.wMinute, 59);
    EXPECT_EQ(st.wSecond, 58);
    EXPECT_EQ(st.wMilliseconds, 250);

    // 23:59:58.250 on 29 February of a leap year plus two seconds is 00:00:00.250 on 1 March, so
    // the wall time moves along with the ticks.
    clock.Advance(2000); // into the next day
    GetLocalTime(&st);
    EXPECT_EQ(st.wMonth, 3);
    EXPECT_EQ(st.wDay, 1);

    EXPECT_EQ(platform::FormatLocalTime("%Y-%m-%d %H:%M:%S"), "2024-03-01 00:00:00");
    // GBK text around the conversions stays as it is.
    EXPECT_EQ(platform::FormatLocalTime("时间%Y_%m_%d——%H:%M"), std::string("时间2024_03_01——00:00"));
    // Formats the SYSTEMTIME it is handed, here the one read after the advance.
    EXPECT_EQ(platform::FormatTime(st, "%H:%M:%S"), "00:00:00");
    EXPECT_EQ(platform::FormatLocalTime(""), "");
}

} // namespace
