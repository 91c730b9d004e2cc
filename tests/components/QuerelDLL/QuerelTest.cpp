// The complaint form stand-in as the lobby drives it, against the test complaint server: the form
// comes up with the topics and the player's place, a complaint typed and sent reaches the server
// as the service's side reads it, and the answer shows; a server elsewhere than on this machine is
// never contacted.

#include "components/QuerelDLL/CallMethod.h"
#include "components/QuerelDLL/QuerelStandIn.h"
#include "lobby/core/loaders/QuerelHelper.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/ListBoxTypes.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/sys/Time.h"
#include "platform/user/User.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

class QuerelTest : public ::testing::Test {
protected:
    void SetUp() override {
        int port = 0;
        ASSERT_EQ(std::sscanf(m_Server.NextLine().c_str(), "PORT %d", &port), 1);
        m_wPort = static_cast<WORD>(port);
        m_Position.dwKindID = 11;
        m_Position.dwServerID = 3;
        m_Position.wTableID = 4;
        m_Position.wChairID = 1;
        m_Position.dwUserID = 20001;
        std::strcpy(m_Position.szLocation, "井字棋/新手房间 [ 桌号：5 椅子：1 ]");
    }
    // The form as the settings object shows it.
    HWND Show(CQuerelHelper& helper, LPCSTR server) {
        EXPECT_TRUE(helper.Create(server, m_wPort));
        IQuerel* form = helper.GetInterface();
        form->SetHelpPage("http://127.0.0.1/help/");
        form->AddTopic("有人刷屏", "有玩家不停地向游戏大厅聊天区发恶意攻击");
        form->AddTopic("有人作弊", "有人利用非正常的手段");
        form->SetMemberLevel(2);
        form->SetPosition(&m_Position);
        form->SetUser("demo", "");
        return FindWindow("QuerelComplaintForm", nullptr);
    }
    static std::string Text(HWND form, int id) {
        char text[512]{};
        GetWindowText(GetDlgItem(form, id), text, sizeof text);
        return text;
    }

    test::ChildProcess m_Server{
        {ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tools/complaint_server/complaint_server.py"}};
    WORD m_wPort = 0;
    tagComplaintPosition m_Position{};
};

TEST_F(QuerelTest, AComplaintTypedAndSentReachesTheServerAndItsNumberShows) {
    CQuerelHelper helper;
    HWND form = Show(helper, "127.0.0.1");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(IsWindowVisible(form));
    EXPECT_EQ(Text(form, IDC_QUEREL_LOCATION), "位置：井字棋/新手房间 [ 桌号：5 椅子：1 ]");
    EXPECT_EQ(Text(form, IDC_QUEREL_DESCRIPTION), "有玩家不停地向游戏大厅聊天区发恶意攻击");
    // The player picks the second topic; its description shows.
    HWND topics = GetDlgItem(form, IDC_QUEREL_TOPICS);
    SendMessage(topics, LB_SETCURSEL, 1, 0);
    SendMessage(form, WM_COMMAND, MAKEWPARAM(IDC_QUEREL_TOPICS, LBN_SELCHANGE),
                reinterpret_cast<LPARAM>(topics));
    EXPECT_EQ(Text(form, IDC_QUEREL_DESCRIPTION), "有人利用非正常的手段");
    // Nothing typed: nothing goes.
    SendMessage(form, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(Text(form, IDC_QUEREL_STATUS), "请选择投诉类型并填写情况说明。");
    // A text with a tab and a line break stays one field of one line.
    SetWindowText(GetDlgItem(form, IDC_QUEREL_TEXT), "3号桌\t一直\r\n赢分");
    SendMessage(form, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    std::string line;
    ASSERT_TRUE(m_Server.WaitLine("COMPLAINT 1 ", &line));
    EXPECT_EQ(
        line,
        "COMPLAINT 1 20001\tdemo\t11,3,4,1\t有人作弊\t井字棋/新手房间 [ 桌号：5 椅子：1 ]\t3号桌 一直  赢分");
    EXPECT_TRUE(
        test::PumpUntil([&] { return Text(form, IDC_QUEREL_STATUS).find("编号 1") != std::string::npos; }));
    EXPECT_EQ(Text(form, IDC_QUEREL_TEXT), "") << "a complaint taken is gone from the box";
    // Closing only hides the form, and the next showing brings it back.
    SendMessage(form, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_FALSE(IsWindowVisible(form));
    helper.GetInterface()->SetUser("demo", "");
    EXPECT_TRUE(IsWindowVisible(form));
    helper.Release();
    EXPECT_EQ(FindWindow("QuerelComplaintForm", nullptr), nullptr);
}

TEST_F(QuerelTest, AServerElsewhereIsNeverContactedAndTheFailureShows) {
    CQuerelHelper helper;
    HWND form = Show(helper, "10.1.2.3");
    ASSERT_NE(form, nullptr);
    SetWindowText(GetDlgItem(form, IDC_QUEREL_TEXT), "掉线");
    SendMessage(form, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(
        test::PumpUntil([&] { return Text(form, IDC_QUEREL_STATUS) == "投诉发送失败，请稍后再试。"; }));
    helper.Release();
}

// A server that takes the complaint and then answers with a line that never ends, as fast as it can
// or a byte at a time: the form keeps no more of it than an answer needs and says the complaint
// failed within the exchange's limit, ready to send again.
TEST(QuerelAnswerTest, AnAnswerWithoutEndIsNoAnswerAndEndsInTime) {
    for (const char* mode : {"endless", "trickle"}) {
        SCOPED_TRACE(mode);
        test::ChildProcess server({ZB_PYTHON,
                                   std::string(ZB_SOURCE_DIR) + "/tools/complaint_server/complaint_server.py",
                                   "--answer", mode});
        int port = 0;
        ASSERT_EQ(std::sscanf(server.NextLine().c_str(), "PORT %d", &port), 1);
        CQuerelHelper helper;
        ASSERT_TRUE(helper.Create("127.0.0.1", static_cast<WORD>(port)));
        IQuerel* form = helper.GetInterface();
        form->AddTopic("有人刷屏", "有玩家不停地向游戏大厅聊天区发恶意攻击");
        tagComplaintPosition position{};
        position.dwUserID = 20001;
        form->SetPosition(&position);
        form->SetUser("demo", "");
        HWND window = FindWindow("QuerelComplaintForm", nullptr);
        ASSERT_NE(window, nullptr);
        SendMessage(GetDlgItem(window, IDC_QUEREL_TOPICS), LB_SETCURSEL, 0, 0);
        SetWindowText(GetDlgItem(window, IDC_QUEREL_TEXT), "刷屏");
        const DWORD start = GetTickCount();
        SendMessage(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        ASSERT_TRUE(server.WaitLine("COMPLAINT 1 ", nullptr));
        const auto status = [&] {
            char text[256]{};
            GetWindowText(GetDlgItem(window, IDC_QUEREL_STATUS), text, sizeof text);
            return std::string(text);
        };
        EXPECT_TRUE(test::PumpUntil([&] { return status() == "投诉发送失败，请稍后再试。"; }, 8000));
        EXPECT_LT(GetTickCount() - start, 7000u);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, IDOK)));
        helper.Release();
    }
}

// A service that answers with a number of no complaint (a sign, too many digits, more after it, a
// zero) has taken nothing: the failure shows, never a number it did not give.
TEST(QuerelAnswerTest, OnlyAWholeNumberThatFitsIsAComplaintNumber) {
    const struct {
        const char* answer;
        const char* status;
    } cases[] = {
        {"OK 7", "投诉已发送，编号 7，请等待网管处理。"},
        {"OK 4294967295", "投诉已发送，编号 4294967295，请等待网管处理。"},
        {"OK -2", "投诉发送失败，请稍后再试。"},
        {"OK 4294967297", "投诉发送失败，请稍后再试。"},
        {"OK 99999999999999999999", "投诉发送失败，请稍后再试。"},
        {"OK 12abc", "投诉发送失败，请稍后再试。"},
        {"OK 0", "投诉发送失败，请稍后再试。"},
        {"OK ", "投诉发送失败，请稍后再试。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        test::ChildProcess server({ZB_PYTHON,
                                   std::string(ZB_SOURCE_DIR) + "/tools/complaint_server/complaint_server.py",
                                   "--answer", c.answer});
        int port = 0;
        ASSERT_EQ(std::sscanf(server.NextLine().c_str(), "PORT %d", &port), 1);
        CQuerelHelper helper;
        ASSERT_TRUE(helper.Create("127.0.0.1", static_cast<WORD>(port)));
        helper.GetInterface()->AddTopic("有人作弊", "有人利用非正常的手段");
        helper.GetInterface()->SetUser("demo", "");
        // This program's form: one of another program of the session is not this one.
        HWND form = FindWindowEx(nullptr, nullptr, "QuerelComplaintForm", nullptr);
        ASSERT_NE(form, nullptr);
        SetWindowText(GetDlgItem(form, IDC_QUEREL_TEXT), "掉线");
        SendMessage(form, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        auto status = [&] {
            char text[512]{};
            GetWindowText(GetDlgItem(form, IDC_QUEREL_STATUS), text, sizeof text);
            return std::string(text);
        };
        EXPECT_TRUE(test::PumpUntil([&] { return status() != "正在发送..."; }));
        EXPECT_EQ(status(), c.status);
        helper.Release();
    }
}

} // namespace
