// A person at the lobby page on a real X server: the view has logged on to the test log-on server
// and shows its tree with the skin's pictures; a double click on a server asks the control bar to
// enter it, the splitter follows a drag and its button collapses and opens the left pane.

#include "tests/platform/display/XvfbSession.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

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

} // namespace
