// The program itself: one running lobby at a time, hidden until a log-on exists, and its start-up
// failure. One test, because every lobby of the user shares the single-instance mutex.

#include "lobby/app/MainFrame.h"
#include "platform/base/Gbk.h"
#include "platform/user/User.h"
#include "tests/support/TempFolders.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

class Lobby {
public:
    Lobby(const std::string& program, const std::string& output, std::vector<std::string> words = {}) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        words.insert(words.begin(), program);
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Lobby() {
        if (Running()) {
            ::kill(m_pid, SIGKILL);
            WaitForExit(5000);
        }
    }
    bool Running() {
        if (m_pid <= 0 || m_exited) {
            return false;
        }
        if (::waitpid(m_pid, &m_status, WNOHANG) == m_pid) {
            m_exited = true;
            return false;
        }
        return true;
    }
    pid_t Pid() const { return m_pid; }
    // The signal that ended the process, 0 when it exited or still runs.
    int EndSignal() const { return WIFSIGNALED(m_status) ? WTERMSIG(m_status) : 0; }
    bool WaitForExit(int ms) {
        for (int waited = 0; waited < ms; waited += 10) {
            if (!Running()) {
                return true;
            }
            ::usleep(10000);
        }
        return !Running();
    }

private:
    pid_t m_pid = -1;
    bool m_exited = false;
    int m_status = 0;
};

// The main window of a lobby of this test's sight, once it exists (at most 30 seconds: the
// sanitizer build starts slowly).
HWND WaitForMainWindow(Lobby& lobby) {
    for (int i = 0; i < 3000 && lobby.Running(); ++i) {
        if (HWND hwnd = FindWindow(MAIN_WINDOW_CLASS, nullptr)) {
            return hwnd;
        }
        ::usleep(10000);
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
        Lobby bare(folders.Linux("bare/zebulo"), output);
        EXPECT_TRUE(bare.WaitForExit(30000));
        EXPECT_NE(ReadFile(output).find(platform::GbkToUtf8("资源加载失败，请重新安装大厅！")),
                  std::string::npos)
            << ReadFile(output);
    }

    const std::string program = std::string(ZB_BIN_DIR) + "/zebulo";
    auto first = std::make_unique<Lobby>(program, output);
    HWND main = WaitForMainWindow(*first);
    ASSERT_NE(nullptr, main) << ReadFile(output);
    EXPECT_TRUE(first->Running());
    EXPECT_FALSE(IsWindowVisible(main)); // no log-on yet

    {
        Lobby second(program, output);
        EXPECT_TRUE(second.WaitForExit(30000));
    }
    EXPECT_TRUE(first->Running());
    EXPECT_FALSE(IsWindowVisible(main)); // a hidden lobby stays hidden

    ShowWindow(main, SW_SHOWNORMAL);
    EXPECT_TRUE(IsWindowVisible(main));
    {
        Lobby third(program, output);
        EXPECT_TRUE(third.WaitForExit(30000));
    }
    EXPECT_TRUE(first->Running());
    EXPECT_TRUE(IsWindowVisible(main));

    // A lobby that died leaves nothing behind that would stop the next one. This one runs from a
    // folder of its own, with a password on its command line, and crashes: the crash report
    // writes its report and dump into the program folder, and neither holds the password.
    first.reset();
    const std::string password = "Pw" + std::to_string(::getpid() % 100000);
    CopyProgram(folders.Linux("own"), "");
    first = std::make_unique<Lobby>(folders.Linux("own/zebulo"), output,
                                    std::vector<std::string>{"ATL", "77", Hex(password), "5", "7", "3"});
    EXPECT_NE(nullptr, WaitForMainWindow(*first)) << ReadFile(output);
    ASSERT_TRUE(first->Running());
    ASSERT_EQ(::kill(first->Pid(), SIGSEGV), 0);
    ASSERT_TRUE(first->WaitForExit(60000));
    EXPECT_EQ(SIGSEGV, first->EndSignal());
    const std::string report = ReadFile(folders.Linux("own/Corvane.txt"));
    const std::string dump = ReadFile(folders.Linux("own/Corvane.dmp"));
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
