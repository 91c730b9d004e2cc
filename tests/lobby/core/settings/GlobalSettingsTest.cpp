/*
 * Checks how the global settings object fills itself from ini files, the registry and a helper
 * component, and what it writes back. Most tests lay files in the fixture's folders first, hand
 * over a FakeComponents and then call Load, because Load fails without that component and reads
 * what lies on disk at that moment. The expected values then show each fallback used for a missing
 * or unusable entry. Tests named GlobalSettingsParts need no folders and work on an object that
 * was never loaded.
 */
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/options/LobbyOptions.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Registry.h"
#include "tests/lobby/core/LobbyFixture.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

// Counts the calls it gets and answers CreateLogoResource with the result chosen at construction,
// so one test can make Load succeed and another can make it fail at this step. The settings object
// keeps a pointer to it, so it is declared first and outlives the settings.
class FakeComponents : public ISettingsComponents {
public:
    explicit FakeComponents(BOOL result) : m_result(result) {}
    BOOL CreateLogoResource() override {
        ++created;
        return m_result;
    }
    void ReleaseComponents() override { ++released; }
    int created = 0;
    int released = 0;

private:
    BOOL m_result;
};

class GlobalSettingsTest : public test::lobby::LobbyFixture {
protected:
    // The data folder the load picks: "Vantorio" in the application-data folder.
    std::string DataFile(const std::string& name) const { return "config/Vantorio/" + name; }
};

// Gives empty text when the key cannot be opened. The buffer starts zeroed, so a key without a
// "Path" value reads as empty text too.
std::string ReadRegistryPath(HKEY root, LPCSTR key) {
    HKEY handle = nullptr;
    if (RegOpenKeyEx(root, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) {
        return {};
    }
    char value[MAX_PATH]{};
    // Goes in as the room in the buffer, in bytes, and comes back as the number of bytes stored.
    DWORD size = sizeof(value);
    DWORD type = 0;
    RegQueryValueEx(handle, "Path", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(handle);
    return value;
}

TEST_F(GlobalSettingsTest, LoadCreatesTheDataFolderCopiesUsersIniAndSetsFoldersAndRegistry) {
    m_folders.Write("program/Users.INI", "[7]\r\nCfName=club\r\n");
    // Proves that the folder found after Load was made by Load and not by the fixture.
    ASSERT_FALSE(std::filesystem::exists(m_folders.Linux("config/Vantorio")));
    FakeComponents components(TRUE);
    {
        // The inner scope ends the settings object before the last check of the test, which counts
        // the release done on destruction.
        CGlobalSettings settings;
        settings.SetComponents(&components);
        ASSERT_TRUE(settings.Load());
        EXPECT_TRUE(std::filesystem::is_directory(m_folders.Linux("config/Vantorio")));
        EXPECT_EQ(m_folders.Read("program/Users.INI"), m_folders.Read(DataFile("Users.INI")));

        // The program and data folders end in a backslash but the skin folder does not, which is
        // why the name given to GetSkinPath starts with one.
        const std::string program = m_folders.Windows("program") + "\\";
        EXPECT_STREQ(program.c_str(), settings.m_szProgramFolder);
        EXPECT_EQ(m_folders.Windows("config/Vantorio") + "\\", settings.m_szDataFolder);
        EXPECT_EQ(m_folders.Windows("config/Vantorio") + "\\UserData.ini", settings.GetIniPath(1));
        EXPECT_EQ(m_folders.Windows("config/Vantorio") + "\\CorvaneRes.ini", settings.GetIniPath(2));
        EXPECT_EQ(nullptr, settings.GetIniPath(3));
        EXPECT_EQ(program + "Skin\\Default", settings.m_szSkinFolder);
        EXPECT_EQ(program + "Skin\\Default\\Orbel\\BTN_FAST_ENTER.BMP",
                  settings.GetSkinPath("\\Orbel\\BTN_FAST_ENTER.BMP"));
        EXPECT_EQ(program, ReadRegistryPath(HKEY_CURRENT_USER, "Software\\Mossgate\\Share"));
        EXPECT_EQ(program, ReadRegistryPath(HKEY_LOCAL_MACHINE, "Software\\Vantorio\\Share"));
        // No UserData.ini or SubStation.ini was written, so these three values are the defaults:
        // the option on, sub-station 0 and the stock title.
        EXPECT_EQ(1, settings.m_bAcceptAllProp);
        EXPECT_EQ(0, settings.m_SubStation.nSubStationID);
        EXPECT_STREQ("Vantorio", settings.m_SubStation.szTitle);
        EXPECT_EQ(1, components.created);
        EXPECT_EQ(0, components.released);
    }
    EXPECT_EQ(1, components.released);
}

// The instant-messaging thread and the window thread each ask for skin files: an answer stays
// its thread's own while the other thread asks.
TEST(GlobalSettingsParts, EachThreadKeepsItsOwnSkinPath) {
    CGlobalSettings settings;
    std::strcpy(settings.m_szSkinFolder, "C:\\zb\\Skin\\Default");
    const char* mine = settings.GetSkinPath("\\Orbel\\A.BMP");
    std::string theirs;
    const char* theirBuffer = nullptr;
    std::thread other([&] {
        theirBuffer = settings.GetSkinPath("\\Tamsel\\Longer\\B.BMP");
        // The text is copied while the thread still runs, since a buffer that belongs to a thread
        // need not outlive it. After the join only the pointer's value is compared, never what it
        // points to.
        theirs = theirBuffer;
    });
    other.join();
    EXPECT_NE(mine, theirBuffer);
    // The other thread asked for a longer path after this one was built, so a shared buffer would
    // show that path here.
    EXPECT_STREQ(mine, "C:\\zb\\Skin\\Default\\Orbel\\A.BMP");
    EXPECT_EQ(theirs, "C:\\zb\\Skin\\Default\\Tamsel\\Longer\\B.BMP");
}

// Covers both ways the component can be lacking: none was set, or it was set and its
// CreateLogoResource answers FALSE.
TEST_F(GlobalSettingsTest, LoadFailsWithoutTheLogoResourceComponent) {
    CGlobalSettings without;
    EXPECT_FALSE(without.Load());
    FakeComponents failing(FALSE);
    {
        CGlobalSettings settings;
        settings.SetComponents(&failing);
        EXPECT_FALSE(settings.Load());
    }
    EXPECT_EQ(0, failing.released); // nothing was loaded, so nothing is released
}

TEST_F(GlobalSettingsTest, ColoursSubStationFlagSortAndCookiesFromTheFiles) {
    // UserListTX is a plain decimal number: 1193046 is 0x123456, the colour expected below
    // wherever no usable colour is given.
    m_folders.Write(
        DataFile("UserData.ini"),
        "[OptionsSkin]\r\nSkinPath=Blue\r\nUserListTX=1193046\r\n[UserCookie]\r\nAcceptAllProp=0\r\n");
    m_folders.Write(DataFile("CorvaneRes.ini"),
                    "[GloryColor]\r\nAllColor=RGB(0,0,0)\r\nTableColor=RGB(1,2,259)\r\n"
                    "[MemberColor]\r\nAllColor=RGB(10,20,30)\r\n"
                    "[GloryComm]\r\nClientFlagSort=1\r\n"
                    "[Service]\r\nWebSite=https://games.example/\r\n");
    m_folders.Write(DataFile("SubStation.ini"), "[SUBSTATION]\r\nID=9\r\nMaxRoom=3\r\nName=North\r\n");
    m_folders.Write("program/FlagSort", "3:40;200:7;5:9\r\n1:1;\r\n");
    FakeComponents components(TRUE);
    CGlobalSettings settings;
    settings.SetComponents(&components);
    ASSERT_TRUE(settings.Load());

    EXPECT_NE(std::string(settings.m_szSkinFolder).find("Skin\\Blue"), std::string::npos);
    EXPECT_EQ(0, settings.m_bAcceptAllProp);
    EXPECT_EQ(0x123456u, settings.m_crGlory);      // "RGB(0,0,0)" keeps the user-list text colour
    EXPECT_EQ(0x030201u, settings.m_crGloryTable); // each number cut to 8 bits
    // A COLORREF holds red in its lowest byte, so 10, 20, 30 (0x0A, 0x14, 0x1E) reads as 0x1E140A.
    EXPECT_EQ(0x1E140Au, settings.m_crMember);
    // The file names no friend colour at all, which falls back to the user-list text colour just
    // as black does.
    EXPECT_EQ(0x123456u, settings.m_crFriend);

    EXPECT_EQ(9, settings.m_SubStation.nSubStationID);
    EXPECT_EQ(3, settings.m_SubStation.wMaxRoom);
    EXPECT_STREQ("North", settings.m_SubStation.szTitle);
    // The site address ends in a slash here, and the joined page addresses still have a single one
    // at the seam.
    EXPECT_STREQ("https://games.example/CorvaneJump/Corvaneopen/", settings.m_SubStation.szMainPage);
    EXPECT_STREQ("https://games.example/CorvaneJump/callme/", settings.m_szCallMePage);

    // Only the first line counts; 200 is out of range and the last pair has no ';'.
    EXPECT_EQ(1, settings.m_bFlagSortOn);
    EXPECT_EQ(40, settings.GetFlagSortValue(3));
    // The argument carries the flag in its low word and the fallback in its high word. A bare 5
    // has a high word of 0, so 0 is the answer for a flag the table lacks.
    EXPECT_EQ(0, settings.GetFlagSortValue(5));
    EXPECT_EQ(0, settings.GetFlagSortValue(1));
    EXPECT_EQ(7, settings.GetFlagSortValue(200 | 7 << 16)); // out of the table: the fallback

    // The file is replaced while the object still holds sub-station 9, so the 0 below shows that a
    // reload resets the old record instead of keeping it.
    m_folders.Write(DataFile("SubStation.ini"), "[SUBSTATION]\r\nID=9\r\n");
    settings.LoadSubStation();
    EXPECT_EQ(0, settings.m_SubStation.nSubStationID); // an ID without a Name is no sub-station
}

TEST(GlobalSettingsParts, FlagSortIsOffWithoutTheSettingAndRgbTexts) {
    CGlobalSettings settings;
    // With sorting off the high word comes straight back: 3 | 12 << 16 is 786435, and its upper
    // half is 12.
    EXPECT_EQ(12, settings.GetFlagSortValue(3 | 12 << 16));
    COLORREF colour = 5;
    EXPECT_FALSE(ParseRgbText("RGB(0,0,0)", colour));
    EXPECT_FALSE(ParseRgbText("red", colour));
    EXPECT_FALSE(ParseRgbText(nullptr, colour));
    // Each refused text leaves the caller's colour alone, so a default put there beforehand
    // survives. Black counts as refused.
    EXPECT_EQ(5u, colour);
    EXPECT_TRUE(ParseRgbText("RGB(0,0,1)", colour));
    EXPECT_EQ(0x010000u, colour);
}

TEST_F(GlobalSettingsTest, UserCacheRoundTripsAndSaveOnExitWritesTheOptions) {
    FakeComponents components(TRUE);
    CGlobalSettings settings;
    settings.SetComponents(&components);
    ASSERT_TRUE(settings.Load());
    // A user ID of 0 means no user, and the cache is not written for it.
    EXPECT_FALSE(settings.SaveUserCache()); // nobody logged on
    settings.m_LogonUser.dwUserID = 4711;
    settings.m_LogonUser.nGrowValue = 1234;
    settings.m_LogonUser.cbMember = 3;
    // Above 32767, so a value read back as a signed 16-bit number would not match.
    settings.m_LogonUser.wGloryID = 65000;
    settings.m_LogonUser.cbSex = 1;
    std::strcpy(settings.m_LogonUser.szClubName, "俱乐部");
    std::strcpy(settings.m_LogonUser.szSignature, "hello");
    settings.m_bAcceptAllProp = 0;
    // The only successful save in this test: the user record read back below and the options found
    // in UserData.ini both come from this call.
    settings.SaveOnExit();

    tagLogonUserInfo saved = settings.m_LogonUser;
    // Everything but the user ID is emptied, so the values compared below can come only from the
    // cache. The ID is put back because it tells whose cache to load.
    settings.m_LogonUser = tagLogonUserInfo{};
    settings.m_LogonUser.dwUserID = 4711;
    settings.LoadUserCache();
    EXPECT_EQ(saved.nGrowValue, settings.m_LogonUser.nGrowValue);
    EXPECT_EQ(saved.cbMember, settings.m_LogonUser.cbMember);
    EXPECT_EQ(saved.wGloryID, settings.m_LogonUser.wGloryID);
    EXPECT_EQ(saved.cbSex, settings.m_LogonUser.cbSex);
    EXPECT_STREQ("俱乐部", settings.m_LogonUser.szClubName);
    EXPECT_STREQ("hello", settings.m_LogonUser.szSignature);
    EXPECT_NE(m_folders.Read(DataFile("UserData.ini")).find("AcceptAllProp=0"), std::string::npos);
    EXPECT_NE(m_folders.Read(DataFile("UserData.ini")).find("[OptionsLogon]"), std::string::npos);
}

// Settings files as a crash, a full disk or an editor could leave them: the lobby still starts and
// leaves each of them exactly as it was.
TEST_F(GlobalSettingsTest, DamagedSettingsFilesStillLoadAndAreLeftAsTheyWere) {
    // The length is passed because the bytes start with a NUL; without it the string would end
    // there and be empty.
    const std::string binary("\0\xFF\x81[\r\n=\x01\x02]\0", 11);
    const std::string truncated = "[OptionsLogon]\r\nAcceptAllP";
    // Far past every buffer; the 20 MB line of the profile test would make each of the many reads
    // of the start slow here.
    const std::string longLine = "[OptionsLogon]\r\nAcceptAllProp=" + std::string(1 << 20, '7');
    for (const std::string* damage : {&binary, &truncated, &longLine}) {
        // Names the failing round by its size: 11 bytes for the binary file, 26 for the truncated
        // one and 1048606 for the long line.
        SCOPED_TRACE(damage->size());
        for (const char* name : {"UserData.ini", "CorvaneRes.ini", "Users.INI", "SubStation.ini"}) {
            m_folders.Write(DataFile(name), *damage);
        }
        FakeComponents components(TRUE);
        {
            // Destroyed before the files are compared, so a write made on the way out would be
            // noticed as well.
            CGlobalSettings settings;
            settings.SetComponents(&components);
            EXPECT_TRUE(settings.Load());
        }
        for (const char* name : {"UserData.ini", "CorvaneRes.ini", "Users.INI", "SubStation.ini"}) {
            // Compared inside EXPECT_TRUE so that a mismatch does not print a megabyte of digits.
            EXPECT_TRUE(m_folders.Read(DataFile(name)) == *damage) << name;
        }
    }
    // A folder where a settings file should be.
    std::filesystem::remove(m_folders.Linux(DataFile("UserData.ini")));
    // The last round left a file of this name, which has to be removed first because a folder
    // cannot be created over it.
    std::filesystem::create_directories(m_folders.Linux(DataFile("UserData.ini")));
    FakeComponents components(TRUE);
    CGlobalSettings settings;
    settings.SetComponents(&components);
    EXPECT_TRUE(settings.Load());
    EXPECT_TRUE(std::filesystem::is_directory(m_folders.Linux(DataFile("UserData.ini"))));
}

TEST(GlobalSettingsParts, AutoLogonRecordIsCutAndCleared) {
    CGlobalSettings settings;
    EXPECT_EQ(nullptr, settings.GetAutoLogonInfo());
    tagAutoLogonInfo info{};
    info.dwLogonType = 2;
    // Both texts are filled to their last byte with no terminator, so the stored copy has to end
    // them itself, at 31 and 15 characters.
    std::memset(info.szIdentifier, '7', sizeof(info.szIdentifier));
    std::memset(info.szSecondText, 'p', sizeof(info.szSecondText));
    info.cbReserved[35] = 0xAB;
    settings.SetAutoLogonInfo(1, &info);
    tagAutoLogonInfo* stored = settings.GetAutoLogonInfo();
    ASSERT_NE(nullptr, stored);
    EXPECT_EQ(31u, std::strlen(stored->szIdentifier));
    EXPECT_EQ(15u, std::strlen(stored->szSecondText));
    EXPECT_EQ(0xAB, stored->cbReserved[35]);
    // Empties the second text only; the record stays stored and its identifier stays readable.
    settings.WipeAutoLogonSecret();
    EXPECT_EQ(0u, std::strlen(stored->szSecondText));
    EXPECT_EQ(31u, std::strlen(stored->szIdentifier));
    settings.SetAutoLogonInfo(0, nullptr);
    EXPECT_EQ(nullptr, settings.GetAutoLogonInfo());
}

// Load is not called here, so the files go into "data" instead of the folder Load picks. Each
// rewritten file changes the next answer, so the address is worked out anew on every call.
TEST_F(GlobalSettingsTest, InstallerAddressesByEdition) {
    CGlobalSettings settings;
    EXPECT_EQ("", settings.GameInstallerUrl("chess")); // no site configured: nothing to open
    m_folders.Write("data/CorvaneRes.ini", "[Service]\r\nWebSite=https://games.example\r\n"
                                           "[RuboOption]\r\nRuboDownloadUrl=http://op.example/dl/\r\n");
    // The operator's download address is present but unused, because RuboUser is not set yet.
    EXPECT_EQ("https://games.example/mygames/download/setup-chess.exe", settings.GameInstallerUrl("chess"));
    m_folders.Write("data/CorvaneRes.ini", "[Service]\r\nWebSite=https://games.example\r\n"
                                           "[DownloadOpt]\r\nSeed=1\r\n");
    const std::string seeded = settings.GameInstallerUrl("chess");
    EXPECT_EQ(0u, seeded.find("https://games.example/mygames/download/setup-chess.exe?seed="));
    // The first '=' in the address is the one after "seed", so the rest is the number alone.
    EXPECT_LT(std::stoi(seeded.substr(seeded.find('=') + 1)), 10000);
    m_folders.Write("data/UserData.ini", "[Connection]\r\nRuboUser=1\r\n");
    m_folders.Write("data/CorvaneRes.ini", "[RuboOption]\r\nRuboDownloadUrl=http://op.example/dl/\r\n");
    EXPECT_EQ("http://op.example/dl/setup-chess.exe", settings.GameInstallerUrl("chess"));
}

} // namespace
