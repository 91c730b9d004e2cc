#include "platform/gdi/Gdi.h"
#include "platform/user/Presenter.h"
#include "platform/user/WindowSurfaceStore.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace {

using test::MessageLog;

constexpr COLORREF kFace = RGB(0xD4, 0xD0, 0xC8);  // COLOR_BTNFACE: arrows and thumb
constexpr COLORREF kTrack = RGB(0xC8, 0xC8, 0xC8); // COLOR_SCROLLBAR
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kBar = 17; // SM_CXVSCROLL, SM_CYHSCROLL

// A frameless window at (100, 100), 200 by 150, whose client area paints itself white.
class WindowScrollBarsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageLog::Instance().Clear();
        platform::user::InjectMouse(WM_MOUSEMOVE, POINT{1300, 700});
        m_hwnd = test::CreateTestWindow(WS_POPUP | WS_VISIBLE, 100, 100, 200, 150);
        MessageLog::Instance().SetHandler(m_hwnd,
                                          [](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT& result) {
                                              return test::PaintWhite(hwnd, message, result);
                                          });
    }
    void TearDown() override {
        DestroyWindow(m_hwnd);
        ReleaseCapture();
    }
    void SetBar(int bar, int max, UINT page, int pos, UINT extra = 0) {
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS | extra, 0, max, page, pos, 0};
        SetScrollInfo(m_hwnd, bar, &info, TRUE);
    }
    SIZE Client() const {
        RECT client{};
        GetClientRect(m_hwnd, &client);
        return SIZE{client.right, client.bottom};
    }
    // A pixel of the window's surface, in window coordinates.
    COLORREF Pixel(int x, int y) const { return test::SurfacePixel(m_hwnd, x, y); }
    // The scroll requests the window got: (message, code, position).
    std::vector<std::tuple<UINT, int, int>> Requests() const {
        std::vector<std::tuple<UINT, int, int>> out;
        for (const auto& e : MessageLog::Instance().Entries()) {
            if (e.hwnd == m_hwnd && (e.message == WM_VSCROLL || e.message == WM_HSCROLL)) {
                out.emplace_back(e.message, LOWORD(e.wParam), static_cast<short>(HIWORD(e.wParam)));
            }
        }
        return out;
    }
    // Mouse messages that reached the window procedure's client side.
    std::vector<UINT> ClientMouse() const {
        return MessageLog::Instance().Messages(
            m_hwnd, {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK});
    }
    static void Mouse(UINT message, int x, int y) {
        platform::user::InjectMouse(message, POINT{100 + x, 100 + y});
        test::PumpPending();
    }
    HWND m_hwnd = nullptr;
};

TEST_F(WindowScrollBarsTest, BarsShowWhileTheRangeExceedsThePageAndTakeTheirRoomFromTheClient) {
    test::PumpPending();
    EXPECT_EQ(Client().cx, 200);
    // Setting a range larger than the page shows the bar; the window hears of its smaller client area.
    MessageLog::Instance().Clear();
    SetBar(SB_VERT, 99, 10, 0);
    EXPECT_NE(GetWindowLong(m_hwnd, GWL_STYLE) & WS_VSCROLL, 0);
    EXPECT_EQ(Client().cx, 200 - kBar);
    EXPECT_EQ(Client().cy, 150);
    bool toldSize = false;
    for (const auto& e : MessageLog::Instance().Entries()) {
        toldSize |= e.hwnd == m_hwnd && e.message == WM_SIZE && LOWORD(e.lParam) == 200 - kBar;
    }
    EXPECT_TRUE(toldSize);
    SetBar(SB_HORZ, 399, 183, 0);
    EXPECT_EQ(Client().cx, 200 - kBar);
    EXPECT_EQ(Client().cy, 150 - kBar);

    struct Case {
        const char* what;
        int max;
        UINT page;
        UINT extra;
        bool shown;
    };
    const Case cases[] = {
        {"page holds the whole range", 9, 10, 0, false},
        {"one line more than the page", 10, 10, 0, true},
        {"no page, a range", 5, 0, 0, true},
        {"no page, no range", 0, 0, 0, false},
        {"not needed but kept disabled", 9, 10, SIF_DISABLENOSCROLL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetBar(SB_VERT, c.max, c.page, 0, c.extra);
        EXPECT_EQ((GetWindowLong(m_hwnd, GWL_STYLE) & WS_VSCROLL) != 0, c.shown);
        EXPECT_EQ(Client().cx, c.shown ? 200 - kBar : 200);
    }
    // Only a range or page decides: a position alone leaves the bar as it is.
    SCROLLINFO pos{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 3, 0};
    SetScrollInfo(m_hwnd, SB_VERT, &pos, TRUE);
    EXPECT_NE(GetWindowLong(m_hwnd, GWL_STYLE) & WS_VSCROLL, 0);
    EXPECT_TRUE(ShowScrollBar(m_hwnd, SB_BOTH, FALSE));
    EXPECT_EQ(Client().cx, 200);
    EXPECT_EQ(Client().cy, 150);
}

TEST_F(WindowScrollBarsTest, BarsAreDrawnInTheFrameFromTheScrollState) {
    SetBar(SB_VERT, 99, 10, 0);
    SetBar(SB_HORZ, 399, 183, 0);
    test::PumpPending();
    const int x = 200 - kBar / 2; // the middle of the vertical bar
    // The client area is the window's own; the bar lies right of it, the corner box below it.
    EXPECT_EQ(Pixel(200 - kBar - 1, 60), kWhite);
    EXPECT_EQ(Pixel(x, 3), kFace);                           // top arrow's face
    EXPECT_EQ(Pixel(x, kBar / 2), RGB(0, 0, 0));             // its arrow mark
    EXPECT_EQ(Pixel(x, kBar + 5), kFace);                    // the thumb at the top
    EXPECT_EQ(Pixel(x, 100), kTrack);                        // the track below it
    EXPECT_EQ(Pixel(200 - kBar / 2, 150 - kBar / 2), kFace); // the corner
    EXPECT_EQ(Pixel(100, 150 - kBar / 2), kTrack);           // the horizontal track

    // Moving the position redraws the bar: the thumb is at the end now.
    SetScrollPos(m_hwnd, SB_VERT, 90, TRUE);
    test::PumpPending();
    EXPECT_EQ(Pixel(x, kBar + 5), kTrack);
    EXPECT_EQ(Pixel(x, 150 - 2 * kBar - 3), kFace);

    // A change made without redrawing shows at the window's next paint.
    SetScrollPos(m_hwnd, SB_VERT, 0, FALSE);
    EXPECT_EQ(Pixel(x, kBar + 5), kTrack);
    InvalidateRect(m_hwnd, nullptr, TRUE);
    test::PumpPending();
    EXPECT_EQ(Pixel(x, kBar + 5), kFace);
}

// A window given its bar while hidden (as a pop-up sets its range before it first shows) draws the
// bar when it shows.
TEST_F(WindowScrollBarsTest, ABarSetWhileHiddenIsDrawnWhenTheWindowShows) {
    ShowWindow(m_hwnd, SW_HIDE);
    test::PumpPending();
    SetBar(SB_VERT, 99, 10, 0);
    test::PumpPending();
    ShowWindow(m_hwnd, SW_SHOWNOACTIVATE);
    test::PumpPending();
    const int x = 200 - kBar / 2;
    EXPECT_EQ(Pixel(x, 3), kFace);
    EXPECT_EQ(Pixel(x, 100), kTrack);
}

TEST_F(WindowScrollBarsTest, PressesOnArrowsAndPagesSendTheirRequests) {
    SetBar(SB_VERT, 99, 10, 45);
    SetBar(SB_HORZ, 399, 183, 100);
    test::PumpPending();
    const int vx = 200 - kBar / 2;
    const int hy = 150 - kBar / 2;
    struct Case {
        const char* what;
        int x, y;
        UINT message;
        int code;
    };
    const Case cases[] = {
        {"up arrow", vx, 5, WM_VSCROLL, SB_LINEUP},
        {"down arrow", vx, 150 - kBar - 5, WM_VSCROLL, SB_LINEDOWN},
        {"above the thumb", vx, kBar + 5, WM_VSCROLL, SB_PAGEUP},
        {"below the thumb", vx, 150 - 2 * kBar - 3, WM_VSCROLL, SB_PAGEDOWN},
        {"left arrow", 5, hy, WM_HSCROLL, SB_LINELEFT},
        {"right arrow", 200 - 2 * kBar + 3, hy, WM_HSCROLL, SB_LINERIGHT},
        {"left of the thumb", kBar + 3, hy, WM_HSCROLL, SB_PAGELEFT},
        {"right of the thumb", 200 - 2 * kBar - 3, hy, WM_HSCROLL, SB_PAGERIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageLog::Instance().Clear();
        Mouse(WM_MOUSEMOVE, c.x, c.y);
        Mouse(WM_LBUTTONDOWN, c.x, c.y);
        EXPECT_EQ(GetCapture(), m_hwnd);
        Mouse(WM_LBUTTONUP, c.x, c.y);
        EXPECT_EQ(GetCapture(), nullptr);
        using R = std::tuple<UINT, int, int>;
        EXPECT_EQ(Requests(), (std::vector<R>{R{c.message, c.code, 0}, R{c.message, SB_ENDSCROLL, 0}}));
        EXPECT_TRUE(ClientMouse().empty());
    }
    // The corner and the client area send nothing.
    MessageLog::Instance().Clear();
    Mouse(WM_LBUTTONDOWN, 200 - 3, 150 - 3);
    Mouse(WM_LBUTTONUP, 200 - 3, 150 - 3);
    Mouse(WM_LBUTTONDOWN, 50, 50);
    Mouse(WM_LBUTTONUP, 50, 50);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(WindowScrollBarsTest, DraggingTheThumbTracksAndEndsWhereItIsLetGo) {
    SetBar(SB_VERT, 99, 10, 0); // no horizontal bar: the vertical one is 150 long
    test::PumpPending();
    const int x = 200 - kBar / 2;
    MessageLog::Instance().Clear();
    Mouse(WM_MOUSEMOVE, x, kBar + 2);
    Mouse(WM_LBUTTONDOWN, x, kBar + 2);
    Mouse(WM_MOUSEMOVE, x, kBar + 2 + 21);
    Mouse(WM_MOUSEMOVE, x, kBar + 2 + 42);
    // Outside the bar the drag goes on.
    Mouse(WM_MOUSEMOVE, x - 100, kBar + 2 + 42);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(m_hwnd, SB_VERT, &info));
    Mouse(WM_LBUTTONUP, x - 100, kBar + 2 + 42);
    // The track is 150 - 2 arrows - an 11 pixel thumb = 105 pixels for positions 0 .. 90: 21 pixels
    // are position 18, 42 pixels 36. The window moves the position itself, as it would on Windows.
    using R = std::tuple<UINT, int, int>;
    EXPECT_EQ(Requests(),
              (std::vector<R>{R{WM_VSCROLL, SB_THUMBTRACK, 18}, R{WM_VSCROLL, SB_THUMBTRACK, 36},
                              R{WM_VSCROLL, SB_THUMBPOSITION, 36}, R{WM_VSCROLL, SB_ENDSCROLL, 0}}));
    EXPECT_EQ(info.nTrackPos, 36);
    EXPECT_EQ(GetScrollPos(m_hwnd, SB_VERT), 0);
    EXPECT_TRUE(ClientMouse().empty());
    EXPECT_EQ(GetCapture(), nullptr);

    // Afterwards the client gets the mouse again.
    Mouse(WM_LBUTTONDOWN, 50, 50);
    Mouse(WM_LBUTTONUP, 50, 50);
    EXPECT_EQ(ClientMouse(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(WindowScrollBarsTest, AHeldArrowRepeatsUntilReleasedAndAHeldPageUntilTheThumbReachesThePointer) {
    SetBar(SB_VERT, 99, 10, 0); // no horizontal bar: the vertical one is 150 long
    // The window moves its position a page at a time, as a window showing a document would.
    MessageLog::Instance().SetHandler(m_hwnd,
                                      [](HWND hwnd, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
                                          if (message != WM_VSCROLL || LOWORD(wParam) != SB_PAGEDOWN) {
                                              return false;
                                          }
                                          SetScrollPos(hwnd, SB_VERT, GetScrollPos(hwnd, SB_VERT) + 10, TRUE);
                                          result = 0;
                                          return true;
                                      });
    test::PumpPending();
    const int x = 200 - kBar / 2;
    using R = std::tuple<UINT, int, int>;
    const auto count = [&](int code) {
        const auto requests = Requests();
        return std::count(requests.begin(), requests.end(), R{WM_VSCROLL, code, 0});
    };
    const auto pumpFor = [](int ms) { test::PumpUntil([] { return false; }, ms); };

    MessageLog::Instance().Clear();
    Mouse(WM_MOUSEMOVE, x, 150 - 5);
    Mouse(WM_LBUTTONDOWN, x, 150 - 5);
    EXPECT_EQ(count(SB_LINEDOWN), 1) << "the press itself, then a delay";
    EXPECT_TRUE(test::PumpUntil([&] { return count(SB_LINEDOWN) >= 3; }, 3000));
    Mouse(WM_LBUTTONUP, x, 150 - 5);
    const auto held = Requests();
    ASSERT_GE(held.size(), 4u);
    EXPECT_EQ(held.back(), (R{WM_VSCROLL, SB_ENDSCROLL, 0}));
    EXPECT_EQ(count(SB_LINEDOWN), static_cast<long>(held.size() - 1));
    pumpFor(150);
    EXPECT_EQ(Requests(), held) << "nothing repeats after the release";

    // Another window taking the mouse ends the press too.
    MessageLog::Instance().Clear();
    Mouse(WM_LBUTTONDOWN, x, 150 - 5);
    EXPECT_TRUE(test::PumpUntil([&] { return count(SB_LINEDOWN) >= 2; }, 3000));
    ReleaseCapture();
    const auto taken = Requests();
    pumpFor(150);
    EXPECT_EQ(Requests(), taken);
    Mouse(WM_LBUTTONUP, x, 150 - 5);

    // Pressed at 100 below the thumb: positions 0, 10 ... move the 11-pixel thumb 105 * pos / 90
    // pixels down the track after the 17-pixel arrow; at 70 it covers 98 .. 108 and stops there.
    MessageLog::Instance().Clear();
    Mouse(WM_MOUSEMOVE, x, 100);
    Mouse(WM_LBUTTONDOWN, x, 100);
    EXPECT_TRUE(test::PumpUntil([&] { return GetScrollPos(m_hwnd, SB_VERT) >= 70; }, 3000));
    pumpFor(150);
    EXPECT_EQ(GetScrollPos(m_hwnd, SB_VERT), 70);
    EXPECT_EQ(count(SB_PAGEDOWN), 7);
    EXPECT_EQ(GetCapture(), m_hwnd) << "still held";
    Mouse(WM_LBUTTONUP, x, 100);
    EXPECT_EQ(Requests().back(), (R{WM_VSCROLL, SB_ENDSCROLL, 0}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowScrollBarsTest, ABarThatCannotMoveTakesNoPressesAndShowsNoThumb) {
    SetBar(SB_VERT, 9, 10, 0, SIF_DISABLENOSCROLL); // shown, nothing to scroll
    test::PumpPending();
    MessageLog::Instance().Clear();
    Mouse(WM_LBUTTONDOWN, 200 - kBar / 2, 5);
    Mouse(WM_LBUTTONUP, 200 - kBar / 2, 5);
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(Pixel(200 - kBar / 2, 60), kTrack); // no thumb on a bar that cannot move
}

} // namespace
