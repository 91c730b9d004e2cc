// The frame's plug-in interface driven as a game module drives it, with the lobby's channel end as
// the room: each operation, what reaches the room, and what is refused.

#include "frame/core/FrameSubCommands.h"
#include "frame/core/QuilletOperations.h"
#include "platform/sys/Library.h"
#include "tests/frame/play/PlayTable.h"

#include <array>
#include <filesystem>
#include <optional>

namespace test::play {
namespace {

using QuilletInterfaceTest = PlayTable;

// With the chat component's channel a typed line goes out as the channel's data, and the panel hears
// it went (nonzero), so that it clears its input; the channel's own answer is 0 for a line it took.
TEST_F(QuilletInterfaceTest, ALineSentThroughTheChatChannelIsSaidToHaveGone) {
    const auto create = ProcAddressAs<CreateChatViewProc>(GetModuleHandle("Korrin.dll"), "CreateChatView");
    ASSERT_NE(create, nullptr);
    IChatView* chatView = nullptr;
    ASSERT_TRUE(create(KORRIN_VERSION, &chatView, nullptr, frame.Hwnd(), ""));
    panel.Log().chatView = chatView;
    // SetUp handed this panel over before it had a chat view. It is set again so that the core has
    // a chat channel when the test asks for one.
    core.SetRightView(&panel);
    ASSERT_NE(core.ChatChannel(), nullptr);
    IRightViewSink* sink = core.PanelSink();
    tagChatFormat format{};
    // The index 0xFFFF names no single receiver. The answer is tested only for being nonzero,
    // which is what the panel goes by.
    EXPECT_NE(sink->vtbl->SendChatText(sink, "你好，朋友", 0xFFFF, &format), 0);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, IPC_CMD_SEND_CHANNEL_DATA);
    const std::string said(sent[0].second.begin(), sent[0].second.end());
    EXPECT_NE(said.find("你好，朋友"), std::string::npos);
    // A line the channel refuses (it carries no empty line) is said not to have gone.
    EXPECT_EQ(sink->vtbl->SendChatText(sink, "", 0xFFFF, &format), 0);
    EXPECT_TRUE(Sent().empty());
    // The panel lives on after the test body and is still set in the core during TearDown, so it
    // must let go of the view before the view is released.
    panel.Log().chatView = nullptr;
    chatView->Release();
}

// Two ways to send, with opposite answers: SendGameMessage returns TRUE when it sent, SendCmd
// returns 0. Both take at most 1023 bytes from the caller. A game message gains its sub-command in
// front, so the largest one is 1024 bytes on the channel.
TEST_F(QuilletInterfaceTest, GameMessagesAndRawCommandsAreSentWholeOrRefused) {
    IQuillet* q = Module();
    Bytes data(1024, 0x5A);
    ASSERT_TRUE(q->vtbl->SendGameMessage(q, 7, data.data(), 1023));
    EXPECT_FALSE(q->vtbl->SendGameMessage(q, 7, data.data(), 1024));
    EXPECT_FALSE(q->vtbl->SendGameMessage(q, 7, data.data(), -1));
    EXPECT_FALSE(q->vtbl->SendGameMessage(q, 7, nullptr, 3));
    // No data is allowed when the size is 0; a null pointer is refused only together with a size
    // above it.
    EXPECT_TRUE(q->vtbl->SendGameMessage(q, 8, nullptr, 0));

    EXPECT_EQ(q->vtbl->SendCmd(q, 73, data.data(), 1023), 0);
    EXPECT_NE(q->vtbl->SendCmd(q, 73, data.data(), 1024), 0);
    // Four bytes are a good size, so here it is the command number that is refused.
    EXPECT_NE(q->vtbl->SendCmd(q, 239, data.data(), 4), 0);
    EXPECT_NE(q->vtbl->SendCmd(q, 73, data.data(), -2), 0);
    EXPECT_NE(q->vtbl->SendCmd(q, 73, nullptr, 2), 0);

    auto sent = Sent();
    // Five calls of one kind and five of the other leave three commands: a refused call must not
    // send a shortened one.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].first, IPC_CMD_SEND_GAME_DATA);
    ASSERT_EQ(sent[0].second.size(), 1024u);
    EXPECT_EQ(sent[0].second[0], 7);
    EXPECT_EQ(sent[0].second[1023], 0x5A);
    EXPECT_EQ(sent[1].second, Bytes{8});
    EXPECT_EQ(sent[2].first, 73);
    EXPECT_EQ(sent[2].second.size(), 1023u);
}

TEST_F(QuilletInterfaceTest, UsersAtTheTableAreFoundByChairAndIndex) {
    IQuillet* q = Module();
    // A pointer that is not null and is never followed. It shows that a failed lookup sets the
    // caller's pointer to null and does not merely return FALSE.
    IClientUserInfo* user = reinterpret_cast<IClientUserInfo*>(this);
    EXPECT_FALSE(q->vtbl->GetMyUserInfo(q, &user));
    EXPECT_EQ(user, nullptr);
    SeatBoth();
    ASSERT_TRUE(q->vtbl->GetMyUserInfo(q, &user));
    // Without a buffer the name is given as the return value.
    EXPECT_STREQ(user->vtbl->GetUserName(user, nullptr, 0), "me");
    EXPECT_EQ(q->vtbl->GetChairUserIndex(q, 1), kOther);
    EXPECT_EQ(q->vtbl->GetSeatedCount(q), 2);
    // The chairs are 0 and 1, so these are one below, one above and two far outside; 255, the
    // server's number in game data, is no chair here either.
    for (int chair : {-1, 2, 6, 255}) {
        EXPECT_EQ(q->vtbl->GetChairUserIndex(q, chair), 0xFFFF);
        user = reinterpret_cast<IClientUserInfo*>(this);
        EXPECT_FALSE(q->vtbl->GetChairUser(q, chair, &user));
        EXPECT_EQ(user, nullptr);
    }
    ASSERT_TRUE(q->vtbl->GetChairUser(q, 1, &user));
    EXPECT_EQ(user->vtbl->GetUserIndex(user), kOther);
    EXPECT_TRUE(q->vtbl->GetUserInfo(q, kOther, &user));
    EXPECT_FALSE(q->vtbl->GetUserInfo(q, kOther, nullptr));
    EXPECT_FALSE(q->vtbl->GetUserInfo(q, 0xFFFF, &user));
    EXPECT_FALSE(q->vtbl->GetChairUser(q, 0, nullptr));
    int reserved = 7;
    EXPECT_TRUE(q->vtbl->GetReservedValue(q, &reserved));
    EXPECT_EQ(reserved, 0);
    // The core is a member of the fixture, not an object counted by its users, so a release from
    // the game must not end it.
    q->vtbl->Release(q); // leaves the core working
    EXPECT_EQ(q->vtbl->GetChairUserIndex(q, 0), kLocal);
}

// SendReady is refused while the server forbids the start, but the wish is kept: when the
// permission comes, the ready goes out without a second call. After that a call sends at once.
TEST_F(QuilletInterfaceTest, ReadyWaitsForTheServersLeaveAndGoesOutThen) {
    IQuillet* q = Module();
    EXPECT_FALSE(q->vtbl->SendReady(q)); // nobody known yet
    SeatBoth();
    FeedGame(255, FRAME_SUB_START_ALLOWED, Dword(0));
    EXPECT_FALSE(q->vtbl->SendReady(q));
    // The refused call must send nothing yet; otherwise the single ready counted below could be
    // the early one.
    EXPECT_TRUE(Sent().empty());
    FeedGame(255, FRAME_SUB_START_ALLOWED, Dword(1));
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, IPC_CMD_READY);
    EXPECT_TRUE(q->vtbl->SendReady(q));
    EXPECT_EQ(Sent().size(), 1u);
    q->vtbl->SendTableRequest(q);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].second, Bytes{FRAME_SUB_TABLE_REQUEST});
}

// The local user sits on chair 0. He is refused while the master is chair 1 and may propose once
// it is chair 0. An empty proposal is refused, and there is nothing to cancel until one has been
// made.
TEST_F(QuilletInterfaceTest, HostProposalsComeOnlyFromTheSittingMaster) {
    IQuillet* q = Module();
    const BYTE proposal[3] = {1, 2, 3};
    SeatBoth(0, true);
    FeedGame(255, FRAME_SUB_SET_MASTER_CHAIR, Dword(1));
    EXPECT_EQ(q->vtbl->GetMasterChair(q), 1);
    EXPECT_FALSE(q->vtbl->SendHostProposal(q, proposal, 3, TRUE)); // chair 0 is not the master's
    FeedGame(255, FRAME_SUB_SET_MASTER_CHAIR, Dword(0));
    EXPECT_FALSE(q->vtbl->CancelHostProposal(q));
    EXPECT_FALSE(q->vtbl->SendHostProposal(q, nullptr, 3, TRUE));
    EXPECT_FALSE(q->vtbl->SendHostProposal(q, proposal, 0, TRUE));
    ASSERT_TRUE(q->vtbl->SendHostProposal(q, proposal, 3, TRUE));
    EXPECT_FALSE(q->vtbl->SendHostProposal(q, proposal, 3, TRUE)); // one at a time
    // While a proposal is open the local user may not be ready, even though he is seated and no
    // game runs.
    EXPECT_FALSE(core.IsReadyAllowed());
    EXPECT_TRUE(q->vtbl->CancelHostProposal(q));
    auto sent = Sent();
    // Only the accepted proposal and its cancelling went out. The cancel carries no data and does
    // not repeat the proposal.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].second, (Bytes{FRAME_SUB_HOST_PROPOSAL, 1, 2, 3}));
    EXPECT_EQ(sent[1].second, Bytes{FRAME_SUB_HOST_CANCEL});
    // The pending ready goes out once the server allows the start again.
    FeedGame(255, FRAME_SUB_START_ALLOWED, Dword(1));
    sent = Sent();
    // No SendReady is called in this test, so this ready was left waiting by the proposal calls.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, IPC_CMD_READY);
}

TEST_F(QuilletInterfaceTest, LookOnPermissionFloatMessagesAndSeatRequests) {
    IQuillet* q = Module();
    SeatBoth();
    q->vtbl->SetLookonPermission(q, TRUE, 0xFFFF);
    // With 0xFFFF the call changes the general choice: TRUE sets 0x80, FALSE swaps it for 0x8000.
    // Bit 0x1, which allows the liked, stays set through both.
    EXPECT_EQ(core.LookonFlag(), 0x81);
    q->vtbl->SetLookonPermission(q, FALSE, 0xFFFF);
    EXPECT_EQ(core.LookonFlag(), 0x8001);
    EXPECT_FALSE(q->vtbl->IsLookonAllowed(q));
    // A looker-on of the local player gets his own permission; one who watches another does not.
    tagFrameUserStatus looker{};
    looker.wUserIndex = 30;
    looker.cbChair = 0;
    looker.dwStatus = 4;
    std::strcpy(looker.szLookonTarget, "me");
    CClientUserInfo watcher(looker);
    ASSERT_TRUE(core.UserList().AddUser(30, &watcher));
    q->vtbl->SetLookonPermission(q, TRUE, 30);
    // The other player sits at the table and watches nobody, so no message is made for him.
    q->vtbl->SetLookonPermission(q, TRUE, kOther);

    q->vtbl->SendFloatMessage(q, "name", "hello", 0x01020304);
    q->vtbl->SendFloatMessage(q, "name", nullptr, 1);
    // The record would need 4 + 32 + 1001 = 1037 bytes, more than the 1023 a command takes, so it
    // is dropped whole and not cut. The call before it has no text and sends nothing either.
    q->vtbl->SendFloatMessage(q, "name", std::string(1000, 'x').c_str(), 1); // past 1023 bytes
    EXPECT_TRUE(q->vtbl->RequestNewSeat(q));

    auto sent = Sent();
    // Two general permissions, one personal permission, one float message and one seat request, in
    // the order of the calls. The refused calls would show here as extra entries.
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].second, (Bytes{FRAME_SUB_LOOKON_PERMISSION, 1, 0, 0, 0, 0}));
    EXPECT_EQ(sent[1].second, (Bytes{FRAME_SUB_LOOKON_PERMISSION, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sent[2].first, IPC_CMD_GAME_DATA_TO_USERS);
    EXPECT_EQ(sent[2].second, (Bytes{1, 0, 30, 0, FRAME_SUB_LOOKON_PERMISSION, 1, 1, 0, 0, 0}));
    EXPECT_EQ(sent[3].first, IPC_CMD_FLOAT_MESSAGE);
    // The number comes first, low byte first, so 0x01020304 starts with 4. The name has a fixed
    // field of 32 bytes from offset 4, and the text starts at 36 with its closing zero counted:
    // six bytes for "hello".
    ASSERT_EQ(sent[3].second.size(), 4u + 32u + 6u);
    EXPECT_EQ(sent[3].second[0], 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[3].second.data() + 4)), "name");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[3].second.data() + 36)), "hello");
    EXPECT_EQ(sent[4].first, IPC_CMD_FIND_SEAT);

    // A player in a game asks for no new seat.
    core.UserList().SetChairStatus(2, 0);
    EXPECT_FALSE(q->vtbl->RequestNewSeat(q));
}

TEST_F(QuilletInterfaceTest, SettingsOfTheGameAreKeptInItsFile) {
    IQuillet* q = Module();
    char folder[] = "/tmp/play-config-XXXXXX";
    // mkdtemp writes the name it chose into the array, which is why the path is a writable array
    // and is used only after this call.
    ASSERT_NE(mkdtemp(folder), nullptr);
    frame::StartValues().gameFolder = folder;
    // A number that is not in the file reads as 1. A missing text reads as length 0 and empties
    // the buffer, so the old content does not pass for a setting.
    EXPECT_EQ(q->vtbl->ReadConfigInt(q, "Speed"), 1);
    char buffer[8] = "old";
    EXPECT_EQ(q->vtbl->ReadConfigString(q, "Name", buffer, sizeof(buffer)), 0);
    EXPECT_STREQ(buffer, "");
    ASSERT_TRUE(q->vtbl->WriteConfigString(q, "Speed", "42"));
    ASSERT_TRUE(q->vtbl->WriteConfigString(q, "Name", "tictactoe"));
    EXPECT_FALSE(q->vtbl->WriteConfigString(q, nullptr, "x"));
    EXPECT_EQ(q->vtbl->ReadConfigInt(q, "Speed"), 42);
    // The buffer has eight bytes, so "tictactoe" is cut to seven characters and a zero. The answer
    // is the length copied, not the length stored.
    EXPECT_EQ(q->vtbl->ReadConfigString(q, "Name", buffer, sizeof(buffer)), 7);
    EXPECT_STREQ(buffer, "tictact");
    q->vtbl->EnableSound(q, FALSE);
    q->vtbl->EnableFlashWindow(q, FALSE);
    q->vtbl->ShowUserInOut(q, FALSE);
    EXPECT_EQ(q->vtbl->ReadConfigInt(q, "EnableSound"), 0);
    EXPECT_EQ(q->vtbl->ReadConfigInt(q, "FlashWindow"), 0);
    EXPECT_EQ(q->vtbl->ReadConfigInt(q, "ShowUserIO"), 0);
    // The sound switch was followed by two others, yet its event is still the last one: the flash
    // and in-and-out switches tell the game nothing.
    EXPECT_EQ(view.events.back().first, kFrameEventSoundSwitched);
    // With sound off only the stop request succeeds.
    EXPECT_TRUE(q->vtbl->PlaySound(q, "null.wav", FALSE, FALSE));
    EXPECT_TRUE(q->vtbl->PlaySound(q, nullptr, FALSE, FALSE));
    EXPECT_FALSE(q->vtbl->PlaySound(q, "move.wav", FALSE, FALSE));
    EXPECT_FALSE(q->vtbl->PlayMusic(q, "tune.mid", TRUE));
    char directory[4];
    // A short buffer still counts as success: four bytes hold "/tm" and the zero.
    EXPECT_TRUE(q->vtbl->GetGameDirectory(q, directory, sizeof(directory)));
    EXPECT_STREQ(directory, "/tm");
    EXPECT_FALSE(q->vtbl->GetGameDirectory(q, nullptr, 4));
    std::filesystem::remove_all(folder);
}

TEST_F(QuilletInterfaceTest, TimersForwardedMessagesAndPanelsOfTheirOwn) {
    IQuillet* q = Module();
    // The interval is long, so that the timer is ended by the kill and does not run out on its
    // own. Killing it again fails, as does removing a forwarded message twice, so both answers
    // tell whether something was there.
    EXPECT_TRUE(q->vtbl->SetGameTimer(q, 3, 100000));
    EXPECT_TRUE(q->vtbl->KillGameTimer(q, 3));
    EXPECT_FALSE(q->vtbl->KillGameTimer(q, 3));
    EXPECT_TRUE(q->vtbl->AddForwardedMessage(q, 0x0400 + 7));
    EXPECT_TRUE(q->vtbl->RemoveForwardedMessage(q, 0x0400 + 7));
    EXPECT_FALSE(q->vtbl->RemoveForwardedMessage(q, 0x0400 + 7));
    // Only a game of panel mode 2 brings its own panel.
    test::RecordingRightView own;
    // The refusal must leave the panel set in SetUp in place, which the next check confirms. Null
    // is refused in the same way, so a game cannot take the panel away.
    EXPECT_FALSE(q->vtbl->SetRightView(q, &own));
    EXPECT_EQ(core.RightView(), &panel);
    EXPECT_FALSE(q->vtbl->SetRightView(q, nullptr));
    q->vtbl->ShowSystemMessage(q, "<b>done</b>");
    ASSERT_FALSE(panel.Log().chat.empty());
    EXPECT_NE(panel.Log().chat.back().find("<b>done</b>"), std::string::npos);
    // No level table has come from the server, so even index 0 has no name.
    EXPECT_EQ(q->vtbl->GetLevelName(q, 0), nullptr);
}

// The local user's own seat record: the room hears the frame's version and the game's client
// record, three int32 -1 unless the game fills them.
TEST_F(QuilletInterfaceTest, TheOwnSeatSendsTheClientRecordMinusOneUnlessTheGameFillsIt) {
    // The record is 34 bytes: the index in two and the name in 32. It has to come before the seat
    // record, because by it the core knows which user is the local one.
    Bytes self{LOBYTE(kLocal), HIBYTE(kLocal)};
    self.resize(34, 0);
    std::memcpy(self.data() + 2, "me", 2);
    Feed(IPC_CMD_SELF_INFO, self);
    const std::array<BYTE, 12> filled{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const struct {
        std::optional<std::array<BYTE, 12>> game;
        // A 32-bit -1 is four bytes of 0xFF, so the three of them make twelve.
        Bytes record;
    } cases[] = {{std::nullopt, Bytes(12, 0xFF)}, {filled, Bytes(filled.begin(), filled.end())}};
    for (const auto& c : cases) {
        view.clientInfo = c.game;
        // Empties the channel so that the second round cannot find the client record of the first.
        Sent();
        tagFrameUserStatus record{};
        record.wUserIndex = kLocal;
        std::strcpy(record.szName, "me");
        const BYTE* bytes = reinterpret_cast<const BYTE*>(&record);
        Feed(IPC_CMD_USER_STATE, Bytes(bytes, bytes + sizeof(record)));
        // Stays empty if no client record is sent, and the comparison then fails. The search is by
        // sub-command because other messages, such as the version, go out with it.
        Bytes clientInfo;
        for (const auto& [command, data] : Sent()) {
            if (command == IPC_CMD_SEND_GAME_DATA && !data.empty() && data[0] == FRAME_SUB_CLIENT_INFO) {
                clientInfo.assign(data.begin() + 1, data.end());
            }
        }
        EXPECT_EQ(clientInfo, c.record);
    }
}

// The game's window goes with the core: no message is forwarded to it once the core is gone.
TEST_F(QuilletInterfaceTest, TheForwardedMessagesGoWithTheCore) {
    {
        CQuillet second;
        tagGameInfo info;
        info.Reset();
        std::strcpy(info.moduleShortName, "PlayTest");
        ASSERT_TRUE(second.Init(&view, &info, frame.Hwnd(), "PlayTest"));
        IQuillet* q = &second;
        ASSERT_TRUE(q->vtbl->AddForwardedMessage(q, 0x0400 + 9));
        ASSERT_TRUE(frame::ForwardedMessages().contains(0x0400 + 9));
    }
    EXPECT_TRUE(frame::ForwardedMessages().empty());
}

} // namespace
} // namespace test::play
