// The room's protocol end to end: the real link on loopback against the test room server, every
// record through the room's dispatcher into the user model and the sink.

#include "lobby/core/link/SocketLine.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomCodec.h"
#include "lobby/room/RoomDispatcher.h"
#include "tests/lobby/core/link/LinkLoop.h"
#include "tests/lobby/room/RecordingRoomSink.h"
#include "tests/lobby/room/RoomFixture.h"
#include "tests/lobby/room/TestRoomServer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using test::link::PumpUntil;
using test::room::CTestRoomServer;

// The room as far as its protocol goes: logs on once connected, answers what the room answers at
// once, and hands every packet to the dispatcher.
class CRoomEnd : public test::room::CRecordingRoomSink, public IClientSocketService {
public:
    // Only the user model needs the fixture's context; the dispatcher and the link get their links
    // to this object from the member initialisers below.
    explicit CRoomEnd(const tagRoomContext& context) : m_Users(context) {}

    // Stores the result first, so m_nConnectError tells a failed connect from one not yet reported
    // (-1). The log-on leaves from here, so a test must set its password or token before it calls
    // Start.
    BOOL OnSocketConnect(int error, ISocketLine*) override {
        m_nConnectError = error;
        if (error == 0) {
            SendLogon();
        }
        return TRUE;
    }
    BOOL OnSocketReadShort(DWORD command, const void* data, WORD size, ISocketLine*) override {
        return m_Dispatcher.OnSocketReadShort(command, data, size);
    }
    // A record the dispatcher rejects is counted in m_nFailed, while the link is told TRUE either
    // way. Rejected short records are not counted, since OnSocketReadShort hands the dispatcher's
    // result straight back.
    BOOL OnSocketRead(DWORD command, const void* data, WORD size, ISocketLine*) override {
        if (!m_Dispatcher.OnSocketRead(command, data, size)) {
            ++m_nFailed;
        }
        return TRUE;
    }
    BOOL OnSocketClose(ISocketLine*, int reason) override {
        m_nCloseReason = reason;
        return TRUE;
    }

    void SendLogon() {
        const DWORD version[2] = {1, 2};
        tagMachineIdentity mi{};
        // A non-empty token takes the place of the password; exactly one log-on goes out per
        // connect. The server counts the password form as 150/2 and the token form as 150/3.
        if (!m_strToken.empty()) {
            const auto r = CRoomCodec::EncodeLogonToken(20001, m_strToken.c_str(), version,
                                                        m_Link.GetSendIdleTime(), mi, LOBBY_CLIENT_VERSION);
            m_Link.SendCommand(&r, sizeof(r), GR_MAIN_LOGON, GR_SUB_LOGON_TOKEN, 0);
        } else {
            const auto r = CRoomCodec::EncodeLogon(20001, m_strPassword.c_str(), version,
                                                   m_Link.GetSendIdleTime(), mi, LOBBY_CLIENT_VERSION);
            m_Link.SendCommand(&r, sizeof(r), GR_MAIN_LOGON, GR_SUB_LOGON_ACCOUNT, 0);
        }
    }
    void Send(BYTE main, BYTE sub, const void* data, WORD size) {
        m_Link.SendCommand(data, size, main, sub, 0);
    }
    // The payload length is cut to a WORD, so a payload must stay below 65536 bytes.
    void SendOld(const tagOldPacket& p) {
        m_Link.SendShort(p.cbCommand, p.Payload.data(), static_cast<WORD>(p.Payload.size()));
    }

    // What the room does at once.
    void OnLogonSuccess() override {
        // The base records the call before anything is sent, so "logon-success" is already counted
        // when the two packets leave.
        CRecordingRoomSink::OnLogonSuccess();
        const CMD_LS_ReportModule report{0, 0};
        Send(LS_MAIN_REPORT, LS_SUB_REPORT_MODULE, &report, sizeof(report));
        // The encoder's result is optional; when it holds no record, nothing is sent and the
        // log-on goes on without it.
        if (const auto extra = CRoomCodec::EncodeLogonExtra("card-one", "card-two")) {
            Send(GR_MAIN_LOGON, GR_SUB_LOGON_EXTRA, &*extra, sizeof(*extra));
        }
    }
    void OnVerifyCode(const CMD_GR_VerifyCode& code, const DWORD* key) override {
        CRecordingRoomSink::OnVerifyCode(code, key);
        // A key comes only with the second kind of code, and its reply must be encoded with that
        // key. The first kind passes null and has its own encoder and sub-command, so the pointer
        // is read in this branch alone.
        if (key != nullptr) {
            const auto reply = CRoomCodec::EncodeVerifyCode2Reply(m_strVerify.c_str(), *key);
            Send(GR_MAIN_USER, GR_SUB_VERIFY_CODE2_REPLY, &reply, sizeof(reply));
        } else {
            const auto reply = CRoomCodec::EncodeVerifyCodeReply(m_strVerify.c_str());
            Send(GR_MAIN_USER, GR_SUB_VERIFY_CODE_REPLY, &reply, sizeof(reply));
        }
    }
    // The dispatcher hands its own answers, such as those to the ping and the echo request, to the
    // sink. They are recorded and then put on the wire, without which the server would hear no
    // reply.
    void SendShortAnswer(BYTE command, const std::vector<BYTE>& payload) override {
        CRecordingRoomSink::SendShortAnswer(command, payload);
        m_Link.SendShort(command, payload.data(), static_cast<WORD>(payload.size()));
    }

    // Order matters here: the users come before the dispatcher built from them, and the link comes
    // after both. Destruction runs backwards, so the link is gone before the dispatcher and the
    // users its callbacks reach.
    CGameUserManage m_Users;
    CRoomDispatcher m_Dispatcher{*this, m_Users};
    CSocketLine m_Link{this};
    std::string m_strPassword = "secret";
    std::string m_strToken;
    std::string m_strVerify = "8888";
    // -1 stands for "no result yet", because 0 already means connected.
    int m_nConnectError = -1;
    // 0 means the link has not reported a close; tests wait for any other value.
    int m_nCloseReason = 0;
    int m_nFailed = 0;
};

// Runs one room and one server per test. The room exists before the test body starts, so a test
// can change its credentials first and call Start or Enter afterwards.
class RoomRoadTest : public test::room::RoomFixture {
protected:
    void SetUp() override { ASSERT_TRUE(CSocketLine::StartSockets()); }
    // Closes the link while the room and the server are both still alive, before any member is
    // destroyed.
    void TearDown() override { m_Room.m_Link.Close(FALSE, 0); }

    // Starts the server first, as its port is known only then; port 0 counts as a failed start.
    // The outcome of the connect arrives later through OnSocketConnect.
    void Start(const std::vector<std::string>& args) {
        m_Server = std::make_unique<CTestRoomServer>(args);
        ASSERT_NE(m_Server->Port(), 0);
        ASSERT_TRUE(m_Room.m_Link.ConnectHost("127.0.0.1", static_cast<WORD>(m_Server->Port())));
    }
    // Returns once the log-on has finished, by which time users and tables are in the model and
    // can be checked without a further wait. With the default 40 users the model holds 41, the own
    // user included. On a timeout the count of entered users shows how far it got.
    void Enter(const std::vector<std::string>& args = {"--users", "40", "--tables", "20"}) {
        Start(args);
        ASSERT_TRUE(PumpUntil([&] { return m_Room.Count("logon-finish") == 1; }))
            << m_Room.Count("user-enter");
    }
    // Server effects arrive asynchronously, so a check on one must wait here first, up to the
    // limit of 10000 passed to PumpUntil.
    bool Until(const std::function<bool()>& done) { return PumpUntil(done, 10000); }

    CRoomEnd m_Room{m_Context};
    std::unique_ptr<CTestRoomServer> m_Server;
};

TEST_F(RoomRoadTest, TheRoomLogsOnAndReceivesConfigurationFiveHundredUsersAndTwoHundredTables) {
    Enter({"--users", "500", "--tables", "200"});
    EXPECT_EQ(m_Room.m_nFailed, 0);
    // The unary plus yields a temporary value, so the macro binds its reference to that and not to
    // the field itself.
    EXPECT_EQ(+m_Room.m_RoomInfo.wTableCount, 200);
    EXPECT_EQ(m_Room.m_RoomInfo.cbChairCount, 2);
    EXPECT_EQ(m_Room.m_RoomInfo.cbRuleLength, 3);
    EXPECT_EQ(m_Room.m_nScoreColumns, 5);
    EXPECT_EQ(m_Room.Count("captions"), 1);
    EXPECT_EQ(m_Room.Count("list-columns"), 1);
    EXPECT_EQ(m_Room.m_RoomFlags[GR_SUB_BANK_FLAG], 1);
    // The 500 users of the server plus the own user.
    EXPECT_EQ(m_Room.m_Users.GetUserCount(), 501);
    EXPECT_EQ(m_Room.Count("table-status"), 200);
    EXPECT_EQ(m_Room.m_TableStatus[0], GR_TABLE_PLAYING);
    EXPECT_EQ(m_Room.m_TableStatus[1], 0);
    EXPECT_STREQ(m_Room.m_Users.GetColumnCaption(35), "备注");

    // A user as the server built him: key, seat, texts, score counters, glory and title.
    const CUserItem* seven = m_Room.m_Users.FindUserById(30001 + 7);
    ASSERT_NE(seven, nullptr);
    // The expected key is 0x5A070008: 0x5A07 in the high word and 8 in the low word.
    EXPECT_EQ(seven->GetUserKey(), (0x5A07u << 16) | 8u);
    // Table 3, chair 1 fits two chairs to a table filled in order: 7 = 3 * 2 + 1.
    EXPECT_EQ(seven->m_wTableID, 3);
    EXPECT_EQ(seven->m_cbChairID, 1);
    EXPECT_EQ(seven->m_cbStatus, US_SIT);
    EXPECT_STREQ(seven->m_szName, "玩家7");
    EXPECT_STREQ(seven->m_szUnderWrite, "签名7");
    EXPECT_STREQ(seven->m_szArea[2], "南京");
    EXPECT_STREQ(seven->m_szAvatarUrl, "face7.png");
    // 49 - 100 = -51, so this also shows that a negative score keeps its sign.
    EXPECT_EQ(seven->m_lScore, 7 * 7 - 100);
    EXPECT_EQ(seven->m_lLose, 3);
    EXPECT_EQ(seven->m_lFlee, 2);
    EXPECT_EQ(seven->m_dwGloryID, 3u);
    EXPECT_EQ(seven->m_dwGlory & 0xFFFF, 3u);
    EXPECT_STREQ(seven->m_szTitle, "幼小班");
    const CUserItem* own = m_Room.m_Users.FindUserById(kOwnID);
    ASSERT_NE(own, nullptr);
    EXPECT_STREQ(own->m_szName, "alice");
    std::vector<CUserItem*> atTable;
    EXPECT_EQ(m_Room.m_Users.GetTableUsers(0, atTable), 2);

    // What the server heard: one log-on, the module report and the password-card texts. The last
    // two leave after the log-on's success and may reach the server after the room data is in.
    EXPECT_TRUE(Until([&] { return m_Server->Received("202/2") == 1 && m_Server->Received("150/4") == 1; }));
    EXPECT_EQ(m_Server->Received("150/2"), 1);
    EXPECT_EQ(m_Server->Received("202/2"), 1);
    std::string extra;
    // The second argument receives the payload as hex text, two digits a byte. The first 16 digits
    // are therefore the first 8 bytes of the record.
    EXPECT_EQ(m_Server->Received("150/4", &extra), 1);
    EXPECT_EQ(extra.substr(0, 16), "636172642d6f6e65") << "card-one";
}

TEST_F(RoomRoadTest, UsersEnterMoveSitScoreAndLeave) {
    Enter();
    EXPECT_EQ(m_Server->Order("enter 50001 新来的"), "OK");
    ASSERT_TRUE(Until([&] { return m_Room.m_Users.FindUserById(50001) != nullptr; }));
    // This pointer is kept across the orders below and sees each change in place, so the model
    // must update the item and not replace it. It must not be used after the leave order.
    CUserItem* newcomer = m_Room.m_Users.FindUserById(50001);
    EXPECT_STREQ(newcomer->m_szName, "新来的");
    EXPECT_EQ(newcomer->m_cbStatus, US_FREE);

    EXPECT_EQ(m_Server->Order("move 50001 12 1 3"), "OK");
    ASSERT_TRUE(Until([&] { return newcomer->m_wTableID == 12; }));
    EXPECT_EQ(newcomer->m_cbChairID, 1);
    EXPECT_EQ(newcomer->m_cbStatus, US_SIT);
    // The sink keeps the state from before the change, here a free user without a table.
    EXPECT_EQ(m_Room.m_cbOldStatus, US_FREE);
    EXPECT_EQ(m_Room.m_wOldTable, INVALID_TABLE);

    // The score bytes are low byte first: d0 07 00 00 is 0x07D0, which is 2000.
    EXPECT_EQ(m_Server->Order("score 50001 d0070000"), "OK");
    ASSERT_TRUE(Until([&] { return newcomer->m_lScore == 2000; }));
    EXPECT_STREQ(newcomer->m_szTitle, "初一") << "kind 11 for 2000";

    // The room's own sit-down and stand-up come back as its status.
    const auto sit = CRoomCodec::EncodeSitDown(0, 17, 0, "");
    // The size comes from SitDownSize and not from sizeof, because the request's length varies
    // with its password.
    m_Room.Send(GR_MAIN_USER, GR_SUB_SIT_DOWN, &sit, CRoomCodec::SitDownSize(sit));
    CUserItem* own = m_Room.m_Users.FindUserById(kOwnID);
    ASSERT_TRUE(Until([&] { return own->m_cbStatus == US_SIT; }));
    EXPECT_EQ(own->m_wTableID, 17);
    m_Room.Send(GR_MAIN_USER, GR_SUB_STAND_UP, nullptr, 0);
    ASSERT_TRUE(Until([&] { return own->m_cbStatus == US_FREE; }));
    EXPECT_EQ(own->m_wTableID, INVALID_TABLE);

    // Once the user is gone from the model, his name and last table can be read only from what the
    // sink noted; table 12 is where the move order put him.
    EXPECT_EQ(m_Server->Order("leave 50001"), "OK");
    ASSERT_TRUE(Until([&] { return m_Room.m_Users.FindUserById(50001) == nullptr; }));
    EXPECT_EQ(m_Room.m_strLeft, "新来的");
    EXPECT_EQ(m_Room.m_wLeftTable, 12);
    EXPECT_EQ(m_Room.m_nFailed, 0);
}

TEST_F(RoomRoadTest, EverySystemMessageKindArrivesWithItsEffect) {
    Enter();
    struct Case {
        const char* kind;
        const char* call;
    };
    const Case cases[] = {
        {"message", "sys-message"},   {"actionbox", "action-box"},
        {"timed", "timed-message"},   {"web", "sys-web"},
        {"dialog", "sys-dialog"},     {"roombox", "room-msgbox"},
        {"question", "sys-question"}, {"msgbox", "msgbox"},
        {"update", "update-notice"},  {"notice1", "notice-1"},
        {"notice2", "notice-2"},      {"notice3", "notice-3"},
        {"notice4", "notice-4"},      {"admincheck", "admin-check"},
        {"admintext", "admin-text"},  {"usertext", "admin-user-text"},
        {"rights", "own-rights"},     {"chat", "room-chat"},
        {"mobile", "mobile-message"}, {"mailnotice", "mail-notice"},
    };
    // Counts run from the start of the test, so each kind needs a sink call of its own that the
    // log-on has not already made.
    for (const Case& c : cases) {
        EXPECT_EQ(m_Server->Order(std::string("system ") + c.kind), "OK") << c.kind;
        EXPECT_TRUE(Until([&] { return m_Room.Count(c.call) == 1; })) << c.kind;
    }
    EXPECT_EQ(m_Room.m_nEntries, 2) << "both action-box entries";
    EXPECT_EQ(m_Room.m_cbButtons, 1) << "the last box had one button";
    EXPECT_EQ(m_Room.m_Users.FindUserById(kOwnID)->m_dwRight, 0x60u);
    // The mobile message and the mail notice come after the chat in the list, and neither replaces
    // this text.
    EXPECT_EQ(m_Room.m_strText, "玩家0:<i>大家好</i>") << "the chat line as sent; escaping is the chat's";
    EXPECT_EQ(m_Room.m_nFailed, 0);
}

TEST_F(RoomRoadTest, GarbageAndShortRecordsAreDroppedAndTheLinkGoesOnUntilTheServerCloses) {
    Enter();
    // A packet failing its check, a score record one byte long, an unknown main: nothing happens.
    EXPECT_EQ(m_Server->Order("badcheck 152 2 41750000"), "OK");
    EXPECT_EQ(m_Server->Order("send 152 4 4175000001"), "OK");
    EXPECT_EQ(m_Server->Order("send 250 1 00"), "OK");
    EXPECT_EQ(m_Server->Order("short 4 0f"), "OK");
    // That nothing happens cannot be waited for, so a good message follows as a marker. Once it is
    // counted, the bad records sent ahead of it have been dealt with.
    EXPECT_EQ(m_Server->Order("system mobile"), "OK");
    ASSERT_TRUE(Until([&] { return m_Room.Count("mobile-message") == 1; }));
    // Only the score record reaches OnSocketRead and is rejected there; the other bad ones leave
    // the counter alone.
    EXPECT_EQ(m_Room.m_nFailed, 1) << "the score record";
    EXPECT_EQ(m_Room.m_Users.GetUserCount(), 41);
    // An echo request and a ping are answered at once.
    EXPECT_EQ(m_Server->Order("short 26 0102030405"), "OK");
    EXPECT_EQ(m_Server->Order("short 22 020102030405060708"), "OK");
    ASSERT_TRUE(Until([&] { return m_Server->Received("short/22") == 1; }));
    std::string echo;
    ASSERT_TRUE(Until([&] { return m_Server->Received("short/26", &echo) == 1; }));
    // The answer is the request 0102030405 with its first byte turned from 01 to 02 and its last
    // from 05 to 00.
    EXPECT_EQ(echo, "0202030400");
    EXPECT_EQ(m_Server->Order("close"), "OK");
    ASSERT_TRUE(Until([&] { return m_Room.m_nCloseReason != 0; }));
    EXPECT_EQ(m_Room.m_nCloseReason, LINK_CLOSE_BY_PEER);
}

TEST_F(RoomRoadTest, AWrongPasswordIsRefusedWithAClosingMessage) {
    // Set before Start, because the log-on is sent as soon as the link connects. Start is used in
    // place of Enter, which would wait for a log-on finish that does not come.
    m_Room.m_strPassword = "wrong";
    Start({"--users", "4", "--tables", "2"});
    ASSERT_TRUE(Until([&] { return m_Room.Count("sys-message") == 1; }));
    EXPECT_EQ(m_Room.Count("logon-success"), 0);
    ASSERT_TRUE(Until([&] { return m_Room.m_nCloseReason != 0; }));
}

TEST_F(RoomRoadTest, TheTokenLogOnPassesTheSecondVerificationCode) {
    m_Room.m_strToken = "TOKEN-20001";
    Enter({"--users", "4", "--tables", "2", "--verify", "2"});
    // No wait is needed for these: the log-on finishes only after the server has taken both the
    // token and the reply to the code.
    EXPECT_EQ(m_Room.Count("verify-code2"), 1);
    EXPECT_EQ(m_Room.m_dwVerifyKey, 0x5EEDu);
    EXPECT_EQ(m_Server->Received("150/3"), 1);
    EXPECT_EQ(m_Server->Received("152/98"), 1);
}

TEST_F(RoomRoadTest, AWrongVerificationCodeIsRefused) {
    m_Room.m_strVerify = "1111";
    Start({"--users", "4", "--tables", "2", "--verify", "1"});
    // The close is awaited first, so the zero count of "logon-finish" below is final.
    ASSERT_TRUE(Until([&] { return m_Room.m_nCloseReason != 0; }));
    EXPECT_EQ(m_Room.Count("verify-code"), 1);
    EXPECT_EQ(m_Room.Count("logon-finish"), 0);
}

TEST_F(RoomRoadTest, APlayerSitsReadiesAndPlaysTheSampleGameAgainstTheBot) {
    Enter();
    const auto sit = CRoomCodec::EncodeSitDown(0, 15, 0, "");
    m_Room.Send(GR_MAIN_USER, GR_SUB_SIT_DOWN, &sit, CRoomCodec::SitDownSize(sit));
    CUserItem* own = m_Room.m_Users.FindUserById(kOwnID);
    ASSERT_TRUE(Until([&] { return own->m_cbStatus == US_SIT; }));
    // rfind with position 0 tests for a prefix: the reply to this order has more text after "OK ".
    ASSERT_EQ(m_Server->Order("bot 15 1").rfind("OK ", 0), 0u);
    m_Room.SendOld(CRoomCodec::EncodeOldUser(GR_OLD_USER_READY));
    // Both ready: the game starts for the table.
    ASSERT_TRUE(Until([&] { return m_Room.Count("relay-3") == 1; }));
    // Each step waits for the next "relay-3" count before it reads back(), which is then the
    // newest relayed record.
    EXPECT_EQ(m_Room.m_Relayed.back(), (std::vector<BYTE>{255, 131}));
    // Checked without a wait, so the playing status has to arrive ahead of the start record.
    EXPECT_EQ(own->m_cbStatus, US_PLAYING);
    // The player (chair 0) takes the centre; the bot answers in a corner, as the sample game would.
    const tagOldPacket move{GR_OLD_GAME_DATA, {1, 4}};
    m_Room.SendOld(move);
    ASSERT_TRUE(Until([&] { return m_Room.Count("relay-3") == 2; }));
    // The second relayed record is already the bot's move, so the player's own move is not sent
    // back to him.
    EXPECT_EQ(m_Room.m_Relayed.back(), (std::vector<BYTE>{1, 1, 0}));
    // The player's frame tells the result: the game ends and the players sit again.
    const tagOldPacket result{GR_OLD_GAME_DATA, {2, 0}};
    m_Room.SendOld(result);
    ASSERT_TRUE(Until([&] { return m_Room.Count("relay-3") == 3; }));
    EXPECT_EQ(m_Room.m_Relayed.back(), (std::vector<BYTE>{255, 135, 0}));
    // Here a wait is needed, as the sitting status may come after the record that ends the game.
    ASSERT_TRUE(Until([&] { return own->m_cbStatus == US_SIT; }));
}

TEST_F(RoomRoadTest, TheFrameVersionGoesOutAsTheServersReadIt) {
    Enter();
    const BYTE version[] = {0x1C, 0x00, 0x0F, 0x00};
    const auto packet = CRoomCodec::EncodeFrameVersion(version, sizeof(version));
    // Goes to the link directly, because the packet brings its own flag and Send would put 0 in
    // its place.
    m_Room.m_Link.SendCommand(packet.Payload.data(), static_cast<WORD>(packet.Payload.size()), packet.cbMain,
                              packet.cbSub, packet.cbFlag);
    std::string payload;
    ASSERT_TRUE(Until([&] { return m_Server->Received("129/28", &payload) == 1; }));
    // Four version bytes go in, yet the server sees a payload of one. The first of them, 0x1C,
    // equals the sub-command 28 it reports, so the version does not travel as a plain four-byte
    // body.
    EXPECT_EQ(payload, "00");
}

} // namespace
