/*
 * Checks g_SettingsFiles, which reads and writes INI values either by a kind number that stands
 * for a fixed file or by a file name relative to the data or program folder. Files are prepared or
 * inspected through m_folders, while the calls under test use Windows paths. Integer and string
 * reads differ when no file can be named: the integer read returns the caller's default, the
 * string read empties the buffer.
 */
#include "lobby/core/options/SettingsFiles.h"

#include "tests/lobby/core/LobbyFixture.h"

#include <string>

namespace {

using SettingsFilesTest = test::lobby::LobbyFixture;

TEST_F(SettingsFilesTest, KindsNameTheTwoFilesOfTheDataFolder) {
    EXPECT_EQ(std::string(g_SettingsFiles.GetIniPath(INI_KIND_USER)),
              m_folders.Windows("data") + "\\UserData.ini");
    EXPECT_EQ(std::string(g_SettingsFiles.GetIniPath(INI_KIND_SERVICE)),
              m_folders.Windows("data") + "\\CorvaneRes.ini");
    // The numbers 0 and 3 name no kind and give a null path.
    EXPECT_EQ(g_SettingsFiles.GetIniPath(0), nullptr);
    EXPECT_EQ(g_SettingsFiles.GetIniPath(3), nullptr);

    m_folders.Write("data/CorvaneRes.ini", "[ClickInfo]\r\nTimeSpace=12\r\nSendUrl=http://x/\r\n");
    EXPECT_EQ(g_SettingsFiles.ReadIniInt(INI_KIND_SERVICE, "ClickInfo", "TimeSpace", 0), 12);
    EXPECT_EQ(g_SettingsFiles.ReadIniInt(INI_KIND_SERVICE, "ClickInfo", "Missing", -7), -7);
    EXPECT_EQ(g_SettingsFiles.ReadIniInt(3, "ClickInfo", "TimeSpace", 5), 5);
    char text[64] = "untouched";
    // With the unknown kind 9 the default "d" is not used: the buffer becomes empty and the length
    // is 0.
    EXPECT_EQ(g_SettingsFiles.ReadIniString(text, sizeof(text), 9, "ClickInfo", "SendUrl", "d"), 0u);
    EXPECT_STREQ(text, "");
    g_SettingsFiles.ReadIniString(text, sizeof(text), INI_KIND_SERVICE, "ClickInfo", "SendUrl", "");
    EXPECT_STREQ(text, "http://x/");

    g_SettingsFiles.WriteIniInt(INI_KIND_USER, "UserCookie", "AcceptAllProp", -3);
    EXPECT_NE(m_folders.Read("data/UserData.ini").find("AcceptAllProp=-3"), std::string::npos);
    g_SettingsFiles.WriteIniInt(7, "UserCookie", "Nowhere", 1); // an unknown kind writes nothing
}

TEST_F(SettingsFilesTest, FilesOfTheDataOrTheProgramFolder) {
    m_folders.Write("program/Game/version.INI", "[Version]\r\nVersion=33\r\n");
    EXPECT_EQ(g_SettingsFiles.ReadDirIniInt("Game\\version.INI", "Version", "Version", 0, FALSE), 33);
    // The last argument picks the folder: FALSE is the program folder, where the file is, and TRUE
    // the data folder, where it is missing and the default 0 comes back.
    EXPECT_EQ(g_SettingsFiles.ReadDirIniInt("Game\\version.INI", "Version", "Version", 0, TRUE), 0);

    g_SettingsFiles.WriteDirIniInt("ClickStat.ini", "ClickInfo", "A18", 4, TRUE);
    g_SettingsFiles.WriteDirIniString("ClickStat.ini", "ClickInfo", "Name", "value", TRUE);
    EXPECT_EQ(g_SettingsFiles.ReadDirIniInt("ClickStat.ini", "ClickInfo", "A18", 0, TRUE), 4);
    char text[16] = "untouched";
    g_SettingsFiles.ReadDirIniString(text, sizeof(text), "ClickStat.ini", "ClickInfo", "Name", "", TRUE);
    EXPECT_STREQ(text, "value");

    // A missing file name reads nothing and writes nothing.
    g_SettingsFiles.ReadDirIniString(text, sizeof(text), nullptr, "ClickInfo", "Name", "default", TRUE);
    // Neither the old "value" nor "default" may remain in the buffer.
    EXPECT_STREQ(text, "");
    EXPECT_EQ(g_SettingsFiles.ReadDirIniInt(nullptr, "ClickInfo", "A18", 9, TRUE), 9);
    g_SettingsFiles.WriteDirIniInt(nullptr, "ClickInfo", "A18", 1, TRUE);
    g_SettingsFiles.WriteDirIniString(nullptr, "ClickInfo", "A18", "1", FALSE);
    // Still 4, so the write of 1 without a file name did not land in this file.
    EXPECT_EQ(g_SettingsFiles.ReadDirIniInt("ClickStat.ini", "ClickInfo", "A18", 0, TRUE), 4);
}

} // namespace
