#pragma once
// The message queue of one thread: posted messages, input messages, messages sent from other threads,
// timers and watched descriptors, and the eventfd the thread sleeps on in poll().

#include "platform/base/HotThreadLocal.h"
#include "platform/base/Types.h"
#include "platform/sys/Clock.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/MessageRing.h"
#include "platform/user/Timers.h"
#include "platform/user/WatchFd.h"
#include "platform/user/WindowTable.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <poll.h>
#include <thread> // the clocks (<chrono> holds a text that GBK cannot encode)
#include <vector>

namespace platform::user {

struct MessageFilter {
    HWND hwnd = nullptr; // nullptr: all; (HWND)-1: thread messages only; else the window and its children
    UINT min = 0;
    UINT max = 0;
    bool Matches(const MSG& msg) const;
    // Every message matches: the common filter of a message loop.
    bool TakesAll() const { return hwnd == nullptr && min == 0 && max == 0; }
};

class ThreadQueue : public std::enable_shared_from_this<ThreadQueue> {
public:
    ~ThreadQueue();
    ThreadQueue(const ThreadQueue&) = delete;
    ThreadQueue& operator=(const ThreadQueue&) = delete;

    // The calling thread's queue, created on first use.
    static std::shared_ptr<ThreadQueue> Current();
    // The same without a reference counted, for the message loop's own calls on its thread.
    static ThreadQueue& OfThisThread() {
        if (s_current != nullptr) [[likely]] {
            return *s_current;
        }
        return MakeForThisThread();
    }
    // The calling thread's queue if it has one yet, else null (no reference counted). A thread
    // without one has no window.
    static ThreadQueue* OfThisThreadIfAny() { return s_current; }
    // The queue of a living thread, or null.
    static std::shared_ptr<ThreadQueue> ForThread(DWORD threadId);
    // Wakes every queue (the clock jumped).
    static void WakeAll();

    // A source of generated messages (paint) that the queue asks after input and before timers.
    using MessageSource = bool (*)(DWORD threadId, const MessageFilter&, bool remove, MSG*);
    static void SetPaintSource(MessageSource source);

    DWORD ThreadId() const { return m_threadId; }
    bool IsAlive() const { return m_alive.load(std::memory_order_acquire); }
    void Wake();

    // From any thread.
    bool Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The same from this queue's thread, inline: the thread is awake, and its own list needs no lock.
    bool PostFromThisThread(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (!IsAlive()) [[unlikely]] {
            return false;
        }
        TakeOverPosted();
        FillMsg(m_own.emplace_back(), hwnd, message, wParam, lParam);
        return true;
    }
    bool PostInput(const MSG& msg);
    // Whether input posted by PostInput waits in any thread's queue, not yet taken.
    static bool InputWaiting();
    // From the thread of this queue.
    void PostQuit(int exitCode);
    // Called on the sending thread, whose queue is `sender`: hands the message to this queue's thread
    // and waits (handling messages sent to the sender meanwhile) until it was handled or `timeoutMs`
    // passed (INFINITE: no limit). False when it was not handled.
    bool Send(ThreadQueue& sender, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeoutMs,
              LRESULT* result);
    // Runs `task` on this queue's thread (where it handles sent messages) and waits for its result.
    bool RunTask(ThreadQueue& sender, std::function<LRESULT()> task, LRESULT* result);
    // From the thread of this queue: the next message, handling sent messages first. `wait` sleeps
    // until one comes.
    bool Get(MSG* msg, const MessageFilter& filter, bool remove, bool wait);
    // Get's common case, inline (from this queue's thread): the front of the thread's own posts when
    // nothing else waits that Get would look at first (sent messages, other threads' posts, watches).
    // The sources behind the own posts (quit, input, paint, timers) wait for them anyway. False, with
    // nothing taken, when Get must look.
    bool TakeOwnFront(MSG* msg) {
        if (m_own.empty() || m_watching.load(std::memory_order_acquire) ||
            m_sentWaiting.load(std::memory_order_acquire) ||
            m_postedWaiting.load(std::memory_order_acquire)) {
            return false;
        }
        // Field by field, as the post stored them: a wider read of fields that were just stored
        // one by one would wait for the stores to reach the cache.
        const MSG& front = m_own.front();
        msg->hwnd = front.hwnd;
        msg->message = front.message;
        msg->wParam = front.wParam;
        msg->lParam = front.lParam;
        msg->time = m_lastMessageTime = front.time;
        msg->pt = m_lastMessagePos = front.pt;
        m_own.pop_front();
        return true;
    }
    // Handles the messages other threads sent to this one (from this queue's thread).
    void HandleSent();
    // Sleeps until something arrives for this thread (from this queue's thread).
    void WaitForInput();
    bool InSend() const { return m_sendDepth > 0; }
    DWORD LastMessageTime() const { return m_lastMessageTime; }
    POINT LastMessagePos() const { return m_lastMessagePos; }

    UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
    bool KillTimer(HWND hwnd, UINT_PTR id);
    void KillWindowTimers(HWND hwnd);
    bool HasTimerProc(HWND hwnd, UINT_PTR id, TIMERPROC proc) const;

    int Watch(int fd, short events, FdCallback callback);
    void SetWatchEvents(int token, short events);
    void Unwatch(int token);
    static std::shared_ptr<ThreadQueue> ForWatch(int token);

    // Ends the queue when its thread ends: pending sends are answered with 0.
    void Shutdown();

private:
    struct SentMessage;
    struct Timer {
        HWND hwnd;
        UINT_PTR id;
        UINT periodMs;
        std::uint64_t dueMs;
        TIMERPROC proc;
    };
    struct FdWatch {
        int fd;
        short events;
        std::shared_ptr<FdCallback> callback;
    };

    explicit ThreadQueue(DWORD threadId);
    static ThreadQueue& MakeForThisThread();
    // The calling thread's queue, read for every message (so without a destructor: see
    // HotThreadLocal.h, and constinit, so that no file calls for its initialising first); what owns
    // it ends it with the thread.
    PLATFORM_HOT_THREAD_LOCAL constinit static ThreadQueue* s_current;
    bool Deliver(ThreadQueue& sender, const std::shared_ptr<SentMessage>& sent, DWORD timeoutMs,
                 LRESULT* result);
    // Fills in every field of `msg`, with the time and the pointer's position now; a post fills in
    // the queue's slot itself, with no message built aside and copied over.
    static void FillMsg(MSG& msg, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        msg.hwnd = hwnd;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        msg.time = static_cast<DWORD>(StampMs());
        msg.pt = WindowTable::Instance().CursorPos();
    }
    bool IsThisThread() const { return s_current == this; }
    // Moves what other threads posted behind the thread's own posts (from this queue's thread).
    void TakeOverPosted() {
        if (m_postedWaiting.load(std::memory_order_acquire)) {
            MoveOverPosted();
        }
    }
    void MoveOverPosted();
    static bool TakeFrom(MessageRing& queue, const MessageFilter& filter, bool remove, MSG* msg);
    bool TakeInput(const MessageFilter& filter, bool remove, MSG* msg);
    bool TakeTimer(const MessageFilter& filter, bool remove, MSG* msg);
    // Sleeps in poll() for at most `timeoutMs` (-1: no limit) until a wake, or (with `watches`) a
    // watched descriptor, is ready; returns at once when a wake came since the last sleep. Runs the
    // callbacks of the ready watches.
    void Sleep(int timeoutMs, bool watches);
    // Looks at the watches without sleeping (the caller saw m_watching); while messages wait, at most once
    // a millisecond, so that a busy queue neither starves its descriptors nor makes a system call for
    // every message.
    void PollWatches();
    // Polls the eventfd (when first in `fds`) and the watches of `tokens`; runs the ready callbacks.
    void Poll(std::vector<pollfd>& fds, const std::vector<int>& tokens, int timeoutMs);
    int NextTimeout() const;

    const DWORD m_threadId;
    const int m_eventFd;
    // Wake() counts here and wakes the thread only while it sleeps (or is about to): a post to a busy
    // queue, and every post to one's own, costs no system call. A thread with no watches sleeps on
    // the count itself as a futex, one with watches in poll() on them and the eventfd. The sleeper
    // compares the count with what its last sleep saw, so a wake is never lost between its test and
    // its sleep.
    enum class Sleeping : std::uint32_t { No, OnCount, InPoll };
    std::atomic<std::uint32_t> m_wakes{0};
    std::atomic<Sleeping> m_sleeping{Sleeping::No};
    std::uint32_t m_wakesSeen = 0;
    std::chrono::steady_clock::time_point m_lastWatchPoll;
    mutable std::mutex m_mutex;
    std::atomic<bool> m_alive{true};
    // Posted messages in order. Only this queue's thread touches `m_own`, without the lock: its own
    // posts go there at once, and other threads' posts wait in `m_posted` (under the lock) until the
    // thread moves them over, before it takes a message or adds one of its own. A post that another
    // thread made before this thread's own post (known to this thread) therefore comes first.
    MessageRing m_own;
    MessageRing m_posted;
    MessageRing m_input;
    std::deque<std::shared_ptr<SentMessage>> m_inbox;
    // Whether m_posted, m_input and m_inbox hold anything: set under the lock, read without it, so
    // that a thread busy with its own messages takes no lock for the lists that are empty.
    std::atomic<bool> m_postedWaiting{false};
    std::atomic<bool> m_inputWaiting{false};
    std::atomic<bool> m_sentWaiting{false};
    std::atomic<bool> m_watching{false}; // m_watches holds any watch
    bool m_quitPending = false;          // this queue's thread's alone
    int m_quitCode = 0;
    std::vector<Timer> m_timers;
    UINT_PTR m_nextThreadTimerId = 0x7FFF;
    std::map<int, FdWatch> m_watches;
    int m_sendDepth = 0;
    DWORD m_lastMessageTime = 0;
    POINT m_lastMessagePos{0, 0};
};

} // namespace platform::user
