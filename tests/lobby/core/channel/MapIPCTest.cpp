// The lobby's channel end when its named objects cannot be made: the opening fails with the box,
// instead of going on with a channel whose events nobody can signal.

#include "lobby/core/channel/MapIPC.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/sys/Synch.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

TEST(MapIPCTest, ANamedObjectThatCannotBeMadeFailsTheOpeningWithTheBox) {
    const std::string name = "MapIpcTest" + std::to_string(getpid());
    // A mutex under the name of the channel's first event: the event cannot be made.
    HANDLE squatter = CreateMutexA(nullptr, FALSE, (name + "_ServerWrite").c_str());
    ASSERT_NE(squatter, nullptr);

    std::vector<std::string> boxes;
    platform::SetMessageBoxResponder([&](const platform::MessageBoxRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    });
    CMapIPC channel;
    EXPECT_EQ(channel.CreateServer(name.c_str(), nullptr), nullptr);
    EXPECT_FALSE(channel.IsOpen());
    platform::SetMessageBoxResponder({});
    EXPECT_EQ(boxes, std::vector<std::string>{"Error : InitIPc() : error occur 0"});

    // Once the name is free again the same channel can be made.
    CloseHandle(squatter);
    EXPECT_NE(channel.CreateServer(name.c_str(), nullptr), nullptr);
    channel.Close();
}
