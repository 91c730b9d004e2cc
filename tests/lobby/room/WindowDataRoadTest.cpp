// Window data between two processes: the test process, as a frame's game control does, asks a room
// of another lobby process (room_test_lobby) through the platform's cross-process windows, with the
// services component's game control: the room's record and the count of invitations.

#include "components/Jarnic/RoomGameControl.h"
#include "platform/sys/Library.h"
#include "tests/lobby/room/TestRoomServer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test::room::CTestRoomServer;

TEST(WindowDataRoad, AGameControlInAnotherProcessAsksTheRoom) {
    CTestRoomServer server({"--users", "6", "--tables", "8"});
    ASSERT_NE(server.Port(), 0);
    test::TempFolders folders;
    folders.Write("data/.keep", "");
    test::ChildProcess lobby;
    ASSERT_TRUE(lobby.Start({std::string(ZB_BIN_DIR) + "/room_test_lobby", ZB_BIN_DIR, folders.Linux("data"),
                             std::to_string(server.Port()), "20001"}));
    ASSERT_TRUE(lobby.WaitLine("state 6", nullptr, 30000));
    lobby.WriteLine("window");
    std::string line;
    ASSERT_TRUE(lobby.WaitLine("window ", &line, 10000));
    const HWND room = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::stoull(line.substr(7))));

    HMODULE jarnic = LoadLibrary(ZB_BIN_DIR "/Jarnic.so");
    ASSERT_NE(jarnic, nullptr);
    auto create = ProcAddressAs<CreateRoomGameControlProc>(jarnic, "CreateInstanceGameControl");
    ASSERT_NE(create, nullptr);
    IRoomGameControl* control = create(ROOM_GAME_CONTROL_VERSION, room);
    ASSERT_NE(control, nullptr);
    tagRoomGameInfo info{};
    ASSERT_TRUE(control->GetRoomInfo(&info));
    EXPECT_STREQ(info.szRoomName, "Loopback");

    // Not seated, the own user invites nobody; the room's answer says so (a seat would start the
    // game frame, which the frames' own road tests do).
    EXPECT_EQ(control->Invite(3), 0);
    EXPECT_EQ(control->Invite(0), 0);
    EXPECT_EQ(server.Received("152/53"), 0);
    control->Release();
    FreeLibrary(jarnic);

    lobby.WriteLine("quit");
    lobby.Wait(std::chrono::seconds(10));
}

} // namespace
