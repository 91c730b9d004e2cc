// The real frame, started by the test room from a program folder of its own, takes the server's
// downloads from the download test server on loopback: a module update (sub 144) lands where the
// loader looks only with the service's signature and the next start runs it; unsigned and tampered
// updates, and downloads named like the program folder's libraries and programs (sub 151), leave
// every file byte for byte as it was; the same orders from a player's chair are not the server's.
// The key it trusts is the install's, never one the user data folder's settings name.

#include "tests/components/Jarnic/DownloadServer.h"
#include "tests/frame/downloads/ServiceKeys.h"
#include "tests/frame/room/UpdateRoom.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

using test::update::ReadFile;

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Sub 151's record: [mode][url length][name length][url][name][run].
std::string DownloadRecord(const std::string& url, const std::string& name) {
    std::string record{'\0', static_cast<char>(url.size()), static_cast<char>(name.size())};
    return record + url + name + '\0';
}

class FrameUpdateRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zb-update-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        m_Program = m_Root / "program";
        fs::create_directories(m_Program);
        fs::create_directories(m_Root / "served");
        fs::create_directories(m_Root / "config" / "Vantorio");
        // The program folder: the frame itself (a link of its own, so that its folder is this one),
        // the game's folder copied, everything else of the build linked.
        const fs::path bin = ZB_BIN_DIR;
        for (const auto& entry : fs::directory_iterator(bin)) {
            const std::string name = entry.path().filename().string();
            if (name == "frame" || name == "Tictac" || name == "Tictac.so") {
                continue;
            }
            fs::create_symlink(entry.path(), m_Program / name);
        }
        std::error_code linked;
        fs::create_hard_link(bin / "frame", m_Program / "frame", linked);
        if (linked) {
            fs::copy_file(bin / "frame", m_Program / "frame");
        }
        fs::copy(bin / "Tictac", m_Program / "Tictac",
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        m_OldModule = ReadFile(m_Program / "Tictac" / "Tictac.so");
        ASSERT_FALSE(m_OldModule.empty());

        m_Keys.emplace(m_Root);
        m_Server.emplace((m_Root / "served").string());
        // The trust key comes with the install, in the program folder's Trust folder that no
        // download reaches. The user data folder's settings naming another key (here the other
        // signer's, whose signature is refused below) change nothing.
        test::update::InstallTrustKey(m_Program, m_Keys->PublicKey());
        const fs::path other = m_Root / "other-pub.pem";
        test::ChildProcess publicHalf({"/usr/bin/openssl", "pkey", "-in", (m_Root / "other.pem").string(),
                                       "-pubout", "-out", other.string()},
                                      test::ChildProcess::Output::Discarded);
        ASSERT_EQ(publicHalf.Wait(std::chrono::seconds(60)), 0);
        // The settings name paths as the system's code writes them.
        std::string planted = other.string();
        std::replace(planted.begin(), planted.end(), '/', '\\');
        std::ofstream(m_Root / "config" / "Vantorio" / "CorvaneRes.ini")
            << "[Frame]\nDownloadSite=" << m_Server->Url("/files") << "\nTrustKey=" << planted << "\n";
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string text = *variable;
            if (text.rfind("XDG_CONFIG_HOME=", 0) != 0 && text.rfind("PLATFORM_DISPLAY=", 0) != 0) {
                m_Environment.push_back(text);
            }
        }
        m_Environment.push_back("XDG_CONFIG_HOME=" + (m_Root / "config").string());
        m_Environment.push_back("PLATFORM_DISPLAY=headless");
    }
    void TearDown() override {
        m_Room.Stop();
        m_Server.reset();
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

    void Enter() { m_Room.Enter(m_Program / "frame", m_Environment); }
    void Leave() { m_Room.Leave(); }
    void Send(int command, const std::string& payload) { m_Room.Send(command, payload); }
    void SendSub(int chair, int sub, const std::string& data = {}) { m_Room.SendSub(chair, sub, data); }
    // Whether the server was asked for `path` within the time.
    bool Requested(const std::string& path, int limitMs = 20000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (std::chrono::steady_clock::now() < deadline) {
            for (const std::string& request : m_Server->Requests()) {
                if (request.rfind(path + " ", 0) == 0) {
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Once a download's signature was asked for, the frame decides within moments: the download
    // beside the target is gone either way.
    void WaitDecided(const std::string& signaturePath, const fs::path& target) {
        ASSERT_TRUE(Requested(signaturePath)) << signaturePath;
        const fs::path beside = target.string() + ".dlg";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (fs::exists(beside) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(fs::exists(beside));
    }
    void Serve(const std::string& name, const std::string& bytes) {
        WriteFile(m_Root / "served" / name, bytes);
    }
    void ClearRequests() { std::ofstream(m_Root / "requests.log", std::ios::trunc); }

    fs::path m_Root;
    fs::path m_Program;
    std::string m_OldModule;
    std::optional<test::download::ServiceKeys> m_Keys;
    std::optional<test::download::DownloadServer> m_Server;
    std::vector<std::string> m_Environment;
    test::update::UpdateRoom m_Room;
};

TEST_F(FrameUpdateRoadTest, OnlyASignedUpdateFromTheServerReplacesTheModuleAndTheNextStartRunsIt) {
    const fs::path module = m_Program / "Tictac" / "Tictac.so";
    // The new module: the old one with bytes of its own after it (a library that still loads).
    const std::string fresh = m_OldModule + std::string("\0newer module", 13);
    const std::string update = "/files/mygames/download/GameClient/Tictac.dll";
    Enter();

    // A player's chair sending the order: nothing is fetched.
    SendSub(0, 144);
    SendSub(1, 151, DownloadRecord(m_Server->Url("/files/Tictac.dll"), "Korrin.so"));
    Send(1, std::string("\3\0me", 4) + std::string(30, '\0')); // the frame answers after both
    ASSERT_TRUE(m_Room.WaitLine("data 86", nullptr, 10000));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(m_Server->Requests().empty());

    // Unsigned, then signed by somebody else, then with the signature of other bytes: refused.
    Serve("Tictac.dll", fresh);
    SendSub(255, 144);
    WaitDecided(update + ".sig", module);
    EXPECT_EQ(ReadFile(module), m_OldModule);
    Serve("other.bin", "other bytes");
    for (const char* key : {"other.pem", "key.pem"}) {
        ClearRequests();
        if (std::string(key) == "other.pem") {
            m_Keys->SignFor(m_Root / "served" / "Tictac.dll", "Tictac/Tictac.so", 1, key);
        } else {
            m_Keys->SignFor(m_Root / "served" / "other.bin", "Tictac/Tictac.so", 1, key);
            fs::rename(m_Root / "served" / "other.bin.sig", m_Root / "served" / "Tictac.dll.sig");
        }
        SendSub(255, 144);
        WaitDecided(update + ".sig", module);
        EXPECT_EQ(ReadFile(module), m_OldModule) << key;
    }

    // Named like the program folder's libraries and its programs, unsigned bytes change nothing.
    Serve("planted", "\x7f"
                     "ELF planted");
    for (const char* name : {"Korrin.so", "libplatform_user.so", "frame", "Fetchet.dll"}) {
        SCOPED_TRACE(name);
        const fs::path target = m_Program / name;
        const std::string before = fs::exists(target) ? ReadFile(target) : std::string();
        ClearRequests();
        SendSub(255, 151, DownloadRecord(m_Server->Url("/files/planted"), name));
        if (fs::is_symlink(target)) {
            // A link in the target's place is refused before anything is fetched.
            EXPECT_FALSE(Requested("/files/planted", 1000));
        } else {
            WaitDecided("/files/planted.sig", m_Program / "Tictac" / name);
        }
        EXPECT_EQ(fs::exists(target) ? ReadFile(target) : std::string(), before);
        EXPECT_FALSE(fs::exists(m_Program / "Tictac" / name));
    }
    EXPECT_EQ(ReadFile(fs::path(ZB_BIN_DIR) / "frame"), ReadFile(m_Program / "frame"));

    // Signed by the service: the update is in place, the old module kept beside it.
    ClearRequests();
    m_Keys->SignFor(m_Root / "served" / "Tictac.dll", "Tictac/Tictac.so");
    SendSub(255, 144);
    WaitDecided(update + ".sig", module);
    EXPECT_EQ(ReadFile(module), fresh);
    EXPECT_EQ(ReadFile(module.string() + ".bak"), m_OldModule);
    EXPECT_FALSE(fs::exists(module.string() + ".dlg.sig"));
    Leave();

    // The next start loads the new file: the frame maps the module of that file's inode.
    Enter();
    EXPECT_TRUE(test::update::MapsFile(m_Room.FramePid(), module))
        << "the frame did not load the updated module";
    Leave();
}

} // namespace
