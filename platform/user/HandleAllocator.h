#pragma once
// Window handle numbers: 32 bits, never 0, and unique among the user's processes on the machine,
// because a handle travels on command lines and in channel commands to other processes.

#include "platform/base/Types.h"

#include <atomic>

namespace platform::user {

class HandleAllocator {
public:
    static HandleAllocator& Instance();
    // The next number; never one of the values reserved for the special handles (0, 1 and the top
    // of the range) and never one another process of the user holds.
    DWORD Next();
    // Whether a number is one Next could have given (any process): others name no window anywhere.
    static bool CouldBeHandle(DWORD number);

private:
    HandleAllocator();
    std::atomic<DWORD>* m_counter = nullptr; // in a segment the user's processes share
    std::atomic<DWORD> m_local{0};
};

} // namespace platform::user
