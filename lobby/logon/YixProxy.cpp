/*
 * Converts the lobby's proxy settings into the module's fixed-size record, which stays all zero
 * when the type is 0 or the host is empty.
 */
#include "lobby/logon/YixProxy.h"

#include "lobby/logon/LogonWindow.h"
#include "platform/base/Gbk.h"

tagYixProxyInfo MakeYixProxyInfo(const tagLogonProxy& proxy) {
    tagYixProxyInfo info{};
    if (proxy.nProxyType == 0 || proxy.strHost.empty()) {
        return info;
    }
    info.dwUseProxy = 1;
    // Each non-zero type other than 5 goes out as 4.
    info.dwProxyType = proxy.nProxyType == 5 ? 5 : 4;
    info.dwProxyPort = proxy.wPort;
    platform::CopyGbk(info.szProxyServer, proxy.strHost);
    platform::CopyGbk(info.szProxyUser, proxy.strUserName);
    platform::CopyGbk(info.szProxyPassword, proxy.strPassword);
    return info;
}
