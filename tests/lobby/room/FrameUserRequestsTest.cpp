// The frame's requests for a user's card and for a friend request, through a room's channel: the
// room of a test lobby starts a stand-in frame (FrameRequestPeer.cpp) in the frame program's place,
// which sends the requests with one of its own windows as the frame's main window. The card shows for
// that user, centred on the window; the friend request opens for him over it, its OK reaches the
// instant-messaging module and the frame's window gets the foreground back; a window that is not the
// frame's is not used; a request for a user the room does not hold, or shorter than its six bytes, is
// dropped. (The real frame's own requests are sent by a person's clicks: FrameUserCardXTest.) The
// instant-messaging module hears of the room entered and left.

#include "platform/base/Gbk.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Profile.h"
#include "tests/lobby/room/TestRoomServer.h"
#include "tests/platform/ipc/IpcHex.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolders.h"
#include "tests/support/TestWindow.h"
#include "tests/support/YixModuleNotes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr WORD kUser30002 = 2; // the test room's user 30002 has index 2
constexpr BYTE kShowUserInfo = 94;
constexpr BYTE kAddFriend = 98;
constexpr BYTE kKeepAlive = 100;

using test::ipc::Hex;

// The frame's six-byte record: its main window, then the user's index.
std::vector<BYTE> Request(HWND frameWindow, WORD userIndex) {
    const DWORD handle = HandleToDword(frameWindow);
    std::vector<BYTE> record(6);
    std::memcpy(record.data(), &handle, 4);
    std::memcpy(record.data() + 4, &userIndex, 2);
    return record;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

class FrameUserRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program folder: the stand-in as the frame program, and the messaging module.
        const std::string program = m_Folders.Linux("program");
        std::filesystem::create_symlink(std::string(ZB_BIN_DIR) + "/frame_request_peer", program + "/frame");
        std::filesystem::create_symlink(std::string(ZB_BIN_DIR) + "/YixModule.so", program + "/YixModule.so");
        // The stand-in's orders come through a pipe; opened for reading and writing here, the pipe
        // never blocks this side.
        const std::string orders = m_Folders.Linux("orders");
        ASSERT_EQ(::mkfifo(orders.c_str(), 0600), 0);
        m_nOrders = ::open(orders.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(m_nOrders, 0);
        ::setenv("FRAME_PEER_ORDERS", orders.c_str(), 1);

        m_Server = std::make_unique<test::room::CTestRoomServer>(
            std::vector<std::string>{"--users", "4", "--tables", "8"});
        ASSERT_NE(m_Server->Port(), 0);
        std::filesystem::create_directories(m_Folders.Linux("data"));
        ASSERT_TRUE(
            m_Lobby.Start({std::string(ZB_BIN_DIR) + "/room_test_lobby", program, m_Folders.Linux("data"),
                           std::to_string(m_Server->Port()), "20001", "im"}));
        // In the room, with the messaging module running (reported in either order).
        bool inRoom = false, messaging = false;
        std::string line;
        while (!(inRoom && messaging) && m_Lobby.WaitLine("", &line, 30000)) {
            inRoom = inRoom || line == "state 6";
            messaging = messaging || line == "im";
        }
        ASSERT_TRUE(inRoom && messaging) << "in the room " << inRoom << ", messaging " << messaging;
        m_Lobby.WriteLine("sit 2 0");
        ASSERT_TRUE(m_Lobby.WaitLine("frame ", nullptr, 30000)) << "the stand-in frame connected";
    }
    void TearDown() override {
        m_Lobby.WriteLine("quit");
        m_Lobby.Wait(std::chrono::seconds(10));
        ::unsetenv("FRAME_PEER_ORDERS");
        if (m_nOrders >= 0) {
            ::close(m_nOrders);
        }
    }

    // Sends one command as the frame and waits until the room has read it: the keep-alive sent after
    // it comes back (reported on the lobby's output) once the room has taken everything before it.
    void FromFrame(BYTE command, const std::vector<BYTE>& data) {
        const std::string marker = Hex(std::vector<BYTE>{static_cast<BYTE>(++m_nMarker)});
        Order("send " + std::to_string(command) + " " + Hex(data) + "\nsend " + std::to_string(kKeepAlive) +
              " " + marker + "\n");
        ASSERT_TRUE(Wait("data " + std::to_string(kKeepAlive) + " " + marker, nullptr));
    }
    // A visible top-level window of the stand-in frame, there; null when it did not report one.
    HWND FrameWindow(int x, int y, int width, int height) {
        Order("window " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
              std::to_string(height) + "\n");
        std::string line;
        const std::vector<std::string> words =
            Wait("window ", &line) ? Words(line) : std::vector<std::string>();
        return words.size() == 2 ? DwordToHandle<HWND>(static_cast<DWORD>(std::stoul(words[1]))) : nullptr;
    }
    // The stand-in frame's foreground window, as its own process has it.
    HWND FramesForeground() {
        Order("foreground\n");
        std::string line;
        const std::vector<std::string> words =
            Wait("foreground ", &line) ? Words(line) : std::vector<std::string>();
        return words.size() == 2 ? DwordToHandle<HWND>(static_cast<DWORD>(std::stoul(words[1]))) : nullptr;
    }
    void Order(const std::string& lines) {
        ASSERT_EQ(::write(m_nOrders, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    }
    std::vector<std::string> Ask(const std::string& order, const std::string& prefix) {
        m_Lobby.WriteLine(order);
        std::string line;
        EXPECT_TRUE(Wait(prefix, &line)) << order;
        return Words(line);
    }
    // A line of the lobby (and of the stand-in frame, which writes to the lobby's output), while this
    // thread's windows answer.
    bool Wait(const std::string& prefix, std::string* line) {
        return test::PumpUntil([&] { return m_Lobby.WaitLine(prefix, line, 20); }, 10000);
    }
    std::string Seen(const char* key) { return m_Notes.Seen(key); }

    test::TempFolders m_Folders;
    test::YixModuleNotes m_Notes{m_Folders.Linux("yix-notes.ini")}; // before the lobby starts
    std::unique_ptr<test::room::CTestRoomServer> m_Server;
    test::ChildProcess m_Lobby;
    int m_nOrders = -1;
    int m_nMarker = 0;
};

TEST_F(FrameUserRequestsTest, TheCardAndTheFriendRequestOpenOverTheFramesWindowAndBadRecordsAreDropped) {
    const HWND first = FrameWindow(0, 0, 800, 600);
    const HWND second = FrameWindow(300, 150, 800, 600);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // A user the room does not hold, and records cut short: nothing opens.
    std::vector<BYTE> cut = Request(first, kUser30002);
    cut.pop_back();
    for (BYTE command : {kShowUserInfo, kAddFriend}) {
        FromFrame(command, Request(first, 999));
        FromFrame(command, cut);
        FromFrame(command, {});
    }
    EXPECT_EQ(Ask("card", "card ").at(1), "0");
    EXPECT_EQ(Ask("friend", "friend ").at(1), "0");

    // His card, centred on the frame's window wherever that lies.
    FromFrame(kShowUserInfo, Request(first, kUser30002));
    const std::vector<std::string> overFirst = Ask("card", "card ");
    ASSERT_EQ(overFirst.size(), 6u);
    EXPECT_EQ(overFirst[1], "1");
    EXPECT_EQ(overFirst[2], "30002");
    FromFrame(kShowUserInfo, Request(second, kUser30002));
    const std::vector<std::string> overSecond = Ask("card", "card ");
    ASSERT_EQ(overSecond.size(), 6u);
    EXPECT_EQ(std::stoi(overSecond[3]) - std::stoi(overFirst[3]), 300);
    EXPECT_EQ(std::stoi(overSecond[4]) - std::stoi(overFirst[4]), 150);

    // A window that is not the frame's, here one of this process where the frame's second lies: the
    // card opens as it does with no window, not over it.
    FromFrame(kShowUserInfo, Request(nullptr, kUser30002));
    const std::vector<std::string> withoutWindow = Ask("card", "card ");
    ASSERT_EQ(withoutWindow.size(), 6u);
    ASSERT_NE(withoutWindow[3] + " " + withoutWindow[4], overSecond[3] + " " + overSecond[4])
        << "no window and that place would not tell apart";
    HWND notTheFrames = test::CreateTestWindow(WS_POPUP | WS_VISIBLE, 300, 150, 800, 600);
    FromFrame(kShowUserInfo, Request(first, kUser30002)); // away from where it opens without one
    FromFrame(kShowUserInfo, Request(notTheFrames, kUser30002));
    const std::vector<std::string> overNotTheFrames = Ask("card", "card ");
    ASSERT_EQ(overNotTheFrames.size(), 6u);
    EXPECT_EQ(overNotTheFrames[1], "1");
    EXPECT_EQ(overNotTheFrames[2], "30002");
    EXPECT_EQ(overNotTheFrames[3] + " " + overNotTheFrames[4], withoutWindow[3] + " " + withoutWindow[4]);
    DestroyWindow(notTheFrames);

    // The friend request for him, centred on the window; its OK sends the request with the note.
    FromFrame(kAddFriend, Request(first, kUser30002));
    const std::vector<std::string> request = Ask("friend", "friend ");
    ASSERT_EQ(request.size(), 7u);
    EXPECT_EQ(request[1], "1");
    EXPECT_EQ(request[2], "30002");
    EXPECT_NEAR((std::stoi(request[3]) + std::stoi(request[5])) / 2, 400, 1);
    EXPECT_NEAR((std::stoi(request[4]) + std::stoi(request[6])) / 2, 300, 1);
    EXPECT_NE(FramesForeground(), first) << "the frame's other window was in front";
    m_Lobby.WriteLine("friendok 一起下棋");
    EXPECT_TRUE(test::PumpUntil([&] { return !Seen("AddFriend").empty(); }, 10000));
    EXPECT_EQ(Seen("AddFriend"), "30002,一起下棋");
    EXPECT_EQ(Ask("friend", "friend ").at(1), "0") << "closed by its OK";
    EXPECT_EQ(FramesForeground(), first) << "the frame's window has the foreground back";
}

// The instant-messaging module hears of the room: entered when it connects, its own user read again
// with his club when the room is ready, left when it closes.
TEST_F(FrameUserRequestsTest, TheMessagingModuleHearsOfTheRoomEnteredReadyAndLeft) {
    EXPECT_EQ(Seen("RoomEntered"), "Tictac,11,Loopback,301");
    EXPECT_EQ(Seen("Refresh"), "20001");
    EXPECT_EQ(Seen("ClubID"), "0");
    EXPECT_EQ(Seen("RoomLeft"), "");
    m_Lobby.WriteLine("close");
    ASSERT_TRUE(Wait("closed", nullptr));
    EXPECT_TRUE(test::PumpUntil([&] { return Seen("RoomLeft") == "Tictac,11,Loopback,301"; }, 5000));
}

} // namespace
