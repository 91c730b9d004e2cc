// The core's three sinks as the panel, the chat component and the props client call them, against
// the lobby's real channel end: every record they send, byte for byte, and what they refuse.

#include "frame/base/RightViewSink.h"
#include "frame/core/FrameSubCommands.h"
#include "platform/sys/Clock.h"
#include "tests/frame/play/PlayTable.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/TempFolders.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace {

using test::play::Bytes;

class CoreSinksTest : public test::play::PlayTable {
protected:
    // The interfaces are tables of functions, so a call through Table() has to pass Sink() again
    // as its first argument.
    IRightViewSink* Sink() { return core.PanelSink(); }
    const IRightViewSinkVtbl& Table() { return *core.PanelSink()->vtbl; }
    // Null when the index is unknown. The tests use the result unchecked, so they seat the users
    // first.
    CClientUserInfo* User(WORD index) {
        CClientUserInfo* user = nullptr;
        return core.UserList().FindUser(index, &user) ? user : nullptr;
    }
    // A looker-on of chair `chair`, watching the player called `watched`.
    void Looker(WORD index, int chair, const char* name, const char* watched) {
        // The record starts out all zero, so the fields not set here are zero and the rest of each
        // name field is too. It is fed whole, as raw bytes, the way the lobby's own user state
        // would arrive.
        tagFrameUserStatus record{};
        record.wUserIndex = index;
        record.cbChair = static_cast<signed char>(chair);
        record.dwStatus = frame::kStatusLookingOn;
        std::strcpy(record.szName, name);
        std::strcpy(record.szLookonTarget, watched);
        const BYTE* bytes = reinterpret_cast<const BYTE*>(&record);
        Feed(IPC_CMD_USER_STATE, Bytes(bytes, bytes + sizeof(record)));
    }
    // Words go on the channel low byte first: 0x0102 becomes 02 01.
    static Bytes Word(WORD value) { return {LOBYTE(value), HIBYTE(value)}; }
    // Only the characters, with no closing zero; records with a fixed name field add their padding
    // themselves.
    static Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }
    static Bytes Join(std::initializer_list<Bytes> parts) {
        Bytes out;
        for (const Bytes& part : parts) {
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }

    test::TempFolders folders;
};

TEST_F(CoreSinksTest, ANetworkCheckRunsOnceUntilAnsweredOrStale) {
    // The clock is put in before anything is seated or checked, so the ticks below move only by
    // Advance and the 30 second limit can be met to the millisecond.
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    SeatBoth();
    // A return of 0 does not tell a refusal from a start: unknown users and a fresh check both
    // give it. Only the list of sent records below separates them.
    EXPECT_EQ(Table().CheckNetwork(Sink(), 0xFFFF), 0);
    EXPECT_EQ(Table().CheckNetwork(Sink(), 77), 0);
    EXPECT_EQ(Table().CheckNetwork(Sink(), kOther), 0);
    // A tick of 0 means that no check is running, so a started one must hold another value.
    // Starting it marks the local user with the same tick as the user checked.
    const DWORD started = User(kOther)->GetNetCheckTick();
    EXPECT_NE(started, 0u);
    EXPECT_EQ(User(kLocal)->GetNetCheckTick(), started);
    // While a check runs, a second call sends nothing and returns the tick at which the first one
    // began.
    EXPECT_EQ(static_cast<DWORD>(Table().CheckNetwork(Sink(), kOther)), started);
    EXPECT_EQ(Sent(), (std::vector<std::pair<BYTE, Bytes>>{{IPC_CMD_NET_CHECK, Word(kOther)}}));
    // The answer clears the check; one never answered stops blocking after 30 seconds.
    Feed(IPC_CMD_NET_CHECK_RESULT, Join({Word(kOther), Dword(40)}));
    EXPECT_EQ(User(kOther)->GetNetCheckTick(), 0u);
    EXPECT_EQ(User(kOther)->GetNetDelay(), 40);
    EXPECT_EQ(Table().CheckNetwork(Sink(), kOther), 0);
    // The second check began at the present reading of the clock. At 29999 ms it still blocks, and
    // one more millisecond, 30000 in all, lets a new one start.
    clock.Advance(29999);
    EXPECT_NE(Table().CheckNetwork(Sink(), kOther), 0);
    clock.Advance(1);
    EXPECT_EQ(Table().CheckNetwork(Sink(), kOther), 0);
    // Sent() hands over only what came since it was last called: the check after the answer and
    // the one after the timeout. The blocked call between them added nothing.
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(CoreSinksTest, TypedLinesGoOutAsTableChatUpTo1018Characters) {
    SeatBoth();
    tagChatFormat format;
    format.crColor = RGB(1, 2, 3);
    // The longest line allowed. With two bytes of target and three of colour, its record is 2 + 3
    // + 1018 = 1023 bytes.
    const std::string longest(1018, 'x');
    EXPECT_EQ(Table().SendChatText(Sink(), longest.c_str(), kOther, &format), 1);
    // One character more is refused outright, not cut short: the call returns 0 and just two
    // records are found below.
    EXPECT_EQ(Table().SendChatText(Sink(), std::string(1019, 'x').c_str(), 0xFFFF, &format), 0);
    Table().SendChatText(Sink(), "hi", 0xFFFF, &format);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (std::pair<BYTE, Bytes>{IPC_CMD_SEND_TABLE_CHAT,
                                               Join({Word(kOther), {1, 2, 3}, Text(longest)})}));
    EXPECT_EQ(sent[1],
              (std::pair<BYTE, Bytes>{IPC_CMD_SEND_TABLE_CHAT, Join({{0xFF, 0xFF, 1, 2, 3}, Text("hi")})}));
    // Nothing goes out on a closed link.
    core.CloseLink();
    EXPECT_EQ(Table().SendChatText(Sink(), "hi", 0xFFFF, &format), 0);
}

TEST_F(CoreSinksTest, TheConsoleWordsPrintSpectatorsAndDismissThemOnlyWithTheRight) {
    SeatBoth();
    // The first name holds markup on purpose: it must reach the log escaped, or it would be read
    // as tags inside the font element.
    Looker(20, 0, "<b>w</b>", "me");
    Looker(21, 1, "v", "you");
    // Seating and arriving users may already have written to the log, so it is emptied to count
    // only the lines of the command.
    panel.Log().chat.clear();
    tagChatFormat format;
    Table().SendChatText(Sink(), "print spectators", 0xFFFF, &format);
    // The spectators are numbered from 0 across both chairs. The command itself stays at home: the
    // records checked further down hold nothing for it.
    ASSERT_EQ(panel.Log().chat.size(), 2u);
    EXPECT_EQ(panel.Log().chat[0], "<font color='#bcbcbc'>Spectator 0:&lt;b&gt;w&lt;/b&gt;</font>");
    EXPECT_EQ(panel.Log().chat[1], "<font color='#bcbcbc'>Spectator 1:v</font>");
    Table().SendChatText(Sink(), "Dismiss", 0xFFFF, &format);
    // The same word is sent before and after the right 0x800 is given. Without the right it goes
    // out as ordinary table chat; with it, it becomes a game data record of the sub-command and
    // four zero bytes.
    User(kLocal)->SetUserRight(0x800);
    Table().SendChatText(Sink(), "Dismiss", 0xFFFF, &format);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (std::pair<BYTE, Bytes>{IPC_CMD_SEND_TABLE_CHAT,
                                               Join({{0xFF, 0xFF, 0, 0, 0}, Text("Dismiss")})}));
    EXPECT_EQ(sent[1],
              (std::pair<BYTE, Bytes>{IPC_CMD_SEND_GAME_DATA, {FRAME_SUB_DISMISS_LOOKERS, 0, 0, 0, 0}}));
}

TEST_F(CoreSinksTest, EachCommandSendsItsRecord) {
    // (The call for an administrator is the table's own marker of the end of what was sent.)
    SeatBoth();
    // The cases share one core and run in this order, which matters: "same relation" sends nothing
    // only because "relation" has already set 2. An empty list of records means that the call must
    // send nothing.
    const struct {
        const char* what;
        std::function<void()> act;
        std::vector<std::pair<BYTE, Bytes>> records;
    } cases[] = {
        {"show lobby", [&] { Table().DoCommand(Sink(), kSinkShowLobby); }, {{IPC_CMD_SHOW_LOBBY, {}}}},
        {"forum", [&] { Table().DoUserCommand(Sink(), kUserOpenForum, 0, 0); }, {{IPC_CMD_OPEN_FORUM, {}}}},
        {"kick",
         [&] { Table().DoUserCommand(Sink(), kUserKick, kOther, 0); },
         {{IPC_CMD_KICK_USER, Word(kOther)}}},
        {"relation",
         [&] { Table().SetUserRelation(Sink(), kOther, 2); },
         {{IPC_CMD_SET_RELATION, Join({Word(kOther), Dword(2)})}}},
        {"same relation", [&] { Table().SetUserRelation(Sink(), kOther, 2); }, {}},
        {"unknown relation", [&] { Table().SetUserRelation(Sink(), 77, 1); }, {}},
        {"nothing for 4", [&] { Table().DoCommand(Sink(), 4); }, {}},
        {"leave message",
         [&] { core.PostLeaveMessage(2, 7); },
         {{IPC_CMD_LEAVE_MESSAGE,
           [] {
               // A fixed record of 113 bytes: the first argument lands at offset 1, the second at
               // offset 40, and the rest stays zero.
               Bytes record(113, 0);
               record[1] = 2;
               record[40] = 7;
               return record;
           }()}}},
        {"prop use, no target",
         [&] { core.PropSink()->UseProperty(5, "", 0, 0, nullptr); },
         {{IPC_CMD_PROP_USE,
           [] {
               // User, target and prop take 2 + 2 + 4 = 8 bytes, and 64 bytes of data follow, 72
               // in all. With no target name the target is 0xFFFF, and with null data the 64 bytes
               // are zero. The names in the buying and giving records below fill 32 bytes, "you"
               // and 29 zeros.
               Bytes record = Join({Word(kLocal), Word(0xFFFF), Dword(5)});
               record.resize(72, 0);
               return record;
           }()}}},
        {"prop use on you",
         [&] { core.PropSink()->UseProperty(6, "you", 0, 0, Bytes(64, 0xAB).data()); },
         {{IPC_CMD_PROP_USE, Join({Word(kLocal), Word(kOther), Dword(6), Bytes(64, 0xAB)})}}},
        {"prop use, gone", [&] { core.PropSink()->UseProperty(6, "gone", 0, 0, nullptr); }, {}},
        {"buy for",
         [&] { core.PropSink()->BuyPropertyFor(4, 9, 1, "you"); },
         {{IPC_CMD_PROP_BUY_FOR, Join({{4}, Dword(9), Word(1), Text("you"), Bytes(29, 0)})}}},
        {"give",
         [&] { core.PropSink()->GiveProperty(9, "you"); },
         {{IPC_CMD_PROP_GIVE, Join({Dword(9), Text("you"), Bytes(29, 0)})}}},
        {"buy", [&] { core.PropSink()->BuyProperty(9); }, {{IPC_CMD_PROP_BUY, Dword(9)}}},
        {"prop request",
         [&] { core.PropSink()->PropertyRequest(1, "abc", 3); },
         {{IPC_CMD_PROP_SEND, Text("abc")}}},
        {"other request", [&] { core.PropSink()->PropertyRequest(2, "abc", 3); }, {}},
        {"channel data",
         [&] { core.ChatSink()->vtbl->SendChannelData(core.ChatSink(), "\x01\x02", 2); },
         {{IPC_CMD_SEND_CHANNEL_DATA, {1, 2}}}},
    };
    // The calls happen here, not while the table is built, and Sent() is read after each one, so a
    // record can't be counted for the wrong case.
    for (const auto& c : cases) {
        c.act();
        EXPECT_EQ(Sent(), c.records) << c.what;
    }
    // Setting a relation also changes the core's own user, which is what lets the repeated call be
    // recognised.
    EXPECT_EQ(User(kOther)->GetRelation(), 2);
    // Exactly one box in the whole run: the prop used on the name that is not at the table. The
    // other refusals are silent.
    EXPECT_EQ(boxes, std::vector<std::string>{
                         "提示:对不起，您所选择的用户已离开，道具使用失败，请重新选择使用对象!"});
}

TEST_F(CoreSinksTest, TheOptionsTellTheCoresSwitches) {
    SeatBoth();
    // Null is passed as the buffer, which will do for the options that answer by their return
    // value alone; the props list is asked for separately, with a buffer.
    const auto option = [&](int code) { return Table().GetOption(Sink(), code, nullptr); };
    EXPECT_EQ(option(kOptionShowUserInOut), 1);
    EXPECT_EQ(option(kOptionSound), 1);
    EXPECT_EQ(option(kOptionLookonFlag), 1);
    EXPECT_EQ(option(kOptionLookonAllowed), 1);
    EXPECT_EQ(option(kOptionChatManager), 0); // no chat component in this program folder
    EXPECT_EQ(option(kOptionAutoSeat), 0);
    EXPECT_EQ(option(99), 0);
    // The command switches the sound over, from the 1 seen above to 0.
    Table().DoUserCommand(Sink(), kUserSound, 0, 0);
    EXPECT_EQ(option(kOptionSound), 0);
    BYTE props[1409];
    // Filled with a value other than zero, so that zeros in the first and last bytes show that the
    // call wrote to both ends of the 1409 bytes, even with no props to list.
    std::memset(props, 0xEE, sizeof(props));
    EXPECT_EQ(Table().GetOption(Sink(), kOptionPropList, props), 0);
    EXPECT_EQ(props[0], 0);
    EXPECT_EQ(props[1408], 0);
    // Names stay hidden while seats are given out, the local user's too.
    char name[8] = {};
    DWORD id = 0;
    EXPECT_TRUE(core.ChatSink()->vtbl->GetUserNameAndID(core.ChatSink(), kOther, sizeof(name), name, &id));
    EXPECT_STREQ(name, "you");
    // From here on names are withheld. The lookup that has just worked for the other user now
    // fails even for the local one.
    Feed(IPC_CMD_AUTO_SEAT_MODE, {});
    EXPECT_EQ(option(kOptionAutoSeat), 1);
    EXPECT_FALSE(core.ChatSink()->vtbl->GetUserNameAndID(core.ChatSink(), kLocal, sizeof(name), name, &id));
    // The chat target and the master chair's user.
    Table().SetChatTarget(Sink(), kOther);
    EXPECT_EQ(Table().GetChatTarget(Sink()), kOther);
    EXPECT_EQ(Table().GetMasterChairUserIndex(Sink()), kLocal);
}

TEST_F(CoreSinksTest, PagesOpenOnlyForWebAddressesAndAsOneArgument) {
    // It has to be in place before the first page is opened, as it records the starts that are
    // read back below.
    test::RecordingLauncher launcher(folders);
    for (const char* refused :
         {"file:///etc/passwd", "/bin/sh", "javascript:alert(1)", "http://a b", "http://a\tb"}) {
        // Results up to 32 are failures, as with ShellExecute. The refused addresses are of two
        // kinds: those that are not web addresses, and those with a space or a tab inside.
        EXPECT_LE(core.OpenUrlWithShow(refused, 1), 32) << refused;
    }
    EXPECT_EQ(core.OpenWebPage(nullptr), 0);
    // Quotes, semicolons and the dollar sign are allowed in an address, but they must arrive
    // unchanged as one argument, with no shell reading them; the last check compares the text
    // character by character.
    EXPECT_GT(core.OpenUrlWithShow("https://x.example/a?b=1;$(rm)&c='\"`", 1), 32);
    SeatBoth();
    Table().DoCommand(Sink(), kSinkVisitStatistics);
    auto starts = launcher.Starts(2);
    // The launchers run side by side: their order in the log is theirs.
    std::sort(starts.begin(), starts.end());
    ASSERT_EQ(starts.size(), 2u);
    // The statistics address names no room (no game control) and encodes the module's name.
    EXPECT_EQ(starts[0],
              std::vector<std::string>{frame::StartValues().statisticsSite +
                                       "/visitstat/gameroomlinkcount.aspx?linkid=2&userid=-1ID&gamename="
                                       "PlayTest&roomname="});
    EXPECT_EQ(starts[1], std::vector<std::string>{"https://x.example/a?b=1;$(rm)&c='\"`"});
}

} // namespace
