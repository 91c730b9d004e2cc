// The seat effect of the delayed prop on the test clock: it waits two seconds in the chair slot of
// the user who used it and then replays; another one while the slot waits plays at once.

#include "lobby/core/channel/ChannelCommands.h"
#include "platform/sys/Clock.h"
#include "tests/frame/props/PropsTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class DelayedEffectTest : public test::props::PropsTable {
protected:
    void Advance(std::uint64_t ms) {
        clock.Advance(ms);
        CTestFrameWindow::Pump();
    }

    platform::ManualClock clock;
    platform::ScopedClock scoped{clock};
};

TEST_F(DelayedEffectTest, TheDelayedPropWaitsTwoSecondsAndASecondOneMeanwhilePlaysAtOnce) {
    SeatAndLoad();
    WriteProgramFile("PropBase/AvatarFlash/293SM.swf");
    const std::vector<std::string> played = {"RunProperty 293 293SM.swf 0,0,91,126 0 window"};

    Feed(IPC_CMD_PROP_AVATAR, Effect(kLocal, kOther, 293, 3000));
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(core.Props().IsAnimationPending(0));
    Advance(1999);
    EXPECT_TRUE(Calls().empty());

    // The slot is taken: the second one plays now.
    Feed(IPC_CMD_PROP_AVATAR, Effect(kLocal, kOther, 293, 3000));
    EXPECT_EQ(Calls(), played);
    ClearLog();

    // The first one replays when its two seconds are up, and only once.
    Advance(1);
    EXPECT_EQ(Calls(), played);
    EXPECT_FALSE(core.Props().IsAnimationPending(0));
    ClearLog();
    Advance(10000);
    EXPECT_TRUE(Calls().empty());

    // The other player's chair has a slot of its own; other props never wait.
    Feed(IPC_CMD_PROP_AVATAR, Effect(kOther, kLocal, 293));
    EXPECT_TRUE(core.Props().IsAnimationPending(1));
    EXPECT_FALSE(core.Props().IsAnimationPending(0));
    WriteProgramFile("PropBase/AvatarFlash/294SM.swf");
    Feed(IPC_CMD_PROP_AVATAR, Effect(kLocal, kOther, 294));
    EXPECT_EQ(Calls(), std::vector<std::string>{"RunProperty 294 294SM.swf 0,0,91,126 0 window"});
    ClearLog();
    Advance(2000);
    EXPECT_EQ(Calls(), std::vector<std::string>{"RunProperty 293 293SM.swf 0,0,91,126 1 window"});
}

TEST_F(DelayedEffectTest, AWaitingEffectWhoseTargetLeftPlaysNothing) {
    SeatAndLoad();
    WriteProgramFile("PropBase/AvatarFlash/293SM.swf");
    Feed(IPC_CMD_PROP_AVATAR, Effect(kLocal, kOther, 293));
    Feed(IPC_CMD_USER_LEFT, Word(kOther));
    Advance(2000);
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(core.Props().IsAnimationPending(0));
}

} // namespace
