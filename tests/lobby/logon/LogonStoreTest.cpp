// The log-on window's secrets: sealed for the user, older forms read once and replaced.

#include "lobby/logon/LogonStore.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/settings/UserDataProtection.h"
#include "platform/sys/Registry.h"
#include "tests/lobby/core/LobbyFixture.h"

#include <gtest/gtest.h>

#include <functional>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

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

// A key file that cannot be read (cut short, readable by others, a folder, a link to somewhere
// else) loses what it sealed, but not the remembering: the store says so once and seals under a new
// key, which the next store reads; what a link pointed at is left alone. A key that went missing
// while values were sealed under it is said the same way.
TEST_F(LogonStoreTest, AKeyThatCannotBeReadIsSaidOnceAndMadeAnew) {
    const std::string key = m_folders.Linux("data/ProtectKey.bin");
    const std::string elsewhere = m_folders.Linux("elsewhere.bin");
    const struct {
        const char* name;
        std::function<void()> damage;
    } cases[] = {
        {"cut short", [&] { ::truncate(key.c_str(), 7); }},
        {"readable by others", [&] { ::chmod(key.c_str(), 0644); }},
        {"a folder", [&] { std::filesystem::remove(key), std::filesystem::create_directory(key); }},
        {"a link elsewhere",
         [&] {
             m_folders.Write("elsewhere.bin", std::string(32, 'k'));
             ::chmod(elsewhere.c_str(), 0600);
             std::filesystem::remove(key);
             std::filesystem::create_symlink(elsewhere, key);
         }},
        {"gone", [&] { std::filesystem::remove(key); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLogonStore().WritePassword(7, "secret");
        ASSERT_EQ(CLogonStore().ReadPassword(7), "secret");
        c.damage();
        CLogonStore store;
        EXPECT_EQ(store.ReadPassword(7), "") << "sealed under the key that is gone";
        EXPECT_TRUE(store.TakeKeyNotice());
        EXPECT_FALSE(store.TakeKeyNotice()) << "said once";
        store.WritePassword(7, "again");
        EXPECT_FALSE(store.TakeKeyNotice());
        CLogonStore next;
        EXPECT_EQ(next.ReadPassword(7), "again");
        EXPECT_FALSE(next.TakeKeyNotice());
        struct stat info {};
        ASSERT_EQ(::lstat(key.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    EXPECT_EQ(m_folders.Read("elsewhere.bin"), std::string(32, 'k'));
    // A first key, with nothing sealed before it, is no news.
    std::filesystem::remove(key);
    CLogonStore first;
    EXPECT_EQ(first.ReadPassword(8), "");
    first.WritePassword(8, "new");
    EXPECT_FALSE(first.TakeKeyNotice());
}

} // namespace
