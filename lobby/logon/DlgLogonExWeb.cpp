// The log-on window's web side: the mobile, portal and open-platform web log-on windows and the
// registration with its terms, which all hand their result back here.

#include "lobby/core/options/SettingsFiles.h"
#include "lobby/logon/DlgLogonEx.h"
#include "lobby/logon/DlgMobileLogon.h"
#include "lobby/logon/DlgQuispLogon.h"
#include "lobby/logon/DlgRegWeb.h"
#include "lobby/logon/DlgRule.h"
#include "lobby/logon/LogonLink.h"
#include "platform/base/Gbk.h"
#include "platform/user/User.h"

#include <cstring>

namespace {

// The log-on's fields: an account of 31 characters, a password of 15.
constexpr std::size_t kMaxAccount = 31;
constexpr std::size_t kMaxPassword = 15;

// Returns the window held in the member, or null when it can't be created. The object stays in the
// unique_ptr even after a failure, so a later call tries CreateWindowOnce again on the same one.
// The returned pointer is only borrowed.
template <class Window> Window* MadeOnce(std::unique_ptr<Window>& window, CDlgLogonEx* owner) {
    if (!window) {
        window = std::make_unique<Window>(owner);
    }
    return window->CreateWindowOnce() ? window.get() : nullptr;
}

} // namespace

void CDlgLogonEx::SetServerText(LPCSTR server) {
    // A null server empties the text. The member is set even before the window exists, while the
    // control is touched only once there is one.
    platform::CopyGbk(m_szServerText, server != nullptr ? server : "");
    if (m_hWnd != nullptr) {
        SetDlgItemText(IDC_LOGON_SERVER, m_szServerText);
    }
}

BOOL CDlgLogonEx::TakeWebLogon(int type) {
    m_nLogonType = type;
    return CheckInput(TRUE);
}

void CDlgLogonEx::ShowMobileLogon() {
    // Read before MadeOnce, which would make this true for a new window too. A new window builds
    // its address in OnInitDialog, so building it here as well would load the page twice.
    const bool existed = m_pMobileLogon && m_pMobileLogon->GetSafeHwnd() != nullptr;
    CDlgMobileLogon* window = MadeOnce(m_pMobileLogon, this);
    if (window == nullptr) {
        return;
    }
    if (existed) {
        window->BuildLogonUrl(); // every showing carries a fresh time
    }
    ShowWindow(SW_HIDE);
    window->ShowActive();
}

void CDlgLogonEx::ShowQuispLogon() {
    CDlgQuispLogon* window = MadeOnce(m_pQuispLogon, this);
    if (window == nullptr) {
        return;
    }
    window->LoadPortalPage();
    ShowWindow(SW_HIDE);
    window->ShowActive();
}

void CDlgLogonEx::ShowOpenLogon(int index) {
    // The portal page and the open-platform pages share this one window object, so showing one
    // takes the place of the other.
    CDlgQuispLogon* window = MadeOnce(m_pQuispLogon, this);
    if (window == nullptr) {
        return;
    }
    ShowWindow(SW_HIDE);
    window->ShowOpenLogin(index);
    window->ShowActive();
}

void CDlgLogonEx::ReshowAccountLogon() {
    SetLogonType(LOGON_TYPE_ACCOUNT);
    Reshow();
}

void CDlgLogonEx::OnRegister() {
    // With RegRule 1 the terms come first, and any answer but IDOK ends here with this window
    // still shown. A missing setting reads as 0 and skips the terms.
    if (g_SettingsFiles.ReadIniInt(INI_KIND_SERVICE, "RegOption", "RegRule", 0) == 1) {
        CDlgRule rule(this);
        if (rule.DoModal() != IDOK) {
            BringWindowToTop(m_hWnd);
            return;
        }
    }
    ShowWindow(SW_HIDE);
    CDlgRegWeb* window = MadeOnce(m_pRegWeb, this);
    if (window == nullptr) {
        return;
    }
    window->ShowActive();
    window->SetFocus();
    window->LoadRegistrationPage();
}

void CDlgLogonEx::TakeRegisteredAccount(LPCSTR account, LPCSTR password) {
    SetLogonType(LOGON_TYPE_ACCOUNT);
    // The lengths are in bytes and the limits themselves still fit: 31 single-byte characters
    // pass, but 16 double-byte ones make 32 and are refused. Neither pointer may be null.
    if (std::strlen(account) > kMaxAccount || std::strlen(password) > kMaxPassword) {
        // Cut, they would name another account: the player types them.
        Reshow();
        return;
    }
    m_AccountCombos[LOGON_TYPE_ACCOUNT].SetWindowText(account);
    SetPassword(password);
    ShowPasswordMark(true);
    // Cleared after the password is set, so that filling the field doesn't leave it marked as
    // typed.
    m_bPasswordEdited = FALSE;
    m_strPasswordOwner = account;
    if (CheckInput(TRUE) && m_pView != nullptr) {
        // Posted, so the connect starts from the message loop after this method has returned.
        m_pView->PostMessage(WM_COMMAND, IDM_CONNECT_LOGON, 0);
    }
}
