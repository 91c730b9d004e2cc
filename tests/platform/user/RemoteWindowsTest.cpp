#include "platform/user/RemoteWindows.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// A window of a second process (tests/platform/user/WindowPeer.cpp).
class Peer {
public:
    Peer(const std::string& className, const std::string& title) {
        int out[2];
        if (::pipe(out) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string program = std::string(ZB_BIN_DIR) + "/zb_window_peer";
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(className.c_str()),
                        const_cast<char*>(title.c_str()), nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // Its handle, or nothing within a bounded wait.
        std::string line;
        pollfd pfd{out[0], POLLIN, 0};
        while (line.find('\n') == std::string::npos && ::poll(&pfd, 1, 10'000) > 0) {
            char buffer[64];
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            line.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(out[0]);
        hwnd_ = DwordToHandle<HWND>(static_cast<DWORD>(std::strtoul(line.c_str(), nullptr, 10)));
    }
    ~Peer() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    HWND Hwnd() const { return hwnd_; }
    // Waits (bounded) for the peer to end; its exit status.
    int Wait() {
        for (int i = 0; i < 1000; ++i) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                waited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -2;
    }

private:
    pid_t pid_ = -1;
    HWND hwnd_ = nullptr;
    bool waited_ = false;
};

LRESULT Copy(HWND to, HWND from, ULONG_PTR dwData, const std::string& data) {
    COPYDATASTRUCT copy{dwData, static_cast<DWORD>(data.size()), const_cast<char*>(data.data())};
    return SendMessage(to, WM_COPYDATA, reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&copy));
}

TEST(RemoteWindowsTest, AnotherProcessesWindowIsFoundShownAndReceivesCopyData) {
    const std::string className = "ZbPeer" + std::to_string(::getpid());
    Peer peer(className, "对局窗口");
    ASSERT_NE(peer.Hwnd(), nullptr);
    EXPECT_FALSE(platform::user::RemoteWindows::EndpointFolder().empty());

    EXPECT_EQ(FindWindow(className.c_str(), nullptr), peer.Hwnd());
    EXPECT_EQ(FindWindow(nullptr, "对局窗口"), peer.Hwnd());
    EXPECT_EQ(FindWindow(className.c_str(), "another title"), nullptr);
    EXPECT_TRUE(IsWindow(peer.Hwnd()));
    EXPECT_FALSE(IsWindowVisible(peer.Hwnd()));
    EXPECT_FALSE(ShowWindow(peer.Hwnd(), SW_SHOW)); // it was hidden before
    EXPECT_TRUE(IsWindowVisible(peer.Hwnd()));
    EXPECT_TRUE(SetForegroundWindow(peer.Hwnd()));
    EXPECT_FALSE(IsWindow(DwordToHandle<HWND>(0x7FF00000))); // nobody's

    // The owner answers; the data arrives whole, with dwData and the sender.
    HWND mine = test::CreateTestWindow(WS_POPUP, 0, 0, 1, 1);
    std::string data = "\x01\x02\x03";
    EXPECT_EQ(Copy(peer.Hwnd(), mine, 7, data), 7 * 1'000'000 + 6 * 10 + 1);
    std::string big(200'000, '\x01');
    EXPECT_EQ(Copy(peer.Hwnd(), mine, 2, big), 2 * 1'000'000 + 200'000 * 10 + 1);
    // Other messages do not cross processes.
    EXPECT_EQ(SendMessage(peer.Hwnd(), WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(peer.Hwnd(), WM_USER, 0, 0));

    EXPECT_EQ(Copy(peer.Hwnd(), mine, 99, ""), 1); // the peer ends
    EXPECT_EQ(peer.Wait(), 0);
    EXPECT_FALSE(IsWindow(peer.Hwnd()));
    EXPECT_EQ(Copy(peer.Hwnd(), mine, 7, data), 0);
    DestroyWindow(mine);
}

TEST(RemoteWindowsTest, EndpointsAreOwnerOnly) {
    HWND mine = test::CreateTestWindow(WS_POPUP, 0, 0, 1, 1); // starts this process's endpoint
    const std::string folder = platform::user::RemoteWindows::EndpointFolder();
    ASSERT_FALSE(folder.empty());
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
    const std::string own = folder + "/" + std::to_string(::getpid()) + ".sock";
    ASSERT_EQ(::stat(own.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    DestroyWindow(mine);
}

} // namespace
