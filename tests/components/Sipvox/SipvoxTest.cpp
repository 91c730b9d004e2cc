// The voice agent as the lobby loads it, against kamailio on loopback: two agents (the second in
// a process of its own) register with their digest, call, answer and talk, a 1 kHz tone fed to the
// caller's microphone (SDL's disk driver) reaching the callee's loudspeaker file in time, at its
// frequency and level, once with PCMU and once with GSM; both hang up and the proxy's dialog ends.
// SIPp peers bring the far end's edge cases (486, CANCEL before the answer, a re-INVITE and a BYE
// of theirs, a malformed offer) and the telephone gateway with its tone; and a refused log-on. A
// proxy given by host name is looked up without the caller waiting, through a resolver of the
// test's own.

#include "lobby/core/loaders/SipAgentHelper.h"
#include "tests/components/Sipvox/VoiceRig.h"
#include "tests/lobby/core/link/PrivateResolver.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>

namespace {

// The events of one agent, as they come from its thread: state codes, and 1000 * kind + code for
// a notification (kind 3 with code 8 reads 3008).
class RecordingSink : public ISipAgentSink {
public:
    void OnAgentState(LONG code, LPCSTR text) override { Push(code, text != nullptr ? text : ""); }
    void OnAgentNotify(LONG kind, const char* const[5], const LONG numbers[6]) override {
        Push(1000 * kind + numbers[0], "");
    }
    // The next event within the limit, its text in `text`; -1 when none came.
    LONG Next(int limitMs = 10000, std::string* text = nullptr) {
        std::unique_lock<std::mutex> hold(m_Lock);
        if (!m_Ready.wait_for(hold, std::chrono::milliseconds(limitMs),
                              [this] { return !m_Events.empty(); })) {
            return -1;
        }
        const auto event = m_Events.front();
        m_Events.pop_front();
        if (text != nullptr) {
            *text = event.second;
        }
        return event.first;
    }

private:
    void Push(LONG code, std::string text) {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Events.emplace_back(code, std::move(text));
        m_Ready.notify_all();
    }
    std::mutex m_Lock;
    std::condition_variable m_Ready;
    std::deque<std::pair<LONG, std::string>> m_Events;
};

constexpr LONG kRegistering = 1;
constexpr double kToneStart = 1.0; // seconds of silence before the microphone's tone
constexpr double kToneRms = 8000 / 1.41421356;

class SipvoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Proxy.Start()) << "kamailio did not start";
        // A folder of its own for the sound files (not the program folder: the component is
        // loaded from there).
        std::string pattern = (std::filesystem::temp_directory_path() / "zb-sipvox-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_strFolder = pattern;
        voice::WriteTone(m_strFolder + "/tone.raw", kToneStart, 2.0);
        // This process's agent: its microphone plays the tone, its loudspeaker writes a file.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILEIN", (m_strFolder + "/tone.raw").c_str(), 1);
        setenv("SDL_DISKAUDIOFILE", (m_strFolder + "/caller.raw").c_str(), 1);
        ASSERT_TRUE(m_Agent.Create(&m_Events)) << m_Agent.GetErrorText();
        ASSERT_EQ(Agent()->Initialize(), 0);
        Agent()->SetCodecs("ilbc g729 gsm g711u g711a");
    }
    void TearDown() override {
        m_Agent.Release();
        for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILEIN", "SDL_DISKAUDIOFILE"}) {
            unsetenv(name);
        }
        if (!m_strFolder.empty()) {
            std::filesystem::remove_all(m_strFolder);
        }
    }
    ISipAgent* Agent() { return m_Agent.GetInterface(); }
    void LogOn(const std::string& account) {
        ASSERT_EQ(Agent()->Logon(account.c_str(), voice::Password(account).c_str(), m_Proxy.Address().c_str(),
                                 "/ext/softphone_provision.html"),
                  0);
        EXPECT_EQ(m_Events.Next(), kRegistering);
        ASSERT_EQ(m_Events.Next(), SIP_STATE_REGISTERED);
        ASSERT_TRUE(m_Proxy.Saw("register " + account + " ok"));
    }
    // The second agent in its own process, its loudspeaker writing callee.raw, logged on.
    void StartPeer(const std::string& account, const std::string& codecs) {
        std::vector<std::string> environment;
        for (char** e = environ; *e != nullptr; ++e) {
            if (std::strncmp(*e, "SDL_DISKAUDIO", 13) != 0) {
                environment.emplace_back(*e);
            }
        }
        environment.push_back("SDL_DISKAUDIOFILEIN=" + m_strFolder + "/tone.raw");
        environment.push_back("SDL_DISKAUDIOFILE=" + m_strFolder + "/callee.raw");
        ASSERT_TRUE(m_Peer.Start({SIPVOX_PEER}, test::ChildProcess::Output::Piped, &environment));
        ASSERT_TRUE(m_Peer.WaitLine("ready", nullptr, 10000));
        m_Peer.WriteLine("codecs " + codecs);
        ASSERT_TRUE(m_Peer.WaitLine("result 0"));
        m_Peer.WriteLine("logon " + account + " " + voice::Password(account) + " " + m_Proxy.Address());
        ASSERT_TRUE(m_Peer.WaitLine("result 0"));
        ASSERT_TRUE(m_Peer.WaitLine("state 0 ", nullptr, 10000));
        ASSERT_TRUE(m_Proxy.Saw("register " + account + " ok"));
    }
    // A SIPp peer on the proxy's gateway port; a caller one rings `service` through the proxy.
    void StartSipp(const std::string& scenario, const std::string& service = "") {
        std::vector<std::string> argv = {ZB_PYTHON, ZB_SOURCE_DIR "/tools/sip_server/sipp_peer.py", scenario,
                                         "--port", std::to_string(m_Proxy.GatewayPort())};
        if (!service.empty()) {
            argv.insert(argv.end(), {"--remote", m_Proxy.Address(), "--service", service});
        }
        ASSERT_TRUE(m_Sipp.Start(argv));
        ASSERT_TRUE(m_Sipp.WaitLine("peer ", nullptr, 10000));
    }
    bool SippPassed() { return m_Sipp.WaitLine("exit 0", nullptr, 30000); }
    static std::string Scenario(const char* name) {
        return std::string(ZB_SOURCE_DIR "/tests/components/Sipvox/scenarios/") + name + ".xml";
    }
    // Waits until the loudspeaker file holds `seconds` of sound.
    bool WaitSound(const std::string& file, double seconds) {
        for (int i = 0; i < 200 && voice::Seconds(m_strFolder + "/" + file) < seconds; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return voice::Seconds(m_strFolder + "/" + file) >= seconds;
    }

    std::string m_strFolder;
    voice::SipProxy m_Proxy;
    RecordingSink m_Events;
    CSipAgentHelper m_Agent;
    test::ChildProcess m_Peer;
    test::ChildProcess m_Sipp;
};

struct CodecCase {
    const char* list; // the callee's codec list: what the answer can take
    const char* name;
    double levelTolerance; // of the RMS level, as a share of the tone's
};

class SipvoxToneTest : public SipvoxTest, public ::testing::WithParamInterface<CodecCase> {};

TEST_P(SipvoxToneTest, TheCallersToneReachesTheCallee) {
    const CodecCase& codec = GetParam();
    StartPeer("9020102", codec.list);
    LogOn("9020101");
    ASSERT_EQ(Agent()->PlaceCall("9020102", ""), 0);
    EXPECT_EQ(Agent()->PlaceCall("9020102", ""), 1) << "one call at a time";
    ASSERT_TRUE(m_Peer.WaitLine("state 2 incoming call 9020101"));
    EXPECT_EQ(m_Events.Next(), SIP_STATE_RINGING);
    m_Peer.WriteLine("remote");
    ASSERT_TRUE(m_Peer.WaitLine("remote 9020101"));
    m_Peer.WriteLine("answer");
    std::string text;
    ASSERT_EQ(m_Events.Next(10000, &text), SIP_STATE_TALKING);
    EXPECT_EQ(text, std::string("in call ") + codec.name);
    EXPECT_EQ(m_Events.Next(), 3008);
    ASSERT_TRUE(m_Peer.WaitLine(std::string("state 8 in call ") + codec.name));
    ASSERT_TRUE(m_Proxy.Saw("dialog start"));

    // Both microphones play the tone a second after their agent's call began. The tone's place in
    // a loudspeaker's file, less its place in the microphone's, is the delay plus the time between
    // the two agents' start of sound, which counts once for and once against: the mean of the two
    // ways is the delay.
    ASSERT_TRUE(WaitSound("callee.raw", kToneStart + 1.6));
    ASSERT_TRUE(WaitSound("caller.raw", kToneStart + 1.6));
    double delays = 0;
    for (const char* file : {"callee.raw", "caller.raw"}) {
        const voice::Heard heard = voice::Listen(voice::ReadSamples(m_strFolder + "/" + file));
        ASSERT_GE(heard.onset, 0) << "no tone arrived in " << file;
        delays += heard.onset - kToneStart;
        EXPECT_NEAR(heard.frequency, 1000, 10) << file;
        EXPECT_NEAR(heard.rms / kToneRms, 1.0, codec.levelTolerance) << file;
        EXPECT_LT(heard.gaps, 0.25) << file << ": too much of the tone was lost";
    }
    EXPECT_GT(delays / 2, 0.0);
    EXPECT_LT(delays / 2, 0.2) << "mouth to ear";

    ASSERT_EQ(Agent()->HangUp(), 0);
    EXPECT_EQ(m_Events.Next(), SIP_STATE_DISCONNECTED);
    ASSERT_TRUE(m_Peer.WaitLine("state 9 "));
    ASSERT_TRUE(m_Proxy.Saw("dialog end 9020101 9020102"));
    EXPECT_EQ(Agent()->HangUp(), 1) << "nothing left to hang up";
    ASSERT_EQ(Agent()->Logoff(), 0);
    EXPECT_EQ(m_Events.Next(), SIP_STATE_UNREGISTERED);
    ASSERT_TRUE(m_Proxy.Saw("unregister 9020101"));
}

INSTANTIATE_TEST_SUITE_P(Codecs, SipvoxToneTest,
                         ::testing::Values(CodecCase{"g711u", "PCMU", 0.1}, CodecCase{"gsm", "GSM", 0.35}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SipvoxTest, ThePhoneGatewaysToneIsHeard) {
    StartSipp(ZB_SOURCE_DIR "/tools/sip_server/scenarios/gateway.xml");
    LogOn("9020101");
    ASSERT_EQ(Agent()->PlaceCall("13800138000", ""), 0);
    EXPECT_EQ(m_Events.Next(), SIP_STATE_RINGING);
    std::string text;
    ASSERT_EQ(m_Events.Next(10000, &text), SIP_STATE_TALKING);
    EXPECT_EQ(text, "in call PCMU");
    EXPECT_EQ(m_Events.Next(), 3008);
    ASSERT_TRUE(WaitSound("caller.raw", 1.5));
    const voice::Heard heard = voice::Listen(voice::ReadSamples(m_strFolder + "/caller.raw"));
    ASSERT_GE(heard.onset, 0) << "no tone arrived";
    EXPECT_LT(heard.onset, 0.3);
    EXPECT_NEAR(heard.frequency, 1000, 10);
    EXPECT_NEAR(heard.rms / kToneRms, 1.0, 0.1);
    ASSERT_EQ(Agent()->HangUp(), 0);
    EXPECT_EQ(m_Events.Next(), SIP_STATE_DISCONNECTED);
    EXPECT_TRUE(SippPassed()) << "the gateway got its BYE";
}

TEST_F(SipvoxTest, ABusyFarEndEndsTheCall) {
    StartSipp(Scenario("busy"));
    LogOn("9020101");
    ASSERT_EQ(Agent()->PlaceCall("5550486", ""), 0);
    std::string text;
    ASSERT_EQ(m_Events.Next(10000, &text), SIP_STATE_DISCONNECTED);
    EXPECT_NE(text.find("486"), std::string::npos) << text;
    EXPECT_TRUE(SippPassed());
    EXPECT_EQ(Agent()->PlaceCall("5550486", ""), 0) << "free for the next call";
}

TEST_F(SipvoxTest, ACallerThatCancelsBeforeTheAnswer) {
    LogOn("9020101");
    StartSipp(Scenario("cancel"), "9020101");
    ASSERT_EQ(m_Events.Next(), SIP_STATE_INCOMING);
    char party[32] = {};
    Agent()->GetRemoteParty(party, sizeof party);
    EXPECT_STREQ(party, "13800138000");
    EXPECT_EQ(m_Events.Next(), SIP_STATE_DISCONNECTED);
    EXPECT_TRUE(SippPassed()) << "the INVITE ended with 487";
    EXPECT_EQ(Agent()->Answer(), 1) << "nothing rings any more";
}

TEST_F(SipvoxTest, AReInviteKeepsTheCallAndTheFarEndsByeEndsIt) {
    StartSipp(Scenario("reinvite"));
    LogOn("9020101");
    ASSERT_EQ(Agent()->PlaceCall("5550001", ""), 0);
    // The far end answers without ringing first: the agent tells no ringing it never heard (the
    // window would wait for a pick-up that already happened), only the call.
    EXPECT_EQ(m_Events.Next(), SIP_STATE_TALKING);
    EXPECT_EQ(m_Events.Next(), 3008);
    // The re-INVITE comes half a second after the answer, the BYE half a second after that.
    EXPECT_EQ(m_Events.Next(800), -1) << "the re-INVITE ends nothing";
    std::string text;
    EXPECT_EQ(m_Events.Next(5000, &text), SIP_STATE_DISCONNECTED);
    EXPECT_TRUE(SippPassed()) << "the re-INVITE was answered with SDP and the BYE with 200";
    EXPECT_EQ(Agent()->HangUp(), 1);
}

TEST_F(SipvoxTest, AMalformedOfferIsRefusedAndNothingRings) {
    LogOn("9020101");
    StartSipp(Scenario("malformed"), "9020101");
    EXPECT_TRUE(SippPassed()) << "refused with 488";
    EXPECT_EQ(m_Events.Next(500), -1);
    EXPECT_EQ(Agent()->Answer(), 1);
}

TEST_F(SipvoxTest, ASecondProxyOnATakenPortIsRefusedAndTheFirstServesOn) {
    // Two kamailios on one port would share its requests between them, each losing half of every
    // dialog; the second is refused, and the first still registers the account.
    voice::SipProxy second;
    EXPECT_FALSE(second.Start(m_Proxy.Port()));
    LogOn("9020101");
}

TEST_F(SipvoxTest, AWrongPasswordOrProxyIsNotLoggedOn) {
    ASSERT_EQ(Agent()->Logon("9020101", "wrong", m_Proxy.Address().c_str(), ""), 0);
    EXPECT_EQ(m_Events.Next(), kRegistering);
    EXPECT_EQ(m_Events.Next(), SIP_STATE_UNREGISTERED);
    ASSERT_TRUE(m_Proxy.Saw("register 9020101 refused"));
    EXPECT_EQ(m_Events.Next(1500), -1) << "not tried again on its own";
    EXPECT_EQ(Agent()->PlaceCall("9020102", ""), 1) << "not logged on";
    // (A proxy's name that is not found ends later, as an event: see the test of named proxies.)
    for (const char* proxy : {"", "127.0.0.1", "127.0.0.1:", "127.0.0.1:99999", "127.0.0.1:1x", ":5060"}) {
        EXPECT_EQ(Agent()->Logon("9020101", "x", proxy, ""), 1) << proxy;
    }
    EXPECT_EQ(Agent()->Logon("", "x", m_Proxy.Address().c_str(), ""), 1);
    LogOn("9020101");
    for (const char* target : {"", "a@b", "sip:x", "x y", "x\r\nVia: z"}) {
        EXPECT_EQ(Agent()->PlaceCall(target, ""), 1) << "no URI of the caller's making: " << target;
    }
}

// The log-on comes from the lobby's window thread: a proxy named by host name must not hold it for
// the resolver. A name the resolver never answers returns at once and stays silent until the log-off
// lets it go; a name it does not know ends as a failed registration; a name found registers at the
// address found, and a call goes there too (the stack asks no resolver of its own).
TEST_F(SipvoxTest, AProxyGivenByNameIsLookedUpWithoutTheCallerWaiting) {
    using Clock = std::chrono::steady_clock;
    const auto took = [](Clock::time_point since) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
    };
    const std::string password = voice::Password("9020101");
    const std::string port = std::to_string(m_Proxy.Port());
    {
        test::link::PrivateResolver resolver;
        ZB_ENTER_PRIVATE_RESOLVER(resolver, true);
        const auto start = Clock::now();
        ASSERT_EQ(Agent()->Logon("9020101", password.c_str(), ("voice.silent.test:" + port).c_str(), ""), 0);
        EXPECT_LT(took(start), 500);
        EXPECT_EQ(m_Events.Next(1500), -1) << "nothing before the resolver answers";
        const auto off = Clock::now();
        Agent()->Logoff();
        EXPECT_LT(took(off), 500);
        EXPECT_EQ(m_Events.Next(500), -1) << "a dropped look-up starts nothing";
    }
    test::link::PrivateResolver resolver;
    ZB_ENTER_PRIVATE_RESOLVER(resolver, false, "127.0.0.1 voice.proxy.test\n");
    std::string text;
    ASSERT_EQ(Agent()->Logon("9020101", password.c_str(), ("voice.unknown.test:" + port).c_str(), ""), 0);
    EXPECT_EQ(m_Events.Next(10000, &text), SIP_STATE_UNREGISTERED);
    EXPECT_NE(text.find("voice.unknown.test"), std::string::npos) << text;
    EXPECT_EQ(Agent()->PlaceCall("9020102", ""), 1) << "not logged on";

    ASSERT_EQ(Agent()->Logon("9020101", password.c_str(), ("voice.proxy.test:" + port).c_str(), ""), 0);
    EXPECT_EQ(m_Events.Next(), kRegistering);
    ASSERT_EQ(m_Events.Next(), SIP_STATE_REGISTERED);
    ASSERT_TRUE(m_Proxy.Saw("register 9020101 ok"));
    // A number no account has: the proxy hands the call to the gateway, so it reached the proxy.
    ASSERT_EQ(Agent()->PlaceCall("555", ""), 0);
    ASSERT_TRUE(m_Proxy.Saw("call 9020101 555"));
}

} // namespace
