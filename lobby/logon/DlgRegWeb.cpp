/*
 * Opens the registration page with a number drawn for that load and takes the new account from the
 * page's return. m_szNumber links the two ends: LoadRegistrationPage puts it into the address, and
 * OnBeforeNavigate2 accepts only a return that carries the same number. Separately, each completed
 * navigation starts a short timer, after which FitToPage sizes the window to the page.
 */
#include "lobby/logon/DlgRegWeb.h"

#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/logon/DlgLogonEx.h"
#include "lobby/logon/LogonTypes.h"
#include "lobby/logon/WebLogonParams.h"
#include "platform/base/Gbk.h"
#include "platform/base/SecretWipe.h"
#include "platform/user/User.h"

#include <cstdio>
#include <cstring>
#include <random>

namespace {

constexpr UINT kFitDelayMs = 100;

// The device is static, so it is opened once and shared by all later draws.
unsigned SystemRandom() {
    static std::random_device device;
    return device();
}

} // namespace

// 600 x 450 pixels until the page tells its size.
CDlgRegWeb::CDlgRegWeb(CDlgLogonEx* owner)
    : CWebLogonWindow(IDD_REG_WEB, "用户注册", 400, 300, IDC_REG_WEB, owner), m_Random(SystemRandom) {}

// An entry shorter than 24 characters, or none, gives way to the default, which is exactly 24
// long; a longer entry is returned as read.
std::string CDlgRegWeb::RegistrationKey() {
    char key[64]{};
    g_SettingsFiles.ReadIniString(key, sizeof key, INI_KIND_SERVICE, "RegOption", "RegKey", REG_DEFAULT_KEY);
    return std::strlen(key) >= 24 ? std::string(key) : std::string(REG_DEFAULT_KEY);
}

void CDlgRegWeb::LoadRegistrationPage() {
    char url[256]{};
    // A positive substation ID takes the address from the substation's own file instead of the
    // service options.
    if (g_GlobalSettings.m_SubStation.nSubStationID > 0) {
        g_SettingsFiles.ReadDirIniString(url, sizeof url, "SubStation.ini", "SUBSTATION", "RegUrl", "", TRUE);
    } else {
        g_SettingsFiles.ReadIniString(url, sizeof url, INI_KIND_SERVICE, "RegOption", "RegUrl", "");
    }
    const unsigned first = m_Random();
    const unsigned second = m_Random();
    // The result lies between 10000000 and 19999999, so it has eight digits and fits the nine-byte
    // buffer. Draws of 1234567 and 89012345 give 10000000 + 567 * 10000 + 2345 = 15672345.
    std::snprintf(m_szNumber, sizeof m_szNumber, "%08u",
                  10000000u + (first % 1000u) * 10000u + second % 10000u);
    m_strAddress = std::string(url) + BuildRegistrationParam(m_szNumber, RegistrationKey().c_str());
    GetBrowser().Navigate(m_strAddress.c_str());
}

void CDlgRegWeb::OnBeforeNavigate2(LPCSTR lpszURL, LPCSTR, BOOL* pbCancel) {
    if (!IsTopFrame()) {
        return;
    }
    char address[1024]{};
    platform::CopyGbk(address, lpszURL != nullptr ? lpszURL : "");
    tagRegistrationReturn result;
    if (!IsWindowVisible() || !ParseRegistrationReturn(address, RegistrationKey().c_str(), result)) {
        return;
    }
    if (result.strNumber != m_szNumber) {
        // Parsing has already put the password into the result, so it is wiped even though it is
        // not used.
        platform::WipeSecret(result.strPassword);
        return; // a return of an earlier page
    }
    *pbCancel = TRUE;
    // Hidden before the account is handed over; from then on the visibility test above ignores
    // further navigations.
    ShowWindow(SW_HIDE);
    m_pOwner->TakeRegisteredAccount(result.strAccount.c_str(), result.strPassword.c_str());
    platform::WipeSecret(result.strPassword);
}

void CDlgRegWeb::OnNavigateComplete2(LPCSTR) {
    // Setting a timer that is still running restarts it, so completions in quick succession lead
    // to one fit, 100 ms after the last.
    SetTimer(IDT_REG_FIT_PAGE, kFitDelayMs, nullptr);
}

void CDlgRegWeb::OnWindowClosing(BOOL, BOOL* pbCancel) {
    *pbCancel = TRUE;
    // Posted, not sent, so the window closes only after the browser's callback has returned.
    PostMessage(WM_CLOSE);
}

void CDlgRegWeb::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == IDT_REG_FIT_PAGE) {
        FitToPage();
        return;
    }
    CWebLogonWindow::OnTimer(nIDEvent);
}

void CDlgRegWeb::FitToPage() {
    // The timer would repeat, so it is stopped first; a page without a usable size then leaves the
    // window as it is.
    KillTimer(IDT_REG_FIT_PAGE);
    long width = 0;
    long height = 0;
    if (!GetBrowser().GetPageSize(width, height) || width <= 0 || height <= 0) {
        return;
    }
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // A 600 x 400 page on a 1920 x 1080 screen gets a 610 x 434 window at (655, 335). The extra
    // pixels leave room around the browser, which gets the page's own size below.
    MoveWindow(screenWidth / 2 - static_cast<int>(width + 10) / 2,
               screenHeight / 2 - static_cast<int>(height + 10) / 2, static_cast<int>(width + 10),
               static_cast<int>(height + 34));
    GetBrowser().MoveWindow(1, 1, static_cast<int>(width), static_cast<int>(height));
}

void CDlgRegWeb::ReturnToLogon() {
    m_pOwner->Reshow();
}
