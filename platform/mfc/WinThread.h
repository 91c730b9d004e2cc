#pragma once
// A user-interface thread: its own message loop, its main window, thread messages through its
// message map, and WM_QUIT ending it. The application object is the program's first one.

#include "platform/mfc/CmdTarget.h"
#include "platform/mfc/WindowsApi.h"

#include <memory>
#include <thread>

class CWnd;

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)

public:
    CWinThread();
    ~CWinThread() override;

    CWnd* m_pMainWnd = nullptr;
    HANDLE m_hThread = nullptr; // a token for the thread while it runs (its id), not a waitable object
    DWORD m_nThreadID = 0;
    BOOL m_bAutoDelete = TRUE; // the object deletes itself when a thread it started ends

    // Starts the thread: InitInstance, then (when it succeeds) Run, then the object goes if
    // auto-deleting. Returns once the thread has its id and its queue.
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0);
    // Waits for a thread started by CreateThread to end (never for the calling thread itself).
    void Join();

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The message loop; ends on WM_QUIT and returns ExitInstance's result.
    virtual int Run();
    // Each message before dispatch: thread messages go to the thread's map; window messages are
    // offered to PreTranslateMessage of the window and its parents up to the top-level window.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual CWnd* GetMainWnd() { return m_pMainWnd; }

    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) const;

    // The exit code of the last WM_QUIT the loop took.
    int GetExitCode() const { return m_exitCode; }

    // The thread object running on the calling thread, or null.
    static CWinThread* Current();

protected:
    void RunThread();

    int m_exitCode = 0;

private:
    std::thread m_thread;
};

// The windows' share of PreTranslateMessage: from the message's window up to its top-level window.
BOOL AfxPreTranslateWindows(MSG* pMsg);
// The whole pre-translation of the calling thread (its CWinThread's when it has one).
BOOL AfxPreTranslateMessage(MSG* pMsg);

CWinThread* AfxGetThread();

// Creates a user-interface thread object of the class (which must be creatable by run-time class)
// and starts it.
CWinThread* AfxBeginThread(const CRuntimeClass* pThreadClass, int nPriority = 0, UINT nStackSize = 0,
                           DWORD dwCreateFlags = 0, void* lpSecurityAttrs = nullptr);
