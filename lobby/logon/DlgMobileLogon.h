#pragma once
// The mobile web log-on window (dialog 394, "登陆Vantorio"): the operator's log-on page with a
// signed, enciphered parameter naming this installation's device and the moment. When the page has
// navigated to its return address (told by a keyword) the address is kept and the lobby view
// connects; the log-on request then carries it. Settings: [MobileLogon] of "MobileGD.ini" when its
// UseWebLogin is set, else of "Mobile.ini", in the program folder.

#include "lobby/logon/WebLogonWindow.h"

#include <string>

constexpr UINT IDD_MOBILE_LOGON = 394;
constexpr UINT IDC_MOBILE_LOGON_WEB = 1413;

class CDlgMobileLogon : public CWebLogonWindow {
public:
    explicit CDlgMobileLogon(CDlgLogonEx* owner);

    // Reads the settings, builds the address with the time of now and loads it; a bad setting
    // shows "读取配置文件错误,无法登陆" (or "error" for a padding that does not fit) and loads nothing.
    void BuildLogonUrl();
    // The return address as the page reached it; empty until then.
    LPCSTR GetReturnUrl() const { return m_szReturnUrl; }
    BOOL IsGDSettings() const { return m_bGDSettings; }
    // The address built last (for tests); empty when none was loaded.
    const std::string& GetLogonAddress() const { return m_strAddress; }

    void OnNavigateComplete2(LPCSTR lpszURL) override;

protected:
    BOOL OnInitDialog() override;
    void ReturnToLogon() override;

private:
    BOOL m_bGDSettings = FALSE;
    int m_nWidth = 400;
    int m_nHeight = 300;
    char m_szReturnUrl[1024]{};
    char m_szReturnKeyword[64]{};
    std::string m_strAddress;
};
