#pragma once
// The instant-messaging user-interface thread: it loads the instant-messaging module, logs it on
// for the logged-on user with the control bar's callbacks, passes the bar's window requests
// (WM_FRIEND_SHOW, WM_FRIEND_SHOW_MESSAGE, WM_FRIEND_MOVE) to the module, and frees the module when
// WM_QUIT ends it. The bar owns the object and joins the thread.

#include "components/YixModule/YixModule.h"
#include "platform/mfc/WinThread.h"

#include <atomic>

constexpr UINT WM_FRIEND_SHOW_MESSAGE = WM_USER + 47;
constexpr UINT WM_FRIEND_MOVE = WM_USER + 48;
constexpr UINT WM_FRIEND_SHOW = WM_USER + 49;

class CFriendThread : public CWinThread {
public:
    // `notify` is the bar's; the module calls it on its own thread.
    CFriendThread(DWORD userID, const char* logonKey, IYixModuleNotify* notify);
    ~CFriendThread() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Null while the module is not loaded. Read on the bar's thread once the thread runs.
    IYixModuleCtrl* GetModule() const { return m_pModule.load(); }
    bool HasEnded() const { return m_bEnded.load(); }

private:
    DWORD m_dwUserID;
    char m_szLogonKey[16]{};
    IYixModuleNotify* m_pNotify;
    HMODULE m_hModule = nullptr;
    std::atomic<IYixModuleCtrl*> m_pModule{nullptr};
    std::atomic<bool> m_bEnded{false};
};
