/*
 * Exercises the Windows-style file calls and the atomic rewrite on real files below a temporary
 * root. Paths go in through W in Windows form, often in another case than on disk, and the outcome
 * is checked through the Linux path of the same file. The later tests make writes fail or compete,
 * with a read-only folder, a file-size limit, a held folder lock and a second thread, and check
 * that the old content survives or that file modes stay right. Those tests change process-wide
 * state such as the umask and the size limit, so they put it back before they end.
 */
#include "platform/sys/FileOps.h"

#include "platform/base/LastError.h"
#include "tests/support/TempFolders.h"

#include "platform/sys/Profile.h"
#include "platform/sys/Registry.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace platform;

namespace {

class FileOpsTest : public ::testing::Test {
protected:
    // Gives the Windows form of a path below the temporary root. The calls under test take this
    // form, while POSIX and std::filesystem calls take m_folders.Linux of the same path.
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
    // B.INI has to be matched to the existing b.ini. Taken literally on a case-sensitive file
    // system it would be a free name, and the copy would succeed beside the old file.
    EXPECT_FALSE(CopyFileA(W("a.ini").c_str(), W("B.INI").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(m_folders.Read("b.ini"), "old");
    EXPECT_TRUE(CopyFileA(W("A.INI").c_str(), W("b.ini").c_str(), FALSE));
    EXPECT_EQ(m_folders.Read("b.ini"), "new");
    EXPECT_TRUE(CopyFileA(W("a.ini").c_str(), W("c.ini").c_str(), TRUE));
    EXPECT_EQ(m_folders.Read("c.ini"), "new");
    EXPECT_FALSE(CopyFileA(W("none.ini").c_str(), W("d.ini").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A copy that cannot open its source must not leave an empty target behind.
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
    // TO counts as the existing file "to", so without the replace flag the move is refused and
    // both files stay.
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
    // Nothing in this test creates sub/folder beforehand, so the write itself has to make the
    // missing folders.
    ASSERT_TRUE(WriteFileAtomically(path, "first"));
    ::chmod(path.c_str(), 0600);
    ASSERT_TRUE(WriteFileAtomically(path, "second"));
    EXPECT_EQ(m_folders.Read("sub/folder/store.txt"), "second");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The second write must carry over the 0600 set above, although the content is replaced. A new
    // file with default permissions would open the content to other users.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // One entry means that store.txt is alone in the folder and the temporary file is gone.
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
    // Mode 0500 forbids new entries in the folder, while store.txt itself may still be written.
    // The rewrite therefore fails before it touches the old content, where writing in place could
    // have gone through.
    EXPECT_FALSE(WriteFileAtomically(path, "lost"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    ::chmod(m_folders.Linux("ro").c_str(), 0700);
    EXPECT_EQ(m_folders.Read("ro/store.txt"), "kept");
}

// A disk that fills up while a file is written. A file-size limit fails the write the way a full
// disk does, and needs no privileges or mounts (CI runs as root in a container). The signal the
// limit raises is ignored, as the write's error is what the writers see.
class FileSizeLimit {
public:
    // The signal is ignored before the limit is set, because SIGXFSZ by default ends the process.
    // Only the soft limit is lowered: the hard limit stays at its old value, as an unprivileged
    // process could not raise it again.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_old.rlim_max};
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    // Undoes the constructor in reverse: the limit goes first, so that no write can meet it once
    // the old handler is back.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // A copy would restore the limit and the handler a second time, perhaps while another object
    // still relies on them.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
};

TEST_F(FileOpsTest, AFullDiskFailsEverySettingsWriteAndLeavesTheOldFileAsItWas) {
    const std::string big(64 * 1024, 'v');
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Vantorio\\Full", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // Pairs a file with the call that has to rewrite it. The calls report failure in different
    // ways, so each lambda reduces its result to true for "written".
    const struct {
        const char* file; // below the temporary root
        std::function<bool()> write;
    } writers[] = {
        {"full/store.txt",
         [&] { return WriteFileAtomically(m_folders.Linux("full/store.txt"), big) != FALSE; }},
        {"full/Settings.ini",
         [&] {
             return WritePrivateProfileStringA("a", "b", big.c_str(), W("full\\Settings.ini").c_str()) !=
                    FALSE;
         }},
        {"config/Vantorio/Registry.txt",
         [&] {
             return RegSetValueExA(key, "Big", 0, REG_SZ, reinterpret_cast<const BYTE*>(big.c_str()),
                                   static_cast<DWORD>(big.size() + 1)) == ERROR_SUCCESS;
         }},
    };
    // Stores a small value first, so that the registry file exists with content to compare. The 5
    // bytes are the four letters and the terminator.
    ASSERT_EQ(RegSetValueExA(key, "Small", 0, REG_SZ, reinterpret_cast<const BYTE*>("kept"), 5),
              ERROR_SUCCESS);
    m_folders.Write("full/store.txt", "kept");
    m_folders.Write("full/Settings.ini", "[a]\r\nb=kept\r\n");
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.file);
        const std::string before = m_folders.Read(writer.file);
        ASSERT_FALSE(before.empty());
        const auto folder = std::filesystem::path(m_folders.Linux(writer.file)).parent_path();
        // The entries are counted before and after the write instead of expecting one, since the
        // folder "full" holds two of the files.
        const auto entries = std::distance(std::filesystem::directory_iterator(folder), {});
        bool written = true;
        {
            // The limit applies to the whole process, so its scope holds just the write. The value
            // has 65536 bytes and the limit is 16384, so the new content cannot fit.
            FileSizeLimit full(16 * 1024);
            written = writer.write();
        }
        EXPECT_FALSE(written) << "a write that did not fit was reported as done";
        EXPECT_EQ(m_folders.Read(writer.file), before);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), entries)
            << "a temporary file was left beside it";
    }
    RegCloseKey(key);
}

// Another writer that never lets go (a hung process) must not hang this one: the write fails after
// a bounded wait and the file is left as it was. The holder lets go long after the bound.
TEST_F(FileOpsTest, AFolderLockHeldTooLongFailsTheWriteInsteadOfWaitingForever) {
    m_folders.Write("held/Settings.ini", "[a]\r\nb=1\r\n");
    // flock locks belong to the open file description. A second open of the folder in this same
    // process conflicts with this one, so the test needs no other process to play the hung writer.
    const int holder = ::open(m_folders.Linux("held").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    // Closing the only descriptor releases the lock. The thread does this after 15 seconds, so
    // that a writer without a bound still ends and fails the time check instead of blocking the
    // test run.
    std::thread release([holder] {
        std::this_thread::sleep_for(std::chrono::seconds(15));
        ::close(holder);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(WritePrivateProfileStringA("a", "b", "2", W("held\\Settings.ini").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The lower bound shows that the writer did wait for the lock and did not give up at once. The
    // upper one leaves 3 seconds for a slow machine.
    EXPECT_GE(waited, std::chrono::milliseconds(FOLDER_LOCK_TIMEOUT_MS));
    EXPECT_LT(waited, std::chrono::milliseconds(FOLDER_LOCK_TIMEOUT_MS + 3000));
    EXPECT_EQ(m_folders.Read("held/Settings.ini"), "[a]\r\nb=1\r\n");
    // After the join the descriptor is closed, so the write below meets no lock.
    release.join();
    // Once let go, writes go through again.
    EXPECT_TRUE(WritePrivateProfileStringA("a", "b", "2", W("held\\Settings.ini").c_str()));
}

// A rewrite must not change the process's umask, even for a moment: a file another thread creates
// meanwhile would get the wrong mode.
TEST_F(FileOpsTest, RewritesNeverTouchTheUmaskThatOtherThreadsCreateFilesWith) {
    // With this mask a file created with 0666 gets 0666 & ~022 = 0644, the mode the probe loop
    // expects.
    const mode_t oldMask = ::umask(022);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 1500; ++i) {
            // The file is removed after each write, so the next write of that name has to create
            // it anew and choose a mode for it. That is the moment at which code might be tempted
            // to read the umask by changing it.
            const std::string path = m_folders.Linux("race/new" + std::to_string(i % 8) + ".txt");
            WriteFileAtomically(path, "x");
            ::unlink(path.c_str());
        }
        done = true;
    });
    const std::string probe = m_folders.Linux("probe.txt");
    int wrong = 0;
    // Probes for as long as the writer runs. O_EXCL and the removal at the end make each round
    // create a new file, whose mode shows the umask at that instant: a mask of 0 would give 0666
    // and be counted.
    while (!done) {
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Zeroed, so that a failed open or fstat leaves mode 0, which counts as wrong instead of
        // passing unseen.
        struct stat st {};
        ::fstat(fd, &st);
        wrong += (st.st_mode & 0777) != 0644;
        ::close(fd);
        ::unlink(probe.c_str());
    }
    writer.join();
    EXPECT_EQ(wrong, 0);
    ::umask(oldMask);
}

} // namespace
