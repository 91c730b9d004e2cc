// The core's downloads: the plug-in interface's DownloadFile, the server's download record (sub 151)
// and module update (sub 144), into the program folder under plain file names only.

#include "frame/base/FrameMessageBox.h"
#include "frame/base/FrameStart.h"
#include "frame/core/FrameSubCommands.h"
#include "frame/core/Quillet.h"
#include "platform/base/Gbk.h"
#include "platform/sys/Path.h"
#include "tests/components/Jarnic/DownloadServer.h"
#include "tests/frame/downloads/ServiceKeys.h"
#include "tests/support/RecordingGameView.h"
#include "tests/support/TempFolders.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Drives a real CQuillet core against a local download server and checks which orders fetch a file
// and where it lands. Orders go in through DownloadFile or, as the server's, through
// OnFrameSubCommand with chair 255. A background download is only begun by that call, so a test
// waits with WaitIdle before it looks at the program folder. Message boxes go to a presenter that
// records their text in m_Boxes and answers Ok. Tests of the download window and of the too-old
// question build a second core with a window, since the fixture's core has none.
class CoreDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The start values outlive a fixture, so a trust key or download site set by one test
        // would otherwise reach the next.
        frame::StartValues() = {};
        // The download component is found in the program folder, as the frame finds it.
        fs::create_symlink(fs::path(ZB_BIN_DIR) / "Fetchet.so", m_Folders.Linux("program/Fetchet.so"));
        m_Folders.Write("served/game.dll", "module bytes");
        m_Server = std::make_unique<test::download::DownloadServer>(m_Folders.Linux("served"));
        tagGameInfo info;
        info.Reset();
        // The short name decides the places the tests look at: the folder program/game, the module
        // game.so in it, and game.dll as the file asked of the server.
        platform::CopyGbk(info.moduleShortName, "game");
        ASSERT_TRUE(m_Core.Init(&m_View, &info, nullptr, "game"));
        frame::SetMessageBoxPresenter(
            [this](HWND, const std::string& text, const std::string&, frame::BoxKind) {
                m_Boxes.push_back(text);
                return frame::BoxAnswer::Ok;
            });
    }
    // The presenter holds this fixture's pointer, so it is taken out before the fixture goes; a
    // later box would write into a destroyed m_Boxes.
    void TearDown() override { frame::SetMessageBoxPresenter({}); }

    bool WaitIdle() {
        // Gives up after 30 seconds and returns false, so callers assert on it before reading
        // files.
        return test::PumpUntil([&] { return !m_Core.Downloads().SilentDownload().IsBusy(); }, 30000);
    }

    // Members are destroyed in reverse order: the core goes before the view it was given, and the
    // server before the folder it serves from.
    test::TempFolders m_Folders;
    std::unique_ptr<test::download::DownloadServer> m_Server;
    test::RecordingGameView m_View;
    CQuillet m_Core;
    std::vector<std::string> m_Boxes;
};

TEST_F(CoreDownloadTest, NamesThatLeaveTheProgramFolderAreRefused) {
    const std::string url = m_Server->Url("/files/game.dll");
    // Empty and dot names, both kinds of slash and a drive prefix, each tried in the background
    // (0) and with the download window (1).
    for (const char* name : {"", "..", ".", "..\\game.dll", "sub\\game.dll", "a/b.dll", "c:game.dll"}) {
        EXPECT_FALSE(m_Core.Downloads().DownloadFile(url.c_str(), name, 0, FALSE)) << name;
        EXPECT_FALSE(m_Core.Downloads().DownloadFile(url.c_str(), name, 1, FALSE)) << name;
    }
    EXPECT_FALSE(m_Core.Downloads().DownloadFile(nullptr, "x", 0, FALSE));
    // An empty request list shows the names were refused before the server was contacted, not
    // after a fetch.
    EXPECT_TRUE(m_Server->Requests().empty());
}

// Sub 151's record: [mode][url length][name length][url][name][run].
std::vector<BYTE> DownloadRecord(const std::string& url, const std::string& name, int urlLength = -1) {
    // The leading 0 asks for a background download. A negative urlLength writes the true length;
    // another value changes only the header and leaves the bytes as they are, which is how a
    // damaged record is made. Each length is one byte, so 255 is the longest that can be written.
    std::vector<BYTE> bytes{0, static_cast<BYTE>(urlLength < 0 ? url.size() : urlLength),
                            static_cast<BYTE>(name.size())};
    bytes.insert(bytes.end(), url.begin(), url.end());
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.push_back(0);
    return bytes;
}

TEST_F(CoreDownloadTest, TheServersRecordDownloadsInTheBackgroundAndADamagedOneIsDropped) {
    const std::string url = m_Server->Url("/files/game.dll");
    // Lengths that reach past the record: nothing is fetched.
    const auto damaged = DownloadRecord(url, "data.bin", static_cast<int>(url.size()) + 10);
    // For a URL of n bytes the record holds 3 + n + 8 + 1 = n + 12 bytes, but its header claims a
    // URL of n + 10, which would need n + 22.
    m_Core.OnFrameSubCommand(255, FRAME_SUB_DOWNLOAD_FILE, damaged.data(), static_cast<int>(damaged.size()));
    EXPECT_FALSE(m_Core.Downloads().SilentDownload().IsBusy());
    // The same order relayed from a player's chair is not the server's: nothing is fetched.
    const auto good = DownloadRecord(url, "data.bin");
    // Only chair 255 stands for the server; 254 is tried as its nearest neighbour.
    for (int chair : {0, 1, 5, 254}) {
        m_Core.OnFrameSubCommand(chair, FRAME_SUB_DOWNLOAD_FILE, good.data(), static_cast<int>(good.size()));
        m_Core.OnFrameSubCommand(chair, FRAME_SUB_UPDATE_CLIENT, nullptr, 0);
        // Needs no waiting: an accepted order makes the downloader busy before the call returns,
        // as the good one below shows.
        EXPECT_FALSE(m_Core.Downloads().SilentDownload().IsBusy()) << chair;
    }
    // Must come before the good order, which puts a request on the list.
    EXPECT_TRUE(m_Server->Requests().empty());
    m_Core.OnFrameSubCommand(255, FRAME_SUB_DOWNLOAD_FILE, good.data(), static_cast<int>(good.size()));
    ASSERT_TRUE(m_Core.Downloads().SilentDownload().IsBusy());
    ASSERT_TRUE(WaitIdle());
    // Unsigned data lands in the game's folder, never in the program folder's root.
    EXPECT_EQ(m_Folders.Read("program/game/data.bin"), "module bytes");
    EXPECT_FALSE(fs::exists(m_Folders.Linux("program/data.bin")));
}

TEST_F(CoreDownloadTest, TheServerCannotReplaceALibraryModuleOrProgramWithUnsignedBytes) {
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the E
    // of ELF would become part of the number.
    m_Folders.Write("served/evil", "\x7f"
                                   "ELF planted");
    const std::string url = m_Server->Url("/files/evil");
    // The program folder's own files by the names a server would use for them.
    for (const char* name :
         {"Korrin.so", "Korrin.dll", "libplatform_user.so", "frame", "Game.dll", "Fetchet.dll"}) {
        SCOPED_TRACE(name);
        const std::string file = std::string("program/") + name;
        // A file already in place is kept, otherwise one with known text is made, so there is
        // something to replace in either case.
        const bool existed = fs::exists(m_Folders.Linux(file));
        if (!existed) {
            m_Folders.Write(file, "the real one");
        }
        // This name has no library ending; the execute bit is what marks the file as a program.
        if (std::string(name) == "frame") {
            fs::permissions(m_Folders.Linux(file), fs::perms::owner_exec, fs::perm_options::add);
        }
        const std::string before = m_Folders.Read(file);
        const auto record = DownloadRecord(url, name);
        m_Core.OnFrameSubCommand(255, FRAME_SUB_DOWNLOAD_FILE, record.data(),
                                 static_cast<int>(record.size()));
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(m_Folders.Read(file), before);
        // A download over an existing file is written beside it as .dlg, so a refused one must
        // take that part away too.
        EXPECT_FALSE(fs::exists(m_Folders.Linux(file + ".dlg")));
    }
    // Shows that the server was really asked; without it the loop would also pass if the orders
    // had simply been ignored.
    EXPECT_FALSE(m_Server->Requests().empty());
    // A folder of the program folder by its name (the game's, with its module; the trust key's):
    // even plain data never moves it aside for a file.
    m_Folders.Write("served/plain", "plain bytes");
    m_Folders.Write("program/game/game.so", "the module");
    m_Folders.Write("program/Trust/Trust.ini", "[Frame]");
    for (const char* name : {"game", "Trust"}) {
        SCOPED_TRACE(name);
        const auto record = DownloadRecord(m_Server->Url("/files/plain"), name);
        m_Core.OnFrameSubCommand(255, FRAME_SUB_DOWNLOAD_FILE, record.data(),
                                 static_cast<int>(record.size()));
        ASSERT_TRUE(WaitIdle());
        EXPECT_TRUE(fs::is_directory(m_Folders.Linux(std::string("program/") + name)));
        // A swap moves the old target to .bak and brings the new file in from .dlg, so neither
        // name may appear beside the folder.
        EXPECT_FALSE(fs::exists(m_Folders.Linux(std::string("program/") + name + ".bak")));
        EXPECT_FALSE(fs::exists(m_Folders.Linux(std::string("program/") + name + ".dlg")));
    }
    EXPECT_EQ(m_Folders.Read("program/game/game.so"), "the module");
    EXPECT_EQ(m_Folders.Read("program/Trust/Trust.ini"), "[Frame]");
}

TEST_F(CoreDownloadTest, AModuleUpdateLandsWhereTheLoaderLooksOnlyWhenSigned) {
    test::download::ServiceKeys keys(m_Folders.Linux(""));
    frame::StartValues().trustKey = platform::ToWindowsPath(keys.PublicKey().string());
    // Only the front of the address: the core adds the rest, as the request checked below shows.
    frame::StartValues().downloadSite = m_Server->Url("/files");
    m_Folders.Write("served/game.dll", "\x7f"
                                       "ELF new module");
    m_Folders.Write("program/game/game.so", "\x7f"
                                            "ELF old module");
    // Unsigned, then signed by somebody else: the old module stays, byte for byte.
    for (const char* key : {"", "other.pem"}) {
        SCOPED_TRACE(key);
        if (*key != '\0') {
            // The signature names the place in the program folder, game/game.so, not the served
            // name game.dll.
            keys.SignFor(m_Folders.Linux("served/game.dll"), "game/game.so", 1, key);
        }
        m_Core.OnFrameSubCommand(255, FRAME_SUB_UPDATE_CLIENT, nullptr, 0);
        // The update is fetched even without a good signature; the refusal comes after the
        // download, so the old module is compared only once the downloader is idle.
        ASSERT_TRUE(m_Core.Downloads().SilentDownload().IsBusy());
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(m_Folders.Read("program/game/game.so"), "\x7f"
                                                          "ELF old module");
    }
    EXPECT_EQ(m_Server->Requests().front(), "/files/mygames/download/GameClient/game.dll -");
    keys.SignFor(m_Folders.Linux("served/game.dll"), "game/game.so");
    m_Core.OnFrameSubCommand(255, FRAME_SUB_UPDATE_CLIENT, nullptr, 0);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(m_Folders.Read("program/game/game.so"), "\x7f"
                                                      "ELF new module");
    // The replaced module stays as the backup, while the signature fetched beside the download is
    // cleared away.
    EXPECT_EQ(m_Folders.Read("program/game/game.so.bak"), "\x7f"
                                                          "ELF old module");
    EXPECT_FALSE(fs::exists(m_Folders.Linux("program/game/game.so.dlg.sig")));
}

TEST_F(CoreDownloadTest, TheTooOldQuestionFetchesTheModuleIntoItsFolderOnlyWhenSigned) {
    test::download::ServiceKeys keys(m_Folders.Linux(""));
    frame::StartValues().trustKey = platform::ToWindowsPath(keys.PublicKey().string());
    frame::StartValues().downloadSite = m_Server->Url("/files");
    m_Folders.Write("served/game.dll", "\x7f"
                                       "ELF new module");
    // The fixture's core was started with a null window, so this test gives a core of its own a
    // real one. Boxes still land in m_Boxes, as the presenter is shared by both cores.
    HWND window = test::CreateTestWindow(0, 0, 0, 10, 10);
    tagGameInfo info;
    info.Reset();
    platform::CopyGbk(info.moduleShortName, "game");
    CQuillet core;
    ASSERT_TRUE(core.Init(&m_View, &info, window, "game"));
    // Unsigned: the player hears the download failed, and no module is there.
    core.OnFrameSubCommand(255, FRAME_SUB_CLIENT_TOO_OLD, nullptr, 0);
    // The first box is the question, which the presenter answers with Ok, and the second reports
    // the failure.
    ASSERT_EQ(m_Boxes.size(), 2u);
    EXPECT_EQ(m_Boxes[1], "下载出错!请到Vantorio网站重新下载本游戏!");
    EXPECT_FALSE(fs::exists(m_Folders.Linux("program/game/game.so")));
    keys.SignFor(m_Folders.Linux("served/game.dll"), "game/game.so");
    core.OnFrameSubCommand(255, FRAME_SUB_CLIENT_TOO_OLD, nullptr, 0);
    // The signed run adds only its question, 2 + 1 = 3, and no failure box. There is no WaitIdle
    // here: the download is over when the call returns.
    EXPECT_EQ(m_Boxes.size(), 3u);
    EXPECT_EQ(m_Folders.Read("program/game/game.so"), "\x7f"
                                                      "ELF new module");
    DestroyWindow(window);
}

TEST_F(CoreDownloadTest, TheDownloadWindowTellsWhyItFailedAndClosesTheFrame) {
    HWND window = test::CreateTestWindow(0, 0, 0, 10, 10);
    tagGameInfo info;
    info.Reset();
    platform::CopyGbk(info.moduleShortName, "game");
    CQuillet core;
    ASSERT_TRUE(core.Init(&m_View, &info, window, "game"));
    // Cleared so that only a WM_CLOSE caused by the failed download is counted below.
    test::MessageLog::Instance().Clear();
    EXPECT_FALSE(core.Downloads().DownloadFile(m_Server->Url("/status/404").c_str(), "data.bin", 1, FALSE));
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0], "下载出错!下载失败!");
    EXPECT_EQ(test::MessageLog::Instance().Messages(window, {WM_CLOSE}).size(), 1u);
    // With the window, the return value is the outcome of the download itself: false for the 404,
    // true here with the file already in place.
    EXPECT_TRUE(
        core.Downloads().DownloadFile(m_Server->Url("/files/game.dll").c_str(), "data.bin", 1, FALSE));
    EXPECT_EQ(m_Folders.Read("program/game/data.bin"), "module bytes");
    EXPECT_FALSE(fs::exists(m_Folders.Linux("program/data.bin")));
    // Still the one box from the failure: a download that succeeds shows none.
    EXPECT_EQ(m_Boxes.size(), 1u);
    DestroyWindow(window);
}

} // namespace
