// The skinned buttons on real windows (headless): pixels as painted, the region button's shape and
// where its clicks go, the image button's state pictures.

#include "platform/display/Display.h"
#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/RgnButton.h"
#include "platform/user/Presenter.h"
#include "tests/platform/skin/SkinImages.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace test::skin;

constexpr UINT kResourceId = 4601;
const HINSTANCE kModule = reinterpret_cast<HINSTANCE>(0x4600);
constexpr POINT kParentAt{100, 100};

// 12 x 8, the top-left 4 x 4 corner cut out by the key colour; red up to x 6, blue beyond.
COLORREF Corner(int x, int y) {
    if (x < 4 && y < 4) {
        return kKey;
    }
    return x < 6 ? kRed : kBlue;
}

// Four 10 x 6 state pictures side by side, one colour each.
const COLORREF kStates[] = {RGB(100, 100, 100), RGB(250, 200, 0), RGB(200, 0, 0), RGB(180, 180, 180)};
COLORREF States(int x, int) {
    return kStates[x / 10];
}

// A white window that records the buttons' clicks and the clicks that reach it.
class CParent : public CWnd {
public:
    std::vector<UINT> clicked;
    int mouseDowns = 0;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (HIWORD(wParam) == BN_CLICKED) {
            clicked.push_back(LOWORD(wParam));
        }
        return CWnd::OnCommand(wParam, lParam);
    }
    void OnLButtonDown(UINT, CPoint) override { ++mouseDowns; }
    void OnPaint() override {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(m_hWnd, &paint);
        FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        EndPaint(m_hWnd, &paint);
    }
};

// A derived button as the system writes them: its own DrawItem calls the base first.
class CStateButton : public CCoolButtonEx {
public:
    std::vector<UINT> states;
    void DrawItem(LPDRAWITEMSTRUCT item) override {
        CCoolButtonEx::DrawItem(item);
        states.push_back(item->itemState);
    }
};

class SkinButton : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        m_folders.Write("skin/corner.bmp", Bmp24(12, 8, Corner));
        m_folders.Write("skin/states.bmp", Bmp24(40, 6, States));
        Move(POINT{1300, 700});
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "buttons", WS_POPUP | WS_VISIBLE, kParentAt.x, kParentAt.y,
                                      200, 120, nullptr, nullptr));
    }
    void TearDown() override { m_parent.DestroyWindow(); }

    // The parent's pixel at a client point, after every pending paint.
    COLORREF At(int x, int y) {
        PumpMessages();
        m_parent.UpdateWindow();
        PumpMessages();
        HDC dc = GetDC(m_parent.m_hWnd);
        const COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(m_parent.m_hWnd, dc);
        return colour;
    }
    static POINT Screen(int x, int y) { return POINT{kParentAt.x + x, kParentAt.y + y}; }
    static void Move(POINT screen) {
        platform::user::InjectMouse(WM_MOUSEMOVE, screen);
        PumpMessages();
    }
    static void Click(POINT screen) {
        Move(screen);
        platform::user::InjectMouse(WM_LBUTTONDOWN, screen);
        platform::user::InjectMouse(WM_LBUTTONUP, screen);
        PumpMessages();
    }

    test::TempFolders m_folders;
    ScopedBitmapResource m_resource{kModule, kResourceId, Bmp24(12, 8, Corner)};
    CParent m_parent;
};

TEST_F(SkinButton, RegionButtonTakesItsBitmapsShapeAndOnlyItsShapeIsClicked) {
    CRgnButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), &m_parent, 1222));
    ASSERT_TRUE(button.LoadRgnImage(m_folders.Windows("skin/corner.bmp").c_str(), kKey));
    CRect window;
    button.GetWindowRect(&window);
    EXPECT_EQ(12, window.Width());
    EXPECT_EQ(8, window.Height());
    button.MoveWindow(50, 40, window.Width(), window.Height());

    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, GetWindowRgn(button.m_hWnd, shape));
    EXPECT_FALSE(PtInRegion(shape, 3, 3));
    EXPECT_TRUE(PtInRegion(shape, 4, 0));
    EXPECT_TRUE(PtInRegion(shape, 0, 4));
    DeleteObject(shape);

    // Painted: the picture in its shape, the parent where the key colour was.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 12; ++x) {
            const COLORREF picture = Corner(x, y);
            ASSERT_EQ(picture == kKey ? kWhite : picture, At(50 + x, 40 + y)) << x << "," << y;
        }
    }

    // A click on the shape is the button's; one on the cut-out corner reaches the parent.
    Click(Screen(50 + 8, 40 + 2));
    EXPECT_EQ(std::vector<UINT>{1222}, m_parent.clicked);
    EXPECT_EQ(0, m_parent.mouseDowns);
    Click(Screen(50 + 1, 40 + 1));
    EXPECT_EQ(std::vector<UINT>{1222}, m_parent.clicked);
    EXPECT_EQ(1, m_parent.mouseDowns);
}

TEST_F(SkinButton, RegionPictureLoadedBeforeTheWindowShapesItOnCreation) {
    CRgnButton button;
    ASSERT_TRUE(button.LoadRgnImage(kModule, kResourceId, kKey));
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, CRect(20, 10, 21, 11), &m_parent, 100));
    CRect window;
    button.GetWindowRect(&window);
    EXPECT_EQ(CRect(Screen(20, 10).x, Screen(20, 10).y, Screen(32, 18).x, Screen(32, 18).y), window);
    EXPECT_EQ(kWhite, At(20 + 1, 10 + 1));
    EXPECT_EQ(kBlue, At(20 + 11, 10 + 7));
    // Without a picture the button is an ordinary rectangle again.
    EXPECT_FALSE(button.LoadRgnImage(m_folders.Windows("skin/none.bmp").c_str(), kKey));
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(ERROR, GetWindowRgn(button.m_hWnd, shape));
    DeleteObject(shape);
}

TEST_F(SkinButton, ImageButtonShowsTheStatePictureOfEachState) {
    CStateButton button;
    ASSERT_TRUE(
        button.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 50, 30), &m_parent, 1323));
    EXPECT_EQ(static_cast<UINT>(BS_OWNERDRAW), button.GetButtonStyle() & BS_TYPEMASK);
    ASSERT_TRUE(button.SetButtonImage(m_folders.Windows("skin/states.bmp").c_str(), 0));
    // Stretched over the whole button.
    EXPECT_EQ(kStates[0], At(10, 10));
    EXPECT_EQ(kStates[0], At(49, 29));

    Move(Screen(30, 20));
    EXPECT_EQ(kStates[1], At(12, 12));
    EXPECT_NE(0u, button.states.back() & ODS_HOTLIGHT);
    platform::user::InjectMouse(WM_LBUTTONDOWN, Screen(30, 20));
    EXPECT_EQ(kStates[2], At(12, 12));
    EXPECT_NE(0u, button.states.back() & ODS_SELECTED);
    platform::user::InjectMouse(WM_LBUTTONUP, Screen(30, 20));
    EXPECT_EQ(kStates[1], At(12, 12));
    EXPECT_EQ(std::vector<UINT>{1323}, m_parent.clicked);
    // The pointer leaves.
    Move(Screen(150, 100));
    EXPECT_EQ(kStates[0], At(12, 12));
    button.EnableWindow(FALSE);
    EXPECT_EQ(kStates[3], At(12, 12));
    EXPECT_NE(0u, button.states.back() & ODS_DISABLED);

    // Fitted to one state picture when asked.
    ASSERT_TRUE(button.SetButtonImage(m_folders.Windows("skin/states.bmp").c_str(), 1));
    CRect window;
    button.GetWindowRect(&window);
    EXPECT_EQ(10, window.Width());
    EXPECT_EQ(6, window.Height());
}

TEST_F(SkinButton, ImageButtonWithoutPictureDrawsARaisedFace) {
    CCoolButtonEx button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 50, 30), &m_parent, 1));
    EXPECT_FALSE(button.SetButtonImage(m_folders.Windows("skin/none.bmp").c_str(), 0));
    EXPECT_FALSE(button.HasButtonImage());
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), At(30, 20));
    EXPECT_EQ(GetSysColor(COLOR_3DLIGHT), At(10, 10));
    EXPECT_EQ(GetSysColor(COLOR_3DHIGHLIGHT), At(11, 11));
    EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), At(49, 29));
    EXPECT_TRUE(button.SetButtonImage(kResourceId, kModule, 0));
    EXPECT_TRUE(button.HasButtonImage());
}

} // namespace
