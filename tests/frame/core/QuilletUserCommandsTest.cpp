// The core's handlers of the room's user commands fed directly: records of the wrong size or with
// indexes out of range are dropped, typed text and names are escaped in the panel, typed emotions
// show as their sentences, score buffers longer than their field are refused.

#include "frame/core/Quillet.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "lobby/core/channel/FrameUserRecords.h"
#include "platform/sys/Library.h"
#include "tests/frame/core/TestFrameWindow.h"
#include "tests/support/RecordingRightView.h"
#include "tests/support/TestGameView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

Bytes Status(WORD index, const char* name, int chair, DWORD status) {
    tagFrameUserStatus record{};
    record.wUserIndex = index;
    // The field as the room fills it: zero-filled, a name of the whole width without terminator.
    std::memcpy(record.szName, name, std::min(std::strlen(name), sizeof(record.szName)));
    record.cbChair = static_cast<signed char>(chair);
    record.dwStatus = status;
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&record);
    return Bytes(bytes, bytes + sizeof(record));
}

Bytes Word(WORD value) {
    return {LOBYTE(value), HIBYTE(value)};
}

class QuilletUserCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tagGameInfo info;
        info.Reset();
        ASSERT_TRUE(m_Core.Init(&m_View, &info, m_Frame.Hwnd(), "Tictac"));
        ASSERT_TRUE(m_Panel.vtbl->Initialize(&m_Panel, &m_Core, nullptr, 0, 2));
        m_Core.SetRightView(&m_Panel);
        Feed(IPC_CMD_SELF_INFO, {3, 0, 'm', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                 0, 0, 0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    }

    void Feed(BYTE command, const Bytes& payload) {
        m_Core.OnChannelCommand(command, payload.data(), static_cast<int>(payload.size()));
        CTestFrameWindow::Pump();
    }
    bool Known(WORD index) {
        CClientUserInfo* user = nullptr;
        return m_Core.UserList().FindUser(index, &user) != FALSE;
    }

    test::TestGameView m_View;
    CTestFrameWindow m_Frame;
    test::RecordingRightView m_Panel;
    CQuillet m_Core;
};

TEST_F(QuilletUserCommandsTest, UserStatesOfTheWrongSizeOrOutOfRangeAreDropped) {
    Bytes shortRecord = Status(5, "a", 0, 0);
    shortRecord.pop_back();
    Bytes longRecord = Status(5, "a", 0, 0);
    longRecord.push_back(0);
    for (const Bytes& dropped : {shortRecord, longRecord, Status(0xFFFF, "a", 0, 0), Status(2000, "a", 0, 0),
                                 Status(5, "a", 6, 0), Status(5, "a", -1, 0)}) {
        Feed(IPC_CMD_USER_STATE, dropped);
    }
    EXPECT_FALSE(Known(5));
    EXPECT_FALSE(Known(2000));
    Feed(IPC_CMD_USER_STATE, Status(1999, "b", 1, 1));
    ASSERT_TRUE(Known(1999));
    EXPECT_TRUE(m_Core.UserList().IsChairReady(1));
}

TEST_F(QuilletUserCommandsTest, WithoutAChatChannelTableChatGoesToThePanelUnchanged) {
    Feed(IPC_CMD_USER_STATE, Status(5, "<i>eve</i>", 0, 0));
    Bytes line = Word(5);
    const Bytes rest = {0xFF, 0xFF, 1, 2, 3};
    line.insert(line.end(), rest.begin(), rest.end());
    const std::string text = "<script>x</script>&";
    line.insert(line.end(), text.begin(), text.end());
    line.push_back(0);
    Feed(IPC_CMD_TABLE_CHAT, Bytes(line.begin(), line.begin() + 5)); // too short
    EXPECT_TRUE(m_Panel.Log().chatData.empty());
    Feed(IPC_CMD_TABLE_CHAT, line);
    ASSERT_EQ(m_Panel.Log().chatData.size(), 1u);
    EXPECT_EQ(m_Panel.Log().chatData[0], line);
    EXPECT_TRUE(m_Panel.Log().chat.empty());
}

TEST_F(QuilletUserCommandsTest, WithAChatChannelAnEmotionLineShowsAsItsSentenceWithTheNamesAsText) {
    // The panel's chat view from the chat component the core has loaded: the core makes its channel.
    const auto create = ProcAddressAs<CreateChatViewProc>(GetModuleHandle("Korrin.dll"), "CreateChatView");
    ASSERT_NE(create, nullptr);
    IChatView* view = nullptr;
    ASSERT_TRUE(create(KORRIN_VERSION, &view, nullptr, m_Frame.Hwnd(), ""));
    m_Panel.Log().chatView = view;
    m_Core.SetRightView(&m_Panel);
    ASSERT_NE(m_Core.ChatChannel(), nullptr);
    Feed(IPC_CMD_USER_STATE, Status(5, "<i>eve</i>", 0, 0));
    const auto said = [&](const std::string& text) {
        Bytes line = Word(5);
        const Bytes rest = {0xFF, 0xFF, 1, 2, 3};
        line.insert(line.end(), rest.begin(), rest.end());
        line.insert(line.end(), text.begin(), text.end());
        line.push_back(0);
        Feed(IPC_CMD_TABLE_CHAT, line);
        return m_Panel.Log().chat.empty() ? std::string() : m_Panel.Log().chat.back();
    };
    EXPECT_EQ(said("/微笑"),
              "<font style='font-size:9pt' color = #0000ff>&lt;i&gt;eve&lt;/i&gt; 微笑着看着大家。</font>");
    // A line that names no emotion is ordinary chat.
    const std::string plain = said("/跳舞<b>");
    EXPECT_NE(plain.find("/跳舞&lt;b&gt;"), std::string::npos) << plain;
    m_Panel.Log().chatView = nullptr;
    view->Release();
}

TEST_F(QuilletUserCommandsTest, ShortPayloadsOfUserCommandsAreDropped) {
    Feed(IPC_CMD_USER_STATE, Status(5, "p", 0, 0));
    const std::size_t lines = m_Panel.Log().chat.size();
    for (BYTE command : {IPC_CMD_USER_LEFT, IPC_CMD_USER_OFFLINE, IPC_CMD_USER_BACK, IPC_CMD_USER_SIT,
                         IPC_CMD_USER_SCORE_DATA, IPC_CMD_USER_FACE}) {
        Feed(command, {5});
    }
    Feed(IPC_CMD_USER_READY, {5, 0, 0});
    Feed(IPC_CMD_USER_SCORE, Bytes(21, 0));
    Feed(IPC_CMD_NET_CHECK_RESULT, {5, 0, 1, 0, 0});
    EXPECT_TRUE(Known(5));
    EXPECT_FALSE(m_Core.UserList().IsChairReady(0));
    EXPECT_EQ(m_Panel.Log().chat.size(), lines);
    EXPECT_TRUE(m_Panel.Log().awayChairs.empty());

    Feed(IPC_CMD_USER_OFFLINE, Word(5));
    EXPECT_EQ(m_Panel.Log().awayChairs.count(0), 1u);
    Feed(IPC_CMD_USER_READY, Word(5));
    EXPECT_TRUE(m_Core.UserList().IsChairReady(0));
    Feed(IPC_CMD_USER_LEFT, Word(5));
    EXPECT_FALSE(Known(5));
}

TEST_F(QuilletUserCommandsTest, AScoreBufferLongerThanItsFieldIsRefused) {
    Feed(IPC_CMD_USER_STATE, Status(5, "p", 0, 0));
    Bytes fits = Word(5);
    fits.resize(2 + CClientUserInfo::kScoreBufferBytes, 7);
    Feed(IPC_CMD_USER_SCORE_DATA, fits);
    CClientUserInfo* user = nullptr;
    ASSERT_TRUE(m_Core.UserList().FindUser(5, &user));
    EXPECT_EQ(user->ScoreBufferLength(), CClientUserInfo::kScoreBufferBytes);
    Bytes tooLong = Word(5);
    tooLong.resize(3 + CClientUserInfo::kScoreBufferBytes, 8);
    Feed(IPC_CMD_USER_SCORE_DATA, tooLong);
    ASSERT_TRUE(m_Core.UserList().FindUser(5, &user));
    EXPECT_EQ(user->ScoreBuffer()[0], 7);
}

TEST_F(QuilletUserCommandsTest, TheUserListEndEntersTheRoom) {
    Feed(IPC_CMD_USER_LIST_END, {});
    EXPECT_EQ(m_Panel.Log().roomEntered, 0); // the local user is not known yet
    Feed(IPC_CMD_USER_STATE, Status(3, "me", 1, 0));
    Feed(IPC_CMD_USER_LIST_END, {});
    EXPECT_EQ(m_Panel.Log().roomEntered, 1);
    ASSERT_FALSE(m_View.events.empty());
    EXPECT_EQ(m_View.events.back().first, static_cast<int>(kFrameEventRoomEntered));
}

} // namespace
