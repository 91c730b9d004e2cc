// The lobby view logs on to the test log-on server, which sends a game list of 100 000 servers,
// through its real log-on window and link. While the list arrives the view's thread stays
// responsive: a timer of that thread keeps firing and no message holds the thread for long. A
// message's hold is measured in the thread's own processor time, which a loaded machine does not
// stretch; the limits are far above the 50 ms the merge keeps to, so that the sanitisers pass.
// The figures are printed.

#include "lobby/core/link/SocketLine.h"
#include "lobby/core/options/LobbyOptions.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/logon/DlgLogonEx.h"
#include "lobby/logon/PlaceControlBar.h"
#include "lobby/logon/PlaceFormView.h"
#include "platform/base/Gbk.h"
#include "platform/display/Display.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "tests/lobby/core/LobbyFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <thread> // the clocks (<chrono> itself does not build with the GBK execution set)
#include <time.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kServers = 100000;
constexpr UINT_PTR kTimerID = 77;

class CQuietBar : public IPlaceControlBar {
public:
    BOOL EnterServer(CTreeServer*, CTreeKind*, WORD, BYTE) override { return TRUE; }
    BOOL RunProgram(LPCSTR, LPCSTR) override { return TRUE; }
    BOOL RunGameProgram(CTreeServer*, CTreeKind*, LPCSTR) override { return TRUE; }
    void SetLoggedOn() override {}
    void StartYixThread() override {}
};

std::vector<Clock::time_point> g_Ticks;

void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD) {
    g_Ticks.push_back(Clock::now());
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The processor time of this thread so far, in milliseconds.
double ThreadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

class BigGameListTest : public test::lobby::LobbyFixture {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        platform::SetMessageBoxResponder([](const platform::MessageBoxRequest&) { return IDOK; });
        platform::CopyGbk(g_GlobalSettings.m_szDataFolder, m_folders.Windows("data") + "\\");
        g_GlobalSettings.m_SubStation = {};
        g_LobbyOptions = CLobbyOptions();
        ASSERT_TRUE(CSocketLine::StartSockets());
        m_Server = std::make_unique<test::ChildProcess>(std::vector<std::string>{
            ZB_PYTHON, std::string(ZB_SOURCE_DIR) + "/tools/logon_server/logon_server.py", "--list-flags",
            "0", "--servers", std::to_string(kServers), "--no-extras"});
        // The server makes its 100 000 records before it listens: seconds of Python on a machine
        // busy with the other tests, beyond the usual wait for a first line.
        const std::string first = m_Server->NextLine(60000);
        ASSERT_EQ(std::sscanf(first.c_str(), "PORT %d", &m_nPort), 1) << first;
        ASSERT_TRUE(
            m_Parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 600, nullptr, nullptr));
        m_View = std::make_unique<CPlaceFormView>();
        m_View->GetLink().SetLogonPort(static_cast<WORD>(m_nPort));
        m_View->SetControlBar(&m_Bar);
        ASSERT_TRUE(m_View->CreateView(&m_Parent));
        m_View->ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        m_View.reset();
        m_Parent.DestroyWindow();
        m_Server.reset();
        platform::SetMessageBoxResponder({});
    }

    CWnd m_Parent;
    std::unique_ptr<CPlaceFormView> m_View;
    CQuietBar m_Bar;
    std::unique_ptr<test::ChildProcess> m_Server;
    int m_nPort = 0;
};

TEST_F(BigGameListTest, ATimerKeepsFiringWhileAHundredThousandServersArrive) {
    ASSERT_TRUE(test::PumpUntil([&] { return m_View->GetLogonDialog() != nullptr; }));
    CDlgLogonEx& logon = *m_View->GetLogonDialog();
    logon.GetDlgItem(IDC_LOGON_SERVER)->SetWindowText("127.0.0.1");
    logon.GetDlgItem(IDC_LOGON_ACCOUNT)->SetWindowText("alice");
    logon.SetDlgItemText(IDC_LOGON_PASSWORD, "secret");
    logon.SendMessage(WM_COMMAND, IDOK, 0);

    g_Ticks.clear();
    ASSERT_NE(SetTimer(m_Parent.GetSafeHwnd(), kTimerID, 10, OnTick), 0u);
    CServerTreeManage& tree = m_View->GetTree();
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + std::chrono::seconds(240);
    Clock::duration longest{};
    double longestCpu = 0;
    Clock::time_point firstServer{};
    while (tree.GetServerCount() < static_cast<std::size_t>(kServers) && Clock::now() < deadline) {
        MSG msg{};
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        const Clock::time_point before = Clock::now();
        const double cpuBefore = ThreadMs();
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        longest = std::max(longest, Clock::now() - before);
        longestCpu = std::max(longestCpu, ThreadMs() - cpuBefore);
        if (firstServer == Clock::time_point{} && tree.GetServerCount() > 0) {
            firstServer = Clock::now();
        }
    }
    const Clock::time_point end = Clock::now();
    KillTimer(m_Parent.GetSafeHwnd(), kTimerID);
    ASSERT_EQ(tree.GetServerCount(), static_cast<std::size_t>(kServers));
    ASSERT_NE(firstServer, Clock::time_point{});

    // The ticks while the servers arrived, and the longest wait between two of them.
    std::vector<Clock::time_point> during;
    for (const Clock::time_point tick : g_Ticks) {
        if (tick >= firstServer && tick <= end) {
            during.push_back(tick);
        }
    }
    Clock::duration gap = during.empty() ? end - firstServer : during.front() - firstServer;
    for (std::size_t i = 1; i < during.size(); ++i) {
        gap = std::max(gap, during[i] - during[i - 1]);
    }
    if (!during.empty()) {
        gap = std::max(gap, end - during.back());
    }
    std::printf(
        "list of %d servers: %.0f ms from the first server to the last; %zu ticks; longest gap %.1f ms; "
        "longest message %.1f ms (%.1f ms of processor time)\n",
        kServers, Ms(end - firstServer), during.size(), Ms(gap), Ms(longest), longestCpu);
    // At least one tick a second on average (the 10 ms timer ticks far more often when the machine
    // is not loaded), and no message holds the thread's processor for long.
    EXPECT_GE(during.size(),
              std::max<std::size_t>(5, static_cast<std::size_t>(Ms(end - firstServer) / 1000)));
    EXPECT_LT(longestCpu, 250.0);
    // The list is whole and in its place.
    EXPECT_NE(tree.FindKind(101)->FindServerBelow(1000 + 0), nullptr);
}

} // namespace
