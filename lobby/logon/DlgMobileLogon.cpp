/*
 * Runs the mobile log-on in a browser window. Creating the window reads the settings, builds the
 * page address from them and fits window and browser to the configured size; a rebuild reads the
 * settings again and navigates afresh. Before navigating, the build stores the return keyword and
 * gives the owner the server text. When a completed address matches that keyword, the browser
 * stops, the address is kept and the log-on is handed over.
 */
#include "lobby/logon/DlgMobileLogon.h"

#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/logon/DlgLogonEx.h"
#include "lobby/logon/LogonTypes.h"
#include "lobby/logon/WebLogonParams.h"
#include "platform/base/Gbk.h"
#include "platform/base/SecretWipe.h"
#include "platform/mfc/MessageBox.h"
#include "platform/sys/Time.h"
#include "platform/user/User.h"

namespace {

// The buffer has one byte more than the size for the terminator, and the string is then cut at the
// first null: size 63 gives 64 bytes, and a value "abc" ends with length 3. A missing key gives an
// empty string.
std::string Read(LPCSTR file, LPCSTR key, DWORD size) {
    std::string value(size + 1, '\0');
    g_SettingsFiles.ReadDirIniString(value.data(), size + 1, file, "MobileLogon", key, "", FALSE);
    value.resize(std::strlen(value.c_str()));
    return value;
}

} // namespace

// 400 x 300 pixels until the settings give the size.
CDlgMobileLogon::CDlgMobileLogon(CDlgLogonEx* owner)
    : CWebLogonWindow(IDD_MOBILE_LOGON, "登陆Vantorio", 267, 200, IDC_MOBILE_LOGON_WEB, owner) {}

BOOL CDlgMobileLogon::OnInitDialog() {
    CWebLogonWindow::OnInitDialog();
    BuildLogonUrl();
    // Needs the size BuildLogonUrl has just read. The browser is fitted to the client area
    // afterwards, and centring comes last because it depends on the final size.
    SetWindowPos(nullptr, 0, 0, m_nWidth, m_nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(&client);
    GetBrowser().MoveWindow(&client, FALSE);
    CenterWindow();
    return TRUE;
}

void CDlgMobileLogon::BuildLogonUrl() {
    // Emptied first, so a failed build doesn't leave the previous address behind.
    m_strAddress.clear();
    m_bGDSettings =
        g_SettingsFiles.ReadDirIniInt("MobileGD.ini", "MobileLogon", "UseWebLogin", 0, FALSE) != 0;
    // UseWebLogin in MobileGD.ini picks the file for every later read; the two files are never
    // mixed.
    LPCSTR file = m_bGDSettings ? "MobileGD.ini" : "Mobile.ini";
    tagMobileLogonSettings settings;
    settings.strLogonUrl = Read(file, "LogonUrl", 1023);
    settings.strReturnKeyword = Read(file, "ReturnUrlKeyWord", 63);
    settings.strServerIP = Read(file, "MobileCorvaneServerIP", 255);
    settings.strDeviceNO = Read(file, "DeviceNO", 63);
    // The service's web-site address (the setting every page of the service is built on) is the
    // text the operator's page checks the signature with.
    settings.strSignText = g_GlobalSettings.GetServicePage("");
    std::string scrambled = Read(file, "DK", 1023);
    settings.strKeyHex = CGlobalSettings::UnscrambleText(scrambled.c_str());
    platform::WipeSecret(scrambled);
    platform::CopyGbk(m_szReturnKeyword, settings.strReturnKeyword);
    // Missing sizes keep the window's own.
    const int width = g_SettingsFiles.ReadDirIniInt(file, "MobileLogon", "WebWidth", 0, FALSE);
    const int height = g_SettingsFiles.ReadDirIniInt(file, "MobileLogon", "WebHeight", 0, FALSE);
    // Zero or negative keeps the current size, which on a rebuild may be one read earlier.
    m_nWidth = width > 0 ? width : m_nWidth;
    m_nHeight = height > 0 ? height : m_nHeight;

    std::string address;
    const MobileUrlResult result =
        BuildMobileLogonAddress(settings, platform::FormatLocalTime("%Y-%m-%d %H:%M:%S").c_str(), address);
    // Wiped before the result is looked at, so the early returns below are covered too.
    platform::WipeSecret(settings.strKeyHex);
    if (result == MobileUrlResult::PaddingTooLong) {
        AfxMessageBox("error", MB_OK);
        return;
    }
    if (result != MobileUrlResult::Ok) {
        ShowConfigError();
        return;
    }
    m_pOwner->SetServerText(settings.strServerIP.c_str());
    m_strAddress = address;
    GetBrowser().Navigate(m_strAddress.c_str());
}

void CDlgMobileLogon::OnNavigateComplete2(LPCSTR lpszURL) {
    char address[1024]{};
    platform::CopyGbk(address, lpszURL != nullptr ? lpszURL : "");
    // A page that completes while the window is hidden starts no log-on.
    if (!IsWindowVisible() || !IsWebLogonReturn(address, m_szReturnKeyword, false)) {
        return;
    }
    GetBrowser().Stop();
    platform::CopyGbk(m_szReturnUrl, address);
    HandOver(LOGON_TYPE_MOBILE);
}

void CDlgMobileLogon::ReturnToLogon() {
    m_pOwner->ReshowAccountLogon();
}
