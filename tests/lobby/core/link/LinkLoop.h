#pragma once
// Runs the calling thread's message loop until a condition holds or a time limit passes, for the
// link tests: the link's socket events arrive through the loop.

#include "platform/sys/Time.h"
#include "platform/user/User.h"

#include <functional>

namespace test::link {

inline bool PumpUntil(const std::function<bool()>& done, DWORD limitMs = 10000) {
    // A thread timer wakes the loop now and then, so that the limit is seen without traffic.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, nullptr);
    const DWORD start = GetTickCount();
    MSG msg;
    while (!done() && GetTickCount() - start < limitMs) {
        if (GetMessage(&msg, nullptr, 0, 0) <= 0) {
            break;
        }
        DispatchMessage(&msg);
    }
    KillTimer(nullptr, timer);
    return done();
}

} // namespace test::link
