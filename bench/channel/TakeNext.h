#pragma once
// Waiting for the next packet of a channel end without spinning: the end posts its owner window a
// notification when data comes, so the thread sleeps in its message loop between tries.

#include "platform/user/MessageQueue.h"
#include "platform/user/WindowApi.h"

namespace bench {

// Tries `take` (true once a packet was taken), running the thread's messages in between; false when
// the message loop ends first.
template <typename Take> bool TakeNext(Take take) {
    for (;;) {
        if (take()) {
            return true;
        }
        MSG msg;
        if (GetMessage(&msg, nullptr, 0, 0) <= 0) {
            return false;
        }
        DispatchMessage(&msg);
    }
}

} // namespace bench
