// Window regions on the X server: the X11 presenter gives a shaped top-level window the region as
// its bounding shape (queried back through the shape extension), changes it with the region, and
// takes it away when the region is removed.

#include "platform/display/X11Presenter.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Region.h"
#include "platform/user/User.h"
#include "tests/platform/display/XvfbSession.h"

#include <gtest/gtest.h>

// Xlib after gtest: its macros (None, Bool) would break gtest's templates.
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kX = 40;
constexpr int kY = 30;
constexpr int kWidth = 120;
constexpr int kHeight = 90;

std::vector<RECT> Sorted(std::vector<RECT> rects) {
    std::sort(rects.begin(), rects.end(), [](const RECT& a, const RECT& b) {
        return std::tie(a.top, a.left, a.bottom, a.right) < std::tie(b.top, b.left, b.bottom, b.right);
    });
    return rects;
}

bool Same(const std::vector<RECT>& a, const std::vector<RECT>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const RECT& x, const RECT& y) {
               return x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom;
           });
}

class X11Shape : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_session.Start()) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        ASSERT_NE(m_session.X(), nullptr) << "Xvfb did not start";
        int event = 0;
        int error = 0;
        ASSERT_TRUE(XShapeQueryExtension(m_session.X(), &event, &error)) << "Xvfb has no shape extension";
        m_presenter = platform::display::X11Presenter::Open(m_session.DisplayName().c_str());
        ASSERT_NE(m_presenter, nullptr);
        platform::user::SetPresenter(m_presenter.get());
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "ZbShapeTest";
        RegisterClass(&wc);
        m_hwnd = CreateWindowEx(0, "ZbShapeTest", "shape", WS_POPUP | WS_VISIBLE, kX, kY, kWidth, kHeight,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_hwnd, nullptr);
    }
    void TearDown() override {
        if (m_hwnd != nullptr) {
            DestroyWindow(m_hwnd);
        }
        platform::user::SetPresenter(nullptr);
    }

    // The X window of ours at the window's place.
    Window FindXWindow() const {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        Window found = 0;
        XQueryTree(m_session.X(), DefaultRootWindow(m_session.X()), &root, &parent, &children, &count);
        for (unsigned i = 0; i < count && found == 0; ++i) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(m_session.X(), children[i], &attributes) && attributes.x == kX &&
                attributes.y == kY && attributes.width == kWidth && attributes.height == kHeight) {
                found = children[i];
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
        return found;
    }
    // The window's bounding shape as the server holds it, in window coordinates.
    std::vector<RECT> ServerShape(Window xid) const {
        int count = 0;
        int ordering = 0;
        XRectangle* rects = XShapeGetRectangles(m_session.X(), xid, ShapeBounding, &count, &ordering);
        std::vector<RECT> out;
        for (int i = 0; i < count; ++i) {
            out.push_back(
                RECT{rects[i].x, rects[i].y, rects[i].x + rects[i].width, rects[i].y + rects[i].height});
        }
        if (rects != nullptr) {
            XFree(rects);
        }
        return Sorted(out);
    }
    bool BoundingShaped(Window xid) const {
        Bool bounding = False;
        Bool clip = False;
        int x = 0, y = 0, cx = 0, cy = 0;
        unsigned w = 0, h = 0, cw = 0, ch = 0;
        XShapeQueryExtents(m_session.X(), xid, &bounding, &x, &y, &w, &h, &clip, &cx, &cy, &cw, &ch);
        return bounding != False;
    }
    // The presenter's requests travel on its own connection: wait, bounded, until the server shows them.
    static bool Eventually(const std::function<bool()>& done) {
        const long deadline = test::xvfb::NowMs() + 3000;
        while (!done()) {
            if (test::xvfb::NowMs() > deadline) {
                return false;
            }
            usleep(10000);
        }
        return true;
    }

    test::xvfb::Session m_session;
    std::unique_ptr<platform::display::X11Presenter> m_presenter;
    HWND m_hwnd = nullptr;
};

TEST_F(X11Shape, TheWindowRegionIsTheShapeOnTheServer) {
    Window xid = 0;
    ASSERT_TRUE(Eventually([&] { return (xid = FindXWindow()) != 0; })) << "the window is not on the server";
    EXPECT_FALSE(BoundingShaped(xid));

    // A T: a bar across the top and a stem below it.
    HRGN shape = CreateRectRgn(0, 0, kWidth, 30);
    HRGN stem = CreateRectRgn(40, 30, 80, kHeight);
    CombineRgn(shape, shape, stem, RGN_OR);
    DeleteObject(stem);
    ASSERT_NE(SetWindowRgn(m_hwnd, shape, TRUE), 0); // the window owns the region now
    const std::vector<RECT> tee{RECT{0, 0, kWidth, 30}, RECT{40, 30, 80, kHeight}};
    EXPECT_TRUE(Eventually([&] { return Same(ServerShape(xid), tee); }));
    EXPECT_TRUE(BoundingShaped(xid));

    // A new region replaces the shape: an ellipse keeps its many bands.
    HRGN ellipse = CreateEllipticRgn(0, 0, kWidth, kHeight);
    const std::vector<RECT> expected =
        Sorted(platform::gdi::Region::Ellipse(RECT{0, 0, kWidth, kHeight}).Rects());
    ASSERT_GT(expected.size(), 10u);
    ASSERT_NE(SetWindowRgn(m_hwnd, ellipse, TRUE), 0);
    EXPECT_TRUE(Eventually([&] { return Same(ServerShape(xid), expected); }));

    // No region: the whole rectangle again.
    ASSERT_NE(SetWindowRgn(m_hwnd, nullptr, TRUE), 0);
    EXPECT_TRUE(Eventually([&] { return !BoundingShaped(xid); }));
}

} // namespace
