// The whole voice road with two real lobbies (voice_test_lobby, headless) in one room of the test
// room server, whose broker hands out the accounts, and kamailio on the port of the program
// folder's VoipBuddy.ini: the invitation, the answer, both agents' log-on and readiness, the call
// carried (the caller's microphone tone at the callee's loudspeaker), a forged hang-up from a
// stranger that changes nothing, and the callee's hang-up (sub 73, byte 8 = 1) that ends both.
// Then a telephone call from the keypad to the gateway's stand-in, its tone heard.

#include "tests/components/Sipvox/VoiceRig.h"
#include "tests/lobby/room/TestRoomServer.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kDemoSipPort = 15060; // as VoipBuddy.ini of the program folder says
constexpr double kToneStart = 1.0;

class VoiceRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Proxy.Start(kDemoSipPort, kDemoSipPort + 1)) << "kamailio did not start on its port";
        m_Server = std::make_unique<test::room::CTestRoomServer>();
        ASSERT_NE(m_Server->Port(), 0);
        m_strFolder = m_Folders.Root();
        voice::WriteTone(m_strFolder + "/tone.raw", kToneStart, 2.0);
    }
    // A lobby of `userID` in the room; its microphone reads `microphone`, its loudspeaker writes
    // `speaker` in the test's folder.
    void Start(test::ChildProcess& lobby, DWORD userID, const std::string& microphone,
               const std::string& speaker) {
        const std::string data = "data" + std::to_string(userID);
        m_Folders.Write(data + "/.keep", "");
        std::vector<std::string> environment;
        for (char** e = environ; *e != nullptr; ++e) {
            if (std::strncmp(*e, "SDL_", 4) != 0) {
                environment.emplace_back(*e);
            }
        }
        environment.push_back("SDL_AUDIODRIVER=disk");
        environment.push_back("SDL_DISKAUDIOFILEIN=" + microphone);
        environment.push_back("SDL_DISKAUDIOFILE=" + m_strFolder + "/" + speaker);
        ASSERT_TRUE(lobby.Start({ZB_BIN_DIR "/voice_test_lobby", ZB_BIN_DIR, m_Folders.Linux(data),
                                 std::to_string(m_Server->Port()), std::to_string(userID)},
                                test::ChildProcess::Output::Piped, &environment));
        ASSERT_TRUE(lobby.WaitLine("ready", nullptr, 30000));
    }
    voice::Heard Heard(const std::string& speaker, double seconds) {
        const std::string file = m_strFolder + "/" + speaker;
        for (int i = 0; i < 300 && voice::Seconds(file) < seconds; ++i) {
            ::usleep(50000);
        }
        return voice::Listen(voice::ReadSamples(file));
    }

    voice::SipProxy m_Proxy;
    std::unique_ptr<test::room::CTestRoomServer> m_Server;
    test::TempFolders m_Folders;
    std::string m_strFolder;
};

TEST_F(VoiceRoadTest, TwoLobbiesTalkAndHangUp) {
    test::ChildProcess alice, bob;
    Start(alice, 20001, m_strFolder + "/tone.raw", "alice.raw");
    Start(bob, 20002, m_strFolder + "/tone.raw", "bob.raw"); // the newest room: the server's orders go to it
    alice.WriteLine("invite 20002");
    ASSERT_TRUE(alice.WaitLine("voice 1 00010 邀请已发出,正在等待对方回应..."));
    ASSERT_TRUE(bob.WaitLine("voice 1 10100 用户 alice 邀请你进行语聊"));
    bob.WriteLine("click answer");
    ASSERT_TRUE(bob.WaitLine("voice 3 01000 通话中...", nullptr, 20000));
    ASSERT_TRUE(alice.WaitLine("voice 3 01000 通话中...", nullptr, 20000));
    EXPECT_GE(m_Server->Received("152/71"), 1) << "the answer";
    EXPECT_GE(m_Server->Received("152/72"), 1) << "the readiness";

    // Each microphone plays the tone a second after its agent's call began; the mean of the two
    // ways' delays leaves out the time between the two agents' start of sound.
    double delays = 0;
    for (const char* file : {"bob.raw", "alice.raw"}) {
        const voice::Heard heard = Heard(file, kToneStart + 1.6);
        ASSERT_GE(heard.onset, 0) << "no tone arrived in " << file;
        delays += heard.onset - kToneStart;
        EXPECT_NEAR(heard.frequency, 1000, 10) << file;
        EXPECT_NEAR(heard.rms / (8000 / 1.41421356), 1.0, 0.35) << file;
    }
    EXPECT_LT(delays / 2, 0.2) << "mouth to ear";

    // A hang-up record from somebody who is not the partner ends nothing.
    ASSERT_EQ(m_Server->Order("send 152 73 31750000"
                              "22750000"
                              "01"),
              "OK");
    EXPECT_FALSE(bob.WaitLine("voice 0", nullptr, 1500));

    bob.WriteLine("click hangup");
    ASSERT_TRUE(bob.WaitLine("voice 0 "));
    // The window shows the end when it sent the record; the server may count it a moment later.
    std::string hangUp;
    for (int i = 0; i < 100 && m_Server->Received("152/73", &hangUp) < 1; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_GE(m_Server->Received("152/73", &hangUp), 1);
    ASSERT_EQ(hangUp.size(), 18u);
    EXPECT_EQ(hangUp.substr(16), "01") << "byte 8 = 1: the partner ends the call";
    ASSERT_TRUE(alice.WaitLine("voice 0 ", nullptr, 10000))
        << "the partner's hang-up ended the caller's call";
    EXPECT_TRUE(m_Proxy.Saw("dialog end", 10000));
    alice.WriteLine("quit");
    bob.WriteLine("quit");
}

TEST_F(VoiceRoadTest, ATelephoneCallFromTheKeypadReachesTheGateway) {
    test::ChildProcess gateway({ZB_PYTHON, ZB_SOURCE_DIR "/tools/sip_server/sipp_peer.py",
                                ZB_SOURCE_DIR "/tools/sip_server/scenarios/gateway.xml", "--port",
                                std::to_string(kDemoSipPort + 1)});
    ASSERT_TRUE(gateway.WaitLine("peer ", nullptr, 10000));
    test::ChildProcess lobby;
    Start(lobby, 20001, "/dev/zero", "phone.raw");
    lobby.WriteLine("phone 13800138000");
    ASSERT_TRUE(lobby.WaitLine("voice 3 01000 通话中...", nullptr, 20000));
    EXPECT_TRUE(m_Proxy.Saw("call 9020001 13800138000"));
    const voice::Heard heard = Heard("phone.raw", 1.5);
    ASSERT_GE(heard.onset, 0) << "the gateway's tone did not arrive";
    EXPECT_NEAR(heard.frequency, 1000, 10);
    EXPECT_NEAR(heard.rms / (8000 / 1.41421356), 1.0, 0.1);
    lobby.WriteLine("click hangup");
    ASSERT_TRUE(lobby.WaitLine("voice 0 "));
    EXPECT_TRUE(gateway.WaitLine("exit 0", nullptr, 20000)) << "the gateway got its BYE";
    lobby.WriteLine("quit");
}

} // namespace
