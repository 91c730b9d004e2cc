// What a window draws reaches the X server grouped: the areas drawn between two passes of the loop
// go as a few rectangles (one wait for the server when they go through shared memory), not one put
// per drawing nor the whole surface, and the X window then holds exactly the surface's pixels, by
// MIT-SHM and without it.

#include "platform/display/X11Presenter.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Presenter.h"
#include "platform/user/User.h"
#include "tests/platform/display/XvfbSession.h"

#include <gtest/gtest.h>

// Xlib after gtest: its macros (None, Bool) would break gtest's templates.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using platform::display::X11Presenter;

constexpr int kX = 30;
constexpr int kY = 20;
constexpr int kWidth = 320;
constexpr int kHeight = 240;

bool Inside(const RECT& inner, const std::vector<RECT>& outer) {
    // Every pixel of `inner` in one of the rectangles: checked pixel by pixel, the areas are small.
    for (LONG y = inner.top; y < inner.bottom; ++y) {
        for (LONG x = inner.left; x < inner.right; ++x) {
            bool covered = false;
            for (const RECT& r : outer) {
                covered = covered || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
            }
            if (!covered) {
                return false;
            }
        }
    }
    return true;
}

TEST(X11DamageGroup, AreasBecomeFewRectanglesCoveringThemInsideTheSurface) {
    const RECT bounds{0, 0, 400, 300};
    struct Case {
        const char* what;
        std::vector<RECT> areas;
        std::size_t most;  // the most rectangles the group may have
        long long largest; // the most pixels it may put
    };
    std::vector<RECT> scattered;
    for (int i = 0; i < 60; ++i) {
        const LONG x = (i * 37) % 380;
        const LONG y = (i * 53) % 280;
        scattered.push_back(RECT{x, y, x + 6, y + 5});
    }
    const Case cases[] = {
        {"one area", {RECT{10, 20, 50, 60}}, 1, 40 * 40},
        {"a whole repaint drawn in parts",
         {RECT{0, 0, 400, 150}, RECT{0, 150, 400, 300}, RECT{5, 5, 80, 20}},
         1,
         400 * 300},
        {"two corners", {RECT{0, 0, 10, 10}, RECT{390, 290, 400, 300}}, 2, 200},
        {"sixty scattered cells", scattered, 16, 400 * 300 / 2},
        {"partly outside", {RECT{-20, -20, 30, 30}, RECT{390, 0, 450, 10}}, 3, 30 * 30 + 10 * 10},
        {"wholly outside", {RECT{500, 500, 510, 510}}, 0, 0},
    };
    for (const Case& c : cases) {
        const std::vector<RECT> group = X11Presenter::Group(c.areas, bounds);
        EXPECT_LE(group.size(), c.most) << c.what;
        long long pixels = 0;
        for (const RECT& r : group) {
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 400 && r.bottom <= 300 && r.right > r.left &&
                        r.bottom > r.top)
                << c.what;
            pixels += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
        }
        EXPECT_LE(pixels, c.largest) << c.what;
        for (const RECT& a : c.areas) {
            const RECT clipped{std::max<LONG>(a.left, 0), std::max<LONG>(a.top, 0),
                               std::min<LONG>(a.right, 400), std::min<LONG>(a.bottom, 300)};
            if (clipped.right > clipped.left && clipped.bottom > clipped.top) {
                EXPECT_TRUE(Inside(clipped, group)) << c.what << ": an area is not put";
            }
        }
    }
}

class X11Damage : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!m_session.Start()) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        ASSERT_NE(m_session.X(), nullptr) << "Xvfb did not start";
        if (GetParam()) {
            unsetenv("PLATFORM_X11_NO_SHM");
        } else {
            setenv("PLATFORM_X11_NO_SHM", "1", 1);
        }
        m_presenter = X11Presenter::Open(m_session.DisplayName().c_str());
        unsetenv("PLATFORM_X11_NO_SHM");
        ASSERT_NE(m_presenter, nullptr);
        platform::user::SetPresenter(m_presenter.get());
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "ZbDamageTest";
        RegisterClass(&wc);
        m_hwnd = CreateWindowEx(0, "ZbDamageTest", "damage", WS_POPUP | WS_VISIBLE, kX, kY, kWidth, kHeight,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_hwnd, nullptr);
    }
    void TearDown() override {
        if (m_hwnd != nullptr) {
            DestroyWindow(m_hwnd);
        }
        platform::user::SetPresenter(nullptr);
    }

    void Fill(const RECT& r, COLORREF colour) {
        HDC dc = GetDC(m_hwnd);
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        ReleaseDC(m_hwnd, dc);
    }

    // The server's top-level window at the window's place and size; 0 while there is none.
    Window ServerWindow() {
        Window xid = 0;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(m_session.X(), DefaultRootWindow(m_session.X()), &root, &parent, &children, &count);
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(m_session.X(), children[i], &a) && a.x == kX && a.y == kY &&
                a.width == kWidth && a.height == kHeight) {
                xid = children[i];
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
        return xid;
    }

    // The X window's pixels equal the surface's: looked at until they do, bounded (the presenter's
    // requests travel on its own connection).
    bool ServerShowsSurface() {
        cairo_surface_t* surface = platform::user::DescribeTopLevel(m_hwnd)->surface;
        const long deadline = test::xvfb::NowMs() + 3000;
        // The window itself may still wait in the presenter's output: it is looked for until the
        // deadline too.
        Window xid = 0;
        while ((xid = ServerWindow()) == 0) {
            if (test::xvfb::NowMs() > deadline) {
                ADD_FAILURE() << "the server has no window at the window's place";
                return false;
            }
            m_presenter->Pump();
            poll(nullptr, 0, 20);
        }
        for (;;) {
            m_presenter->Pump();
            XImage* image = XGetImage(m_session.X(), xid, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
            int differ = 0;
            cairo_surface_flush(surface);
            const unsigned char* data = cairo_image_surface_get_data(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            for (int y = 0; image != nullptr && y < kHeight; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
                for (int x = 0; x < kWidth; ++x) {
                    differ += (XGetPixel(image, x, y) & 0xFFFFFF) != (row[x] & 0xFFFFFF);
                }
            }
            if (image != nullptr) {
                XDestroyImage(image);
            }
            if (differ == 0) {
                return true;
            }
            if (test::xvfb::NowMs() > deadline) {
                ADD_FAILURE() << differ << " pixels differ";
                return false;
            }
            poll(nullptr, 0, 20);
        }
    }

    test::xvfb::Session m_session;
    std::unique_ptr<X11Presenter> m_presenter;
    HWND m_hwnd = nullptr;
};

TEST_P(X11Damage, ABurstOfDrawingGoesUpGroupedAndTheWindowShowsTheSurface) {
    Fill(RECT{0, 0, kWidth, kHeight}, RGB(20, 90, 160));
    ASSERT_TRUE(ServerShowsSurface());

    // Sixty cells drawn one by one, then one pass of the loop.
    const X11Presenter::PutCounts before = m_presenter->Counts();
    for (int i = 0; i < 60; ++i) {
        const LONG x = (i * 37) % (kWidth - 8);
        const LONG y = (i * 53) % (kHeight - 8);
        Fill(RECT{x, y, x + 8, y + 6}, RGB(200, i * 4, 40));
    }
    m_presenter->Pump();
    const X11Presenter::PutCounts after = m_presenter->Counts();
    const long puts = after.sharedPuts + after.plainPuts - before.sharedPuts - before.plainPuts;
    EXPECT_GE(puts, 1);
    EXPECT_LE(puts, 16) << "the cells went one put each";
    EXPECT_LE(after.sharedWaits - before.sharedWaits, 1) << "more than one wait for the server";
    EXPECT_LT(after.pixels - before.pixels, kWidth * kHeight / 2) << "the whole surface went up";
    if (!GetParam()) {
        EXPECT_EQ(after.sharedPuts, 0);
    }
    EXPECT_TRUE(ServerShowsSurface());

    // A large area alone goes as itself, through shared memory when the server offers it.
    const X11Presenter::PutCounts large = m_presenter->Counts();
    Fill(RECT{40, 30, 240, 200}, RGB(250, 240, 200));
    m_presenter->Pump();
    EXPECT_EQ(m_presenter->Counts().pixels - large.pixels, 200 * 170);
    EXPECT_EQ(m_presenter->Counts().sharedPuts - large.sharedPuts, GetParam() ? 1 : 0);
    EXPECT_TRUE(ServerShowsSurface());
}

INSTANTIATE_TEST_SUITE_P(SharedAndPlain, X11Damage, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Shared" : "Plain";
                         });

} // namespace
