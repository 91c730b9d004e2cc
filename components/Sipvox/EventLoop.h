#pragma once
// The component's one event thread: every SIP, SDP and RTP object of every agent of the process
// lives on it, as the SIP stack wants. The first agent starts it and the last one stops it; work
// from other threads is handed to it through its queue and waited for.

#include <functional>

namespace sipvox {

// False when the thread cannot be had.
bool JoinEventLoop();
void LeaveEventLoop();
// Runs `work` on the event thread and returns when it has run (at once on the thread itself).
void RunOnEventLoop(const std::function<void()>& work);

} // namespace sipvox
