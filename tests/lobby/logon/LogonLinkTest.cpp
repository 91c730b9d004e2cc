/*
 * Drives CLogonLink through whole conversations with a log-on server, with no socket and no
 * windows. A fake line records hosts and sent packets, and a recording owner stands for the view
 * and the log-on window. The link asks for its next step by posting a command to the owner, so a
 * test has to call RunCommands before it can see a reconnect or the log-on window's return.
 * Requests are missions in a queue: they wait while the link is down or connecting and are sent in
 * order once it is up. Much depends on whether the log-on is complete, as failures before and
 * after it are reported differently.
 */
#include "lobby/logon/LogonLink.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/logon/MissionGetOnline.h"
#include "lobby/logon/MissionGetServer.h"
#include "lobby/logon/MissionGetSubStationOnline.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/net/WinSock.h"
#include "tests/lobby/logon/FakeSocketLine.h"
#include "tests/lobby/logon/RecordingLogonOwner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using Commands = std::vector<std::string>;

// Copies the record's bytes, to compare them with a sent payload or to deliver them as one.
template <typename T> std::vector<BYTE> Raw(const T& record) {
    const BYTE* p = reinterpret_cast<const BYTE*>(&record);
    return std::vector<BYTE>(p, p + sizeof(record));
}

class LogonLinkTest : public ::testing::Test {
protected:
    CRecordingLogonOwner m_Owner;
    CFakeSocketLine m_Line;
    // The link is built on the owner and the line, so it is declared after both and destroyed
    // before them.
    CLogonLink m_Link{m_Owner, m_Line, nullptr};
    int m_nShowLogon = 0;

    // Runs the commands the link posted to the view, as its message loop would.
    void RunCommands() {
        // The queue is checked again after each command, because OnConnectLogon may post another.
        // Each command is taken out before it runs.
        while (!m_Owner.m_Commands.empty()) {
            const UINT id = m_Owner.m_Commands.front();
            m_Owner.m_Commands.pop_front();
            if (id == IDM_CONNECT_LOGON) {
                m_Link.OnConnectLogon();
            } else if (id == IDM_SHOW_LOGON) {
                ++m_nShowLogon;
            }
        }
    }
    // The state is set before the event, so that missions run by the event's handler already find
    // the line connected, or idle after an error.
    void ConnectEvent(int error) {
        m_Line.m_nState = error == 0 ? LINK_STATE_CONNECTED : LINK_STATE_IDLE;
        m_Link.OnSocketConnect(error, &m_Line);
    }
    // Packs the command as the wire does: main, sub and flag in the three low bytes.
    BOOL Deliver(BYTE main, BYTE sub, const std::vector<BYTE>& payload, BYTE flag = 0) {
        const DWORD command = main | (sub << 8) | (DWORD(flag) << 16);
        return m_Link.OnSocketRead(command, payload.data(), static_cast<WORD>(payload.size()), &m_Line);
    }
    // Gives count records of 48 bytes with the kind IDs 100, 101 and so on.
    std::vector<BYTE> Kinds(int count) {
        std::vector<BYTE> p(48 * count);
        for (int i = 0; i < count; ++i) {
            CMD_LS_KindItem kind{};
            kind.dwKindID = 100 + i;
            std::memcpy(p.data() + 48 * i, &kind, 48);
        }
        return p;
    }
    // The shortest packet accepted as a log-on success, with the user ID in its first four bytes.
    std::vector<BYTE> Success() {
        std::vector<BYTE> p(123);
        const DWORD id = 20001;
        std::memcpy(p.data(), &id, 4);
        return p;
    }
    // Takes the link through the whole log-on, then clears the sent packets so that a test counts
    // only its own. A failed ASSERT here leaves this helper only; the calling test goes on.
    void LogOn() {
        m_Link.OnConnectLogon();
        ConnectEvent(0);
        Deliver(LS_MAIN_LOGON, LS_SUB_LOGON_SUCCESS, Success());
        Deliver(LS_MAIN_SERVER_LIST, LS_SUB_LIST_KIND, Kinds(2), 0);
        ASSERT_TRUE(m_Link.IsLoggedOn());
        m_Line.m_Sent.clear();
    }
};

// Follows one log-on from start to end: connect, send the request, take the success, report the
// module, collect the kinds.
TEST_F(LogonLinkTest, TheRoadFromConnectToTheLastKindsPacket) {
    m_Link.OnConnectLogon();
    EXPECT_EQ(m_Line.m_Hosts, Commands{"127.0.0.1"});
    EXPECT_EQ(m_Owner.m_LogonWindow.m_strStatus, "正在连接服务器 [ 127.0.0.1 ]");
    EXPECT_TRUE(m_Owner.Called("own-connect"));
    EXPECT_EQ(m_Link.GetMissionManager().GetCount(), 1) << "the log-on waits while connecting";
    EXPECT_TRUE(m_Line.m_Sent.empty());

    // The connect event is what releases the waiting log-on; nothing was sent before it.
    ConnectEvent(0);
    EXPECT_EQ(m_Line.SentCommands(), Commands{"100/2"});
    EXPECT_EQ(m_Owner.m_LogonWindow.m_strStatus, "正在验证用户信息...");

    Deliver(LS_MAIN_LOGON, LS_SUB_LOGON_SUCCESS, Success());
    ASSERT_EQ(m_Owner.m_Results.size(), 1u);
    EXPECT_EQ(m_Owner.m_Results[0].dwUserID, 20001u);
    // The module report follows the success without any further prompt. ASSERT guards the access
    // to the second packet below.
    ASSERT_EQ(m_Line.SentCommands(), (Commands{"100/2", "202/2"}));
    const auto report = m_Line.m_Sent[1].payload;
    EXPECT_EQ(report, Raw(CMD_LS_ReportModule{11, 22}));

    Deliver(LS_MAIN_SERVER_LIST, LS_SUB_LIST_KIND, Kinds(3), 1);
    EXPECT_FALSE(m_Link.IsLoggedOn()) << "third byte 1: more kinds follow";
    // The flag 0 marks the last kinds packet, and only now is the user logged on. The owner has 3
    // + 2 = 5 kinds by then.
    Deliver(LS_MAIN_SERVER_LIST, LS_SUB_LIST_KIND, Kinds(2), 0);
    EXPECT_TRUE(m_Link.IsLoggedOn());
    EXPECT_EQ(m_Owner.m_nCompletes, 1);
    EXPECT_EQ(m_Owner.m_LogonWindow.m_nSuccesses, 1);
    EXPECT_EQ(m_Owner.m_LobbyShownAfter, std::vector<int>{1})
        << "the lobby shows after the log-on window closed";
    EXPECT_EQ(m_Owner.m_LogonWindow.m_strStatus, "") << "the road's status is cleared";
    EXPECT_EQ(m_Owner.m_Timers[IDT_LOGON_IDLE_CLOSE], 10000u);
    EXPECT_EQ(m_Owner.m_Kinds.size(), 5u);
    // A later list also ends with flag 0 but must not complete the log-on again.
    Deliver(LS_MAIN_SERVER_LIST, LS_SUB_LIST_KIND, Kinds(1), 0);
    EXPECT_EQ(m_Owner.m_nCompletes, 1) << "the log-on completes once";
    EXPECT_EQ(m_Owner.m_LobbyShownAfter.size(), 1u);
}

TEST_F(LogonLinkTest, QueuedMissionsConnectOnceWaitOrRunByLinkState) {
    LogOn();
    // The line drops after the log-on. The link still counts as logged on, so the reconnect below
    // sends no second log-on request.
    m_Line.m_nState = LINK_STATE_IDLE;
    const tagSubStationInfo noSubStation{};
    // Missions are handed over with AddMission; the test never deletes them.
    m_Link.AddMission(new CMissionGetServer(&m_Line, 1, 101));
    m_Link.AddMission(
        new CMissionGetSubStationOnline(&m_Line, noSubStation)); // id 0: sends nothing, result 0
    m_Link.AddMission(new CMissionGetOnline(&m_Line, 0xFFFFFFFF, 0xFFFF));
    // The first mission on an idle line posts the connect, and the next two find it already asked
    // for.
    EXPECT_EQ(m_Owner.m_Commands.size(), 1u) << "one connect for the three";
    RunCommands();
    EXPECT_EQ(m_Line.m_nState, LINK_STATE_CONNECTING);
    m_Link.AddMission(new CMissionGetServer(&m_Line, 1, 102)); // while connecting: only queued
    EXPECT_TRUE(m_Owner.m_Commands.empty());
    EXPECT_EQ(m_Link.GetMissionManager().GetCount(), 4);

    ConnectEvent(0);
    // Four missions give three packets, since the one for substation 0 sends nothing. It still
    // leaves the queue and does not hold up those behind it.
    EXPECT_EQ(m_Line.SentCommands(), (Commands{"101/9", "101/52", "101/9"})) << "no new log-on, all in order";
    EXPECT_EQ(m_Link.GetMissionManager().GetCount(), 0);
    const auto online = m_Line.m_Sent[1].payload;
    EXPECT_EQ(online, Raw(CLogonCodec::EncodeGetOnline(0xFFFFFFFF, 0xFFFF, LOBBY_CLIENT_VERSION)));

    m_Link.AddMission(new CMissionGetServer(&m_Line, 1, 103)); // connected: at once
    EXPECT_EQ(m_Line.m_Sent.size(), 4u);
}

// The link closes only when both sending and receiving have been idle for at least 10000 ms; 9999
// on either side keeps it open.
TEST_F(LogonLinkTest, IdleCloseNeedsTenSecondsBothWays) {
    LogOn();
    struct Case {
        DWORD send;
        DWORD recv;
        bool closes;
    };
    for (const Case& c : {Case{9999, 20000, false}, Case{20000, 9999, false}, Case{10000, 10000, true}}) {
        // The state is set again for each case, since a case that closes leaves the line idle.
        m_Line.m_nState = LINK_STATE_CONNECTED;
        m_Line.m_dwSendIdle = c.send;
        m_Line.m_dwRecvIdle = c.recv;
        EXPECT_TRUE(m_Link.OnTimer(IDT_LOGON_IDLE_CLOSE));
        EXPECT_EQ(m_Line.m_nState == LINK_STATE_IDLE, c.closes) << c.send << " " << c.recv;
    }
    EXPECT_FALSE(m_Link.OnTimer(11)) << "not the link's timer";
    m_Link.ResetLogon();
    EXPECT_EQ(m_Owner.m_Timers.count(IDT_LOGON_IDLE_CLOSE), 0u);
    EXPECT_FALSE(m_Link.IsLoggedOn());
}

// A timeout (10060) or a refusal (10061) moves on to the next server, but only if there are at
// least three; with two servers, or with another error, the first failure is final.
TEST_F(LogonLinkTest, FailOverTriesEachServerOnceThenGivesUp) {
    struct Case {
        int servers;
        int error;
        std::size_t tries;
    };
    for (const Case& c : {Case{3, 10061, 3}, Case{4, 10060, 4}, Case{2, 10061, 1}, Case{3, 10065, 1}}) {
        // Every case has its own owner, line and link, as the number of tries already made would
        // otherwise carry over.
        CRecordingLogonOwner owner;
        CFakeSocketLine line;
        CLogonLink link(owner, line, nullptr);
        owner.m_LogonWindow.m_Servers.clear();
        for (int i = 0; i < c.servers; ++i) {
            owner.m_LogonWindow.m_Servers.push_back("127.0.0." + std::to_string(i + 1));
        }
        owner.m_LogonWindow.m_nCurrent = 1; // the round starts in the middle: after the last comes the first
        link.OnConnectLogon();
        int shown = 0;
        // The guard ends the loop should the link go on reconnecting for ever; the count of hosts
        // then fails the test.
        for (int guard = 0; guard < 20; ++guard) {
            line.m_nState = LINK_STATE_IDLE;
            link.OnSocketConnect(c.error, &line);
            bool connected = false;
            // Runs what the link posted after the failure. A connect command means that it tries
            // another server, and anything else is counted as the log-on window coming back.
            while (!owner.m_Commands.empty()) {
                const UINT id = owner.m_Commands.front();
                owner.m_Commands.pop_front();
                if (id == IDM_CONNECT_LOGON) {
                    link.OnConnectLogon();
                    connected = true;
                } else {
                    ++shown;
                }
            }
            if (!connected) {
                break;
            }
        }
        // The first connect counts too, so three tries mean the first server and two more.
        ASSERT_EQ(line.m_Hosts.size(), c.tries)
            << c.servers << " servers, error " << c.error << ": " << ::testing::PrintToString(line.m_Hosts);
        EXPECT_EQ(shown, 1) << "the log-on window comes back once";
        ASSERT_FALSE(owner.m_Messages.empty());
        EXPECT_EQ(owner.m_Messages.back().empty(), false);
        if (c.tries >= 3) {
            EXPECT_EQ(line.m_Hosts[0], "127.0.0.2");
            EXPECT_EQ(line.m_Hosts[1], "127.0.0.3");
            // From index 1 the round goes to .2 and .3. With three servers it then wraps to .1,
            // with four it still has .4 before that.
            EXPECT_EQ(line.m_Hosts[2], c.servers == 3 ? "127.0.0.1" : "127.0.0.4");
        }
    }
}

// Three errors have a text of their own; any other is shown with its number, as 10013 is here.
// Each gives exactly one box.
TEST_F(LogonLinkTest, ConnectErrorTexts) {
    struct Case {
        int error;
        const char* text;
    };
    for (const Case& c : {Case{10060, "连接服务器超时，可能是你的系统没有连接网络或者服务器不存在！"},
                          Case{10061, "服务器繁忙或者没有启动，请尝试选择另一服务器！"},
                          Case{10065, "网络连接失败，请检查是否已经成功拨号和连接 Internet ！"},
                          Case{10013, "连接出现未知错误：10013，详细错误信息请参考操作帮助手册！"}}) {
        m_Owner.m_Messages.clear();
        m_Link.OnConnectLogon();
        ConnectEvent(c.error);
        ASSERT_EQ(m_Owner.m_Messages.size(), 1u);
        EXPECT_EQ(m_Owner.m_Messages[0], c.text);
    }
}

// The server accepts the connection but closes it before answering the log-on. The help page shows
// at once, while the log-on window waits for its posted command.
TEST_F(LogonLinkTest, ALinkClosedBeforeTheLogOnFailsOverOrShowsTheHelpPage) {
    m_Link.OnConnectLogon();
    ConnectEvent(0);
    m_Link.OnSocketClose(&m_Line, LINK_CLOSE_BY_PEER);
    EXPECT_TRUE(m_Owner.Called("fail-help"));
    RunCommands();
    EXPECT_EQ(m_nShowLogon, 1);

    // If the password card's window is open when the link closes, it has to be ended as well,
    // since its answer could no longer be sent.
    m_Owner.m_bCardShown = TRUE;
    m_Link.OnConnectLogon();
    ConnectEvent(0);
    m_Link.OnSocketClose(&m_Line, LINK_CLOSE_BY_PEER);
    EXPECT_TRUE(m_Owner.Called("end-card"));
}

// After the log-on a failed connect does not bring back the log-on window. The waiting missions
// are dropped, and one notice names them in the order they were queued.
TEST_F(LogonLinkTest, AFailedReconnectAfterTheLogOnTellsWhichRequestsWereNotSent) {
    LogOn();
    m_Line.m_nState = LINK_STATE_IDLE;
    m_Link.AddMission(new CMissionGetServer(&m_Line, 1, 101));
    m_Link.AddMission(new CMissionGetOnline(&m_Line, 1, 101));
    RunCommands();
    m_Owner.m_Notices.clear();
    ConnectEvent(10061);
    ASSERT_EQ(m_Owner.m_Notices.size(), 1u);
    EXPECT_EQ(m_Owner.m_Notices[0], "与服务器的连接失败，以下请求未能发送：获取游戏房间列表、获取在线人数");
    EXPECT_TRUE(m_Owner.m_Messages.empty()) << "no box after the log-on";
    EXPECT_EQ(m_Link.GetMissionManager().GetCount(), 0);

    // Refused at once, before any connect event.
    m_Link.AddMission(new CMissionGetServer(&m_Line, 1, 101));
    // Here the connect call itself fails, so no event will follow and the link must clean up right
    // away. The error has to be set just before RunCommands, as another socket call could
    // overwrite it. A box comes in addition to the notice in this case.
    m_Line.m_bConnectResult = FALSE;
    WSASetLastError(10049);
    RunCommands();
    EXPECT_EQ(m_Owner.m_Notices.back(), "与服务器的连接失败，以下请求未能发送：获取游戏房间列表");
    EXPECT_EQ(m_Owner.m_Messages.back(),
              "连接出现严重错误，可能是你的系统没有连接网络或者服务器地址格式填写错误！");
    EXPECT_EQ(m_nShowLogon, 0) << "logged on: the log-on window stays away";
}

TEST_F(LogonLinkTest, ServerRefusalsReachTheLogOnWindow) {
    m_Link.OnConnectLogon();
    ConnectEvent(0);
    const std::string refusal = "密码"; // four GBK bytes
    // The first byte asks for the link to be closed. The text length is a WORD whose high byte is
    // fixed at 0, so the text must stay below 256 bytes.
    std::vector<BYTE> message{1, LS_MSG_FLAG_BOX, static_cast<BYTE>(refusal.size()), 0};
    message.insert(message.end(), refusal.begin(), refusal.end());
    Deliver(LS_MAIN_SYSTEM, LS_SUB_SYS_MESSAGE, message);
    EXPECT_EQ(m_Line.m_nState, LINK_STATE_IDLE) << "closed without notice";
    EXPECT_EQ(m_Owner.m_LogonWindow.m_Failures, Commands{"密码"});
    EXPECT_TRUE(m_Owner.m_Messages.empty()) << "the text goes to the log-on window, not a box";
    EXPECT_TRUE(m_Owner.Called("fail-help"));
    EXPECT_FALSE(m_Link.IsLoggedOn());

    // An action box that refuses: its box, then the log-on window again.
    m_Link.OnConnectLogon();
    ConnectEvent(0);
    // Close flag 1, style 0x40 in four bytes, text length 2, the text, and no entries.
    std::vector<BYTE> box{1, 0x40, 0, 0, 0, 2, 0, 'n', 'o'};
    Deliver(LS_MAIN_SYSTEM, LS_SUB_SYS_ACTION_BOX, box);
    EXPECT_EQ(m_Owner.m_Messages, Commands{"no"});
    RunCommands();
    EXPECT_EQ(m_nShowLogon, 1);
}

TEST_F(LogonLinkTest, OnlyWebAddressesAreOpened) {
    LogOn();
    // Builds a box with no text and a single entry. The entry's size is its 7-byte head, the
    // address and the terminator, low byte first.
    auto actionBox = [](DWORD answer, BYTE action, const std::string& address) {
        std::vector<BYTE> p{0, 0x01, 0, 0, 0, 0, 0};
        const WORD size = static_cast<WORD>(7 + address.size() + 1);
        p.push_back(size & 0xFF);
        p.push_back(size >> 8);
        for (int i = 0; i < 4; ++i) {
            p.push_back((answer >> (8 * i)) & 0xFF);
        }
        p.push_back(action);
        p.insert(p.end(), address.begin(), address.end());
        p.push_back(0);
        return p;
    };
    // The box is always answered with 1, so the last of the action boxes, whose entry is for
    // answer 2, opens nothing although its address is allowed.
    m_Owner.m_nBoxAnswer = 1;
    Deliver(LS_MAIN_SYSTEM, LS_SUB_SYS_ACTION_BOX, actionBox(1, 1, "http://example.test/a"));
    Deliver(LS_MAIN_SYSTEM, LS_SUB_SYS_ACTION_BOX, actionBox(1, 2, "HTTPS://example.test/b"));
    Deliver(LS_MAIN_SYSTEM, LS_SUB_SYS_ACTION_BOX, actionBox(1, 2, "C:\\Windows\\calc.exe"));
    Deliver(LS_MAIN_SYSTEM, LS_SUB_SYS_ACTION_BOX, actionBox(1, 2, "file:///etc/passwd"));
    Deliver(LS_MAIN_SYSTEM, LS_SUB_SYS_ACTION_BOX, actionBox(1, 2, "http://x y"));
    Deliver(LS_MAIN_SYSTEM, LS_SUB_SYS_ACTION_BOX, actionBox(2, 1, "http://not-chosen"));
    auto web = [](const char* address, BYTE mode) {
        tagWebOpenInfo info{};
        std::strcpy(info.szUrl, address);
        info.cbMode = mode;
        info.cbMaximize = 1;
        info.wWidth = 300;
        info.wHeight = 200;
        return Raw(info);
    };
    Deliver(LS_MAIN_SYSTEM, LS_SUB_SYS_WEB, web("http://p/1", 1));
    Deliver(LS_MAIN_SYSTEM, LS_SUB_SYS_WEB, web("https://p/2", 2));
    Deliver(LS_MAIN_SYSTEM, LS_SUB_SYS_WEB, web("http://p/3", 3));
    Deliver(LS_MAIN_SYSTEM, LS_SUB_SYS_WEB, web("/usr/bin/xterm", 2));
    // The address is fine but mode 9 is not a known one, so nothing opens.
    Deliver(LS_MAIN_SYSTEM, LS_SUB_SYS_WEB, web("http://p/4", 9));
    Commands opened;
    // The owner records its other calls too, so only those that open something are picked out, in
    // their order.
    for (const std::string& call : m_Owner.m_Calls) {
        if (call.rfind("place-web", 0) == 0 || call.rfind("shell", 0) == 0 || call.rfind("browser", 0) == 0 ||
            call.rfind("popup", 0) == 0) {
            opened.push_back(call);
        }
    }
    // Action 1 and mode 1 open in the lobby's own page, action 2 goes to the shell, mode 2 to the
    // browser and mode 3 to a popup of the given size. The address is passed on with its letters
    // unchanged.
    EXPECT_EQ(opened,
              (Commands{"place-web http://example.test/a", "shell HTTPS://example.test/b",
                        "place-web http://p/1", "browser https://p/2 max", "popup http://p/3 300x200"}));

    // Three single bytes, then the lengths 0, 1 and 18, the version "9" and the 18-byte address.
    // The notice still reaches the owner, with the address emptied.
    std::vector<BYTE> update{0, 0, 0, 0, 0, 1, 0, 18, 0, '9'};
    const std::string bad = "file:///etc/passwd";
    update.insert(update.end(), bad.begin(), bad.end());
    Deliver(LS_MAIN_UPDATE, LS_SUB_UPDATE_NOTICE, update);
    ASSERT_EQ(m_Owner.m_Updates.size(), 1u);
    EXPECT_EQ(m_Owner.m_Updates[0].strVersion, "9");
    EXPECT_EQ(m_Owner.m_Updates[0].strAddress, "");
}

TEST_F(LogonLinkTest, QuestionsAndPasswordCardAreAnswered) {
    m_Link.OnConnectLogon();
    ConnectEvent(0);
    m_Line.m_Sent.clear();
    m_Owner.m_strCardAnswer = "123456";
    // A challenge that fills its 32 bytes, with no terminator: the answer carries all 32 back.
    const std::string challenge = "A1B2C3D4E5F6G7H8A1B2C3D4E5F6G7H9";
    Deliver(LS_MAIN_LOGON, LS_SUB_PSWCARD, std::vector<BYTE>(challenge.begin(), challenge.end()));
    ASSERT_EQ(m_Line.SentCommands(), Commands{"100/58"});
    std::vector<BYTE> expected(challenge.begin(), challenge.end());
    const std::string typed = "123456";
    expected.insert(expected.end(), typed.begin(), typed.end());
    // The answer is padded with zeros to 64 bytes: 32 of challenge and 32 for what was typed.
    expected.resize(64);
    EXPECT_EQ(m_Line.m_Sent[0].payload, expected);
    // The owner is shown only the first 31 characters, although all 32 bytes went back to the
    // server.
    EXPECT_THAT(m_Owner.m_Calls, ::testing::Contains("card " + challenge.substr(0, 31)));

    // The smallest question packet: two numbers at 0 and 4 and the text from 8. The answer returns
    // both numbers, 7 and 9, with 1 for yes.
    std::vector<BYTE> question(1032);
    question[0] = 7;
    question[4] = 9;
    std::memcpy(question.data() + 8, "ok?", 3);
    m_Owner.m_nBoxAnswer = IDYES;
    Deliver(LS_MAIN_SYSTEM, LS_SUB_SYS_QUESTION, question);
    ASSERT_EQ(m_Line.m_Sent.size(), 2u);
    EXPECT_EQ(m_Line.m_Sent[1].payload, Raw(CMD_LS_SysAnswer{7, 9, 1}));
    EXPECT_EQ(m_Owner.m_Messages.back(), "ok?");

    // When the user gives no answer to the card, the link closes and the log-on window returns.
    m_Owner.m_bCardAnswers = FALSE;
    Deliver(LS_MAIN_LOGON, LS_SUB_PSWCARD, {'Z', 0});
    EXPECT_EQ(m_Line.m_nState, LINK_STATE_IDLE);
    RunCommands();
    EXPECT_EQ(m_nShowLogon, 1);
}

// Cancelling closes the line and drops the waiting log-on, so a connect event that came later
// would find nothing to send.
TEST_F(LogonLinkTest, CancelGivesUpTheConnect) {
    m_Link.OnConnectLogon();
    EXPECT_EQ(m_Link.OnConnectCancel(), 0);
    EXPECT_EQ(m_Line.m_nState, LINK_STATE_IDLE);
    EXPECT_EQ(m_Link.GetMissionManager().GetCount(), 0);
    EXPECT_TRUE(m_Owner.Called("hide-connect"));
    EXPECT_TRUE(m_Owner.Called("fail-help"));
    RunCommands();
    EXPECT_EQ(m_nShowLogon, 1);
}

TEST(MissionManager, ClearMissionsDeletesTheFirstN) {
    CFakeSocketLine line;
    CMissionManager manager(nullptr);
    manager.AddMission(new CMissionGetServer(&line, 1, 1));
    manager.AddMission(new CMissionGetOnline(&line, 1, 1));
    // The mission reads this variable when it is sent, so the variable has to live at least until
    // then.
    tagSubStationInfo subStation{};
    manager.AddMission(new CMissionGetSubStationOnline(&line, subStation));
    // Returns the names of the deleted missions, oldest first, which is what a failure notice
    // lists. The third mission stays.
    EXPECT_EQ(manager.ClearMissions(2), (Commands{"获取游戏房间列表", "获取在线人数"}));
    subStation.nSubStationID = 5; // chosen while the mission waited: its id is read when it is sent
    EXPECT_EQ(manager.GetCount(), 1);
    line.m_nState = LINK_STATE_CONNECTED;
    // The result is the number of missions run: one is left, and the second call finds the queue
    // empty.
    EXPECT_EQ(manager.RunMission(MISSION_LINK_LOGON), 1);
    EXPECT_EQ(line.SentCommands(), Commands{"101/55"});
    EXPECT_EQ(manager.RunMission(MISSION_LINK_LOGON), 0);
}

} // namespace
