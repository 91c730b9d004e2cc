/*
 * Starts a descriptor watch on the calling thread's queue and later finds that queue again from
 * the token alone; a token with no queue is ignored.
 */
#include "platform/user/WatchFd.h"

#include "platform/user/ThreadQueue.h"

namespace platform::user {

int WatchFd(int fd, short pollEvents, FdCallback callback) {
    return user::ThreadQueue::Current()->Watch(fd, pollEvents, std::move(callback));
}

void SetWatchEvents(int token, short pollEvents) {
    if (auto queue = user::ThreadQueue::ForWatch(token)) {
        queue->SetWatchEvents(token, pollEvents);
    }
}

void UnwatchFd(int token) {
    if (auto queue = user::ThreadQueue::ForWatch(token)) {
        queue->Unwatch(token);
    }
}

} // namespace platform::user
