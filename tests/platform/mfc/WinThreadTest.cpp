#include "platform/mfc/WinThread.h"
#include "platform/mfc/Wnd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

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
        m_pMainWnd = new CMainOfThread;
        return m_pMainWnd->CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    }
    int ExitInstance() override {
        delete m_pMainWnd;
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

TEST(CWinThread, ThreadClassMustBeAThreadThatCanBeCreated) {
    EXPECT_EQ(nullptr, AfxBeginThread(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(RUNTIME_CLASS(CTestThread)->IsDerivedFrom(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_FALSE(RUNTIME_CLASS(CWinThread)->IsDerivedFrom(RUNTIME_CLASS(CTestThread)));
}

} // namespace
