// Events that the display connection has already read, while it waited for a reply or wrote a large
// image, reach the windows although the connection's descriptor has nothing more to show: a click
// whose press and release arrive together, read ahead by a round trip, ends as both messages.

#include "platform/display/Display.h"
#include "platform/user/Presenter.h"
#include "platform/user/User.h"
#include "tests/platform/display/XvfbSession.h"

#include <gtest/gtest.h>

// Xlib after gtest: its macros (None, Bool) would break gtest's templates.
#include <X11/Xlib.h>

#include <poll.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kX = 50;
constexpr int kY = 40;
constexpr UINT_PTR kDeadline = 1;

std::vector<MSG> clicks;

LRESULT CALLBACK Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) {
        clicks.push_back(MSG{hwnd, message, wParam, lParam, 0, {}});
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void PumpPending() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessage(&msg);
    }
}

// The top-level X window under the pointer, waited for (bounded) while the loop runs.
Window UnderPointer(Display* x) {
    const long deadline = test::xvfb::NowMs() + 3000;
    for (;;) {
        PumpPending();
        Window root = 0;
        Window child = 0;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned mask = 0;
        XQueryPointer(x, DefaultRootWindow(x), &root, &child, &rx, &ry, &wx, &wy, &mask);
        if (child != 0 || test::xvfb::NowMs() > deadline) {
            return child;
        }
        poll(nullptr, 0, 10);
    }
}

void SendButton(Display* x, Window xid, int type) {
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.display = x;
    event.xbutton.window = xid;
    event.xbutton.root = DefaultRootWindow(x);
    event.xbutton.x = 10;
    event.xbutton.y = 12;
    event.xbutton.x_root = kX + 10;
    event.xbutton.y_root = kY + 12;
    event.xbutton.button = Button1;
    event.xbutton.same_screen = True;
    XSendEvent(x, xid, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
}

} // namespace

TEST(X11EventQueue, AClickReadAheadByARoundTripReachesTheWindow) {
    test::xvfb::Session session;
    if (!session.Start()) {
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    Display* x = session.X();
    ASSERT_NE(x, nullptr) << "Xvfb did not start";
    setenv("DISPLAY", session.DisplayName().c_str(), 1);
    unsetenv("PLATFORM_DISPLAY");
    ASSERT_TRUE(platform::display::InstallPresenter());

    WNDCLASS wc{};
    wc.lpfnWndProc = Record;
    wc.lpszClassName = "ZbEventQueueTest";
    RegisterClass(&wc);
    HWND hwnd = CreateWindowEx(0, "ZbEventQueueTest", "queue", WS_POPUP | WS_VISIBLE, kX, kY, 100, 80,
                               nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    XWarpPointer(x, 0, DefaultRootWindow(x), 0, 0, 0, 0, kX + 10, kY + 12);
    const Window xid = UnderPointer(x);
    ASSERT_NE(xid, 0u) << "the window is not on the server";

    // The press and the release are on their way to the program together; the presenter's next
    // round trip reads them into the connection's queue before its answer.
    SendButton(x, xid, ButtonPress);
    SendButton(x, xid, ButtonRelease);
    XSync(x, False);
    std::optional<std::string> text;
    platform::user::CurrentPresenter()->ForeignClipboard(text);

    SetTimer(hwnd, kDeadline, 3000, nullptr);
    MSG msg;
    while ((clicks.empty() || clicks.back().message != WM_LBUTTONUP) && GetMessage(&msg, nullptr, 0, 0) &&
           !(msg.message == WM_TIMER && msg.wParam == kDeadline)) {
        DispatchMessage(&msg);
    }
    KillTimer(hwnd, kDeadline);
    ASSERT_EQ(clicks.size(), 2u) << "the queued click did not arrive";
    EXPECT_EQ(clicks[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(clicks[1].message, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_EQ(clicks[1].lParam, MAKELPARAM(10, 12));

    DestroyWindow(hwnd);
    platform::display::RemovePresenter();
}
