// The log-on window's secrets: sealed for the user, older forms read once and replaced.

#include "lobby/logon/LogonStore.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/settings/UserDataProtection.h"
#include "platform/sys/Registry.h"
#include "tests/lobby/core/LobbyFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class LogonStoreTest : public test::lobby::LobbyFixture {
protected:
    std::string Ini(LPCSTR file, LPCSTR section, LPCSTR key) {
        char value[512]{};
        g_SettingsFiles.ReadDirIniString(value, sizeof(value), file, section, key, "", TRUE);
        return value;
    }
};

TEST_F(LogonStoreTest, APasswordIsSealedUnderAKeyOnlyTheUserCanRead) {
    CLogonStore store;
    store.WritePassword(7, "secret");
    const std::string sealed = Ini("Users.INI", "7", "EData");
    EXPECT_TRUE(CUserDataProtection::IsProtected(sealed.c_str()));
    EXPECT_EQ(sealed.find("secret"), std::string::npos);
    EXPECT_EQ(CLogonStore().ReadPassword(7), "secret"); // another object, the same key file

    struct stat info {};
    ASSERT_EQ(::stat(m_folders.Linux("data/ProtectKey.bin").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A changed value, or one sealed under another key, gives nothing.
    std::string tampered = sealed;
    tampered[tampered.size() - 1] = tampered.back() == '0' ? '1' : '0';
    store.WriteValue(7, "EData", tampered.c_str());
    EXPECT_EQ(CLogonStore().ReadPassword(7), "");
    store.WritePassword(7, "secret");
    ::chmod(m_folders.Linux("data/ProtectKey.bin").c_str(), 0644); // others could read it: not used
    EXPECT_EQ(CLogonStore().ReadPassword(7), "");
    // An empty password clears the value.
    store.WritePassword(8, "");
    EXPECT_EQ(Ini("Users.INI", "8", "EData"), "");
}

TEST_F(LogonStoreTest, OlderFormsAreReadOnceAndStoredSealed) {
    CLogonStore store;
    // The accounts text encoding of EData.
    store.WriteValue(9, "EData", CGlobalSettings::ScrambleText("old-secret").c_str());
    EXPECT_EQ(store.ReadPassword(9), "old-secret");
    EXPECT_TRUE(CUserDataProtection::IsProtected(Ini("Users.INI", "9", "EData").c_str()));
    EXPECT_EQ(store.ReadPassword(9), "old-secret");

    // A proxy password kept in the clear.
    g_SettingsFiles.WriteIniString(INI_KIND_USER, "OptionsLogon", "ProxyPass", "clear-proxy");
    EXPECT_EQ(store.ReadProxyPassword(), "clear-proxy");
    char stored[512]{};
    g_SettingsFiles.ReadIniString(stored, sizeof(stored), INI_KIND_USER, "OptionsLogon", "ProxyPass", "");
    EXPECT_TRUE(CUserDataProtection::IsProtected(stored));
    EXPECT_EQ(store.ReadProxyPassword(), "clear-proxy");

    // The registry's masked password of an account.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Mossgate\\Users\\olduser", &key), ERROR_SUCCESS);
    std::string masked;
    for (char c : std::string("reg-secret")) {
        masked += static_cast<char>(c ^ CLogonStore::REGISTRY_PASSWORD_MASK);
    }
    RegSetValueExA(key, "Password", 0, REG_SZ, reinterpret_cast<const BYTE*>(masked.c_str()),
                   static_cast<DWORD>(masked.size() + 1));
    EXPECT_EQ(store.ReadRegistryPassword("olduser"), "reg-secret");
    BYTE value[256]{};
    DWORD size = sizeof(value);
    ASSERT_EQ(RegQueryValueExA(key, "Password", nullptr, nullptr, value, &size), ERROR_SUCCESS);
    EXPECT_TRUE(CUserDataProtection::IsProtected(reinterpret_cast<char*>(value)));
    EXPECT_EQ(store.ReadRegistryPassword("olduser"), "reg-secret");
    EXPECT_EQ(store.ReadRegistryPassword("nobody"), "");
    RegCloseKey(key);
}

} // namespace
