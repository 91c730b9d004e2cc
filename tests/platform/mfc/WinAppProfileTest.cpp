/*
 * Checks where CWinApp's profile calls keep their values: under HKEY_CURRENT_USER once
 * SetRegistryKey has been called, in an INI file otherwise. The registry tests write through the
 * application object, then read back both through it and straight from the registry. The fixture
 * gives each test a new application object, and the first call on it, SetRegistryKey or
 * SetArguments, must come before the reads and writes that depend on it.
 */
#include "platform/mfc/WinApp.h"

#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class WinAppProfileTest : public ::testing::Test {
protected:
    // A registry value read straight from the store, to see where the profile put it.
    static bool RawValue(const char* path, const char* name, DWORD& type, std::string& bytes) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) {
            return false;
        }
        char buffer[256] = {};
        DWORD size = sizeof(buffer);
        // size goes in as the buffer's capacity and comes back as the number of bytes stored,
        // which for a string includes its terminating null if that was written.
        const LONG result =
            RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
        // Closed before the result is looked at, so a failed query does not leave the key open.
        RegCloseKey(key);
        bytes.assign(buffer, size);
        return result == ERROR_SUCCESS;
    }

    test::TempFolders m_folders;
    CWinApp m_app{"Tessivo"};
};

TEST_F(WinAppProfileTest, RegistryProfileKeepsTypedValuesUnderTheApplicationKey) {
    m_app.SetRegistryKey("Mossgate");
    // Nothing is written yet, so the caller's default answers; a string read without one gives an
    // empty string.
    EXPECT_EQ(m_app.GetProfileInt("Settings", "Volume", 7), 7u);
    EXPECT_EQ(m_app.GetProfileString("Settings", "Name", "默认"), "默认");
    EXPECT_EQ(m_app.GetProfileString("Settings", "Name"), "");

    ASSERT_TRUE(m_app.WriteProfileInt("Settings", "Volume", -3));
    ASSERT_TRUE(m_app.WriteProfileString("Settings", "Name", "棋手 one"));
    // The int goes through an unsigned 32-bit value: -3 comes back as 4294967293. The changed case
    // of "volume" here and "SETTINGS" below shows that names match without regard to case.
    EXPECT_EQ(m_app.GetProfileInt("Settings", "volume", 7), static_cast<UINT>(-3));
    EXPECT_EQ(m_app.GetProfileString("SETTINGS", "Name", "x"), "棋手 one");

    DWORD type = 0;
    std::string bytes;
    ASSERT_TRUE(RawValue("Software\\Mossgate\\Tessivo\\Settings", "Volume", type, bytes));
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(bytes.size(), sizeof(DWORD));
    ASSERT_TRUE(RawValue("Software\\Mossgate\\Tessivo\\Settings", "Name", type, bytes));
    EXPECT_EQ(type, REG_SZ);
    // sizeof counts the terminating null, which the stored value must hold too: 6 bytes for the
    // two Chinese characters in UTF-8, 4 for " one" and 1 for the null make 11.
    EXPECT_EQ(bytes, std::string("棋手 one", sizeof("棋手 one")));

    // A value of the other type is not taken: the default answers.
    EXPECT_EQ(m_app.GetProfileInt("Settings", "Name", 11), 11u);
    EXPECT_EQ(m_app.GetProfileString("Settings", "Volume", "d"), "d");

    // A second application object over the same key sees what the first wrote.
    CWinApp other("Tessivo");
    other.SetRegistryKey("Mossgate");
    EXPECT_EQ(other.GetProfileString("Settings", "Name"), "棋手 one");
}

TEST_F(WinAppProfileTest, RegistryProfileDeletesEntriesAndSections) {
    m_app.SetRegistryKey("Mossgate");
    ASSERT_TRUE(m_app.WriteProfileString("Window", "Left", "10"));
    ASSERT_TRUE(m_app.WriteProfileString("Window", "Top", "20"));
    // A null value deletes this one entry; Top must survive it.
    ASSERT_TRUE(m_app.WriteProfileString("Window", "Left", nullptr));
    EXPECT_EQ(m_app.GetProfileString("Window", "Left", "gone"), "gone");
    EXPECT_EQ(m_app.GetProfileString("Window", "Top"), "20");

    // A null name deletes the whole section, so the registry key itself must be gone, not just
    // emptied.
    ASSERT_TRUE(m_app.WriteProfileString("Window", nullptr, nullptr));
    EXPECT_EQ(m_app.GetProfileString("Window", "Top", "gone"), "gone");
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Mossgate\\Tessivo\\Window", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    // Deleting what is not there fails, as the registry call does.
    EXPECT_FALSE(m_app.WriteProfileString("Window", "Left", nullptr));
}

TEST_F(WinAppProfileTest, WithoutARegistryKeyTheProfileIsAnIniFile) {
    char name[] = "tessivo";
    char* argv[] = {name, nullptr};
    m_app.SetArguments(1, argv);
    ASSERT_TRUE(m_app.WriteProfileInt("Sound", "Volume", 42));
    ASSERT_TRUE(m_app.WriteProfileString("Sound", "Device", "默认设备"));
    EXPECT_EQ(m_app.GetProfileInt("Sound", "Volume", 0), 42u);
    EXPECT_EQ(m_app.GetProfileString("Sound", "Device"), "默认设备");
    // Entries stand in the order they were written, with CRLF line ends. The file name has the
    // lower case of the argument above, not the capital of the application's name.
    EXPECT_EQ(m_folders.Read("config/Vantorio/tessivo.INI"), "[Sound]\r\nVolume=42\r\nDevice=默认设备\r\n");

    // A long value comes back whole.
    const std::string longText(3000, 'z');
    ASSERT_TRUE(m_app.WriteProfileString("Sound", "Long", longText.c_str()));
    EXPECT_EQ(std::string(m_app.GetProfileString("Sound", "Long")), longText);

    ASSERT_TRUE(m_app.WriteProfileString("Sound", nullptr, nullptr));
    EXPECT_EQ(m_app.GetProfileInt("Sound", "Volume", 5), 5u);
}

} // namespace
