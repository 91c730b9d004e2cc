// Where a download of data goes and how it is swapped in, and the download window's texts (code,
// which takes its place only signed, is the download road's: DownloadRunTest).

#include "frame/downloads/DownloadTarget.h"
#include "frame/downloads/DownloadDlg.h"
#include "platform/sys/Path.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class DownloadTargetTest : public ::testing::Test {
protected:
    std::string Win(const std::string& name) const { return platform::ToWindowsPath(Linux(name)); }
    std::string Linux(const std::string& name) const { return m_Folders.Root() + "/program/" + name; }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(Linux(name)) << text; }
    std::string Read(const std::string& name) const {
        std::ifstream in(Linux(name));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Exists(const std::string& name) const { return fs::exists(Linux(name)); }

    test::TempFolders m_Folders;
};

TEST_F(DownloadTargetTest, ANewTargetIsDownloadedStraightIntoAndAnExistingOneBesideIt) {
    CDownloadTarget fresh;
    ASSERT_TRUE(fresh.Prepare(Win("games/new.bin").c_str()));
    EXPECT_TRUE(fs::is_directory(Linux("games")));
    EXPECT_EQ(fresh.DownloadPath(), Win("games/new.bin"));
    EXPECT_STREQ(fresh.BackupPath(), "");
    Write("games/new.bin", "new");
    EXPECT_TRUE(fresh.Swap());
    EXPECT_FALSE(Exists("games/new.bin.bak"));
    EXPECT_FALSE(Exists("games/new.bin.dlg"));

    Write("old.bin", "old");
    Write("old.bin.bak", "stale");
    Write("old.bin.dlg", "half");
    CDownloadTarget existing;
    ASSERT_TRUE(existing.Prepare(Win("old.bin").c_str()));
    EXPECT_EQ(existing.DownloadPath(), Win("old.bin") + ".dlg");
    EXPECT_FALSE(Exists("old.bin.bak"));
    EXPECT_FALSE(Exists("old.bin.dlg")); // a stale part never continues
    Write("old.bin.dlg", "new");
    EXPECT_TRUE(existing.Swap());
    EXPECT_EQ(Read("old.bin"), "new");
    EXPECT_EQ(Read("old.bin.bak"), "old");
}

TEST_F(DownloadTargetTest, TargetsThatCannotBePreparedAndSwapsThatFail) {
    CDownloadTarget target;
    EXPECT_FALSE(target.Prepare("nofolder.bin"));
    EXPECT_FALSE(target.Prepare(nullptr));
    EXPECT_FALSE(target.Prepare((Win("") + "\\" + std::string(300, 'a')).c_str()));
    // A stale backup that cannot go (a folder of its name) stops the download before it starts.
    Write("busy.bin", "old");
    fs::create_directories(Linux("busy.bin.bak/inside"));
    EXPECT_FALSE(target.Prepare(Win("busy.bin").c_str()));
    EXPECT_EQ(Read("busy.bin"), "old");
    // A folder by the target's name (a game's, say) is no target: it stays, and nothing is made
    // beside it.
    fs::create_directories(Linux("Game/inside"));
    EXPECT_FALSE(target.Prepare(Win("Game").c_str()));
    EXPECT_FALSE(target.Prepare(Win("Game").c_str(), TRUE));
    EXPECT_TRUE(fs::is_directory(Linux("Game/inside")));
    EXPECT_FALSE(Exists("Game.dlg"));
    EXPECT_FALSE(target.Swap());
    EXPECT_TRUE(fs::is_directory(Linux("Game/inside")));

    // The new file is missing at the swap: the old one keeps its name.
    Write("keep.bin", "old");
    ASSERT_TRUE(target.Prepare(Win("keep.bin").c_str()));
    EXPECT_FALSE(target.Swap());
    EXPECT_EQ(Read("keep.bin"), "old");
    EXPECT_FALSE(Exists("keep.bin.bak"));
    // The target cannot move aside (it went): nothing moves.
    Write("gone.bin", "old");
    ASSERT_TRUE(target.Prepare(Win("gone.bin").c_str()));
    Write("gone.bin.dlg", "new");
    fs::remove(Linux("gone.bin"));
    EXPECT_FALSE(target.Swap());
    EXPECT_EQ(Read("gone.bin.dlg"), "new");

    // A straight download that did not finish leaves nothing; a part beside a target stays.
    ASSERT_TRUE(target.Prepare(Win("half.bin").c_str()));
    Write("half.bin", "ha");
    target.DiscardUnfinished();
    EXPECT_FALSE(Exists("half.bin"));
    ASSERT_TRUE(target.Prepare(Win("keep.bin").c_str()));
    Write("keep.bin.dlg", "ha");
    target.DiscardUnfinished();
    EXPECT_TRUE(Exists("keep.bin.dlg"));
}

TEST(DownloadTextsTest, SpeedTimeLeftAndProgress) {
    EXPECT_EQ(CDownloadDlg::SpeedText(1023, 1), "1023 字节/s");
    EXPECT_EQ(CDownloadDlg::SpeedText(2048, 2), "1 KB/秒");
    EXPECT_EQ(CDownloadDlg::SpeedText(0, 0), "0 字节/s");
    EXPECT_EQ(CDownloadDlg::SpeedText(10 * 1048576, 1), "10240 KB/秒");
    // 60 seconds left keep the seconds form, 61 take minutes.
    EXPECT_EQ(CDownloadDlg::RemainingText(1048576, 2 * 1048576, 60), "60 秒(已下载 1.0 MB,共 2.0 MB)");
    EXPECT_EQ(CDownloadDlg::RemainingText(1000, 62000, 1), "1 分 1 秒(已下载 0.0 MB,共 0.60 MB)");
    EXPECT_EQ(CDownloadDlg::RemainingText(1572864, 3145728, 10), "10 秒(已下载 1.512 MB,共 3.0 MB)");
    // Sizes near the top of the counters do not overflow.
    EXPECT_EQ(CDownloadDlg::RemainingText(0x7FFFFFFF, 0xFFFFFFFF, 100000),
              "1666 分 40 秒(已下载 2047.1023 MB,共 4095.1023 MB)");
    EXPECT_EQ(CDownloadDlg::ProgressPosition(1572864, 3145728), 50);
    EXPECT_EQ(CDownloadDlg::ProgressPosition(0xFFFFFFFF, 0xFFFFFFFF), 100);
    EXPECT_EQ(CDownloadDlg::ProgressPosition(5, 0), 0);
}

} // namespace
