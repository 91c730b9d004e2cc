/*
 * Derives tick counts, calendar times and formatted times from the current clock. Wall time
 * arrives in milliseconds and is split into whole seconds, which go through localtime_r or
 * gmtime_r, and a remainder of 0 to 999. Both halves round towards the past, so they also fit
 * together before 1970.
 */
#include "platform/sys/Time.h"

#include "platform/sys/Clock.h"

namespace {

SYSTEMTIME ToSystemTime(const std::tm& tm, int milliseconds) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(tm.tm_year + 1900);
    st.wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st.wDay = static_cast<WORD>(tm.tm_mday);
    st.wHour = static_cast<WORD>(tm.tm_hour);
    st.wMinute = static_cast<WORD>(tm.tm_min);
    st.wSecond = static_cast<WORD>(tm.tm_sec);
    st.wMilliseconds = static_cast<WORD>(milliseconds);
    return st;
}

int WallMilliseconds() {
    // The remainder of a negative time is negative and is shifted up: -1500 ms gives -500, then
    // 500, which belongs to second -2 of WallTime.
    const std::int64_t ms = platform::CurrentClock().WallNowMs() % 1000;
    return static_cast<int>(ms < 0 ? ms + 1000 : ms);
}

} // namespace

DWORD GetTickCount() {
    // The cast keeps the low 32 bits, so 4294967301 ms reads as 5.
    return static_cast<DWORD>(platform::CurrentClock().NowMs());
}

ULONGLONG GetTickCount64() {
    return platform::CurrentClock().NowMs();
}

void GetLocalTime(LPSYSTEMTIME time) {
    if (time != nullptr) {
        *time = ToSystemTime(platform::LocalTm(), WallMilliseconds());
    }
}

void GetSystemTime(LPSYSTEMTIME time) {
    if (time != nullptr) {
        const std::time_t now = platform::WallTime();
        std::tm tm{};
        ::gmtime_r(&now, &tm);
        *time = ToSystemTime(tm, WallMilliseconds());
    }
}

void Sleep(DWORD milliseconds) {
    platform::CurrentClock().Sleep(milliseconds);
}

namespace platform {

std::time_t WallTime() {
    const std::int64_t ms = CurrentClock().WallNowMs();
    // Plain division would round a negative time towards zero; -1500 ms becomes -2499 / 1000 = -2.
    return static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
}

std::tm LocalTm() {
    const std::time_t now = WallTime();
    std::tm tm{};
    ::localtime_r(&now, &tm);
    return tm;
}

std::string FormatLocalTime(const char* format) {
    return FormatTime(LocalTm(), format);
}

std::string FormatTime(const std::tm& time, const char* format) {
    if (format == nullptr || *format == '\0') {
        return {};
    }
    char buffer[1024];
    // strftime returns 0 when text and terminator exceed the buffer, which makes the string empty.
    const std::size_t length = std::strftime(buffer, sizeof buffer, format, &time);
    return std::string(buffer, length);
}

std::string FormatTime(const SYSTEMTIME& time, const char* format) {
    std::tm tm{};
    tm.tm_year = time.wYear - 1900;
    tm.tm_mon = time.wMonth - 1;
    tm.tm_mday = time.wDay;
    tm.tm_hour = time.wHour;
    tm.tm_min = time.wMinute;
    tm.tm_sec = time.wSecond;
    tm.tm_wday = time.wDayOfWeek;
    // SYSTEMTIME carries no daylight saving flag, so it is marked as unknown.
    tm.tm_isdst = -1;
    return FormatTime(tm, format);
}

} // namespace platform
