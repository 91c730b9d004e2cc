// The download service through the lobby's loader, against a real HTTP server on loopback: a whole
// download, a cancelled one resumed later, a server that cannot resume, error answers, the tasks
// it refuses, and the names it keeps packages under. The bytes on disk are compared with the
// served ones.

#include "components/Jarnic/DownService.h"
#include "lobby/core/loaders/DownServiceHelper.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"
#include "tests/components/Jarnic/DownloadServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using test::download::DownloadServer;
using test::download::SomeBytes;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class DownService : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zb-jarnic-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        fs::create_directories(m_root / "served");
        m_server = std::make_unique<DownloadServer>((m_root / "served").string());
        ASSERT_TRUE(m_helper.Create(0)) << m_helper.GetErrorText();
    }
    void TearDown() override {
        m_helper.Release();
        m_server.reset();
        fs::remove_all(m_root);
    }

    // A file the server serves, and the target folder downloads go to.
    std::string Serve(const std::string& name, size_t size, unsigned seed) {
        const std::string bytes = SomeBytes(size, seed);
        WriteFile(m_root / "served" / name, bytes);
        return bytes;
    }
    fs::path Target() const { return m_root / "downLoads"; }

    // A file the lobby reads back by its address's name (type 0), or a package (type 1).
    HDOWNTASK Add(const std::string& url, int priority = 10, int type = 0) {
        tagDownloadTask task;
        task.nType = type;
        task.nFlag = type;
        task.nPriority = priority;
        std::snprintf(task.szTitle, sizeof(task.szTitle), "%s", "title");
        std::snprintf(task.szUrl, sizeof(task.szUrl), "%s", url.c_str());
        std::snprintf(task.szFolder, sizeof(task.szFolder), "%s",
                      platform::ToWindowsPath(Target().string()).c_str());
        return m_helper.AddTask(&task);
    }

    // The task's progress once it left the waiting and running states (or the limit passed).
    tagDownloadProgress WaitEnd(HDOWNTASK task, int limitMs = 20000) {
        tagDownloadProgress progress;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (std::chrono::steady_clock::now() < deadline) {
            EXPECT_TRUE(m_helper.GetService()->GetProgress(task, &progress));
            if (progress.nState != DOWN_TASK_WAITING && progress.nState != DOWN_TASK_RUNNING) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return progress;
    }

    fs::path m_root;
    std::unique_ptr<DownloadServer> m_server;
    CDownServiceHelper m_helper;
};

TEST_F(DownService, DownloadsAWholeFileIntoTheFolderItCreates) {
    const std::string bytes = Serve("setup-chess.exe", 300 * 1024 + 17, 1);
    HDOWNTASK task = Add(m_server->Url("/files/setup-chess.exe?seed=42"));
    ASSERT_NE(task, nullptr);
    const tagDownloadProgress progress = WaitEnd(task);
    EXPECT_EQ(progress.nState, DOWN_TASK_DONE);
    EXPECT_EQ(progress.lHttpStatus, 200);
    EXPECT_EQ(progress.llReceived, static_cast<long long>(bytes.size()));
    EXPECT_EQ(progress.szFile, (Target() / "setup-chess.exe").string());
    EXPECT_TRUE(ReadFile(Target() / "setup-chess.exe") == bytes);
    EXPECT_FALSE(fs::exists(Target() / "setup-chess.exe.part"));
    EXPECT_EQ(fs::status(Target() / "setup-chess.exe").permissions() & fs::perms::others_all,
              fs::perms::none);
}

TEST_F(DownService, ACancelledDownloadKeepsItsPartAndALaterTaskResumesIt) {
    const std::string bytes = Serve("big.pkg", 400 * 1024, 2);
    HDOWNTASK slow = Add(m_server->Url("/slow/big.pkg"));
    ASSERT_NE(slow, nullptr);
    tagDownloadProgress progress;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m_helper.GetService()->GetProgress(slow, &progress);
    } while (progress.llReceived < 16 * 1024 && std::chrono::steady_clock::now() < deadline);
    ASSERT_TRUE(m_helper.GetService()->CancelTask(slow));
    progress = WaitEnd(slow);
    EXPECT_EQ(progress.nState, DOWN_TASK_CANCELLED);
    EXPECT_FALSE(fs::exists(Target() / "big.pkg"));
    const auto kept = static_cast<long long>(fs::file_size(Target() / "big.pkg.part"));
    EXPECT_GE(kept, 16 * 1024);
    EXPECT_LT(kept, static_cast<long long>(bytes.size()));

    HDOWNTASK resumed = Add(m_server->Url("/files/big.pkg"));
    progress = WaitEnd(resumed);
    EXPECT_EQ(progress.nState, DOWN_TASK_DONE);
    EXPECT_EQ(progress.lHttpStatus, 206);
    EXPECT_TRUE(ReadFile(Target() / "big.pkg") == bytes);
    EXPECT_EQ(m_server->Requests().back(), "/files/big.pkg bytes=" + std::to_string(kept) + "-");
}

TEST_F(DownService, APartTheServerCannotContinueIsFetchedWhole) {
    const std::string bytes = Serve("whole.bin", 50 * 1024, 3);
    fs::create_directories(Target());
    WriteFile(Target() / "whole.bin.part", "stale bytes of another version");
    const tagDownloadProgress progress = WaitEnd(Add(m_server->Url("/norange/whole.bin")));
    EXPECT_EQ(progress.nState, DOWN_TASK_DONE);
    EXPECT_TRUE(ReadFile(Target() / "whole.bin") == bytes);
}

TEST_F(DownService, AnErrorAnswerFailsTheTaskAndWritesNoFile) {
    for (const char* code : {"404", "500", "503"}) {
        const tagDownloadProgress progress = WaitEnd(Add(m_server->Url(std::string("/status/") + code)));
        EXPECT_EQ(progress.nState, DOWN_TASK_FAILED) << code;
        EXPECT_EQ(progress.lHttpStatus, std::stol(code));
        EXPECT_FALSE(fs::exists(Target() / code));
        EXPECT_FALSE(fs::exists(Target() / (std::string(code) + ".part")));
    }
    // A redirect to a scheme other than http or https is not followed.
    EXPECT_EQ(WaitEnd(Add(m_server->Url("/redirect/file"))).nState, DOWN_TASK_FAILED);
}

TEST_F(DownService, APartFileInTheShapeOfALinkIsNeverWrittenThrough) {
    // A link where the part goes, to a file outside that does not exist yet and to one that does:
    // the task fails, nothing outside is made or changed, the link stays what it was.
    Serve("linked.bin", 5000, 7);
    fs::create_directories(Target());
    fs::create_directories(m_root / "outside");
    WriteFile(m_root / "outside" / "kept", "kept");
    for (const char* outside : {"made", "kept"}) {
        SCOPED_TRACE(outside);
        fs::remove(Target() / "linked.bin.part");
        fs::create_symlink(m_root / "outside" / outside, Target() / "linked.bin.part");
        EXPECT_EQ(WaitEnd(Add(m_server->Url("/files/linked.bin"))).nState, DOWN_TASK_FAILED);
        EXPECT_FALSE(fs::exists(m_root / "outside" / "made"));
        EXPECT_EQ(ReadFile(m_root / "outside" / "kept"), "kept");
        EXPECT_FALSE(fs::exists(Target() / "linked.bin"));
        EXPECT_EQ(fs::read_symlink(Target() / "linked.bin.part"), m_root / "outside" / outside);
    }
}

TEST_F(DownService, ATransferPastTheCeilingStopsAndLeavesNoPart) {
    // Announced larger than any package may be, it stops before a byte is kept.
    const std::string url = m_server->Url("/announce/" + std::to_string(3LL << 30));
    const tagDownloadProgress progress = WaitEnd(Add(url));
    EXPECT_EQ(progress.nState, DOWN_TASK_FAILED);
    EXPECT_FALSE(fs::exists(Target() / std::to_string(3LL << 30)));
    EXPECT_FALSE(fs::exists(Target() / (std::to_string(3LL << 30) + ".part")));
}

TEST_F(DownService, RefusesTasksWithoutAnHttpAddressOrASafeFileName) {
    for (const std::string& url :
         {std::string("ftp://127.0.0.1/x.exe"), std::string("file:///etc/passwd"), m_server->Url("/files/"),
          m_server->Url("/files/..%2F..%2Fescape"), m_server->Url("/files/%2e%2e"),
          m_server->Url("/files/a%5Cb"), std::string("no address")}) {
        EXPECT_EQ(Add(url), nullptr) << url;
    }
    tagDownloadTask noFolder;
    std::snprintf(noFolder.szUrl, sizeof(noFolder.szUrl), "%s", m_server->Url("/files/x").c_str());
    EXPECT_EQ(m_helper.AddTask(&noFolder), nullptr);
    EXPECT_EQ(m_helper.AddTask(nullptr), nullptr);
    EXPECT_FALSE(m_helper.GetService()->GetProgress(&noFolder, nullptr));
    EXPECT_FALSE(m_helper.GetService()->CancelTask(&noFolder));
}

TEST_F(DownService, APackageIsKeptUnderTheServiceNameWhateverTheAddressCallsIt) {
    // Names that escape the folder, replace the user's files, or hide a backslash as the second
    // byte of a GBK character: the package gets the service's name, with an installer's extension
    // only; the same address, whatever its query, names the same file (its part is resumed).
    const struct {
        const char* served;
        const char* extension;
    } cases[] = {
        {"..%2F..%2Fescape", ""}, {"..%5CUsers.INI", ""}, {"CorvaneRes.ini", ""}, {"%81%5CUsers.INI", ""},
        {"Setup.EXE", ".exe"},    {"tool.exe.sh", ""},    {"%2e%2e", ""},         {"pack.zip", ".zip"},
    };
    std::set<std::string> names;
    for (const auto& [served, extension] : cases) {
        SCOPED_TRACE(served);
        const std::string bytes = Serve(served, 1000, static_cast<unsigned>(names.size()) + 10);
        const tagDownloadProgress progress =
            WaitEnd(Add(m_server->Url(std::string("/files/") + served), 10, 1));
        ASSERT_EQ(progress.nState, DOWN_TASK_DONE);
        const fs::path file = progress.szFile;
        EXPECT_EQ(file.parent_path(), Target());
        EXPECT_TRUE(test::download::IsPackageName(file.filename().string(), extension)) << file;
        EXPECT_TRUE(ReadFile(file) == bytes);
        names.insert(file.filename().string());
        const tagDownloadProgress again =
            WaitEnd(Add(m_server->Url(std::string("/files/") + served + "?seed=7"), 10, 1));
        EXPECT_STREQ(again.szFile, progress.szFile);
    }
    // One file for each address, and nothing beside them in the folder or above it.
    std::set<std::string> kept;
    for (const auto& entry : fs::directory_iterator(Target())) {
        kept.insert(entry.path().filename().string());
    }
    EXPECT_EQ(kept, names);
    std::set<std::string> root;
    for (const auto& entry : fs::directory_iterator(m_root)) {
        root.insert(entry.path().filename().string());
    }
    EXPECT_EQ(root, (std::set<std::string>{"downLoads", "requests.log", "served"}));
}

TEST(DownServiceHelper, WithoutTheComponentKeepsItsTextAndRefusesTasks) {
    platform::SetProgramFolderForTest("/nonexistent-zb-folder");
    CDownServiceHelper helper;
    EXPECT_FALSE(helper.Create(0));
    platform::SetProgramFolderForTest("");
    EXPECT_STREQ(helper.GetErrorText(), "Can Not Load DLL.");
    EXPECT_FALSE(helper.IsReady());
    tagDownloadTask task;
    EXPECT_EQ(helper.AddTask(&task), nullptr);
}

} // namespace
