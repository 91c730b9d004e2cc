// The props client's bar in a room as a person uses it: a test lobby holding a room of the test
// room server with the props client loaded, on a private X server with the X11 presenter; the
// server gives the player two props, xdotool clicks the first in the prop strip and then a user's
// row, and the server receives the prop's use on that user.

#include "tests/lobby/room/TestRoomServer.h"
#include "tests/platform/display/XvfbSession.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// The test lobby's 1024 x 700 room at the screen's top-left corner: the right pane is 421 pixels
// wide; the prop strip lies under the lists' splitter at half the height (350 + 2), 48 pixels high.
constexpr int kFirstPropX = 603 + 20, kPropY = 352 + 24;
constexpr int kRowX = 735, kThirdRowY = 116;

TEST(PropBarXTest, APropClickedInTheStripThenOnAUsersRowIsUsedOnHim) {
    test::xvfb::Session session;
    if (!session.Start()) {
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    ASSERT_NE(session.X(), nullptr);
    test::room::CTestRoomServer server({"--users", "20", "--tables", "10"});
    ASSERT_NE(server.Port(), 0);
    test::TempFolders folders;
    folders.Write("data/.keep", "");
    test::ChildProcess lobby;
    ASSERT_TRUE(session.Start(lobby,
                              {std::string(ZB_BIN_DIR) + "/room_test_lobby", ZB_BIN_DIR,
                               folders.Linux("data"), std::to_string(server.Port()), "20001", "x11", "props"},
                              test::ChildProcess::Output::Piped));
    ASSERT_TRUE(lobby.WaitLine("state 6", nullptr, 30000));
    // Props 293 x 2 and 300 x 1.
    ASSERT_EQ(server.Order("send 154 22 250100000200"
                           "2c0100000100"),
              "OK");

    // The third row's user, as the lobby reports it.
    std::string line;
    for (int i = 0; i < 20 && line.find(' ', 5) == std::string::npos; ++i) {
        session.Xdotool({"sleep", "0.3"});
        lobby.WriteLine("rows 3");
        lobby.WaitLine("rows ", &line, 10000);
    }
    std::istringstream rows(line.substr(5));
    std::string first, second, third;
    rows >> first >> second >> third;
    ASSERT_FALSE(third.empty()) << line;
    char id[9];
    const unsigned user = static_cast<unsigned>(std::stoul(third));
    std::snprintf(id, sizeof(id), "%02x%02x%02x%02x", user & 0xFF, user >> 8 & 0xFF, user >> 16 & 0xFF,
                  user >> 24);

    std::string used;
    // The list may still be filling on a loaded machine: a person tries again.
    for (int attempt = 0; attempt < 5 && server.Received("154/1", &used) < 1; ++attempt) {
        ASSERT_TRUE(session.Xdotool({"mousemove", std::to_string(kFirstPropX), std::to_string(kPropY),
                                     "sleep", "0.2", "click", "1"}));
        ASSERT_TRUE(session.Xdotool({"sleep", "0.3", "mousemove", std::to_string(kRowX),
                                     std::to_string(kThirdRowY), "sleep", "0.3", "click", "1"}));
        for (int i = 0; i < 40 && server.Received("154/1", &used) < 1; ++i) {
            ::usleep(50000);
        }
    }
    ASSERT_EQ(server.Received("154/1", &used), 1);
    EXPECT_EQ(used.substr(0, 16), std::string("25010000") + id) << "prop 293 on user " << third;

    lobby.WriteLine("quit");
    lobby.Wait(std::chrono::seconds(10));
}

} // namespace
