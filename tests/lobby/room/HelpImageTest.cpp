// The status legend goes at a click and when it loses the focus, with or without its picture.

#include "lobby/room/DlgHelpImage.h"
#include "platform/user/User.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

namespace {

TEST(HelpImageTest, AClickOrTheLossOfTheFocusEndsTheLegend) {
    HWND parent = test::CreateTestWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
    for (UINT message : {WM_LBUTTONUP, WM_KILLFOCUS}) {
        CDlgHelpImage legend(CWnd::FromHandle(parent));
        ASSERT_TRUE(legend.Create(IDD_HELP_IMAGE, CWnd::FromHandle(parent)));
        legend.ShowWindow(SW_SHOW);
        legend.UpdateWindow(); // paints without the picture (none in this skin folder)
        legend.SendMessage(message, 0, 0);
        EXPECT_EQ(legend.GetSafeHwnd(), nullptr) << message;
    }
    DestroyWindow(parent);
}

} // namespace
