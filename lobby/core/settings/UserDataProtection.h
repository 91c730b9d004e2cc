#pragma once
// Secrets the lobby keeps for the user (the remembered log-on password, the proxy password) are
// stored sealed for the current user: AES-256-GCM under a key of 32 random bytes in the file
// "ProtectKey.bin" of the user data folder, which only the user may read (made 0600; a key file
// that others can read or that is a symbolic link is not used, and is replaced by a new key when a
// secret is sealed or a sealed one met; TakeKeyRemade tells of that once). A sealed value is the text
// "ZBP1:" followed by the hexadecimal nonce, cipher text and tag, so it is told apart from the
// older forms (the accounts text encoding, a clear value, the registry's masked bytes).

#include "platform/base/Types.h"

#include <string>

class CUserDataProtection {
public:
    // `dataFolder` in Windows form.
    explicit CUserDataProtection(std::string dataFolder);

    static bool IsProtected(const char* value);
    // Empty when the key cannot be had (and so nothing is stored); an empty secret stays empty.
    std::string Protect(const std::string& secret);
    // FALSE for a value that is not sealed, was sealed under another key or was changed.
    BOOL Unprotect(const char* value, std::string& secret);
    // True once after a key that could not be read (or that sealed values had, and that was gone)
    // was replaced by a new one: the secrets sealed under it are lost, which the user is told.
    bool TakeKeyRemade();

private:
    bool LoadKey(bool create);

    std::string m_strKeyPath; // Linux path
    unsigned char m_Key[32]{};
    bool m_bHaveKey = false;
    bool m_bKeyRemade = false;
};
