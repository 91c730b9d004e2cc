// The room's game data and the frame's own sub-commands fed as the room sends them: short, long and
// malformed payloads, chairs from the server, and what reaches the game, the panel and the room.

#include "frame/core/FrameSubCommands.h"
#include "tests/frame/play/PlayTable.h"

#include <functional>

namespace test::play {
namespace {

using FrameSubCommandsTest = PlayTable;

// Note the argument order, size before value: Repeat(36, 'n') is 36 bytes of 'n', as in the string
// constructor.
Bytes Repeat(std::size_t size, BYTE value) {
    return Bytes(size, value);
}

// Joins the parts in their order with nothing between them, so a payload is written field by field
// and its size is the sum of the parts. An empty part adds nothing.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The table has two chairs. Of the six messages only two may reach the view: one from the seated
// chair 1 and one from chair 255, the number the room uses for itself. Everything else has to be
// dropped without a trace, so the exact count matters as much as the contents.
TEST_F(FrameSubCommandsTest, GameDataReachesTheGameOnlyFromKnownChairs) {
    FeedGame(1, 3, {7}); // before the local user's record
    SeatBoth();
    FeedGame(1, 3, {7, 8});
    FeedGame(255, 4, {});
    FeedGame(2, 5, {1});          // an empty chair
    FeedGame(200, 5, {1});        // no chair of the table
    Feed(IPC_CMD_GAME_DATA, {1}); // no sub
    ASSERT_EQ(view.messages.size(), 2u);
    // The view gets the chair apart and the sub-command as the first byte of the data: chair 1,
    // sub 3 and {7, 8} arrive as {3, 7, 8}. A message without data still arrives, as its
    // sub-command alone.
    EXPECT_EQ(view.messages[0], (std::pair<int, Bytes>{1, {3, 7, 8}}));
    EXPECT_EQ(view.messages[1], (std::pair<int, Bytes>{255, {4}}));
}

// Each row feeds one payload from chair 255 and checks what it changed. The rows run in order on
// one core, so a row sees the state left by those before it: after the scene row the game is no
// longer idle. Only the view's records and the message boxes are emptied between rows.
TEST_F(FrameSubCommandsTest, PayloadsShorterLongerOrMalformedAreTakenOnlyAsFarAsTheyHold) {
    SeatBoth();
    // The checks are lambdas holding the fixture's this pointer. They are called within the test
    // body, while the fixture is alive.
    struct Case {
        const char* what;
        BYTE sub;
        Bytes data;
        std::function<void()> check;
    };
    const std::string longText(2000, 'a');
    // The panel's chat log is not cleared between rows, so the long text row, which expects
    // exactly one line, must stay the first that writes to the chat; later text rows look at the
    // last line only. The good float payload is 2 + 32 + 3 = 37 bytes, one more than the refused
    // one. It goes out with its leading number widened to four bytes and the 32-byte name ended by
    // a zero after 31 characters.
    const Case cases[] = {
        {"short scene", FRAME_SUB_GAME_SCENE, {1, 2, 3}, [this] { EXPECT_TRUE(view.scenes.empty()); }},
        {"scene",
         FRAME_SUB_GAME_SCENE_ALT,
         {0, 0, 0, 0, 9},
         [this] {
             EXPECT_EQ(view.scenes, std::vector<Bytes>{{9}});
             EXPECT_FALSE(core.IsGameIdle());
         }},
        {"short master", FRAME_SUB_SET_MASTER_CHAIR, {1, 0, 0}, [this] { EXPECT_EQ(core.MasterChair(), 0); }},
        {"ready of no chair", FRAME_SUB_CHAIR_READY, Dword(2),
         [this] {
             EXPECT_FALSE(core.UserList().IsChairReady(2));
             EXPECT_TRUE(view.statuses.empty());
         }},
        {"ready of a huge chair", FRAME_SUB_CHAIR_READY, Dword(0xFFFFFFFF),
         [this] { EXPECT_TRUE(view.statuses.empty()); }},
        {"ready", FRAME_SUB_CHAIR_READY, Dword(1),
         [this] {
             EXPECT_TRUE(core.UserList().IsChairReady(1));
             EXPECT_EQ(view.statuses, (std::vector<std::pair<int, int>>{{1, 1}}));
         }},
        {"long text", FRAME_SUB_SYSTEM_TEXT, Bytes(longText.begin(), longText.end()),
         [this] {
             ASSERT_EQ(panel.Log().chat.size(), 1u);
             EXPECT_NE(panel.Log().chat[0].find(std::string(1023, 'a') + "</font>"), std::string::npos);
         }},
        {"text to its zero",
         FRAME_SUB_SYSTEM_TEXT,
         {'o', 'k', 0, 'x'},
         [this] { EXPECT_NE(panel.Log().chat.back().find(">ok</font>"), std::string::npos); }},
        {"error text",
         FRAME_SUB_ERROR_TEXT,
         {'b', 'a', 'd'},
         [this] { EXPECT_EQ(boxes, std::vector<std::string>{"错误:bad"}); }},
        {"short float", FRAME_SUB_FLOAT_MESSAGE, Repeat(36, 'n'), [this] { EXPECT_TRUE(Sent().empty()); }},
        {"float", FRAME_SUB_FLOAT_MESSAGE, Concat({{3, 0}, Repeat(32, 'n'), {'h', 'i', 0}}),
         [this] {
             auto sent = Sent();
             ASSERT_EQ(sent.size(), 1u);
             EXPECT_EQ(sent[0].first, IPC_CMD_FLOAT_MESSAGE);
             EXPECT_EQ(sent[0].second, Concat({{3, 0, 0, 0}, Repeat(31, 'n'), {0, 'h', 'i', 0}}));
         }},
        {"short extra", FRAME_SUB_GAME_EXTRA, {1, 2}, [this] { EXPECT_TRUE(view.frameData.empty()); }},
        {"extra",
         FRAME_SUB_GAME_EXTRA,
         {5, 0, 0, 0},
         [this] {
             EXPECT_EQ(view.frameData, (std::vector<std::pair<int, Bytes>>{{5, {}}}));
         }},
        {"download past its record",
         FRAME_SUB_DOWNLOAD_FILE,
         {1, 200, 200, 'u'},
         [this] { EXPECT_TRUE(Sent().empty()); }},
        {"level table of 40", FRAME_SUB_LEVEL_TABLE,
         Concat({Dword(1), Dword(40), Repeat(4 * 40, 0), Repeat(32 * 40, 'L')}),
         [this] {
             // The payload announces 40 levels but 32 are kept, so index 31 is the last and 32
             // gives null. The names fill their 32 bytes with no zero, and the name read back must
             // still end after 32 characters. In the next row 40 bytes of names hold one whole
             // name of 32, so one level counts, not three.
             EXPECT_EQ(core.Levels().Count(), 32u);
             EXPECT_EQ(std::string(core.GetLevelName(31)), std::string(32, 'L'));
             EXPECT_EQ(core.GetLevelName(32), nullptr);
             EXPECT_TRUE(frame::StartValues().roomScoreFlag);
         }},
        {"level table cut short", FRAME_SUB_LEVEL_TABLE,
         Concat({Dword(0), Dword(3), Repeat(12, 0), Repeat(40, 'M')}),
         [this] { EXPECT_EQ(core.Levels().Count(), 1u); }},
        {"not the frame's", 140, Repeat(8, 1), [this] { EXPECT_TRUE(Sent().empty()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied before the feed, so a row that expects nothing is not failed by what an earlier
        // row recorded.
        view.Clear();
        boxes.clear();
        FeedGame(255, c.sub, c.data);
        c.check();
    }
}

// The first payload byte is the sender's chair, and only 255 stands for the server. Seated chairs,
// an absent one and 254, the nearest value below, are tried with commands that would each leave a
// visible mark.
TEST_F(FrameSubCommandsTest, TheFramesOwnSubCommandsAreTakenOnlyFromTheServer) {
    SeatBoth();
    // A player's message with a frame sub-command is relayed with his chair: not the server's.
    for (int chair : {0, 1, 5, 254}) {
        FeedGame(static_cast<BYTE>(chair), FRAME_SUB_SYSTEM_TEXT, {'x'});
        FeedGame(static_cast<BYTE>(chair), FRAME_SUB_ERROR_TEXT, {'x'});
        FeedGame(static_cast<BYTE>(chair), FRAME_SUB_GAME_END, {});
        FeedGame(static_cast<BYTE>(chair), FRAME_SUB_SET_MASTER_CHAIR, Dword(1));
    }
    EXPECT_TRUE(panel.Log().chat.empty());
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(view.ends.empty());
    EXPECT_EQ(core.MasterChair(), 0);
    // The same payload from 255 does change the master chair, which shows that the sender, not the
    // data, stopped the earlier ones.
    FeedGame(255, FRAME_SUB_SET_MASTER_CHAIR, Dword(1));
    EXPECT_EQ(core.MasterChair(), 1);
}

TEST_F(FrameSubCommandsTest, AGameRunsFromStartToEnd) {
    // A start before the local user is known shows the error and closes the frame.
    FeedGame(255, FRAME_SUB_GAME_START, Dword(0));
    // This call goes to the handler directly, past the channel command that Feed uses, so the test
    // has to pump the window's messages itself. The temporary from Dword lives until the call
    // returns. The two starts together give one box and one close.
    core.OnFrameSubCommand(255, FRAME_SUB_GAME_START, Dword(0).data(), 4);
    CTestFrameWindow::Pump();
    EXPECT_EQ(boxes, std::vector<std::string>{":游戏数据错误!"});
    EXPECT_EQ(frame.CloseCount(), 1);

    SeatBoth();
    core.UserList().SetChairReady(-1, TRUE);
    // The first four bytes belong to the start itself; what follows them, {4, 2}, is handed to the
    // game as its scene. One command thus gives both a start and a scene.
    FeedGame(255, FRAME_SUB_GAME_START, {0, 0, 0, 0, 4, 2});
    EXPECT_EQ(view.starts, 1);
    EXPECT_EQ(view.scenes, (std::vector<Bytes>{{4, 2}}));
    EXPECT_FALSE(core.UserList().IsChairReady(0));
    EXPECT_FALSE(core.IsGameIdle());
    CClientUserInfo* other = nullptr;
    ASSERT_TRUE(core.UserList().GetChairUser(1, &other));
    EXPECT_EQ(other->GetUserStatus(), 2);
    auto sent = Sent();
    // The start is answered with one message, the scene acknowledgement, which carries no data
    // after its sub-command.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].second, Bytes{FRAME_SUB_SCENE_ACK});

    // The other player leaves during the game: his chair stays his until the game ends.
    ASSERT_TRUE(core.UserList().RemoveUser(kOther, TRUE));
    // The index is kept although the user is already removed, so a game in progress can still tell
    // whose chair it is. The end of the game then frees the chair, and it reads 0xFFFF, the value
    // for nobody.
    EXPECT_EQ(core.UserList().GetChairUserIndex(1), kOther);
    FeedGame(255, FRAME_SUB_GAME_END, {1, 2});
    EXPECT_EQ(view.ends, (std::vector<Bytes>{{1, 2}}));
    EXPECT_TRUE(core.IsGameIdle());
    EXPECT_EQ(core.UserList().GetChairUserIndex(1), 0xFFFF);

    FeedGame(255, FRAME_SUB_GAME_END_TEXT, {'<', 'b', '>', 'w', '<', '/', 'b', '>'});
    EXPECT_NE(panel.Log().chat.back().find("<b>w</b>"), std::string::npos); // the server's own markup
    EXPECT_EQ(view.events.back().first, 7);
    FeedGame(255, FRAME_SUB_KICKED_BY_HOST, {});
    EXPECT_NE(panel.Log().chat.back().find("您被桌主踢出房间!"), std::string::npos);
}

} // namespace
} // namespace test::play
