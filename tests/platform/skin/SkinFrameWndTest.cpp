// The skinned frame's caption on a real window (headless): where its parts lie and what the
// pointer hits there, the pictures of the buttons' states as the pointer moves and presses, and
// what each button does when a click is released over it.

#include "platform/skin/SkinFrameWnd.h"
#include "platform/display/Display.h"
#include "platform/user/Presenter.h"
#include "tests/platform/skin/SkinImages.h"
#include "tests/support/TempFolders.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace {

using namespace test::skin;

constexpr POINT kAt{100, 50};
constexpr int kWidth = 800;
constexpr int kHeight = 540;
constexpr int kCaption = CSkinFrameWnd::kCaptionHeight;
constexpr COLORREF kBack = RGB(10, 20, 30);
// Normal, pointer over it, pressed, disabled: one colour each; the restore picture's are greener.
constexpr COLORREF kStates[] = {RGB(100, 100, 100), RGB(250, 200, 0), RGB(200, 0, 0), RGB(180, 180, 180)};
constexpr COLORREF kRestoreStates[] = {RGB(0, 100, 0), RGB(0, 200, 0), RGB(0, 250, 0), RGB(0, 50, 0)};
// RECT has no comparison of its own; as arrays, two rectangles can be compared and a failure
// prints all four edges.
std::array<LONG, 4> Edges(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}
// In the order of the CAPTION_ button numbers, since SetUp uses one index for both the file name
// and the button's rectangle.
const char* const kButtonFiles[] = {"MENU", "SERVICE", "MIN", "MAX", "CLOSE"};

// A frame that answers the caption's requests itself and keeps them.
class CCaptionFrame : public CSkinFrameWnd {
public:
    // Each request with its lParam, in the order they arrived, so a test can check the sequence as
    // well as the contents.
    std::vector<std::pair<UINT, LPARAM>> asked;

    LRESULT OnQuit(WPARAM, LPARAM lParam) { return Asked(WM_SKINFRAME_QUIT, lParam); }
    LRESULT OnMenu(WPARAM, LPARAM lParam) { return Asked(WM_SKINFRAME_MENU, lParam); }
    LRESULT OnService(WPARAM, LPARAM lParam) { return Asked(WM_SKINFRAME_SERVICE, lParam); }
    LRESULT Asked(UINT message, LPARAM lParam) {
        asked.emplace_back(message, lParam);
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

// Messages without an entry here go on to CSkinFrameWnd's map, so the caption itself behaves as in
// the plain frame.
BEGIN_MESSAGE_MAP(CCaptionFrame, CSkinFrameWnd)
ON_MESSAGE(WM_SKINFRAME_QUIT, &CCaptionFrame::OnQuit)
ON_MESSAGE(WM_SKINFRAME_MENU, &CCaptionFrame::OnMenu)
ON_MESSAGE(WM_SKINFRAME_SERVICE, &CCaptionFrame::OnService)
END_MESSAGE_MAP()

class SkinFrameCaption : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        m_folders.Write("skin/Caption/CAPTION_BACK.BMP", Bmp24(16, kCaption, [](int, int) { return kBack; }));
        // Each file holds four pictures side by side, each as wide as the button, and x / cx picks
        // the state. With a button 30 wide, column 65 gives 65 / 30 = 2, the pressed colour.
        for (int button = 0; button < CSkinFrameWnd::CAPTION_BUTTON_COUNT; ++button) {
            const RECT rect = CSkinFrameWnd::CaptionButtonRect(button, kWidth);
            const int cx = rect.right - rect.left;
            m_folders.Write(
                std::string("skin/Caption/BTN_CAPTION_") + kButtonFiles[button] + ".BMP",
                Bmp24(4 * cx, rect.bottom - rect.top, [cx](int x, int) { return kStates[x / cx]; }));
        }
        // The restore picture stands in the maximise button's place, so it takes that button's
        // width.
        const int cx =
            Button(CSkinFrameWnd::CAPTION_MAXIMIZE).right - Button(CSkinFrameWnd::CAPTION_MAXIMIZE).left;
        m_folders.Write("skin/Caption/BTN_CAPTION_RESTORE.BMP",
                        Bmp24(4 * cx, 20, [cx](int x, int) { return kRestoreStates[x / cx]; }));
        // The pointer is parked outside the frame, which reaches only to (900, 590), so that no
        // button starts out lit.
        Move(POINT{1300, 700});
        m_frame = new CCaptionFrame;
        ASSERT_TRUE(m_frame->CreateEx(0, nullptr, "Vantorio", WS_OVERLAPPEDWINDOW | WS_VISIBLE, kAt.x, kAt.y,
                                      kWidth, kHeight, nullptr, nullptr));
        m_frame->LoadCaptionSkin(m_folders.Windows("skin").c_str());
        PumpMessages();
    }
    void TearDown() override {
        if (m_frame != nullptr && ::IsWindow(m_frame->m_hWnd)) {
            m_frame->DestroyWindow();
        }
    }

    // Holds only while the frame is kWidth wide. The button places depend on the width, so a
    // maximised frame needs its rectangle worked out from its own width.
    static RECT Button(int button) { return CSkinFrameWnd::CaptionButtonRect(button, kWidth); }
    // The centre of a button on the screen, the frame where it was made.
    static POINT Centre(int button) {
        const RECT rect = Button(button);
        return POINT{kAt.x + (rect.left + rect.right) / 2, kAt.y + (rect.top + rect.bottom) / 2};
    }
    // The caption's pixel at the centre of a button.
    COLORREF Shown(int button) {
        // Lets pending paints run first, or the pixel would still show the previous state.
        PumpMessages();
        const RECT rect = Button(button);
        // Button rectangles count from the window's corner, not the client area's, and the surface
        // is read in the same coordinates.
        return test::SurfacePixel(m_frame->m_hWnd, (rect.left + rect.right) / 2,
                                  (rect.top + rect.bottom) / 2);
    }
    // The messages are pumped after each injection, so the frame has dealt with one step before
    // the next is made.
    static void Move(POINT screen) {
        platform::user::InjectMouse(WM_MOUSEMOVE, screen);
        PumpMessages();
    }
    static void Press(POINT screen) {
        // The pointer goes there first, as a real one would, so the button is already lit when the
        // press comes.
        Move(screen);
        platform::user::InjectMouse(WM_LBUTTONDOWN, screen);
        PumpMessages();
    }
    static void Release(POINT screen) {
        Move(screen);
        platform::user::InjectMouse(WM_LBUTTONUP, screen);
        PumpMessages();
    }
    // Two calls in a row at the same point make a double click, which the maximise test below
    // relies on.
    static void Click(POINT screen) {
        Press(screen);
        Release(screen);
    }

    test::TempFolders m_folders;
    CCaptionFrame* m_frame = nullptr; // deletes itself with its window
};

TEST_F(SkinFrameCaption, CaptionLiesAboveTheClientAreaAndItsPartsAreHit) {
    RECT client{};
    m_frame->GetClientRect(&client);
    EXPECT_EQ(kWidth, client.right);
    // The caption is all that is taken from the window: the client area has the full width and
    // begins right below it, with no border in spite of WS_OVERLAPPEDWINDOW.
    EXPECT_EQ(kHeight - kCaption, client.bottom);
    POINT origin{0, 0};
    m_frame->ClientToScreen(&origin);
    EXPECT_EQ(kAt.y + kCaption, origin.y);

    // Right to left: close, maximise, minimise, a gap, service, menu; all within the caption.
    for (int button = 0; button + 1 < CSkinFrameWnd::CAPTION_BUTTON_COUNT; ++button) {
        EXPECT_LE(Button(button).right, Button(button + 1).left) << button;
    }
    EXPECT_LT(Button(CSkinFrameWnd::CAPTION_CLOSE).right, kWidth);
    EXPECT_GT(Button(CSkinFrameWnd::CAPTION_MINIMIZE).left, Button(CSkinFrameWnd::CAPTION_SERVICE).right);

    auto hit = [this](POINT screen) {
        // WM_NCHITTEST carries the point in screen coordinates.
        return m_frame->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    };
    // The points include both edges: row kCaption is the first of the client area, and one pixel
    // left of the window is already outside it.
    const std::pair<POINT, LRESULT> cases[] = {
        {{kAt.x + 300, kAt.y + 10}, HTCAPTION},
        {{kAt.x + 300, kAt.y + kCaption}, HTCLIENT},
        {Centre(CSkinFrameWnd::CAPTION_MINIMIZE), HTMINBUTTON},
        {Centre(CSkinFrameWnd::CAPTION_MAXIMIZE), HTMAXBUTTON},
        {Centre(CSkinFrameWnd::CAPTION_CLOSE), HTCLOSE},
        {{kAt.x - 1, kAt.y + 10}, HTNOWHERE},
    };
    for (const auto& [point, expected] : cases) {
        EXPECT_EQ(expected, hit(point)) << point.x << "," << point.y;
    }
    // There is no standard hit code for these two buttons, so the test asks only that they differ
    // from the caption and from each other.
    EXPECT_NE(hit(Centre(CSkinFrameWnd::CAPTION_MENU)), HTCAPTION);
    EXPECT_NE(hit(Centre(CSkinFrameWnd::CAPTION_MENU)), hit(Centre(CSkinFrameWnd::CAPTION_SERVICE)));

    // Painted: the background across, the buttons in their normal state.
    PumpMessages();
    EXPECT_EQ(kBack, test::SurfacePixel(m_frame->m_hWnd, 300, 1));
    EXPECT_EQ(kStates[0], Shown(CSkinFrameWnd::CAPTION_MENU));
    EXPECT_EQ(kStates[0], Shown(CSkinFrameWnd::CAPTION_CLOSE));
}

TEST_F(SkinFrameCaption, ButtonsShowThePointerAndThePressAndActOnlyWhenReleasedOverThemselves) {
    const int close = CSkinFrameWnd::CAPTION_CLOSE;
    Move(Centre(close));
    EXPECT_EQ(kStates[1], Shown(close));
    Press(Centre(close));
    EXPECT_EQ(kStates[2], Shown(close));
    // Held and moved off: no longer pressed; released there: nothing happens.
    Move(POINT{kAt.x + 300, kAt.y + 10});
    // The left button is still down here, yet the picture goes back to normal, not to pressed or
    // lit.
    EXPECT_EQ(kStates[0], Shown(close));
    Release(POINT{kAt.x + 300, kAt.y + 10});
    EXPECT_TRUE(m_frame->asked.empty());
    EXPECT_EQ(kStates[0], Shown(close));

    // The menu and service buttons ask for their menus at the point under the button's left edge.
    Click(Centre(CSkinFrameWnd::CAPTION_MENU));
    Click(Centre(CSkinFrameWnd::CAPTION_SERVICE));
    Click(Centre(close));
    auto under = [](int button) {
        // The point is in screen coordinates, so the frame's corner is added to the button's left
        // and bottom edges. The quit request carries no point, only 0.
        return static_cast<LPARAM>(MAKELPARAM(kAt.x + Button(button).left, kAt.y + Button(button).bottom));
    };
    const std::vector<std::pair<UINT, LPARAM>> expected = {
        {WM_SKINFRAME_MENU, under(CSkinFrameWnd::CAPTION_MENU)},
        {WM_SKINFRAME_SERVICE, under(CSkinFrameWnd::CAPTION_SERVICE)},
        {WM_SKINFRAME_QUIT, 0},
    };
    // Exactly three requests: the press on close that was let go elsewhere must not have left one
    // behind.
    EXPECT_EQ(expected, m_frame->asked);
    EXPECT_TRUE(::IsWindow(m_frame->m_hWnd)); // this frame answers the close request itself
}

TEST_F(SkinFrameCaption, WindowButtonsAndTheCaptionMaximiseRestoreMinimiseAndMove) {
    const int maximise = CSkinFrameWnd::CAPTION_MAXIMIZE;
    Click(Centre(maximise));
    ASSERT_TRUE(m_frame->IsZoomed());
    RECT window{};
    m_frame->GetWindowRect(&window);
    EXPECT_EQ(0, window.left);
    EXPECT_EQ(0, window.top);
    // Maximised, the button shows the restore picture, where the maximised caption has it.
    const int zoomedWidth = window.right - window.left;
    // Worked out from the maximised width, since the button has moved with the right edge.
    const RECT restore = CSkinFrameWnd::CaptionButtonRect(maximise, zoomedWidth);
    const POINT restoreAt{(restore.left + restore.right) / 2, (restore.top + restore.bottom) / 2};
    // Takes the pointer off the button, so that the normal restore picture is shown and not the
    // lit one.
    Move(POINT{300, 10});
    EXPECT_EQ(kRestoreStates[0], test::SurfacePixel(m_frame->m_hWnd, restoreAt.x, restoreAt.y));
    Click(restoreAt);
    EXPECT_FALSE(m_frame->IsZoomed());
    m_frame->GetWindowRect(&window);
    EXPECT_EQ(Edges(RECT{kAt.x, kAt.y, kAt.x + kWidth, kAt.y + kHeight}), Edges(window));

    // Dragging the caption moves the window; a double click on it maximises, another restores.
    const POINT grip{kAt.x + 300, kAt.y + 10};
    Press(grip);
    // Two steps, the second measured from the grip and not from the first. The window must end 40
    // right and 30 down, its corner at (140, 80), and not at the sum of both steps.
    Move(POINT{grip.x + 20, grip.y + 10});
    Move(POINT{grip.x + 40, grip.y + 30});
    Release(POINT{grip.x + 40, grip.y + 30});
    m_frame->GetWindowRect(&window);
    EXPECT_EQ(Edges(RECT{kAt.x + 40, kAt.y + 30, kAt.x + 40 + kWidth, kAt.y + 30 + kHeight}), Edges(window));
    // The same spot of the caption as the grip, now that the window has moved along with the
    // pointer.
    const POINT moved{grip.x + 40, grip.y + 30};
    Click(moved);
    Click(moved);
    EXPECT_TRUE(m_frame->IsZoomed());
    // The maximised window begins at (0, 0), so this point lies on its caption.
    Click(POINT{300, 10});
    Click(POINT{300, 10});
    EXPECT_FALSE(m_frame->IsZoomed());

    m_frame->GetWindowRect(&window);
    const RECT minimise = CSkinFrameWnd::CaptionButtonRect(CSkinFrameWnd::CAPTION_MINIMIZE, kWidth);
    // Centre() would miss here, because it assumes the frame still stands at kAt. The point is
    // taken from the window's present place instead.
    Click(POINT{window.left + (minimise.left + minimise.right) / 2, window.top + 10});
    EXPECT_TRUE(m_frame->IsIconic());
}

TEST(SkinFrameWnd, CloseButtonClosesAFrameThatDoesNotAnswerTheRequest) {
    platform::display::InstallPresenter();
    // Made with new and not deleted here, as the frame deletes itself with its window.
    auto* frame = new CSkinFrameWnd;
    ASSERT_TRUE(frame->CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, kAt.x, kAt.y, kWidth,
                                kHeight, nullptr, nullptr));
    // Kept apart because the frame object may not be touched once its window is gone; the wait
    // below looks at the handle alone.
    const HWND hwnd = frame->m_hWnd;
    const RECT close = CSkinFrameWnd::CaptionButtonRect(CSkinFrameWnd::CAPTION_CLOSE, kWidth);
    const POINT at{kAt.x + (close.left + close.right) / 2, kAt.y + 10};
    platform::user::InjectMouse(WM_MOUSEMOVE, at);
    platform::user::InjectMouse(WM_LBUTTONDOWN, at);
    platform::user::InjectMouse(WM_LBUTTONUP, at);
    // Nothing is pumped between the three injections, so the whole click is worked off here, until
    // the window is gone or the wait gives up.
    EXPECT_TRUE(test::PumpUntil([hwnd] { return !::IsWindow(hwnd); }));
}

} // namespace
