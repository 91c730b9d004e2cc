/*
 * Keeps per-user values in an INI file and handles the remembered passwords, all sealed through
 * the one m_Protection. The three password readers share a pattern: text that IsProtected
 * recognises is unsealed, other text is decoded from its older form and written back through
 * Protect, so a later read finds the sealed form. ReadValue and WriteValue pass text through as it
 * is, so a password has to go through the password calls instead.
 */
#include "lobby/logon/LogonStore.h"

#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "platform/base/Format.h"
#include "platform/base/SecretWipe.h"
#include "platform/sys/Profile.h"
#include "platform/sys/Registry.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr LPCSTR kAccountsFile = "Users.INI";
constexpr LPCSTR kPasswordKey = "EData";
constexpr LPCSTR kProxySection = "OptionsLogon";
constexpr LPCSTR kProxyPasswordKey = "ProxyPass";

std::string Section(DWORD userID) {
    return platform::FormatString("%lu", static_cast<unsigned long>(userID));
}

std::string RegistryKey(LPCSTR account) {
    return std::string("Software\\Mossgate\\Users\\") + account;
}

} // namespace

// The data folder is asked for here, so g_SettingsFiles must be ready before a store is
// constructed.
CLogonStore::CLogonStore() : m_Protection(g_SettingsFiles.DataFolder()) {}

std::string CLogonStore::AccountsPath() const {
    return g_SettingsFiles.DataFile(kAccountsFile);
}

std::vector<DWORD> CLogonStore::GetUserIDs() const {
    std::vector<char> names(64 * 1024);
    const DWORD length = GetPrivateProfileSectionNamesA(names.data(), static_cast<DWORD>(names.size()),
                                                        AccountsPath().c_str());
    std::vector<DWORD> ids;
    // The names lie end to end, each closed by a zero, with an empty name after the last. For
    // sections 42 and guest the position goes 0, 3, 9 and the loop ends there.
    for (DWORD at = 0; at < length && names[at] != 0; at += static_cast<DWORD>(std::strlen(&names[at])) + 1) {
        char* end = nullptr;
        const unsigned long long id = std::strtoull(&names[at], &end, 10);
        // The number must reach the end of the name and fit a DWORD: 12a stops at the letter, and
        // 4294967296 is one too large. On overflow strtoull returns its largest value, which fails
        // the range test too.
        if (end != &names[at] && *end == 0 && id != 0 && id <= 0xFFFFFFFFull) {
            ids.push_back(static_cast<DWORD>(id));
        }
    }
    return ids;
}

std::string CLogonStore::ReadValue(DWORD userID, LPCSTR key, DWORD maxLength) const {
    // The extra byte is for the terminator; the resize below cuts the string to the length read.
    std::string value(maxLength + 1, '\0');
    const DWORD length = g_SettingsFiles.ReadDirIniString(value.data(), maxLength + 1, kAccountsFile,
                                                          Section(userID).c_str(), key, "", TRUE);
    value.resize(length);
    return value;
}

void CLogonStore::WriteValue(DWORD userID, LPCSTR key, LPCSTR value) const {
    g_SettingsFiles.WriteDirIniString(kAccountsFile, Section(userID).c_str(), key, value, TRUE);
}

void CLogonStore::DeleteUser(DWORD userID) const {
    // A null key name makes Windows remove the whole section, not a single value.
    WritePrivateProfileStringA(Section(userID).c_str(), nullptr, nullptr, AccountsPath().c_str());
}

std::string CLogonStore::ReadPassword(DWORD userID) {
    std::string stored = ReadValue(userID, kPasswordKey, SECRET_MAX);
    std::string password;
    if (CUserDataProtection::IsProtected(stored.c_str())) {
        m_Protection.Unprotect(stored.c_str(), password);
    } else if (!stored.empty()) {
        password = CGlobalSettings::UnscrambleText(stored.c_str());
        WritePassword(userID, password); // the older encoding is replaced at once
    }
    // This may still be the older encoding, which can be turned back into the password.
    platform::WipeSecret(stored);
    return password;
}

void CLogonStore::WritePassword(DWORD userID, const std::string& password) {
    WriteValue(userID, kPasswordKey, m_Protection.Protect(password).c_str());
}

std::string CLogonStore::ReadRegistryPassword(LPCSTR account) {
    HKEY key = nullptr;
    // The account is tested before the path is built: null cannot be appended to a std::string,
    // and an empty name would open the parent key. Write access is needed because an older value
    // is replaced through this same handle.
    if (account == nullptr || account[0] == 0 ||
        RegOpenKeyExA(HKEY_CURRENT_USER, RegistryKey(account).c_str(), 0, KEY_READ | KEY_WRITE, &key) !=
            ERROR_SUCCESS) {
        return {};
    }
    BYTE data[SECRET_MAX + 1]{};
    DWORD size = SECRET_MAX;
    DWORD type = 0;
    std::string password;
    if (RegQueryValueExA(key, "Password", nullptr, &type, data, &size) == ERROR_SUCCESS) {
        // Registry data need not end in a zero, so the scan is bounded by the size returned. A
        // value longer than SECRET_MAX bytes fails the query and leaves the password empty.
        const std::string stored(reinterpret_cast<const char*>(data),
                                 strnlen(reinterpret_cast<char*>(data), size));
        if (CUserDataProtection::IsProtected(stored.c_str())) {
            m_Protection.Unprotect(stored.c_str(), password);
        } else {
            for (char c : stored) {
                // XOR with the same mask undoes itself: a stored 0x56 becomes 0x61, the letter a.
                password += static_cast<char>(static_cast<BYTE>(c) ^ REGISTRY_PASSWORD_MASK);
            }
            // The masked value goes; what replaces it is sealed (nothing when no key can be had).
            const std::string sealed = m_Protection.Protect(password);
            if (sealed.empty()) {
                RegDeleteValueA(key, "Password");
            } else {
                // The size of a REG_SZ value counts its closing zero.
                RegSetValueExA(key, "Password", 0, REG_SZ, reinterpret_cast<const BYTE*>(sealed.c_str()),
                               static_cast<DWORD>(sealed.size() + 1));
            }
        }
    }
    platform::WipeSecret(data, sizeof(data));
    RegCloseKey(key);
    return password;
}

std::string CLogonStore::ReadProxyPassword() {
    char stored[SECRET_MAX + 1]{};
    g_SettingsFiles.ReadIniString(stored, sizeof(stored), INI_KIND_USER, kProxySection, kProxyPasswordKey,
                                  "");
    std::string password;
    if (CUserDataProtection::IsProtected(stored)) {
        m_Protection.Unprotect(stored, password);
    } else if (stored[0] != 0) {
        password = stored;
        WriteProxyPassword(password); // a clear value is sealed at once
    }
    platform::WipeSecret(stored, sizeof(stored));
    return password;
}

void CLogonStore::WriteProxyPassword(const std::string& password) {
    g_SettingsFiles.WriteIniString(INI_KIND_USER, kProxySection, kProxyPasswordKey,
                                   m_Protection.Protect(password).c_str());
}
