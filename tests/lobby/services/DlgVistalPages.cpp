// The web pop-up on the headless display with its real browser control, against the page server
// on loopback: where it stands for a page size, and the waiting animation from the call until the
// page has come or failed.

#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/services/DlgVistal.h"
#include "platform/display/HeadlessPresenter.h"
#include "platform/sys/Path.h"
#include "tests/platform/skin/SkinImages.h"
#include "tests/platform/web/PageServer.h"
#include "tests/support/TempFolders.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Two minutes, the limit for each wait on the real browser control.
constexpr int kPageLimitMs = 120000;

class DlgVistalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The presenter is a member of the fixture, so TearDown has to unset it before the member
        // is destroyed.
        platform::user::SetPresenter(&m_Presenter);
        // Port 0 means that the server got no port; the assertion then keeps the test body from
        // running.
        ASSERT_NE(m_Server.Port(), 0);
        // The popup takes its waiting movie from this folder, so the small image written below
        // replaces the real one and gives a known frame count.
        std::strcpy(g_GlobalSettings.m_szProgramFolder, (m_Folders.Windows("program") + "\\").c_str());
        // A movie of ours: four square frames of 8 pixels side by side.
        m_Folders.Write("program/IEWait.swf",
                        test::skin::Bmp24(32, 8, [](int, int) { return test::skin::kWhite; }));
    }
    void TearDown() override { platform::user::SetPresenter(nullptr); }

    // Pumps messages until the popup has dropped its animation, and returns false if the limit
    // passes first.
    bool WaitGone(CDlgVistal& popup) {
        return test::PumpUntil([&] { return popup.GetWaitAnimation() == nullptr; }, kPageLimitMs);
    }

    // The expected rectangles are worked out for this 1024 x 768 screen and change with it.
    platform::display::HeadlessPresenter m_Presenter{platform::user::ScreenInfo{1024, 768, 96}};
    test::TempFolders m_Folders;
    test::web::PageServer m_Server;
};

TEST_F(DlgVistalTest, ThePopupIsCentredForItsPageSize) {
    // The window is 2 wider and 26 higher than the page: 435 + 2 = 437 and 298 + 26 = 324. Its top
    // follows the page's height, not its own: a 298-high page centres at 235, a 324-high window at
    // 222.
    EXPECT_EQ(CDlgVistal::PopupRect(1024, 768, 435, 298), CRect(294, 234, 294 + 437, 234 + 324));
    CDlgVistal popup(nullptr);
    popup.SetPageSize(435, 298);
    popup.ShowUrl(m_Server.Url("/plain.html").c_str());
    ASSERT_NE(popup.GetSafeHwnd(), nullptr);
    CRect window;
    popup.GetWindowRect(&window);
    EXPECT_EQ(window, CRect(294, 234, 731, 558));
    // In client coordinates, 435 x 298 in size; the left edge lies one pixel outside the client
    // area.
    EXPECT_EQ(popup.GetPageRect(), CRect(-1, 1, 434, 299));
    // At the top of the z-order, as a window the player just opened, not above every program.
    EXPECT_EQ(popup.GetExStyle() & WS_EX_TOPMOST, 0u);
    EXPECT_EQ(::GetTopWindow(nullptr), popup.m_hWnd);

    // A zero in either takes both from the browser as it stands: the page's place above.
    ASSERT_TRUE(WaitGone(popup));
    popup.SetPageSize(0, 400);
    popup.ShowUrl(m_Server.Url("/plain.html").c_str());
    EXPECT_EQ(popup.GetPageRect(), CRect(-1, 1, 434, 299));
}

TEST_F(DlgVistalTest, TheAnimationCoversThePageUntilItComes) {
    CDlgVistal popup(nullptr);
    popup.SetPageSize(300, 200);
    popup.ShowUrl(m_Server.Url("/plain.html").c_str());
    // Fetched before any messages are pumped, so the animation has to be there as soon as ShowUrl
    // returns.
    CFlashPlayerCtrl* wait = popup.GetWaitAnimation();
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->GetDlgCtrlID(), static_cast<int>(IDC_VISTAL_WAIT));
    // The image is 32 wide and 8 high, so square frames give 32 / 8 = 4.
    EXPECT_EQ(wait->GetTotalFrames(), 4);
    CRect placed;
    wait->GetWindowRect(&placed);
    popup.ScreenToClient(&placed);
    EXPECT_EQ(placed, popup.GetPageRect());
    ASSERT_TRUE(WaitGone(popup));
    CRect browser;
    popup.GetBrowser().GetWindowRect(&browser);
    popup.ScreenToClient(&browser);
    EXPECT_EQ(browser, popup.GetPageRect()) << "the page takes the animation's place";
    // The title gets a wait of its own, as it need not have arrived when the animation ends.
    ASSERT_TRUE(test::PumpUntil([&] { return popup.GetTitle() == "Plain page"; }, kPageLimitMs));
    char title[64]{};
    popup.GetWindowText(title, sizeof title);
    EXPECT_STREQ(title, "Plain page");
}

TEST_F(DlgVistalTest, AFailingPageStillEndsTheAnimation) {
    CDlgVistal popup(nullptr);
    popup.SetPageSize(300, 200);
    // The server has no such page; the failure must end the wait just as a loaded page does, and
    // the popup stays open.
    popup.ShowUrl(m_Server.Url("/missing.html").c_str());
    ASSERT_NE(popup.GetWaitAnimation(), nullptr);
    EXPECT_TRUE(WaitGone(popup));
    EXPECT_TRUE(popup.IsWindowVisible());
}

TEST_F(DlgVistalTest, ClosingEndsTheAnimationAndShowingAgainMakesANewOne) {
    CDlgVistal popup(nullptr);
    popup.SetPageSize(300, 200);
    popup.ShowUrl(m_Server.Url("/plain.html").c_str());
    ASSERT_NE(popup.GetWaitAnimation(), nullptr);
    // Closing hides the window and drops the animation but keeps the handle, which the second
    // ShowUrl must use again.
    popup.SendMessage(WM_CLOSE, 0, 0);
    test::PumpPending();
    EXPECT_EQ(popup.GetWaitAnimation(), nullptr);
    EXPECT_FALSE(popup.IsWindowVisible());
    const HWND window = popup.GetSafeHwnd();
    EXPECT_NE(window, nullptr) << "the window stays for the next page";
    popup.ShowUrl(m_Server.Url("/plain.html").c_str());
    EXPECT_NE(popup.GetWaitAnimation(), nullptr);
    EXPECT_EQ(popup.GetSafeHwnd(), window);
    EXPECT_TRUE(popup.IsWindowVisible());
}

TEST(WaitMovie, TheProgramFolderMoviePlaysItsTwelveFrames) {
    CWnd owner;
    ASSERT_TRUE(
        owner.CreateEx(0, CWnd::AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CFlashPlayerCtrl movie;
    ASSERT_TRUE(movie.Create("Wait", WS_VISIBLE, RECT{0, 0, 100, 100}, &owner, IDC_VISTAL_WAIT));
    // A movie that cannot be loaded leaves the control with no frames, and the next load still
    // works.
    EXPECT_FALSE(movie.LoadMovie(0, "/nonexistent/IEWait.swf"));
    EXPECT_EQ(movie.GetTotalFrames(), 0);
    ASSERT_TRUE(movie.LoadMovie(0, (platform::ToWindowsPath(ZB_BIN_DIR) + "\\IEWait.swf").c_str()));
    EXPECT_EQ(movie.GetTotalFrames(), 12);
    EXPECT_TRUE(movie.IsPlaying());
    // One tick sent by hand moves the movie from frame 0 to frame 1.
    movie.SendMessage(WM_TIMER, CFlashPlayerCtrl::kFrameTimer, 0);
    EXPECT_EQ(movie.GetCurrentFrame(), 1);
    owner.DestroyWindow();
}

TEST_F(DlgVistalTest, OnlyWebPagesOpenAndAnUnchangedTitleIsLeftAlone) {
    CDlgVistal popup(nullptr);
    // A refused address must not even create the window, so the handle is checked after each one.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "", "about:blank"}) {
        popup.ShowUrl(refused);
        EXPECT_EQ(popup.GetSafeHwnd(), nullptr) << refused;
    }
    popup.SetPageSize(300, 200);
    popup.ShowUrl(m_Server.Url("/plain.html").c_str());
    popup.OnTitleChange("一页");
    // The caption serves as a marker: if the repeated title were applied again, this text would be
    // overwritten. No messages are pumped in between, so the test's own calls decide the caption.
    popup.SetWindowText("changed by hand");
    popup.OnTitleChange("一页");
    char title[64]{};
    popup.GetWindowText(title, sizeof title);
    EXPECT_STREQ(title, "changed by hand") << "the same title sets nothing";
}

} // namespace
