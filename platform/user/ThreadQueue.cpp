#include "platform/user/ThreadQueue.h"

#include "platform/base/CurrentThread.h"
#include "platform/base/LastError.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Time.h"
#include "platform/user/Window.h"
#include "platform/user/WindowTable.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <unordered_map>

namespace platform::user {

struct ThreadQueue::SentMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::function<LRESULT()> task; // work to run on the queue's thread, in place of a window message
    std::weak_ptr<ThreadQueue> sender;
    std::atomic<bool> done{false};
    LRESULT result = 0;
};

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<DWORD, std::weak_ptr<ThreadQueue>> byThread;
    std::unordered_map<int, std::weak_ptr<ThreadQueue>> byWatch;
    std::atomic<int> nextWatch{1};
    ThreadQueue::MessageSource paintSource;
};
Registry& TheRegistry() {
    static Registry* registry = new Registry; // queues of threads that end late still find it
    return *registry;
}

// Input messages posted and not yet taken, in all queues together.
std::atomic<int>& InputWaitingCount() {
    static std::atomic<int> count{0};
    return count;
}

// Owns the calling thread's queue and ends it with the thread.
struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder() {
        if (queue) {
            queue->Shutdown();
        }
    }
};
thread_local QueueHolder tlsQueue;

} // namespace

bool MessageFilter::Matches(const MSG& msg) const {
    if (msg.message == WM_QUIT) {
        return true; // a quit is never filtered out
    }
    if (hwnd == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) {
        if (msg.hwnd != nullptr) {
            return false;
        }
    } else if (hwnd != nullptr && !WindowTable::Instance().IsSelfOrDescendant(msg.hwnd, hwnd)) {
        return false;
    }
    return (min == 0 && max == 0) || (msg.message >= min && msg.message <= max);
}

ThreadQueue::ThreadQueue(DWORD threadId)
    : threadId_(threadId), eventFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

ThreadQueue::~ThreadQueue() {
    if (eventFd_ >= 0) {
        ::close(eventFd_);
    }
}

std::shared_ptr<ThreadQueue> ThreadQueue::Current() {
    if (!tlsQueue.queue) {
        static const int clockListener = platform::AddClockListener([] { WakeAll(); });
        static_cast<void>(clockListener);
        tlsQueue.queue = std::shared_ptr<ThreadQueue>(new ThreadQueue(GetCurrentThreadId()));
        Registry& r = TheRegistry();
        std::lock_guard lock(r.mutex);
        r.byThread[tlsQueue.queue->threadId_] = tlsQueue.queue;
    }
    return tlsQueue.queue;
}

std::shared_ptr<ThreadQueue> ThreadQueue::ForThread(DWORD threadId) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    const auto it = r.byThread.find(threadId);
    return it == r.byThread.end() ? nullptr : it->second.lock();
}

void ThreadQueue::WakeAll() {
    std::vector<std::shared_ptr<ThreadQueue>> queues;
    {
        Registry& r = TheRegistry();
        std::lock_guard lock(r.mutex);
        for (auto& [id, weak] : r.byThread) {
            if (auto queue = weak.lock()) {
                queues.push_back(std::move(queue));
            }
        }
    }
    for (auto& queue : queues) {
        queue->Wake();
    }
}

void ThreadQueue::SetPaintSource(MessageSource source) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.paintSource = std::move(source);
}

bool ThreadQueue::IsAlive() const {
    std::lock_guard lock(mutex_);
    return alive_;
}

void ThreadQueue::Wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(eventFd_, &one, sizeof one);
}

MSG ThreadQueue::MakeMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) const {
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    msg.pt = WindowTable::Instance().CursorPos();
    return msg;
}

bool ThreadQueue::Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const MSG msg = MakeMsg(hwnd, message, wParam, lParam);
    {
        std::lock_guard lock(mutex_);
        if (!alive_) {
            return false;
        }
        posted_.push_back(msg);
    }
    Wake();
    return true;
}

bool ThreadQueue::PostInput(const MSG& msg) {
    {
        std::lock_guard lock(mutex_);
        if (!alive_) {
            return false;
        }
        input_.push_back(msg);
        InputWaitingCount().fetch_add(1, std::memory_order_relaxed);
    }
    Wake();
    return true;
}

bool ThreadQueue::InputWaiting() {
    return InputWaitingCount().load(std::memory_order_relaxed) > 0;
}

void ThreadQueue::PostQuit(int exitCode) {
    {
        std::lock_guard lock(mutex_);
        quitPending_ = true;
        quitCode_ = exitCode;
    }
    Wake();
}

bool ThreadQueue::Send(ThreadQueue& sender, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                       DWORD timeoutMs, LRESULT* result) {
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hwnd;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    return Deliver(sender, sent, timeoutMs, result);
}

bool ThreadQueue::RunTask(ThreadQueue& sender, std::function<LRESULT()> task, LRESULT* result) {
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = nullptr;
    sent->message = WM_NULL;
    sent->wParam = 0;
    sent->lParam = 0;
    sent->task = std::move(task);
    return Deliver(sender, sent, INFINITE, result);
}

bool ThreadQueue::Deliver(ThreadQueue& sender, const std::shared_ptr<SentMessage>& sent, DWORD timeoutMs,
                          LRESULT* result) {
    sent->sender = sender.shared_from_this();
    {
        std::lock_guard lock(mutex_);
        if (!alive_) {
            return false;
        }
        inbox_.push_back(sent);
    }
    Wake();
    Clock& clock = CurrentClock();
    const std::uint64_t deadline = timeoutMs == INFINITE ? UINT64_MAX : clock.NowMs() + timeoutMs;
    while (!sent->done.load(std::memory_order_acquire)) {
        sender.HandleSent();
        if (sent->done.load(std::memory_order_acquire)) {
            break;
        }
        if (!IsAlive()) {
            return false;
        }
        if (clock.NowMs() >= deadline) {
            SetLastError(ERROR_TIMEOUT);
            return false;
        }
        // Only the sender's eventfd: its posted messages, timers and watches wait until the send ends.
        pollfd pfd{sender.eventFd_, POLLIN, 0};
        const int timeout = deadline == UINT64_MAX ? -1 : clock.PollTimeout(deadline);
        if (::poll(&pfd, 1, timeout) > 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t got = ::read(sender.eventFd_, &count, sizeof count);
        }
    }
    if (result != nullptr) {
        *result = sent->result;
    }
    return true;
}

void ThreadQueue::HandleSent() {
    for (;;) {
        std::shared_ptr<SentMessage> sent;
        {
            std::lock_guard lock(mutex_);
            if (inbox_.empty()) {
                return;
            }
            sent = inbox_.front();
            inbox_.pop_front();
        }
        ++sendDepth_;
        LRESULT result = 0;
        if (sent->task) {
            result = sent->task();
        } else if (WindowTable::Instance().ThreadOf(sent->hwnd) == threadId_) {
            result = CallWindowProcOf(sent->hwnd, sent->message, sent->wParam, sent->lParam);
        }
        --sendDepth_;
        sent->result = result;
        sent->done.store(true, std::memory_order_release);
        if (auto sender = sent->sender.lock()) {
            sender->Wake();
        }
    }
}

bool ThreadQueue::TakeFrom(std::deque<MSG>& queue, const MessageFilter& filter, bool remove, MSG* msg) {
    std::lock_guard lock(mutex_);
    const auto it = std::find_if(queue.begin(), queue.end(), [&](const MSG& m) { return filter.Matches(m); });
    if (it == queue.end()) {
        return false;
    }
    *msg = *it;
    if (remove) {
        queue.erase(it);
    }
    return true;
}

bool ThreadQueue::TakeTimer(const MessageFilter& filter, bool remove, MSG* msg) {
    const std::uint64_t now = CurrentClock().NowMs();
    std::lock_guard lock(mutex_);
    Timer* due = nullptr;
    for (Timer& timer : timers_) {
        if (timer.dueMs > now) {
            continue;
        }
        MSG candidate{};
        candidate.hwnd = timer.hwnd;
        candidate.message = WM_TIMER;
        if (filter.Matches(candidate) && (due == nullptr || timer.dueMs < due->dueMs)) {
            due = &timer;
        }
    }
    if (due == nullptr) {
        return false;
    }
    *msg = MSG{};
    msg->hwnd = due->hwnd;
    msg->message = WM_TIMER;
    msg->wParam = due->id;
    msg->lParam = reinterpret_cast<LPARAM>(due->proc);
    msg->time = static_cast<DWORD>(now);
    if (remove) {
        due->dueMs = now + due->periodMs; // at most one WM_TIMER per timer, however late
    }
    return true;
}

int ThreadQueue::NextTimeout() const {
    std::uint64_t next = UINT64_MAX;
    {
        std::lock_guard lock(mutex_);
        for (const Timer& timer : timers_) {
            next = std::min(next, timer.dueMs);
        }
    }
    return next == UINT64_MAX ? -1 : CurrentClock().PollTimeout(next);
}

void ThreadQueue::PollOnce(int timeoutMs) {
    std::vector<pollfd> fds;
    std::vector<int> tokens;
    {
        std::lock_guard lock(mutex_);
        fds.reserve(watches_.size() + 1);
        fds.push_back(pollfd{eventFd_, POLLIN, 0});
        for (const auto& [token, watch] : watches_) {
            if (watch.events != 0) {
                fds.push_back(pollfd{watch.fd, watch.events, 0});
                tokens.push_back(token);
            }
        }
    }
    if (::poll(fds.data(), fds.size(), timeoutMs) <= 0) {
        return;
    }
    if (fds[0].revents != 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t got = ::read(eventFd_, &count, sizeof count);
    }
    for (std::size_t i = 1; i < fds.size(); ++i) {
        if (fds[i].revents == 0) {
            continue;
        }
        std::shared_ptr<FdCallback> callback;
        {
            std::lock_guard lock(mutex_);
            const auto it = watches_.find(tokens[i - 1]);
            if (it == watches_.end() || it->second.events == 0) {
                continue; // ended or paused by an earlier callback
            }
            callback = it->second.callback;
        }
        (*callback)(fds[i].revents);
    }
}

bool ThreadQueue::Get(MSG* msg, const MessageFilter& filter, bool remove, bool wait) {
    for (;;) {
        PollOnce(0);
        HandleSent();
        if (TakeFrom(posted_, filter, remove, msg)) {
            lastMessageTime_ = msg->time;
            lastMessagePos_ = msg->pt;
            return true;
        }
        {
            std::lock_guard lock(mutex_);
            if (quitPending_) {
                *msg = MakeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(quitCode_), 0);
                if (remove) {
                    quitPending_ = false;
                }
                return true;
            }
        }
        if (TakeFrom(input_, filter, remove, msg)) {
            if (remove) {
                InputWaitingCount().fetch_sub(1, std::memory_order_relaxed);
            }
            lastMessageTime_ = msg->time;
            lastMessagePos_ = msg->pt;
            return true;
        }
        MessageSource paint;
        {
            Registry& r = TheRegistry();
            std::lock_guard lock(r.mutex);
            paint = r.paintSource;
        }
        if (paint && paint(threadId_, filter, remove, msg)) {
            return true;
        }
        if (TakeTimer(filter, remove, msg)) {
            return true;
        }
        if (!wait) {
            return false;
        }
        PollOnce(NextTimeout());
    }
}

void ThreadQueue::WaitForInput() {
    {
        std::lock_guard lock(mutex_);
        if (!posted_.empty() || !input_.empty() || !inbox_.empty() || quitPending_) {
            return;
        }
    }
    PollOnce(NextTimeout());
}

UINT_PTR ThreadQueue::SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    const UINT period = std::clamp(elapseMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    const std::uint64_t due = CurrentClock().NowMs() + period;
    {
        std::lock_guard lock(mutex_);
        if (hwnd == nullptr) {
            const bool known = std::any_of(timers_.begin(), timers_.end(),
                                           [&](const Timer& t) { return t.hwnd == nullptr && t.id == id; });
            if (id == 0 || !known) {
                id = ++nextThreadTimerId_;
            }
        }
        const auto it = std::find_if(timers_.begin(), timers_.end(),
                                     [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
        if (it != timers_.end()) {
            *it = Timer{hwnd, id, period, due, proc}; // re-setting restarts the period
        } else {
            timers_.push_back(Timer{hwnd, id, period, due, proc});
        }
    }
    Wake();
    return hwnd == nullptr || id != 0 ? id : 1;
}

bool ThreadQueue::KillTimer(HWND hwnd, UINT_PTR id) {
    std::lock_guard lock(mutex_);
    const auto it = std::find_if(timers_.begin(), timers_.end(),
                                 [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers_.end()) {
        return false;
    }
    timers_.erase(it);
    return true;
}

void ThreadQueue::KillWindowTimers(HWND hwnd) {
    std::lock_guard lock(mutex_);
    std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd; });
}

bool ThreadQueue::HasTimerProc(HWND hwnd, UINT_PTR id, TIMERPROC proc) const {
    std::lock_guard lock(mutex_);
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.hwnd == hwnd && t.id == id && t.proc == proc; });
}

int ThreadQueue::Watch(int fd, short events, FdCallback callback) {
    Registry& r = TheRegistry();
    const int token = r.nextWatch.fetch_add(1);
    {
        std::lock_guard lock(mutex_);
        watches_[token] = FdWatch{fd, events, std::make_shared<FdCallback>(std::move(callback))};
    }
    {
        std::lock_guard lock(r.mutex);
        r.byWatch[token] = shared_from_this();
    }
    Wake();
    return token;
}

void ThreadQueue::SetWatchEvents(int token, short events) {
    {
        std::lock_guard lock(mutex_);
        const auto it = watches_.find(token);
        if (it == watches_.end()) {
            return;
        }
        it->second.events = events;
    }
    Wake();
}

void ThreadQueue::Unwatch(int token) {
    {
        std::lock_guard lock(mutex_);
        watches_.erase(token);
    }
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.byWatch.erase(token);
}

std::shared_ptr<ThreadQueue> ThreadQueue::ForWatch(int token) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    const auto it = r.byWatch.find(token);
    return it == r.byWatch.end() ? nullptr : it->second.lock();
}

void ThreadQueue::Shutdown() {
    WindowTable::Instance().ForgetThreadWindows(threadId_);
    std::deque<std::shared_ptr<SentMessage>> pending;
    {
        std::lock_guard lock(mutex_);
        alive_ = false;
        pending.swap(inbox_);
        posted_.clear();
        InputWaitingCount().fetch_sub(static_cast<int>(input_.size()), std::memory_order_relaxed);
        input_.clear();
        timers_.clear();
        watches_.clear();
    }
    for (auto& sent : pending) {
        sent->done.store(true, std::memory_order_release);
        if (auto sender = sent->sender.lock()) {
            sender->Wake();
        }
    }
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    const auto it = r.byThread.find(threadId_);
    if (it != r.byThread.end() && it->second.lock().get() == this) {
        r.byThread.erase(it);
    }
}

} // namespace platform::user
