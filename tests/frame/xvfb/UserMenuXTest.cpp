// The real frame under Xvfb at a scripted test room, used with the mouse and the keyboard: the
// sample game's variant with its own panel opens the frame's user menu on a right click, and its
// network check goes to the room and back; the title bar's leave-message button opens the window,
// a phrase and the gold payment are chosen, OK sends command 120, and the room's board comes back
// into the title bar; the same through a real lobby's room and the test room server.

#include "tests/frame/xvfb/TestRoomFrame.h"
#include "tests/lobby/room/TestRoomServer.h"
#include "tests/platform/display/XvfbSession.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ProgramFolderCopy.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

// Xlib after gtest: its macros (None, Bool) would break gtest's templates.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// The screenshots use Xlib too.
#include "tests/frame/xvfb/ScreenShot.h"

#include <poll.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::string kBin = ZB_BIN_DIR;
using test::xvfb::Utf8;

class UserMenuXvfbTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_Session.Start()) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        ASSERT_NE(m_Session.X(), nullptr);
        Display* x = m_Session.X();
        m_W = DisplayWidth(x, DefaultScreen(x));
        m_H = DisplayHeight(x, DefaultScreen(x));
    }

    void Enter(const std::string& module) {
        m_Frame.Enter(m_Session, module);
        poll(nullptr, 0, 1000);
    }
    void Send(int command, const std::string& payload) { m_Frame.Send(command, payload); }
    std::string Sent(int command, int limitMs = 10000) { return m_Frame.Sent(command, limitMs); }
    void Xdo(std::vector<std::string> args) { ASSERT_TRUE(m_Session.Xdotool(std::move(args))); }

    XImage* Screen(const std::string& pngName) {
        poll(nullptr, 0, 500);
        return test::xvfb::GrabScreen(m_Session.X(), pngName);
    }

    // The phrase file of the frames started from here (their user data folder): more phrases
    // than the list shows, so that it scrolls.
    void WritePhrases() {
        const std::filesystem::path phrases =
            m_Folders.Linux("config/Vantorio") + "/" + reinterpret_cast<const char*>(u8"留言板.ini");
        std::filesystem::create_directories(phrases.parent_path());
        std::ofstream file(phrases, std::ios::binary);
        file << "[config]\r\n1=\xd7\xa3\xb4\xf3\xbc\xd2\xba\xc3\xd4\xcb\r\n"
             << "2=\xbf\xec\xb5\xe3\xb0\xc9\r\n";
        for (int key = 3; key <= 12; ++key) {
            file << key << "=p" << key << "\r\n";
        }
    }
    // The pixels of the skinned bar's track beside the list, a column down its middle.
    std::vector<unsigned> Track(const std::vector<int>& window) {
        return m_Session.Pixels(window[0] + 2 + 360, window[1] + 19 + 128, 1, 76);
    }
    // Clicks the leave-message button of the frame whose right edge is at `right`, scrolls the
    // list down and back with the skinned bar's arrows, picks the second phrase and the gold
    // payment, and presses OK.
    void LeaveMessage(int right) {
        Xdo({"mousemove", std::to_string(right - 315), "12", "click", "1"});
        const unsigned long dialog = m_Session.WaitViewable(Utf8(u8"留言板操作界面"), 15000);
        ASSERT_NE(dialog, 0u) << "the leave-message window did not show";
        poll(nullptr, 0, 800);
        // Inside the window, below its 19-pixel caption: the second phrase, the gold mark, then OK.
        const std::string id = std::to_string(dialog);
        const auto click = [&](int x, int y) {
            Xdo({"mousemove", "--window", id, std::to_string(x + 2), std::to_string(y + 19), "click", "1"});
            poll(nullptr, 0, 400);
        };
        // The bar stands at the list's right edge: its down arrow moves the thumb, its up arrow
        // brings it back.
        // The track is compared with the pointer away from the bar (no part of it lit).
        const std::vector<int> window = m_Session.ScreenRect(dialog);
        ASSERT_EQ(window.size(), 4u);
        const auto track = [&] {
            Xdo({"mousemove", "--window", id, "60", "260"});
            poll(nullptr, 0, 400);
            return Track(window);
        };
        const std::vector<unsigned> top = track();
        click(360, 212);
        EXPECT_NE(track(), top) << "the down arrow scrolled the list";
        click(360, 120);
        EXPECT_EQ(track(), top) << "the up arrow scrolled it back";
        click(100, 142);
        click(231, 73);
        XImage* shown = Screen("zb-frame-leave-message.png");
        ASSERT_NE(shown, nullptr);
        XDestroyImage(shown);
        click(336, 235);
    }
    // Whether the title bar of the frame at (left, top) shows the board's pale strip before long.
    bool BoardShows(int left, int top, const std::string& png) {
        const auto bluish = [](unsigned long pixel) { return (pixel & 0xFF) > ((pixel >> 16) & 0xFF) + 40; };
        for (int tries = 0; tries < 40; ++tries) {
            XImage* title = Screen(png);
            if (title == nullptr) {
                return false;
            }
            const bool strip = !bluish(XGetPixel(title, left + 340, top + 3)) &&
                               bluish(XGetPixel(title, left + 600, top + 3));
            XDestroyImage(title);
            if (strip) {
                return true;
            }
        }
        return false;
    }

    // Opens the menu of the strip's first row (the local user) and picks its first enabled item,
    // the network check; on a loaded machine the menu may come late, so a person tries again
    // until the room sees the check (its hex payload), at most five times.
    std::string CheckOwnNetwork() {
        // With the props client beside the frame the menu opens with the props item.
        const bool props = std::filesystem::exists(kBin + "/Zallit.so");
        for (int tries = 0; tries < 5; ++tries) {
            Xdo({"mousemove", std::to_string(m_W - 80), "37", "click", "3"});
            poll(nullptr, 0, 1500);
            Xdo(props ? std::vector<std::string>{"key", "Down", "Down", "Return"}
                      : std::vector<std::string>{"key", "Down", "Return"});
            if (std::string sent = Sent(33, 4000); !sent.empty()) {
                return sent;
            }
            Xdo({"key", "Escape"});
        }
        return "";
    }

    test::TempFolders m_Folders;
    test::xvfb::Session m_Session;
    test::xvfb::TestRoomFrame m_Frame;
    int m_W = 0;
    int m_H = 0;
};

TEST_F(UserMenuXvfbTest, AGamesOwnPanelOpensTheFramesUserMenuWhoseNetworkCheckRoundTrips) {
    Enter("TictacOwn");
    EXPECT_EQ(CheckOwnNetwork(), "0300") << "the check of the local user went out";
    // While it runs the item is greyed: the same keys choose nothing that goes to the room.
    Xdo({"mousemove", std::to_string(m_W - 80), "37", "click", "3"});
    poll(nullptr, 0, 800);
    XImage* menu = Screen("zb-frame-user-menu.png");
    ASSERT_NE(menu, nullptr);
    XDestroyImage(menu);
    Xdo({"key", "Escape"});
    poll(nullptr, 0, 300);
    // The room's answer (user 3, 37 ms) ends the check; the next one goes out again.
    Send(34, std::string{'\x03', '\0', '\x25', '\0', '\0', '\0'});
    poll(nullptr, 0, 500);
    EXPECT_EQ(CheckOwnNetwork(), "0300") << "a second check after the answer";
}

TEST_F(UserMenuXvfbTest, TheLeaveMessageButtonSendsTheChoiceAndTheBoardShows) {
    WritePhrases();
    Enter("Tictac");
    LeaveMessage(m_W);
    const std::string record = Sent(120);
    ASSERT_EQ(record.size(), 226u) << "the 113-byte record";
    EXPECT_EQ(record.substr(0, 8), "00010000") << "gold payment (1), table 0";
    EXPECT_EQ(record.substr(80, 2), "01") << "the second phrase";

    // The room's board for the table: the poster at 8, the phrase at 41, ten minutes at 105.
    std::string board(113, '\0');
    board.replace(8, 2, "\xce\xd2");
    board.replace(41, 6, "\xbf\xec\xb5\xe3\xb0\xc9");
    board[105] = static_cast<char>(600 & 0xFF);
    board[106] = static_cast<char>(600 >> 8);
    Send(121, board);
    EXPECT_TRUE(BoardShows(0, 0, "zb-frame-leave-message-board.png")) << "the board's strip in the title bar";
}

TEST_F(UserMenuXvfbTest, TheTestRoomServerAnswersALeftMessageWithTheTablesBoard) {
    WritePhrases();
    test::room::CTestRoomServer server({"--users", "2", "--tables", "4"});
    ASSERT_NE(server.Port(), 0);
    const std::string data = m_Folders.Linux("data");
    std::filesystem::create_directories(data);
    // The lobby starts its frame from a program folder of the test's own.
    const test::ProgramFolderCopy program({"Tictac"}, {"frame"});
    std::optional<test::xvfb::Lines> lobby;
    ASSERT_GT(m_Session.SpawnReading({kBin + "/room_test_lobby", program.Folder().string(), data,
                                      std::to_string(server.Port()), "20001", "x11"},
                                     lobby),
              0);
    ASSERT_TRUE(lobby->Next("state 6", 30000)) << "the lobby in the room";
    lobby->Program().WriteLine("sit 0 0");
    ASSERT_TRUE(lobby->Next("frame ", 30000)) << "a frame for the chair";
    // The frame's window: its title begins with the game's name.
    std::optional<test::xvfb::Lines> search;
    unsigned long frame = 0;
    for (long deadline = test::xvfb::NowMs() + 30000; frame == 0 && test::xvfb::NowMs() < deadline;) {
        const pid_t pid = m_Session.SpawnReading(
            {"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^" + Utf8(u8"井字棋")}, search);
        ASSERT_GT(pid, 0);
        if (const auto line = search->Next("", 3000)) {
            frame = std::stoul(*line);
        } else {
            poll(nullptr, 0, 300);
        }
        m_Session.End(pid);
    }
    ASSERT_NE(frame, 0u) << "the frame did not show";
    Xdo({"windowraise", std::to_string(frame)});
    poll(nullptr, 0, 2000);
    const std::vector<int> rect = m_Session.ScreenRect(frame);
    ASSERT_EQ(rect.size(), 4u);
    LeaveMessage(rect[2]);
    std::string post;
    for (long deadline = test::xvfb::NowMs() + 15000; test::xvfb::NowMs() < deadline && post.empty();) {
        if (server.Received("152/93", &post) == 0) {
            poll(nullptr, 0, 200);
        }
    }
    ASSERT_EQ(post.size(), 226u) << "the room posted the 113-byte record";
    EXPECT_EQ(post.substr(0, 4), "0101") << "posted (1) with the gold payment (1)";
    EXPECT_EQ(post.substr(80, 2), "01") << "the second phrase";
    EXPECT_TRUE(BoardShows(rect[0], rect[1], "zb-frame-leave-message-room.png"))
        << "the board the room server sent shows in the title bar";
}

} // namespace
