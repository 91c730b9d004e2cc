/*
 * Runs user-interface threads: CreateThread starts a std::thread, RunThread takes it through
 * InitInstance, Run and ExitInstance, and Run is the message loop. Each message is offered to
 * PreTranslateMessage before it is dispatched. A thread-local pointer records which object drives
 * the current thread, and AfxGetThread reads it.
 */
#include "platform/mfc/WinThread.h"

#include "platform/base/CurrentThread.h"
#include "platform/mfc/TempWindows.h"
#include "platform/mfc/Wnd.h"

#include <condition_variable>
#include <mutex>

namespace {

// Null on a thread that no CWinThread drives, and on the main thread until Run is entered.
thread_local CWinThread* t_thread = nullptr;

} // namespace

CWinThread::CWinThread() = default;

CWinThread::~CWinThread() {
    if (m_thread.joinable()) {
        // A thread cannot join itself, and destroying a std::thread that is still joinable ends
        // the program, so on its own thread it is detached.
        if (m_thread.get_id() == std::this_thread::get_id()) {
            m_thread.detach();
        } else {
            m_thread.join();
        }
    }
    if (t_thread == this) {
        t_thread = nullptr;
    }
}

CWinThread* CWinThread::Current() {
    return t_thread;
}

CWinThread* AfxGetThread() {
    return CWinThread::Current();
}

BOOL CWinThread::CreateThread(DWORD, UINT) {
    // A thread that has finished but was not joined still counts as started; after Join the object
    // can be started again.
    if (m_thread.joinable()) {
        return FALSE;
    }
    // The new thread runs the object only once m_thread holds it, and the starter goes on only once
    // the thread has its id and its queue, so that its first posts arrive.
    struct Start {
        std::mutex mutex;
        std::condition_variable changed;
        bool assigned = false;
        bool ready = false;
    };
    // Shared by both threads, because either may be the last to let go of the mutex.
    auto start = std::make_shared<Start>();
    m_thread = std::thread([this, start] {
        {
            std::unique_lock lock(start->mutex);
            m_nThreadID = ::GetCurrentThreadId();
            // The handle is just the thread id in another type; RunThread sets it back to null at
            // the end.
            m_hThread = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(m_nThreadID));
            // Peeking makes the system create the thread's message queue; messages posted before
            // that would be lost.
            MSG msg;
            ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
            start->changed.wait(lock, [&start] { return start->assigned; });
            start->ready = true;
            start->changed.notify_all();
        }
        RunThread();
    });
    std::unique_lock lock(start->mutex);
    // m_thread has been assigned by now, so RunThread may detach it.
    start->assigned = true;
    start->changed.notify_all();
    start->changed.wait(lock, [&start] { return start->ready; });
    return TRUE;
}

// Does nothing for a thread not started or for the calling thread itself. An object with
// m_bAutoDelete set deletes itself at its end, so it must not be joined through a kept pointer.
void CWinThread::Join() {
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) {
        m_thread.join();
    }
}

void CWinThread::RunThread() {
    t_thread = this;
    if (InitInstance()) {
        m_exitCode = Run();
    } else {
        // A FALSE from InitInstance skips the loop. Run calls ExitInstance itself, so it is called
        // here only on this path.
        m_exitCode = ExitInstance();
    }
    t_thread = nullptr;
    m_hThread = nullptr;
    if (m_bAutoDelete) {
        // Detached first, since the destructor runs on this very thread. Nothing may touch the
        // object after the delete.
        m_thread.detach();
        delete this;
    }
}

BOOL CWinThread::InitInstance() {
    return FALSE;
}

int CWinThread::ExitInstance() {
    return m_exitCode;
}

int CWinThread::Run() {
    // RunThread has already set this for started threads; the main thread comes here without it.
    if (t_thread == nullptr) {
        t_thread = this;
    }
    MSG msg;
    for (;;) {
        // Idle, with nothing queued: the temporary window objects of the messages handled go.
        if (AfxHasTempWindows() && !::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            AfxDeleteTempWindows();
        }
        const BOOL got = ::GetMessage(&msg, nullptr, 0, 0);
        if (got == 0) {
            // WM_QUIT ends the loop and carries the exit code: PostQuitMessage(3) makes it 3,
            // unless ExitInstance returns something else.
            m_exitCode = static_cast<int>(msg.wParam);
            break;
        }
        if (got < 0) {
            continue;
        }
        if (!PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    return ExitInstance();
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    // A message posted to the thread has no window to be dispatched to, so it goes to the thread's
    // own message map and counts as handled whether or not an entry matched.
    if (pMsg->hwnd == nullptr) {
        LRESULT ignored = 0;
        DispatchToMessageMap(pMsg->message, pMsg->wParam, pMsg->lParam, &ignored);
        return TRUE;
    }
    return AfxPreTranslateWindows(pMsg);
}

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostThreadMessage(m_nThreadID, message, wParam, lParam);
}

BOOL AfxPreTranslateWindows(MSG* pMsg) {
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr;
         hWnd = reinterpret_cast<HWND>(::GetWindowLongPtr(hWnd, GWLP_HWNDPARENT))) {
        // Only windows with an object of their own are asked; the walk makes no temporary ones.
        CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
        if (wnd != nullptr && wnd->PreTranslateMessage(pMsg)) {
            return TRUE;
        }
        // For a window that is not a child the next step would lead to its owner, so the walk
        // stops. For a button in a dialog owned by a frame, the button and the dialog are asked,
        // the frame is not.
        if ((::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD) == 0) {
            break;
        }
    }
    return FALSE;
}

BOOL AfxPreTranslateMessage(MSG* pMsg) {
    CWinThread* thread = AfxGetThread();
    // Without a current thread object the windows are still asked.
    return thread != nullptr ? thread->PreTranslateMessage(pMsg) : AfxPreTranslateWindows(pMsg);
}

// The class must derive from CWinThread and be creatable at run time. If m_bAutoDelete is set the
// thread owns the object, and a short one may have ended before the caller uses the pointer.
CWinThread* AfxBeginThread(const CRuntimeClass* pThreadClass, int, UINT nStackSize, DWORD dwCreateFlags,
                           void*) {
    if (pThreadClass == nullptr || !pThreadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread))) {
        return nullptr;
    }
    auto* thread = static_cast<CWinThread*>(pThreadClass->CreateObject());
    if (thread == nullptr) {
        return nullptr;
    }
    if (!thread->CreateThread(dwCreateFlags, nStackSize)) {
        delete thread;
        return nullptr;
    }
    return thread;
}

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
