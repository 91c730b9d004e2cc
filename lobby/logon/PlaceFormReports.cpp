// The lobby view's reports after a log-on: the machine cookie for the service's pages and the
// edition report.
#include "lobby/logon/PlaceFormView.h"

#include "lobby/core/identity/ClientIdentity.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/logon/LogonCodec.h"
#include "platform/base/Format.h"
#include "platform/sys/Profile.h"
#include "platform/sys/Time.h"
#include "platform/web/InternetCookies.h"

// The base class handles the result first. The cookie is set just for the two success
// sub-commands, so a refused log-on leaves the cookie alone.
void CPlaceFormView::OnLogonResult(const tagLogonResult& result) {
    CLogonRoad::OnLogonResult(result);
    if (result.wSubCmdID == LS_SUB_LOGON_SUCCESS_KEY || result.wSubCmdID == LS_SUB_LOGON_SUCCESS_QUISP) {
        SetMachineCookie();
    }
}

BOOL CPlaceFormView::SetMachineCookie() {
    tagMachineIdentity identity{};
    if (!g_GlobalSettings.GetMachineIdentity(identity)) {
        return FALSE;
    }
    const std::string site = g_GlobalSettings.GetServicePage("/");
    if (site.empty()) {
        return FALSE;
    }
    std::string text;
    // Each byte is written in decimal with a comma after it, the last one included: bytes 7 and
    // 255 give "7,255,".
    for (const BYTE value : identity.cbIdentity) {
        text += platform::FormatString("%d,", value);
    }
    // No expiry is given, so WinINet keeps this as a session cookie.
    return InternetSetCookie(site.c_str(), "PcSn", text.c_str());
}

BOOL CPlaceFormView::SendEditionReport() {
    const std::string file = std::string(g_GlobalSettings.m_szProgramFolder) + "BrosmarkVersion.INI";
    // A missing file or key also reads as 0, so no report is sent then.
    if (GetPrivateProfileInt("BrosmarkVersion", "BrosmarkVersion", 0, file.c_str()) == 0) {
        return FALSE;
    }
    tagMachineIdentity identity{};
    g_GlobalSettings.GetMachineIdentity(identity);
    const DWORD now = GetTickCount();
    // Unsigned subtraction stays right across the wrap: from 4294966296 to 2000 is 3000 ms, so 3
    // seconds.
    const DWORD seconds = (now - g_GlobalSettings.m_dwLogonTick) / 1000; // the tick wraps around
    const auto report =
        CLogonCodec::EncodeEditionReport(g_GlobalSettings.m_LogonUser.dwUserID, seconds, identity);
    // Restarting the count here makes the next report cover just the time since this one.
    g_GlobalSettings.m_dwLogonTick = now;
    return GetSocketLine().SendCommand(&report, sizeof(report), LS_MAIN_LOGON, LS_SUB_EDITION_REPORT, 0);
}
