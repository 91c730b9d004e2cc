// The voice agent as the lobby loads it, two of them against the test SIP proxy on loopback: the
// digest log-on (and a refused one), a call between them rung, answered, talked and hung up from
// either side, a telephone number the proxy's gateway answers, and the log-off.

#include "lobby/core/loaders/SipAgentHelper.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

namespace {

// The events of one agent, as they come from its thread.
class RecordingSink : public ISipAgentSink {
public:
    void OnAgentState(LONG code, LPCSTR) override { Push(code); }
    void OnAgentNotify(LONG kind, const char* const[5], const LONG numbers[6]) override {
        Push(1000 * kind + numbers[0]); // kind 3 with code 8 reads 3008
    }
    // The next event within the limit; -1 when none came.
    LONG Next(int limitMs = 10000) {
        std::unique_lock<std::mutex> hold(m_Lock);
        if (!m_Ready.wait_for(hold, std::chrono::milliseconds(limitMs), [this] { return !m_Events.empty(); })) {
            return -1;
        }
        const LONG event = m_Events.front();
        m_Events.pop_front();
        return event;
    }

private:
    void Push(LONG event) {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Events.push_back(event);
        m_Ready.notify_all();
    }
    std::mutex m_Lock;
    std::condition_variable m_Ready;
    std::deque<LONG> m_Events;
};

class SipvoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Proxy = std::make_unique<test::ChildProcess>(std::vector<std::string>{
            ZB_PYTHON, ZB_SOURCE_DIR "/tools/sip_server/sip_server.py", "--log", "-", "--phone-answer-ms", "50"});
        std::string line;
        ASSERT_TRUE(m_Proxy->WaitLine("listening ", &line));
        m_strProxy = "127.0.0.1:" + line.substr(10);
        ASSERT_TRUE(m_Caller.Create(&m_CallerEvents)) << m_Caller.GetErrorText();
        ASSERT_TRUE(m_Callee.Create(&m_CalleeEvents));
    }
    static std::string Password(const std::string& account) {
        test::ChildProcess python({ZB_PYTHON, "-c",
                                   "import sys; sys.path.insert(0, sys.argv[1]); import voip_accounts; "
                                   "print(voip_accounts.password(sys.argv[2]))",
                                   ZB_SOURCE_DIR "/tools/pylib", account});
        return python.NextLine();
    }
    void LogOn(CSipAgentHelper& agent, RecordingSink& events, const std::string& account) {
        ASSERT_EQ(agent.GetInterface()->Initialize(), 0);
        ASSERT_EQ(agent.GetInterface()->Logon(account.c_str(), Password(account).c_str(), m_strProxy.c_str(),
                                              "/ext/softphone_provision.html"),
                  0);
        EXPECT_EQ(events.Next(), SIP_STATE_REGISTERED);
        ASSERT_TRUE(m_Proxy->WaitLine("register " + account + " ok"));
    }
    std::string RemoteOf(CSipAgentHelper& agent) {
        char party[32] = {};
        agent.GetInterface()->GetRemoteParty(party, sizeof party);
        return party;
    }

    std::unique_ptr<test::ChildProcess> m_Proxy;
    std::string m_strProxy;
    RecordingSink m_CallerEvents, m_CalleeEvents;
    CSipAgentHelper m_Caller, m_Callee;
};

TEST_F(SipvoxTest, TwoAgentsCallAnswerTalkAndHangUp) {
    LogOn(m_Caller, m_CallerEvents, "9020101");
    LogOn(m_Callee, m_CalleeEvents, "9020102");
    ISipAgent* caller = m_Caller.GetInterface();
    ISipAgent* callee = m_Callee.GetInterface();
    EXPECT_EQ(callee->Answer(), 1) << "nothing rings yet";
    ASSERT_EQ(caller->PlaceCall("9020102", ""), 0);
    EXPECT_EQ(m_CalleeEvents.Next(), SIP_STATE_INCOMING);
    EXPECT_EQ(m_CallerEvents.Next(), SIP_STATE_RINGING);
    EXPECT_EQ(RemoteOf(m_Callee), "9020101");
    EXPECT_EQ(caller->PlaceCall("9020102", ""), 1) << "one call at a time";
    ASSERT_EQ(callee->Answer(), 0);
    EXPECT_EQ(m_CallerEvents.Next(), SIP_STATE_TALKING);
    EXPECT_EQ(m_CallerEvents.Next(), 3008);
    EXPECT_EQ(m_CalleeEvents.Next(), SIP_STATE_TALKING);
    EXPECT_EQ(m_CalleeEvents.Next(), 3008);
    ASSERT_TRUE(m_Proxy->WaitLine("answer 9020102 9020101"));
    // The callee hangs up: both ends hear the disconnection.
    ASSERT_EQ(callee->HangUp(), 0);
    EXPECT_EQ(m_CalleeEvents.Next(), SIP_STATE_DISCONNECTED);
    EXPECT_EQ(m_CallerEvents.Next(), SIP_STATE_DISCONNECTED);
    ASSERT_TRUE(m_Proxy->WaitLine("bye 9020102 9020101"));
    // A second call, hung up by the caller while it rings.
    ASSERT_EQ(caller->PlaceCall("9020102", ""), 0);
    EXPECT_EQ(m_CalleeEvents.Next(), SIP_STATE_INCOMING);
    EXPECT_EQ(m_CallerEvents.Next(), SIP_STATE_RINGING);
    ASSERT_EQ(caller->HangUp(), 0);
    EXPECT_EQ(m_CallerEvents.Next(), SIP_STATE_DISCONNECTED);
    EXPECT_EQ(m_CalleeEvents.Next(), SIP_STATE_DISCONNECTED);
    ASSERT_EQ(caller->Logoff(), 0);
    EXPECT_EQ(m_CallerEvents.Next(), SIP_STATE_UNREGISTERED);
    ASSERT_TRUE(m_Proxy->WaitLine("gone 9020101"));
}

TEST_F(SipvoxTest, APhoneNumberIsAnsweredByTheGateway) {
    LogOn(m_Caller, m_CallerEvents, "9020101");
    ISipAgent* caller = m_Caller.GetInterface();
    ASSERT_EQ(caller->PlaceCall("13800138000", ""), 0);
    EXPECT_EQ(m_CallerEvents.Next(), SIP_STATE_RINGING);
    EXPECT_EQ(m_CallerEvents.Next(), SIP_STATE_TALKING);
    EXPECT_EQ(m_CallerEvents.Next(), 3008);
    ASSERT_TRUE(m_Proxy->WaitLine("phone 9020101 13800138000"));
    ASSERT_EQ(caller->HangUp(), 0);
    EXPECT_EQ(m_CallerEvents.Next(), SIP_STATE_DISCONNECTED);
    // Nobody by that name and no number: the call ends at once.
    ASSERT_EQ(caller->PlaceCall("nobody", ""), 0);
    EXPECT_EQ(m_CallerEvents.Next(), SIP_STATE_DISCONNECTED);
}

TEST_F(SipvoxTest, AWrongPasswordOrProxyIsNotLoggedOn) {
    ISipAgent* agent = m_Caller.GetInterface();
    ASSERT_EQ(agent->Logon("9020101", "wrong", m_strProxy.c_str(), ""), 0);
    EXPECT_EQ(m_CallerEvents.Next(), SIP_STATE_UNREGISTERED);
    ASSERT_TRUE(m_Proxy->WaitLine("register 9020101 refused"));
    EXPECT_EQ(agent->PlaceCall("9020102", ""), 1) << "not logged on";
    for (const char* proxy : {"", "127.0.0.1", "127.0.0.1:", "127.0.0.1:99999", "127.0.0.1:1x"}) {
        EXPECT_EQ(agent->Logon("9020101", "x", proxy, ""), 1) << proxy;
    }
    EXPECT_EQ(agent->Logon("", "x", m_strProxy.c_str(), ""), 1);
    // A proxy that is not there.
    ASSERT_EQ(agent->Logon("9020101", "x", "127.0.0.1:1", ""), 0);
    EXPECT_EQ(m_CallerEvents.Next(), SIP_STATE_UNREGISTERED);
}

} // namespace
