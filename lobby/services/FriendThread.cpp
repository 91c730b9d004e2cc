#include "lobby/services/FriendThread.h"

#include "platform/base/Gbk.h"
#include "platform/base/SecretWipe.h"
#include "platform/skin/SignedLockHandle.h"
#include "platform/user/User.h"

#include <mutex>

CSignedLockEx& CFriendThread::StartStopLock() {
    static CSignedLockEx lock;
    return lock;
}

CFriendThread::CFriendThread(DWORD userID, const char* password, IYixModuleNotify* notify,
                             const tagYixProxyInfo& proxy)
    : m_dwUserID(userID), m_pNotify(notify), m_Proxy(proxy) {
    m_bAutoDelete = FALSE;
    platform::CopyGbk(m_szPassword, password != nullptr ? password : "");
}

CFriendThread::~CFriendThread() {
    platform::WipeSecret(m_szPassword, sizeof(m_szPassword));
    platform::WipeSecret(m_Proxy.szProxyPassword, sizeof(m_Proxy.szProxyPassword));
}

BOOL CFriendThread::InitInstance() {
    CSignedLockHandle guard(&StartStopLock(), TRUE);
    if (m_dlgFriend.GetSafeHwnd() == nullptr && m_dlgFriend.Create(IDD_FRIEND, nullptr)) {
        m_pMainWnd = &m_dlgFriend;
    }
    if (m_dlgFriend.GetSafeHwnd() != nullptr) {
        // Hidden and sizeless until the main window places it.
        m_dlgFriend.ShowWindow(SW_HIDE);
        m_dlgFriend.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_hFriendWindow = m_dlgFriend.GetSafeHwnd();
    }
    // The module is published before its log-on: the log-on's answer comes from the module's own
    // thread, and what it starts on the lobby's side may call the module before Logon returns here.
    if (m_dlgFriend.LoadModule()) {
        m_pModule = m_dlgFriend.GetModule();
        if (!m_dlgFriend.LogonModule(m_dwUserID, m_szPassword, m_pNotify, m_Proxy)) {
            {
                std::unique_lock<std::shared_mutex> exclusive(m_ModuleLock);
                m_pModule = nullptr;
            }
            m_dlgFriend.ReleaseModule();
        }
    }
    platform::WipeSecret(m_szPassword, sizeof(m_szPassword));
    platform::WipeSecret(m_Proxy.szProxyPassword, sizeof(m_Proxy.szProxyPassword));
    // Without the module the thread still runs, so that the bar's requests and its quit have a
    // receiver; every request is then dropped.
    return TRUE;
}

int CFriendThread::ExitInstance() {
    CSignedLockHandle guard(&StartStopLock(), TRUE);
    {
        // No lobby-thread call is inside the module while it goes.
        std::unique_lock<std::shared_mutex> exclusive(m_ModuleLock);
        m_pModule = nullptr;
        if (m_dlgFriend.GetSafeHwnd() != nullptr) {
            m_dlgFriend.ShowWindow(SW_HIDE);
            m_dlgFriend.UpdateWindow();
        }
        m_dlgFriend.ReleaseModule();
    }
    m_hFriendWindow = nullptr;
    if (m_dlgFriend.GetSafeHwnd() != nullptr) {
        m_dlgFriend.DestroyWindow();
    }
    m_pMainWnd = nullptr;
    const int code = CWinThread::ExitInstance();
    m_bEnded = true;
    return code;
}

BOOL CFriendThread::PostRequest(UINT message, WPARAM wParam, LPARAM lParam) {
    if (HWND window = m_hFriendWindow.load()) {
        return ::PostMessage(window, message, wParam, lParam);
    }
    return PostThreadMessage(message, wParam, lParam);
}

BOOL CFriendThread::PostOpenChat(DWORD userID, LPCSTR userName) {
    m_dlgFriend.QueueChat(userID, userName);
    return PostRequest(WM_FRIEND_OPEN_CHAT, userID, 0);
}

BOOL CFriendThread::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->hwnd == nullptr && m_dlgFriend.HandleRequest(pMsg->message, pMsg->wParam, pMsg->lParam)) {
        return TRUE;
    }
    return CWinThread::PreTranslateMessage(pMsg);
}
