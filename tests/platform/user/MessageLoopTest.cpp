/*
 * Exercises the message layer's window, queue, timer and send calls, mostly through the
 * Win32-style functions that application code would use. Most tests make a window on the test's
 * own thread, post or send to it, then check either the MSG that comes back or the shared
 * MessageLog, which test handlers can also hook into. Tests that need a second thread with a
 * running loop use a small helper that owns both, while others start bare threads or a forked
 * process. Timer tests install a manual clock, so time moves by explicit steps. The log is one
 * instance shared by the tests and their threads, so the fixture empties it before each test.
 */
#include "platform/sys/Clock.h"
#include "platform/sys/Time.h"
#include "platform/user/HandleAllocator.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <poll.h>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using test::MessageLog;

// The two numbers are neighbours, so a filter range of WM_PONG to WM_PONG must leave out a WM_PING
// that is one below it.
constexpr UINT WM_PING = WM_USER + 1;
constexpr UINT WM_PONG = WM_USER + 2;

class MessageLoopTest : public ::testing::Test {
protected:
    void SetUp() override { MessageLog::Instance().Clear(); }
};

// A thread with a window and a loop of its own.
class WindowThread {
public:
    // Window, handler and loop are all set up on the new thread, because a window's messages go to
    // the queue of the thread that created it. The thread is started in the body, after the
    // atomics below are initialised, so it can store into them at once. The handler is copied into
    // the thread, but whatever it captures by reference must outlive this object.
    explicit WindowThread(test::Handler handler = {}) {
        m_thread = std::thread([this, handler] {
            HWND hwnd = test::CreateTestWindow(WS_POPUP, 0, 0, 10, 10);
            if (handler) {
                MessageLog::Instance().SetHandler(hwnd, handler);
            }
            m_threadId = GetCurrentThreadId();
            // Stored last: the constructor waits for this value, so once it returns the handler is
            // installed and the thread id is set as well.
            m_hwnd = hwnd;
            MSG msg{};
            // GetMessage gives 0 for WM_QUIT and -1 for an error; comparing with 0 ends the loop
            // on both.
            while (GetMessage(&msg, nullptr, 0, 0) > 0) {
                DispatchMessage(&msg);
            }
            // Destroyed here and not in the destructor, since a window can only be destroyed by
            // the thread that created it.
            DestroyWindow(hwnd);
        });
        while (m_hwnd.load() == nullptr) {
            std::this_thread::yield();
        }
    }
    ~WindowThread() {
        // The quit must be posted before the join, or the join would wait for a loop that nothing
        // ends. After the join the window is gone and the handler can no longer run.
        PostThreadMessage(m_threadId, WM_QUIT, 0, 0);
        m_thread.join();
    }
    HWND Hwnd() const { return m_hwnd; }
    DWORD ThreadId() const { return m_threadId; }

private:
    std::thread m_thread;
    std::atomic<HWND> m_hwnd{nullptr};
    std::atomic<DWORD> m_threadId{0};
};

TEST_F(MessageLoopTest, CreationAndDestructionSendTheirMessagesInWindowsOrder) {
    int param = 42;
    // Installed ahead of the call because WM_CREATE arrives inside CreateWindowEx, before the
    // caller has a handle to attach a handler to.
    MessageLog::Instance().SetNextHandler([&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT&) {
        if (message == WM_CREATE) {
            EXPECT_EQ(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams, &param);
        }
        return false;
    });
    HWND parent = CreateWindowEx(0, test::TestWindowClass(), "p", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                 nullptr, &param);
    // Taken off before the child is made: the child is not created with &param, so the check above
    // must not see its WM_CREATE.
    MessageLog::Instance().SetNextHandler({});
    ASSERT_NE(parent, nullptr);
    HWND child = test::CreateTestWindow(WS_CHILD, 0, 0, 10, 10, parent, 7);
    ASSERT_NE(child, nullptr);
    EXPECT_NE(parent, child);
    EXPECT_EQ(GetWindowLongPtr(child, GWLP_ID), 7);
    EXPECT_TRUE(IsChild(parent, child));

    const std::vector<UINT> created =
        MessageLog::Instance().Messages(parent, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE});
    EXPECT_EQ(created, (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));

    // Drops the creation messages, so that what follows sees the destruction alone.
    MessageLog::Instance().Clear();
    EXPECT_TRUE(DestroyWindow(parent));
    std::vector<std::pair<HWND, UINT>> order;
    for (const auto& e : MessageLog::Instance().Entries()) {
        if (e.message == WM_DESTROY || e.message == WM_NCDESTROY) {
            order.emplace_back(e.hwnd, e.message);
        }
    }
    // The parent hears WM_DESTROY while its child still exists; the child is then taken down
    // completely, and the parent's WM_NCDESTROY comes last.
    const std::vector<std::pair<HWND, UINT>> expected{
        {parent, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(PostMessage(parent, WM_PING, 0, 0));
}

TEST_F(MessageLoopTest, CreationFailsWhenCreateSaysSoAndForUnknownClasses) {
    // The result is set to -1 for whatever message arrives, but true is returned for WM_CREATE
    // alone. A -1 from WM_CREATE makes the creation fail.
    MessageLog::Instance().SetNextHandler([](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        result = -1;
        return message == WM_CREATE;
    });
    EXPECT_EQ(test::CreateTestWindow(WS_POPUP, 0, 0, 1, 1), nullptr);
    MessageLog::Instance().SetNextHandler({});
    // The failed window's handle was never returned, so the log is asked with nullptr, which
    // matches any window. The window still gets both destruction messages, so a handler can
    // release what it set up before the failure.
    EXPECT_EQ(MessageLog::Instance().Messages(nullptr, {WM_DESTROY, WM_NCDESTROY}),
              (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
}

TEST_F(MessageLoopTest, HandlesAreNeverZeroAndUniqueAcrossProcesses) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The child starts with a copy of this process's memory. A counter kept in ordinary memory
    // would continue from the same value on both sides and hand out equal handles, which the
    // comparison below would catch.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int i = 0; i < 500; ++i) {
            // The child uses the allocator directly and makes no windows or assertions; it reports
            // through the pipe and leaves with _exit, so the test runner's exit code does not run
            // twice.
            const DWORD h = platform::user::HandleAllocator::Instance().Next();
            [[maybe_unused]] const ssize_t n = ::write(fds[1], &h, sizeof h);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::set<DWORD> mine;
    for (int i = 0; i < 500; ++i) {
        const HWND hwnd = test::CreateTestWindow(WS_POPUP, 0, 0, 1, 1);
        ASSERT_NE(hwnd, nullptr);
        mine.insert(HandleToDword(hwnd));
        DestroyWindow(hwnd);
    }
    // Each window is destroyed before the next is made, so 500 different values also show that a
    // freed handle is not given out again in this run.
    EXPECT_EQ(mine.size(), 500u);
    EXPECT_EQ(mine.count(0), 0u);
    DWORD theirs = 0;
    int count = 0;
    // The parent has closed its own write end, so the read returns 0 once the child has exited and
    // the pipe is empty. With that end open, this loop would never finish.
    while (::read(fds[0], &theirs, sizeof theirs) == sizeof theirs) {
        EXPECT_EQ(mine.count(theirs), 0u) << theirs;
        EXPECT_NE(theirs, 0u);
        ++count;
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(count, 500);
}

TEST_F(MessageLoopTest, PostedMessagesComeBeforeTimersAndQuitEndsGetMessage) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    HWND hwnd = test::CreateTestWindow(WS_POPUP, 0, 0, 1, 1);
    SetTimer(hwnd, 5, 100, nullptr);
    // Makes the timer due before anything is posted, so its coming last is a matter of priority
    // and not of time.
    clock.Advance(100);
    PostMessage(hwnd, WM_PING, 1, 0);
    PostMessage(hwnd, WM_PING, 2, 0);
    PostQuitMessage(3);
    // Posted after the quit and still delivered before it: PostQuitMessage marks the thread as
    // quitting rather than placing a message in line. The loop takes 1, 2 and 4, then ends with
    // exit code 3 in wParam.
    PostMessage(hwnd, WM_PING, 4, 0);
    std::vector<std::pair<UINT, WPARAM>> got;
    MSG msg{};
    while (GetMessage(&msg, nullptr, 0, 0)) {
        got.emplace_back(msg.message, msg.wParam);
        DispatchMessage(&msg);
    }
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    // The quit comes once the posted messages are gone, before the due timer.
    EXPECT_EQ(got, (std::vector<std::pair<UINT, WPARAM>>{{WM_PING, 1}, {WM_PING, 2}, {WM_PING, 4}}));
    // The quit was used up by the loop above, so the queue goes on working and the timer, due all
    // along, is now handed over with its id 5 in wParam.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.wParam, 5u);
    DestroyWindow(hwnd);
}

TEST_F(MessageLoopTest, APostTakesItsTimeFromTheInstalledClockOrTheSystemTick) {
    HWND hwnd = test::CreateTestWindow(WS_POPUP, 0, 0, 1, 1);
    MSG msg{};
    {
        // Starts at 5,000 and advances by 250, so the post is stamped 5,250. The inner block ends
        // the clock's installation before the second half of the test.
        platform::ManualClock clock(5'000);
        platform::ScopedClock scoped(clock);
        clock.Advance(250);
        PostMessage(hwnd, WM_PING, 1, 0);
        ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
        EXPECT_EQ(msg.time, 5'250u);
        EXPECT_EQ(GetMessageTime(), 5'250);
    }
    // The system's stamp is its last tick: behind the tick count by at most a few milliseconds.
    const DWORD before = GetTickCount();
    PostMessage(hwnd, WM_PING, 2, 0);
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    const DWORD after = GetTickCount();
    EXPECT_EQ(msg.wParam, 2u);
    EXPECT_LE(msg.time, after);
    // The 50 is added to the stamp and not taken from the tick count, because DWORD is unsigned
    // and a count below 50 would wrap to a huge value.
    EXPECT_GE(msg.time + 50, before);
    EXPECT_EQ(static_cast<DWORD>(GetMessageTime()), msg.time);
    DestroyWindow(hwnd);
}

TEST_F(MessageLoopTest, GetMessageChecksItsArgumentsAndFilterWhileOwnPostsWait) {
    HWND hwnd = test::CreateTestWindow(WS_POPUP, 0, 0, 1, 1);
    HWND gone = test::CreateTestWindow(WS_POPUP, 0, 0, 1, 1);
    DestroyWindow(gone);
    PostMessage(hwnd, WM_PING, 1, 0);
    PostMessage(hwnd, WM_PONG, 2, 0);
    PostMessage(hwnd, WM_QUIT, 3, 0);
    MSG msg{};
    EXPECT_EQ(GetMessage(nullptr, nullptr, 0, 0), -1);
    // Cleared first, so the error code checked below must come from the next call.
    SetLastError(0);
    EXPECT_EQ(GetMessage(&msg, gone, 0, 0), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // Nothing was taken: a range passes over the first post, no filter takes the rest in order, and a
    // posted WM_QUIT ends the loop like PostQuitMessage's.
    ASSERT_EQ(GetMessage(&msg, nullptr, WM_PONG, WM_PONG), TRUE);
    EXPECT_EQ(msg.wParam, 2u);
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, WM_PING);
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    DestroyWindow(hwnd);
}

TEST_F(MessageLoopTest, APostTakesThePointersPositionLeftOfAndAboveTheScreenToo) {
    HWND hwnd = test::CreateTestWindow(WS_POPUP, 0, 0, 1, 1);
    // Negative values, 70,000 (more than 16 bits hold) and both 32-bit extremes show that the
    // position is kept at full width and with its sign.
    const POINT positions[] = {{12, 34}, {-20, -3}, {-1, 70'000}, {INT32_MAX, INT32_MIN}};
    for (const POINT at : positions) {
        SetCursorPos(at.x, at.y);
        PostMessage(hwnd, WM_PING, 0, 0);
        // Moves the pointer away before the message is taken, so a position read at retrieval
        // instead of at posting would show up as 0, 0.
        SetCursorPos(0, 0);
        MSG msg{};
        ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
        EXPECT_EQ(msg.pt.x, at.x);
        EXPECT_EQ(msg.pt.y, at.y);
        POINT now{};
        SetCursorPos(at.x, at.y);
        GetCursorPos(&now);
        EXPECT_EQ(now.x, at.x);
        EXPECT_EQ(now.y, at.y);
    }
    SetCursorPos(0, 0);
    DestroyWindow(hwnd);
}

TEST_F(MessageLoopTest, PostsOfOtherThreadsKeepTheirOrderAmongTheThreadsOwn) {
    // Two threads post to this thread's window while it posts to itself: every sender's posts come
    // in its order, none is lost, and a post that this thread knew made before its own comes first.
    HWND hwnd = test::CreateTestWindow(WS_POPUP, 0, 0, 1, 1);
    constexpr LPARAM kPosts = 3000;
    constexpr std::size_t kOwnPosts = 1000;
    // Counts the finished posts of senders 1 and 2 at indexes 0 and 1. A sender stores i + 1 only
    // after its PostMessage has returned, so a count read here never claims a post that is not yet
    // made.
    std::array<std::atomic<LPARAM>, 2> posted{};
    std::vector<std::thread> senders;
    for (WPARAM sender = 1; sender <= 2; ++sender) {
        senders.emplace_back([&, sender] {
            for (LPARAM i = 0; i < kPosts; ++i) {
                PostMessage(hwnd, WM_PING, sender, i);
                posted[sender - 1].store(i + 1);
            }
        });
    }
    std::vector<std::array<LPARAM, 2>> knownAtOwn; // the senders' posts made before each own post
    std::array<LPARAM, 3> received{};              // per sender (0: this thread), the next expected
    bool inOrder = true;
    bool causal = true;
    while (received[1] < kPosts || received[2] < kPosts || received[0] < static_cast<LPARAM>(kOwnPosts)) {
        // One own post per round until there are 1,000, so own posts are mixed among the senders'
        // instead of going in as one block.
        if (knownAtOwn.size() < kOwnPosts) {
            // The counts must be read before the own post is made. If they are {5, 3}, posts 0 to
            // 4 of sender 1 and 0 to 2 of sender 2 have to be received before this one.
            knownAtOwn.push_back({posted[0].load(), posted[1].load()});
            PostMessage(hwnd, WM_PING, 0, static_cast<LPARAM>(knownAtOwn.size() - 1));
        }
        MSG msg{};
        // The sender number is checked before it is used as an index into the three counters of
        // received.
        if (GetMessage(&msg, hwnd, WM_PING, WM_PING) <= 0 || msg.wParam >= 3) {
            ADD_FAILURE() << "not a post of the test";
            break;
        }
        const WPARAM sender = msg.wParam;
        inOrder = inOrder && msg.lParam == received[sender];
        // Continues from the number that actually came, so one gap leaves inOrder false without
        // making each later post look wrong too.
        received[sender] = msg.lParam + 1;
        if (sender == 0) {
            const auto& known = knownAtOwn[static_cast<std::size_t>(msg.lParam)];
            causal = causal && received[1] >= known[0] && received[2] >= known[1];
        }
    }
    for (std::thread& sender : senders) {
        sender.join();
    }
    EXPECT_TRUE(inOrder);
    EXPECT_TRUE(causal);
    MSG msg{};
    // The senders have been joined, so nothing can arrive any more: the 7,000 expected posts are
    // taken and the queue must be empty.
    EXPECT_FALSE(PeekMessage(&msg, hwnd, 0, 0, PM_REMOVE));
    DestroyWindow(hwnd);
}

TEST_F(MessageLoopTest, PeekKeepsOrRemovesAndFilters) {
    HWND a = test::CreateTestWindow(WS_POPUP, 0, 0, 1, 1);
    HWND b = test::CreateTestWindow(WS_POPUP, 0, 0, 1, 1);
    PostMessage(a, WM_PING, 0, 0);
    PostMessage(b, WM_PONG, 0, 0);
    PostThreadMessage(GetCurrentThreadId(), WM_USER + 9, 0, 0);
    MSG msg{};
    // Looks without taking; the same WM_PING must still be there for the filtered removal near the
    // end.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_PING);
    // Filtering by window passes over the older post to the other window.
    ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PONG);
    // A window filter of -1 selects messages posted to the thread itself, which carry a null hwnd.
    ASSERT_TRUE(PeekMessage(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 9u);
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_PONG, WM_PONG, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_PING, WM_PING, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST_F(MessageLoopTest, ALongQueueKeepsItsOrderWhenTakenFromTheMiddle) {
    // Taken from the front, then filled past its first room while it wraps around, then emptied
    // of one kind from the middle: each kind still comes in the order it was posted.
    HWND hwnd = test::CreateTestWindow(WS_POPUP, 0, 0, 1, 1);
    LPARAM pings = 0;
    LPARAM pongs = 0;
    for (int i = 0; i < 10; ++i) {
        PostMessage(hwnd, WM_PING, 0, pings++);
    }
    MSG msg{};
    // Takes pings 0 to 5, leaving 6 to 9 at the front when the filling begins.
    for (LPARAM expected = 0; expected < 6; ++expected) {
        ASSERT_GT(GetMessage(&msg, nullptr, 0, 0), 0);
        EXPECT_EQ(msg.lParam, expected);
    }
    // Adds 40 of each kind alternately to the 4 left over, so 84 messages are waiting and every
    // second one of the new ones is a pong.
    for (int i = 0; i < 40; ++i) {
        PostMessage(hwnd, WM_PONG, 0, pongs++);
        PostMessage(hwnd, WM_PING, 0, pings++);
    }
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_PONG, WM_PONG, PM_NOREMOVE));
    EXPECT_EQ(msg.lParam, 0);
    for (LPARAM expected = 0; expected < pongs; ++expected) {
        ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_PONG, WM_PONG, PM_REMOVE));
        EXPECT_EQ(msg.lParam, expected);
    }
    // Pings 6 to 49 remain, and removing the pongs between them must not have changed their order.
    for (LPARAM expected = 6; expected < pings; ++expected) {
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, WM_PING);
        EXPECT_EQ(msg.lParam, expected);
    }
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    DestroyWindow(hwnd);
}

TEST_F(MessageLoopTest, SendToAnotherThreadWaitsForTheAnswerAndHandlesSendsMeanwhile) {
    HWND mine = test::CreateTestWindow(WS_POPUP, 0, 0, 1, 1);
    // Answers with ten times the ping's number. The calling thread is blocked in its own
    // SendMessage when this has to run, so that wait must serve incoming sends.
    MessageLog::Instance().SetHandler(mine, [](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        result = static_cast<LRESULT>(wParam * 10);
        return message == WM_PONG;
    });
    // The other window answers a ping by sending back to us while we wait for its answer.
    WindowThread other([mine](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        if (message != WM_PING) {
            return false;
        }
        result = SendMessage(mine, WM_PONG, wParam, 0) + 1;
        return true;
    });
    // The 4 goes to the other thread, which sends it back as a pong; the answer 40 returns there,
    // gets 1 added and arrives here as 41.
    EXPECT_EQ(SendMessage(other.Hwnd(), WM_PING, 4, 0), 41);
    EXPECT_EQ(MessageLog::Instance().Messages(mine, {WM_PONG}).size(), 1u);
    DestroyWindow(mine);
}

TEST_F(MessageLoopTest, TwoThreadsSendingToEachOtherAtOnceDoNotDeadlock) {
    // Each thread sends to the other's window from inside a handler, at the same moment.
    std::atomic<int> arrived{0};
    // Filled in after both windows exist, since each handler needs the other's handle. Declared
    // before the two threads, so they are destroyed after those threads have been joined.
    std::atomic<HWND> peerOfA{nullptr};
    std::atomic<HWND> peerOfB{nullptr};
    auto handlerFor = [&](std::atomic<HWND>& peer) {
        return [&](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
            if (message == WM_PING) {
                ++arrived;
                // Holds each handler until both have been entered, so neither thread is back in
                // its loop when the other's send arrives.
                while (arrived.load() < 2) {
                    std::this_thread::yield();
                }
                result = SendMessage(peer.load(), WM_PONG, 0, 0);
                return true;
            }
            result = 7;
            return message == WM_PONG;
        };
    };
    WindowThread a(handlerFor(peerOfA));
    WindowThread b(handlerFor(peerOfB));
    peerOfA = b.Hwnd();
    peerOfB = a.Hwnd();
    // Posted, not sent, so this thread does not wait on one window before the other has its ping;
    // the peers are set before this.
    PostMessage(a.Hwnd(), WM_PING, 0, 0);
    PostMessage(b.Hwnd(), WM_PING, 0, 0);
    test::PumpUntil([&] { return MessageLog::Instance().Messages(nullptr, {WM_PONG}).size() == 2; }, 10000);
    EXPECT_EQ(MessageLog::Instance().Messages(a.Hwnd(), {WM_PONG}).size(), 1u);
    EXPECT_EQ(MessageLog::Instance().Messages(b.Hwnd(), {WM_PONG}).size(), 1u);
}

TEST_F(MessageLoopTest, SendToAThreadThatEndsReturnsZero) {
    std::atomic<HWND> hwnd{nullptr};
    std::atomic<bool> release{false};
    // This thread owns a window but never pumps messages, so the send below cannot be answered and
    // has to be released by the thread's end.
    std::thread t([&] {
        hwnd = test::CreateTestWindow(WS_POPUP, 0, 0, 1, 1);
        while (!release) {
            std::this_thread::yield();
        }
    });
    while (hwnd.load() == nullptr) {
        std::this_thread::yield();
    }
    std::thread releaser([&] {
        // Gives the main thread time to be waiting inside SendMessage before the window's thread
        // is let go.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release = true;
    });
    EXPECT_EQ(SendMessage(hwnd.load(), WM_PING, 0, 0), 0);
    releaser.join();
    t.join();
    EXPECT_FALSE(IsWindow(hwnd.load()));
}

TEST_F(MessageLoopTest, NestedLoopRunsPostedMessagesAndTimersUntilEndedFromInside) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    HWND hwnd = test::CreateTestWindow(WS_POPUP, 0, 0, 1, 1);
    platform::user::NestedLoop loop;
    int timers = 0;
    MessageLog::Instance().SetHandler(hwnd, [&](HWND h, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_PING) {
            SetTimer(h, 1, 50, nullptr);
            clock.Advance(50);
        } else if (message == WM_TIMER && ++timers == 2) {
            // The second tick. The counter goes up in this branch's condition, so the first tick
            // has already been counted when it falls through to the next branch, which only moves
            // the clock on by another period.
            PostMessage(h, WM_PONG, 0, 0);
        } else if (message == WM_TIMER) {
            clock.Advance(50);
        } else if (message == WM_PONG) {
            loop.End(77);
        }
        return false;
    });
    PostMessage(hwnd, WM_PING, 0, 0);
    // The ping arms the timer and makes it due, the first tick makes the second due, and that one
    // posts the pong that ends the loop; Run returns the value given to End.
    EXPECT_EQ(loop.Run(), 77);
    EXPECT_EQ(timers, 2);
    EXPECT_FALSE(loop.IsRunning());

    // A quit inside ends the nested run and is passed on to the outer loop.
    platform::user::NestedLoop inner;
    PostQuitMessage(9);
    // The second argument is what Run returns when a quit ends it instead of End.
    EXPECT_EQ(inner.Run({}, -5), -5);
    MSG msg{};
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.wParam, 9u);
    DestroyWindow(hwnd);
}

// Timers under the test clock: the table gives the clock steps and the WM_TIMER count after each.
TEST_F(MessageLoopTest, TimersFollowTheTestClock) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    HWND hwnd = test::CreateTestWindow(WS_POPUP, 0, 0, 1, 1);
    // Pumps first, so due timers reach the log, then gives the total since the test began; the
    // expected counts below therefore add up and do not start again.
    auto timerCount = [&] {
        test::PumpPending();
        return MessageLog::Instance().Messages(hwnd, {WM_TIMER}).size();
    };
    SetTimer(hwnd, 1, 1000, nullptr);
    clock.Advance(999);
    EXPECT_EQ(timerCount(), 0u);
    clock.Advance(1);
    EXPECT_EQ(timerCount(), 1u); // period
    // Passes the ends of three periods (2,000, 3,000 and 4,000 after the start) without pumping in
    // between.
    clock.Advance(3500);
    EXPECT_EQ(timerCount(), 2u); // late: one message, not three
    clock.Advance(600);
    SetTimer(hwnd, 1, 1000, nullptr); // restart: the period counts from now
    // 1,200 have now passed since the last tick but only 600 since the restart, so the count
    // stays; the next 400 complete the new period.
    clock.Advance(600);
    EXPECT_EQ(timerCount(), 2u);
    clock.Advance(400);
    EXPECT_EQ(timerCount(), 3u);
    EXPECT_TRUE(KillTimer(hwnd, 1));
    EXPECT_FALSE(KillTimer(hwnd, 1));
    clock.Advance(5000);
    EXPECT_EQ(timerCount(), 3u); // killed

    SetTimer(hwnd, 2, 100, nullptr);
    DestroyWindow(hwnd);
    clock.Advance(1000);
    test::PumpPending();
    MSG msg{};
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)); // a destroyed window's timers end
    EXPECT_FALSE(SetTimer(hwnd, 3, 100, nullptr));
}

std::atomic<int> callbackTicks{0};
void CALLBACK CountTick(HWND, UINT message, UINT_PTR, DWORD) {
    if (message == WM_TIMER) {
        ++callbackTicks;
    }
}

TEST_F(MessageLoopTest, TimerCallbacksAndThreadTimersAndForgedTimerMessages) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    callbackTicks = 0;
    // Without a window the id passed in is not used; the one returned identifies the timer and is
    // needed to kill it.
    const UINT_PTR id = SetTimer(nullptr, 0, 20, CountTick);
    EXPECT_NE(id, 0u);
    clock.Advance(20);
    test::PumpPending();
    EXPECT_EQ(callbackTicks.load(), 1);
    // A posted WM_TIMER naming a callback that no timer has is not called.
    PostThreadMessage(GetCurrentThreadId(), WM_TIMER, 99, reinterpret_cast<LPARAM>(&CountTick));
    test::PumpPending();
    EXPECT_EQ(callbackTicks.load(), 1);
    EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST_F(MessageLoopTest, AdvancingTheClockWakesALoopWaitingForATimer) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    std::atomic<bool> armed{false};
    std::atomic<bool> fired{false};
    std::thread t([&] {
        HWND hwnd = test::CreateTestWindow(WS_POPUP, 0, 0, 1, 1);
        SetTimer(hwnd, 1, 60'000, nullptr);
        // Set after SetTimer, so the clock cannot be advanced before the timer exists. Whether the
        // advance comes before or during the wait in GetMessage, the timer message must be
        // delivered.
        armed = true;
        MSG msg{};
        GetMessage(&msg, nullptr, 0, 0); // sleeps: the timer is a minute away on the test clock
        fired = msg.message == WM_TIMER;
        DestroyWindow(hwnd);
    });
    while (!armed) {
        std::this_thread::yield();
    }
    clock.Advance(60'000);
    t.join();
    EXPECT_TRUE(fired);
}

TEST_F(MessageLoopTest, WatchedDescriptorsCallBackOnTheWatchingThread) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::vector<char> got;
    DWORD callbackThread = 0;
    // The callback runs inside this thread's GetMessage, so it can write to the locals without a
    // lock.
    const int token = platform::user::WatchFd(fds[0], POLLIN, [&](short revents) {
        EXPECT_TRUE(revents & POLLIN);
        char c = 0;
        if (::read(fds[0], &c, 1) == 1) {
            got.push_back(c);
        }
        callbackThread = GetCurrentThreadId();
        // A ready descriptor is not itself a message, so this post to the calling thread's own
        // queue is what lets GetMessage return.
        PostMessage(nullptr, WM_PING, 0, 0);
    });
    EXPECT_NE(token, 0);
    std::thread writer([&] { EXPECT_EQ(::write(fds[1], "x", 1), 1); });
    MSG msg{};
    EXPECT_TRUE(GetMessage(&msg, nullptr, 0, 0)); // woken by the descriptor, then the posted message
    EXPECT_EQ(msg.message, WM_PING);
    writer.join();
    EXPECT_EQ(got, std::vector<char>{'x'});
    EXPECT_EQ(callbackThread, GetCurrentThreadId());

    platform::user::UnwatchFd(token);
    // Makes the descriptor readable again after the watch has ended; the byte stays in the pipe,
    // and the peek finds no message because the callback did not run.
    EXPECT_EQ(::write(fds[1], "y", 1), 1);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(got.size(), 1u);
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST_F(MessageLoopTest, PostThreadMessageReachesAnotherThreadsQueue) {
    WindowThread other;
    EXPECT_TRUE(PostThreadMessage(other.ThreadId(), WM_USER + 5, 0, 0));
    EXPECT_FALSE(PostThreadMessage(0x7FFFFFF0, WM_USER + 5, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
}

TEST_F(MessageLoopTest, TranslateMessageTurnsKeysIntoCharacters) {
    HWND hwnd = test::CreateTestWindow(WS_POPUP, 0, 0, 1, 1);
    MSG key{hwnd, WM_KEYDOWN, 'A', 1, 0, {0, 0}};
    // The character is posted as a separate WM_CHAR and is taken from the queue below. F5 has no
    // character, so it yields FALSE and adds nothing.
    EXPECT_TRUE(TranslateMessage(&key));
    key.wParam = VK_F5;
    EXPECT_FALSE(TranslateMessage(&key));
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_CHAR);
    // The key code is the capital letter whatever the shift state; with neither Shift nor Caps
    // Lock on, the character is lower case.
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>('a'));
    DestroyWindow(hwnd);
}

} // namespace

namespace {

TEST(MessageNumbersTest, RegisteredMessagesAreStablePerNameAndMessagesKeepThePointer) {
    const UINT a = RegisterWindowMessage("ZbTestMessage");
    EXPECT_GE(a, 0xC000u);
    // Names are compared without regard to case, so this spelling gets the same number.
    EXPECT_EQ(RegisterWindowMessage("zbtestmessage"), a);
    EXPECT_NE(RegisterWindowMessage("ZbOtherMessage"), a);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);

    MSG msg{};
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE); // gives the thread its queue, as on Windows
    SetCursorPos(12, 34);
    EXPECT_TRUE(PostThreadMessage(GetCurrentThreadId(), WM_USER, 0, 0));
    // Moved after the post, so GetMessagePos can give 12, 34 only from what the message stored.
    SetCursorPos(0, 0);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(GetMessagePos(), MAKELONG(12, 34)); // where the pointer was when it was posted
}

} // namespace
