#include "lobby/core/version/FileVersionInfo.h"
#include "lobby/core/version/GameModuleVersion.h"

#include "platform/sys/Path.h"
#include "tests/lobby/core/LobbyFixture.h"

#include <filesystem>
#include <string>

namespace {

std::string Bin(const std::string& file) {
    return platform::ToWindowsPath(std::string(ZB_BIN_DIR) + "/" + file);
}

TEST(FileVersionInfoTest, ReadsTheRecordOfAModule) {
    CFileVersionInfo info;
    EXPECT_EQ(info.GetFileVersionText(), ""); // nothing read yet
    ASSERT_TRUE(info.Open(Bin("VerGame.dll").c_str()));
    DWORD high = 0;
    DWORD low = 0;
    ASSERT_TRUE(info.GetFileVersion(high, low));
    EXPECT_EQ(high, 0x00010002u);
    EXPECT_EQ(low, 0x00030004u);
    EXPECT_EQ(info.GetFileVersionText(), "1,2,3,4");
    EXPECT_EQ(info.GetProductVersionText(), "5.6.7.8");
    VS_FIXEDFILEINFO fixed;
    ASSERT_TRUE(info.GetFixedInfo(fixed));
    EXPECT_EQ(fixed.dwProductVersionLS, 0x00070008u);
    EXPECT_EQ(info.GetString("FileDescription"), "Version test game");
    EXPECT_EQ(info.GetString("FileDescription", 0x080403a8), "Version test game");
    EXPECT_EQ(info.GetString("FileDescription", 0x040904b0), "");
    EXPECT_EQ(info.GetString("NoSuchText"), "");
}

TEST(FileVersionInfoTest, FilesWithoutARecord) {
    CFileVersionInfo info;
    EXPECT_FALSE(info.Open(Bin("liblobby_core.so").c_str())); // a library without a version record
    EXPECT_FALSE(info.Open(Bin("NoSuchGame.dll").c_str()));
    EXPECT_FALSE(info.Open(nullptr));
    DWORD high = 0;
    DWORD low = 0;
    EXPECT_FALSE(info.GetProductVersion(high, low));
    EXPECT_EQ(info.GetProductVersionText(), "");
    EXPECT_EQ(info.GetString("FileDescription"), "");
}

TEST(GameModuleVersionTest, FileVersionNumberTakesItsOwnBytes) {
    VS_FIXEDFILEINFO fixed{};
    fixed.dwFileVersionMS = 0x12345678; // a = 0x1234, b = 0x5678
    fixed.dwFileVersionLS = 0x9ABCDEF0; // c = 0x9ABC, d = 0xDEF0
    EXPECT_EQ(CGameModuleVersion::FileVersionNumber(fixed), 0x3456DEF0u);
    fixed.dwFileVersionMS = 0x00010002;
    fixed.dwFileVersionLS = 0x00030004;
    EXPECT_EQ(CGameModuleVersion::FileVersionNumber(fixed), 0x01000004u); // 1.2.3.4
}

class GameModuleVersionFolderTest : public test::lobby::LobbyFixture {
protected:
    // The test game's module, installed in the program folder under `fileName`, which is made the
    // current folder as at start-up.
    void Install(const std::string& fileName) {
        std::filesystem::copy_file(std::string(ZB_BIN_DIR) + "/VerGame.so",
                                   m_folders.Linux("program/" + fileName));
        std::filesystem::current_path(m_folders.Linux("program"));
    }
};

TEST_F(GameModuleVersionFolderTest, ModuleNamesFollowTheFolder) {
    EXPECT_EQ(CGameModuleVersion::ModuleFileName("Chess"), "CHESS.EXE"); // no such library
    EXPECT_EQ(CGameModuleVersion::ModuleFileName("chess.dll"), "CHESS.DLL");
    EXPECT_EQ(CGameModuleVersion::ModuleFileName("chess.exe"), "CHESS.EXE");
    Install("chess.so");
    EXPECT_EQ(CGameModuleVersion::ModuleFileName("Chess"), "CHESS.DLL");
}

TEST_F(GameModuleVersionFolderTest, InstalledGamesHaveBothVersions) {
    Install("vergame.so");
    DWORD version = 0;
    DWORD fileVersion = 0;
    // Without version.INI the game is not installed, whatever its module holds.
    EXPECT_FALSE(CGameModuleVersion::Get("VerGame", version, fileVersion));
    m_folders.Write("program/VerGame/version.INI", "[Version]\r\nVersion=0\r\n");
    EXPECT_FALSE(CGameModuleVersion::Get("VerGame", version, fileVersion));

    m_folders.Write("program/VerGame/version.INI", "[Version]\r\nVersion=21\r\n");
    ASSERT_TRUE(CGameModuleVersion::Get("VerGame", version, fileVersion));
    EXPECT_EQ(version, 21u);
    EXPECT_EQ(fileVersion, 0x01000004u);

    m_folders.Write("program/Other/version.INI", "[Version]\r\nVersion=3\r\n");
    EXPECT_FALSE(CGameModuleVersion::Get("Other", version, fileVersion)); // no module

    // A server's module name that would leave the program folder reads nothing there, even where
    // a version.INI and a module wait (here: the program folder's own, one level up).
    m_folders.Write("program/version.INI", "[Version]\r\nVersion=9\r\n");
    for (LPCSTR name : {"..\\program", "VerGame\\..", "/tmp", "C:VerGame", ""}) {
        version = 0;
        EXPECT_FALSE(CGameModuleVersion::Get(name, version, fileVersion)) << name;
        EXPECT_EQ(version, 0u) << name;
    }
}

} // namespace
