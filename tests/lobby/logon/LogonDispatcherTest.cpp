/*
 * Feeds raw packets to CLogonDispatcher and looks at what reaches the sink behind it. The
 * dispatcher picks a handler by the main and sub in the command, checks the size, and passes the
 * decoded content to the recording sink, which notes a short text for each call. FALSE from
 * OnSocketRead means that a known packet was malformed; TRUE means it was handled or is not one
 * the dispatcher knows. Most tests therefore check the return value and the list of calls
 * together.
 */
#include "lobby/logon/LogonDispatcher.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "tests/lobby/logon/RecordingReplySink.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Main is the low byte, sub the second and flag the third. Nothing is masked, so a main or sub
// above 255 would run into its neighbour.
DWORD Command(WORD main, WORD sub, BYTE flag = 0) {
    return main | (sub << 8) | (DWORD(flag) << 16);
}

class LogonDispatcherTest : public ::testing::Test {
protected:
    CRecordingReplySink m_Sink;
    // The dispatcher is built on the sink, so the sink has to be declared first.
    CLogonDispatcher m_Dispatcher{m_Sink};

    // The payload is zeros unless a fill is given, so length fields inside it read as 0. That is
    // enough where only the packet size decides.
    BOOL Send(WORD main, WORD sub, std::size_t size, BYTE flag = 0, BYTE fill = 0) {
        std::vector<BYTE> p(size, fill);
        return m_Dispatcher.OnSocketRead(Command(main, sub, flag), p.data(), static_cast<WORD>(size));
    }
};

// Each minimum is tested from both sides: one byte less must fail without any call, the exact size
// must give a single call. The list is cleared for each case so that the count starts at zero.
TEST_F(LogonDispatcherTest, ShortPacketsFailTheirHandlerAndReachNobody) {
    struct Case {
        WORD main;
        WORD sub;
        std::size_t minimum;
    };
    const Case cases[] = {
        {LS_MAIN_LOGON, LS_SUB_LOGON_SUCCESS, 123},
        {LS_MAIN_LOGON, LS_SUB_LOGON_SUCCESS_KEY, 139},
        {LS_MAIN_LOGON, LS_SUB_LOGON_SUCCESS_QUISP, 187},
        {LS_MAIN_LOGON, LS_SUB_REG_TEXT, 289},
        {LS_MAIN_LOGON, LS_SUB_USER_EXTRA, 133},
        {LS_MAIN_USER_INFO, LS_SUB_LINK_INFO, 10},
        {LS_MAIN_USER_INFO, LS_SUB_INFO_CHANGED, 146},
        {LS_MAIN_USER_INFO, LS_SUB_USER_VALUE, 6},
        {LS_MAIN_USER_INFO, LS_SUB_EXIT_AD, 4},
        {LS_MAIN_SYSTEM, LS_SUB_SYS_WEB, 262},
        {LS_MAIN_SYSTEM, LS_SUB_SYS_QUESTION, 1032},
        {LS_MAIN_SERVER_LIST, LS_SUB_LIST_SUBSTATION_ONLINE, 8},
    };
    for (const Case& c : cases) {
        m_Sink.m_Calls.clear();
        EXPECT_FALSE(Send(c.main, c.sub, c.minimum - 1)) << c.main << "/" << c.sub;
        EXPECT_TRUE(m_Sink.m_Calls.empty()) << c.main << "/" << c.sub;
        EXPECT_TRUE(Send(c.main, c.sub, c.minimum)) << c.main << "/" << c.sub;
        EXPECT_EQ(m_Sink.m_Calls.size(), 1u) << c.main << "/" << c.sub;
    }
}

// The message boxes are tested at their largest size and one byte above it. The last two packets
// fail because their zero length fields do not match: a message would have to be 4 bytes long and
// an update notice 9.
TEST_F(LogonDispatcherTest, OversizedSystemRecordsAreDropped) {
    EXPECT_FALSE(Send(LS_MAIN_SYSTEM, LS_SUB_MSGBOX, 3138));
    EXPECT_TRUE(Send(LS_MAIN_SYSTEM, LS_SUB_MSGBOX, 3137));
    EXPECT_FALSE(Send(LS_MAIN_SYSTEM, LS_SUB_MSGBOX_EX, 3140));
    EXPECT_TRUE(Send(LS_MAIN_SYSTEM, LS_SUB_MSGBOX_EX, 3139));
    EXPECT_FALSE(Send(LS_MAIN_SYSTEM, LS_SUB_SYS_MESSAGE, 1029));
    EXPECT_FALSE(Send(LS_MAIN_UPDATE, LS_SUB_UPDATE_NOTICE, 10));
    EXPECT_EQ(m_Sink.m_Calls, (std::vector<std::string>{"msgbox:0", "msgboxex:0"}));
}

// Unknown packets return TRUE, so a server may send something new without it counting as an error.
TEST_F(LogonDispatcherTest, UnlistedMainsAndSubsAreIgnored) {
    EXPECT_TRUE(Send(LS_MAIN_REPORT, 1, 8));
    EXPECT_TRUE(Send(150, 1, 8));
    EXPECT_TRUE(Send(LS_MAIN_LOGON, 99, 300));
    EXPECT_TRUE(Send(LS_MAIN_SERVER_LIST, 99, 300));
    EXPECT_TRUE(Send(LS_MAIN_SYSTEM, LS_SUB_SYS_TIMED_MESSAGE, 10)); // game-room servers only
    EXPECT_TRUE(Send(LS_MAIN_SYSTEM, LS_SUB_SYS_DIALOG, 10));
    EXPECT_TRUE(Send(LS_MAIN_SYSTEM, LS_SUB_ROOM_MSGBOX_EX, 10));
    EXPECT_TRUE(m_Sink.m_Calls.empty());
}

TEST_F(LogonDispatcherTest, ListsGoByTheirSubWithTheThirdByte) {
    // 149 bytes hold three 48-byte kinds; the 5 left over are dropped without failing the packet.
    EXPECT_TRUE(Send(LS_MAIN_SERVER_LIST, LS_SUB_LIST_KIND_HALL, 48 * 3 + 5, 1));
    EXPECT_EQ(m_Sink.m_cbFlag, 1);
    EXPECT_TRUE(Send(LS_MAIN_SERVER_LIST, LS_SUB_LIST_SERVER_EX, 76 * 2, 0));
    EXPECT_EQ(m_Sink.m_cbFlag, 0);
    // This list may come with no payload, and what the sink notes is the flag 3, not a count.
    EXPECT_TRUE(Send(LS_MAIN_SERVER_LIST, LS_SUB_LIST_FLAGS, 0, 3));
    // The same 24 bytes are read in two ways: here as one record whose minimum is 8 bytes, in the
    // next line as three records of 8.
    EXPECT_TRUE(Send(LS_MAIN_SERVER_LIST, LS_SUB_LIST_SUBSTATION_ONLINE, 24));
    EXPECT_TRUE(Send(LS_MAIN_SERVER_LIST, LS_SUB_LIST_STATION_ONLINE, 24));
    EXPECT_TRUE(Send(LS_MAIN_SERVER_LIST, LS_SUB_LIST_TYPE, 20));
    EXPECT_TRUE(Send(LS_MAIN_SERVER_LIST, LS_SUB_LIST_TYPE_EX, 42));
    EXPECT_TRUE(Send(LS_MAIN_SERVER_LIST, LS_SUB_LIST_SUBSTATION, 40));
    EXPECT_TRUE(Send(LS_MAIN_SERVER_LIST, LS_SUB_LIST_WEB, 297));
    EXPECT_TRUE(Send(LS_MAIN_SERVER_LIST, LS_SUB_LIST_SUBSTATION_SERVER, 160));
    EXPECT_EQ(m_Sink.m_Calls,
              (std::vector<std::string>{"kinds56:3", "serversex:2", "flags:3", "online11:1", "online13:3",
                                        "types:1", "typesex:2", "stations24:1", "webs:1", "subservers:2"}));
}

TEST_F(LogonDispatcherTest, PasswordCardWithoutTerminatorIsBoundedByThePacket) {
    std::vector<BYTE> card(5, 'Q');
    EXPECT_TRUE(m_Dispatcher.OnSocketRead(Command(LS_MAIN_LOGON, LS_SUB_PSWCARD), card.data(), 5));
    EXPECT_EQ(m_Sink.m_Text, "QQQQQ");
    // A null pointer with size 0 is accepted and must not be read. The empty text also shows that
    // the sink was called again, since it replaces the one from before.
    EXPECT_TRUE(m_Dispatcher.OnSocketRead(Command(LS_MAIN_LOGON, LS_SUB_PSWCARD), nullptr, 0));
    EXPECT_EQ(m_Sink.m_Text, "");
}

} // namespace
