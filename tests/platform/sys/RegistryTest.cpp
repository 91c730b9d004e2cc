/*
 * Exercises the registry calls on top of the text files that hold the two roots, and the store
 * class behind those files on its own. The fixture's helpers create keys, set strings and read
 * them back, while the tests look at return codes, handle states and the files left in the
 * temporary folders. The user root is kept in Registry.txt and the machine root in
 * MachineRegistry.txt, both in the user's configuration folder; a Registry.txt in the program
 * folder serves as the machine root until the first write to it.
 */
#include "platform/sys/Registry.h"

#include "platform/sys/RegistryStore.h"
#include "tests/support/TempFolders.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace platform;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    // Opens the key if it is already there and creates it otherwise; the disposition tells which.
    // The caller owns the handle and has to close it. On a failure the test is marked as failed
    // and the handle may be null.
    HKEY Create(HKEY root, const char* subKey, DWORD* disposition = nullptr) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                  &key, disposition),
                  ERROR_SUCCESS);
        return key;
    }
    std::string QueryString(HKEY key, const char* name) {
        char buffer[256] = {};
        DWORD size = sizeof(buffer);
        DWORD type = 0;
        EXPECT_EQ(RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(type, REG_SZ);
        // The size of a string value counts its ending zero, so "machine" is reported as 8 bytes.
        EXPECT_EQ(size, std::strlen(buffer) + 1);
        return buffer;
    }
    // Returns the code instead of checking it, because several tests expect the write to fail. The
    // added 1 stores the ending zero.
    static LONG SetString(HKEY key, const char* name, const std::string& text) {
        return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                              static_cast<DWORD>(text.size() + 1));
    }
    test::TempFolders m_folders;
};

TEST_F(RegistryTest, ValuesRoundTripUnderBothRootsAndLandInTheUserDataFolder) {
    DWORD disposition = 0;
    HKEY user = Create(HKEY_CURRENT_USER, "Software\\Mossgate\\Share", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    ASSERT_EQ(SetString(user, "Path", "\\opt\\zebulo\\"), ERROR_SUCCESS);
    DWORD number = 0x12345678;
    ASSERT_EQ(RegSetValueExA(user, "Count", 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), sizeof(number)),
              ERROR_SUCCESS);
    // A null name addresses the key's unnamed value, which is read back below through an empty
    // name.
    ASSERT_EQ(SetString(user, nullptr, "unnamed"), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(user), ERROR_SUCCESS);

    HKEY machine = Create(HKEY_LOCAL_MACHINE, "Software\\Vantorio\\Share");
    ASSERT_EQ(SetString(machine, "Path", "machine"), ERROR_SUCCESS);
    RegCloseKey(machine);
    EXPECT_TRUE(std::filesystem::exists(m_folders.Linux("config/Vantorio/Registry.txt")));
    EXPECT_TRUE(std::filesystem::exists(m_folders.Linux("config/Vantorio/MachineRegistry.txt")));
    // The program folder is read-only to the programs: nothing of the machine root goes there.
    EXPECT_TRUE(std::filesystem::is_empty(m_folders.Linux("program")));

    // Names without regard to case; an existing key is opened, not created.
    HKEY again = Create(HKEY_CURRENT_USER, "SOFTWARE\\mossgate\\share", &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(QueryString(again, "PATH"), "\\opt\\zebulo\\");
    EXPECT_EQ(QueryString(again, ""), "unnamed");
    DWORD read = 0;
    DWORD size = sizeof(read);
    DWORD type = 0;
    ASSERT_EQ(RegQueryValueExA(again, "count", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(read, 0x12345678u);
    RegCloseKey(again);

    HKEY other = nullptr;
    // The key was made under the user root, and the two roots must not see each other's keys.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Mossgate\\Share", 0, KEY_READ, &other),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(other, nullptr);
}

TEST_F(RegistryTest, QuerySizesFollowWindowsRules) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Test");
    ASSERT_EQ(SetString(key, "Text", "hello"), ERROR_SUCCESS);
    DWORD size = 0;
    DWORD type = 0;
    // Without a buffer the call just reports the size needed: 5 letters and the zero make 6.
    EXPECT_EQ(RegQueryValueExA(key, "Text", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 6u);
    BYTE small[3];
    size = sizeof(small);
    // Three bytes are too few, and the size variable changes from 3 to the 6 a caller must provide
    // to try again.
    EXPECT_EQ(RegQueryValueExA(key, "Text", nullptr, &type, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
    // A buffer without a size cannot be filled, so it is rejected before anything is copied.
    EXPECT_EQ(RegQueryValueExA(key, "Text", nullptr, &type, small, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExA(key, "None", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(RegistryTest, ErrorsKeepTheirWindowsCodes) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Test");
    EXPECT_EQ(RegDeleteValueA(key, "missing"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\None"), ERROR_FILE_NOT_FOUND);
    HKEY bad = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "\\Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &bad,
                              nullptr),
              ERROR_BAD_PATHNAME);
    EXPECT_EQ(RegOpenKeyExA(DwordToHandle<HKEY>(0x4242), "x", 0, KEY_READ, &bad), ERROR_INVALID_HANDLE);

    HKEY readOnly = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    // Rights belong to the handle, not to the key: the same key is open with full access through
    // the other handle.
    EXPECT_EQ(SetString(readOnly, "x", "y"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCreateKeyExA(readOnly, "Sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &bad, nullptr),
              ERROR_ACCESS_DENIED);
    RegCloseKey(readOnly);
    // Closing ends the handle's validity, so a second close and any later use give the same error.
    // No key is opened in between that could be given the same handle.
    EXPECT_EQ(RegCloseKey(readOnly), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetString(readOnly, "x", "y"), ERROR_INVALID_HANDLE);
    RegCloseKey(key);
}

TEST_F(RegistryTest, DeletingAKeyTakesItsSubKeysAndOrphansOpenHandles) {
    // Creates Tree, A and B in one call; the handle refers to the lowest of them.
    HKEY leaf = Create(HKEY_CURRENT_USER, "Software\\Tree\\A\\B");
    ASSERT_EQ(SetString(leaf, "v", "1"), ERROR_SUCCESS);
    HKEY keep = Create(HKEY_CURRENT_USER, "Software\\Keep");
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "software\\TREE"), ERROR_SUCCESS);
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Tree\\A", 0, KEY_READ, &gone),
              ERROR_FILE_NOT_FOUND);
    // The handle is still known but its key is gone, which is a different error from that of a
    // closed handle. A write must not bring the key back.
    EXPECT_EQ(SetString(leaf, "v", "2"), ERROR_KEY_DELETED);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Keep", 0, KEY_READ, &gone), ERROR_SUCCESS);
    RegCloseKey(gone);
    RegCloseKey(keep);
    RegCloseKey(leaf);
}

// Works on the store's text form in memory, so it needs neither the fixture nor its folders.
TEST(RegistryStoreText, OddNamesAndTextsSurviveAndDamageStaysLocal) {
    RegistryStore store;
    // Brackets, the equals sign, the quote and the percent sign could be taken for syntax in the
    // stored text, so names have to be escaped when written and restored when parsed.
    const RegistryStore::Path path{"Soft[ware]", "\xD3\xCE\xCF\xB7", "a=b\"c%"};
    store.CreateKey(path);
    store.CreateKey({"Empty"});
    store.SetValue(path, "na\"me=", RegistryValue{REG_SZ, "line\r\n[Evil]\r\n\"x\"=sz:1 \\ %"});
    // The explicit length of 3 is needed because the data starts with a zero byte.
    store.SetValue(path, "", RegistryValue{REG_BINARY, std::string("\0\x01\xFF", 3)});
    RegistryStore copy = RegistryStore::Parse(store.Serialize());
    // Writing the parsed copy must give the same text, which covers keys and values not looked up
    // one by one below.
    EXPECT_EQ(copy.Serialize(), store.Serialize());
    ASSERT_NE(copy.FindValue(path, "NA\"ME="), nullptr);
    EXPECT_EQ(copy.FindValue(path, "na\"me=")->data, "line\r\n[Evil]\r\n\"x\"=sz:1 \\ %");
    EXPECT_EQ(copy.FindValue(path, "")->data, std::string("\0\x01\xFF", 3));
    EXPECT_TRUE(copy.KeyExists({"empty"}));
    EXPECT_FALSE(copy.KeyExists({"Evil"}));

    // Broken here are a number with no hex digits, a name without its closing quote and a header
    // without its bracket. The entries before and after them must still load.
    RegistryStore damaged = RegistryStore::Parse("[A]\n\"good\"=dword:0000002a\n\"bad\"=dword:zz\n\"worse\n"
                                                 "[B\n\"lost\"=sz:x\n[C]\n@=sz:kept");
    ASSERT_NE(damaged.FindValue({"a"}, "good"), nullptr);
    // The number is held as four bytes, lowest first: 0x2a is followed by three zeros.
    EXPECT_EQ(damaged.FindValue({"a"}, "good")->data, std::string("\x2a\0\0\0", 4));
    EXPECT_EQ(damaged.FindValue({"a"}, "bad"), nullptr);
    EXPECT_FALSE(damaged.KeyExists({"B"}));
    ASSERT_NE(damaged.FindValue({"c"}, ""), nullptr);
    // The @ sign stands for the unnamed value, and the last line counts without a line end.
    EXPECT_EQ(damaged.FindValue({"c"}, "")->data, "kept");
}

// A write over a damaged store keeps what it could not read beside it; a sound store keeps no copy.
TEST_F(RegistryTest, AWriteOverADamagedStoreKeepsTheDamagedText) {
    const std::string damagedText = "[Software]\n\"good\"=sz:1\n\"bad\"=dword:zz\n[Half\n";
    std::filesystem::create_directories(m_folders.Linux("config/Vantorio"));
    { std::ofstream(m_folders.Linux("config/Vantorio/Registry.txt"), std::ios::binary) << damagedText; }
    HKEY key = Create(HKEY_CURRENT_USER, "Software");
    // The file says just sz:1, yet QueryString expects a size of 2: the ending zero is reported
    // although the text does not contain it.
    EXPECT_EQ(QueryString(key, "good"), "1");
    // Opening and reading leave the file alone; this write is what replaces it, so the damaged
    // text must be put aside by then.
    ASSERT_EQ(SetString(key, "new", "2"), ERROR_SUCCESS);
    RegCloseKey(key);
    std::ifstream kept(m_folders.Linux("config/Vantorio/Registry.txt.damaged"), std::ios::binary);
    ASSERT_TRUE(kept.good());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damagedText);

    HKEY machine = Create(HKEY_LOCAL_MACHINE, "Software");
    ASSERT_EQ(SetString(machine, "sound", "3"), ERROR_SUCCESS);
    // The first write makes the file and the second goes over a sound one, so neither has a reason
    // to leave a copy.
    ASSERT_EQ(SetString(machine, "again", "4"), ERROR_SUCCESS);
    RegCloseKey(machine);
    EXPECT_FALSE(std::filesystem::exists(m_folders.Linux("config/Vantorio/MachineRegistry.txt.damaged")));
}

// The machine store the program folder holds (an install's, or an older version's own) is the
// machine root while the user has none: read as it is, and the start of the user's own at the
// first write, which leaves the program folder's file as it was.
TEST_F(RegistryTest, TheProgramFoldersMachineStoreIsReadAndNeverWritten) {
    // In the value %5C is an escaped backslash, whereas the backslashes in the header separate the
    // key names.
    const std::string installed = "[Software\\Vantorio\\Zaradez]\n\"ZarAdezPath\"=sz:%5Copt%5Czaradez\n";
    const std::string file = m_folders.Linux("program/Registry.txt");
    { std::ofstream(file, std::ios::binary) << installed; }
    const auto written = std::filesystem::last_write_time(file);

    HKEY old = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Vantorio\\Zaradez", 0, KEY_READ, &old),
              ERROR_SUCCESS);
    EXPECT_EQ(QueryString(old, "ZarAdezPath"), "\\opt\\zaradez");
    RegCloseKey(old);
    // Reading alone must not start the user's own machine store.
    EXPECT_FALSE(std::filesystem::exists(m_folders.Linux("config/Vantorio/MachineRegistry.txt")));

    HKEY share = Create(HKEY_LOCAL_MACHINE, "Software\\Vantorio\\Share");
    ASSERT_EQ(SetString(share, "Path", "\\usr\\lib\\zebulo\\"), ERROR_SUCCESS);
    RegCloseKey(share);
    EXPECT_TRUE(std::filesystem::exists(m_folders.Linux("config/Vantorio/MachineRegistry.txt")));
    HKEY both = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Vantorio\\Zaradez", 0, KEY_READ, &both),
              ERROR_SUCCESS);
    // The old key is still there after the write, so the new store began with the content of the
    // program folder's file.
    EXPECT_EQ(QueryString(both, "ZarAdezPath"), "\\opt\\zaradez");
    RegCloseKey(both);

    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), installed);
    EXPECT_EQ(std::filesystem::last_write_time(file), written);
    // Exactly one entry means that no temporary file, lock or copy was left next to the installed
    // store.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folders.Linux("program")),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace
