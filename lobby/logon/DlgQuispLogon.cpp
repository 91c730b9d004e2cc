/*
 * Shows one of two kinds of log-on page in the same browser and watches its navigations for the
 * one that ends the log-on. m_nOpenLoginIndex ties the parts together: LoadPortalPage sets it to
 * 0, ShowOpenLogin to the platform's index, and OnBeforeNavigate2 picks its test by it. A match
 * stores the result, cancels the navigation and then calls HandOver with the log-on type, so the
 * getters are filled before the hand-over begins.
 */
#include "lobby/logon/DlgQuispLogon.h"

#include "lobby/core/options/SettingsFiles.h"
#include "lobby/logon/DlgLogonEx.h"
#include "lobby/logon/LogonTypes.h"
#include "lobby/logon/WebLogonParams.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/user/User.h"

#include <cstring>

// 600 x 450 pixels until an open platform's settings give the size.
CDlgQuispLogon::CDlgQuispLogon(CDlgLogonEx* owner)
    : CWebLogonWindow(IDD_QUISP_LOGON, "登陆Vantorio", 400, 300, IDC_QUISP_LOGON_WEB, owner) {}

BOOL CDlgQuispLogon::OnInitDialog() {
    CWebLogonWindow::OnInitDialog();
    CenterWindow();
    return TRUE;
}

void CDlgQuispLogon::LoadPortalPage() {
    // Set before the page is loaded, so that its navigations are tested against the return keyword
    // and not for a platform code.
    m_nOpenLoginIndex = 0;
    char url[1024]{};
    char server[256]{};
    g_SettingsFiles.ReadDirIniString(url, sizeof url, "Quisp.ini", "QuispLogonGD", "LogonUrl", "", FALSE);
    g_SettingsFiles.ReadDirIniString(m_szReturnKeyword, sizeof m_szReturnKeyword, "Quisp.ini", "QuispLogonGD",
                                     "ReturnUrlKeyWord", "", FALSE);
    g_SettingsFiles.ReadDirIniString(server, sizeof server, "Quisp.ini", "QuispLogonGD",
                                     "QuispCorvaneServerIP", "", FALSE);
    // Page address, keyword and server are all required; if one is empty, the error is shown, and
    // neither the server text nor the browser is touched.
    if (url[0] == '\0' || m_szReturnKeyword[0] == '\0' || server[0] == '\0') {
        ShowConfigError();
        return;
    }
    m_pOwner->SetServerText(server);
    GetBrowser().Navigate(url);
}

void CDlgQuispLogon::ShowOpenLogin(int index) {
    m_nOpenLoginIndex = index;
    // The index is part of each entry's name: index 2 reads Url2, Width2 and Height2.
    g_SettingsFiles.ReadIniString(m_szOpenLoginUrl, sizeof m_szOpenLoginUrl, INI_KIND_SERVICE, "OpenLogin",
                                  platform::FormatString("Url%d", index).c_str(), "");
    if (m_szOpenLoginUrl[0] == '\0') {
        return;
    }
    m_nWidth = g_SettingsFiles.ReadIniInt(INI_KIND_SERVICE, "OpenLogin",
                                          platform::FormatString("Width%d", index).c_str(), 0);
    m_nHeight = g_SettingsFiles.ReadIniInt(INI_KIND_SERVICE, "OpenLogin",
                                           platform::FormatString("Height%d", index).c_str(), 0);
    // The window is resized only when both settings are positive; a missing one reads as 0 and
    // leaves the present size.
    if (m_nWidth > 0 && m_nHeight > 0) {
        SetWindowPos(nullptr, 0, 0, m_nWidth, m_nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Width and height are those of the whole window, so the client area is read after the
        // resize and the browser is fitted to that.
        RECT client{};
        GetClientRect(&client);
        GetBrowser().MoveWindow(&client, FALSE);
    }
    CenterWindow();
    GetBrowser().Navigate(m_szOpenLoginUrl);
}

void CDlgQuispLogon::OnBeforeNavigate2(LPCSTR lpszURL, LPCSTR, BOOL* pbCancel) {
    // Navigations of inner frames, and those made while the window is hidden, pass through
    // untested.
    if (!IsWindowVisible() || !IsTopFrame()) {
        return;
    }
    char address[1024]{};
    platform::CopyGbk(address, lpszURL != nullptr ? lpszURL : "");
    // Only the page in use is asked, and the first return ends the web log-on.
    if (m_nOpenLoginIndex == 0) {
        if (IsWebLogonReturn(address, m_szReturnKeyword, true)) {
            platform::CopyGbk(m_szReturnUrl, address);
            *pbCancel = TRUE;
            HandOver(LOGON_TYPE_WEB);
        }
    } else if (FindOpenLoginCode(address, m_szOpenLoginCode)) {
        *pbCancel = TRUE;
        HandOver(LOGON_TYPE_OPEN);
    }
}

void CDlgQuispLogon::ReturnToLogon() {
    m_pOwner->ReshowAccountLogon();
}
