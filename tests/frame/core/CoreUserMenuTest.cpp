// The core's user menu in panel mode 2: made at initialisation and only then, told the local
// player and the room's seat allocation by the room's commands, and opened through the core's
// panel sink.

#include "frame/base/PanelGlobals.h"
#include "frame/core/Quillet.h"
#include "frame/core/UserMenu.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "platform/controls/MenuApi.h"
#include "tests/frame/core/TestFrameWindow.h"
#include "tests/support/RecordingGameView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CoreUserMenuTest : public ::testing::Test {
protected:
    // The menu sets the panel's shared values; the next test starts without them.
    void TearDown() override {
        g_pFrameCore = nullptr;
        g_pRightViewSink = nullptr;
        g_wLocalUserIndex = 0xFFFF;
    }
    void Start(CQuillet& core, int panelMode) {
        tagGameInfo info;
        info.Reset();
        info.panelMode = panelMode;
        ASSERT_TRUE(core.Init(&m_View, &info, m_Frame.Hwnd(), "Tictac"));
    }
    void Feed(CQuillet& core, BYTE command, std::vector<BYTE> payload) {
        core.OnChannelCommand(command, payload.data(), static_cast<int>(payload.size()));
    }

    test::RecordingGameView m_View;
    CTestFrameWindow m_Frame;
};

TEST_F(CoreUserMenuTest, OnlyAGameWithItsOwnPanelGetsTheMenuWhichFollowsTheRoom) {
    CQuillet own;
    Start(own, 0);
    EXPECT_EQ(own.UserMenu(), nullptr);

    CQuillet core;
    Start(core, 2);
    ASSERT_NE(core.UserMenu(), nullptr);
    EXPECT_FALSE(IsWindowVisible(core.UserMenu()->GetSafeHwnd()));
    std::vector<BYTE> self(34, 0);
    self[0] = 7;
    self[2] = 'm';
    Feed(core, IPC_CMD_SELF_INFO, self);
    EXPECT_EQ(g_wLocalUserIndex, 7);
    EXPECT_FALSE(core.UserMenu()->IsRestricted());
    Feed(core, IPC_CMD_AUTO_SEAT_MODE, {});
    EXPECT_TRUE(core.UserMenu()->IsRestricted());

    // The panel sink's request reaches the menu; an unknown user gets none.
    bool tracked = false;
    platform::SetMenuResponder([&](const platform::MenuRequest&) {
        tracked = true;
        return 0u;
    });
    IRightViewSink* sink = core.PanelSink();
    sink->vtbl->ShowUserMenu(sink, 9);
    platform::SetMenuResponder({});
    EXPECT_EQ(core.UserMenu()->MenuUser(), 9);
    EXPECT_FALSE(tracked);
}

} // namespace
