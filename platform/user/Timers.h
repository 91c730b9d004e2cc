#pragma once
// Window and thread timers: WM_TIMER comes when a timer is due and no posted message waits, at most
// one per timer however late; the time is the platform's clock (platform/sys/Clock.h).

#include "platform/base/Types.h"

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// Setting an id that is already set restarts it with the new period and callback. A timer of a
// window ends with the window. Without a window, the return value is a new id for a thread timer.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
