// The core's handlers of the room's commands fed directly: the sizes each accepts, texts cut to
// their buffers, and what reaches the panel, the window and the message box.

#include "components/Korrin/ChatComponent.h"
#include "frame/base/FrameMessageBox.h"
#include "frame/core/Quillet.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "platform/sys/Library.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowState.h"
#include "tests/frame/core/TestFrameWindow.h"
#include "tests/support/RecordingGameView.h"
#include "tests/support/RecordingRightView.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Adds no terminating zero, so the handlers must find the end by the payload's length. A size
// beyond the text pads with zeros; a smaller one does not cut.
Bytes Text(const std::string& text, std::size_t size = 0) {
    Bytes bytes(text.begin(), text.end());
    if (size > bytes.size()) {
        bytes.resize(size, 0);
    }
    return bytes;
}

// Joins a core, a recording panel and a real window without a channel: commands go straight into
// the handler, and the tests read the effects from the panel's log, the window and the collected
// boxes.
class QuilletCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_View.chairCount = 4;
        m_Window = m_Frame.Hwnd();
        ASSERT_NE(m_Window, nullptr);
        tagGameInfo info;
        info.Reset();
        ASSERT_TRUE(m_Core.Init(&m_View, &info, m_Window, "Tictac"));
        ASSERT_TRUE(m_Panel.vtbl->Initialize(&m_Panel, &m_Core, nullptr, 0, 2));
        m_Core.SetRightView(&m_Panel);
        // The presenter is shared state and captures this fixture, so TearDown must remove it
        // before the fixture is gone. It answers at once, so no box waits for a user.
        frame::SetMessageBoxPresenter(
            [this](HWND, const std::string& text, const std::string& caption, frame::BoxKind) {
                m_Boxes.push_back(caption + ":" + text);
                return frame::BoxAnswer::Ok;
            });
    }
    void TearDown() override { frame::SetMessageBoxPresenter({}); }

    // Pumps the message queue after the command so that window messages it posted are handled
    // before the test checks their effect.
    void Feed(BYTE command, const Bytes& payload) {
        m_Core.OnChannelCommand(command, payload.data(), static_cast<int>(payload.size()));
        CTestFrameWindow::Pump();
    }
    test::RecordingRightView::Record& Panel() { return m_Panel.Log(); }

    test::RecordingGameView m_View;
    CTestFrameWindow m_Frame;
    HWND m_Window = nullptr;
    test::RecordingRightView m_Panel;
    CQuillet m_Core;
    std::vector<std::string> m_Boxes;
};

TEST_F(QuilletCommandsTest, SelfInfoTakesExactlyItsSizeAndCutsTheName) {
    // The user index comes first, low byte first: 7 and 1 make 0x0107. The 32 name bytes after it
    // bring the payload to 34.
    Bytes self = {7, 1};
    const Bytes name = Text(std::string(40, 'n'));
    self.insert(self.end(), name.begin(), name.begin() + 32); // no terminating zero
    Feed(IPC_CMD_SELF_INFO, Bytes(self.begin(), self.end() - 1));
    Bytes longer = self;
    longer.push_back(0);
    Feed(IPC_CMD_SELF_INFO, longer);
    // Neither 33 nor 35 bytes were taken, so the index still has the value that stands for no
    // user.
    EXPECT_EQ(m_Core.LocalUserIndex(), 0xFFFF);
    Feed(IPC_CMD_SELF_INFO, self);
    EXPECT_EQ(m_Core.LocalUserIndex(), 0x0107);
    // All 32 name bytes are kept although no zero ends them in the payload.
    EXPECT_EQ(std::string(m_Core.LocalUserName()), std::string(32, 'n'));
    EXPECT_EQ(Panel().localUser, 0x0107);
    EXPECT_EQ(Panel().localName, std::string(32, 'n'));
}

TEST_F(QuilletCommandsTest, TextsAreCutToTheirBuffersAndKeepTheirMarkup) {
    struct Case {
        BYTE command;
        Bytes payload;
        std::string shown;
    };
    const std::string longText(1500, 'x');
    // At most 1023 bytes of a text are shown. With 1022 letters before a two-byte character the
    // cut would split it, so the whole character goes and 1022 bytes remain. A system text reaches
    // the panel as it is, a room notice inside a font tag.
    const Case cases[] = {
        {IPC_CMD_SYSTEM_TEXT, Text("<b>maintenance</b>"), "<b>maintenance</b>"},
        {IPC_CMD_SYSTEM_TEXT, Text(longText), std::string(1023, 'x')},
        {IPC_CMD_SYSTEM_TEXT, Text("stop\0after", 10), "stop"},
        // A GBK character at the cut stays whole or goes.
        {IPC_CMD_SYSTEM_TEXT, Text(std::string(1022, 'y') + "中"), std::string(1022, 'y')},
        {IPC_CMD_ROOM_NOTICE, Text("<i>news</i>"),
         "<font color='#ff9600' style='font-size:9pt'><i>news</i></font>"},
    };
    for (const Case& c : cases) {
        Panel().chat.clear();
        Feed(c.command, c.payload);
        ASSERT_EQ(Panel().chat.size(), 1u) << c.shown.substr(0, 20);
        EXPECT_EQ(Panel().chat[0], c.shown);
    }
}

// With a chat view in the panel the room's notice is that view's system message, not a chat line
// of the panel.
TEST_F(QuilletCommandsTest, ARoomNoticeIsTheChatViewsSystemMessageWhenThePanelHasOne) {
    // The chat component the core has loaded.
    const auto create = ProcAddressAs<CreateChatViewProc>(GetModuleHandle("Korrin.dll"), "CreateChatView");
    ASSERT_NE(create, nullptr);
    // Creating the view does not hand back its window, so the window is found as the child that
    // was not there before.
    const auto children = [this] {
        std::set<HWND> found;
        for (HWND child = GetWindow(m_Window, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            found.insert(child);
        }
        return found;
    };
    const std::set<HWND> before = children();
    IChatView* view = nullptr;
    ASSERT_TRUE(create(KORRIN_VERSION, &view, nullptr, m_Window, ""));
    Panel().chatView = view;
    // The view's window, whose text is the lines it shows.
    HWND shown = nullptr;
    for (HWND child : children()) {
        shown = before.count(child) == 0 ? child : shown;
    }
    ASSERT_NE(shown, nullptr);
    Panel().chat.clear();
    Feed(IPC_CMD_ROOM_NOTICE, Text("<i>停机</i>通知"));
    char text[256]{};
    GetWindowText(shown, text, sizeof(text));
    // The chat view shows the notice without its markup and ends it with a line break.
    EXPECT_STREQ(text, "停机通知\n");
    EXPECT_TRUE(Panel().chat.empty());
    // The panel must let go of the view before it is released, or it would keep a pointer to a
    // view that may be gone.
    Panel().chatView = nullptr;
    view->Release();
}

TEST_F(QuilletCommandsTest, AdvertisementAddressUpToItsLength) {
    Feed(IPC_CMD_ROOM_NOTICE2, Text("http://ads.example/a"));
    EXPECT_EQ(Panel().adUrl, "http://ads.example/a");
    const std::string full(259, 'u');
    Feed(IPC_CMD_ROOM_NOTICE2, Text(full)); // no terminating zero needed
    EXPECT_EQ(Panel().adUrl, full);
    // An address of 260 bytes is ignored as a whole and the previous one stays. Unlike a text it
    // is not cut, since a shortened address would lead elsewhere.
    Feed(IPC_CMD_ROOM_NOTICE2, Text(full + "v"));
    EXPECT_EQ(Panel().adUrl, full);
}

TEST_F(QuilletCommandsTest, SeatRefusedWritesTheReasonAndAKickClosesTheFrame) {
    // The payload must be exactly three bytes, the last being the reason. Four bytes, two bytes
    // and the unknown reason 3 all leave the chat empty.
    Feed(IPC_CMD_SEAT_REFUSED, {0, 0, 1, 0});
    Feed(IPC_CMD_SEAT_REFUSED, {0, 0});
    Feed(IPC_CMD_SEAT_REFUSED, {0, 0, 3});
    EXPECT_TRUE(Panel().chat.empty());
    Feed(IPC_CMD_SEAT_REFUSED, {0, 0, 1});
    ASSERT_EQ(Panel().chat.size(), 1u);
    EXPECT_NE(Panel().chat[0].find("此桌有人不欢迎您"), std::string::npos);
    EXPECT_EQ(m_Frame.CloseCount(), 0);
    Feed(IPC_CMD_SEAT_REFUSED, {0, 0, 2});
    ASSERT_EQ(Panel().chat.size(), 2u);
    EXPECT_NE(Panel().chat[1].find("您被桌主或会员提出房间"), std::string::npos);
    // The list holds a single entry, so reason 1 wrote its line without asking the panel to close;
    // reason 2 does both.
    EXPECT_EQ(Panel().commands, std::vector<int>{kRightViewClose});
    EXPECT_EQ(m_Frame.CloseCount(), 1);
}

TEST_F(QuilletCommandsTest, CloseWithTextShowsItFirstAndEmptyClosesAtOnce) {
    Feed(IPC_CMD_CLOSE_WITH_TEXT, {});
    EXPECT_TRUE(m_Boxes.empty());
    EXPECT_EQ(m_Frame.CloseCount(), 1);
    Feed(IPC_CMD_CLOSE_WITH_TEXT, Text(std::string(2000, 'z')));
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0], "提示:" + std::string(1023, 'z'));
    // The count runs on from the empty command above, so this text closed the frame once more.
    EXPECT_EQ(m_Frame.CloseCount(), 2);
}

TEST_F(QuilletCommandsTest, LobbyHiddenAndShownMessageBoardAndAutoSeat) {
    // The window has to be visible first, or the check after the hide command would pass without
    // the command doing anything.
    ShowWindow(m_Window, SW_SHOW);
    Feed(IPC_CMD_LOBBY_HIDDEN, {});
    EXPECT_FALSE(IsWindowVisible(m_Window));
    // The payload is ignored: three stray bytes do not keep the command from working.
    Feed(IPC_CMD_LOBBY_SHOWN, {1, 2, 3});
    EXPECT_TRUE(IsWindowVisible(m_Window));

    // A payload of 112 bytes is too short and leaves the board untouched, its first byte still 0.
    Feed(IPC_CMD_MSG_BOARD, Bytes(112, 9));
    EXPECT_EQ(m_Core.MessageBoard()[0], 0);
    Feed(IPC_CMD_MSG_BOARD, Bytes(200, 9));
    // Index 112 is the first byte that the refused payload could not have filled.
    EXPECT_EQ(m_Core.MessageBoard()[112], 9);

    EXPECT_FALSE(m_Core.IsAutoSeatMode());
    Feed(IPC_CMD_AUTO_SEAT_MODE, {});
    EXPECT_TRUE(m_Core.IsAutoSeatMode());
}

} // namespace
