// A person at the lobby page on a real X server: the view has logged on to the test log-on server
// and shows its tree with the skin's pictures; a double click on a server asks the control bar to
// enter it, the splitter follows a drag and its button collapses and opens the left pane. A double
// click on the sample game among the offline practice games opens the frame with the game alone,
// which the person plays against the game's own opponent.

#include "platform/sys/Path.h"
#include "tests/platform/display/XvfbSession.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ProgramFolderCopy.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace {

TEST(PlaceViewOnX11, ThePersonEntersAServerAndMovesTheSplitter) {
    test::xvfb::Session session;
    if (!session.Start()) {
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    ASSERT_NE(session.X(), nullptr) << "Xvfb did not start";
    test::TempFolders folders;
    folders.Write("data/.keep", "");
    folders.Write("program/.keep", "");
    test::ChildProcess server({ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tools/logon_server/logon_server.py",
                               "--full-list", "--servers", "40"});
    int port = 0;
    const std::string first = server.NextLine();
    ASSERT_EQ(std::sscanf(first.c_str(), "PORT %d", &port), 1) << first;

    std::optional<test::xvfb::Lines> probe;
    ASSERT_GT(session.SpawnReading({std::string(ZB_BIN_DIR) + "/zb_place_view_probe", std::to_string(port),
                                    folders.Root(), std::string(ZB_BIN_DIR) + "/Skin/Default"},
                                   probe),
              0);
    const auto serverItem = probe->Next("server ", 30000);
    const auto splitter = probe->Next("splitter ");
    const auto collapse = probe->Next("collapse ");
    ASSERT_TRUE(serverItem && splitter && collapse) << "the view did not log on";
    ASSERT_TRUE(probe->Next("split 250"));

    // The tree on its blue, with a picture beside the server's text.
    const auto [sx, sy] = test::xvfb::PointOf(*serverItem);
    const std::vector<unsigned> row = session.Pixels(0, sy, 240, 1);
    int background = 0;
    int other = 0;
    for (unsigned pixel : row) {
        (pixel == 0x106DA9 ? background : other) += 1;
    }
    EXPECT_GT(background, 100) << "the tree's background";
    EXPECT_GT(other, 20) << "the picture and the text";

    ASSERT_TRUE(session.Xdotool({"mousemove", std::to_string(sx), std::to_string(sy)}));
    ASSERT_TRUE(session.Xdotool({"click", "--repeat", "2", "--delay", "120", "1"}));
    const auto entered = probe->Next("entered ");
    ASSERT_TRUE(entered);
    EXPECT_EQ(*entered, "entered 1901 0");

    const auto [px, py] = test::xvfb::PointOf(*splitter);
    ASSERT_TRUE(session.Xdotool({"mousemove", std::to_string(px), std::to_string(py)}));
    ASSERT_TRUE(session.Xdotool({"mousedown", "1"}));
    for (int x = px + 20; x <= px + 120; x += 20) {
        ASSERT_TRUE(session.Xdotool({"mousemove", std::to_string(x), std::to_string(py)}));
    }
    ASSERT_TRUE(session.Xdotool({"mouseup", "1"}));
    const auto dropped = probe->Next("split ");
    ASSERT_TRUE(dropped);
    EXPECT_NEAR(test::xvfb::PointOf(*dropped).first, 370, 8) << *dropped;

    // The button in the splitter's middle collapses the pane; at x 0 it opens it again.
    const auto [cx, cy] = test::xvfb::PointOf(*collapse);
    ASSERT_TRUE(session.Xdotool({"mousemove", std::to_string(cx + 120), std::to_string(cy), "click", "1"}));
    EXPECT_TRUE(probe->Next("split 0"));
    ASSERT_TRUE(session.Xdotool({"mousemove", "3", std::to_string(cy), "click", "1"}));
    EXPECT_TRUE(probe->Next("split 250"));
}

// The sample game's colours (its painter's): the grid, a cross, a nought.
constexpr unsigned kGrid = 0x5A3C1E;
constexpr unsigned kCross = 0xC81E1E;
constexpr unsigned kNought = 0x1E46C8;

// How many pixels of a colour a rectangle of the screen holds.
int CountColour(const test::xvfb::Session& session, const std::vector<int>& rect, unsigned colour) {
    int n = 0;
    for (unsigned pixel : session.Pixels(rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1])) {
        n += pixel == colour ? 1 : 0;
    }
    return n;
}

// Waits until the condition holds, at most `limitMs`.
bool WaitFor(const std::function<bool()>& done, int limitMs) {
    for (int waited = 0; !done(); waited += 100) {
        if (waited > limitMs) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// The frames the lobby started from this program folder (by their own program's path, which no
// other test shares): ended by their process ids.
void EndFramesOf(const std::filesystem::path& program) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::error_code failed;
        const auto exe = std::filesystem::read_symlink(entry.path() / "exe", failed);
        if (!failed && exe == program) {
            ::kill(std::stoi(entry.path().filename().string()), SIGKILL);
        }
    }
}

TEST(PlaceViewOnX11, AnOfflinePracticeGameDoubleClickedOpensTheFramePlayableAlone) {
    test::xvfb::Session session;
    if (!session.Start()) {
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    ASSERT_NE(session.X(), nullptr) << "Xvfb did not start";
    test::TempFolders folders;
    folders.Write("data/.keep", "");
    folders.Write("program/.keep", "");
    // The frame writes the game's settings into its folder: a program folder of the test's own.
    test::ProgramFolderCopy program({"Tictac"}, {"frame"});
    test::ChildProcess server({ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tools/logon_server/logon_server.py",
                               "--full-list", "--servers", "40"});
    int port = 0;
    const std::string first = server.NextLine();
    ASSERT_EQ(std::sscanf(first.c_str(), "PORT %d", &port), 1) << first;

    std::optional<test::xvfb::Lines> probe;
    ASSERT_GT(session.SpawnReading({std::string(ZB_BIN_DIR) + "/zb_place_view_probe", std::to_string(port),
                                    folders.Root(), std::string(ZB_BIN_DIR) + "/Skin/Default",
                                    program.Folder().string()},
                                   probe),
              0);
    const auto entry = probe->Next("offline ", 30000);
    ASSERT_TRUE(entry) << "the view did not log on or shows no offline game";
    const auto [ex, ey] = test::xvfb::PointOf(*entry);
    ASSERT_TRUE(session.Xdotool({"mousemove", std::to_string(ex), std::to_string(ey)}));
    ASSERT_TRUE(session.Xdotool({"click", "--repeat", "2", "--delay", "120", "1"}));

    // The frame shows the game, alone: no box says it cannot run without the lobby.
    const unsigned long frame = session.WaitViewable(reinterpret_cast<const char*>(u8"井字棋"), 60000);
    struct Ender {
        std::filesystem::path program;
        ~Ender() { EndFramesOf(program); }
    } ender{program / "frame"};
    ASSERT_NE(frame, 0u) << "the double click opened no frame; the view said: "
                         << probe->Next("box ", 100).value_or("nothing");
    std::vector<int> rect;
    ASSERT_TRUE(WaitFor(
        [&] {
            rect = session.ScreenRect(frame);
            return rect.size() == 4 && CountColour(session, rect, kGrid) > 200;
        },
        20000))
        << "the frame shows no board";
    // The board's square: where the grid's colour is.
    int left = rect[2], top = rect[3], right = rect[0], bottom = rect[1];
    const std::vector<unsigned> pixels =
        session.Pixels(rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1]);
    const int width = rect[2] - rect[0];
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] == kGrid) {
            const int x = rect[0] + static_cast<int>(i) % width;
            const int y = rect[1] + static_cast<int>(i) / width;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GT(right - left, 90) << "the board is too small to play";
    const int cell = (right - left) / 3;
    const std::vector<int> board{left, top, right, bottom};
    EXPECT_EQ(CountColour(session, board, kCross), 0);
    EXPECT_EQ(CountColour(session, board, kNought), 0);

    // The person takes the centre; the game's own opponent answers with a nought.
    const int cx = left + cell + cell / 2;
    const int cy = top + cell + cell / 2;
    ASSERT_TRUE(session.Xdotool({"mousemove", std::to_string(cx), std::to_string(cy), "click", "1"}));
    const std::vector<int> centre{left + cell, top + cell, left + 2 * cell, top + 2 * cell};
    EXPECT_TRUE(WaitFor([&] { return CountColour(session, centre, kCross) > 20; }, 10000))
        << "the person's cross does not show";
    EXPECT_TRUE(WaitFor([&] { return CountColour(session, board, kNought) > 20; }, 10000))
        << "the opponent did not answer";
    EXPECT_EQ(CountColour(session, centre, kNought), 0) << "the opponent played on the person's cell";
}

} // namespace
