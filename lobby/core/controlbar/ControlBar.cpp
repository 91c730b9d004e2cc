/*
 * Builds the member and glory texts shown for a user and looks up service addresses in the service
 * INI, which is read again at each call. It also holds the global pointer through which other
 * parts reach the control bar.
 */
#include "lobby/core/controlbar/IControlBar.h"

#include "lobby/core/settings/GlobalSettings.h"
#include "platform/base/Format.h"

IControlBar* g_pControlBar = nullptr;

std::string IControlBar::GetMemberClassText(BYTE member, BYTE memberClass) {
    if (member == 20) {
        return "Ambrix会员";
    }
    if (member == 30) {
        return memberClass != 0 ? platform::FormatString("%d级经典会员", memberClass)
                                : std::string("经典会员");
    }
    return {};
}

std::string IControlBar::GetServiceUrl(LPCSTR key, DWORD size) {
    std::string url(size, '\0');
    // The string serves as the read buffer first, then shrinks to the length read, so no filler
    // zeros stay in the address.
    url.resize(g_GlobalSettings.ReadIniString(url.data(), size, INI_KIND_SERVICE, "URL", key, ""));
    return url;
}

std::string IControlBar::GetGloryText(WORD gloryID, BYTE gloryLevel) {
    char name[64]{};
    // Glory 7 is looked up in section "Glory-7".
    g_GlobalSettings.ReadIniString(name, sizeof(name), INI_KIND_SERVICE,
                                   platform::FormatString("Glory-%d", gloryID).c_str(), "Name", "");
    return gloryLevel != 0 ? platform::FormatString("%d级%s", gloryLevel, name) : std::string(name);
}
