#pragma once
// File descriptors that a thread's loop watches: while the thread is in GetMessage, PeekMessage or a
// nested loop, a watched descriptor that becomes ready (poll events) calls its callback on that
// thread. Sockets with window notification and the display connection plug in here.

#include <functional>

namespace platform::user {

using FdCallback = std::function<void(short revents)>;

// Watches `fd` for `pollEvents` (POLLIN, POLLOUT...) on the calling thread's loop. Readiness is level
// triggered: the callback runs on each pass of the loop while the descriptor stays ready, so it must
// consume what is ready or change the events. Returns a token for UnwatchFd (never 0).
int WatchFd(int fd, short pollEvents, FdCallback callback);
// Changes the events a watch waits for (0 pauses it).
void SetWatchEvents(int token, short pollEvents);
// Ends a watch: its callback is not called after this returns on the watching thread.
void UnwatchFd(int token);

} // namespace platform::user
