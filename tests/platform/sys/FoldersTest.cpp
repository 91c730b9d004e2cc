/*
 * Checks where the program, user data, current and temporary folders are found, and which
 * permissions new files and folders get. The fixture supplies a temporary root whose "program" and
 * "config" folders stand in for the real ones, and single tests redirect the lookups further
 * through environment variables. Results are compared in Windows form, while existence and modes
 * are read from the Linux path of the same folder. The permission tests depend on the umask or on
 * an explicit chmod, so that the expected modes do not vary with the environment.
 */
#include "platform/sys/Folders.h"

#include "platform/base/LastError.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Profile.h"
#include "tests/support/TempFolders.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace platform;

namespace {

class FoldersTest : public ::testing::Test {
protected:
    test::TempFolders m_folders;
};

TEST_F(FoldersTest, ProgramFolderIsWindowsFormWithoutTrailingBackslash) {
    EXPECT_EQ(ProgramFolder(), m_folders.Windows("program"));
    SetProgramFolderForTest("");
    std::string real = ProgramFolder();
    // After the call above, ProgramFolder reports the folder of the running executable, which
    // /proc/self/exe links to.
    EXPECT_EQ(ResolvePath(real), std::filesystem::canonical("/proc/self/exe").parent_path().string());
    // rfind with position 0 tests for a prefix: the program's path must begin with its folder and
    // a backslash.
    EXPECT_EQ(ProgramFilePath().rfind(real + "\\", 0), 0u);
}

TEST_F(FoldersTest, AppDataFollowsXdgConfigHomeAndFallsBackToDotConfig) {
    EXPECT_EQ(AppDataFolder(), m_folders.Windows("config"));
    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    ::setenv("HOME", m_folders.Linux("home").c_str(), 1);
    // A relative XDG_CONFIG_HOME is ignored, so the folder comes from HOME with .config added.
    EXPECT_EQ(AppDataFolder(), m_folders.Windows("home/.config"));
    char buffer[MAX_PATH];
    // The final TRUE asks for the folder to be created, which the is_directory check below relies
    // on.
    ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, buffer, CSIDL_APPDATA, TRUE));
    EXPECT_EQ(std::string(buffer), m_folders.Windows("home/.config"));
    EXPECT_TRUE(std::filesystem::is_directory(m_folders.Linux("home/.config")));
    ASSERT_EQ(GetEnvironmentVariableA("APPDATA", buffer, sizeof(buffer)), std::strlen(buffer));
    EXPECT_EQ(std::string(buffer), m_folders.Windows("home/.config"));
}

TEST_F(FoldersTest, UserDataFolderIsCreatedWhenFirstNeeded) {
    EXPECT_EQ(UserDataFolder(), m_folders.Windows("config/Vantorio"));
    EXPECT_TRUE(std::filesystem::is_directory(m_folders.Linux("config/Vantorio")));
}

// Returns the permission bits, including the set-id and sticky ones. A failed stat is reported
// with the path and gives 0, as st starts zeroed.
mode_t ModeOf(const std::string& linuxPath) {
    struct stat st {};
    EXPECT_EQ(::stat(linuxPath.c_str(), &st), 0) << linuxPath;
    return st.st_mode & 07777;
}

// The user data folder will hold remembered passwords: other users see nothing of it, whatever
// the umask, while files elsewhere keep the umask's modes.
TEST_F(FoldersTest, TheUserDataFolderAndWhatIsCreatedInItAreTheUsersAlone) {
    // Under 022 plain creation would give folders 0755 and files 0644. The 0700 and 0600 expected
    // below can therefore not come from the umask.
    const mode_t oldMask = ::umask(022);
    const std::string data = UserDataFolder();
    EXPECT_EQ(ModeOf(m_folders.Linux("config/Vantorio")), 0700u);
    ASSERT_TRUE(WritePrivateProfileStringA("User", "Password", "x", (data + "\\Users.INI").c_str()));
    EXPECT_EQ(ModeOf(m_folders.Linux("config/Vantorio/Users.INI")), 0600u);
    ASSERT_TRUE(CopyFileA((data + "\\Users.INI").c_str(), (data + "\\Copy.INI").c_str(), TRUE));
    EXPECT_EQ(ModeOf(m_folders.Linux("config/Vantorio/Copy.INI")), 0600u);
    ASSERT_TRUE(CreateFolderTree(data + "\\Skins\\Blue"));
    EXPECT_EQ(ModeOf(m_folders.Linux("config/Vantorio/Skins")), 0700u);
    ASSERT_TRUE(WritePrivateProfileStringA("a", "b", "c", (data + "\\Skins\\Blue\\skin.ini").c_str()));
    EXPECT_EQ(ModeOf(m_folders.Linux("config/Vantorio/Skins/Blue/skin.ini")), 0600u);

    // The same calls outside the user data folder show the contrast: 0666 & ~022 = 0644 for the
    // file and 0777 & ~022 = 0755 for the folder.
    const std::string program = ProgramFolder();
    ASSERT_TRUE(WritePrivateProfileStringA("a", "b", "c", (program + "\\Shared.ini").c_str()));
    EXPECT_EQ(ModeOf(m_folders.Linux("program/Shared.ini")), 0644u);
    ASSERT_TRUE(CreateFolderTree(program + "\\Games"));
    EXPECT_EQ(ModeOf(m_folders.Linux("program/Games")), 0755u);
    ::umask(oldMask);
}

TEST_F(FoldersTest, AWiderUserDataFolderIsNarrowedWhenTheProgramStarts) {
    ASSERT_EQ(::mkdir(m_folders.Linux("config/vantorio").c_str(), 0755), 0);
    // mkdir's mode passes through the umask, so chmod makes sure that the folder really starts out
    // wider than 0700.
    ASSERT_EQ(::chmod(m_folders.Linux("config/vantorio").c_str(), 0755), 0);
    m_folders.Write("config/vantorio/UserData.ini", "[a]\r\n");
    char appData[MAX_PATH];
    ASSERT_GT(GetEnvironmentVariableA("APPDATA", appData, sizeof appData), 0u);
    // What the lobby does at start: it makes sure that the folder exists.
    ASSERT_TRUE(CreateFolderTree(std::string(appData) + "\\Vantorio\\"));
    // The folder on disk is spelled in lower case, so it must be matched without regard to case
    // and narrowed. A second folder beside it would leave the old one open to others.
    EXPECT_EQ(ModeOf(m_folders.Linux("config/vantorio")), 0700u);
    EXPECT_EQ(m_folders.Read("config/vantorio/UserData.ini"), "[a]\r\n");
}

TEST_F(FoldersTest, CurrentDirectoryBufferRules) {
    ASSERT_TRUE(SetCurrentDirectoryA(m_folders.Windows("PROGRAM").c_str()));
    std::string expected = m_folders.Windows("program");
    // When the buffer is missing or too small, the result is the size needed with the terminator;
    // on success it is the length without it. The string "small" has room for the path's
    // characters but not for the terminator, so it lies exactly on the boundary.
    EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), expected.size() + 1);
    std::string small(expected.size(), 'x');
    EXPECT_EQ(GetCurrentDirectoryA(static_cast<DWORD>(small.size()), small.data()), expected.size() + 1);
    char buffer[MAX_PATH];
    EXPECT_EQ(GetCurrentDirectoryA(sizeof(buffer), buffer), expected.size());
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_FALSE(SetCurrentDirectoryA(m_folders.Windows("missing").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FoldersTest, TempPathEndsWithBackslash) {
    ::setenv("TMPDIR", m_folders.Linux("tmp/").c_str(), 1);
    char buffer[MAX_PATH];
    ASSERT_GT(GetTempPathA(sizeof(buffer), buffer), 0u);
    // TMPDIR ends in a slash here, and the result must still end in a single backslash, not two.
    EXPECT_EQ(std::string(buffer), m_folders.Windows("tmp") + "\\");
}

TEST_F(FoldersTest, CreateDirectoryErrors) {
    std::string folder = m_folders.Windows("new");
    EXPECT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryA(m_folders.Windows("NEW").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // CreateDirectoryA makes just the last component, so a missing parent is an error.
    // CreateFolderTree below makes the whole chain.
    EXPECT_FALSE(CreateDirectoryA(m_folders.Windows("missing\\sub").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_TRUE(CreateFolderTree(m_folders.Windows("a\\b\\c")));
    EXPECT_TRUE(std::filesystem::is_directory(m_folders.Linux("a/b/c")));
    EXPECT_TRUE(RemoveDirectoryA(m_folders.Windows("A\\B\\C").c_str()));
    EXPECT_FALSE(std::filesystem::exists(m_folders.Linux("a/b/c")));
}

} // namespace
