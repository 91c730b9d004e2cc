#pragma once
// The lobby used as a person uses it: zebulo on a private X server with the X11 presenter, the
// test log-on server on loopback, xdotool typing and clicking, screenshots compared with a small
// tolerance. One lobby at a time (they share the single-instance mutex).

#include "platform/base/Gbk.h"
#include "tests/platform/display/XvfbSession.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Loopback.h"
#include "tests/support/ProgramFolderCopy.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace test::lobbyx {

namespace fs = std::filesystem;

// Where the account field, the log-on button and the cancel button lie in their windows.
constexpr int kAccountX = 150, kAccountY = 145;
constexpr int kLogonButtonX = 76, kLogonButtonY = 220;
constexpr int kCancelX = 270, kCancelY = 75;

// A window title as X holds it: UTF-8 (narrow literals here are GBK).
inline std::string Title(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class LobbyXFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_Session.Start()) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        ASSERT_NE(m_Session.X(), nullptr);
        fs::create_directories(m_Folders.Linux("run"));
        ::chmod(m_Folders.Linux("run").c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", m_Folders.Linux("run").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", m_Folders.Linux("config").c_str(), 1);
        ::setenv("PLATFORM_BROWSER_LAUNCHER", "/bin/true", 1);
        fs::create_directories(m_Folders.Linux("config/Vantorio"));
    }

    std::string ServiceOptionsPath() const { return m_Folders.Linux("config/Vantorio/CorvaneRes.ini"); }

    // Service options for a port where nobody listens, with one named server for 127.0.0.1.
    void WriteClosedPortOptions(int port) {
        std::ostringstream ini;
        ini << "[Service]\r\nLogonPort=" << port << "\r\n[CorvaneServerList]\r\n"
            << "本地服务器=127.0.0.1\r\n";
        std::ofstream(ServiceOptionsPath(), std::ios::binary) << ini.str();
    }

    std::unique_ptr<test::ChildProcess> StartServer(const std::vector<std::string>& extra, int& port) {
        std::vector<std::string> argv = {
            ZB_PYTHON,       std::string(ZB_SOURCE_DIR) + "/tools/logon_server/logon_server.py",
            "--port",        "0",
            "--log",         m_Folders.Linux("server.log"),
            "--service-ini", ServiceOptionsPath()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        auto server = std::make_unique<test::ChildProcess>(argv);
        const std::string first = server->NextLine();
        port = first.rfind("PORT ", 0) == 0 ? std::atoi(first.c_str() + 5) : 0;
        return server;
    }

    // The first visible window of that name, waiting up to the limit; "" when none came.
    std::string FindWindow(const std::string& name, long limitMs = 15000) {
        const long deadline = test::xvfb::NowMs() + limitMs;
        while (test::xvfb::NowMs() < deadline) {
            std::optional<test::xvfb::Lines> lines;
            const pid_t pid = m_Session.SpawnReading(
                {"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^" + name + "$"}, lines);
            const std::optional<std::string> found = lines->Rest(3000);
            m_Session.End(pid);
            if (found && !found->empty()) {
                return found->substr(0, found->find('\n'));
            }
            ::usleep(200 * 1000);
        }
        return "";
    }

    // Whether the server's log comes to hold the text within the limit.
    bool ServerSaw(const std::string& text, long limitMs = 10000) {
        const long deadline = test::xvfb::NowMs() + limitMs;
        do {
            if (ReadFile(m_Folders.Linux("server.log")).find(text) != std::string::npos) {
                return true;
            }
            ::usleep(100 * 1000);
        } while (test::xvfb::NowMs() < deadline);
        return false;
    }

    bool Gone(const std::string& name, long limitMs = 10000) {
        const long deadline = test::xvfb::NowMs() + limitMs;
        while (test::xvfb::NowMs() < deadline) {
            if (FindWindow(name, 1).empty()) {
                return true;
            }
            ::usleep(200 * 1000);
        }
        return false;
    }

    pid_t StartLobby() { return m_Session.SpawnReading({(m_Program / "zebulo").string()}, m_LobbyLines); }

    // A lobby started and its log-on window ("" when none). A lobby that ends at once found another
    // lobby of the user running (a test elsewhere); it is started again once that one is gone.
    std::string OpenLogonWindow(pid_t& lobby) {
        for (int attempt = 0; attempt < 6; ++attempt) {
            lobby = StartLobby();
            const std::string window = FindWindow(Title(u8"用户登录"), 10000);
            if (!window.empty()) {
                return window;
            }
            m_Session.End(lobby);
            ::sleep(5);
        }
        return "";
    }

    void TypeAndLogOn(const std::string& window, const std::string& account, const std::string& password) {
        // A click into the account field, as a person starts.
        EXPECT_TRUE(m_Session.Xdotool({"mousemove", "--window", window, std::to_string(kAccountX),
                                       std::to_string(kAccountY), "click", "1"}));
        EXPECT_TRUE(m_Session.Xdotool({"type", "--delay", "40", account}));
        EXPECT_TRUE(m_Session.Xdotool({"key", "Tab"}));
        EXPECT_TRUE(m_Session.Xdotool({"type", "--delay", "40", password}));
        EXPECT_TRUE(m_Session.Xdotool({"mousemove", "--window", window, std::to_string(kLogonButtonX),
                                       std::to_string(kLogonButtonY), "click", "1"}));
    }

    void Snapshot(const std::string& window, const std::string& png) {
        m_Session.Xdotool({"sleep", "0.5"});
        std::optional<test::xvfb::Lines> lines;
        const pid_t pid = m_Session.SpawnReading({"/usr/bin/import", "-window", window, png}, lines);
        lines->Rest(10000);
        m_Session.End(pid);
    }

    // The share of pixels that differ by more than a small fuzz; 1 when the pictures do not compare.
    double Difference(const std::string& a, const std::string& b) {
        const std::string script =
            "import sys\nfrom PIL import Image, ImageChops\n"
            "a=Image.open(sys.argv[1]).convert('RGB'); b=Image.open(sys.argv[2]).convert('RGB')\n"
            "if a.size!=b.size: print(1.0); sys.exit()\n"
            "d=ImageChops.difference(a,b).convert('L').point(lambda v: 255 if v>40 else 0)\n"
            "print(sum(1 for v in d.getdata() if v)/(a.size[0]*a.size[1]))\n";
        test::ChildProcess python({ZB_PYTHON, "-c", script, a, b});
        const std::string line = python.NextLine();
        return line.empty() ? 1.0 : std::atof(line.c_str());
    }

    test::xvfb::Session m_Session;
    test::TempFolders m_Folders;
    // The lobby runs from a program folder of its own: its registry and settings stay out of the build's.
    test::ProgramFolderCopy m_Program{{}, {"zebulo", "frame"}};
    std::optional<test::xvfb::Lines> m_LobbyLines;
};

} // namespace test::lobbyx
