// The scroll-bar kit around a real report list (headless): the frame takes the list's place and
// cuts its own bars off, the skinned bars drawn from the picture's cells scroll the list by the
// mouse (arrows, held arrows, track, dragged thumb) and follow it when it scrolls or changes by
// itself (wheel, keys, rows), and the list's notifications still reach its parent.

#include "platform/mfc/ListCtrl.h"
#include "platform/skin/SkinScrollWnd.h"
#include "platform/sys/Clock.h"
#include "platform/user/Presenter.h"
#include "tests/platform/skin/SkinImages.h"
#include "tests/support/TempFolders.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::user::ScrollPart;

namespace {

constexpr int kSide = 16;   // the test picture's cells
constexpr int kOwnBar = 17; // the list's own bars
constexpr int kListId = 1036;
constexpr POINT kParentAt{100, 100};
constexpr RECT kListPlace{20, 20, 220, 180}; // 200 x 160 in the parent

// Each cell of the test picture is one colour that tells its part and state; the grips are the key
// colour but for their middle line.
COLORREF CellColour(int cell, int state) {
    return RGB(20 + cell * 20, 40 + state * 50, 200);
}

std::string TestPicture(int width, int height) {
    return test::skin::Bmp24(width, height, [](int x, int y) {
        const int cell = y / kSide;
        if (cell >= CSkinScrollBar::kGripV && y % kSide != kSide / 2) {
            return test::skin::kKey;
        }
        return CellColour(cell, x / kSide);
    });
}

// The parent: keeps the codes of the notifications that reach it from the list.
class Parent : public CWnd {
public:
    std::vector<UINT> codes;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == kListId) {
            codes.push_back(header->code);
        }
        return CWnd::OnNotify(wParam, lParam, pResult);
    }
};

class SkinScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::user::InjectMouse(WM_MOUSEMOVE, POINT{1300, 700});
        m_folders.Write("scroll.bmp", TestPicture(4 * kSide, CSkinScrollBar::kCellCount * kSide));
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, kParentAt.x, kParentAt.y,
                                      320, 240, nullptr, nullptr));
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, kListPlace, &m_parent, kListId));
        m_list.InsertColumn(0, "name", LVCFMT_LEFT, 150);
        AddRows(100);
    }
    void TearDown() override {
        ReleaseCapture();
        m_parent.DestroyWindow();
    }
    void AddRows(int count) {
        for (int i = 0; i < count; ++i) {
            m_list.InsertItem(m_list.GetItemCount(),
                              ("row " + std::to_string(m_list.GetItemCount())).c_str());
        }
        test::PumpPending();
        m_list.UpdateWindow();
        test::PumpPending();
    }
    void Wrap(const char* picture = "scroll.bmp") {
        ASSERT_TRUE(m_scroll.SkinWindow(&m_list, m_folders.Windows(picture).c_str()));
        test::PumpPending();
        m_list.UpdateWindow();
        test::PumpPending();
    }
    CSkinScrollBar& Bar() { return m_scroll.GetScrollBar(SB_VERT); }
    // The vertical bar's place in screen coordinates.
    RECT BarOnScreen() {
        RECT rect{};
        Bar().GetWindowRect(&rect);
        return rect;
    }
    // A point on the vertical bar, `along` pixels from its top.
    POINT OnBar(int along) {
        const RECT bar = BarOnScreen();
        return POINT{bar.left + kSide / 2, bar.top + along};
    }
    static void Mouse(UINT message, POINT screen) {
        platform::user::InjectMouse(message, screen);
        test::PumpPending();
    }
    // A pixel of the parent's surface at a point of the vertical bar.
    COLORREF BarPixel(int along) {
        Bar().UpdateWindow();
        const POINT at = OnBar(along);
        return test::SurfacePixel(m_parent.m_hWnd, at.x - kParentAt.x, at.y - kParentAt.y);
    }
    SIZE ListClient() {
        RECT client{};
        m_list.GetClientRect(&client);
        return SIZE{client.right, client.bottom};
    }

    test::TempFolders m_folders;
    Parent m_parent;
    CListCtrl m_list;
    CSkinScrollWnd m_scroll;
};

TEST_F(SkinScrollTest, TheFrameTakesTheListsPlaceAndItsBarsStandInForTheListsOwn) {
    Wrap();
    RECT frame{};
    m_scroll.GetWindowRect(&frame);
    EXPECT_EQ(frame.left, kParentAt.x + kListPlace.left);
    EXPECT_EQ(frame.right - frame.left, 200);
    EXPECT_EQ(frame.bottom - frame.top, 160);
    EXPECT_EQ(::GetParent(m_list.m_hWnd), m_scroll.GetView());
    // The list shows as much as the frame leaves beside the skinned bar, its own bar cut off.
    ASSERT_TRUE(Bar().IsWindowVisible());
    EXPECT_EQ(Bar().GetThickness(), kSide);
    EXPECT_EQ(ListClient().cx, 200 - kSide);
    RECT view{};
    ::GetClientRect(m_scroll.GetView(), &view);
    EXPECT_EQ(view.right, 200 - kSide);
    RECT own{};
    m_list.GetWindowRect(&own);
    EXPECT_EQ(own.right - own.left, 200 - kSide + kOwnBar);
    EXPECT_FALSE(m_scroll.GetScrollBar(SB_HORZ).IsWindowVisible());
    EXPECT_EQ(BarPixel(kSide / 2), CellColour(CSkinScrollBar::kUp, CSkinScrollBar::kNormal));
    EXPECT_EQ(BarPixel(160 - kSide / 2), CellColour(CSkinScrollBar::kDown, CSkinScrollBar::kNormal));

    // A click on a row reaches the list; its notification reaches the old parent.
    RECT client{};
    m_list.GetWindowRect(&client);
    Mouse(WM_LBUTTONDOWN, POINT{client.left + 30, client.top + 40});
    Mouse(WM_LBUTTONUP, POINT{client.left + 30, client.top + 40});
    EXPECT_NE(std::find(m_parent.codes.begin(), m_parent.codes.end(), static_cast<UINT>(NM_CLICK)),
              m_parent.codes.end());

    // The list's bars come and go with its rows: so do the skinned ones, and the list gets the room.
    m_list.InsertColumn(1, "wide", LVCFMT_LEFT, 300);
    m_list.Invalidate();
    m_list.UpdateWindow();
    test::PumpPending();
    ASSERT_TRUE(m_scroll.GetScrollBar(SB_HORZ).IsWindowVisible());
    EXPECT_EQ(ListClient().cy, 160 - kSide);
    m_list.DeleteColumn(1);
    m_list.DeleteAllItems();
    AddRows(2);
    EXPECT_FALSE(Bar().IsWindowVisible());
    EXPECT_FALSE(m_scroll.GetScrollBar(SB_HORZ).IsWindowVisible());
    EXPECT_EQ(ListClient().cx, 200);

    m_scroll.ShowWindow(SW_HIDE);
    EXPECT_FALSE(m_list.IsWindowVisible());
}

TEST_F(SkinScrollTest, PicturesOfAnotherShapeGiveTheSystemLook) {
    struct Case {
        const char* what;
        int width;
        int height;
        int thickness;
    };
    const Case cases[] = {
        {"the kit's shape", 4 * kSide, CSkinScrollBar::kCellCount * kSide, kSide},
        {"a row short", 4 * kSide, (CSkinScrollBar::kCellCount - 1) * kSide, kOwnBar},
        {"columns of unequal width", 4 * kSide + 1, CSkinScrollBar::kCellCount * kSide, kOwnBar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_folders.Write("other.bmp", TestPicture(c.width, c.height));
        CImageEx picture;
        ASSERT_TRUE(picture.LoadImage(m_folders.Windows("other.bmp").c_str()));
        EXPECT_EQ(CSkinScrollBar::ThicknessOf(&picture), c.thickness);
    }
    Wrap("missing.bmp");
    EXPECT_EQ(Bar().GetThickness(), kOwnBar);
    EXPECT_EQ(ListClient().cx, 200 - kOwnBar);
}

TEST_F(SkinScrollTest, TheMouseOnTheBarScrollsTheListAndTheBarFollowsTheList) {
    Wrap();
    const int page = m_list.GetCountPerPage();
    ASSERT_GT(page, 2);
    ASSERT_EQ(m_list.GetTopIndex(), 0);

    // The pointer over an arrow lights it; a press shows it pressed and scrolls a row.
    Mouse(WM_MOUSEMOVE, OnBar(160 - 4));
    EXPECT_EQ(Bar().GetHotPart(), ScrollPart::LineForward);
    EXPECT_EQ(BarPixel(160 - 4), CellColour(CSkinScrollBar::kDown, CSkinScrollBar::kHot));
    Mouse(WM_LBUTTONDOWN, OnBar(160 - 4));
    EXPECT_EQ(Bar().GetPressedPart(), ScrollPart::LineForward);
    EXPECT_EQ(BarPixel(160 - 4), CellColour(CSkinScrollBar::kDown, CSkinScrollBar::kPressed));
    EXPECT_EQ(m_list.GetTopIndex(), 1);
    Mouse(WM_LBUTTONUP, OnBar(160 - 4));
    EXPECT_EQ(Bar().GetPressedPart(), ScrollPart::None);
    EXPECT_EQ(Bar().GetShownInfo().nPos, 1);
    Mouse(WM_MOUSEMOVE, POINT{1300, 700});
    EXPECT_EQ(Bar().GetHotPart(), ScrollPart::None);

    // The track below the thumb: a page.
    platform::user::ScrollLayout layout = Bar().GetLayout();
    Mouse(WM_LBUTTONDOWN, OnBar(layout.thumbStart + layout.thumbLength + 5));
    Mouse(WM_LBUTTONUP, OnBar(layout.thumbStart + layout.thumbLength + 5));
    EXPECT_EQ(m_list.GetTopIndex(), 1 + page);

    // The thumb dragged with the button held: the list follows while it moves, and stays.
    layout = Bar().GetLayout();
    const int grab = layout.thumbStart + layout.thumbLength / 2;
    Mouse(WM_LBUTTONDOWN, OnBar(grab));
    EXPECT_EQ(Bar().GetPressedPart(), ScrollPart::Thumb);
    Mouse(WM_MOUSEMOVE, OnBar(grab + 30));
    const int dragged = layout.PositionAt(layout.thumbStart + 30, Bar().GetShownInfo());
    EXPECT_GT(dragged, 1 + page);
    EXPECT_EQ(m_list.GetTopIndex(), dragged);
    EXPECT_EQ(Bar().GetLayout().thumbStart, layout.thumbStart + 30);
    Mouse(WM_LBUTTONUP, OnBar(grab + 30));
    EXPECT_EQ(m_list.GetTopIndex(), dragged);

    // The wheel (the focus's) and the keys scroll the list by itself: the bar follows.
    m_list.SetFocus();
    platform::user::InjectMouse(WM_MOUSEWHEEL, OnBar(80), WHEEL_DELTA);
    test::PumpPending();
    EXPECT_LT(m_list.GetTopIndex(), dragged);
    EXPECT_EQ(Bar().GetShownInfo().nPos, m_list.GetTopIndex());
    m_list.SendMessage(WM_KEYDOWN, VK_END, 0);
    m_list.UpdateWindow();
    test::PumpPending();
    EXPECT_EQ(Bar().GetShownInfo().nPos, 100 - page);
    layout = Bar().GetLayout();
    EXPECT_EQ(layout.thumbStart + layout.thumbLength, 160 - kSide);
    EXPECT_EQ(BarPixel(layout.thumbStart + 1), CellColour(CSkinScrollBar::kThumbV, CSkinScrollBar::kNormal));

    // New rows: the range follows and the thumb moves up.
    AddRows(100);
    EXPECT_EQ(Bar().GetShownInfo().nMax, 199);
    EXPECT_LT(Bar().GetLayout().thumbStart, layout.thumbStart);
}

TEST_F(SkinScrollTest, AHeldArrowRepeatsUntilReleasedAndALostCaptureEndsThePress) {
    Wrap();
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    m_list.SendMessage(WM_KEYDOWN, VK_END, 0);
    m_list.UpdateWindow();
    test::PumpPending();
    const int end = m_list.GetTopIndex();
    ASSERT_GT(end, 10);
    Mouse(WM_LBUTTONDOWN, OnBar(4));
    EXPECT_EQ(m_list.GetTopIndex(), end - 1);
    clock.Advance(platform::user::kScrollRepeatDelayMs);
    test::PumpPending();
    EXPECT_EQ(m_list.GetTopIndex(), end - 2);
    for (int i = 0; i < 3; ++i) {
        clock.Advance(platform::user::kScrollRepeatIntervalMs);
        test::PumpPending();
    }
    EXPECT_EQ(m_list.GetTopIndex(), end - 5);
    // Off the arrow it holds still, back on it goes on.
    Mouse(WM_MOUSEMOVE, OnBar(80));
    clock.Advance(platform::user::kScrollRepeatIntervalMs);
    test::PumpPending();
    EXPECT_EQ(m_list.GetTopIndex(), end - 5);
    Mouse(WM_LBUTTONUP, OnBar(80));
    clock.Advance(platform::user::kScrollRepeatDelayMs);
    test::PumpPending();
    EXPECT_EQ(m_list.GetTopIndex(), end - 5) << "nothing repeats after the release";

    // Another window takes the mouse while the arrow is held: the press is over.
    Mouse(WM_LBUTTONDOWN, OnBar(4));
    m_parent.SetCapture();
    EXPECT_EQ(Bar().GetPressedPart(), ScrollPart::None);
    const int top = m_list.GetTopIndex();
    clock.Advance(platform::user::kScrollRepeatDelayMs);
    test::PumpPending();
    EXPECT_EQ(m_list.GetTopIndex(), top);
}

} // namespace
