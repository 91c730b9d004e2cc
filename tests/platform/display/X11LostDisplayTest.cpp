// The X server goes away under a program with windows that hold input contexts: the loop ends with
// WM_QUIT (exit code 1) instead of the process ending inside Xlib, and the windows and the
// presenter then go without touching the dead connection.

#include "platform/display/Display.h"
#include "platform/user/User.h"
#include "tests/platform/display/XvfbSession.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr UINT_PTR kDeadline = 1;

} // namespace

TEST(X11LostDisplay, AServerThatGoesAwayEndsTheLoopAndTheWindowsCleanly) {
    test::xvfb::Session session;
    if (!session.Start()) {
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    ASSERT_NE(session.X(), nullptr) << "Xvfb did not start";
    setenv("DISPLAY", session.DisplayName().c_str(), 1);
    unsetenv("PLATFORM_DISPLAY");
    ASSERT_TRUE(platform::display::InstallPresenter());

    // A captioned window and a pop-up, both with input contexts; the first has the focus.
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ZbLostDisplayTest";
    RegisterClass(&wc);
    HWND windows[2] = {
        CreateWindowEx(0, wc.lpszClassName, "lost", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 200, 120,
                       nullptr, nullptr, nullptr, nullptr),
        CreateWindowEx(0, wc.lpszClassName, "tip", WS_POPUP | WS_VISIBLE, 300, 40, 80, 30, nullptr, nullptr,
                       nullptr, nullptr),
    };
    for (HWND hwnd : windows) {
        ASSERT_NE(hwnd, nullptr);
    }
    SetFocus(windows[0]);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessage(&msg);
    }

    session.KillServer();
    // Painting goes on meanwhile, as a program's would.
    InvalidateRect(windows[0], nullptr, TRUE);
    SetTimer(windows[0], kDeadline, 10000, nullptr);
    bool quit = false;
    while (true) {
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            quit = true;
            break;
        }
        if (msg.message == WM_TIMER && msg.wParam == kDeadline) {
            break;
        }
        DispatchMessage(&msg);
    }
    ASSERT_TRUE(quit) << "the loop did not end when the display went away";
    EXPECT_EQ(msg.wParam, 1u);

    KillTimer(windows[0], kDeadline);
    for (HWND hwnd : windows) {
        EXPECT_TRUE(DestroyWindow(hwnd));
    }
    platform::display::RemovePresenter();
}
