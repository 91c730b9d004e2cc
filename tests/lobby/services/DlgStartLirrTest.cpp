// The invitation page and the props panel's host on the headless display: the page's address from
// the configured host, the window's place and size, Enter and Escape, the one that goes with its
// window; the host's round region and the panel placed in it.

#include "lobby/services/DlgStartLirr.h"
#include "components/Zallit/PropertyOperate.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/settings/SettingsComponents.h"
#include "lobby/services/DlgPropContainer.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"
#include "tests/support/TempFolders.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class StartLirrTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_SettingsFiles.SetFolders(m_Folders.Windows("program").c_str(), m_Folders.Windows("data").c_str());
    }
    void TearDown() override { g_SettingsFiles.SetFolders("", ""); }
    void Host(const std::string& host) {
        m_Folders.Write("data/CorvaneRes.ini", "[URL]\r\nLirr_Host=" + host + "\r\n");
    }

    test::TempFolders m_Folders;
};

TEST_F(StartLirrTest, TheInvitationPageLiesOnTheConfiguredWebHostOnly) {
    EXPECT_EQ(CDlgStartLirr::InvitationPage(), "") << "no host is built in";
    Host("https://invite.example/");
    EXPECT_EQ(CDlgStartLirr::InvitationPage(), "https://invite.example/Lirr/LirrFriendsCall.aspx");
    Host("http://127.0.0.1:8080");
    EXPECT_EQ(CDlgStartLirr::InvitationPage(), "http://127.0.0.1:8080/Lirr/LirrFriendsCall.aspx");
    Host("file:///etc");
    EXPECT_EQ(CDlgStartLirr::InvitationPage(), "");
}

TEST_F(StartLirrTest, ItStandsInTheMiddleAndOnlyEscapeClosesIt) {
    Host("https://invite.example");
    CDlgStartLirr kept(FALSE, nullptr);
    kept.Show();
    ASSERT_NE(kept.GetSafeHwnd(), nullptr);
    CRect window;
    kept.GetWindowRect(&window);
    EXPECT_EQ(window.Width(), 390);
    EXPECT_EQ(window.Height(), 250);
    EXPECT_EQ(window.left, GetSystemMetrics(SM_CXSCREEN) / 2 - 195);
    EXPECT_EQ(window.top, GetSystemMetrics(SM_CYSCREEN) / 2 - 125);
    char caption[64]{};
    kept.GetWindowText(caption, sizeof(caption));
    EXPECT_STREQ(caption, "发起Tellisk：");
    EXPECT_TRUE(kept.IsWindowVisible());

    kept.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_NE(kept.GetSafeHwnd(), nullptr) << "Enter does nothing";
    kept.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(kept.GetSafeHwnd(), nullptr);
    kept.Show(); // made again
    EXPECT_NE(kept.GetSafeHwnd(), nullptr);

    // One that goes with its window (the sanitizer sees a second delete or a leak).
    auto* once = new CDlgStartLirr(TRUE, nullptr);
    once->Show();
    HWND hwnd = once->GetSafeHwnd();
    ASSERT_NE(hwnd, nullptr);
    ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(::IsWindow(hwnd));
}

// What the props client is told of the host's size: the bar it draws there follows.
TEST(DlgPropContainer, ARoundHostPlacesThePanelOverItsWholeClient) {
    test::TempFolders folders;
    std::filesystem::create_symlink(ZB_BIN_DIR "/Zallit.so", folders.Linux("program/Zallit.so"));
    CSettingsComponents components;
    g_GlobalSettings.SetComponents(&components);
    g_GlobalSettings.InitPropsClient();
    IPropertyOperate* props = g_GlobalSettings.GetPropsClient();
    ASSERT_NE(props, nullptr);

    HWND parent = test::CreateTestWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 200);
    CDlgPropContainer container(CWnd::FromHandle(parent));
    ASSERT_TRUE(container.Create(IDD_PROP_CONTAINER, CWnd::FromHandle(parent)));
    props->AttachPropertyBar(nullptr, container.GetSafeHwnd());
    container.MoveWindow(10, 10, 300, 40);
    HWND bar = ::GetWindow(container.GetSafeHwnd(), GW_CHILD);
    ASSERT_NE(bar, nullptr);
    RECT placed{};
    ::GetWindowRect(bar, &placed);
    EXPECT_EQ(placed.right - placed.left, 300);
    EXPECT_EQ(placed.bottom - placed.top, 40);

    // Corners of 7 x 7 are cut off the window.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(::GetWindowRgn(container.GetSafeHwnd(), region), ERROR);
    EXPECT_FALSE(PtInRegion(region, 0, 0));
    EXPECT_TRUE(PtInRegion(region, 150, 20));
    EXPECT_FALSE(PtInRegion(region, 299, 39));
    DeleteObject(region);

    props->AttachPropertyBar(nullptr, nullptr);
    container.DestroyWindow();
    DestroyWindow(parent);
    components.ReleaseComponents();
    g_GlobalSettings.SetComponents(nullptr);
}

} // namespace
