// The settings object's complaint form and props client: absent, their features stay off with the
// loader's text kept; present (the test probe under their file names), they get what the lobby
// hands them, in order, and the props client is loaded once.

#include "lobby/core/settings/SettingsComponents.h"
#include "lobby/core/crash/CrashReport.h"
#include "platform/sys/Library.h"
#include "tests/lobby/components/OutsideProbe.h"
#include "tests/support/TempFolders.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

using lobby::g_CrashReport;

namespace {

namespace fs = std::filesystem;

// A 272-byte complaint record whose first bytes the probe logs.
struct Position {
    // The literal fills the first bytes and the rest of the array is zero.
    char bytes[272] = "pos1";
};

class SettingsComponentsTest : public ::testing::Test {
protected:
    // The program folder, the ini file and the components pointer are all in place before Load
    // runs. The site named in the ini file comes back later as the start of the help page's
    // address. The probes are not installed here, so a test without InstallProbes sees the
    // components as absent.
    SettingsComponentsTest() {
        fs::create_symlink(std::string(ZB_BIN_DIR) + "/Tamsel.so", m_folders.Linux("program/Tamsel.so"));
        m_folders.Write("config/Vantorio/CorvaneRes.ini", "[Service]\nWebSite=https://games.example\n");
        m_settings.SetComponents(&m_components);
        EXPECT_TRUE(m_settings.Load());
    }
    // Detaches the components while both objects are still alive; the members go only after this
    // body, the settings first, then the components, then the folders.
    ~SettingsComponentsTest() override { m_settings.SetComponents(nullptr); }

    // Links the probe library into the program folder under both component names. It must run
    // before the first call that loads a component.
    void InstallProbes() {
        for (const char* name : {"QuerelDLL.so", "Zallit.so"}) {
            fs::create_symlink(std::string(ZB_BIN_DIR) + "/LoaderTests/" + name,
                               m_folders.Linux(std::string("program/") + name));
        }
    }
    // Fills in what the complaint form depends on: a user, a server address and a port. Calling it
    // again restores these after a test has spoilt one of them.
    void LogOn() {
        m_settings.m_LogonUser.dwUserID = 77;
        std::strcpy(m_settings.m_LogonUser.szAccount, "player");
        std::strcpy(m_settings.m_LogonUser.szLogonKey, "key");
        const BYTE address[4] = {192, 0, 2, 7};
        std::memcpy(m_settings.m_cbComplaintAddress, address, sizeof address);
        m_settings.m_wComplaintPort = 9100;
    }
    // The probe's log, one call a line, emptied by the reading.
    static std::vector<std::string> Calls(LPCSTR file) {
        // This lookup does not load the library, so a component that was never loaded gives an
        // empty list rather than being pulled in by the test.
        HMODULE module = GetModuleHandleA(file);
        if (module == nullptr) {
            return {};
        }
        // The stream takes its own copy of the text, which is why the log may be cleared further
        // down while the lines are kept.
        std::istringstream log(reinterpret_cast<ProbeCallsProc>(GetProcAddress(module, "ProbeCalls"))());
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);) {
            lines.push_back(line);
        }
        reinterpret_cast<ProbeClearProc>(GetProcAddress(module, "ProbeClear"))();
        return lines;
    }

    // Declared first so that it is destroyed last, after the settings and components that work
    // with files in it.
    test::TempFolders m_folders;
    CSettingsComponents m_components;
    CGlobalSettings m_settings;
};

TEST_F(SettingsComponentsTest, AbsentComponentsLeaveTheirFeaturesOffWithTheLoadText) {
    LogOn();
    m_settings.InitPropsClient();
    EXPECT_EQ(m_settings.GetPropsClient(), nullptr);
    EXPECT_STREQ(m_components.PropsClientLoader()->GetErrorText(), "组件加载失败");

    Position position;
    EXPECT_FALSE(m_settings.ShowComplaintForm(nullptr, &position, 1));
    EXPECT_STREQ(m_components.ComplaintLoader()->GetErrorText(), "组件加载失败");
    // The next try looks again and fails the same way.
    EXPECT_FALSE(m_settings.ShowComplaintForm(nullptr, &position, 1));
    EXPECT_FALSE(m_components.ComplaintLoader()->IsLoaded());
}

TEST_F(SettingsComponentsTest, NoComplaintFormWithoutAServerOrALogOn) {
    InstallProbes();
    Position position;
    LogOn();
    // An address of four zero bytes counts as no server, although the user is still logged on.
    std::memset(m_settings.m_cbComplaintAddress, 0, sizeof m_settings.m_cbComplaintAddress);
    EXPECT_FALSE(m_settings.ShowComplaintForm(nullptr, &position, 1));
    // Puts the address back, so that the zero user ID is the only thing missing in the second try.
    LogOn();
    m_settings.m_LogonUser.dwUserID = 0;
    EXPECT_FALSE(m_settings.ShowComplaintForm(nullptr, &position, 1));
    // Neither was tried.
    EXPECT_FALSE(m_components.ComplaintLoader()->IsLoaded());
    // A failed load would have left its text here, as the test above shows, so an empty text means
    // that no load was attempted.
    EXPECT_STREQ(m_components.ComplaintLoader()->GetErrorText(), "");
    EXPECT_EQ(GetModuleHandleA("QuerelDLL.dll"), nullptr);
}

TEST_F(SettingsComponentsTest, TheComplaintFormIsSetUpOnceAndToldTheUserEachTime) {
    InstallProbes();
    LogOn();
    Position position;
    // The probe only compares this pointer with null, so any address that is not null will do.
    auto* callMethod = reinterpret_cast<ICallMethod*>(&position);
    ASSERT_TRUE(m_settings.ShowComplaintForm(callMethod, &position, 3));
    const std::vector<std::string> first = Calls("QuerelDLL.dll");
    // One factory call, the help page, eight topics, the help page again, then call method, member
    // level, position and user: 1 + 1 + 8 + 1 + 4 = 15.
    ASSERT_EQ(first.size(), 15u);
    EXPECT_EQ(first[0], "dllCreateQuerel 65538 192.0.2.7 9100");
    EXPECT_EQ(first[1], "SetHelpPage https://games.example/CorvaneJump/help/");
    const char* titles[] = {"有人刷屏", "有人超时不动", "自已打牌动不了啦", "举报有人发布有害消息",
                            "围棋问题", "有人作弊",     "申请比赛",         "游戏问题"};
    for (int i = 0; i < 8; ++i) {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. The number after the title, the description's length, is left open.
        EXPECT_EQ(first[2 + i].rfind(std::string("AddTopic ") + titles[i] + " ", 0), 0u) << first[2 + i];
    }
    // The help page is set a second time after the topics, with the same address.
    EXPECT_EQ(first[10], first[1]);
    EXPECT_EQ(first[11], "SetCallMethod");
    EXPECT_EQ(first[12], "SetMemberLevel 3");
    EXPECT_EQ(first[13], "SetPosition pos1");
    EXPECT_EQ(first[14], "SetUser player ") << "the account alone: the password stays in the lobby";

    // Changes the record in place; the next log line must show the new bytes, so the record is
    // handed over on each showing and not only at set-up.
    std::memcpy(position.bytes, "pos2", 4);
    ASSERT_TRUE(m_settings.ShowComplaintForm(callMethod, &position, 5));
    // The reading above emptied the log, so these three lines are all that the second showing
    // adds: no factory call, no topics, no help page and no call method.
    EXPECT_EQ(Calls("QuerelDLL.dll"),
              (std::vector<std::string>{"SetMemberLevel 5", "SetPosition pos2", "SetUser player "}));
}

TEST_F(SettingsComponentsTest, ALogOnTellsTheCrashReportAndLoadsThePropsClientOnce) {
    InstallProbes();
    LogOn();
    m_settings.OnLogonSucceeded(nullptr);
    ASSERT_NE(m_settings.GetPropsClient(), nullptr);
    // The folder arrives in its Windows form with a closing backslash, straight after the factory
    // call.
    EXPECT_EQ(Calls("Zallit.dll"),
              (std::vector<std::string>{"dllCreatePropertyOperate 262147",
                                        "SetProgramFolder " + m_folders.Windows("program") + "\\"}));
    // The crash report is a process-wide object, so this looks for the user's two lines anywhere
    // in the body instead of comparing all of it.
    EXPECT_NE(g_CrashReport.ReportBody().find("用户名：player\r\n用户ID：77\r\n"), std::string::npos);

    // Neither a second log-on nor a direct call may load or set up the client again; either would
    // add lines to the log just emptied.
    m_settings.OnLogonSucceeded(nullptr);
    m_settings.InitPropsClient();
    EXPECT_TRUE(Calls("Zallit.dll").empty());
}

} // namespace
