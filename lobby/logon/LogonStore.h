#pragma once
// What the log-on window keeps between runs beside its options: the accounts file "Users.INI" of
// the user data folder (one section per user id: UserAccount, EData, QuispUserAccount,
// UserMobileNum) and the secrets among its settings. The remembered password (EData) and the proxy
// password (ProxyPass of [OptionsLogon]) are kept sealed for the user; an older form (the accounts
// text encoding, a clear proxy password, the registry's masked password of an account) is read
// once, stored sealed and the old value removed.

#include "lobby/core/settings/UserDataProtection.h"
#include "platform/base/Types.h"

#include <string>
#include <vector>

class CLogonStore {
public:
    CLogonStore();

    // The user ids of the accounts file's sections, in file order (names that are no number are
    // left out).
    std::vector<DWORD> GetUserIDs() const;
    std::string ReadValue(DWORD userID, LPCSTR key, DWORD maxLength) const;
    void WriteValue(DWORD userID, LPCSTR key, LPCSTR value) const;
    void DeleteUser(DWORD userID) const;

    // The remembered password of a user, empty when none.
    std::string ReadPassword(DWORD userID);
    // An empty password clears it.
    void WritePassword(DWORD userID, const std::string& password);
    // The password an older lobby kept under Software\Mossgate\Users\<account>.
    std::string ReadRegistryPassword(LPCSTR account);
    std::string ReadProxyPassword();
    void WriteProxyPassword(const std::string& password);
    // True once after the key the secrets are sealed under could not be read and was made anew.
    bool TakeKeyNotice() { return m_Protection.TakeKeyRemade(); }

    // The mask of the older registry password, one byte XORed into each.
    static constexpr BYTE REGISTRY_PASSWORD_MASK = 0x37;
    static constexpr DWORD SECRET_MAX = 128;

private:
    std::string AccountsPath() const;

    CUserDataProtection m_Protection;
};
