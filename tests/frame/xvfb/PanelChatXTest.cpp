// Two players' frames at one table of the test room, under Xvfb with the X11 presenter: a line
// typed into one frame's chat input and sent with Enter shows, escaped, in the other frame's chat;
// both players' avatars show on the sample game's seats in both frames.

#include "tests/lobby/room/TestRoomServer.h"
#include "tests/platform/display/XvfbSession.h"
#include "tests/support/ProgramFolderCopy.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>
// After gtest: the X11 headers define None.
#include "tests/frame/xvfb/FrameWindows.h"

#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <vector>

namespace {

using test::xvfb::FrameWindows;

class PanelChatXvfbTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_Session.Start()) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        ASSERT_NE(m_Session.X(), nullptr);
        m_Server = std::make_unique<test::room::CTestRoomServer>(
            std::vector<std::string>{"--users", "4", "--tables", "8"});
        ASSERT_NE(m_Server->Port(), 0);
    }
    test::xvfb::Lines& Enter(int slot) {
        const std::string data = m_Folders.Linux("data" + std::to_string(slot));
        std::filesystem::create_directories(data);
        m_Session.SpawnReading({(m_Program / "room_test_lobby").string(), m_Program.Folder().string(), data,
                                std::to_string(m_Server->Port()), std::to_string(20001 + slot), "x11"},
                               m_Lobbies[slot]);
        EXPECT_TRUE(m_Lobbies[slot]->Next("state 6", 30000)) << "lobby " << slot << " in the room";
        return *m_Lobbies[slot];
    }
    void Sit(test::xvfb::Lines& lobby, int chair) {
        lobby.Program().WriteLine("sit 0 " + std::to_string(chair));
        EXPECT_TRUE(lobby.Next("frame ", 30000)) << "a frame for chair " << chair;
    }
    // Clicks at a point given from the window's bottom-right corner.
    void ClickFromCorner(Window window, int dx, int dy) {
        const std::vector<int> rect = m_Session.ScreenRect(window);
        m_Session.Xdotool(
            {"mousemove", std::to_string(rect[2] - dx), std::to_string(rect[3] - dy), "click", "1"});
    }
    // Whether the face colour of the default avatars shows in the rectangle of the screen.
    bool FaceShows(int left, int top, int width, int height) {
        for (unsigned pixel : m_Session.Pixels(left, top, width, height)) {
            if (pixel == 0xFADEC4) {
                return true;
            }
        }
        return false;
    }
    std::vector<Window> BothFrames() {
        std::vector<Window> frames;
        const long deadline = test::xvfb::NowMs() + 30000;
        while ((frames = FrameWindows(m_Session.X())).size() < 2 && test::xvfb::NowMs() < deadline) {
            poll(nullptr, 0, 100);
        }
        return frames;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    test::TempFolders m_Folders;
    // The lobbies and their frames run from a program folder of their own: the game's settings the
    // frames write stay out of the build's.
    test::ProgramFolderCopy m_Program{{"Tictac"}, {"room_test_lobby", "frame"}};
    test::xvfb::Session m_Session;
    std::unique_ptr<test::room::CTestRoomServer> m_Server;
    std::optional<test::xvfb::Lines> m_Lobbies[2];
};

TEST_F(PanelChatXvfbTest, ALineTypedAtOneFrameShowsEscapedInTheOther) {
    Sit(Enter(0), 0);
    Sit(Enter(1), 1);
    std::vector<Window> frames;
    const long deadline = test::xvfb::NowMs() + 30000;
    while ((frames = FrameWindows(m_Session.X())).size() < 2 && test::xvfb::NowMs() < deadline) {
        poll(nullptr, 0, 100);
    }
    ASSERT_EQ(frames.size(), 2u);
    // The frames save into the user data folder they share with the lobbies.
    const std::string saved = m_Folders.Linux("config/Vantorio/ChatHistory/ChatView.txt");
    std::filesystem::remove(saved);

    // The first frame: the input line at the bottom of its panel, a line with markup in it.
    m_Session.Xdotool({"windowraise", std::to_string(frames[0])});
    poll(nullptr, 0, 500);
    ClickFromCorner(frames[0], 180, 16);
    const std::string typed = reinterpret_cast<const char*>(u8"你好<b>粗</b>&");
    m_Session.Xdotool({"type", "--delay", "60", typed});
    m_Session.Xdotool({"key", "Return"});

    // The other frame saves what its chat view shows: its more button, the last menu item.
    m_Session.Xdotool({"windowraise", std::to_string(frames[1])});
    const std::string expected = "\xc4\xe3\xba\xc3<b>\xb4\xd6</b>&"; // the typed line in GBK
    std::string shown;
    const long until = test::xvfb::NowMs() + 20000;
    while (shown.find(expected) == std::string::npos && test::xvfb::NowMs() < until) {
        poll(nullptr, 0, 500);
        ClickFromCorner(frames[1], 100, 38);
        poll(nullptr, 0, 300);
        m_Session.Xdotool({"key", "Up", "Return"});
        poll(nullptr, 0, 300);
        shown = Read(saved);
    }
    EXPECT_NE(shown.find(expected), std::string::npos) << shown;
    std::filesystem::remove(saved);
}

TEST_F(PanelChatXvfbTest, BothPlayersShowOnTheSeatsOfBothFrames) {
    Sit(Enter(0), 0);
    Sit(Enter(1), 1);
    const std::vector<Window> frames = BothFrames();
    ASSERT_EQ(frames.size(), 2u);
    for (Window frame : frames) {
        m_Session.Xdotool({"windowraise", std::to_string(frame)});
        const std::vector<int> rect = m_Session.ScreenRect(frame);
        // The sample game's seats at its board's left: the opponent at the top, the player below.
        const int height = rect[3] - rect[1];
        bool top = false;
        bool bottom = false;
        const long until = test::xvfb::NowMs() + 20000;
        while (!(top && bottom) && test::xvfb::NowMs() < until) {
            poll(nullptr, 0, 300);
            top = FaceShows(rect[0], rect[1], 130, height / 2);
            bottom = FaceShows(rect[0], rect[1] + height / 2, 130, height / 2);
        }
        EXPECT_TRUE(top) << "the opponent's seat";
        EXPECT_TRUE(bottom) << "the player's own seat";
    }
}

} // namespace
