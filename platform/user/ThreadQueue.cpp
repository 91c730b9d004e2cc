/*
 * Carries messages between threads and puts a thread to sleep until there is work for it. Posts,
 * input and sends are added under the queue's mutex, flagged in an atomic and announced by Wake;
 * the owning thread collects them in Get, which tries each source in a fixed order and then
 * sleeps. A send blocks its sender in Deliver, which keeps serving the sender's own inbox. A
 * registry shared by the process finds queues by thread or watch token through weak references, so
 * it keeps no queue alive. The registry's mutex and a queue's mutex are not held together here.
 */
#include "platform/user/ThreadQueue.h"

#include "platform/base/CurrentThread.h"
#include "platform/base/HotThreadLocal.h"
#include "platform/base/LastError.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Time.h"
#include "platform/user/Window.h"
#include "platform/user/WindowTable.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <linux/futex.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <unordered_map>

namespace platform::user {

// One cross-thread call, owned jointly by sender and receiver, so it outlives a sender that timed
// out while the record was still in the inbox. `result` is a plain field: it is written before
// `done` is stored with release and read after `done` is loaded with acquire.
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
    // Tokens are drawn from one counter for all queues, so a token alone identifies both the watch
    // and its queue.
    std::atomic<int> nextWatch{1};
    std::atomic<ThreadQueue::MessageSource> paintSource{nullptr};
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
        // Moving the pointer out keeps a strong reference until Shutdown returns; Shutdown needs
        // it, as it compares its own registry entry by locking the weak pointer.
        if (const auto ending = std::move(queue)) {
            ending->Shutdown();
        }
    }
};
thread_local QueueHolder tlsQueue;

// The word under an atomic count, for the futex calls.
std::uint32_t* CountWord(std::atomic<std::uint32_t>& count) {
    // The kernel compares a plain 32-bit word, so the atomic must hold nothing besides its value.
    static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));
    return reinterpret_cast<std::uint32_t*>(&count);
}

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
    // Both bounds 0 mean no range at all; otherwise both ends are included. With min 0x100 and max
    // 0x108, message 0x108 matches and 0x109 does not.
    return (min == 0 && max == 0) || (msg.message >= min && msg.message <= max);
}

ThreadQueue::ThreadQueue(DWORD threadId)
    : m_threadId(threadId), m_eventFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

ThreadQueue::~ThreadQueue() {
    if (m_eventFd >= 0) {
        ::close(m_eventFd);
    }
}

std::shared_ptr<ThreadQueue> ThreadQueue::Current() {
    // Called for its side effect: it makes sure that tlsQueue holds a queue before the pointer is
    // copied.
    OfThisThread();
    return tlsQueue.queue;
}

PLATFORM_HOT_THREAD_LOCAL constinit ThreadQueue* ThreadQueue::s_current = nullptr;

ThreadQueue& ThreadQueue::MakeForThisThread() {
    if (!tlsQueue.queue) {
        // A function-local static, so the listener is added once per process, by the first thread
        // that makes a queue. Sleeping threads have computed their timeouts from the old time and
        // must wake to compute them again.
        static const int clockListener = platform::AddClockListener([] { WakeAll(); });
        static_cast<void>(clockListener);
        tlsQueue.queue = std::shared_ptr<ThreadQueue>(new ThreadQueue(GetCurrentThreadId()));
        Registry& r = TheRegistry();
        std::lock_guard lock(r.mutex);
        r.byThread[tlsQueue.queue->m_threadId] = tlsQueue.queue;
    }
    s_current = tlsQueue.queue.get();
    return *s_current;
}

std::shared_ptr<ThreadQueue> ThreadQueue::ForThread(DWORD threadId) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    const auto it = r.byThread.find(threadId);
    return it == r.byThread.end() ? nullptr : it->second.lock();
}

void ThreadQueue::WakeAll() {
    // Strong references are gathered under the registry's lock and woken after it is released, so
    // the lock is not held over the system calls and no queue is destroyed before its turn.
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
    TheRegistry().paintSource.store(source, std::memory_order_release);
}

void ThreadQueue::Wake() {
    // Sequentially consistent on both sides: either this sees the sleeper's flag, or the sleeper
    // sees this count before it sleeps.
    m_wakes.fetch_add(1);
    // An awake thread needs no system call: its next Sleep finds that m_wakes differs from
    // m_wakesSeen and does not block. Only the owning thread sleeps on the count, so waking one
    // waiter is enough.
    switch (m_sleeping.load()) {
    case Sleeping::No:
        break;
    case Sleeping::OnCount:
        ::syscall(SYS_futex, CountWord(m_wakes), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
        break;
    case Sleeping::InPoll: {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_eventFd, &one, sizeof one);
        break;
    }
    }
}

bool ThreadQueue::Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsThisThread()) {
        return PostFromThisThread(hwnd, message, wParam, lParam);
    }
    MSG msg;
    // The time and pointer position are stamped here, on the posting thread, not when the message
    // is taken.
    FillMsg(msg, hwnd, message, wParam, lParam);
    {
        std::lock_guard lock(m_mutex);
        // Tested under the same lock that Shutdown takes to clear `m_alive`, so no message can
        // slip into a list after it was cleared.
        if (!m_alive) {
            return false;
        }
        m_posted.push_back(msg);
        m_postedWaiting.store(true, std::memory_order_release);
    }
    Wake();
    return true;
}

void ThreadQueue::MoveOverPosted() {
    // The flag is cleared under the lock that posters hold to set it, so a post that arrives just
    // after the move sets it again and is not overlooked.
    std::lock_guard lock(m_mutex);
    m_own.append(m_posted);
    m_postedWaiting.store(false, std::memory_order_relaxed);
}

bool ThreadQueue::PostInput(const MSG& msg) {
    {
        std::lock_guard lock(m_mutex);
        if (!m_alive) {
            return false;
        }
        m_input.push_back(msg);
        m_inputWaiting.store(true, std::memory_order_release);
        // Counted under the lock together with the push, so that Shutdown, which subtracts the
        // size of m_input under the same lock, takes off exactly what was added and not yet taken.
        InputWaitingCount().fetch_add(1, std::memory_order_relaxed);
    }
    Wake();
    return true;
}

bool ThreadQueue::InputWaiting() {
    return InputWaitingCount().load(std::memory_order_relaxed) > 0;
}

void ThreadQueue::PostQuit(int exitCode) {
    // A flag and not a queued message: Get turns it into WM_QUIT only after it finds no posted
    // message that matches its filter. A second call before that replaces the exit code.
    m_quitPending = true;
    m_quitCode = exitCode;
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
    // With `task` set, HandleSent looks at neither the window nor the message; these fields are
    // only given defined values.
    sent->hwnd = nullptr;
    sent->message = WM_NULL;
    sent->wParam = 0;
    sent->lParam = 0;
    sent->task = std::move(task);
    return Deliver(sender, sent, INFINITE, result);
}

bool ThreadQueue::Deliver(ThreadQueue& sender, const std::shared_ptr<SentMessage>& sent, DWORD timeoutMs,
                          LRESULT* result) {
    // HandleSent uses this to wake the sender. It is weak, so an undelivered record does not keep
    // the sender's queue alive.
    sent->sender = sender.shared_from_this();
    {
        std::lock_guard lock(m_mutex);
        if (!m_alive) {
            return false;
        }
        m_inbox.push_back(sent);
        m_sentWaiting.store(true, std::memory_order_release);
    }
    Wake();
    Clock& clock = CurrentClock();
    // With INFINITE the deadline is the largest 64-bit value, which also tells the sleep below to
    // use no time limit.
    const std::uint64_t deadline = timeoutMs == INFINITE ? UINT64_MAX : clock.NowMs() + timeoutMs;
    while (!sent->done.load(std::memory_order_acquire)) {
        // The sender must go on answering its own inbox: if threads A and B send to each other at
        // once, each waits for a reply that only the other can give, and without this both would
        // wait forever.
        sender.HandleSent();
        if (sent->done.load(std::memory_order_acquire)) {
            break;
        }
        if (!IsAlive()) {
            return false;
        }
        // Giving up does not withdraw the message: it stays in the inbox, and the receiver may
        // still handle it later. `*result` is left untouched.
        if (clock.NowMs() >= deadline) {
            SetLastError(ERROR_TIMEOUT);
            return false;
        }
        // Only the sender's wakes: its posted messages, timers and watches wait until the send ends.
        sender.Sleep(deadline == UINT64_MAX ? -1 : clock.PollTimeout(deadline), false);
    }
    if (result != nullptr) {
        *result = sent->result;
    }
    return true;
}

void ThreadQueue::HandleSent() {
    while (m_sentWaiting.load(std::memory_order_acquire)) {
        std::shared_ptr<SentMessage> sent;
        {
            // The lock covers only the removal. The handler runs without it, as it may post, send
            // or set timers on this same queue.
            std::lock_guard lock(m_mutex);
            if (m_inbox.empty()) {
                m_sentWaiting.store(false, std::memory_order_relaxed);
                return;
            }
            sent = std::move(m_inbox.front());
            m_inbox.pop_front();
            m_sentWaiting.store(!m_inbox.empty(), std::memory_order_relaxed);
        }
        // A depth and not a flag, because handlers nest: one that sends to another thread waits in
        // Deliver, which calls HandleSent again on this queue.
        ++m_sendDepth;
        LRESULT result = 0;
        if (sent->task) {
            // A message whose window does not belong to this thread when its turn comes is not
            // dispatched; the sender gets 0.
            result = sent->task();
        } else if (WindowTable::Instance().ThreadOf(sent->hwnd) == m_threadId) {
            result = CallWindowProcOf(sent->hwnd, sent->message, sent->wParam, sent->lParam);
        }
        --m_sendDepth;
        sent->result = result;
        // Must follow the store of `result`, and the wake must follow this: a sender woken earlier
        // could find `done` still false and go back to sleep.
        sent->done.store(true, std::memory_order_release);
        if (auto sender = sent->sender.lock()) {
            sender->Wake();
        }
    }
}

bool ThreadQueue::TakeFrom(MessageRing& queue, const MessageFilter& filter, bool remove, MSG* msg) {
    // Finds the oldest message that matches; those skipped keep their places. An empty queue
    // leaves index 0 equal to the size and returns false.
    std::size_t index = 0;
    if (!filter.TakesAll()) {
        while (index < queue.size() && !filter.Matches(queue[index])) {
            ++index;
        }
    }
    if (index == queue.size()) {
        return false;
    }
    *msg = queue[index];
    if (remove) {
        queue.erase(index);
    }
    return true;
}

bool ThreadQueue::TakeInput(const MessageFilter& filter, bool remove, MSG* msg) {
    if (!m_inputWaiting.load(std::memory_order_acquire)) {
        return false;
    }
    std::lock_guard lock(m_mutex);
    if (!TakeFrom(m_input, filter, remove, msg)) {
        return false;
    }
    if (remove) {
        InputWaitingCount().fetch_sub(1, std::memory_order_relaxed);
        // Recomputed only after a removal; a peek leaves both the list and the flag as they were.
        m_inputWaiting.store(!m_input.empty(), std::memory_order_relaxed);
    }
    return true;
}

bool ThreadQueue::TakeTimer(const MessageFilter& filter, bool remove, MSG* msg) {
    std::lock_guard lock(m_mutex);
    if (m_timers.empty()) {
        return false; // and no clock read for a thread that runs no timer
    }
    const std::uint64_t now = CurrentClock().NowMs();
    Timer* due = nullptr;
    for (Timer& timer : m_timers) {
        if (timer.dueMs > now) {
            continue;
        }
        MSG candidate{};
        candidate.hwnd = timer.hwnd;
        candidate.message = WM_TIMER;
        // The timer longest overdue wins, and on a tie the one earlier in the list. Since a taken
        // timer is set to a later time, a fast one cannot keep the others from their turn.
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
        // Counted from now and not from the missed time: a timer of 100 ms due at 1000 but taken
        // at 1350 gives one message and is next due at 1450. A peek leaves it due.
        due->dueMs = now + due->periodMs; // at most one WM_TIMER per timer, however late
    }
    return true;
}

int ThreadQueue::NextTimeout() const {
    std::uint64_t next = UINT64_MAX;
    {
        std::lock_guard lock(m_mutex);
        for (const Timer& timer : m_timers) {
            next = std::min(next, timer.dueMs);
        }
    }
    // With no timer the result is -1, which Sleep takes as no limit.
    return next == UINT64_MAX ? -1 : CurrentClock().PollTimeout(next);
}

void ThreadQueue::Sleep(int timeoutMs, bool watches) {
    // The eventfd has to be the first entry: Poll recognises it by there being one more descriptor
    // than tokens.
    std::vector<pollfd> fds{pollfd{m_eventFd, POLLIN, 0}};
    std::vector<int> tokens;
    if (watches) {
        std::lock_guard lock(m_mutex);
        for (const auto& [token, watch] : m_watches) {
            if (watch.events != 0) {
                fds.push_back(pollfd{watch.fd, watch.events, 0});
                tokens.push_back(token);
            }
        }
    }
    // Watches paused with events 0 were not added, so a thread that has only those sleeps on the
    // futex too.
    const bool onCount = tokens.empty();
    // The flag must be stored before the count is read. In the other order a wake between the two
    // would see No, make no system call, and the thread would sleep through it.
    m_sleeping.store(onCount ? Sleeping::OnCount : Sleeping::InPoll);
    const std::uint32_t wakes = m_wakes.load();
    if (wakes != m_wakesSeen) {
        timeoutMs = 0; // woken since the last sleep: only look, at the watches if any
    }
    if (onCount && timeoutMs != 0) {
        // Splits milliseconds for the futex: 2500 becomes 2 s and 500000000 ns. The kernel
        // compares the count with `wakes` once more before it blocks, so a wake that came after
        // the load makes the call return at once. A negative timeout passes null, for no limit.
        timespec relative{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
        ::syscall(SYS_futex, CountWord(m_wakes), FUTEX_WAIT_PRIVATE, wakes,
                  timeoutMs < 0 ? nullptr : &relative, nullptr, 0);
    } else if (!onCount) {
        Poll(fds, tokens, timeoutMs);
        m_lastWatchPoll = std::chrono::steady_clock::now();
    }
    m_sleeping.store(Sleeping::No);
    // Every wake counted so far is taken: the caller tests again for what they announced.
    m_wakesSeen = m_wakes.load();
}

void ThreadQueue::PollWatches() {
    std::vector<pollfd> fds;
    std::vector<int> tokens;
    std::chrono::steady_clock::time_point now;
    {
        std::lock_guard lock(m_mutex);
        now = std::chrono::steady_clock::now();
        // Looked at within the last millisecond (here or by a sleep): the look waits, so that a
        // socket read and handled costs no poll of its own between the sleeps that hear it.
        if (now - m_lastWatchPoll < std::chrono::milliseconds(1)) {
            return;
        }
        for (const auto& [token, watch] : m_watches) {
            if (watch.events != 0) {
                fds.push_back(pollfd{watch.fd, watch.events, 0});
                tokens.push_back(token);
            }
        }
    }
    // Set before the callbacks run, and also when each watch is paused, so the next look is again
    // at least a millisecond away.
    m_lastWatchPoll = now;
    if (!fds.empty()) {
        Poll(fds, tokens, 0);
    }
}

void ThreadQueue::Poll(std::vector<pollfd>& fds, const std::vector<int>& tokens, int timeoutMs) {
    // A timeout and an interrupted call both end here; the callers test their sources again, so
    // neither needs handling.
    if (::poll(fds.data(), fds.size(), timeoutMs) <= 0) {
        return;
    }
    const bool withEventFd = fds.size() > tokens.size();
    if (withEventFd && fds[0].revents != 0) {
        // Reading resets the eventfd's counter to zero, however many wakes wrote to it; left
        // unread, it would make each later poll return at once.
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t got = ::read(m_eventFd, &count, sizeof count);
    }
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // Skips the eventfd's slot: with 3 descriptors and 2 tokens, tokens[1] belongs to fds[2].
        // PollWatches passes no eventfd, and there the indexes are equal.
        const pollfd& ready = fds[i + (withEventFd ? 1 : 0)];
        if (ready.revents == 0) {
            continue;
        }
        // Held by a shared pointer of its own and called without the lock, so a callback may end
        // its own watch, or add others, without destroying the function that is running.
        std::shared_ptr<FdCallback> callback;
        {
            std::lock_guard lock(m_mutex);
            const auto it = m_watches.find(tokens[i]);
            if (it == m_watches.end() || it->second.events == 0) {
                continue; // ended or paused by an earlier callback
            }
            callback = it->second.callback;
        }
        (*callback)(ready.revents);
    }
}

// The order of the tests is the priority: sent messages, posts, quit, input, paint, timers. Each
// pass starts from the top, so after a sleep a fresh post still comes before a timer that fell
// due. Without `wait` there is one pass, which still handles sent messages and runs watch
// callbacks.
bool ThreadQueue::Get(MSG* msg, const MessageFilter& filter, bool remove, bool wait) {
    for (;;) {
        // Tested here, so that a thread with no watches and no sends waiting makes no call for them.
        if (m_watching.load(std::memory_order_acquire)) {
            PollWatches();
        }
        if (m_sentWaiting.load(std::memory_order_acquire)) {
            HandleSent();
        }
        TakeOverPosted();
        if (TakeFrom(m_own, filter, remove, msg)) {
            m_lastMessageTime = msg->time;
            m_lastMessagePos = msg->pt;
            return true;
        }
        if (m_quitPending) {
            // Built without asking the filter, as a quit passes any filter; a peek leaves it
            // pending.
            FillMsg(*msg, nullptr, WM_QUIT, static_cast<WPARAM>(m_quitCode), 0);
            if (remove) {
                m_quitPending = false;
            }
            return true;
        }
        if (TakeInput(filter, remove, msg)) {
            m_lastMessageTime = msg->time;
            m_lastMessagePos = msg->pt;
            return true;
        }
        const MessageSource paint = TheRegistry().paintSource.load(std::memory_order_acquire);
        if (paint != nullptr && paint(m_threadId, filter, remove, msg)) {
            return true;
        }
        if (TakeTimer(filter, remove, msg)) {
            return true;
        }
        if (!wait) {
            return false;
        }
        Sleep(NextTimeout(), true);
    }
}

// Sleeps once at most and does not say why it returned: a wake, a timer or a watch callback can
// end it, so the caller must look at the queue again.
void ThreadQueue::WaitForInput() {
    if (!m_own.empty() || m_quitPending || m_postedWaiting.load() || m_inputWaiting.load() ||
        m_sentWaiting.load()) {
        return;
    }
    Sleep(NextTimeout(), true);
}

UINT_PTR ThreadQueue::SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    const UINT period = std::clamp(elapseMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    const std::uint64_t due = CurrentClock().NowMs() + period;
    {
        std::lock_guard lock(m_mutex);
        if (hwnd == nullptr) {
            const bool known = std::any_of(m_timers.begin(), m_timers.end(),
                                           [&](const Timer& t) { return t.hwnd == nullptr && t.id == id; });
            // A timer without a window keeps the caller's id only if that id already exists, which
            // re-sets it; otherwise the queue picks one. The counter starts at 0x7FFF, so the
            // first id handed out is 0x8000.
            if (id == 0 || !known) {
                id = ++m_nextThreadTimerId;
            }
        }
        const auto it = std::find_if(m_timers.begin(), m_timers.end(),
                                     [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
        if (it != m_timers.end()) {
            *it = Timer{hwnd, id, period, due, proc}; // re-setting restarts the period
        } else {
            m_timers.push_back(Timer{hwnd, id, period, due, proc});
        }
    }
    // A thread already asleep chose its timeout before this timer existed; the wake makes it
    // compute the timeout again.
    Wake();
    // A window timer may have id 0, but 0 as a return value means failure, so 1 is returned
    // instead. The timer itself keeps id 0, and KillTimer must be given 0.
    return hwnd == nullptr || id != 0 ? id : 1;
}

// Needs no wake: a thread sleeping towards the removed timer wakes at the old time, finds nothing
// due and sleeps again.
bool ThreadQueue::KillTimer(HWND hwnd, UINT_PTR id) {
    std::lock_guard lock(m_mutex);
    const auto it = std::find_if(m_timers.begin(), m_timers.end(),
                                 [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == m_timers.end()) {
        return false;
    }
    m_timers.erase(it);
    return true;
}

void ThreadQueue::KillWindowTimers(HWND hwnd) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

bool ThreadQueue::HasTimerProc(HWND hwnd, UINT_PTR id, TIMERPROC proc) const {
    std::lock_guard lock(m_mutex);
    // The window, id and procedure must all match, so a timer that was killed, or set again with
    // another procedure, gives false.
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const Timer& t) { return t.hwnd == hwnd && t.id == id && t.proc == proc; });
}

int ThreadQueue::Watch(int fd, short events, FdCallback callback) {
    Registry& r = TheRegistry();
    const int token = r.nextWatch.fetch_add(1);
    {
        std::lock_guard lock(m_mutex);
        m_watches[token] = FdWatch{fd, events, std::make_shared<FdCallback>(std::move(callback))};
        m_watching.store(true, std::memory_order_release);
    }
    {
        std::lock_guard lock(r.mutex);
        r.byWatch[token] = shared_from_this();
    }
    // A thread already asleep does not have the new descriptor in its poll set; the wake makes it
    // build the set again.
    Wake();
    return token;
}

void ThreadQueue::SetWatchEvents(int token, short events) {
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_watches.find(token);
        if (it == m_watches.end()) {
            return;
        }
        it->second.events = events;
    }
    // The thread itself reads the events afresh before it next sleeps: waking it would only make
    // that sleep a look, and, from a callback of its poll, cost an eventfd write and read.
    if (!IsThisThread()) {
        Wake();
    }
}

void ThreadQueue::Unwatch(int token) {
    {
        std::lock_guard lock(m_mutex);
        // A poll in progress may still report the descriptor, but Poll looks the token up again
        // before it calls back and skips a watch that is gone.
        m_watches.erase(token);
        m_watching.store(!m_watches.empty(), std::memory_order_release);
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
    if (IsThisThread()) {
        s_current = nullptr; // the thread's late calls make no use of an ended queue
    }
    WindowTable::Instance().ForgetThreadWindows(m_threadId);
    std::deque<std::shared_ptr<SentMessage>> pending;
    {
        std::lock_guard lock(m_mutex);
        m_alive = false;
        // Taken out under the lock and answered below without it. As `m_alive` is already false,
        // Deliver adds nothing more to the inbox.
        pending.swap(m_inbox);
        m_sentWaiting.store(false);
        m_own.clear();
        m_posted.clear();
        m_postedWaiting.store(false);
        InputWaitingCount().fetch_sub(static_cast<int>(m_input.size()), std::memory_order_relaxed);
        m_input.clear();
        m_inputWaiting.store(false);
        m_timers.clear();
        m_watches.clear();
        m_watching.store(false);
    }
    for (auto& sent : pending) {
        // `result` still holds its initial 0, which is what the waiting sender receives.
        sent->done.store(true, std::memory_order_release);
        if (auto sender = sent->sender.lock()) {
            sender->Wake();
        }
    }
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    const auto it = r.byThread.find(m_threadId);
    // Erases the entry only if it still points to this queue, so one registered since under the
    // same thread id stays.
    if (it != r.byThread.end() && it->second.lock().get() == this) {
        r.byThread.erase(it);
    }
}

} // namespace platform::user
