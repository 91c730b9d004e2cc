/*
 * Hosts the messaging module on a thread of its own and turns thread messages into calls on it.
 * InitInstance loads and logs on the module, PreTranslateMessage serves the requests, and
 * ExitInstance releases it. Other threads see the module only through the atomic m_pModule, which
 * is null before a successful log-on and after the exit has begun.
 */
#include "lobby/logon/FriendThread.h"

#include "lobby/core/crypto/SecretWipe.h"
#include "platform/base/Gbk.h"
#include "platform/sys/Library.h"

CFriendThread::CFriendThread(DWORD userID, const char* logonKey, IYixModuleNotify* notify)
    : m_dwUserID(userID), m_pNotify(notify) {
    // Otherwise the thread would delete this object when it ends, while its owner may still call
    // HasEnded.
    m_bAutoDelete = FALSE;
    platform::CopyGbk(m_szLogonKey, logonKey != nullptr ? logonKey : "");
}

CFriendThread::~CFriendThread() {
    WipeSecret(m_szLogonKey, sizeof(m_szLogonKey));
}

BOOL CFriendThread::InitInstance() {
    m_hModule = ::LoadLibraryA("YixModule.dll");
    auto create = m_hModule != nullptr ? ProcAddressAs<CreateYixModuleProc>(m_hModule, "CreateYixModule") : nullptr;
    IYixModuleCtrl* module = create != nullptr ? create(YIX_MODULE_VERSION) : nullptr;
    // The pointer is published only after the log-on succeeds, so GetModule never returns a module
    // that is not logged on.
    if (module != nullptr && module->Logon(m_dwUserID, m_szLogonKey, m_pNotify)) {
        m_pModule = module;
    } else if (module != nullptr) {
        module->Release();
    }
    // The key serves this one log-on; the destructor's wipe covers a thread that never got here.
    WipeSecret(m_szLogonKey, sizeof(m_szLogonKey));
    // Without the module the thread still runs, so that the bar's requests and its quit have a
    // receiver; every request is then dropped.
    return TRUE;
}

int CFriendThread::ExitInstance() {
    // The pointer is cleared before the release, so later GetModule calls return null. The release
    // comes before FreeLibrary because the module's code lives in that library.
    if (IYixModuleCtrl* module = m_pModule.exchange(nullptr)) {
        module->Release();
    }
    if (m_hModule != nullptr) {
        ::FreeLibrary(m_hModule);
        m_hModule = nullptr;
    }
    const int code = CWinThread::ExitInstance();
    m_bEnded = true;
    return code;
}

BOOL CFriendThread::PreTranslateMessage(MSG* pMsg) {
    // Messages posted to the thread have no window; those for a window go to the base class. TRUE
    // keeps a handled request from being dispatched further.
    if (pMsg->hwnd == nullptr) {
        IYixModuleCtrl* module = m_pModule.load();
        switch (pMsg->message) {
        case WM_FRIEND_SHOW:
            if (module != nullptr) {
                module->ShowFriendWindow(static_cast<int>(pMsg->wParam));
            }
            return TRUE;
        case WM_FRIEND_SHOW_MESSAGE:
            if (module != nullptr) {
                module->ShowWaitingMessage();
            }
            return TRUE;
        case WM_FRIEND_MOVE:
            if (module != nullptr) {
                // The point (1000, 700) places a 200 x 500 window at (800, 410), its right edge on
                // the given x.
                const int x = static_cast<int>(LOWORD(pMsg->wParam)) - 200;
                const int y = static_cast<int>(HIWORD(pMsg->wParam)) - 290;
                module->MoveFriendWindow(x, y, 200, 500, pMsg->lParam == 0);
            }
            return TRUE;
        default:
            break;
        }
    }
    return CWinThread::PreTranslateMessage(pMsg);
}
