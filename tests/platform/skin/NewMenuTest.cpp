// The menu kit's owner-drawn menu: its items keep their texts for whoever reads the menu, and the
// real menu tracker has the kit measure and draw each item, the lit one framed, through the owner
// window, for the popup's items and for a sub-menu's.

#include "platform/skin/NewMenu.h"
#include "platform/controls/MenuTracker.h"
#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Wnd.h"
#include "platform/user/User.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr UINT kShow = 1075;
constexpr UINT kClose = 1125;
constexpr UINT kGrey = 1126;
constexpr UINT kInner = 2001;
constexpr UINT kSnapshot = WM_USER + 7;

// The owner: counts the owner-draw messages it passes on, and takes a picture of the open menu's
// window when it is asked to.
class COwner : public CWnd {
public:
    int measured = 0;
    int drawn = 0;
    std::vector<std::set<COLORREF>> rows; // the colours of the first item's row, at each picture
    int width = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MEASUREITEM) {
            ++measured;
        } else if (message == WM_DRAWITEM) {
            ++drawn;
        } else if (message == kSnapshot) {
            Snapshot();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    void Snapshot() {
        const HWND menu = ::FindWindow("#32768", nullptr);
        ASSERT_NE(menu, nullptr);
        ::UpdateWindow(menu); // the light is painted
        RECT client{};
        ::GetClientRect(menu, &client);
        width = client.right;
        std::set<COLORREF> colours; // the first row, lit
        for (int y = 3; y < 3 + CNewMenu::kItemHeight; ++y) {
            for (int x = 3; x < client.right - 3; ++x) {
                colours.insert(test::SurfacePixel(menu, x, y));
            }
        }
        rows.push_back(colours);
    }
};

class NewMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_STRING, kShow, "显示房间");
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, kClose, "关闭房间");
        menu.AppendMenu(MF_STRING | MF_GRAYED, kGrey, "不可用");
        CNewMenu* sub = menu.AppendODPopupMenu("更多");
        ASSERT_NE(sub, nullptr);
        sub->AppendMenu(MF_STRING, kInner, "里面");
    }
    void TearDown() override {
        platform::SetMenuResponder({});
        owner.DestroyWindow();
    }

    COwner owner;
    CNewMenu menu;
};

TEST_F(NewMenuTest, ItemsAreOwnerDrawnAndKeepTheirTexts) {
    std::vector<std::pair<std::string, UINT>> seen;
    platform::SetMenuResponder([&](const platform::MenuRequest& request) {
        for (const auto& item : request.items) {
            seen.emplace_back(item.text, item.flags & MF_OWNERDRAW);
        }
        return kInner;
    });
    EXPECT_EQ(static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, 10, 10, &owner)),
              kInner);
    const std::vector<std::pair<std::string, UINT>> expected{
        {"显示房间", MF_OWNERDRAW}, {"", MF_OWNERDRAW},     {"关闭房间", MF_OWNERDRAW},
        {"不可用", MF_OWNERDRAW},   {"更多", MF_OWNERDRAW}, {"里面", MF_OWNERDRAW}};
    EXPECT_EQ(seen, expected);
    char text[32]{};
    EXPECT_EQ(menu.GetMenuString(kClose, text, sizeof text, MF_BYCOMMAND), 8);
    EXPECT_STREQ(text, "关闭房间");
}

// The tracker itself, on the headless screen: Down lights the first item, the owner's picture of
// the menu is taken, Enter chooses it.
TEST_F(NewMenuTest, TheTrackerHasTheKitMeasureAndDrawEveryItem) {
    for (const UINT key : std::vector<UINT>{VK_DOWN, kSnapshot, VK_RETURN}) {
        if (key == kSnapshot) {
            owner.PostMessage(kSnapshot);
        } else {
            owner.PostMessage(WM_KEYDOWN, key, 0);
        }
    }
    const UINT chosen =
        platform::MenuTracker(TPM_RIGHTBUTTON, owner.m_hWnd).Track(menu.m_hMenu, POINT{20, 20});
    EXPECT_EQ(chosen, kShow);
    EXPECT_EQ(owner.measured, 5) << "every item of the popup, the separator too";
    EXPECT_GE(owner.drawn, 6) << "each item, and the lit one again";
    // The item is as wide as the kit asked: its column, the text and the arrow's room.
    EXPECT_GT(owner.width, CNewMenu::kGutterWidth + CNewMenu::kArrowWidth + 40);
    ASSERT_EQ(owner.rows.size(), 1u);
    const std::set<COLORREF>& lit = owner.rows[0];
    EXPECT_TRUE(lit.count(RGB(199, 228, 250))) << "the light's fill";
    EXPECT_TRUE(lit.count(RGB(51, 153, 221))) << "its frame";
    const bool ink = std::any_of(lit.begin(), lit.end(),
                                 [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 200; });
    EXPECT_TRUE(ink) << "the item's text";
}

// A sub-menu's items are the sub-menu object's: Right opens it, Enter chooses its item.
TEST_F(NewMenuTest, ASubMenusItemsAreDrawnByItsOwnObject) {
    for (const UINT key : std::vector<UINT>{VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN}) {
        owner.PostMessage(WM_KEYDOWN, key, 0);
    }
    const UINT chosen =
        platform::MenuTracker(TPM_RIGHTBUTTON, owner.m_hWnd).Track(menu.m_hMenu, POINT{20, 20});
    EXPECT_EQ(chosen, kInner);
    EXPECT_EQ(owner.measured, 6) << "the popup's five and the sub-menu's one";
}

} // namespace
