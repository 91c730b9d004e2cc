#include "platform/user/RemoteWindows.h"
#include "platform/base/CurrentThread.h"
#include "platform/user/RemoteRecords.h"
#include "platform/user/WindowApi.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A window of a second process (tests/platform/user/WindowPeer.cpp).
class Peer {
public:
    Peer(const std::string& className, const std::string& title)
        : m_Process({std::string(ZB_BIN_DIR) + "/zb_window_peer", className, title}) {
        // Its handle, or nothing within a bounded wait.
        m_hWnd = NextHandle();
        m_hChild = NextHandle();
    }
    HWND Hwnd() const { return m_hWnd; }
    HWND Child() const { return m_hChild; }
    DWORD ProcessId() const { return static_cast<DWORD>(m_Process.Pid()); }
    // Waits (bounded) for the peer to end; its exit status, -2 when it did not end.
    int Wait() { return m_Process.Wait(std::chrono::seconds(10)).value_or(-2); }

private:
    // A handle the peer prints, or nothing within a bounded wait.
    HWND NextHandle() {
        const std::string line = m_Process.NextLine(10'000);
        return DwordToHandle<HWND>(static_cast<DWORD>(std::strtoul(line.c_str(), nullptr, 10)));
    }

    test::ChildProcess m_Process;
    HWND m_hWnd = nullptr;
    HWND m_hChild = nullptr;
};

LRESULT Copy(HWND to, HWND from, ULONG_PTR dwData, const std::string& data) {
    COPYDATASTRUCT copy{dwData, static_cast<DWORD>(data.size()), const_cast<char*>(data.data())};
    return SendMessage(to, WM_COPYDATA, reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&copy));
}

TEST(RemoteWindowsTest, AnotherProcessesWindowIsFoundShownAndReceivesCopyData) {
    const std::string className = "ZbPeer" + std::to_string(::getpid());
    Peer peer(className, "对局窗口");
    ASSERT_NE(peer.Hwnd(), nullptr);
    ASSERT_NE(peer.Child(), nullptr);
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

    // Its windows, the child too, name the peer's process; its main thread, whose id is the
    // process's, stands for their thread. A handle nobody owns names nothing.
    for (const HWND window : {peer.Hwnd(), peer.Child()}) {
        DWORD process = 0;
        EXPECT_EQ(GetWindowThreadProcessId(window, &process), peer.ProcessId());
        EXPECT_EQ(process, peer.ProcessId());
    }
    EXPECT_NE(peer.ProcessId(), GetCurrentProcessId());
    DWORD nobodys = 12345;
    EXPECT_EQ(GetWindowThreadProcessId(DwordToHandle<HWND>(0x7FF00000), &nobodys), 0u);
    EXPECT_EQ(nobodys, 12345u) << "left as it was";

    // Its place, as its owner has it: a window of this process centres on it.
    RECT rect{};
    ASSERT_TRUE(GetWindowRect(peer.Hwnd(), &rect));
    EXPECT_EQ(std::vector<LONG>({rect.left, rect.top, rect.right, rect.bottom}),
              std::vector<LONG>({0, 0, 50, 50}));
    HWND centred = test::CreateTestWindow(WS_POPUP, 300, 300, 20, 10);
    ASSERT_TRUE(CenterWindow(centred, peer.Hwnd()));
    ASSERT_TRUE(GetWindowRect(centred, &rect));
    EXPECT_EQ(rect.left, 15);
    EXPECT_EQ(rect.top, 20);
    DestroyWindow(centred);
    const std::int64_t packed = platform::user::PackRemoteRect(-1200, -5, 32767, -32768);
    EXPECT_EQ(std::vector<int>(
                  {platform::user::RemoteRectPart(packed, 0), platform::user::RemoteRectPart(packed, 1),
                   platform::user::RemoteRectPart(packed, 2), platform::user::RemoteRectPart(packed, 3)}),
              std::vector<int>({-1200, -5, 32767, -32768}));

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
    EXPECT_FALSE(GetWindowRect(peer.Hwnd(), &rect));
    EXPECT_EQ(GetWindowThreadProcessId(peer.Hwnd(), nullptr), 0u) << "a window that is gone";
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
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    DestroyWindow(mine);
}

} // namespace
