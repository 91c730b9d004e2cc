// The program itself: one running lobby at a time, hidden until a log-on exists, and its start-up
// failure. One test, because every lobby of the user shares the single-instance mutex.

#include "lobby/app/MainFrame.h"
#include "platform/base/Gbk.h"
#include "platform/user/User.h"
#include "tests/platform/sys/TempFolders.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

class Lobby {
public:
    Lobby(const std::string& program, const std::string& output) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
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
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_exited = true;
            return false;
        }
        return true;
    }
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

TEST(ZebuloProcessTest, OneLobbyAtATimeHiddenUntilLogOnAndTheResourceFailure) {
    platform::test::TempFolders folders;
    // Lobbies of other runs are out of sight: a runtime folder of this test's own.
    fs::create_directories(folders.Linux("run"));
    ::chmod(folders.Linux("run").c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", folders.Linux("run").c_str(), 1);
    const std::string output = folders.Linux("output.txt");

    // A copy of the program in a folder without the logo and avatar resource component.
    fs::create_directories(folders.Linux("bare"));
    for (const auto& entry : fs::directory_iterator(ZB_BIN_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0 && name != "Tamsel.so") {
            fs::create_symlink(entry.path(), folders.Linux("bare/" + name));
        }
    }
    fs::copy_file(std::string(ZB_BIN_DIR) + "/zebulo", folders.Linux("bare/zebulo"));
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

    // A lobby that died leaves nothing behind that would stop the next one.
    first.reset();
    first = std::make_unique<Lobby>(program, output);
    EXPECT_NE(nullptr, WaitForMainWindow(*first)) << ReadFile(output);
    EXPECT_TRUE(first->Running());
}

} // namespace
