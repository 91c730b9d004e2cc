#pragma once
// The web registration window (dialog 364, "用户注册"): the operator's registration page, handed a
// fresh random eight-digit number under the registration key on every opening. When the page
// navigates to its "loginPara" return carrying that number, the new account and password go into
// the log-on window, which logs on with them at once. The key is [RegOption] RegKey of the service
// options (a default the page shares); the page keeps its cookies and history in memory only.

#include "lobby/logon/WebLogonWindow.h"

#include <functional>
#include <string>

constexpr UINT IDD_REG_WEB = 364;
constexpr UINT IDC_REG_WEB = 1338;
constexpr UINT IDT_REG_FIT_PAGE = 1;
constexpr char REG_DEFAULT_KEY[] = "Q7ZP2MR9XN4TLC6VDH3JFB8G";

class CDlgRegWeb : public CWebLogonWindow {
public:
    explicit CDlgRegWeb(CDlgLogonEx* owner);

    // Draws a new number and loads the page with it.
    void LoadRegistrationPage();
    LPCSTR GetNumber() const { return m_szNumber; }
    // The address loaded last, for tests.
    const std::string& GetPageAddress() const { return m_strAddress; }
    // The random source of the number (tests make it repeatable); by default the system's.
    void SetRandomSource(std::function<unsigned()> source) { m_Random = std::move(source); }

    void OnBeforeNavigate2(LPCSTR lpszURL, LPCSTR lpszTargetFrameName, BOOL* pbCancel) override;
    void OnNavigateComplete2(LPCSTR lpszURL) override;
    // The page closed itself by script: the page stays, and the window closes as its close box
    // would close it (the log-on window comes back).
    void OnWindowClosing(BOOL bIsChildWindow, BOOL* pbCancel) override;

    // The registration key of the service options.
    static std::string RegistrationKey();

protected:
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnCancel() override { OnClose(); }
    void ReturnToLogon() override;

private:
    void FitToPage();

    char m_szNumber[9]{};
    std::string m_strAddress;
    std::function<unsigned()> m_Random;
};
