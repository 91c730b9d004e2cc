#pragma once
// The tick count, the local time and Sleep, all read from the one clock (platform/sys/Clock.h).

#include "platform/base/Types.h"

#include <ctime>
#include <string>

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;     // 1..12
    WORD wDayOfWeek; // 0 = Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
static_assert(sizeof(SYSTEMTIME) == 16);
using LPSYSTEMTIME = SYSTEMTIME*;

// Milliseconds of the clock, 32 bits: wraps after 49.7 days, so compare ticks by their difference.
DWORD GetTickCount();
ULONGLONG GetTickCount64();
void GetLocalTime(LPSYSTEMTIME time);
void GetSystemTime(LPSYSTEMTIME time); // UTC
void Sleep(DWORD milliseconds);

namespace platform {

// The clock's wall time in seconds since 1970, as time() counts them.
std::time_t WallTime();
// The broken-down local time of the clock's wall time.
std::tm LocalTm();
// strftime over `format` (GBK bytes outside the conversions are kept as they are) at the clock's local
// time or a given one; empty when the result does not fit a generous limit.
std::string FormatLocalTime(const char* format);
std::string FormatTime(const std::tm& time, const char* format);
std::string FormatTime(const SYSTEMTIME& time, const char* format);

} // namespace platform
