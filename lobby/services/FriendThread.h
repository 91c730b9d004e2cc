#pragma once
// The instant-messaging user-interface thread: it owns the friend window and, through it, the
// instant-messaging module, which it loads and logs on for the logged-on user with the control
// bar's callbacks; WM_QUIT ends it and releases the module. Start and stop of every such thread run
// under one lock, so an old thread's teardown never meets a new one's start. The bar owns the
// object and joins the thread.

#include "components/YixModule/YixModule.h"
#include "lobby/services/DlgFriend.h"
#include "platform/mfc/WinThread.h"
#include "platform/skin/SignedLockEx.h"

#include <atomic>
#include <shared_mutex>

class CFriendThread : public CWinThread {
public:
    // `notify` is the bar's; the module calls it on its own thread. The password is wiped once
    // the module has it; the proxy is the lobby's (none: a zero record).
    CFriendThread(DWORD userID, const char* password, IYixModuleNotify* notify,
                  const tagYixProxyInfo& proxy = {});
    ~CFriendThread() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // A request to the friend window: posted to the window once it exists, so that a modal loop of
    // the thread loses none; before that to the thread, which hands it on.
    BOOL PostRequest(UINT message, WPARAM wParam, LPARAM lParam);
    // A chat with the user, his name travelling with the request.
    BOOL PostOpenChat(DWORD userID, LPCSTR userName);

    // Null while the module is not loaded. Only for a look: calls go through CallModule.
    IYixModuleCtrl* GetModule() const { return m_pModule.load(); }
    // Runs `call` with the module while the thread cannot release it; FALSE without a module.
    template <typename Call> BOOL CallModule(Call call) {
        std::shared_lock<std::shared_mutex> guard(m_ModuleLock);
        IYixModuleCtrl* module = m_pModule.load();
        if (module == nullptr) {
            return FALSE;
        }
        call(*module);
        return TRUE;
    }
    HWND GetFriendWindow() const { return m_hFriendWindow.load(); }
    bool HasEnded() const { return m_bEnded.load(); }

    // The one lock of every thread's start and stop.
    static CSignedLockEx& StartStopLock();

private:
    DWORD m_dwUserID;
    char m_szPassword[33]{};
    IYixModuleNotify* m_pNotify;
    tagYixProxyInfo m_Proxy;
    CDlgFriend m_dlgFriend{nullptr};
    std::atomic<HWND> m_hFriendWindow{nullptr};
    std::shared_mutex m_ModuleLock;
    std::atomic<IYixModuleCtrl*> m_pModule{nullptr};
    std::atomic<bool> m_bEnded{false};
};
