// Who may watch the local player: each kind of looker-on against its allow bit, its deny bit and
// neither; the exception list; the permissions sent when the player changes his choice; and the
// user link of the chat, read back by Python's HTML parser.

#include "frame/base/RightViewSink.h"
#include "frame/core/FrameSubCommands.h"
#include "platform/base/Gbk.h"
#include "tests/frame/play/PlayTable.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolders.h"

#include <cstring>
#include <functional>
#include <string>

namespace {

using test::play::Bytes;

constexpr WORD kLooker = 30;

class LookonRulesTest : public test::play::PlayTable {
protected:
    // Gives the list's own record, so a change made through the pointer is what the core's rules
    // see next. It is null for an unknown index.
    CClientUserInfo* User(WORD index) {
        CClientUserInfo* user = nullptr;
        return core.UserList().FindUser(index, &user) ? user : nullptr;
    }
    // Sends the record through the channel command, as the room would, where Seat adds a user to
    // the list directly. Every looker-on is put on chair 0, so the name in szLookonTarget is what
    // sets those who watch the local player apart from those who watch another. The record starts
    // zeroed, so all bytes sent are defined.
    void AddLooker(WORD index, const char* name, const char* watched) {
        tagFrameUserStatus record{};
        record.wUserIndex = index;
        record.cbChair = 0;
        record.dwStatus = frame::kStatusLookingOn;
        std::strcpy(record.szName, name);
        std::strcpy(record.szLookonTarget, watched);
        const BYTE* bytes = reinterpret_cast<const BYTE*>(&record);
        Feed(IPC_CMD_USER_STATE, Bytes(bytes, bytes + sizeof(record)));
    }

    // A member of the derived class is built after those of PlayTable, so these folders are the
    // ones in force when SetUp runs, and the LookonFlag setting is kept there.
    test::TempFolders folders;
};

// Each row makes the looker-on fit one kind, then tries the kind's allow bit, its deny bit and a
// flag with neither. A deny bit is its allow bit shifted left by eight: 0x4 allows the same club
// and 0x400 denies it. Club names that differ only in their brackets, club(a) and club(b), count
// as the same club.
TEST_F(LookonRulesTest, EachKindOfLookerOnMeetsItsBits) {
    SeatBoth();
    AddLooker(kLooker, "w", "me");
    CClientUserInfo* local = User(kLocal);
    CClientUserInfo* looker = User(kLooker);
    ASSERT_NE(looker, nullptr);
    const struct {
        const char* kind;
        DWORD allow;
        DWORD deny;
        std::function<void()> make;
    } rows[] = {
        {"liked", 0x1, 0x100, [&] { looker->SetRelation(1); }},
        {"disliked", 0x2, 0x200, [&] { looker->SetRelation(2); }},
        {"same club", 0x4, 0x400,
         [&] {
             local->SetClubName("club(a)");
             looker->SetClubName("club(b)");
         }},
        {"same address", 0x10, 0x1000,
         [&] {
             for (CClientUserInfo* user : {local, looker}) {
                 user->SetAddress1("p");
                 user->SetAddress2("c");
             }
         }},
        {"opposite gender", 0x40, 0x4000,
         [&] {
             local->SetGender(1);
             looker->SetGender(2);
         }},
        {"same gender", 0x20, 0x2000,
         [&] {
             local->SetGender(1);
             looker->SetGender(1);
         }},
        {"anybody", 0x80, 0x8000, [] {}},
    };
    for (const auto& row : rows) {
        // Both users are put back to neutral values first, so a row passes by what its own make
        // sets and not by a leftover of the row before.
        for (CClientUserInfo* user : {local, looker}) {
            user->SetRelation(0);
            user->SetClubName("");
            user->SetAddress1("");
            user->SetAddress2("");
            user->SetGender(0);
        }
        row.make();
        core.SetLookonFlag(static_cast<int>(row.allow));
        EXPECT_TRUE(core.IsLookonAllowed(kLooker)) << row.kind << " allowed";
        core.SetLookonFlag(static_cast<int>(row.deny));
        EXPECT_FALSE(core.IsLookonAllowed(kLooker)) << row.kind << " denied";
        // Neither bit: the default decides, as it does for unknown users and for everybody.
        core.SetLookonFlag(static_cast<int>(row.allow == 0x80 ? 0x1000000 : 0x80));
        // For most rows the flag 0x80 is the default that lets anybody watch, so the answer is
        // TRUE. The anybody row cannot use its own bit for that; it sets a bit outside the table,
        // and the answer must then agree with LookonAllowed.
        const BOOL fallback = row.allow == 0x80 ? core.LookonAllowed() : TRUE;
        EXPECT_EQ(core.IsLookonAllowed(kLooker), fallback) << row.kind << " neither";
        EXPECT_EQ(core.IsLookonAllowed(0xFFFF), core.LookonAllowed());
        EXPECT_EQ(core.IsLookonAllowed(77), core.LookonAllowed());
    }
}

TEST_F(LookonRulesTest, ADislikedLookerMayWatchWhenEverybodyElseMayNot) {
    SeatBoth();
    AddLooker(kLooker, "w", "me");
    AddLooker(kLooker + 1, "v", "me");
    User(kLooker)->SetRelation(2);
    Sent();
    // The flag denies anybody with 0x8000 but allows the disliked with 0x2. The looker-on with
    // relation 2 is let in by his own bit; the other fits no special kind and falls to the general
    // denial. Together the bits are 32768 + 2 = 32770, the text found in the settings.
    core.SetLookonFlag(0x8000 | 0x2);
    EXPECT_TRUE(core.IsLookonAllowed(kLooker));
    EXPECT_FALSE(core.IsLookonAllowed(kLooker + 1));
    // The choice is written and each looker-on of the player's chair hears his permission.
    char flag[16] = {};
    core.Settings().ReadString("LookonFlag", flag, sizeof(flag));
    EXPECT_STREQ(flag, "32770");
    // Builds the message for one receiver: the number 1 and his index, both low byte first, then
    // the sub-command and the permission. The last four bytes hold 1 here, and 0 in the message
    // that goes to the whole table.
    const auto one = [](WORD index, BYTE allow) {
        return std::pair<BYTE, Bytes>{
            IPC_CMD_GAME_DATA_TO_USERS,
            {1, 0, LOBYTE(index), HIBYTE(index), FRAME_SUB_LOOKON_PERMISSION, allow, 1, 0, 0, 0}};
    };
    EXPECT_EQ(Sent(), (std::vector<std::pair<BYTE, Bytes>>{one(kLooker, 1), one(kLooker + 1, 0)}));
    // The same value again sends nothing.
    core.SetLookonFlag(0x8000 | 0x2);
    EXPECT_TRUE(Sent().empty());
}

// A looker-on who watches the other player and an index nobody has are passed over without a
// message. Index 0xFFFF means everybody: it goes out as ordinary game data and also changes the
// general permission.
TEST_F(LookonRulesTest, OnlyALookerOnOfTheLocalPlayerHearsThePanelsChoice) {
    SeatBoth();
    AddLooker(kLooker, "w", "you");
    AddLooker(kLooker + 1, "v", "me");
    // Empties what seating and adding the users sent, so that the checks below see the panel's
    // choices alone.
    Sent();
    IRightViewSink* sink = core.PanelSink();
    sink->vtbl->SetUserLookon(sink, kLooker, TRUE);
    sink->vtbl->SetUserLookon(sink, 77, TRUE);
    EXPECT_TRUE(Sent().empty());
    sink->vtbl->SetUserLookon(sink, kLooker + 1, FALSE);
    sink->vtbl->SetUserLookon(sink, 0xFFFF, FALSE);
    EXPECT_EQ(
        Sent(),
        (std::vector<std::pair<BYTE, Bytes>>{
            {IPC_CMD_GAME_DATA_TO_USERS,
             {1, 0, LOBYTE(kLooker + 1), HIBYTE(kLooker + 1), FRAME_SUB_LOOKON_PERMISSION, 0, 1, 0, 0, 0}},
            {IPC_CMD_SEND_GAME_DATA, {FRAME_SUB_LOOKON_PERMISSION, 0, 0, 0, 0, 0}}}));
    EXPECT_FALSE(core.LookonAllowed());
}

TEST_F(LookonRulesTest, TheExceptionListHoldsSixtyFour) {
    // Indices 0 to 63 fill the list, so 64 finds no room and is dropped. Adding 3 again must not
    // leave a second entry, since one removal has to clear it. The freed place then takes 64.
    for (WORD index = 0; index < 65; ++index) {
        core.Lookon().AddException(index);
    }
    core.Lookon().AddException(3);
    EXPECT_TRUE(core.Lookon().IsException(63));
    EXPECT_FALSE(core.Lookon().IsException(64));
    core.Lookon().RemoveException(3);
    EXPECT_FALSE(core.Lookon().IsException(3));
    EXPECT_TRUE(core.Lookon().IsException(63));
    core.Lookon().AddException(64);
    EXPECT_TRUE(core.Lookon().IsException(64));
}

TEST_F(LookonRulesTest, UserLinksAreExactAndHostileNamesStayText) {
    SeatBoth();
    const char* hostile = "x'><script>alert(1)</script>&\"";
    User(kOther)->SetUserName(hostile);
    User(kOther)->SetUserID(4242);
    char link[512] = "untouched";
    // Nobody has index 77, so the buffer must keep its old text; it is not emptied.
    core.FormatUserLink(link, sizeof(link), 77, RGB(1, 2, 3));
    EXPECT_STREQ(link, "untouched");
    // The link carries the user's ID 4242, not his index 9, and the colour is written red first in
    // lower case. The attributes stand in single quotes, so the quote in the name has to be
    // escaped along with the angle brackets, the ampersand and the double quote.
    core.FormatUserLink(link, sizeof(link), kOther, RGB(0x12, 0xAB, 0xFF));
    EXPECT_STREQ(
        link,
        "<a href = 'chatsink://user:4242' style='text-decoration:none'><font color ='#12abff' "
        "style = 'font-size:9pt'>x&#39;&gt;&lt;script&gt;alert(1)&lt;/script&gt;&amp;&quot;</font></a>");
    // Python's parser reads one link, one font and the name as plain text.
    test::ChildProcess parser({ZB_PYTHON, "-c",
                               "import html.parser,sys\n"
                               "class P(html.parser.HTMLParser):\n"
                               "  def handle_starttag(self,t,a): print('tag',t,dict(a).get('href',''))\n"
                               "  def handle_data(self,d): print('text',d)\n"
                               "P().feed(sys.stdin.readline().rstrip('\\n')); print('end')\n"});
    // The parser prints a line for each start tag and each run of text, and nothing for end tags.
    // It turns the character references back, so the name comes out as it was set. The font has no
    // href, which leaves the space at the end of its line.
    parser.WriteLine(link);
    EXPECT_EQ(parser.NextLine(5000), "tag a chatsink://user:4242");
    EXPECT_EQ(parser.NextLine(5000), "tag font ");
    EXPECT_EQ(parser.NextLine(5000), std::string("text ") + hostile);
    EXPECT_EQ(parser.NextLine(5000), "end");
    // A short buffer keeps what fits.
    char shortLink[10] = {};
    // Ten bytes hold nine characters and the closing zero.
    core.FormatUserLink(shortLink, sizeof(shortLink), kOther, 0);
    EXPECT_STREQ(shortLink, "<a href =");
}

TEST_F(LookonRulesTest, UsersAreFoundByNamePlayersFirst) {
    SeatBoth();
    AddLooker(kLooker, "w", "me");
    EXPECT_EQ(core.FindUserIndexByName("you"), kOther);
    EXPECT_EQ(core.FindUserIndexByName("w"), kLooker);
    EXPECT_EQ(core.FindUserIndexByName("nobody"), 0xFFFF);
    EXPECT_EQ(core.FindUserIndexByName(nullptr), 0xFFFF);
    // A player who has left his chair is nobody.
    User(kOther)->SetPresent(FALSE);
    CClientUserInfo* seat = nullptr;
    ASSERT_TRUE(core.UserList().GetChairUser(1, &seat));
    seat->SetPresent(FALSE);
    EXPECT_EQ(core.FindUserIndexByName("you"), 0xFFFF);
}

} // namespace
