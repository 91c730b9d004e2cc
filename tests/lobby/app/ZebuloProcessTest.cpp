// The program itself: one running lobby at a time, hidden until a log-on exists, and its start-up
// failure. One test, because every lobby of the user shares the single-instance mutex.

#include "lobby/app/MainFrame.h"
#include "platform/base/Gbk.h"
#include "platform/user/User.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ProgramFolderCopy.h"
#include "tests/support/TempFolders.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every wait below ends at its event (a window shows, a lobby ends); the limit is a safety net for
// a lobby that hangs, far above what a sanitizer build on a loaded machine needs.
constexpr std::chrono::minutes kSafetyLimit{3};

// A lobby whose output and errors are appended to `output`.
std::unique_ptr<test::ChildProcess> StartLobby(const std::string& program, const std::string& output,
                                               std::vector<std::string> words = {}) {
    words.insert(words.begin(), program);
    auto lobby = std::make_unique<test::ChildProcess>();
    EXPECT_TRUE(lobby->StartLoggingTo(words, output)) << program;
    return lobby;
}

// Whether the lobby ended by itself.
bool Ends(test::ChildProcess& lobby) {
    return lobby.Wait(kSafetyLimit).has_value();
}

// The main window of a lobby of this test's sight once it exists; null when the lobby ended first.
HWND WaitForMainWindow(test::ChildProcess& lobby) {
    const auto deadline = std::chrono::steady_clock::now() + kSafetyLimit;
    while (lobby.Running() && std::chrono::steady_clock::now() < deadline) {
        if (HWND hwnd = FindWindow(MAIN_WINDOW_CLASS, nullptr)) {
            return hwnd;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return nullptr;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A copy of the program in a folder of its own, with every library of the build but `left_out`.
void CopyProgram(const std::string& folder, const std::string& leftOut) {
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(ZB_BIN_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0 && name != leftOut) {
            fs::create_symlink(entry.path(), folder + "/" + name);
        }
    }
    fs::copy_file(std::string(ZB_BIN_DIR) + "/zebulo", folder + "/zebulo");
}

// The hexadecimal form of a password on the game-ID command line.
std::string Hex(const std::string& text) {
    std::string hex;
    for (unsigned char c : text) {
        hex += "0123456789ABCDEF"[c >> 4];
        hex += "0123456789ABCDEF"[c & 15];
    }
    return hex;
}

TEST(ZebuloProcessTest, OneLobbyAtATimeHiddenUntilLogOnAndTheResourceFailure) {
    test::TempFolders folders;
    // Lobbies of other runs are out of sight: a runtime folder of this test's own.
    fs::create_directories(folders.Linux("run"));
    ::chmod(folders.Linux("run").c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", folders.Linux("run").c_str(), 1);
    const std::string output = folders.Linux("output.txt");

    // A copy of the program in a folder without the logo and avatar resource component.
    CopyProgram(folders.Linux("bare"), "Tamsel.so");
    {
        auto bare = StartLobby(folders.Linux("bare/zebulo"), output);
        EXPECT_TRUE(Ends(*bare));
        EXPECT_NE(ReadFile(output).find(platform::GbkToUtf8("资源加载失败，请重新安装大厅！")),
                  std::string::npos)
            << ReadFile(output);
    }

    // From a program folder of its own.
    const test::ProgramFolderCopy copy({}, {"zebulo"});
    const std::string program = (copy / "zebulo").string();
    auto first = StartLobby(program, output);
    HWND main = WaitForMainWindow(*first);
    ASSERT_NE(nullptr, main) << ReadFile(output);
    EXPECT_TRUE(first->Running());
    EXPECT_FALSE(IsWindowVisible(main)); // no log-on yet

    EXPECT_TRUE(Ends(*StartLobby(program, output)));
    EXPECT_TRUE(first->Running());
    EXPECT_FALSE(IsWindowVisible(main)); // a hidden lobby stays hidden

    ShowWindow(main, SW_SHOWNORMAL);
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_TRUE(Ends(*StartLobby(program, output)));
    EXPECT_TRUE(first->Running());
    EXPECT_TRUE(IsWindowVisible(main));

    // A lobby that died leaves nothing behind that would stop the next one. This one runs from a
    // folder of its own, with a password on its command line, and crashes: the crash report
    // writes its report and dump into the user data folder, never the program folder, and neither
    // holds the password.
    first->Kill();
    ASSERT_TRUE(Ends(*first)); // gone, with everything it held, before the next one starts
    const std::string password = "Pw" + std::to_string(::getpid() % 100000);
    CopyProgram(folders.Linux("own"), "");
    first = StartLobby(folders.Linux("own/zebulo"), output, {"ATL", "77", Hex(password), "5", "7", "3"});
    EXPECT_NE(nullptr, WaitForMainWindow(*first)) << ReadFile(output);
    ASSERT_TRUE(first->Running());
    ASSERT_EQ(::kill(first->Pid(), SIGSEGV), 0);
    EXPECT_EQ(first->Wait(kSafetyLimit), 128 + SIGSEGV); // ended by the signal, after the report
    const std::string report = ReadFile(folders.Linux("config/Vantorio/Corvane.txt"));
    const std::string dump = ReadFile(folders.Linux("config/Vantorio/Corvane.dmp"));
    for (const char* name : {"Corvane.txt", "Corvane.dmp"}) {
        EXPECT_FALSE(fs::exists(folders.Linux("own/") + name)) << name;
    }
    EXPECT_NE(report.find("Signal: " + std::to_string(SIGSEGV)), std::string::npos) << report;
    EXPECT_NE(report.find(folders.Linux("own/zebulo")), std::string::npos) << report;
    EXPECT_NE(dump.find("signal " + std::to_string(SIGSEGV)), std::string::npos) << dump;
    EXPECT_NE(dump.find("registers"), std::string::npos) << dump;
    for (const std::string& secret : {password, Hex(password)}) {
        EXPECT_EQ(report.find(secret), std::string::npos);
        EXPECT_EQ(dump.find(secret), std::string::npos);
    }
    EXPECT_EQ(ReadFile(output).find(password), std::string::npos);
}

} // namespace
