#include "platform/mfc/WinThread.h"
#include "platform/mfc/Wnd.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include <atomic>
#include <functional>
#include <thread>

#include <unistd.h>

namespace {

constexpr UINT WM_WORK = WM_USER + 41;

std::atomic<int> g_work{0};
std::atomic<int> g_exited{0};
std::atomic<int> g_preTranslated{0};

// A thread with a main window: thread messages reach its map, a posted window message is offered to
// the window's PreTranslateMessage first, and destroying the main window ends the thread.
class CMainOfThread : public CWnd {
protected:
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_WORK) {
            ++g_preTranslated;
            return TRUE; // used up: never dispatched
        }
        return FALSE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_WORK) {
            g_work = -1000; // must not happen
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class CTestThread : public CWinThread {
    DECLARE_DYNCREATE(CTestThread)

public:
    BOOL InitInstance() override {
        m_pMainWnd = &m_Main;
        return m_pMainWnd->CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    }
    int ExitInstance() override {
        // The main window's end has already let go of m_pMainWnd: the object is the thread's own.
        m_pMainWnd = nullptr;
        g_exited = 1;
        return 9;
    }

protected:
    void OnWork(WPARAM wParam, LPARAM) { g_work += static_cast<int>(wParam); }
    void OnClose(WPARAM, LPARAM) {
        // The main window is destroyed on its own thread.
        m_pMainWnd->DestroyWindow();
    }

    DECLARE_MESSAGE_MAP()

private:
    CMainOfThread m_Main;
};

IMPLEMENT_DYNCREATE(CTestThread, CWinThread)

BEGIN_MESSAGE_MAP(CTestThread, CWinThread)
ON_THREAD_MESSAGE(WM_WORK, &CTestThread::OnWork)
ON_THREAD_MESSAGE(WM_USER + 2, &CTestThread::OnClose)
END_MESSAGE_MAP()

// Waits up to five seconds for the condition.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 2500; ++i) {
        if (done()) {
            return true;
        }
        ::usleep(2000);
    }
    return done();
}

TEST(CWinThread, ThreadMessagesMainWindowAndEndWithTheMainWindow) {
    auto* thread = static_cast<CTestThread*>(AfxBeginThread(RUNTIME_CLASS(CTestThread)));
    ASSERT_NE(nullptr, thread);
    thread->m_bAutoDelete = FALSE;
    ASSERT_NE(0u, thread->m_nThreadID);
    ASSERT_TRUE(
        WaitFor([&] { return thread->m_pMainWnd != nullptr && thread->m_pMainWnd->m_hWnd != nullptr; }));
    EXPECT_TRUE(thread->PostThreadMessage(WM_WORK, 3, 0));
    EXPECT_TRUE(thread->PostThreadMessage(WM_WORK, 4, 0));
    ASSERT_TRUE(WaitFor([] { return g_work == 7; }));
    ::PostMessage(thread->m_pMainWnd->m_hWnd, WM_WORK, 100, 0);
    ASSERT_TRUE(WaitFor([] { return g_preTranslated == 1; }));
    EXPECT_EQ(7, g_work);
    thread->PostThreadMessage(WM_USER + 2, 0, 0);
    thread->Join();
    EXPECT_EQ(1, g_exited);
    EXPECT_EQ(9, thread->GetExitCode());
    delete thread;
}

// A thread that takes the framework's object of a window it did not make (as for another process's
// window, which goes without a word here) and looks at it again a message later.
class CTemporaryTaker : public CWinThread {
    DECLARE_DYNCREATE(CTemporaryTaker)

public:
    static inline std::atomic<CWnd*> taken{nullptr};
    static inline std::atomic<int> sameLater{0}; // 1: the same live object a message later, -1: not

    BOOL InitInstance() override { return TRUE; }

protected:
    void OnTake(WPARAM wParam, LPARAM) {
        CWnd* wnd = CWnd::FromHandle(reinterpret_cast<HWND>(wParam));
        PostThreadMessage(WM_USER + 4, wParam, reinterpret_cast<LPARAM>(wnd));
    }
    void OnLookAgain(WPARAM wParam, LPARAM lParam) {
        auto* first = reinterpret_cast<CWnd*>(lParam);
        const bool same = CWnd::FromHandle(reinterpret_cast<HWND>(wParam)) == first &&
                          first->m_hWnd == reinterpret_cast<HWND>(wParam);
        taken = first;
        sameLater = same ? 1 : -1;
    }

    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CTemporaryTaker, CWinThread)

BEGIN_MESSAGE_MAP(CTemporaryTaker, CWinThread)
ON_THREAD_MESSAGE(WM_USER + 3, &CTemporaryTaker::OnTake)
ON_THREAD_MESSAGE(WM_USER + 4, &CTemporaryTaker::OnLookAgain)
END_MESSAGE_MAP()

#if defined(__SANITIZE_ADDRESS__)
LRESULT CALLBACK PlainProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProc(hWnd, message, wParam, lParam);
}
#endif

// The temporary object lives while messages are queued and is freed once the thread's loop is idle;
// one taken on a thread without a loop is freed with the thread. The window itself stays: nothing
// leaks for windows that outlive the program's use of them.
TEST(CWinThread, TemporaryWindowObjectsGoWhenTheLoopIsIdleAndWithTheThread) {
#if defined(__SANITIZE_ADDRESS__)
    WNDCLASS wc{};
    wc.lpfnWndProc = &PlainProc;
    wc.lpszClassName = "WinThreadPlainTestClass";
    ::RegisterClass(&wc);
    const HWND window = ::CreateWindowEx(0, "WinThreadPlainTestClass", "", WS_POPUP, 0, 0, 10, 10, nullptr,
                                         nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    auto* thread = static_cast<CTemporaryTaker*>(AfxBeginThread(RUNTIME_CLASS(CTemporaryTaker)));
    ASSERT_NE(nullptr, thread);
    thread->m_bAutoDelete = FALSE;

    thread->PostThreadMessage(WM_USER + 3, reinterpret_cast<WPARAM>(window), 0);
    ASSERT_TRUE(WaitFor([] { return CTemporaryTaker::sameLater != 0; }));
    EXPECT_EQ(1, CTemporaryTaker::sameLater) << "the object changed while messages were queued";
    EXPECT_TRUE(WaitFor([] { return __asan_address_is_poisoned(CTemporaryTaker::taken.load()) != 0; }))
        << "the idle loop kept the temporary object";

    thread->PostThreadMessage(WM_QUIT, 0, 0);
    thread->Join();
    delete thread;

    CWnd* onPlainThread = nullptr;
    std::thread([&] { onPlainThread = CWnd::FromHandle(window); }).join();
    ASSERT_NE(nullptr, onPlainThread);
    EXPECT_TRUE(__asan_address_is_poisoned(onPlainThread)) << "the ended thread kept it";
    EXPECT_TRUE(::IsWindow(window));
    ::DestroyWindow(window);
#else
    GTEST_SKIP() << "needs the address sanitizer to see the frees";
#endif
}

TEST(CWinThread, ThreadClassMustBeAThreadThatCanBeCreated) {
    EXPECT_EQ(nullptr, AfxBeginThread(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(RUNTIME_CLASS(CTestThread)->IsDerivedFrom(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_FALSE(RUNTIME_CLASS(CWinThread)->IsDerivedFrom(RUNTIME_CLASS(CTestThread)));
}

} // namespace
