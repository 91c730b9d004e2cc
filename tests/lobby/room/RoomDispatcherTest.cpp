// The dispatcher of a room's link: length checks before reading, the effects of each record on the
// user model, and what reaches the sink, by main id.

#include "lobby/room/RoomDispatcher.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/GameUserManage.h"
#include "platform/sys/Time.h"
#include "tests/lobby/room/RecordBytes.h"
#include "tests/lobby/room/RecordingRoomSink.h"
#include "tests/lobby/room/RoomFixture.h"

#include <gtest/gtest.h>

namespace {

using test::room::CRecordBytes;
using test::room::UserEnterRecord;

// Feeds hand-built records to a room dispatcher and checks three things: the returned BOOL, the
// user model, and the calls noted by a recording sink. Records go in either under a command that
// packs main in the low byte and sub in the next (main 3, sub 5 gives 0x0503), or under the older
// single-byte command. One dispatcher lives through a whole test, so users entered and modes set
// earlier shape how later records are treated. FALSE means the record failed; TRUE covers both a
// record acted on and one quietly ignored, so the tests also count sink calls to tell these apart.
DWORD Command(BYTE main, BYTE sub) {
    return main | sub << 8;
}

class RoomDispatcherTest : public test::room::RoomFixture {
protected:
    BOOL Send(BYTE main, BYTE sub, const CRecordBytes& r) {
        return m_Dispatcher.OnSocketRead(Command(main, sub), r.Data(), r.Size());
    }
    // Sends only zeros, for checks where the length alone decides. The size must stay within the
    // 4096 bytes of m_Zeros; the largest one used here is 3140.
    BOOL Send(BYTE main, BYTE sub, WORD size) {
        return m_Dispatcher.OnSocketRead(Command(main, sub), m_Zeros, size);
    }
    // The older family has a one-byte command with no main and sub, and enters the dispatcher by
    // its own method.
    BOOL Short(BYTE command, const CRecordBytes& r) {
        return m_Dispatcher.OnSocketReadShort(command, r.Data(), r.Size());
    }
    // Brings a user into the model through the dispatcher itself, overwriting the word at byte 6
    // of the stock record with the wanted user index. A failed entry doesn't stop the test, so the
    // result can be null.
    CUserItem* Enter(DWORD id, const std::string& name, WORD index) {
        auto record = UserEnterRecord(id, name, "", {}, CRecordBytes());
        record.PutWord(6, index);
        EXPECT_TRUE(Send(GR_MAIN_USER, GR_SUB_USER_ENTER, record));
        return m_Users.FindUserById(id);
    }

    // Declaration order matters from here on: the dispatcher is built from the sink and the user
    // model, so both must come before it, and they are destroyed after it.
    BYTE m_Zeros[4096] = {};
    test::room::CRecordingRoomSink m_Sink;
    CGameUserManage m_Users{m_Context};
    CRoomDispatcher m_Dispatcher{m_Sink, m_Users};
};

// Tries each length limit from both sides: one byte less must fail and leave the sink untouched,
// the exact length must pass and reach it once.
TEST_F(RoomDispatcherTest, EveryRecordBelowItsLeastLengthFailsWithoutEffect) {
    struct Case {
        BYTE main, sub;
        WORD least;
        // The name the sink notes for the record. Several subs share one, such as the three under
        // "bank-record".
        const char* call;
    };
    // The rows share one dispatcher, so a row's effect lasts. The zero-filled room-mode record
    // must leave seat allocation off, or the later table-status row would be dropped without a
    // sink call.
    const Case cases[] = {
        {GR_MAIN_LOGON, GR_SUB_LOGON_SUCCESS, 4, "logon-success"},
        {GR_MAIN_LOGON, GR_SUB_LOGON_FINISH, 2, "logon-finish"},
        {GR_MAIN_CONFIG, GR_SUB_ROOM_INFO, 42, "room-info"},
        {GR_MAIN_CONFIG, GR_SUB_ROOM_MODE, 2, "room-mode"},
        {GR_MAIN_CONFIG, GR_SUB_BANK_FLAG, 1, "room-flag"},
        {GR_MAIN_USER, GR_SUB_TRANSFER_RESULT, 269, "bank-record"},
        {GR_MAIN_USER, GR_SUB_SAFEBOX_RESULT, 270, "bank-record"},
        {GR_MAIN_USER, GR_SUB_SAFEBOX_GUARD, 132, "bank-record"},
        {GR_MAIN_USER, GR_SUB_BANK_BALANCE, 4, "bank-balance"},
        {GR_MAIN_USER, GR_SUB_SEAT_PROPOSAL, 4, "seat-proposal"},
        {GR_MAIN_USER, GR_SUB_VOIP_INVITE, 137, "voip-invite"},
        {GR_MAIN_USER, GR_SUB_VOIP_ANSWER, 91, "voip-answer"},
        {GR_MAIN_USER, GR_SUB_VOIP_READY, 25, "voip-ready"},
        {GR_MAIN_USER, GR_SUB_VOIP_HANGUP, 9, "voip-hangup"},
        {GR_MAIN_USER, GR_SUB_VERIFY_CODE, 192, "verify-code"},
        {GR_MAIN_USER, GR_SUB_VERIFY_CODE2, 196, "verify-code2"},
        {GR_MAIN_USER, GR_SUB_MAIL_NOTICE, 4, "mail-notice"},
        {GR_MAIN_USER, GR_SUB_MAIL_ITEM, 704, "mail-item"},
        {GR_MAIN_USER, GR_SUB_MAIL_RESULT, 6, "mail-result"},
        {GR_MAIN_USER, GR_SUB_MISSION_TIP, 129, "mission-tip"},
        {GR_MAIN_TABLE, GR_SUB_TABLE_STATUS, 3, "table-status"},
        {GR_MAIN_TABLE, GR_SUB_MOBILE_MESSAGE, 4, "mobile-message"},
        {GR_MAIN_TABLE, GR_SUB_GOLD_TABLE, 35, "gold-table"},
        {GR_MAIN_TABLE, GR_SUB_MSG_BOARD, 113, "table-record"},
        {GR_MAIN_TABLE, GR_SUB_BLESSING_TABLE, 59, "table-record"},
        {GR_MAIN_TABLE, GR_SUB_MATCH_TABLE, 59, "table-record"},
        {GR_MAIN_PROP, GR_SUB_PROP_EFFECT, 62, "prop-effect"},
        {GR_MAIN_PROP, GR_SUB_PROP_CHECK, 4, "prop-check"},
        {GR_MAIN_PROP, GR_SUB_PROP_LEVEL, 1, "prop-level"},
        {GR_MAIN_PROP, GR_SUB_PROP_QUESTION, 1028, "prop-question"},
        {GR_MAIN_PROP, GR_SUB_PROP_SERVICE, 307, "prop-service"},
        {LS_MAIN_SYSTEM, LS_SUB_SYS_QUESTION, 1032, "sys-question"},
    };
    for (const Case& c : cases) {
        // Without this, the second "bank-record" row would still see the first one's call and its
        // count of 0 would fail.
        m_Sink.m_Calls.clear();
        // No least length is 0, so the subtraction can't wrap; a least of 1 sends an empty record.
        EXPECT_FALSE(Send(c.main, c.sub, static_cast<WORD>(c.least - 1))) << c.call;
        EXPECT_EQ(m_Sink.Count(c.call), 0) << c.call;
        EXPECT_TRUE(Send(c.main, c.sub, c.least)) << c.call;
        EXPECT_EQ(m_Sink.Count(c.call), 1) << c.call;
    }
}

// A voice cancel says who sent it, so that only the call's partner can take his invitation back;
// one too short to say so cancels nothing.
TEST_F(RoomDispatcherTest, AVoiceCancelNamesItsSenderOrIsDropped) {
    EXPECT_TRUE(Send(GR_MAIN_USER, GR_SUB_VOIP_CANCEL, CRecordBytes().Dword(30003).Dword(20001)));
    EXPECT_EQ(m_Sink.Count("voip-cancel 30003"), 1);
    // Two bytes can't hold the sender's four-byte id. Unlike the records in the table above, a
    // short cancel still returns TRUE.
    EXPECT_TRUE(Send(GR_MAIN_USER, GR_SUB_VOIP_CANCEL, CRecordBytes().Word(3)));
    EXPECT_TRUE(Send(GR_MAIN_USER, GR_SUB_VOIP_CANCEL, 0));
    EXPECT_EQ(m_Sink.m_Calls.size(), 1u);
}

// Pairs the longest accepted size with one byte more, for example 3137 and 3138.
TEST_F(RoomDispatcherTest, RecordsAboveTheirMostLengthFail) {
    EXPECT_FALSE(Send(GR_MAIN_FRAME, GR_SUB_FRAME_DIALOG, 3138));
    EXPECT_TRUE(Send(GR_MAIN_FRAME, GR_SUB_FRAME_DIALOG, 3137));
    EXPECT_FALSE(Send(GR_MAIN_FRAME, GR_SUB_FRAME_CLOSE_TEXT, 257));
    EXPECT_TRUE(Send(GR_MAIN_FRAME, GR_SUB_FRAME_CLOSE_TEXT, 256));
    EXPECT_FALSE(Send(LS_MAIN_SYSTEM, LS_SUB_SYS_DIALOG, 1029));
    EXPECT_TRUE(Send(LS_MAIN_SYSTEM, LS_SUB_SYS_DIALOG, 1028));
    // The accepted length of 3139 is sent in SystemMessagesAreCheckedByTheirOwnLengths.
    EXPECT_FALSE(Send(LS_MAIN_SYSTEM, LS_SUB_ROOM_MSGBOX_EX, 3140));
    EXPECT_FALSE(Send(LS_MAIN_SYSTEM, LS_SUB_MSGBOX, 3138));
    EXPECT_EQ(m_Sink.Count("frame-dialog"), 1);
    // Unlisted mains and subs are ignored, not failed.
    EXPECT_TRUE(Send(99, 1, 0));
    EXPECT_TRUE(Send(GR_MAIN_CONFIG, 4, 0));
    EXPECT_TRUE(Send(LS_MAIN_REPORT, 2, 0));
    EXPECT_TRUE(Send(LS_MAIN_SYSTEM, 7, 0));
    // One call for each of the three records within their limits; the refused and the unlisted
    // ones add none.
    EXPECT_EQ(m_Sink.m_Calls.size(), 3u);
}

// Follows one user from entry to leaving. The steps build on each other: the table set by the
// status record is the one reported when he leaves.
TEST_F(RoomDispatcherTest, UsersEnterMoveScoreAndLeaveInTheModel) {
    CRecordBytes columnBytes;
    // One column record is 19 bytes (3 + 16); the twentieth byte starts a second one that never
    // completes.
    columnBytes.Byte(4).Byte(0).Byte(0).Zeros(16).Byte(1);
    EXPECT_TRUE(Send(GR_MAIN_CONFIG, GR_SUB_SCORE_COLUMNS, columnBytes));
    EXPECT_EQ(m_Sink.m_nScoreColumns, 1) << "a trailing byte is no record";

    CUserItem* user = Enter(30001, "bob", 7);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(m_Users.GetUserCount(), 1);
    // A malformed entry adds nobody.
    auto broken = UserEnterRecord(30002, "eve", "", {}, CRecordBytes().Byte(4).Byte(40).Text("x"));
    EXPECT_FALSE(Send(GR_MAIN_USER, GR_SUB_USER_ENTER, broken));
    EXPECT_EQ(m_Users.GetUserCount(), 1);

    CRecordBytes status;
    // Layout: id, status, net delay 44, table 9, chair 1. The delay comes before the table.
    status.Dword(30001).Byte(US_SIT).Word(44).Word(9).Byte(1);
    EXPECT_TRUE(Send(GR_MAIN_USER, GR_SUB_USER_STATUS, status));
    EXPECT_EQ(user->m_cbStatus, US_SIT);
    EXPECT_EQ(user->m_wTableID, 9);
    EXPECT_EQ(user->m_cbChairID, 1);
    EXPECT_EQ(user->m_wNetDelay, 44);
    // The model already holds table 9 by now, so the sink has to be given the table he came from.
    EXPECT_EQ(m_Sink.m_wOldTable, 4) << "the entry's table";
    CRecordBytes stranger;
    // A status for a user not in the model is accepted and dropped, whereas a face record for such
    // a user, further down, fails.
    stranger.Dword(777).Byte(US_SIT).Word(0).Word(1).Byte(0);
    EXPECT_TRUE(Send(GR_MAIN_USER, GR_SUB_USER_STATUS, stranger));
    EXPECT_EQ(m_Sink.Count("user-status"), 1);

    CRecordBytes score;
    score.Dword(30001).Byte(4).Dword(1600);
    EXPECT_TRUE(Send(GR_MAIN_USER, GR_SUB_USER_SCORE, score));
    EXPECT_EQ(user->m_lScore, 1600);
    EXPECT_STREQ(user->m_szTitle, "六年级");
    // Appends to the record that just passed. Here a leftover byte fails the record, while after
    // the score columns it was ignored.
    score.Byte(0);
    EXPECT_FALSE(Send(GR_MAIN_USER, GR_SUB_USER_SCORE, score));

    CRecordBytes member;
    member.Dword(30001).Dword(5).Word(2).Byte(3).Dword(0x00010002).Dword(0).Dword(0).Byte(1);
    EXPECT_TRUE(Send(GR_MAIN_USER, GR_SUB_USER_MEMBER, member));
    EXPECT_EQ(user->m_dwGloryID, 2u);
    EXPECT_EQ(user->m_dwGlory, 0x00010002u);
    CRecordBytes face;
    face.Dword(30001).Word(33);
    EXPECT_TRUE(Send(GR_MAIN_USER, GR_SUB_USER_FACE, face));
    EXPECT_EQ(user->m_wFace, 33);
    CRecordBytes otherFace;
    otherFace.Dword(5).Word(33);
    EXPECT_FALSE(Send(GR_MAIN_USER, GR_SUB_USER_FACE, otherFace)) << "a face for a user not held fails";
    CRecordBytes wealth;
    // The level is a single byte between the four-byte values, so 50 starts at byte 17.
    wealth.Dword(30001).Dword(10).Dword(20).Dword(30).Byte(4).Dword(50);
    EXPECT_TRUE(Send(GR_MAIN_USER, GR_SUB_USER_WEALTH, wealth));
    EXPECT_EQ(user->m_lGrowValue, 10);
    EXPECT_EQ(user->m_lGrowLevel, 4);
    EXPECT_EQ(user->m_lGrowValueEx, 50);
    CRecordBytes extra1;
    // The value travels as an unsigned 0xFFFFFFFF and must come back as a signed -1.
    extra1.Dword(30001).Dword(-1).Dword(2);
    EXPECT_TRUE(Send(GR_MAIN_USER, GR_SUB_USER_EXTRA1, extra1));
    EXPECT_EQ(user->m_lExtraValue1, -1);
    CRecordBytes extra3;
    extra3.Dword(30001).Dword(61).Zeros(8);
    EXPECT_TRUE(Send(GR_MAIN_USER, GR_SUB_USER_EXTRA3, extra3));
    EXPECT_EQ(user->m_lGrowRank, 61);
    EXPECT_EQ(m_Sink.Count("user-changed-103"), 1);

    CRecordBytes leave;
    leave.Dword(30001);
    EXPECT_TRUE(Send(GR_MAIN_USER, GR_SUB_USER_LEAVE, leave));
    EXPECT_EQ(m_Sink.m_strLeft, "bob");
    // Table 9 comes from the status record, not table 4 from the entry.
    EXPECT_EQ(m_Sink.m_wLeftTable, 9);
    EXPECT_EQ(m_Users.GetUserCount(), 0);
    EXPECT_TRUE(Send(GR_MAIN_USER, GR_SUB_USER_LEAVE, leave)) << "an unknown user is ignored";
    EXPECT_EQ(m_Sink.Count("user-leave"), 1);
}

// Runs the same two records before and after the mode switch, since seat allocation reverses which
// of them counts.
TEST_F(RoomDispatcherTest, SeatAllocationModeDropsTableStatesAndReadsPlaceholders) {
    CRecordBytes table;
    table.Word(3).Byte(GR_TABLE_LOCKED | GR_TABLE_PLAYING);
    EXPECT_TRUE(Send(GR_MAIN_TABLE, GR_SUB_TABLE_STATUS, table));
    EXPECT_EQ(m_Sink.m_TableStatus[3], 3);
    // Outside seat allocation the placeholder record is ignored but doesn't fail.
    EXPECT_TRUE(Send(GR_MAIN_TABLE, GR_SUB_PLACEHOLDER_USERS, 4));
    EXPECT_EQ(m_Sink.Count("placeholders"), 0);

    EXPECT_TRUE(Send(GR_MAIN_CONFIG, GR_SUB_ROOM_MODE, CRecordBytes().Byte(1).Byte(0)));
    EXPECT_TRUE(m_Dispatcher.IsSeatAllocation());
    // Byte 2 is the state, after the table number's word. Clearing it makes a wrongly applied
    // record visible: the stored 3 would turn to 0.
    table.Vector()[2] = 0;
    EXPECT_TRUE(Send(GR_MAIN_TABLE, GR_SUB_TABLE_STATUS, table));
    EXPECT_EQ(m_Sink.m_TableStatus[3], 3) << "unchanged";
    // With the mode on the length matters: three bytes fail, four reach the sink.
    EXPECT_FALSE(Send(GR_MAIN_TABLE, GR_SUB_PLACEHOLDER_USERS, 3));
    EXPECT_TRUE(Send(GR_MAIN_TABLE, GR_SUB_PLACEHOLDER_USERS, 4));
    EXPECT_EQ(m_Sink.Count("placeholders"), 1);
}

TEST_F(RoomDispatcherTest, PropAvatarsNeedBothUsersAndCarryTheirIndexes) {
    Enter(30001, "a", 11);
    Enter(30002, "b", 12);
    CRecordBytes avatar;
    // The record names its users by id; the dispatcher looks both up and hands the sink their
    // indexes. The 70 letters overrun the text field and arrive cut to 63.
    avatar.Dword(5).Dword(30001).Dword(30002).Text(std::string(70, 'p')).Byte(0);
    EXPECT_TRUE(Send(GR_MAIN_PROP, GR_SUB_PROP_AVATAR, avatar));
    // The unary plus compares a copy of the value, because a reference can't bind to a field of a
    // packed struct.
    EXPECT_EQ(+m_Sink.m_PropAvatar.wSourceUserIndex, 11);
    EXPECT_EQ(+m_Sink.m_PropAvatar.wTargetUserIndex, 12);
    EXPECT_EQ(std::string(m_Sink.m_PropAvatar.szText), std::string(63, 'p'));
    CRecordBytes gone;
    // The source is in the room but the target never entered; one missing user is enough to fail
    // the record.
    gone.Dword(5).Dword(30001).Dword(39999).Zeros(50);
    EXPECT_FALSE(Send(GR_MAIN_PROP, GR_SUB_PROP_ANIMATION, gone));
    EXPECT_EQ(m_Sink.Count("prop-avatar"), 1);
    EXPECT_TRUE(Send(GR_MAIN_PROP, GR_SUB_PROP_LIST, 0));
    EXPECT_FALSE(Send(GR_MAIN_PROP, GR_SUB_PROP_LIST_EX, 9));
}

TEST_F(RoomDispatcherTest, SystemMessagesAreCheckedByTheirOwnLengths) {
    CRecordBytes message;
    message.Byte(0).Byte(7).Word(5).Text("hello");
    EXPECT_TRUE(Send(LS_MAIN_SYSTEM, LS_SUB_SYS_MESSAGE, message));
    EXPECT_EQ(m_Sink.m_strText, "hello");
    // Lowers the length word from 5 to 4 while five letters still follow it.
    message.Vector()[2] = 4;
    EXPECT_FALSE(Send(LS_MAIN_SYSTEM, LS_SUB_SYS_MESSAGE, message)) << "length word disagrees";
    EXPECT_EQ(m_Sink.Count("sys-message"), 1);

    CRecordBytes box;
    // Puts the button count at byte 186 and pads the record to its full 3139 bytes.
    box.Zeros(186).Byte(4).Zeros(3139 - 187);
    EXPECT_TRUE(Send(LS_MAIN_SYSTEM, LS_SUB_ROOM_MSGBOX_EX, box));
    EXPECT_EQ(m_Sink.m_cbButtons, 4) << "the record's button count stays as the server sent it";
    CRecordBytes update;
    // The three words are text lengths, 1 + 1 + 3, so "ab" holds two one-letter texts and "url" is
    // the third, the one the sink keeps.
    update.Byte(0).Byte(0).Byte(0).Word(1).Word(1).Word(3).Text("ab").Text("url");
    EXPECT_TRUE(Send(LS_MAIN_UPDATE, LS_SUB_UPDATE_NOTICE, update));
    EXPECT_EQ(m_Sink.m_strText, "url");
}

// A refused address doesn't fail its record: the call returns TRUE and either the sink hears
// nothing or, in an action box, the entry's address is emptied.
TEST_F(RoomDispatcherTest, OnlyWebAddressesOfTheServerGoOn) {
    auto web = [](const std::string& url) {
        CRecordBytes r;
        // Pads the address to a fixed 256 bytes, so the whole record is 262. The address must not
        // be longer than 256, or the unsigned subtraction wraps.
        r.Text(url).Zeros(256 - url.size()).Byte(1).Byte(0).Word(0).Word(0);
        return r;
    };
    EXPECT_TRUE(Send(LS_MAIN_SYSTEM, LS_SUB_SYS_WEB, web("file:///etc/passwd")));
    EXPECT_TRUE(Send(LS_MAIN_SYSTEM, LS_SUB_SYS_WEB, web("C:\\evil.exe")));
    EXPECT_EQ(m_Sink.Count("sys-web"), 0);
    // One byte under the full 262.
    EXPECT_FALSE(Send(LS_MAIN_SYSTEM, LS_SUB_SYS_WEB, 261));
    EXPECT_TRUE(Send(LS_MAIN_SYSTEM, LS_SUB_SYS_WEB, web("https://127.0.0.1/x.htm")));
    EXPECT_EQ(m_Sink.Count("sys-web"), 1);

    // A notice of type 4 carries an address and is checked like the web record; the last test
    // shows type 3 passing plain markup on.
    EXPECT_TRUE(Short(GR_OLD_NOTICE, CRecordBytes().Byte(4).Text("calc.exe")));
    EXPECT_TRUE(Short(GR_OLD_NOTICE, CRecordBytes().Byte(4).Text("http://127.0.0.1/n.htm")));
    EXPECT_EQ(m_Sink.Count("notice-4"), 1);
    EXPECT_EQ(m_Sink.m_strText, "http://127.0.0.1/n.htm");

    CRecordBytes box;
    box.Byte(0).Dword(0).Word(2).Text("hi");
    // An entry's size word counts itself: 2 + 4 + 1 = 7 bytes of head, then the text with its
    // closing zero, 8 for "cmd.exe" and 11 for the next.
    box.Word(7 + 8).Dword(6).Byte(2).Text("cmd.exe").Byte(0);
    box.Word(7 + 11).Dword(7).Byte(1).Text("http://a.b").Byte(0);
    EXPECT_TRUE(Send(LS_MAIN_SYSTEM, LS_SUB_SYS_ACTION_BOX, box));
    // The refused entry keeps its place with an empty address, so the entries after it don't
    // shift.
    ASSERT_EQ(m_Sink.m_ActionEntries.size(), 2u);
    EXPECT_EQ(m_Sink.m_ActionEntries[0], "");
    EXPECT_EQ(m_Sink.m_ActionEntries[1], "http://a.b");
}

TEST_F(RoomDispatcherTest, TheOlderFamilyRelaysAnswersAndSetsTheOwnUser) {
    // The own user must be in the model first: the rights and delay records below carry no user id
    // and act on this one.
    CUserItem* own = Enter(kOwnID, "alice", 1);
    Enter(30001, "bob", 2);
    EXPECT_TRUE(Short(GR_OLD_GAME_DATA, CRecordBytes().Byte(255).Byte(131)));
    EXPECT_EQ(m_Sink.m_Relayed.back(), (std::vector<BYTE>{255, 131}));
    // The first word is the sender's user index, not the id. Index 2 finds bob, whose name is put
    // before the text; index 9 below finds nobody.
    EXPECT_TRUE(
        Short(GR_OLD_ROOM_CHAT, CRecordBytes().Word(2).Word(0xFFFF).Byte(1).Byte(2).Byte(3).Text("hi")));
    EXPECT_EQ(m_Sink.m_strText, "bob:hi");
    EXPECT_TRUE(
        Short(GR_OLD_ROOM_CHAT, CRecordBytes().Word(9).Word(0xFFFF).Byte(1).Byte(2).Byte(3).Text("x")));
    EXPECT_EQ(m_Sink.Count("room-chat"), 1) << "a sender not in the room says nothing";
    EXPECT_TRUE(Short(GR_OLD_NOTICE, CRecordBytes().Byte(3).Text("<b>t</b>")));
    EXPECT_EQ(m_Sink.Count("notice-3"), 1);
    EXPECT_TRUE(Short(GR_OLD_ADMIN, CRecordBytes().Byte(GR_ADMIN_RIGHTS).Dword(0x60)));
    EXPECT_EQ(own->m_dwRight, 0x60u);
    // The echo brings back a tick count, and the delay is the time passed since. A tick 70 ms in
    // the past gives at least 70; the loose upper bound leaves room for a slow machine.
    EXPECT_TRUE(Short(GR_OLD_NET_CHECK, CRecordBytes().Byte(GR_NET_PROBE_ECHO).Dword(GetTickCount() - 70)));
    EXPECT_GE(own->m_wNetDelay, 70);
    EXPECT_LT(own->m_wNetDelay, 5000);
    EXPECT_EQ(m_Sink.Count("own-delay"), 1);
    // Half a tick count is too short to read, so the record fails.
    EXPECT_FALSE(Short(GR_OLD_NET_CHECK, CRecordBytes().Byte(GR_NET_PROBE_ECHO).Word(1)));
    EXPECT_TRUE(Short(GR_OLD_NET_CHECK, CRecordBytes().Byte(GR_NET_PING).Dword(1).Dword(2)));
    // The answer is as long as the ping: 1 + 4 + 4 bytes.
    EXPECT_EQ(m_Sink.m_Answers.back().size(), 9u);
    EXPECT_TRUE(Short(GR_OLD_ECHO26, CRecordBytes().Byte(1).Zeros(9)));
    EXPECT_EQ(m_Sink.m_Answers.back().size(), 10u);
    EXPECT_FALSE(Short(GR_OLD_FILE_TRANSFER, CRecordBytes().Zeros(7)));
    EXPECT_TRUE(Short(GR_OLD_FILE_TRANSFER, CRecordBytes().Zeros(8)));
    // One byte after the kind is too short for the word that the next, accepted record carries
    // there.
    EXPECT_FALSE(Short(GR_OLD_USER, CRecordBytes().Byte(GR_OLD_USER_SCORE).Byte(2)));
    EXPECT_TRUE(Short(GR_OLD_USER, CRecordBytes().Byte(GR_OLD_USER_SCORE).Word(2).Zeros(20)));
    EXPECT_EQ(m_Sink.Count("old-user-15"), 1);
    EXPECT_TRUE(Short(GR_OLD_USER, CRecordBytes().Byte(GR_OLD_USER_SIT_RESULT).Dword(3)));
    EXPECT_EQ(m_Sink.m_dwSitCode, 3u);
    // Unlisted kinds and commands are ignored in this family too, and return TRUE.
    EXPECT_TRUE(Short(GR_OLD_USER, CRecordBytes().Byte(99)));
    EXPECT_TRUE(Short(77, CRecordBytes().Byte(1)));
}

} // namespace
