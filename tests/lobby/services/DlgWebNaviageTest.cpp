// The lobby web page's button bar on the headless display: where its buttons go, where its
// background's pieces are drawn (also for a narrow bar and a skin without the middle piece), and
// what each button asks of the control bar.

#include "lobby/services/DlgWebNaviage.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "platform/base/Gbk.h"
#include "platform/display/Display.h"
#include "platform/user/User.h"
#include "tests/lobby/core/navigation/RecordingNavigationHost.h"
#include "tests/platform/skin/SkinImages.h"
#include "tests/support/TempFolders.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DlgWebNaviageLayout, ButtonsStandInOneRowSixteenPixelsApart) {
    const std::array<SIZE, 6> sizes = {SIZE{18, 15}, SIZE{18, 15}, SIZE{18, 15},
                                       SIZE{18, 15}, SIZE{36, 15}, SIZE{36, 15}};
    const auto places = CDlgWebNaviage::ButtonPlaces(sizes);
    // Each place is the previous one plus that button's width plus 16: 10 + 18 + 16 = 44, and so
    // on to 146. The fifth button is 36 wide, so the sixth stands at 146 + 36 + 16 = 198.
    const int expected[] = {10, 44, 78, 112, 146, 198};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(places[i].x, expected[i]) << i;
        EXPECT_EQ(places[i].y, 5) << i;
    }
}

TEST(DlgWebNaviageLayout, TheMiddleIsTiledUpToTheRightEndsPlace) {
    // Tiles start at the left end's width and step by the middle's width while they lie before
    // client minus right. For 21 that border is 16, so a tile at 16 is left out; for 22 it is 17
    // and the tile at 16 is needed. A middle of width 0 gives no tiles, since stepping by 0 would
    // not advance.
    const struct {
        int client, left, middle, right;
        std::vector<int> tiles;
    } cases[] = {
        {20, 4, 3, 5, {4, 7, 10, 13}},
        {21, 4, 3, 5, {4, 7, 10, 13}},
        {22, 4, 3, 5, {4, 7, 10, 13, 16}},
        {8, 4, 3, 5, {}}, // narrow: the right end overlaps the left one, no middle
        {100, 4, 0, 5, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CDlgWebNaviage::MiddleTiles(c.client, c.left, c.middle, c.right), c.tiles) << c.client;
    }
}

class DlgWebNaviageTest : public ::testing::Test {
protected:
    // Each piece is one plain colour of its own, so a single pixel tells which piece was drawn
    // there last.
    static constexpr COLORREF kLeft = RGB(200, 0, 0);
    static constexpr COLORREF kMiddle = RGB(0, 200, 0);
    static constexpr COLORREF kRight = RGB(0, 0, 200);
    static constexpr COLORREF kParent = RGB(9, 9, 9);

    void SetUp() override {
        platform::display::InstallPresenter();
        platform::CopyGbk(g_GlobalSettings.m_szSkinFolder, m_Folders.Windows("skin"));
        platform::CopyGbk(g_GlobalSettings.m_szDataFolder, m_Folders.Windows("data") + "\\");
        // The middle piece is left to the single tests, which must write it before Make creates
        // the bar. The widths 4 and 5 match the layout cases above.
        Piece("BG_NAVIGATE_LEFT.BMP", 4, kLeft);
        Piece("BG_NAVIGATE_RIGHT.BMP", 5, kRight);
    }
    void TearDown() override {
        // Destroying the parent takes the bar, its child window, along. The check covers a test
        // that stopped before the parent was created.
        if (m_Parent.GetSafeHwnd() != nullptr) {
            m_Parent.DestroyWindow();
        }
        g_GlobalSettings.m_szSkinFolder[0] = 0;
        g_GlobalSettings.m_szDataFolder[0] = 0;
    }
    void Piece(const std::string& name, int width, COLORREF colour) {
        m_Folders.Write("skin/Orbel/" + name,
                        test::skin::Bmp24(width, 23, [colour](int, int) { return colour; }));
    }
    // The bar at `width` pixels in a dark parent, painted.
    void Make(int width) {
        // The class brush fills the parent with kParent, a colour that no piece uses, so an
        // unpainted bar cannot be mistaken for a drawn one.
        ASSERT_TRUE(m_Parent.CreateEx(0, CWnd::AfxRegisterWndClass(0, nullptr, CreateSolidBrush(kParent)), "",
                                      WS_POPUP | WS_VISIBLE, 0, 0, 300, 40, nullptr, nullptr));
        ASSERT_TRUE(m_Bar.CreateBar(&m_Parent));
        m_Bar.SetHost(&m_Host);
        m_Bar.MoveWindow(0, 0, width, 23);
        ::RedrawWindow(m_Parent.GetSafeHwnd(), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        test::PumpPending();
    }
    // Row 1 lies above the buttons, which start at y = 5, so the background is read undisturbed.
    // The bar stands at the parent's origin, so x means the same in both.
    COLORREF At(int x) { return test::SurfacePixel(m_Parent.GetSafeHwnd(), x, 1); }

    test::TempFolders m_Folders;
    CWnd m_Parent;
    test::lobby::CRecordingNavigationHost m_Host;
    CDlgWebNaviage m_Bar{nullptr};
};

TEST_F(DlgWebNaviageTest, TheBackgroundIsTheLeftEndTheTiledMiddleAndTheRightEnd) {
    Piece("BG_NAVIGATE_MID.BMP", 3, kMiddle);
    Make(20);
    // The border is at 20 - 5 = 15. The last tile starts at 13 and would reach through column 15,
    // but that column must show the right end, so the middle is seen from 4 to 14.
    const std::vector<COLORREF> expected = {kLeft,   kLeft,   kLeft,   kLeft,   kMiddle, kMiddle, kMiddle,
                                            kMiddle, kMiddle, kMiddle, kMiddle, kMiddle, kMiddle, kMiddle,
                                            kMiddle, kRight,  kRight,  kRight,  kRight,  kRight};
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(At(x), expected[x]) << x;
    }
}

TEST_F(DlgWebNaviageTest, ANarrowBarDrawsTheRightEndOverTheLeftOne) {
    Piece("BG_NAVIGATE_MID.BMP", 3, kMiddle);
    Make(7);
    // The right end starts at 7 - 5 = 2 and covers columns 2 to 6, which leaves two of the left
    // end's four columns.
    const COLORREF expected[] = {kLeft, kLeft, kRight, kRight, kRight, kRight, kRight};
    for (int x = 0; x < 7; ++x) {
        EXPECT_EQ(At(x), expected[x]) << x;
    }
}

TEST_F(DlgWebNaviageTest, ASkinWithoutTheMiddlePieceLeavesTheWholeBackgroundUnpainted) {
    Make(20);
    // The columns checked lie where the left end, the middle and the right end would be. One
    // absent piece must keep the other two from being drawn.
    for (int x : {0, 3, 10, 19}) {
        EXPECT_NE(At(x), kLeft) << x;
        EXPECT_NE(At(x), kRight) << x;
    }
}

TEST_F(DlgWebNaviageTest, ButtonsGoInTheirRowAndTheirCommandsReachTheControlBar) {
    m_Folders.Write("data/NavigationV2.ini", "[Browser_Btn]\r\nBBS=http://127.0.0.1/bbs\r\n");
    Make(300);
    std::array<SIZE, 6> all{};
    // The real button sizes are measured first and fed to ButtonPlaces, so the test holds whatever
    // size the buttons take.
    for (int i = 0; i < 6; ++i) {
        CRect rc;
        m_Bar.GetDlgItem(CDlgWebNaviage::kButtonIds[i])->GetWindowRect(&rc);
        all[i] = SIZE{rc.Width(), rc.Height()};
    }
    const auto places = CDlgWebNaviage::ButtonPlaces(all);
    for (int i = 0; i < 6; ++i) {
        CRect rc;
        m_Bar.GetDlgItem(CDlgWebNaviage::kButtonIds[i])->GetWindowRect(&rc);
        // GetWindowRect gives screen coordinates, while the places are relative to the bar.
        m_Bar.ScreenToClient(&rc);
        EXPECT_EQ(rc.left, places[i].x) << i;
        EXPECT_EQ(rc.top, places[i].y) << i;
    }
    // The clicks follow the order of kButtonIds, and the recorded calls below must come in that
    // same order: four places by index, then the two addresses.
    for (UINT id : CDlgWebNaviage::kButtonIds) {
        m_Bar.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                          reinterpret_cast<LPARAM>(m_Bar.GetDlgItem(id)->GetSafeHwnd()));
    }
    // The club's key is missing: its empty address is passed on as it is.
    EXPECT_EQ(m_Host.calls, (std::vector<std::string>{"PlaceWeb 0", "PlaceWeb 1", "PlaceWeb 2", "PlaceWeb 3",
                                                      "Web http://127.0.0.1/bbs", "Web "}));
}

} // namespace
