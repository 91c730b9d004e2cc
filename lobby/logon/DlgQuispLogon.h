#pragma once
// The portal and open-platform web log-on window (dialog 357, "登陆Vantorio"): the portal's log-on
// page ("Quisp.ini" [QuispLogonGD] in the program folder) or the page of open platform 1 or 2
// ([OpenLogin] of the service options). When the page in use navigates to its return, the window
// keeps the portal's return address or the platform's log-on code, cancels the navigation and has
// the lobby view connect.

#include "lobby/logon/WebLogonWindow.h"

constexpr UINT IDD_QUISP_LOGON = 357;
constexpr UINT IDC_QUISP_LOGON_WEB = 1329;

class CDlgQuispLogon : public CWebLogonWindow {
public:
    explicit CDlgQuispLogon(CDlgLogonEx* owner);

    void LoadPortalPage();
    // Index 1 or 2; an empty address loads nothing.
    void ShowOpenLogin(int index);

    LPCSTR GetReturnUrl() const { return m_szReturnUrl; }
    LPCSTR GetOpenLoginCode() const { return m_szOpenLoginCode; }
    int GetOpenLoginIndex() const { return m_nOpenLoginIndex; }

    void OnBeforeNavigate2(LPCSTR lpszURL, LPCSTR lpszTargetFrameName, BOOL* pbCancel) override;

protected:
    BOOL OnInitDialog() override;
    void ReturnToLogon() override;

private:
    char m_szReturnUrl[1024]{};
    char m_szReturnKeyword[64]{};
    int m_nOpenLoginIndex = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    char m_szOpenLoginCode[128]{};
    char m_szOpenLoginUrl[260]{};
};
