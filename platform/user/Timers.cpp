/*
 * Routes SetTimer and KillTimer to the queue that QueueFor picks, so a window's timer sits with
 * the window's own thread whichever thread calls.
 */
#include "platform/user/Timers.h"

#include "platform/base/LastError.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/WindowTable.h"

using platform::user::ThreadQueue;

namespace {

// The queue that holds a window's timers: its thread's; the caller's for a thread timer.
std::shared_ptr<ThreadQueue> QueueFor(HWND hwnd) {
    if (hwnd == nullptr) {
        return ThreadQueue::Current();
    }
    const auto window = platform::user::WindowTable::Instance().Find(hwnd);
    // The record holds its queue weakly, so a window whose queue is already gone fails like an
    // unknown handle, with 0 or FALSE.
    auto queue = window ? window->queue.lock() : nullptr;
    if (!queue) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    }
    return queue;
}

} // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    auto queue = QueueFor(hwnd);
    return queue ? queue->SetTimer(hwnd, id, elapseMs, proc) : 0;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto queue = QueueFor(hwnd);
    return queue && queue->KillTimer(hwnd, id) ? TRUE : FALSE;
}
