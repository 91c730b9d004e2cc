/*
 * Exercises the window model through Win32-style calls: geometry, the window tree, z-order,
 * painting, input routing, capture, hot keys, regions and changes from other threads. Test windows
 * record their messages in the shared MessageLog, and a handler set for a window can answer a
 * message in place of the default. Input enters through InjectMouse and InjectKey and reaches the
 * windows when messages are pumped, so a typical test clears the log, acts, pumps and compares.
 * The fixture destroys leftover windows made with Top; the thread and surface tests have no
 * fixture and destroy their own.
 */
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiRegions.h"
#include "platform/sys/Clock.h"
#include "platform/user/Presenter.h"
#include "platform/user/WindowSurfaceStore.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <atomic>
#include <thread>

namespace {

using test::MessageLog;

// Starts a test with an empty log and the pointer off its windows, and afterwards removes what the
// test left behind.
class WindowModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageLog::Instance().Clear();
        // The pointer and buttons start away from every window.
        platform::user::InjectMouse(WM_MOUSEMOVE, POINT{1300, 700});
    }
    void TearDown() override {
        for (HWND h : m_created) {
            // Some tests destroy or close their windows themselves, so a recorded handle may name
            // nothing by now.
            if (IsWindow(h)) {
                DestroyWindow(h);
            }
        }
        // Capture outlives a single test; one left in place would redirect the mouse messages of
        // the next.
        ReleaseCapture();
    }
    // Creates a window without parent or owner and records it for TearDown. The position and size
    // describe the outer rectangle in screen coordinates, frame included.
    HWND Top(int x, int y, int w, int h, DWORD style = WS_POPUP | WS_VISIBLE, DWORD exStyle = 0) {
        HWND hwnd = test::CreateTestWindow(style, x, y, w, h, nullptr, 0, exStyle);
        m_created.push_back(hwnd);
        return hwnd;
    }
    // The position is in the parent's client area. The handle is not recorded, because a child is
    // destroyed together with its parent.
    static HWND Child(HWND parent, int id, int x, int y, int w, int h, DWORD style = WS_CHILD | WS_VISIBLE) {
        return test::CreateTestWindow(style, x, y, w, h, parent, static_cast<UINT_PTR>(id));
    }
    // The mouse messages (client ones and WM_NC...) each window got, with their lParam points.
    static std::vector<std::tuple<HWND, UINT, POINT>> MouseLog() {
        std::vector<std::tuple<HWND, UINT, POINT>> out;
        for (const auto& e : MessageLog::Instance().Entries()) {
            // WM_MOUSELEAVE and the WM_NC messages have numbers outside the WM_MOUSEFIRST to
            // WM_MOUSELAST range, so they are tested separately.
            if ((e.message >= WM_MOUSEFIRST && e.message <= WM_MOUSELAST) || e.message == WM_MOUSELEAVE ||
                (e.message >= WM_NCMOUSEMOVE && e.message <= WM_NCLBUTTONDBLCLK)) {
                // The macros read the two halves of lParam as signed numbers, so a point left of
                // or above a capturing window comes out negative. The point stays in the
                // coordinates of its message: client for WM_MOUSEMOVE, screen for WM_NCMOUSEMOVE.
                out.emplace_back(e.hwnd, e.message, POINT{GET_X_LPARAM(e.lParam), GET_Y_LPARAM(e.lParam)});
            }
        }
        return out;
    }
    // Moves, presses, releases and then pumps. The release message is the press message plus one,
    // as in the WM_LBUTTONDOWN and WM_LBUTTONUP pair. Because of the leading move, tests find the
    // press at index 1 of MouseLog, not 0.
    static void Click(POINT pt, UINT down = WM_LBUTTONDOWN) {
        platform::user::InjectMouse(WM_MOUSEMOVE, pt);
        platform::user::InjectMouse(down, pt);
        platform::user::InjectMouse(down + 1, pt);
        test::PumpPending();
    }
    std::vector<HWND> m_created;
};

TEST_F(WindowModelTest, GeometryFrameAndCoordinateMapping) {
    HWND top = Top(100, 50, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    RECT window{};
    RECT client{};
    ASSERT_TRUE(GetWindowRect(top, &window));
    ASSERT_TRUE(GetClientRect(top, &client));
    EXPECT_EQ(window.left, 100);
    EXPECT_EQ(window.right, 400);
    // A thick frame of 4 and a caption of 19 lie outside the client area.
    EXPECT_EQ(client.right, 300 - 8);
    // 200 minus 4 of frame above and below and 19 of caption leaves 173.
    EXPECT_EQ(client.bottom, 200 - 8 - 19);
    // The reverse calculation adds the same amounts back: 292 + 8 = 300 across and 173 + 8 + 19 =
    // 200 down.
    RECT adjusted = client;
    AdjustWindowRectEx(&adjusted, WS_OVERLAPPEDWINDOW, FALSE, 0);
    EXPECT_EQ(adjusted.right - adjusted.left, 300);
    EXPECT_EQ(adjusted.bottom - adjusted.top, 200);

    HWND child = Child(top, 5, 10, 20, 50, 40);
    POINT pt{0, 0};
    ClientToScreen(child, &pt);
    // From the window's corner the client area starts 4 to the right and 4 + 19 down, and the
    // child lies at (10, 20) in it, which makes (114, 93) on the screen.
    EXPECT_EQ(pt.x, 100 + 4 + 10);
    EXPECT_EQ(pt.y, 50 + 4 + 19 + 20);
    ScreenToClient(child, &pt);
    EXPECT_EQ(pt.x, 0);
    POINT pts[1] = {{1, 2}};
    MapWindowPoints(child, top, pts, 1);
    // Both sides are client coordinates, so just the child's place counts: (1, 2) + (10, 20) =
    // (11, 22).
    EXPECT_EQ(pts[0].x, 11);
    EXPECT_EQ(pts[0].y, 22);
    // The point is (15, 25) in the client area of top, inside the child, which covers 10 to 60
    // across and 20 to 60 down. The next point, at (100, 100), is outside it.
    EXPECT_EQ(WindowFromPoint(POINT{100 + 4 + 15, 50 + 23 + 25}), child);
    EXPECT_EQ(WindowFromPoint(POINT{100 + 4 + 100, 50 + 23 + 100}), top);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{15, 25}), child);
    // These three values apply while no presenter describes a screen.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1366);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    EXPECT_EQ(platform::user::ScreenDpi(), 96);

    // A move sends WM_WINDOWPOSCHANGED and, through DefWindowProc, WM_MOVE and WM_SIZE.
    MessageLog::Instance().Clear();
    // Changes the place from (10, 20) to (30, 30) and the width from 50 to 60, so that a move and
    // a size message are both due.
    MoveWindow(child, 30, 30, 60, 40, TRUE);
    EXPECT_EQ(
        MessageLog::Instance().Messages(child, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
        (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
    MessageLog::Instance().Clear();
    // The zeros are ignored because of SWP_NOMOVE, and 60 by 40 is the size the child has already.
    SetWindowPos(child, nullptr, 0, 0, 60, 40, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(MessageLog::Instance().Messages(child, {WM_MOVE, WM_SIZE}).empty()); // nothing changed
}

// The one look a control's notification takes at its window answers as the two queries do.
TEST_F(WindowModelTest, ParentAndIdAnswerAsGetParentAndGetDlgCtrlID) {
    HWND top = Top(0, 0, 200, 200);
    HWND other = Top(300, 0, 200, 200);
    HWND child = Child(top, 7, 0, 0, 10, 10);
    HWND moved = Child(top, 8, 0, 0, 10, 10);
    // The new parent does not affect the id: moved keeps 8 below.
    SetParent(moved, other);
    HWND renumbered = Child(top, 10, 0, 0, 10, 10);
    SetWindowLongPtr(renumbered, GWLP_ID, 11);
    // Without WS_CHILD the parent argument names an owner. The 9 is passed to show that it is not
    // reported as a control id.
    HWND owned = test::CreateTestWindow(WS_POPUP, 0, 0, 10, 10, top, 9);
    // Has the same owner as the pop-up, but for an overlapped window GetParent does not report the
    // owner.
    HWND ownedOverlapped = test::CreateTestWindow(WS_OVERLAPPED, 0, 0, 10, 10, top, 0);
    const struct {
        HWND hwnd;
        HWND parent;
        int id;
    } cases[] = {
        {top, nullptr, 0},
        {child, top, 7},
        {moved, other, 8},
        {renumbered, top, 11},
        {owned, top, 0}, // a pop-up's owner, and no control id
        {ownedOverlapped, nullptr, 0},
        {reinterpret_cast<HWND>(0x7ffffff0), nullptr, 0},
    };
    for (const auto& c : cases) {
        // Starts at a value that no case expects, so an id of 0 proves that ParentAndId wrote it,
        // even for the handle that names no window.
        int id = -1;
        EXPECT_EQ(platform::user::ParentAndId(c.hwnd, &id), c.parent);
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(GetParent(c.hwnd), c.parent);
        EXPECT_EQ(GetDlgCtrlID(c.hwnd), c.id);
    }
    // These two were not made with Top, so TearDown has no record of them.
    DestroyWindow(owned);
    DestroyWindow(ownedOverlapped);
}

TEST_F(WindowModelTest, TreeQueriesReparentingAndText) {
    HWND a = Top(0, 0, 200, 200);
    HWND b = Top(300, 0, 200, 200);
    HWND c1 = Child(a, 1, 0, 0, 10, 10);
    HWND c2 = Child(a, 2, 20, 0, 10, 10);
    HWND grand = Child(c1, 3, 0, 0, 5, 5);
    EXPECT_EQ(GetWindow(a, GW_CHILD), c1); // the first created is on top
    EXPECT_EQ(GetWindow(c1, GW_HWNDNEXT), c2);
    EXPECT_EQ(GetWindow(c2, GW_HWNDPREV), c1);
    EXPECT_EQ(GetDlgItem(a, 2), c2);
    EXPECT_EQ(GetDlgItem(a, 3), nullptr); // only direct children
    EXPECT_EQ(GetDlgCtrlID(grand), 3);
    EXPECT_EQ(GetParent(grand), c1);
    EXPECT_EQ(GetAncestor(grand, GA_ROOT), a);
    std::vector<HWND> seen;
    EnumChildWindows(
        a,
        [](HWND h, LPARAM p) {
            // The LPARAM carries the address of seen, as a captureless callback has no other
            // access to it. Returning TRUE keeps the enumeration going.
            reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&seen));
    // The walk goes down before it goes on: grand follows its parent c1 directly and precedes the
    // sibling c2.
    EXPECT_EQ(seen, (std::vector<HWND>{c1, grand, c2}));

    // SetParent returns the parent the window had before, not the new one.
    EXPECT_EQ(SetParent(c1, b), a);
    EXPECT_EQ(GetParent(c1), b);
    // grand was not reparented itself; its root changes because its parent c1 now belongs to b.
    EXPECT_EQ(GetAncestor(grand, GA_ROOT), b);
    EXPECT_EQ(GetDlgItem(a, 1), nullptr);
    EXPECT_EQ(GetDlgItem(b, 1), c1);
    POINT pt{0, 0};
    ClientToScreen(c1, &pt);
    EXPECT_EQ(pt.x, 300); // the same place in the new parent's client area
    EXPECT_TRUE(IsWindowVisible(grand));

    // GBK text through WM_SETTEXT and WM_GETTEXT, cut at a character boundary.
    SetWindowText(b, "游戏大厅");
    char text[64] = {};
    // Four characters of two bytes each, with the terminator not counted.
    EXPECT_EQ(GetWindowText(b, text, sizeof text), 8);
    EXPECT_STREQ(text, "游戏大厅");
    char small[4] = {};
    // Four bytes leave three for text after the terminator. One character takes two of them, and
    // the third stays unused, as half a character must not be copied.
    EXPECT_EQ(GetWindowText(b, small, sizeof small), 2);
    EXPECT_STREQ(small, "游");
    EXPECT_EQ(GetWindowTextLength(b), 8);
    EXPECT_EQ(FindWindow(test::TestWindowClass(), "游戏大厅"), b);
    EXPECT_EQ(FindWindow("NoSuchClass", nullptr), nullptr);
}

TEST_F(WindowModelTest, ShowHideZOrderAndTopmost) {
    HWND a = Top(0, 0, 100, 100, WS_POPUP);
    EXPECT_FALSE(IsWindowVisible(a));
    // The result tells whether the window was visible before, so FALSE is no failure here.
    EXPECT_FALSE(ShowWindow(a, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(a));
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(MessageLog::Instance().Messages(a, {WM_SHOWWINDOW}).size(), 1u);
    HWND b = Top(50, 50, 100, 100);
    EXPECT_EQ(WindowFromPoint(POINT{60, 60}), b); // the newer window is in front
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(WindowFromPoint(POINT{60, 60}), a);
    HWND t = Top(55, 55, 10, 10, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
    // HWND_TOP puts b in front of the ordinary windows, but these remain behind the top-most ones,
    // so t still covers the point (58, 58).
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(WindowFromPoint(POINT{58, 58}), t); // top-most stays above
    // Ends the top-most state and clears the extended style with it. The same HWND_TOP call that
    // left b behind t before now puts b in front.
    SetWindowPos(t, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(WindowFromPoint(POINT{58, 58}), b);
    EXPECT_EQ(GetWindowLong(t, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

    HWND child = Child(a, 1, 0, 0, 10, 10);
    ShowWindow(a, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(child)); // a hidden parent hides its children
    // The child keeps its own WS_VISIBLE bit while its parent is hidden, so it would show again
    // with the parent. IsWindowVisible looks at the ancestors as well, the style does not.
    EXPECT_NE(GetWindowLong(child, GWL_STYLE) & WS_VISIBLE, 0);
    EXPECT_NE(GetActiveWindow(), a);

    // Deferred positions apply together.
    HDWP dwp = BeginDeferWindowPos(2);
    // DeferWindowPos may return a different handle, so the result has to replace dwp before the
    // next call.
    dwp = DeferWindowPos(dwp, a, nullptr, 5, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dwp = DeferWindowPos(dwp, b, nullptr, 0, 0, 70, 80, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(EndDeferWindowPos(dwp));
    RECT r{};
    GetWindowRect(a, &r);
    EXPECT_EQ(r.left, 5);
    GetWindowRect(b, &r);
    // b was 100 wide; SWP_NOMOVE makes the zeros for its position irrelevant.
    EXPECT_EQ(r.right - r.left, 70);
}

TEST_F(WindowModelTest, MaximiseMinimiseRestoreAndMinimumTrackSize) {
    HWND top = Top(100, 100, 400, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // Writes a minimum size into the caller's structure and returns false, which leaves the
    // message to the default handling.
    MessageLog::Instance().SetHandler(top, [](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT&) {
        if (message == WM_GETMINMAXINFO) {
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{250, 180};
        }
        return false;
    });
    // Asks for 100 by 50, below the minimum of 250 by 180, so the size is raised to that minimum.
    MoveWindow(top, 100, 100, 100, 50, TRUE);
    RECT r{};
    GetWindowRect(top, &r);
    EXPECT_EQ(r.right - r.left, 250);
    EXPECT_EQ(r.bottom - r.top, 180);

    MessageLog::Instance().Clear();
    ShowWindow(top, SW_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(top));
    // Maximised, the whole window lies on the work area, its frame and caption buttons too.
    RECT area{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    RECT zoomed{};
    GetWindowRect(top, &zoomed);
    EXPECT_TRUE(EqualRect(&zoomed, &area));
    RECT client{};
    GetClientRect(top, &client);
    EXPECT_LE(client.right, 1366);
    bool sawMaximized = false;
    for (const auto& e : MessageLog::Instance().Entries()) {
        // More than one WM_SIZE may be logged, so it is enough that one of them carries
        // SIZE_MAXIMIZED.
        sawMaximized |= e.hwnd == top && e.message == WM_SIZE && e.wParam == SIZE_MAXIMIZED;
    }
    EXPECT_TRUE(sawMaximized);
    ShowWindow(top, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(top));
    EXPECT_FALSE(IsZoomed(top));
    ShowWindow(top, SW_RESTORE);
    EXPECT_FALSE(IsIconic(top));
    GetWindowRect(top, &r);
    // One restore leads from minimised to the normal place, although the window was maximised
    // before that. The width is the 250 that the minimum forced, not the 400 it was created with.
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.right - r.left, 250);
    // A normal place larger than the work area, or past its edges, is restored onto it.
    MoveWindow(top, -4, -3, area.right - area.left + 2, area.bottom - area.top + 3, TRUE);
    ShowWindow(top, SW_MAXIMIZE);
    ShowWindow(top, SW_RESTORE);
    GetWindowRect(top, &r);
    RECT inside{};
    // The intersection equals r when r lies wholly within the work area, so containment is tested
    // without fixing the exact place.
    IntersectRect(&inside, &r, &area);
    EXPECT_TRUE(EqualRect(&inside, &r)) << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
}

TEST_F(WindowModelTest, InvalidationPaintsParentsFirstAndOnlyWhatIsInvalid) {
    HWND top = Top(0, 0, 200, 200);
    HWND child = Child(top, 1, 10, 10, 50, 50);
    // New visible windows still need their first painting. Without this pump their WM_PAINT
    // messages would mix with those caused below.
    test::PumpPending();
    MSG msg{};
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)); // everything painted once
    MessageLog::Instance().Clear();

    // Reaches to (20, 20) while the child starts at (10, 10), so they share a 10 by 10 corner and
    // both windows need painting.
    RECT r{0, 0, 20, 20};
    InvalidateRect(top, &r, TRUE);
    // Posted after the invalidation yet delivered before it, since WM_PAINT is produced once no
    // posted message is waiting.
    PostMessage(top, WM_USER, 0, 0);
    test::PumpPending();
    // Posted messages first; then the parent; the child's overlapping part follows (no WS_CLIPCHILDREN).
    EXPECT_EQ(MessageLog::Instance().Messages(nullptr, {WM_USER, WM_PAINT}),
              (std::vector<UINT>{WM_USER, WM_PAINT, WM_PAINT}));
    const auto entries = MessageLog::Instance().Messages(child, {WM_PAINT});
    // One of the two WM_PAINT messages is the child's, which leaves the other for top.
    EXPECT_EQ(entries.size(), 1u);

    // With WS_CLIPCHILDREN the child keeps out of its parent's invalidation.
    SetWindowLong(top, GWL_STYLE, GetWindowLong(top, GWL_STYLE) | WS_CLIPCHILDREN);
    MessageLog::Instance().Clear();
    InvalidateRect(top, nullptr, FALSE);
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(child, &update, FALSE));
    EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
    // A null rectangle validates the whole client area, so no WM_PAINT is due afterwards.
    ValidateRect(top, nullptr);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));

    // WM_SETREDRAW FALSE holds the painting back, TRUE lets it come.
    SendMessage(top, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(top, nullptr, FALSE);
    EXPECT_FALSE(PeekMessage(&msg, top, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    SendMessage(top, WM_SETREDRAW, TRUE, 0);
    EXPECT_TRUE(PeekMessage(&msg, top, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    // Paints directly without going through the queue. The PeekMessage above left the update
    // region in place because fetching WM_PAINT does not validate it.
    UpdateWindow(top);
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
}

TEST_F(WindowModelTest, ChildrenAreClippedInTheSurfaceTarget) {
    HWND top = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    HWND left = Child(top, 1, 10, 10, 40, 40, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    HWND right = Child(top, 2, 30, 30, 40, 40, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    auto& store = platform::user::WindowSurfaceStore::Instance();
    platform::user::SurfaceTarget target;
    // Target fills in where drawing for a window goes: the surface, the window's origin on it and
    // the clip. The clip is in the surface's coordinates, so the points tested below are relative
    // to top, whichever window is asked about.
    ASSERT_TRUE(store.Target(top, true, target));
    ASSERT_NE(target.surface, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(target.surface), 100);
    // (20, 20) lies in left, which covers 10 to 50 both ways, and WS_CLIPCHILDREN takes that area
    // out of the parent's clip.
    EXPECT_FALSE(target.clip.Contains(20, 20)); // the parent does not paint over its children
    EXPECT_TRUE(target.clip.Contains(5, 5));
    ASSERT_TRUE(store.Target(right, true, target));
    EXPECT_EQ(target.origin.x, 30);
    // The two children overlap from 30 to 50. left was created first and is in front, so
    // WS_CLIPSIBLINGS removes the overlap from right, while left keeps it below.
    EXPECT_FALSE(target.clip.Contains(35, 35)); // `left` is in front of it there
    EXPECT_TRUE(target.clip.Contains(60, 60));
    EXPECT_FALSE(target.clip.Contains(75, 75)); // outside the window
    ASSERT_TRUE(store.Target(left, true, target));
    EXPECT_TRUE(target.clip.Contains(35, 35));
    ShowWindow(top, SW_HIDE);
    ASSERT_TRUE(store.Target(left, true, target));
    // Target still succeeds for a window whose parent is hidden; the empty clip is what stops
    // drawing from showing.
    EXPECT_TRUE(target.clip.IsEmpty());
}

TEST_F(WindowModelTest, MouseGoesToTheChildUnderThePointerAndCaptureHoldsIt) {
    HWND top = Top(100, 100, 200, 200);
    HWND child = Child(top, 1, 50, 50, 40, 40);
    HWND disabled = Child(top, 2, 120, 120, 40, 40, WS_CHILD | WS_VISIBLE | WS_DISABLED);
    test::PumpPending();
    MessageLog::Instance().Clear();
    Click(POINT{160, 165});
    const auto log = MouseLog();
    ASSERT_GE(log.size(), 3u);
    // Index 0 is the move that Click makes first. The press arrives in the child's client
    // coordinates: (160, 165) minus top's (100, 100) and the child's (50, 50) is (10, 15).
    EXPECT_EQ(std::get<0>(log[1]), child);
    EXPECT_EQ(std::get<1>(log[1]), WM_LBUTTONDOWN);
    EXPECT_EQ(std::get<2>(log[1]).x, 10);
    EXPECT_EQ(std::get<2>(log[1]).y, 15);
    EXPECT_EQ(GetActiveWindow(), top);

    MessageLog::Instance().Clear();
    Click(POINT{225, 225}); // a disabled child leaves the click to its parent
    // The click is at (125, 125) within top, inside the disabled child, which covers 120 to 160.
    EXPECT_EQ(std::get<0>(MouseLog()[1]), top);
    EXPECT_TRUE(MessageLog::Instance().Messages(disabled, {WM_LBUTTONDOWN}).empty());

    SetCapture(child);
    MessageLog::Instance().Clear();
    platform::user::InjectMouse(WM_MOUSEMOVE, POINT{10, 20}); // outside every window
    test::PumpPending();
    const auto captured = MouseLog();
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_EQ(std::get<0>(captured[0]), child);
    // The child's left edge is at 150 on the screen, so the captured move has x = -140. Capture
    // gives it the message even though the pointer is outside.
    EXPECT_EQ(std::get<2>(captured[0]).x, 10 - 150);
    HWND other = Top(500, 500, 10, 10);
    // Returns the previous holder, which is also told through WM_CAPTURECHANGED that it has lost
    // the capture.
    EXPECT_EQ(SetCapture(other), child);
    EXPECT_EQ(MessageLog::Instance().Messages(child, {WM_CAPTURECHANGED}).size(), 1u);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowModelTest, MouseLeaveAndDoubleClicks) {
    // Time moves just when the test advances this clock, so the gaps between the presses do not
    // depend on how fast the test runs.
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    HWND top = Top(0, 0, 200, 200);
    HWND child = Child(top, 1, 10, 10, 50, 50);
    platform::user::InjectMouse(WM_MOUSEMOVE, POINT{20, 20});
    // Asks for a single WM_MOUSELEAVE. The move to (30, 30) stays within the child, so the request
    // is still pending after it.
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, child, 0};
    EXPECT_TRUE(TrackMouseEvent(&tme));
    platform::user::InjectMouse(WM_MOUSEMOVE, POINT{30, 30});
    test::PumpPending();
    EXPECT_TRUE(MessageLog::Instance().Messages(child, {WM_MOUSELEAVE}).empty());
    // Leaves the child, which ends at 60, and the next move enters it again. The request is used
    // up by the one leave.
    platform::user::InjectMouse(WM_MOUSEMOVE, POINT{100, 100});
    platform::user::InjectMouse(WM_MOUSEMOVE, POINT{20, 20});
    test::PumpPending();
    EXPECT_EQ(MessageLog::Instance().Messages(child, {WM_MOUSELEAVE}).size(),
              1u); // once, until tracked again

    MessageLog::Instance().Clear();
    Click(POINT{20, 20});
    clock.Advance(100);
    Click(POINT{21, 21});
    clock.Advance(100);
    Click(POINT{21, 21}); // a third press starts over
    clock.Advance(600);
    Click(POINT{21, 21}); // too late
    // The presses come at 0, 100, 200 and 800. The second pairs with the first, the third cannot
    // reuse the second, and the fourth follows after 600, too long for a pair.
    EXPECT_EQ(MessageLog::Instance().Messages(child, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
}

TEST_F(WindowModelTest, CaptionHitTestDragsTheWindow) {
    HWND top = Top(100, 100, 200, 150);
    // result is set for every message but counts when the handler returns true, which it does just
    // for WM_NCHITTEST. The whole window thus acts as a caption.
    MessageLog::Instance().SetHandler(top, [](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        result = HTCAPTION;
        return message == WM_NCHITTEST;
    });
    platform::user::InjectMouse(WM_MOUSEMOVE, POINT{150, 110});
    platform::user::InjectMouse(WM_LBUTTONDOWN, POINT{150, 110});
    test::PumpPending(); // WM_NCLBUTTONDOWN reaches DefWindowProc, which starts the drag
    // From here on the drag follows the injected moves directly, so the new rectangle can be read
    // without pumping.
    platform::user::InjectMouse(WM_MOUSEMOVE, POINT{180, 140});
    platform::user::InjectMouse(WM_LBUTTONUP, POINT{180, 140});
    RECT r{};
    GetWindowRect(top, &r);
    // The pointer went from (150, 110) to (180, 140), and the window moves by the same (30, 30)
    // from (100, 100).
    EXPECT_EQ(r.left, 130);
    EXPECT_EQ(r.top, 130);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(MessageLog::Instance().Messages(top, {WM_NCLBUTTONDOWN, WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}),
              (std::vector<UINT>{WM_NCLBUTTONDOWN, WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
}

TEST_F(WindowModelTest, SystemMoveCommandDragsAWindowWithoutACaptionAndRestoreReturnsItsRectangle) {
    // A window that draws its own title strip asks for the move when its strip is pressed.
    HWND top = Top(100, 100, 200, 150, WS_POPUP | WS_VISIBLE | WS_MAXIMIZEBOX);
    HWND strip = Child(top, 1, 0, 0, 200, 20);
    MessageLog::Instance().SetHandler(strip, [top](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message == WM_LBUTTONDOWN) {
            // Posted rather than sent, so the strip finishes handling its press before the move
            // starts. The button must still be down when the command is handled, or no drag
            // begins.
            PostMessage(top, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
            result = 0;
            return true;
        }
        return false;
    });
    platform::user::InjectMouse(WM_MOUSEMOVE, POINT{150, 110});
    platform::user::InjectMouse(WM_LBUTTONDOWN, POINT{150, 110});
    test::PumpPending(); // the press, then the posted move command
    platform::user::InjectMouse(WM_MOUSEMOVE, POINT{190, 160});
    platform::user::InjectMouse(WM_LBUTTONUP, POINT{190, 160});
    RECT r{};
    GetWindowRect(top, &r);
    // The pointer moved by (40, 50), which takes the window from (100, 100) to (140, 150).
    EXPECT_EQ(r.left, 140);
    EXPECT_EQ(r.top, 150);
    EXPECT_EQ(r.right - r.left, 200);
    // Once the button is up the pointer moves nothing.
    platform::user::InjectMouse(WM_MOUSEMOVE, POINT{10, 10});
    GetWindowRect(top, &r);
    EXPECT_EQ(r.left, 140);
    // A command without the button down (from the keyboard) starts no drag.
    SendMessage(top, WM_SYSCOMMAND, SC_MOVE, 0);
    platform::user::InjectMouse(WM_MOUSEMOVE, POINT{50, 50});
    GetWindowRect(top, &r);
    EXPECT_EQ(r.left, 140);

    // Maximised and restored, by command as by ShowWindow: back where it was moved to.
    SendMessage(top, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(IsZoomed(top));
    // A maximised window is not dragged.
    platform::user::InjectMouse(WM_MOUSEMOVE, POINT{150, 10});
    platform::user::InjectMouse(WM_LBUTTONDOWN, POINT{150, 10});
    // Sent, so the command runs while the injected button is still down; the maximised state is
    // then what prevents the drag.
    SendMessage(top, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    platform::user::InjectMouse(WM_MOUSEMOVE, POINT{300, 300});
    platform::user::InjectMouse(WM_LBUTTONUP, POINT{300, 300});
    RECT zoomed{};
    GetWindowRect(top, &zoomed);
    EXPECT_NE(zoomed.right - zoomed.left, 200);
    SendMessage(top, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsZoomed(top));
    GetWindowRect(top, &r);
    // The place reached by the drag is the normal rectangle that is kept, not the (100, 100) of
    // creation.
    EXPECT_EQ(r.left, 140);
    EXPECT_EQ(r.top, 150);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, 150);
    // Handles what the later presses left in the queue while the windows still exist.
    test::PumpPending();
}

TEST_F(WindowModelTest, WindowRegionShapesHitTesting) {
    HWND top = Top(0, 0, 100, 100);
    // The window takes ownership of the region, so the test does not delete it. The region copy
    // below stays the test's own and is deleted.
    SetWindowRgn(top, CreateEllipticRgn(0, 0, 100, 100), TRUE);
    EXPECT_EQ(WindowFromPoint(POINT{50, 50}), top);
    EXPECT_EQ(WindowFromPoint(POINT{2, 2}), nullptr); // outside the ellipse
    // GetWindowRgn copies into an existing region, so an empty one has to be created first.
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(GetWindowRgn(top, copy), 0);
    EXPECT_TRUE(PtInRegion(copy, 50, 50));
    EXPECT_FALSE(PtInRegion(copy, 2, 2));
    DeleteObject(copy);
    // A null region removes the shape, and the full rectangle answers again, including the corner
    // outside the ellipse.
    SetWindowRgn(top, nullptr, TRUE);
    EXPECT_EQ(WindowFromPoint(POINT{2, 2}), top);

    HWND layered = Top(200, 0, 50, 50, WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
    EXPECT_TRUE(SetLayeredWindowAttributes(layered, RGB(255, 0, 255), 128, LWA_ALPHA | LWA_COLORKEY));
    const auto state = platform::user::DescribeTopLevel(layered);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->alpha, 128);
    // colorKey is optional; a missing one would read as 0 and fail the comparison.
    EXPECT_EQ(state->colorKey.value_or(0), RGB(255, 0, 255));
    EXPECT_FALSE(SetLayeredWindowAttributes(top, 0, 1, LWA_ALPHA)); // not a layered window
}

TEST_F(WindowModelTest, FocusActivationAndKeyboard) {
    HWND a = Top(0, 0, 100, 100);
    HWND edit = Child(a, 1, 0, 0, 50, 20);
    HWND b = Top(200, 0, 100, 100);
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), b);
    MessageLog::Instance().Clear();
    // edit belongs to the inactive window a, so setting the focus has to activate a first.
    SetFocus(edit);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), edit);
    std::vector<std::pair<HWND, UINT>> order;
    for (const auto& e : MessageLog::Instance().Entries()) {
        if (e.message == WM_ACTIVATE || e.message == WM_SETFOCUS || e.message == WM_KILLFOCUS) {
            order.emplace_back(e.hwnd, e.message);
        }
    }
    // b gives up focus and activation, then a is activated and takes the focus for a moment before
    // it passes to edit. That is why a gets both WM_SETFOCUS and WM_KILLFOCUS.
    const std::vector<std::pair<HWND, UINT>> expected{{b, WM_KILLFOCUS}, {b, WM_ACTIVATE},
                                                      {a, WM_ACTIVATE},  {a, WM_SETFOCUS},
                                                      {a, WM_KILLFOCUS}, {edit, WM_SETFOCUS}};
    EXPECT_EQ(order, expected);

    // Keys go to the focus; TranslateMessage turns the press's text into WM_CHAR bytes (GBK).
    MessageLog::Instance().Clear();
    platform::user::InjectKey('A', true, "中");
    platform::user::InjectKey('A', false);
    // A key that is down sets the top bit and makes the value negative, so zero or more means
    // released; the low bit may still be toggled.
    EXPECT_GE(GetKeyState('A'), 0); // up again
    test::PumpPending();
    std::vector<WPARAM> chars;
    for (const auto& e : MessageLog::Instance().Entries()) {
        if (e.hwnd == edit && e.message == WM_CHAR) {
            chars.push_back(e.wParam);
        }
    }
    // One character of two GBK bytes arrives as two WM_CHAR messages, with the lead byte first.
    EXPECT_EQ(chars, (std::vector<WPARAM>{0xD6, 0xD0}));
    EXPECT_EQ(MessageLog::Instance().Messages(edit, {WM_KEYDOWN, WM_KEYUP}),
              (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));

    // A destroyed focus leaves no dangling focus.
    DestroyWindow(edit);
    EXPECT_NE(GetFocus(), edit);
}

TEST_F(WindowModelTest, HotKeysShareAnIdAndBeatTheFocus) {
    HWND a = Top(0, 0, 100, 100);
    EXPECT_TRUE(RegisterHotKey(a, 7, MOD_CONTROL | MOD_ALT, 'Z'));
    // The same id may stand for several combinations. The combination has to be unique, so the
    // next call fails although its id 8 is new.
    EXPECT_TRUE(RegisterHotKey(a, 7, MOD_CONTROL | MOD_SHIFT, 'Z'));
    EXPECT_FALSE(RegisterHotKey(a, 8, MOD_CONTROL | MOD_ALT, 'Z'));
    EXPECT_EQ(GetLastError(), ERROR_HOTKEY_ALREADY_REGISTERED);
    // Presses the keys in order and releases them in reverse, so the modifiers are still down when
    // Z arrives.
    auto press = [](std::vector<int> keys) {
        for (int k : keys) {
            platform::user::InjectKey(k, true);
        }
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
            platform::user::InjectKey(*it, false);
        }
    };
    press({VK_CONTROL, VK_MENU, 'Z'});
    press({VK_CONTROL, VK_SHIFT, 'Z'});
    press({VK_CONTROL, 'Z'}); // not registered: a plain key
    test::PumpPending();
    std::vector<WPARAM> ids;
    for (const auto& e : MessageLog::Instance().Entries()) {
        if (e.message == WM_HOTKEY) {
            ids.push_back(e.wParam);
        }
    }
    // Two presses report the shared id 7, and Ctrl with Z alone adds nothing.
    EXPECT_EQ(ids, (std::vector<WPARAM>{7, 7}));
    EXPECT_TRUE(UnregisterHotKey(a, 7));
    // Succeeds now because removing id 7 has freed this combination, which was refused to id 8
    // before.
    EXPECT_TRUE(RegisterHotKey(a, 8, MOD_CONTROL | MOD_ALT, 'Z'));
}

TEST_F(WindowModelTest, CloseDestroysThroughDefWindowProcAndDestroyTakesOwnedWindows) {
    HWND owner = Top(0, 0, 100, 100);
    HWND owned = test::CreateTestWindow(WS_POPUP | WS_VISIBLE, 10, 10, 20, 20, owner);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    EXPECT_EQ(GetParent(owned), owner); // a pop-up's parent is its owner
    // The test sets no handler for WM_CLOSE, so it reaches DefWindowProc, which destroys the
    // window and with it the one it owns.
    SendMessage(owner, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(owner));
    EXPECT_FALSE(IsWindow(owned));
    const auto order = MessageLog::Instance().Messages(nullptr, {WM_DESTROY});
    ASSERT_EQ(order.size(), 2u);
    // The last message logged belongs to the owner, so the owned window is dealt with before its
    // owner is finished.
    EXPECT_EQ(MessageLog::Instance().Entries().back().hwnd, owner);
}

} // namespace

namespace {

// A control reads its parent and id without the table's lock, while another thread may reparent
// it or give it another id: each read is a parent and an id it had, and the last change shows.
TEST(WindowThreadTest, ParentAndIdReadWhileAnotherThreadChangesThem) {
    HWND first = test::CreateTestWindow(WS_POPUP, 0, 0, 50, 50);
    HWND second = test::CreateTestWindow(WS_POPUP, 0, 0, 50, 50);
    HWND child = test::CreateTestWindow(WS_CHILD, 0, 0, 10, 10, first, 7);
    std::atomic<bool> done{false};
    std::thread other([&] {
        for (int i = 1; i <= 2000; ++i) {
            // Odd rounds set second and 8, even rounds first and 7. These are two separate calls,
            // so a reader may see second together with 7; the loop below therefore checks parent
            // and id each for itself.
            SetParent(child, i % 2 != 0 ? second : first);
            SetWindowLongPtr(child, GWLP_ID, i % 2 != 0 ? 8 : 7);
        }
        SetParent(child, second);
        // 9 is not used in the rounds, so reading it at the end proves that the last change is
        // visible.
        SetWindowLongPtr(child, GWLP_ID, 9);
        done = true;
    });
    int reads = 0;
    int strays = 0;
    // This loop pumps no messages, so the other thread's calls have to finish without any help
    // from the thread that created the child.
    while (!done) {
        // 0 is not among the ids the child has, so a read that leaves id unset counts as a stray.
        int id = 0;
        const HWND parent = platform::user::ParentAndId(child, &id);
        strays += (parent != first && parent != second) || (id != 7 && id != 8 && id != 9) ? 1 : 0;
        ++reads;
    }
    other.join();
    EXPECT_EQ(strays, 0) << "of " << reads << " reads";
    int id = 0;
    EXPECT_EQ(platform::user::ParentAndId(child, &id), second);
    EXPECT_EQ(id, 9);
    DestroyWindow(child);
    DestroyWindow(first);
    DestroyWindow(second);
}

// The capture is the thread's whose window holds it: another thread that ends a press of its own
// leaves it where it is; a window disabled from another thread loses it, and is told.
TEST(WindowThreadTest, OnlyTheCapturingThreadReleasesTheCapture) {
    HWND top = test::CreateTestWindow(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    // Runs work on a second thread and returns once it has finished. Joining straight away could
    // block for good if work waits for this thread to handle a message for its window.
    const auto onOtherThread = [](auto work) {
        std::atomic<bool> done{false};
        std::thread other([&] {
            work();
            done = true;
        });
        // This thread pumps meanwhile: what the other asks of its window runs here.
        EXPECT_TRUE(test::PumpUntil([&] { return done.load(); }));
        other.join();
    };
    SetCapture(top);
    // Succeeds on a thread that holds no capture, and leaves this thread's capture alone.
    onOtherThread([] { EXPECT_TRUE(ReleaseCapture()); });
    EXPECT_EQ(GetCapture(), top);
    test::MessageLog::Instance().Clear();
    onOtherThread([top] { EnableWindow(top, FALSE); });
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(test::MessageLog::Instance().Messages(top, {WM_CAPTURECHANGED}).size(), 1u);
    // Enabled again first, so that the last part tests a plain release by the thread that holds
    // the capture.
    EnableWindow(top, TRUE);
    SetCapture(top);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(top);
}

TEST(WindowThreadTest, ChangesFromAnotherThreadRunOnTheWindowsThread) {
    HWND top = test::CreateTestWindow(WS_POPUP, 0, 0, 50, 50);
    // Starts at 0, which is no thread's id, so the final comparison fails if WM_WINDOWPOSCHANGED
    // does not arrive.
    std::atomic<DWORD> handledOn{0};
    test::MessageLog::Instance().SetHandler(top, [&](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_WINDOWPOSCHANGED) {
            handledOn = GetCurrentThreadId();
        }
        return false;
    });
    std::atomic<bool> done{false};
    std::thread other([&] {
        EXPECT_TRUE(SetWindowPos(top, nullptr, 10, 10, 60, 60, SWP_NOZORDER | SWP_NOACTIVATE));
        // FALSE because the window was hidden until now. SW_SHOWNA shows it without activating it.
        EXPECT_FALSE(ShowWindow(top, SW_SHOWNA));
        done = true;
    });
    EXPECT_TRUE(test::PumpUntil([&] { return done.load(); })); // this thread handles them meanwhile
    other.join();
    EXPECT_EQ(handledOn.load(), GetCurrentThreadId());
    EXPECT_TRUE(IsWindowVisible(top));
    RECT r{};
    GetWindowRect(top, &r);
    // Left 10 plus width 60, as set from the other thread.
    EXPECT_EQ(r.right, 70);
    DestroyWindow(top);
}

} // namespace

namespace {

TEST(WindowSurfaceTest, TakeUpdateHandsOverTheUpdateRegionOnce) {
    HWND top = test::CreateTestWindow(WS_POPUP | WS_VISIBLE, 0, 0, 80, 60);
    // Gets the first painting out of the way, so that the update region below is made of part
    // alone.
    test::PumpPending();
    RECT part{10, 10, 30, 20};
    InvalidateRect(top, &part, TRUE);
    auto& store = platform::user::WindowSurfaceStore::Instance();
    platform::gdi::Region update;
    bool erase = false;
    ASSERT_TRUE(store.TakeUpdate(top, update, erase));
    // Comes from the TRUE passed to InvalidateRect, which asks for the background to be erased.
    EXPECT_TRUE(erase);
    EXPECT_EQ(update, platform::gdi::Region(part));
    MSG msg{};
    EXPECT_FALSE(PeekMessage(&msg, top, WM_PAINT, WM_PAINT, PM_NOREMOVE)); // validated
    // A second take still succeeds for a valid window, but overwrites both outputs with an empty
    // region and no erase request.
    ASSERT_TRUE(store.TakeUpdate(top, update, erase));
    EXPECT_TRUE(update.IsEmpty());
    EXPECT_FALSE(erase);
    // Answers WM_ERASEBKGND with 1, meaning erased, and leaves other messages to the default
    // handling. EraseBackground passes that answer on as its result.
    test::MessageLog::Instance().SetHandler(top, [](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        result = 1;
        return message == WM_ERASEBKGND;
    });
    EXPECT_TRUE(store.EraseBackground(top, nullptr));
    DestroyWindow(top);
}

} // namespace
