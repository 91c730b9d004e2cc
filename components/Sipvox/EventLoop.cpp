/*
 * Runs one libre event loop on a thread shared by all its users. The first JoinEventLoop starts it
 * and the last LeaveEventLoop stops it; between them RunOnEventLoop passes work through the
 * message queue and waits for it.
 */
#include "components/Sipvox/EventLoop.h"

#include "components/Sipvox/Re.h"

#include <future>
#include <mutex>
#include <thread>

namespace sipvox {
namespace {

enum Message { kWork = 1, kStop = 2 };

// Lives on the waiting caller's stack, which stays valid until done is set.
struct Work {
    const std::function<void()>* work;
    std::promise<void> done;
};

std::mutex g_Lock; // the users, the thread and the queue
int g_nUsers = 0;
std::thread g_Thread;
struct mqueue* g_pQueue = nullptr;
std::thread::id g_LoopId;

void OnMessage(int id, void* data, void*) {
    if (id == kStop) {
        re_cancel();
        return;
    }
    auto* work = static_cast<Work*>(data);
    (*work->work)();
    work->done.set_value();
}

// Each path sets the promise, since JoinEventLoop waits for it.
void Main(std::promise<bool>* started) {
    if (libre_init() != 0) {
        started->set_value(false);
        return;
    }
    fd_setsize(8192);
    if (mqueue_alloc(&g_pQueue, OnMessage, nullptr) != 0) {
        libre_close();
        started->set_value(false);
        return;
    }
    started->set_value(true);
    re_main(nullptr);
    g_pQueue = static_cast<struct mqueue*>(mem_deref(g_pQueue));
    libre_close();
}

} // namespace

bool JoinEventLoop() {
    std::lock_guard<std::mutex> hold(g_Lock);
    if (g_nUsers > 0) {
        ++g_nUsers;
        return true;
    }
    std::promise<bool> started;
    auto ready = started.get_future();
    g_Thread = std::thread(Main, &started);
    g_LoopId = g_Thread.get_id();
    if (!ready.get()) {
        // The user count is still 0, so a later call can try again.
        g_Thread.join();
        return false;
    }
    g_nUsers = 1;
    return true;
}

// Must not run on the loop's thread, which it joins. A surplus call does nothing.
void LeaveEventLoop() {
    std::lock_guard<std::mutex> hold(g_Lock);
    if (g_nUsers == 0 || --g_nUsers > 0) {
        return;
    }
    mqueue_push(g_pQueue, kStop, nullptr);
    g_Thread.join();
}

void RunOnEventLoop(const std::function<void()>& work) {
    // Queuing from the loop's own thread would wait for itself forever.
    if (std::this_thread::get_id() == g_LoopId) {
        work();
        return;
    }
    Work item{&work, {}};
    auto done = item.done.get_future();
    if (mqueue_push(g_pQueue, kWork, &item) != 0) {
        return;
    }
    done.wait();
}

} // namespace sipvox
