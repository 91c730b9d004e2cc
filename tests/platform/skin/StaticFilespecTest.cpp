// The path label headless: one line, vertically centred, no prefixes, the path ellipsis for a path
// and the end ellipsis otherwise; it paints its own text.

#include "platform/skin/StaticFilespec.h"
#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Wnd.h"
#include "platform/user/User.h"

#include <gtest/gtest.h>

namespace {

TEST(StaticFilespecTest, PathsKeepTheirFileNameAndTextsTheirStart) {
    platform::display::InstallPresenter();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 60, nullptr, nullptr));
    CStaticFilespec source;
    CStaticFilespec target(TRUE);
    ASSERT_TRUE(source.Create("", WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 20}, &parent, 1));
    ASSERT_TRUE(target.Create("", WS_CHILD | WS_VISIBLE, RECT{0, 20, 200, 40}, &parent, 2));
    EXPECT_EQ(source.DrawFormat(), DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    EXPECT_EQ(target.DrawFormat(), DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_PATH_ELLIPSIS);

    target.SetWindowText("C:\\Program Files\\Vantorio\\games\\long\\folder\\Tictac.dll");
    target.UpdateWindow();
    target.SetPath(FALSE);
    EXPECT_FALSE(target.IsPath());
    parent.DestroyWindow();
}

} // namespace
