#include "platform/gdi/Gdi.h"
#include "platform/sys/Time.h"
#include "platform/user/Presenter.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <thread>

#include <vector>

namespace {

using test::MessageLog;

constexpr COLORREF kFace = RGB(0xD4, 0xD0, 0xC8);   // COLOR_BTNFACE, COLOR_3DLIGHT
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);  // COLOR_BTNHIGHLIGHT, the client area here
constexpr COLORREF kShadow = RGB(0x80, 0x80, 0x80); // COLOR_BTNSHADOW
constexpr COLORREF kDark = RGB(0x40, 0x40, 0x40);   // COLOR_3DDKSHADOW
constexpr COLORREF kBlack = RGB(0, 0, 0);           // COLOR_WINDOWFRAME, COLOR_BTNTEXT
constexpr COLORREF kActive = RGB(0x0A, 0x24, 0x6A); // COLOR_ACTIVECAPTION
constexpr COLORREF kInactive = RGB(0x80, 0x80, 0x80);
constexpr int kWidth = 200;
constexpr int kHeight = 150;

// Windows at (100, 100), 200 by 150, whose client areas paint themselves white; WM_CLOSE and
// WM_SYSCOMMAND are logged and go no further.
class NonClientPaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageLog::Instance().Clear();
        platform::user::InjectMouse(WM_MOUSEMOVE, POINT{1300, 700});
    }
    void TearDown() override {
        for (HWND hwnd : m_windows) {
            DestroyWindow(hwnd);
        }
        ReleaseCapture();
    }
    HWND Make(DWORD style, DWORD exStyle, LPCSTR text = "") {
        const HWND hwnd =
            test::CreateTestWindow(style | WS_VISIBLE, 100, 100, kWidth, kHeight, nullptr, 0, exStyle, text);
        m_windows.push_back(hwnd);
        MessageLog::Instance().SetHandler(hwnd, [](HWND h, UINT message, WPARAM, LPARAM, LRESULT& result) {
            if (message == WM_CLOSE || message == WM_SYSCOMMAND) {
                result = 0;
                return true;
            }
            return test::PaintWhite(h, message, result);
        });
        InvalidateRect(hwnd, nullptr, TRUE);
        test::PumpPending();
        return hwnd;
    }
    // Whether any pixel of the rectangle (window coordinates) has the colour.
    static bool Shows(HWND hwnd, const RECT& area, COLORREF colour) {
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                if (test::SurfacePixel(hwnd, x, y) == colour) {
                    return true;
                }
            }
        }
        return false;
    }
    static void Mouse(UINT message, int x, int y) {
        platform::user::InjectMouse(message, POINT{100 + x, 100 + y});
        test::PumpPending();
    }
    std::vector<WPARAM> Commands(HWND hwnd) const {
        std::vector<WPARAM> out;
        for (const auto& e : MessageLog::Instance().Entries()) {
            if (e.hwnd == hwnd && e.message == WM_SYSCOMMAND) {
                out.push_back(e.wParam & 0xFFF0);
            }
        }
        return out;
    }
    std::vector<HWND> m_windows;
};

TEST_F(NonClientPaintTest, EachStyleDrawsItsFrameEdges) {
    struct Spot {
        int x, y;
        COLORREF colour;
    };
    struct Case {
        const char* what;
        DWORD style;
        DWORD exStyle;
        std::vector<Spot> spots;
    };
    const int r = kWidth - 1;
    const Case cases[] = {
        {"border", WS_POPUP | WS_BORDER, 0, {{0, 50, kBlack}, {r, 50, kBlack}, {1, 50, kWhite}}},
        {"dialog frame",
         WS_POPUP | WS_DLGFRAME,
         0,
         {{0, 50, kFace},
          {1, 50, kWhite},
          {2, 50, kFace},
          {3, 50, kWhite},
          {r, 50, kDark},
          {r - 1, 50, kShadow},
          {r - 2, 50, kFace},
          {50, kHeight - 1, kDark}}},
        {"modal frame", WS_POPUP, WS_EX_DLGMODALFRAME, {{1, 50, kWhite}, {2, 50, kFace}, {3, 50, kWhite}}},
        {"sizing frame",
         WS_POPUP | WS_THICKFRAME,
         0,
         {{1, 50, kWhite}, {2, 50, kFace}, {3, 50, kFace}, {4, 50, kWhite}, {r - 3, 50, kFace}}},
        {"client edge",
         WS_POPUP,
         WS_EX_CLIENTEDGE,
         {{0, 50, kShadow}, {1, 50, kDark}, {r, 50, kWhite}, {r - 1, 50, kFace}, {2, 50, kWhite}}},
        {"static edge", WS_POPUP, WS_EX_STATICEDGE, {{0, 50, kShadow}, {r, 50, kWhite}, {1, 50, kWhite}}},
        {"caption over a client edge",
         WS_POPUP | WS_CAPTION,
         WS_EX_CLIENTEDGE,
         {{3, 22, kShadow}, {4, 23, kDark}, {6, 24, kWhite}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND hwnd = Make(c.style, c.exStyle);
        for (const Spot& s : c.spots) {
            SCOPED_TRACE(testing::Message() << "at " << s.x << "," << s.y);
            EXPECT_EQ(test::SurfacePixel(hwnd, s.x, s.y), s.colour);
        }
    }
}

TEST_F(NonClientPaintTest, TheCaptionShowsTheActiveStateAndTheText) {
    struct Case {
        const char* what;
        DWORD exStyle;
        bool active;
        int line; // the row under the caption
        COLORREF caption;
    };
    const Case cases[] = {
        {"active", 0, true, 3 + 18, kActive},
        {"inactive", 0, false, 3 + 18, kInactive},
        {"tool window", WS_EX_TOOLWINDOW, true, 3 + 14, kActive},
    };
    const HWND other = Make(WS_POPUP, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND hwnd = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU, c.exStyle, "Caption");
        SetActiveWindow(c.active ? hwnd : other);
        test::PumpPending();
        EXPECT_EQ(test::SurfacePixel(hwnd, 100, 3), c.caption);
        EXPECT_EQ(test::SurfacePixel(hwnd, 100, c.line - 1), c.caption);
        EXPECT_EQ(test::SurfacePixel(hwnd, 100, c.line), kFace);
        EXPECT_EQ(test::SurfacePixel(hwnd, 100, c.line + 1), kWhite); // the client area
        // The text, in the caption text colour of the state, at the left.
        const RECT text{3, 3, 80, c.line};
        EXPECT_TRUE(Shows(hwnd, text, c.active ? kWhite : kFace));
        // The close button at the right: raised, with its black cross.
        const RECT close{kWidth - 3 - 2 - (c.line - 3 - 5), 5, kWidth - 5, c.line - 2};
        EXPECT_EQ(test::SurfacePixel(hwnd, close.left + 1, close.top + 1), kWhite);
        EXPECT_TRUE(Shows(hwnd, close, kBlack));
    }
    // Activation moves: the caption follows at once.
    const HWND hwnd = m_windows.back();
    SetActiveWindow(other);
    EXPECT_EQ(test::SurfacePixel(hwnd, 100, 3), kInactive);
    SetActiveWindow(hwnd);
    EXPECT_EQ(test::SurfacePixel(hwnd, 100, 3), kActive);
    // A new text is drawn at once; no text leaves the strip plain.
    SetWindowText(hwnd, "");
    EXPECT_FALSE(Shows(hwnd, RECT{3, 3, 80, 17}, kWhite));
    SetWindowText(hwnd, "Caption");
    EXPECT_TRUE(Shows(hwnd, RECT{3, 3, 80, 17}, kWhite));
}

TEST_F(NonClientPaintTest, CaptionButtonsHitTestAndSendTheirCommandOnARelease) {
    const HWND hwnd = Make(WS_OVERLAPPEDWINDOW, 0, "Buttons");
    SetActiveWindow(hwnd);
    test::PumpPending();
    // The buttons for a 200-wide window with a sizing frame: 16 by 14, close apart at the right.
    struct Case {
        const char* what;
        int x, y;
        LRESULT hit;
        WPARAM command;
    };
    const Case cases[] = {
        {"close", 187, 12, HTCLOSE, SC_CLOSE},
        {"maximise", 168, 12, HTMAXBUTTON, SC_MAXIMIZE},
        {"minimise", 152, 12, HTMINBUTTON, SC_MINIMIZE},
        {"the caption between", 100, 12, HTCAPTION, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(100 + c.x, 100 + c.y)), c.hit);
        MessageLog::Instance().Clear();
        Mouse(WM_MOUSEMOVE, c.x, c.y);
        Mouse(WM_LBUTTONDOWN, c.x, c.y);
        if (c.command != 0) {
            EXPECT_EQ(GetCapture(), hwnd);
            EXPECT_EQ(test::SurfacePixel(hwnd, c.x - 7, 6), kShadow); // pressed in
        }
        Mouse(WM_LBUTTONUP, c.x, c.y);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(Commands(hwnd), c.command != 0 ? std::vector<WPARAM>{c.command} : std::vector<WPARAM>{});
        if (c.command != 0) {
            EXPECT_EQ(test::SurfacePixel(hwnd, c.x - 7, 7), kWhite); // raised again
        }
    }
    // A press on the close button released away from it does nothing; the button rises when the
    // pointer leaves it.
    MessageLog::Instance().Clear();
    Mouse(WM_LBUTTONDOWN, 187, 12);
    Mouse(WM_MOUSEMOVE, 100, 60);
    EXPECT_EQ(test::SurfacePixel(hwnd, 180, 7), kWhite);
    Mouse(WM_LBUTTONUP, 100, 60);
    EXPECT_TRUE(Commands(hwnd).empty());
    EXPECT_EQ(GetCapture(), nullptr);
    // A quick click whose release came before the window's thread took the press (a thread busy
    // elsewhere) still presses the button: both wait in the queue when the thread gets to them.
    MessageLog::Instance().Clear();
    for (const UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}) {
        platform::user::InjectMouse(message, POINT{100 + 187, 100 + 12});
    }
    test::PumpPending();
    EXPECT_EQ(Commands(hwnd), std::vector<WPARAM>{SC_CLOSE});
    EXPECT_EQ(GetCapture(), nullptr);
    // A release that comes while the thread handles the press: its routing asks this thread where
    // the pointer is, and is answered while the press looks for its release; the press counts.
    MessageLog::Instance().Clear();
    std::thread releasing;
    bool released = false;
    MessageLog::Instance().SetHandler(hwnd, [&](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message == WM_CLOSE || message == WM_SYSCOMMAND) {
            result = 0;
            return true;
        }
        if (message == WM_NCLBUTTONDOWN && !released) {
            released = true;
            releasing = std::thread([] {
                platform::user::InjectMouse(WM_LBUTTONUP, POINT{100 + 187, 100 + 12});
            });
            // Until the release's routing waits on this thread (it was not pumped since).
            const DWORD start = GetTickCount();
            while (!platform::user::LeftReleaseInFlight() && GetTickCount() - start < 5000) {
                Sleep(1);
            }
        }
        return false;
    });
    Mouse(WM_MOUSEMOVE, 187, 12);
    Mouse(WM_LBUTTONDOWN, 187, 12);
    ASSERT_TRUE(releasing.joinable());
    EXPECT_TRUE(test::PumpUntil([&] { return !Commands(hwnd).empty(); }, 5000));
    releasing.join();
    test::PumpPending();
    EXPECT_EQ(Commands(hwnd), std::vector<WPARAM>{SC_CLOSE});
    EXPECT_EQ(GetCapture(), nullptr);
    // A maximised window's maximise button restores it.
    ShowWindow(hwnd, SW_MAXIMIZE);
    test::PumpPending();
    RECT zoomed{};
    GetWindowRect(hwnd, &zoomed);
    const POINT restore{zoomed.right - (kWidth - 168), zoomed.top + 12};
    EXPECT_EQ(SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(restore.x, restore.y)), HTMAXBUTTON);
    MessageLog::Instance().Clear();
    for (const UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}) {
        platform::user::InjectMouse(message, restore);
        test::PumpPending();
    }
    EXPECT_EQ(Commands(hwnd), std::vector<WPARAM>{SC_RESTORE});
    ShowWindow(hwnd, SW_RESTORE);
    test::PumpPending();
    // Only the boxes the styles ask for answer: without WS_MINIMIZEBOX the minimise button is caption.
    SetWindowLong(hwnd, GWL_STYLE, GetWindowLong(hwnd, GWL_STYLE) & ~WS_MINIMIZEBOX);
    EXPECT_EQ(SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(100 + 152, 100 + 12)), HTCAPTION);
}

} // namespace
