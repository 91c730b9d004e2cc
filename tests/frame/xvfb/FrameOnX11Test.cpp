// The real frame on a real X server: its error boxes reach the screen and are answered with the keys,
// and a maximised frame paints all of its window, also beyond the game's own window.

#include "tests/platform/display/XvfbSession.h"

#include <gtest/gtest.h>

#include <cairo.h>

// Xlib after gtest: its macros (None, Bool) would break gtest's templates.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

const std::string kFrame = std::string(ZB_BIN_DIR) + "/frame";

class FrameOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_Session.Start()) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        ASSERT_NE(m_Session.X(), nullptr) << "Xvfb did not start";
    }

    // Whether a window of this name shows within the time.
    bool WaitWindow(const std::string& name, long limitMs = 15000) {
        const long deadline = test::xvfb::NowMs() + limitMs;
        while (test::xvfb::NowMs() < deadline) {
            if (m_Session.Xdotool({"search", "--onlyvisible", "--name", name})) {
                return true;
            }
            poll(nullptr, 0, 100);
        }
        return false;
    }

    // The screen as it is now, kept as a PNG for a person to look at.
    XImage* Screen(const std::string& pngName) {
        XSync(m_Session.X(), False);
        Display* x = m_Session.X();
        const int width = DisplayWidth(x, DefaultScreen(x));
        const int height = DisplayHeight(x, DefaultScreen(x));
        XImage* image = XGetImage(x, DefaultRootWindow(x), 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (image != nullptr) {
            cairo_surface_t* png = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
            auto* data = cairo_image_surface_get_data(png);
            const int stride = cairo_image_surface_get_stride(png);
            for (int y = 0; y < height; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
                for (int px = 0; px < width; ++px) {
                    row[px] = static_cast<std::uint32_t>(XGetPixel(image, px, y)) & 0xFFFFFF;
                }
            }
            cairo_surface_mark_dirty(png);
            const auto file = std::filesystem::temp_directory_path() / pngName;
            cairo_surface_write_to_png(png, file.c_str());
            cairo_surface_destroy(png);
            std::printf("screenshot %s\n", file.c_str());
        }
        return image;
    }

    // The frame, its output discarded.
    bool StartFrame(test::ChildProcess& frame, std::vector<std::string> args) {
        args.insert(args.begin(), kFrame);
        return m_Session.Start(frame, std::move(args), test::ChildProcess::Output::Discarded);
    }

    test::xvfb::Session m_Session;
};

// Text as the desktop's programs see it (narrow literals here are GBK).
std::string Utf8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

TEST_F(FrameOnX11, AFrameStartedWithoutTheLobbyShowsItsErrorAndEndsOnEnter) {
    test::ChildProcess frame;
    ASSERT_TRUE(StartFrame(frame, {}));
    ASSERT_TRUE(WaitWindow(Utf8(u8"错误"))) << "the error box did not show";
    // Let the box paint before it is looked at.
    poll(nullptr, 0, 1000);
    XImage* screen = Screen("zb-frame-error-box.png");
    ASSERT_NE(screen, nullptr);
    XDestroyImage(screen);
    ASSERT_TRUE(m_Session.Xdotool({"key", "Return"}));
    // The frame ends as it does headless once the box is answered: its start failed.
    EXPECT_EQ(frame.Wait(std::chrono::minutes(1)), 1);
}

TEST_F(FrameOnX11, AMaximisedFramePaintsTheStripsBesideTheGame) {
    test::ChildProcess frame;
    ASSERT_TRUE(StartFrame(frame, {"Tictac"}));
    ASSERT_TRUE(WaitWindow(Utf8(u8"井字棋"))) << "the frame did not show";
    // Let the first paints land.
    poll(nullptr, 0, 1000);
    XImage* screen = Screen("zb-frame-maximised.png");
    ASSERT_NE(screen, nullptr);
    // The last columns and rows of the screen lie beyond the game's window: the frame's own background.
    const int right = screen->width - 3;
    const int bottom = screen->height - 3;
    int black = 0;
    for (int y = screen->height / 4; y < bottom; y += 16) {
        black += (XGetPixel(screen, right, y) & 0xFFFFFF) == 0;
    }
    for (int x = screen->width / 4; x < right; x += 16) {
        black += (XGetPixel(screen, x, bottom) & 0xFFFFFF) == 0;
    }
    XDestroyImage(screen);
    EXPECT_EQ(black, 0) << "black pixels in the strips at the right and the bottom";
}

} // namespace
