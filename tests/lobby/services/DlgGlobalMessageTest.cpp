// The notice toast on the headless display and the test clock: its four states and their times,
// the queue, the close button and the link, the 30-second rule, and its shape from the skin.

#include "lobby/services/DlgGlobalMessage.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/Clock.h"
#include "platform/user/User.h"
#include "platform/user/WindowShape.h"
#include "tests/platform/skin/SkinImages.h"
#include "tests/support/TempFolders.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The size of the background bitmap that SetUp writes. The toast has no size of its own in these
// tests and must take this one.
constexpr int kWidth = 180;
constexpr int kHeight = 80;

// Runs the toast on a clock that moves only when a test says so. The order of members matters: the
// scoped clock refers to the manual clock declared before it, and the toast comes last so that it
// is destroyed while both still exist.
class DlgGlobalMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        // A background whose left column and top-left corner are the key colour.
        m_Folders.Write("skin/Common/GLOBAL_MESSAGE.BMP",
                        test::skin::Bmp24(kWidth, kHeight, [](int x, int y) {
                            return x == 0 || (x < 4 && y < 4) ? test::skin::kKey : test::skin::kBlue;
                        }));
        std::strcpy(g_GlobalSettings.m_szSkinFolder, m_Folders.Windows("skin").c_str());
    }
    void TearDown() override { g_GlobalSettings.m_szSkinFolder[0] = 0; }

    // Moves the test clock on and runs the timers that came due.
    void Pass(DWORD ms) {
        // The clock jumps by the whole amount and the due timers then run in one go. A timer for
        // the next state starts only when the previous one has fired, so the tests pass each
        // state's time in a separate call.
        m_Clock.Advance(ms);
        test::PumpPending();
    }
    CRect Placed() {
        CRect window;
        m_Toast.GetWindowRect(&window);
        return window;
    }

    test::TempFolders m_Folders;
    platform::ManualClock m_Clock;
    platform::ScopedClock m_Scoped{m_Clock};
    CDlgGlobalMessage m_Toast;
};

TEST_F(DlgGlobalMessageTest, ANoticeAppearsStaysItsTimeAndGoes) {
    EXPECT_EQ(m_Toast.AddMessage("第一条", 2000, 0), 1);
    ASSERT_NE(m_Toast.GetSafeHwnd(), nullptr);
    EXPECT_EQ(m_Toast.GetState(), CDlgGlobalMessage::STATE_APPEARING);
    // The time asked for is added to a base of 10000 ms: 2000 gives 12000.
    EXPECT_EQ(m_Toast.GetShowTime(), 12000u);
    EXPECT_EQ(Placed().Height(), 0) << "it appears from no height";
    Pass(30);
    EXPECT_EQ(m_Toast.GetState(), CDlgGlobalMessage::STATE_SHOWN);
    const CRect full = Placed();
    EXPECT_EQ(full.Size(), CSize(kWidth, kHeight)) << "the background's size";
    EXPECT_EQ(full.right, GetSystemMetrics(SM_CXMAXIMIZED) - 8);
    EXPECT_EQ(full.bottom, GetSystemMetrics(SM_CYMAXIMIZED) - 8);
    EXPECT_TRUE(m_Toast.IsWindowVisible());
    // One millisecond short of the 12000 and then the last one, which pins the exact moment of the
    // change.
    Pass(11999);
    EXPECT_EQ(m_Toast.GetState(), CDlgGlobalMessage::STATE_SHOWN);
    Pass(1);
    EXPECT_EQ(m_Toast.GetState(), CDlgGlobalMessage::STATE_DISAPPEARING);
    Pass(30);
    EXPECT_EQ(m_Toast.GetState(), CDlgGlobalMessage::STATE_IDLE);
    EXPECT_EQ(m_Toast.GetSafeHwnd(), nullptr) << "with nothing waiting the window goes";

    // The sum is 32-bit and wraps: 0xFFFFFFFF plus 10000 gives 9999. 0xFFFFD8F0 is 10000 below the
    // wrap, so the sum is 0, and 1000 is used in its place.
    const struct {
        UINT ms;
        UINT shown;
    } times[] = {{0, 10000}, {6000000, 6010000}, {0xFFFFFFFFu, 9999}, {0xFFFFD8F0u, 1000}};
    for (const auto& t : times) {
        m_Toast.AddMessage("x", t.ms, 0);
        EXPECT_EQ(m_Toast.GetShowTime(), t.shown) << t.ms;
        // Without clearing, the next notice would only be queued and the show time would still be
        // that of the first.
        m_Toast.ClearMessages();
    }
}

TEST_F(DlgGlobalMessageTest, QueuedNoticesShowOldestFirstAndTheCloseButtonSkips) {
    m_Toast.AddMessage("一", 0, 0);
    m_Toast.AddMessage("二", 0, 0);
    m_Toast.AddMessage("三", 0, 0);
    EXPECT_EQ(m_Toast.GetText(), "一");
    // The notice on show is not part of the queue: of three added, two are waiting.
    EXPECT_EQ(m_Toast.GetQueuedCount(), 2u);
    // One full life of a notice: 30 ms to appear, 10000 shown, 30 to disappear. Only then does the
    // next one start.
    Pass(30);
    Pass(10000);
    Pass(30);
    EXPECT_EQ(m_Toast.GetText(), "二");
    EXPECT_EQ(m_Toast.GetState(), CDlgGlobalMessage::STATE_APPEARING);
    Pass(30);
    // The button skips the disappearing state. With a notice waiting, the next one starts at once;
    // with none, as in the second press below, the window is destroyed.
    m_Toast.SendMessage(WM_COMMAND, IDC_GLOBAL_MESSAGE_CLOSE, 0);
    EXPECT_EQ(m_Toast.GetText(), "三") << "the close button goes to the next at once";
    Pass(30);
    EXPECT_EQ(m_Toast.GetState(), CDlgGlobalMessage::STATE_SHOWN);
    EXPECT_EQ(Placed().Height(), kHeight);
    m_Toast.SendMessage(WM_COMMAND, IDC_GLOBAL_MESSAGE_CLOSE, 0);
    EXPECT_EQ(m_Toast.GetSafeHwnd(), nullptr);

    m_Toast.AddMessage("a", 1000, 0);
    m_Toast.AddMessage("b", 1000, 0);
    Pass(30);
    // Returns the number of waiting notices it dropped, here only the second; the one on show is
    // not counted.
    EXPECT_EQ(m_Toast.ClearMessages(), 1);
    EXPECT_EQ(m_Toast.GetSafeHwnd(), nullptr);
    EXPECT_EQ(m_Toast.GetQueuedCount(), 0u);
    // Long enough for any timer left over from the cleared notices to fire; none may bring the
    // window back.
    Pass(60000);
    EXPECT_EQ(m_Toast.GetSafeHwnd(), nullptr);
}

// A notice may stay beyond 30 seconds only while nothing else waits. The time counts from when it
// was fully shown, not from the arrival of the other: 20000 + 9999 + 1 = 30000 ms.
TEST_F(DlgGlobalMessageTest, ALongNoticeGivesWayToOthersAfterThirtySeconds) {
    m_Toast.AddMessage("您有1封新邮件,请查收！", 6000000, 1);
    Pass(30);
    Pass(20000);
    EXPECT_EQ(m_Toast.GetState(), CDlgGlobalMessage::STATE_SHOWN) << "alone it stays";
    m_Toast.AddMessage("连接断开", 0, 0);
    Pass(9999);
    EXPECT_EQ(m_Toast.GetState(), CDlgGlobalMessage::STATE_SHOWN);
    Pass(1);
    EXPECT_EQ(m_Toast.GetState(), CDlgGlobalMessage::STATE_DISAPPEARING) << "30 s after it came";
    Pass(30);
    EXPECT_EQ(m_Toast.GetText(), "连接断开");

    // One that comes while a long one is still appearing cuts it to 30 seconds from the start.
    m_Toast.ClearMessages();
    m_Toast.AddMessage("长", 6000000, 1);
    m_Toast.AddMessage("短", 0, 0);
    Pass(30);
    Pass(29999);
    EXPECT_EQ(m_Toast.GetText(), "长");
    Pass(1);
    EXPECT_EQ(m_Toast.GetState(), CDlgGlobalMessage::STATE_DISAPPEARING);
}

// The third argument of AddMessage decides about the link, 1 for mail and 0 for a plain notice.
// The same point is clicked in both cases, so only that argument can make the difference.
TEST_F(DlgGlobalMessageTest, OnlyAMailNoticeHasALink) {
    const CPoint inside(20, 55);
    m_Toast.AddMessage("普通", 0, 0);
    Pass(30);
    m_Toast.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(inside.x, inside.y));
    EXPECT_EQ(m_Toast.GetText(), "普通") << "a plain notice has no link";
    m_Toast.ClearMessages();

    m_Toast.AddMessage("您有2封新邮件,请查收！", 6000000, 1);
    Pass(30);
    m_Toast.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, 20));
    EXPECT_EQ(m_Toast.GetState(), CDlgGlobalMessage::STATE_SHOWN) << "outside the link";
    m_Toast.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(inside.x, inside.y));
    EXPECT_EQ(m_Toast.GetSafeHwnd(), nullptr) << "the link asks for the mail and ends the notice";
}

TEST_F(DlgGlobalMessageTest, TheWindowTakesTheShapeOfItsBackground) {
    m_Toast.AddMessage("形状", 0, 0);
    Pass(30);
    // GetWindowRgn copies into a region that must already exist, so an empty one is created for it
    // and deleted by the test afterwards.
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(m_Toast.GetSafeHwnd(), shape), ERROR);
    EXPECT_FALSE(PtInRegion(shape, 0, 40)) << "the key colour's column is left out";
    // This point lies in the 4 by 4 corner of key colour, while x = 5 in the same row is already
    // past it.
    EXPECT_FALSE(PtInRegion(shape, 2, 2));
    EXPECT_TRUE(PtInRegion(shape, 5, 2));
    EXPECT_TRUE(PtInRegion(shape, kWidth - 1, kHeight - 1));
    EXPECT_FALSE(PtInRegion(shape, kWidth, 10));
    DeleteObject(shape);
    CRect close;
    m_Toast.GetDlgItem(IDC_GLOBAL_MESSAGE_CLOSE)->GetWindowRect(&close);
    m_Toast.ScreenToClient(&close);
    EXPECT_EQ(close.right, kWidth - 2);
    EXPECT_EQ(close.top, 1);
    // The mail button exists in every toast but is hidden for a plain notice.
    EXPECT_FALSE(m_Toast.GetDlgItem(IDC_GLOBAL_MESSAGE_GET_MAIL)->IsWindowVisible());
}

} // namespace
