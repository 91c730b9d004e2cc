// Headless: windows paint through BeginPaint into their top-level surface, and a snapshot of a window
// holds it with its children.

#include "platform/display/Snapshot.h"
#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

// Two window procedures paint solid red and solid blue, and the test reads pixels back from PNG
// files to check whose paint landed where. The blue window is a child of the red one, and both are
// painted before the first snapshot. The same file is written twice, first from the top-level
// window and then from the child. The presenter is installed before the windows are created and
// removed after they are destroyed.
LRESULT CALLBACK RedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK BlueProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        // The blue fill below covers this black one wherever both reach, so black in a snapshot
        // would show that the second fill missed part of the update rectangle.
        FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The stride counts bytes, so it is applied to the byte pointer before the cast to 32-bit pixels.
// The mask drops the top byte and leaves 0xRRGGBB: red reads as 0xFF0000, although the COLORREF
// RGB(255, 0, 0) is 0x0000FF.
std::uint32_t PixelAt(cairo_surface_t* png, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(png);
    return reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(png))[x] &
           0xFFFFFF;
}

} // namespace

TEST(Snapshot, WindowWithChildrenIsWrittenAsItPainted) {
    platform::display::InstallPresenter(); // headless under the tests
    WNDCLASS red{};
    red.lpfnWndProc = RedProc;
    red.lpszClassName = "ZbSnapRed";
    WNDCLASS blue{};
    blue.lpfnWndProc = BlueProc;
    blue.lpszClassName = "ZbSnapBlue";
    ASSERT_NE(RegisterClass(&red), 0);
    ASSERT_NE(RegisterClass(&blue), 0);
    HWND top = CreateWindowEx(0, "ZbSnapRed", "snap", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, 60, 40,
                              nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    // The child covers x 20 to 29 and y 10 to 19 of the parent, so (25, 15) falls inside it and
    // (35, 15) to its right.
    HWND child = CreateWindowEx(0, "ZbSnapBlue", "", WS_CHILD | WS_VISIBLE, 20, 10, 10, 10, top, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    // No message loop runs here; UpdateWindow sends WM_PAINT straight to the procedure.
    UpdateWindow(top);
    UpdateWindow(child);
    std::string path =
        (std::filesystem::temp_directory_path() / ("zb-snapshot-" + std::to_string(getpid()) + ".png"))
            .string();
    ASSERT_TRUE(platform::display::WriteWindowPng(top, path.c_str()));
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 60);
    EXPECT_EQ(cairo_image_surface_get_height(png), 40);
    EXPECT_EQ(PixelAt(png, 2, 2), 0xFF0000u);   // the parent, red
    EXPECT_EQ(PixelAt(png, 25, 15), 0x0000FFu); // the child, blue, over it
    EXPECT_EQ(PixelAt(png, 35, 15), 0xFF0000u);
    cairo_surface_destroy(png);
    // The child alone.
    ASSERT_TRUE(platform::display::WriteWindowPng(child, path.c_str()));
    png = cairo_image_surface_create_from_png(path.c_str());
    EXPECT_EQ(cairo_image_surface_get_width(png), 10);
    EXPECT_EQ(PixelAt(png, 0, 0), 0x0000FFu);
    cairo_surface_destroy(png);
    std::filesystem::remove(path);
    DestroyWindow(top);
    platform::display::RemovePresenter();
}
