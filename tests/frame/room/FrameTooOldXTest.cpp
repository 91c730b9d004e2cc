// The server's "too old" question (sub 145) in the real frame under Xvfb, answered as a person
// answers it: the frame, started by the test room from a program folder of its own, asks whether to
// download the game now; Enter says yes, and the download window fetches the module from the
// download test server on loopback into the game's folder, where the loader reads it. Unsigned, it
// is refused (the player hears the download failed) and the old module stays byte for byte; signed
// by the service, it takes the old one's place and the next start runs it. Either way the frame ends.
// Enter pressed in the download window leaves the download running.

#include "tests/components/Jarnic/DownloadServer.h"
#include "tests/frame/downloads/ServiceKeys.h"
#include "tests/frame/room/UpdateRoom.h"
#include "tests/frame/xvfb/TestRoomFrame.h"
#include "tests/platform/display/XvfbSession.h"
#include "tests/support/ProgramFolderCopy.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using test::update::ReadFile;
using test::xvfb::Utf8;

class FrameTooOldXvfbTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_Session.Start()) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        ASSERT_NE(m_Session.X(), nullptr);
        std::string pattern = (fs::temp_directory_path() / "zb-too-old-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        fs::create_directories(m_Root / "served");
        fs::create_directories(m_Root / "config" / "Vantorio");
        m_OldModule = ReadFile(m_Module);
        ASSERT_FALSE(m_OldModule.empty());
        m_Keys.emplace(m_Root);
        m_Server.emplace((m_Root / "served").string());
        // The install's trust key, in the program folder of the test's own.
        test::update::InstallTrustKey(m_Program.Folder(), m_Keys->PublicKey());
        UseDownloadSite("/files");
    }
    // The site the frame's settings name for its downloads: a path of the download test server.
    void UseDownloadSite(const std::string& path) {
        std::ofstream(m_Root / "config" / "Vantorio" / "CorvaneRes.ini")
            << "[Frame]\nDownloadSite=" << m_Server->Url(path) << "\n";
    }
    void TearDown() override {
        m_Room.Stop();
        m_Server.reset();
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

    // The test room starts the frame of the program folder on the sample game; the local user sits.
    void Enter() {
        // The user data folder of the test's own (its settings name the download site).
        std::vector<std::string> environment;
        for (const std::string& variable : m_Session.Environment()) {
            if (variable.rfind("XDG_CONFIG_HOME=", 0) != 0) {
                environment.push_back(variable);
            }
        }
        environment.push_back("XDG_CONFIG_HOME=" + (m_Root / "config").string());
        m_Room.Enter(m_Program / "frame", environment);
        ASSERT_NE(m_Session.WaitViewable(Utf8(u8"井字棋"), 30000), 0u) << "the frame did not show";
    }
    // The server's question, answered yes with Enter.
    void AskAndAnswerYes() {
        m_Room.SendSub(255, 145);
        ASSERT_NE(m_Session.WaitViewable(Utf8(u8"错误"), 20000), 0u) << "no question";
        ASSERT_TRUE(m_Session.Xdotool({"key", "Return"}));
    }
    bool Requested(const std::string& path) const {
        for (const std::string& request : m_Server->Requests()) {
            if (request.rfind(path + " ", 0) == 0) {
                return true;
            }
        }
        return false;
    }

    test::xvfb::Session m_Session;
    // The frame and the game's folder of the test's own: the download lands there, not in the build.
    test::ProgramFolderCopy m_Program{{"Tictac"}, {"frame"}};
    const fs::path m_Module = m_Program / "Tictac" / "Tictac.so";
    fs::path m_Root;
    std::string m_OldModule;
    std::optional<test::download::ServiceKeys> m_Keys;
    std::optional<test::download::DownloadServer> m_Server;
    test::update::UpdateRoom m_Room;
};

TEST_F(FrameTooOldXvfbTest, YesFetchesTheModuleOnlyWhenSignedAndTheNextStartRunsIt) {
    // The newer module: the old one with bytes of its own after it (a library that still loads).
    const std::string fresh = m_OldModule + std::string("\0newer module", 13);
    std::ofstream(m_Root / "served" / "Tictac.dll", std::ios::binary) << fresh;
    const std::string update = "/files/mygames/download/GameClient/Tictac.dll";

    // Unsigned: fetched, refused, said; the frame ends with the old module in place.
    Enter();
    AskAndAnswerYes();
    ASSERT_NE(m_Session.WaitViewable(Utf8(u8"下载出错"), 60000), 0u) << "the failure was not said";
    ASSERT_TRUE(m_Session.Xdotool({"key", "Return"}));
    m_Room.WaitEnd(60000);
    EXPECT_TRUE(Requested(update));
    EXPECT_EQ(ReadFile(m_Module), m_OldModule);
    EXPECT_FALSE(fs::exists(m_Module.string() + ".dlg"));

    // Signed by the service: in place, the old one kept beside it, and the next start runs it.
    m_Keys->SignFor(m_Root / "served" / "Tictac.dll", "Tictac/Tictac.so");
    Enter();
    AskAndAnswerYes();
    m_Room.WaitEnd(60000);
    EXPECT_EQ(ReadFile(m_Module), fresh);
    EXPECT_EQ(ReadFile(m_Module.string() + ".bak"), m_OldModule);
    EXPECT_FALSE(fs::exists(m_Module.string() + ".dlg.sig"));
    Enter();
    EXPECT_TRUE(test::update::MapsFile(m_Room.FramePid(), m_Module))
        << "the frame did not load the updated module";
    m_Room.Leave();
}

// Enter in the download window, as a person presses it while the module still arrives slowly,
// leaves the download running: it ends with the module in place, not stopped.
TEST_F(FrameTooOldXvfbTest, EnterInTheDownloadWindowLeavesTheDownloadRunning) {
    const std::string fresh = m_OldModule + std::string("\0slowly newer", 13);
    std::ofstream(m_Root / "served" / "Tictac.dll", std::ios::binary) << fresh;
    // Signed for its place, as code must be to take the old module's place.
    m_Keys->SignFor(m_Root / "served" / "Tictac.dll", "Tictac/Tictac.so");
    UseDownloadSite("/slow");
    Enter();
    AskAndAnswerYes();
    const unsigned long window = m_Session.WaitViewable(Utf8(u8"自动下载"), 20000);
    ASSERT_NE(window, 0u) << "the download window did not show";
    ASSERT_TRUE(m_Session.Xdotool({"key", "Return"}));
    ::usleep(1500 * 1000);
    EXPECT_TRUE(m_Session.Viewable(window)) << "Enter ended the download window";
    m_Room.WaitEnd(90000);
    EXPECT_EQ(ReadFile(m_Module), fresh);
}

} // namespace
