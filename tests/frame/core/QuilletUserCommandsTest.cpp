// The core's handlers of the room's user commands fed directly: records of the wrong size or with
// indexes out of range are dropped, typed text and names are escaped in the panel, typed emotions
// show as their sentences, score buffers longer than their field are refused.

#include "frame/core/Quillet.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "lobby/core/channel/FrameUserRecords.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Library.h"
#include "tests/frame/core/TestFrameWindow.h"
#include "tests/support/ProgramFolderCopy.h"
#include "tests/support/RecordingGameView.h"
#include "tests/support/RecordingRightView.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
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

// The start of a user's information record: its size, his index and his user id.
Bytes Info(WORD index, DWORD userId) {
    tagFrameUserInfo info{};
    info.wSize = sizeof(info);
    info.wUserIndex = index;
    info.dwUserID = userId;
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&info);
    return Bytes(bytes, bytes + sizeof(info));
}

class QuilletUserCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The switches are written to the game's settings file, under the program folder.
        platform::SetProgramFolderForTest(m_Program.Folder().string());
        PrepareProgramFolder();
        tagGameInfo info;
        info.Reset();
        ASSERT_TRUE(m_Core.Init(&m_View, &info, m_Frame.Hwnd(), "Tictac"));
        ASSERT_TRUE(m_Panel.vtbl->Initialize(&m_Panel, &m_Core, nullptr, 0, 2));
        m_Core.SetRightView(&m_Panel);
        Feed(IPC_CMD_SELF_INFO, {3, 0, 'm', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                 0, 0, 0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    }

    // Before the core starts in it: what the program folder holds besides the build's files.
    virtual void PrepareProgramFolder() {}
    void Feed(BYTE command, const Bytes& payload) {
        m_Core.OnChannelCommand(command, payload.data(), static_cast<int>(payload.size()));
        CTestFrameWindow::Pump();
    }
    bool Known(WORD index) {
        CClientUserInfo* user = nullptr;
        return m_Core.UserList().FindUser(index, &user) != FALSE;
    }

    // The panel's chat view from the chat component the core has loaded: the core makes its channel.
    void GiveThePanelTheChatComponentsView() {
        const auto create =
            ProcAddressAs<CreateChatViewProc>(GetModuleHandle("Korrin.dll"), "CreateChatView");
        ASSERT_NE(create, nullptr);
        ASSERT_TRUE(create(KORRIN_VERSION, &m_pChatView, nullptr, m_Frame.Hwnd(), ""));
        m_Panel.Log().chatView = m_pChatView;
        m_Core.SetRightView(&m_Panel);
        ASSERT_NE(m_Core.ChatChannel(), nullptr);
    }

    void TearDown() override {
        if (m_pChatView != nullptr) {
            m_Panel.Log().chatView = nullptr;
            m_pChatView->Release();
        }
        platform::SetProgramFolderForTest("");
    }

    test::ProgramFolderCopy m_Program;
    test::RecordingGameView m_View;
    CTestFrameWindow m_Frame;
    test::RecordingRightView m_Panel;
    CQuillet m_Core;
    IChatView* m_pChatView = nullptr;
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
    ASSERT_NO_FATAL_FAILURE(GiveThePanelTheChatComponentsView());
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
}

// Table chat is kept up to 267 bytes, its header and 260 bytes of text: a line of exactly that
// length whole, a longer one cut there; with a chat channel the text is also cut at a whole
// character, a double-byte character whose second byte is cut away left out.
TEST_F(QuilletUserCommandsTest, TableChatIsKeptUpTo267BytesAndItsTextEndsAtAWholeCharacter) {
    Feed(IPC_CMD_USER_STATE, Status(5, "eve", 0, 0));
    const std::string wide = "\xd6\xd0"; // a double-byte character
    const auto line = [](const std::string& text) {
        Bytes bytes = Word(5);
        const Bytes rest = {0xFF, 0xFF, 1, 2, 3};
        bytes.insert(bytes.end(), rest.begin(), rest.end());
        bytes.insert(bytes.end(), text.begin(), text.end());
        return bytes;
    };
    struct Case {
        std::string text; // after the 7 bytes of header, no terminating zero
        std::string shown;
    };
    const Case cases[] = {
        {std::string(258, 'a') + wide, std::string(258, 'a') + wide},        // 267 bytes
        {std::string(259, 'a') + wide, std::string(259, 'a')},               // 268: half a character cut
        {std::string(258, 'a') + wide + "bb", std::string(258, 'a') + wide}, // 269
    };
    // Without a chat channel the panel takes the bytes as they came, up to 267 of them.
    for (const Case& c : cases) {
        m_Panel.Log().chatData.clear();
        const Bytes sent = line(c.text);
        Feed(IPC_CMD_TABLE_CHAT, sent);
        ASSERT_EQ(m_Panel.Log().chatData.size(), 1u) << sent.size();
        EXPECT_EQ(m_Panel.Log().chatData[0], Bytes(sent.begin(), sent.begin() + 267)) << sent.size();
    }
    EXPECT_TRUE(m_Panel.Log().chat.empty());

    // With one the core shows the text in its line.
    ASSERT_NO_FATAL_FAILURE(GiveThePanelTheChatComponentsView());
    for (const Case& c : cases) {
        m_Panel.Log().chat.clear();
        Feed(IPC_CMD_TABLE_CHAT, line(c.text));
        ASSERT_EQ(m_Panel.Log().chat.size(), 1u) << c.text.size();
        EXPECT_NE(m_Panel.Log().chat[0].find(">" + c.shown + "</font>"), std::string::npos) << c.text.size();
    }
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

// An empty user record is read as the cleared record it starts from, which names user 0: a known
// user 0 takes it whole and is shown again; while there is no user 0 it changes nothing.
TEST_F(QuilletUserCommandsTest, AnEmptyUserRecordIsTheClearedRecordOfUserZero) {
    Feed(IPC_CMD_USER_INFO, {});
    EXPECT_EQ(m_Panel.Log().users.count(0), 0u);
    EXPECT_FALSE(Known(0));

    Feed(IPC_CMD_USER_STATE, Status(0, "zed", 1, 0));
    tagFrameUserInfo info{};
    info.wSize = sizeof(info);
    info.dwUserID = 77;
    std::memcpy(info.szClubName, "club", 5);
    info.wListIcon = 12;
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&info);
    Feed(IPC_CMD_USER_INFO, Bytes(bytes, bytes + sizeof(info)));
    CClientUserInfo* user = nullptr;
    ASSERT_TRUE(m_Core.UserList().FindUser(0, &user));
    char club[32] = {};
    EXPECT_EQ(user->GetUserID(), 77u);
    EXPECT_STREQ(user->GetClubName(club, sizeof(club)), "club");
    EXPECT_EQ(user->GetListIcon(), 12);

    m_Panel.Log().users.clear();
    Feed(IPC_CMD_USER_INFO, {});
    ASSERT_TRUE(m_Core.UserList().FindUser(0, &user));
    EXPECT_EQ(user->GetUserID(), 0u);
    EXPECT_STREQ(user->GetClubName(club, sizeof(club)), "");
    EXPECT_EQ(user->GetListIcon(), 0); // no icon of its own: the face, 0 in the status record
    EXPECT_EQ(m_Panel.Log().users.count(0), 1u);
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

// The player's own seat record: whom he let watch at the seat he had is asked again, so the
// exceptions go; another user's record leaves them.
TEST_F(QuilletUserCommandsTest, TheOwnSeatRecordEmptiesTheLookOnExceptions) {
    Feed(IPC_CMD_USER_STATE, Status(3, "me", 0, 0));
    m_Core.Lookon().AddException(7);
    m_Core.Lookon().AddException(9);
    Feed(IPC_CMD_USER_STATE, Status(4, "other", 1, 4)); // looking on
    EXPECT_TRUE(m_Core.Lookon().IsException(7));
    Feed(IPC_CMD_USER_STATE, Status(3, "me", 1, 1));
    EXPECT_FALSE(m_Core.Lookon().IsException(7));
    EXPECT_FALSE(m_Core.Lookon().IsException(9));
}

// The player leaving his table: its board no longer stands for him, so the frame dialog is told to
// show the board again, and finds it empty; another user leaving changes nothing of it.
TEST_F(QuilletUserCommandsTest, TheOwnUserLeavingShowsTheBoardAgainEmpty) {
    HWND dialog = test::CreateTestWindow(0, 0, 0, 10, 10);
    m_Core.SetDialogWindow(dialog);
    std::vector<int> shown; // the phrase's first byte each time the dialog is told to show the board
    test::MessageLog::Instance().SetHandler(dialog, [&](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_USER + 102) {
            return false;
        }
        shown.push_back(m_Core.MessageBoard()[41]);
        result = 0;
        return true;
    });
    Feed(IPC_CMD_USER_STATE, Status(3, "me", 0, 0));
    Feed(IPC_CMD_USER_STATE, Status(4, "other", 1, 0));
    Bytes board(113, 0);
    const char phrase[] = "hello";
    std::memcpy(board.data() + 8, "poster", 6);
    std::memcpy(board.data() + 41, phrase, sizeof(phrase) - 1);
    board[105] = 120; // two minutes
    Feed(IPC_CMD_MSG_BOARD, board);
    ASSERT_EQ(shown, std::vector<int>{'h'});
    Feed(IPC_CMD_USER_LEFT, Word(4));
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(m_Core.MessageBoard()[41], 'h');
    Feed(IPC_CMD_USER_LEFT, Word(3));
    EXPECT_EQ(shown, (std::vector<int>{'h', 0}));
    // Only the phrase goes: the rest of the record is kept as the room sent it.
    EXPECT_EQ(std::memcmp(m_Core.MessageBoard() + 8, "poster", 6), 0);
    EXPECT_EQ(m_Core.MessageBoard()[42], 'e');
    m_Core.SetDialogWindow(nullptr);
    test::MessageLog::Instance().SetHandler(dialog, {});
    DestroyWindow(dialog);
}

// The room's records crossed: a newcomer's record for a chair the frame still holds for the
// player who is leaving it. The game hears of one player on the chair, no ready mark or countdown
// moves, and the newcomer takes the chair when its holder's leave arrives.
TEST_F(QuilletUserCommandsTest, ANewcomerForAHeldChairWaitsForItsHolderToLeave) {
    Feed(IPC_CMD_USER_STATE, Status(3, "me", 0, 0));
    Feed(IPC_CMD_USER_STATE, Status(4, "other", 1, 0));
    m_View.sits.clear();
    m_View.statuses.clear();
    Feed(IPC_CMD_USER_STATE, Status(5, "new", 1, 1)); // ready
    Feed(IPC_CMD_USER_INFO, Info(5, 5005));           // his information comes while he waits
    Feed(IPC_CMD_USER_STATE, Status(5, "new", 1, 1)); // and his state again
    EXPECT_TRUE(m_View.sits.empty());
    EXPECT_TRUE(m_View.statuses.empty());
    EXPECT_EQ(m_Core.UserList().GetChairUserIndex(1), 4);
    EXPECT_FALSE(m_Core.UserList().IsChairReady(1));
    EXPECT_FALSE(m_Core.Countdowns().IsActive(0));
    EXPECT_FALSE(Known(5));

    Feed(IPC_CMD_USER_LEFT, Word(4));
    EXPECT_EQ(m_View.sits, (std::vector<std::pair<int, WORD>>{{1, 5}}));
    CClientUserInfo* newcomer = nullptr;
    ASSERT_TRUE(m_Core.UserList().FindUserByID(5005, &newcomer));
    EXPECT_EQ(newcomer->GetUserIndex(), 5);
    EXPECT_EQ(m_Panel.Log().users.count(5), 1u);
    EXPECT_EQ(m_Core.UserList().GetChairUserIndex(1), 5);
    EXPECT_TRUE(m_Core.UserList().IsChairReady(1));
    // One of two ready: the other's countdown runs.
    EXPECT_TRUE(m_Core.Countdowns().IsActive(0));
    m_Core.StopReadyCountdown(0);

    // A newcomer who leaves, or whose next record is for another chair, waits no longer.
    Feed(IPC_CMD_USER_STATE, Status(6, "gone", 1, 0));
    Feed(IPC_CMD_USER_LEFT, Word(6));
    Feed(IPC_CMD_USER_STATE, Status(7, "moved", 0, 0));
    Feed(IPC_CMD_USER_STATE, Status(7, "moved", 2, 4)); // now looking on
    m_View.sits.clear();
    Feed(IPC_CMD_USER_LEFT, Word(5));
    Feed(IPC_CMD_USER_LEFT, Word(3));
    EXPECT_TRUE(m_View.sits.empty());
    EXPECT_FALSE(Known(6));
}

// A record whose chair is one of the six but beyond the game's two is kept, and the game is told
// nothing of it, neither when it comes nor when its user leaves.
TEST_F(QuilletUserCommandsTest, AChairBeyondTheGamesIsNeverHandedToTheGame) {
    for (const DWORD status : {0u, 1u, 4u}) { // sitting, ready, looking on
        SCOPED_TRACE(status);
        m_View.sits.clear();
        m_View.statuses.clear();
        Feed(IPC_CMD_USER_STATE, Status(8, "far", 3, status));
        EXPECT_TRUE(Known(8));
        Feed(IPC_CMD_USER_LEFT, Word(8));
        EXPECT_FALSE(Known(8));
        EXPECT_TRUE(m_View.sits.empty());
        EXPECT_TRUE(m_View.statuses.empty());
    }
    EXPECT_EQ(m_Core.UserList().GetOccupiedCount(), 0);
}

// The panel's user icons show the players' states, with the props client in the program folder
// or without it.
class QuilletUserIconsTest : public QuilletUserCommandsTest, public ::testing::WithParamInterface<bool> {
protected:
    void PrepareProgramFolder() override {
        if (!GetParam()) {
            std::filesystem::remove(m_Program / "Zallit.so");
        }
    }
};

TEST_P(QuilletUserIconsTest, TheIconsFollowEveryStatusChange) {
    EXPECT_EQ(m_Core.ArePropsEnabled(), GetParam() ? TRUE : FALSE);
    Feed(IPC_CMD_USER_STATE, Status(3, "me", 0, 0));
    Feed(IPC_CMD_USER_STATE, Status(4, "other", 1, 0));
    Feed(IPC_CMD_USER_READY, Word(4));
    Feed(IPC_CMD_GAME_START, {});
    Feed(IPC_CMD_USER_LEFT, Word(4));
    // The two seats, the ready one, both at the start, the one left.
    EXPECT_EQ(m_Panel.Log().iconRefreshes, (std::vector<int>{0, 1, 1, 0, 1, 1}));
}

INSTANTIATE_TEST_SUITE_P(Props, QuilletUserIconsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "PropsOn" : "PropsOff";
                         });

} // namespace
