/*
 * Turns the logged-on user into a record with an MD5 digest and passes it to the validation
 * component. HandOver makes sure the component exists, reads the digest suffix from the settings
 * and takes the user from the global settings object. BuildSignOn works from its arguments alone,
 * so the same input gives the same record.
 */
#include "lobby/core/settings/NolvarHelper.h"

#include "lobby/core/crypto/Md5Ctx.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/base/SecretWipe.h"

namespace {

// The text the validation service shares with the lobby; a setting, with the service's value as
// its default.
constexpr LPCSTR kDefaultSuffix = "VantorioSignOn2012";

std::string Md5Hex(const std::string& text) {
    MD5_CTX md5;
    md5.MD5Update(reinterpret_cast<const BYTE*>(text.data()), static_cast<UINT>(text.size()));
    BYTE digest[16];
    md5.MD5Final(digest);
    std::string hex;
    for (BYTE b : digest) {
        hex += platform::FormatString("%02x", b);
    }
    return hex;
}

} // namespace

CINolvarHelper& CINolvarHelper::Instance() {
    static CINolvarHelper helper;
    return helper;
}

tagNolvarSignOn CINolvarHelper::BuildSignOn(const tagLogonUserInfo& user, DWORD clientIP,
                                            const std::string& siteAddress, const std::string& suffix) {
    // A portal account, cut to 32 bytes, takes precedence; without one the name is the MD5 of the
    // user number followed by the key. strnlen stops at the field's 16 bytes, so a key that fills
    // it without a terminator is not read past its end.
    std::string name =
        user.szPortalAccount[0] != 0
            ? std::string(user.szPortalAccount).substr(0, 32)
            : Md5Hex(platform::FormatString(
                  "%ld%s", static_cast<long>(user.dwUserID),
                  std::string(user.szLogonKey, strnlen(user.szLogonKey, sizeof(user.szLogonKey))).c_str()));
    const std::string address = platform::FormatString("%d.%d.%d.%d", clientIP & 0xFF, (clientIP >> 8) & 0xFF,
                                                       (clientIP >> 16) & 0xFF, (clientIP >> 24) & 0xFF);
    // The parts are joined without separators, and their order is part of the digest.
    std::string text =
        platform::FormatString("%ld", static_cast<long>(user.dwUserID)) + name + address + suffix;
    tagNolvarSignOn record{};
    record.dwUserID = user.dwUserID;
    platform::CopyGbk(record.szSiteAddress, siteAddress.substr(0, 255).c_str());
    platform::CopyGbk(record.szDigest, Md5Hex(text).c_str());
    platform::CopyGbk(record.szAccount, user.szAccount);
    platform::WipeSecret(name);
    platform::WipeSecret(text);
    return record;
}

BOOL CINolvarHelper::HandOver(DWORD clientIP) {
    if (GetComponent() == nullptr) {
        if (!Create()) {
            return FALSE;
        }
        GetComponent()->IsReady();
    }
    char suffix[64]{};
    g_SettingsFiles.ReadIniString(suffix, sizeof(suffix), INI_KIND_SERVICE, "Nolvar", "DigestSuffix",
                                  kDefaultSuffix);
    tagNolvarSignOn record =
        BuildSignOn(g_GlobalSettings.m_LogonUser, clientIP, g_GlobalSettings.GetServicePage(""), suffix);
    // The record is a local that is wiped straight after this call, so the pointer is good only
    // while SignOn runs.
    GetComponent()->SignOn(&record, 1);
    platform::WipeSecret(&record, sizeof(record));
    return TRUE;
}
