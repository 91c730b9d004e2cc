#include "platform/sys/FileOps.h"

#include "platform/base/LastError.h"
#include "tests/support/TempFolders.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace platform {
namespace {

class FileOpsTest : public ::testing::Test {
protected:
    std::string W(const std::string& relative) const { return m_folders.Windows(relative); }
    test::TempFolders m_folders;
};

TEST_F(FileOpsTest, AttributesAndExistence) {
    m_folders.Write("Dir/File.txt", "x");
    EXPECT_EQ(GetFileAttributesA(W("dir").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA(W("DIR\\file.TXT").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(PathFileExistsA(W("dir\\file.txt").c_str()));
    EXPECT_EQ(GetFileAttributesA(W("dir\\none.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(PathFileExistsA(W("none\\none.txt").c_str()));
}

TEST_F(FileOpsTest, CopyFileFailIfExistsLeavesTheTargetAlone) {
    m_folders.Write("a.ini", "new");
    m_folders.Write("b.ini", "old");
    EXPECT_FALSE(CopyFileA(W("a.ini").c_str(), W("B.INI").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(m_folders.Read("b.ini"), "old");
    EXPECT_TRUE(CopyFileA(W("A.INI").c_str(), W("b.ini").c_str(), FALSE));
    EXPECT_EQ(m_folders.Read("b.ini"), "new");
    EXPECT_TRUE(CopyFileA(W("a.ini").c_str(), W("c.ini").c_str(), TRUE));
    EXPECT_EQ(m_folders.Read("c.ini"), "new");
    EXPECT_FALSE(CopyFileA(W("none.ini").c_str(), W("d.ini").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(m_folders.Linux("d.ini")));
}

TEST_F(FileOpsTest, DeleteFile) {
    m_folders.Write("Gone.txt", "x");
    std::filesystem::create_directories(m_folders.Linux("folder"));
    EXPECT_TRUE(DeleteFileA(W("gone.TXT").c_str()));
    EXPECT_FALSE(std::filesystem::exists(m_folders.Linux("Gone.txt")));
    EXPECT_FALSE(DeleteFileA(W("gone.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(DeleteFileA(W("folder").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(FileOpsTest, MoveFileExReplacesOnlyWhenAsked) {
    m_folders.Write("from", "1");
    m_folders.Write("to", "2");
    EXPECT_FALSE(MoveFileExA(W("from").c_str(), W("TO").c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(m_folders.Read("to"), "2");
    EXPECT_TRUE(MoveFileExA(W("from").c_str(), W("TO").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(m_folders.Read("to"), "1");
    EXPECT_FALSE(std::filesystem::exists(m_folders.Linux("from")));
    EXPECT_FALSE(MoveFileA(W("from").c_str(), W("x").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // The same file in another case is renamed to that case.
    EXPECT_TRUE(MoveFileA(W("to").c_str(), W("To").c_str()));
    EXPECT_TRUE(std::filesystem::exists(m_folders.Linux("To")));
    EXPECT_FALSE(std::filesystem::exists(m_folders.Linux("to")));
}

TEST_F(FileOpsTest, AtomicRewriteKeepsPermissionsAndLeavesNoTemporaryFile) {
    std::string path = m_folders.Linux("sub/folder/store.txt");
    ASSERT_TRUE(WriteFileAtomically(path, "first"));
    ::chmod(path.c_str(), 0600);
    ASSERT_TRUE(WriteFileAtomically(path, "second"));
    EXPECT_EQ(m_folders.Read("sub/folder/store.txt"), "second");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folders.Linux("sub/folder")), {}), 1);
    std::string content;
    ASSERT_TRUE(ReadWholeFile(path, content));
    EXPECT_EQ(content, "second");
}

TEST_F(FileOpsTest, AFailedRewriteLeavesTheOldFile) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    std::string path = m_folders.Linux("ro/store.txt");
    ASSERT_TRUE(WriteFileAtomically(path, "kept"));
    ::chmod(m_folders.Linux("ro").c_str(), 0500);
    EXPECT_FALSE(WriteFileAtomically(path, "lost"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    ::chmod(m_folders.Linux("ro").c_str(), 0700);
    EXPECT_EQ(m_folders.Read("ro/store.txt"), "kept");
}

} // namespace
} // namespace platform
