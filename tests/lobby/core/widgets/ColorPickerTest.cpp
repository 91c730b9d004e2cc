// The colour button and its palette: the palette's colours and hit test as tables, where it opens,
// and choosing through the palette as its messages come (a click on a cell, a drag off the palette
// onto a pixel of known colour, the colour already set).

#include "lobby/core/widgets/ColorPicker.h"
#include "lobby/core/widgets/ColorPalette.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiImages.h"
#include "platform/user/User.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ColorPalette, CellsHoldTheGreyColumnAndBothWebSafeBands) {
    struct Case {
        int index;
        COLORREF colour;
    } cases[] = {
        {0, RGB(255, 255, 255)},
        {19 * 9, RGB(48, 48, 48)},
        {19 * 10, RGB(23, 23, 23)},
        {19 * 11, RGB(0, 0, 0)},
        {1, RGB(0, 0, 0)},
        {1 + 19, RGB(0, 0, 51)},
        {1 + 19 * 5, RGB(0, 0, 255)},
        {2, RGB(0, 51, 0)},
        {6, RGB(0, 255, 0)},
        {7, RGB(51, 0, 0)},
        {18, RGB(102, 255, 0)},
        {1 + 19 * 6, RGB(153, 0, 0)},
        {18 + 19 * 11, RGB(255, 255, 255)},
        {-1, CLR_INVALID},
        {19 * 12, CLR_INVALID},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(color_palette::CellColour(c.index), c.colour) << c.index;
    }
    // Every web-safe colour once.
    std::vector<COLORREF> web;
    for (int row = 0; row < 12; ++row) {
        for (int column = 1; column < 19; ++column) {
            web.push_back(color_palette::CellColour(column + 19 * row));
        }
    }
    std::sort(web.begin(), web.end());
    EXPECT_EQ(std::unique(web.begin(), web.end()), web.end());
    EXPECT_EQ(web.size(), 216u);
}

TEST(ColorPalette, TheHitTestMatchesTheDrawnCells) {
    struct Case {
        POINT at;
        int index;
    } cases[] = {
        {{0, 90}, 0},
        {{8, 98}, 0},
        {{9, 95}, -1},
        {{5, 99}, -1},
        {{10, 90}, 1},
        {{189, 209}, -1},
        {{188, 208}, 18 + 19 * 11},
        {{190, 95}, -1},
        {{5, 89}, -1},
        {{5, 210}, -1},
        {{-1, 95}, -1},
        {{15, 155}, 1 + 19 * 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(color_palette::CellAt(c.at), c.index) << c.at.x << "," << c.at.y;
    }
    // The focus rectangle of a cell holds the cell.
    const RECT focus = color_palette::CellFocusRect(20);
    EXPECT_EQ(color_palette::CellAt(POINT{focus.left, focus.top}), 20);
    EXPECT_EQ(color_palette::RecommendedAt(POINT{10, 20}), 0);
    EXPECT_EQ(color_palette::RecommendedAt(POINT{140, 55}), 5);
    EXPECT_EQ(color_palette::RecommendedAt(POINT{60, 20}), -1);
    EXPECT_EQ(color_palette::RecommendedColour(1), RGB(231, 0, 0));
}

TEST(ColorPalette, OpensWhollyOnTheScreen) {
    struct Case {
        RECT button;
        POINT at;
    } cases[] = {
        {{100, 100, 140, 120}, {100, 119}}, // under the button
        {{900, 100, 940, 120}, {833, 119}}, // moved in from the right
        {{-20, 100, 20, 120}, {0, 119}},    // moved in from the left
        {{100, 700, 140, 720}, {100, 461}}, // above the button near the bottom
        {{100, 50, 140, 600}, {100, 0}},    // a tall button: at the top edge
    };
    for (const Case& c : cases) {
        const POINT at = color_palette::PlaceUnder(c.button, 1024, 768);
        EXPECT_EQ(at.x, c.at.x) << c.button.left << "," << c.button.top;
        EXPECT_EQ(at.y, c.at.y) << c.button.left << "," << c.button.top;
        EXPECT_GE(at.x, 0);
        EXPECT_LE(at.x + COLOR_PALETTE_WIDTH, 1024);
        EXPECT_LE(at.y + COLOR_PALETTE_HEIGHT, 768);
    }
}

// A parent that counts the picker's WM_COMMAND notes.
class CPickerParent : public CWnd {
public:
    int m_nCommands = 0;
    BOOL Make() {
        return CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE, 300, 300, 200, 100,
                        nullptr, nullptr);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        m_nCommands += LOWORD(wParam) == 1146 ? 1 : 0;
        return TRUE;
    }
};

class ColorPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Parent.Make());
        ASSERT_TRUE(m_Picker.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 60, 30),
                                    &m_Parent, 1146));
        m_Picker.SetColor(RGB(1, 2, 3));
        test::PumpPending();
        m_Parent.m_nCommands = 0;
    }
    void TearDown() override { m_Parent.DestroyWindow(); }
    // A press on the button: the palette opens and holds the capture.
    HWND Press() {
        SetCursorPos(320, 320);
        m_Picker.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        test::PumpPending();
        return color_palette::Window();
    }
    // The pointer to a palette point (client coordinates), as the capture reports it.
    static void MoveTo(HWND palette, int x, int y) {
        POINT screen{x, y};
        ClientToScreen(palette, &screen);
        SetCursorPos(screen.x, screen.y);
        SendMessage(palette, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    }

    CPickerParent m_Parent;
    CColorPicker m_Picker;
};

TEST_F(ColorPickerTest, AReleaseInPlaceKeepsThePaletteAndAClickOnACellTakesIt) {
    HWND palette = Press();
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(m_Picker.IsPaletteOpen());
    EXPECT_EQ(GetCapture(), palette);
    SendMessage(palette, WM_LBUTTONUP, 0, 0);
    test::PumpPending();
    EXPECT_EQ(color_palette::Window(), palette) << "released without moving: the palette stays";

    MoveTo(palette, 15, 155); // cell 1 + 19 * 6, RGB(153, 0, 0)
    SendMessage(palette, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, 155));
    SendMessage(palette, WM_LBUTTONUP, 0, MAKELPARAM(15, 155));
    ASSERT_TRUE(test::PumpUntil([&] { return !m_Picker.IsPaletteOpen(); }));
    EXPECT_EQ(color_palette::Window(), nullptr);
    EXPECT_EQ(m_Picker.GetColor(), RGB(153, 0, 0));
    test::PumpPending();
    EXPECT_EQ(m_Parent.m_nCommands, 1);
}

TEST_F(ColorPickerTest, ADragOffThePaletteTakesThePixelUnderThePointer) {
    // A window of a known colour elsewhere on the screen.
    HWND sample = test::CreateTestWindow(WS_POPUP | WS_VISIBLE, 600, 100, 40, 40);
    test::MessageLog::Instance().SetHandler(sample,
                                            [](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT& result) {
                                                if (message != WM_PAINT) {
                                                    return false;
                                                }
                                                PAINTSTRUCT paint{};
                                                HDC dc = BeginPaint(hwnd, &paint);
                                                HBRUSH brush = CreateSolidBrush(RGB(12, 200, 34));
                                                RECT all{0, 0, 40, 40};
                                                FillRect(dc, &all, brush);
                                                DeleteObject(brush);
                                                EndPaint(hwnd, &paint);
                                                result = 0;
                                                return true;
                                            });
    UpdateWindow(sample);
    HWND palette = Press();
    ASSERT_NE(palette, nullptr);
    POINT client{620, 120};
    ScreenToClient(palette, &client);
    SetCursorPos(620, 120);
    SendMessage(palette, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    // Off the palette the pointer is the 16 x 16 eyedropper, the pixel taken under its tip.
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(GetCursor(), &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 0u);
    EXPECT_EQ(info.yHotspot, 15u);
    BITMAP mask{};
    GetObject(info.hbmMask, sizeof(mask), &mask);
    EXPECT_EQ(mask.bmWidth, 16);
    EXPECT_EQ(mask.bmHeight, info.hbmColor != nullptr ? 16 : 32);
    DeleteObject(info.hbmMask);
    // Drawn over magenta: black at the tip, white in the glass, the magenta through elsewhere.
    HDC screen = GetDC(nullptr);
    HDC drawn = CreateCompatibleDC(screen);
    HBITMAP surface = CreateCompatibleBitmap(screen, 16, 16);
    const HGDIOBJ old = SelectObject(drawn, surface);
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    const RECT all{0, 0, 16, 16};
    FillRect(drawn, &all, magenta);
    DeleteObject(magenta);
    DrawIconEx(drawn, 0, 0, GetCursor(), 16, 16, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(GetPixel(drawn, 0, 15), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(drawn, 8, 6), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(drawn, 15, 15), RGB(255, 0, 255));
    SelectObject(drawn, old);
    DeleteObject(surface);
    DeleteDC(drawn);
    ReleaseDC(nullptr, screen);
    if (info.hbmColor != nullptr) {
        DeleteObject(info.hbmColor);
    }
    SendMessage(palette, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    ASSERT_TRUE(test::PumpUntil([&] { return !m_Picker.IsPaletteOpen(); }));
    EXPECT_EQ(m_Picker.GetColor(), RGB(12, 200, 34));
    DestroyWindow(sample);
}

TEST_F(ColorPickerTest, TheColourAlreadySetSendsNothing) {
    HWND palette = Press();
    ASSERT_NE(palette, nullptr);
    // Off the palette over nothing that can be read: the colour stays as it was.
    POINT client{5000, 5000};
    ScreenToClient(palette, &client);
    SetCursorPos(5000, 5000);
    SendMessage(palette, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    SendMessage(palette, WM_LBUTTONUP, 0, 0);
    ASSERT_TRUE(test::PumpUntil([&] { return !m_Picker.IsPaletteOpen(); }));
    test::PumpPending();
    EXPECT_EQ(m_Picker.GetColor(), RGB(1, 2, 3));
    EXPECT_EQ(m_Parent.m_nCommands, 0);
}

} // namespace
