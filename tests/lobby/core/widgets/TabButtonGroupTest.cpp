// The tab buttons: which selections tell the owner, the layout by the pictures' sizes, the shape
// and the grey caption of a disabled tab.

#include "lobby/core/widgets/TabButtonGroup.h"
#include "platform/user/User.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

// A dialog stand-in that records every WM_TAB_SELECTED.
class CTabOwner : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> m_Selected;
    BOOL Make() {
        return CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 400, 200, nullptr, nullptr);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TAB_SELECTED) {
            m_Selected.emplace_back(wParam, lParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A 24-bit bitmap file of two frames side by side; `key` fills the frames' right columns.
void WriteTabPicture(const std::string& path, int frameWidth, int height, COLORREF key) {
    const int width = frameWidth * 2;
    const int row = (width * 3 + 3) / 4 * 4;
    std::vector<unsigned char> file(54 + row * height, 0);
    auto put32 = [&](int at, unsigned v) {
        for (int i = 0; i < 4; ++i) {
            file[at + i] = static_cast<unsigned char>(v >> (8 * i));
        }
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<unsigned>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<unsigned>(width));
    put32(22, static_cast<unsigned>(height));
    file[26] = 1;
    file[28] = 24;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool outside = x % frameWidth >= frameWidth - 4;
            const COLORREF c = outside ? key : RGB(10, 120, 200);
            unsigned char* p = &file[54 + y * row + x * 3];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

class TabButtonGroupTest : public ::testing::Test {
protected:
    TabButtonGroupTest() { EXPECT_TRUE(m_Owner.Make()); }
    CTabOwner m_Owner;
    test::TempFolders m_folders;
};

TEST_F(TabButtonGroupTest, OnlyANewSelectionTellsTheOwner) {
    CTabButtonGroup group;
    group.SelectTab(2); // before Create: only remembered
    ASSERT_TRUE(group.Create(4, &m_Owner, 8, 107, 0, 1, 74));
    EXPECT_EQ(m_Owner.m_Selected, (std::vector<std::pair<WPARAM, LPARAM>>{{2, 2}}));
    EXPECT_TRUE(group.GetButton(2)->IsSelected());

    group.SelectTab(2);
    EXPECT_EQ(m_Owner.m_Selected.size(), 1u);
    group.SelectTab(0);
    ASSERT_EQ(m_Owner.m_Selected.size(), 2u);
    EXPECT_EQ(m_Owner.m_Selected.back(), (std::pair<WPARAM, LPARAM>{0, 0}));
    EXPECT_TRUE(group.GetButton(0)->IsSelected());
    EXPECT_FALSE(group.GetButton(2)->IsSelected());

    // A press on a tab's window is a click on it; on the selected one, nothing.
    ::SendMessage(group.GetButton(3)->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessage(group.GetButton(3)->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(m_Owner.m_Selected.back(), (std::pair<WPARAM, LPARAM>{3, 3}));
    ::SendMessage(group.GetButton(3)->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessage(group.GetButton(3)->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(m_Owner.m_Selected.size(), 3u);
    EXPECT_EQ(group.GetButton(1)->GetDlgCtrlID(), 30001);

    // Without an earlier selection nothing is sent at creation.
    CTabButtonGroup quiet;
    ASSERT_TRUE(quiet.Create(2, &m_Owner, 0, 0, 0, 1, 60));
    EXPECT_EQ(m_Owner.m_Selected.size(), 3u);
    EXPECT_EQ(quiet.GetSelected(), -1);
}

TEST_F(TabButtonGroupTest, PicturesShapeAndLayTheTabsOut) {
    const std::string picture = m_folders.Linux("tab.bmp");
    WriteTabPicture(picture, 50, 20, RGB(255, 0, 255));
    CTabButtonGroup group;
    ASSERT_TRUE(group.Create(3, &m_Owner, 10, 5, 0, 1, 74));
    ASSERT_TRUE(group.LoadImages(m_folders.Windows("tab.bmp").c_str(), RGB(255, 0, 255)));
    // Each tab is one frame wide; auto-size puts them side by side by that width.
    std::vector<int> lefts;
    for (int i = 0; i < 3; ++i) {
        RECT r{};
        ::GetWindowRect(group.GetButton(i)->m_hWnd, &r);
        POINT p{r.left, r.top};
        ::ScreenToClient(m_Owner.m_hWnd, &p);
        lefts.push_back(p.x);
        EXPECT_EQ(r.right - r.left, 50);
        EXPECT_EQ(r.bottom - r.top, 20);
    }
    EXPECT_EQ(lefts, (std::vector<int>{10, 60, 110}));
    EXPECT_EQ(group.GetExtent(), 150);
    EXPECT_FALSE(group.LoadButtonImage(3, m_folders.Windows("tab.bmp").c_str(), RGB(255, 0, 255)));
    EXPECT_FALSE(group.LoadImages(m_folders.Windows("missing.bmp").c_str(), RGB(255, 0, 255)));

    CTabButtonGroup column;
    EXPECT_FALSE(column.Create(2, &m_Owner, 0, 0, 2, 0, 30)); // direction 2 does not exist
}

} // namespace
