// The coin windows and the options as a person uses them: services_probe (one room on the test
// room server) on a private X server with the X11 presenter, xdotool clicking and typing into the
// safe box, the transfer window and the options dialog, and the server and the settings file
// looked at.

#include "tests/lobby/room/TestRoomServer.h"
#include "tests/platform/display/XvfbSession.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

std::string Utf8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

class ServicesXTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_Session.Start()) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        m_Folders.Write("data/.keep", "");
        m_Session.SetVariable("ASAN_OPTIONS=detect_leaks=0");
        ASSERT_NE(m_Server.Port(), 0);
        ASSERT_TRUE(m_Session.Start(m_Probe,
                                    {std::string(ZB_BIN_DIR) + "/services_probe", ZB_BIN_DIR,
                                     m_Folders.Linux("data"), std::to_string(m_Server.Port())},
                                    test::ChildProcess::Output::Piped));
        ASSERT_TRUE(m_Probe.WaitLine("ready", nullptr, 30000));
    }
    // Opens a window by order and waits until X shows it.
    std::string Open(const std::string& order, const char8_t* title) {
        m_Probe.WriteLine(order);
        const unsigned long window = m_Session.WaitViewable(Utf8(title), 20000);
        return window != 0 ? std::to_string(window) : std::string();
    }
    // A click at a point of the window, as a hand makes it.
    void Click(const std::string& window, int x, int y) {
        ASSERT_TRUE(
            m_Session.Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y)}));
        ASSERT_TRUE(m_Session.Xdotool({"sleep", "0.15", "click", "1"}));
    }
    void Type(const std::string& text) { ASSERT_TRUE(m_Session.Xdotool({"type", "--delay", "50", text})); }
    // Waits until the room has sent `count` packets of a command, with the last one's payload.
    std::string WaitSent(const std::string& command, int count) {
        std::string hex;
        for (int i = 0; i < 200; ++i) {
            if (m_Server.Received(command, &hex) >= count) {
                return hex;
            }
            ::usleep(50000);
        }
        return "(not sent)";
    }
    std::string UserIni() {
        std::ifstream in(m_Folders.Linux("data/UserData.ini"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    test::TempFolders m_Folders;
    test::xvfb::Session m_Session;
    test::room::CTestRoomServer m_Server{{"--users", "6", "--tables", "6"}};
    test::ChildProcess m_Probe;
};

TEST_F(ServicesXTest, ADepositATransferAndANewBossKey) {
    // The safe box: a typed deposit and its note go to the server.
    const std::string box = Open("safebox", u8"保险柜操作");
    ASSERT_FALSE(box.empty());
    ASSERT_NE(WaitSent("152/62", 1), "(not sent)");
    Click(box, 220, 135);
    Type("12345");
    Click(box, 220, 190);
    Type("note");
    Click(box, 175, 276);
    const std::string deposit = WaitSent("152/59", 1);
    EXPECT_EQ(deposit.substr(0, 10), "3930000000") << "12345, a deposit";
    EXPECT_EQ(deposit.substr(266, 8), "6e6f7465") << "the note";

    // The transfer to a user of the room: "1,000" is a thousand.
    const std::string transfer = Open(Utf8(u8"transfer 30002 玩家1"), u8"金币转帐");
    ASSERT_FALSE(transfer.empty());
    Click(transfer, 225, 186);
    Type("1,000");
    Click(transfer, 157, 271);
    const std::string sent = WaitSent("152/58", 1);
    EXPECT_EQ(sent.substr(0, 8), "32750000") << "game ID 30002";
    EXPECT_EQ(sent.substr(72, 8), "e8030000") << "1000 coins";

    // The options on the lobby page: a new boss key is written when the player presses 修改.
    const std::string options = Open("options 32898", u8"系统设置");
    ASSERT_FALSE(options.empty());
    Click(options, 315, 186);
    ASSERT_TRUE(m_Session.Xdotool({"key", "ctrl+F11"}));
    Click(options, 318, 302);
    ASSERT_TRUE(m_Probe.WaitLine("options closed", nullptr, 10000));
    const std::string ini = UserIni();
    EXPECT_NE(ini.find("KeyVirtual=122"), std::string::npos) << ini;
    EXPECT_NE(ini.find("KeyModifiers=2"), std::string::npos) << ini;
}

} // namespace
