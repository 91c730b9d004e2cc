#pragma once
// The fixture of the room's screen tests: a private X server, the test room server on loopback,
// and the test lobby of user 20001 holding a room of it on X with the X11 presenter (the room at the
// screen's top-left corner, 1024 x 700); further lobbies of the room may run headless. The lobbies
// answer the orders of room_test_lobby.

#include "tests/lobby/room/TestRoomServer.h"
#include "tests/platform/display/XvfbSession.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ProgramFolderCopy.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test::room {

class RoomLobbyXFixture : public ::testing::Test {
protected:
    // Skips the test when Xvfb or xdotool is missing.
    void StartRoom(const std::vector<std::string>& serverArgs) {
        if (!m_Session.Start()) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        ASSERT_NE(m_Session.X(), nullptr);
        m_Server = std::make_unique<CTestRoomServer>(serverArgs);
        ASSERT_NE(m_Server->Port(), 0);
        ASSERT_TRUE(m_Session.Start(m_Lobby, Arguments(20001, {"x11"}), test::ChildProcess::Output::Piped));
        ASSERT_TRUE(m_Lobby.WaitLine("state 6", nullptr, 30000));
    }
    // Another player's lobby in the room, showing nothing on the screen.
    void StartHeadless(test::ChildProcess& lobby, int userID) {
        m_Others.push_back(&lobby);
        ASSERT_TRUE(lobby.Start(Arguments(userID, {})));
        ASSERT_TRUE(lobby.WaitLine("state 6", nullptr, 30000));
    }
    void TearDown() override {
        m_Others.push_back(&m_Lobby);
        for (test::ChildProcess* lobby : m_Others) {
            if (lobby->Running()) {
                lobby->WriteLine("quit");
                lobby->Wait(std::chrono::seconds(10));
            }
        }
    }
    void Click(int x, int y) {
        ASSERT_TRUE(m_Session.Xdotool({"mousemove", std::to_string(x), std::to_string(y)}));
        ASSERT_TRUE(m_Session.Xdotool({"sleep", "0.2"}));
        ASSERT_TRUE(m_Session.Xdotool({"click", "1"}));
    }
    // The answer to an order, after the X input before it has been handled.
    std::string Ask(test::ChildProcess& lobby, const std::string& order, const std::string& prefix,
                    int limitMs = 10000) {
        m_Session.Xdotool({"sleep", "0.3"});
        lobby.WriteLine(order);
        std::string line;
        return lobby.WaitLine(prefix, &line, limitMs) ? line : "(nothing)";
    }

    // The screen as a picture in the build folder's "screens", to look at.
    void Snapshot(const std::string& name) {
        m_Session.Xdotool({"sleep", "0.5"});
        const std::string folder = std::string(ZB_BIN_DIR) + "/../screens";
        std::filesystem::create_directories(folder);
        std::optional<test::xvfb::Lines> lines;
        const pid_t pid = m_Session.SpawnReading(
            {"/usr/bin/import", "-window", "root", folder + "/" + name + ".png"}, lines);
        if (pid > 0) {
            lines->Rest(10000);
            m_Session.End(pid);
        }
    }

    test::TempFolders m_Folders;
    // The lobbies and their frames run from a program folder of their own: the game's settings the
    // frames write stay out of the build's.
    test::ProgramFolderCopy m_Program{{"Tictac"}, {"room_test_lobby", "frame"}};
    test::xvfb::Session m_Session;
    std::unique_ptr<CTestRoomServer> m_Server;
    test::ChildProcess m_Lobby;

private:
    // A lobby of its own data folder.
    std::vector<std::string> Arguments(int userID, std::vector<std::string> more) {
        const std::string data = "data" + std::to_string(userID);
        m_Folders.Write(data + "/.keep", "");
        std::vector<std::string> args = {(m_Program / "room_test_lobby").string(),
                                         m_Program.Folder().string(), m_Folders.Linux(data),
                                         std::to_string(m_Server->Port()), std::to_string(userID)};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    std::vector<test::ChildProcess*> m_Others;
};

} // namespace test::room
