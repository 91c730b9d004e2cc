// The X11 presenter under Xvfb: the gallery opens its window, xdotool clicks and types into it and the
// messages arrive with the right coordinates and keys, a grabbed hot key fires WM_HOTKEY, and the X
// screen shows exactly what the headless snapshot of the same window holds.

#include "platform/base/Types.h"
#include "tests/platform/display/XvfbSession.h"

#include <gtest/gtest.h>

// Xlib after gtest: its macros (None, Bool) would break gtest's templates.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

class X11Gallery : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_session.Start()) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        ASSERT_NE(m_session.X(), nullptr) << "Xvfb did not start";
    }
    void Xdotool(std::vector<std::string> args) { ASSERT_TRUE(m_session.Xdotool(std::move(args))); }

    test::xvfb::Session m_session;
};

} // namespace

TEST_F(X11Gallery, InputArrivesAsMessagesAndTheScreenMatchesTheSnapshot) {
    std::string gallery = std::string(ZB_BIN_DIR) + "/gallery";
    std::optional<test::xvfb::Lines> reading;
    ASSERT_GT(m_session.SpawnReading({gallery}, reading), 0);
    test::xvfb::Lines& lines = *reading;
    auto ready = lines.Next("ready ");
    ASSERT_TRUE(ready) << "the gallery did not show its window";
    std::istringstream in(ready->substr(6));
    unsigned hwnd = 0;
    long originX = 0;
    long originY = 0;
    in >> hwnd >> originX >> originY;

    // A click lands in client coordinates.
    Xdotool({"mousemove", "--sync", std::to_string(originX + 30), std::to_string(originY + 25)});
    Xdotool({"click", "1"});
    auto down = lines.Next("down ");
    ASSERT_TRUE(down);
    EXPECT_EQ(*down, "down 30 25");
    EXPECT_EQ(*lines.Next("up "), "up 30 25");

    // Typing gives key-downs with virtual keys and characters.
    Xdotool({"type", "--delay", "20", "aB"});
    EXPECT_EQ(lines.Next("key ").value_or(""), "key 65");
    EXPECT_EQ(lines.Next("char ").value_or(""), "char 97");
    EXPECT_EQ(lines.Next("char ").value_or(""), "char 66");

    // The grabbed hot key, with the pointer elsewhere.
    Xdotool({"mousemove", "--sync", "1300", "700"});
    Xdotool({"key", "ctrl+alt+g"});
    EXPECT_EQ(lines.Next("hotkey ").value_or(""), "hotkey 7");

    // The screen shows the window's pixels exactly as the headless snapshot of the same window.
    std::string png =
        (std::filesystem::temp_directory_path() / ("zb-gallery-" + std::to_string(getpid()) + ".png"))
            .string();
    test::ChildProcess headless;
    ASSERT_TRUE(m_session.Start(headless, {gallery, "--snapshot", png}));
    ASSERT_EQ(headless.Wait(std::chrono::minutes(2)), 0);
    cairo_surface_t* snapshot = cairo_image_surface_create_from_png(png.c_str());
    std::filesystem::remove(png);
    ASSERT_EQ(cairo_surface_status(snapshot), CAIRO_STATUS_SUCCESS);
    int width = cairo_image_surface_get_width(snapshot);
    int height = cairo_image_surface_get_height(snapshot);
    EXPECT_GT(width, 100);
    // The window rectangle on the screen: the client origin less the frame the gallery reported.
    XSync(m_session.X(), False);
    XImage* screen =
        XGetImage(m_session.X(), DefaultRootWindow(m_session.X()), 60, 40, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
    ASSERT_NE(screen, nullptr);
    cairo_surface_flush(snapshot);
    const unsigned char* data = cairo_image_surface_get_data(snapshot);
    int stride = cairo_image_surface_get_stride(snapshot);
    int different = 0;
    RECT box{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            if ((XGetPixel(screen, x, y) & 0xFFFFFF) != (row[x] & 0xFFFFFF)) {
                ++different;
                box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                           std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
            }
        }
    }
    EXPECT_EQ(different, 0)
        << "of " << width * height << " pixels, within " << box.left << "," << box.top << "-" << box.right
        << "," << box.bottom << "; first row: screen "
        << (different ? XGetPixel(screen, box.left, box.top) : 0) << " snapshot "
        << (different ? reinterpret_cast<const std::uint32_t*>(data + box.top * stride)[box.left] : 0);
    XDestroyImage(screen);
    cairo_surface_destroy(snapshot);
}
