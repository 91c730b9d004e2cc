/*
 * Builds menus from a registered table and by hand, edits them, and tracks a popup without a user.
 * A responder callback takes the user's place: it receives the items and the position and returns
 * the command to choose. The tracking call then either returns that command or sends it to the
 * owner window as WM_COMMAND, depending on the flags.
 */
#include "platform/mfc/Menu.h"
#include "platform/mfc/Wnd.h"

#include <gtest/gtest.h>

namespace {

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RegisterMenuTemplate(
            500, {{0,
                   "文件",
                   MF_STRING,
                   {{501, "打开", MF_STRING, {}}, {0, "", MF_SEPARATOR, {}}, {502, "退出", MF_STRING, {}}}},
                  {0, "视图", MF_STRING, {{511, "工具栏", MF_CHECKED, {}}, {512, "状态栏", MF_GRAYED, {}}}}});
    }
    // The responder captures locals of the test body by reference, so it must not outlive the
    // test, even when an ASSERT ends it early.
    void TearDown() override { platform::SetMenuResponder({}); }
};

TEST_F(MenuTest, TablesBuildMenusWhoseItemsCanBeCheckedEnabledModifiedAndRemoved) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(500));
    EXPECT_EQ(2u, menu.GetMenuItemCount());
    CMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(3u, file->GetMenuItemCount());
    EXPECT_EQ(501u, file->GetMenuItemID(0));
    EXPECT_EQ(0u, file->GetMenuItemID(1));                   // the separator
    EXPECT_EQ(static_cast<UINT>(-1), menu.GetMenuItemID(0)); // a popup
    // By command the search reaches the sub-menus.
    EXPECT_EQ(MF_CHECKED, menu.CheckMenuItem(511, MF_UNCHECKED | MF_BYCOMMAND));
    EXPECT_EQ(0u, menu.GetMenuState(511, MF_BYCOMMAND) & MF_CHECKED);
    // Checking and enabling return the state from before the call: 511 was checked in the table
    // and 512 was grayed.
    EXPECT_EQ(MF_GRAYED, menu.EnableMenuItem(512, MF_ENABLED));
    EXPECT_TRUE(file->ModifyMenu(502, MF_BYCOMMAND | MF_STRING, 503, "关闭"));
    char text[16];
    // The length is in bytes without the terminator, two for each of the two characters. The item
    // is looked up by 503 because ModifyMenu replaced its command too.
    EXPECT_EQ(4, file->GetMenuString(503, text, sizeof text, MF_BYCOMMAND));
    EXPECT_STREQ("关闭", text);
    EXPECT_TRUE(file->RemoveMenu(1, MF_BYPOSITION));
    EXPECT_TRUE(file->InsertMenu(0, MF_BYPOSITION | MF_STRING, 500, "新建"));
    EXPECT_EQ(500u, file->GetMenuItemID(0));
    EXPECT_FALSE(menu.DeleteMenu(999, MF_BYCOMMAND));
    // The raw handle is copied first, as it is needed after the menu is destroyed.
    const HMENU fileHandle = file->m_hMenu;
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_FALSE(::IsMenu(fileHandle)) << "sub-menus go with their menu";
}

TEST_F(MenuTest, TrackedPopupIsAnsweredByTheResponder) {
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    popup.AppendMenu(MF_STRING, 601, "加为好友");
    popup.AppendMenu(MF_SEPARATOR);
    popup.AppendMenu(MF_STRING | MF_GRAYED, 602, "踢出");
    platform::MenuRequest seen;
    UINT answer = 601;
    platform::SetMenuResponder([&](const platform::MenuRequest& request) {
        seen = request;
        return answer;
    });
    EXPECT_EQ(601, popup.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, 10, 20, nullptr));
    ASSERT_EQ(3u, seen.items.size());
    EXPECT_EQ("加为好友", seen.items[0].text);
    EXPECT_EQ(10, seen.at.x);
    // The responder reads this variable at each call, so changing it is enough to change the next
    // choice.
    answer = 602; // disabled: nothing is chosen
    EXPECT_EQ(0, popup.TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr));

    // Without TPM_RETURNCMD the owner gets WM_COMMAND.
    class COwner : public CWnd {
    public:
        UINT command = 0;

    protected:
        BOOL OnCommand(WPARAM wParam, LPARAM) override {
            command = LOWORD(wParam);
            return TRUE;
        }
    } owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    answer = 601;
    EXPECT_TRUE(popup.TrackPopupMenu(TPM_LEFTBUTTON, 0, 0, &owner));
    MSG msg;
    // The command reaches the owner through the message queue, so the queue has to be drained
    // before the result is checked.
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::DispatchMessage(&msg);
    }
    EXPECT_EQ(601u, owner.command);
    // No responder: the popup is dismissed.
    platform::SetMenuResponder({});
    EXPECT_EQ(0, popup.TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr));
}

} // namespace
