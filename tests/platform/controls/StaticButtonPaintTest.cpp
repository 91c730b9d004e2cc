// The static and button controls paint themselves with the system look: checked on the pixels
// they leave, headless.

#include "platform/mfc/Button.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/MessageBoxDialog.h"
#include "platform/mfc/Static.h"

#include "platform/controls/EditTypes.h"
#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

// Tests read a pixel of exactly this colour inside a control as the parent's own background, so it
// has to differ from the button face, the yellow brush and the text colour RGB(0, 0, 200) used
// below.
constexpr COLORREF kParentColour = RGB(30, 160, 90);

// The parent: fills itself with kParentColour and answers WM_CTLCOLORSTATIC / WM_CTLCOLORBTN with
// `brush` (a hollow brush also makes the text background transparent).
class CPaintParent : public CWnd {
public:
    // Null leaves the answer to CWnd::OnCtlColor. The parent holds the handle without owning it:
    // the test that creates a brush also deletes it.
    HBRUSH brush = nullptr;
    // The nCtlColor codes in the order they were asked, including those answered by the base
    // class. It grows until a test clears it.
    std::vector<UINT> asked;

protected:
    // Draws nothing itself: BeginPaint sends the pending WM_ERASEBKGND, which reaches
    // OnEraseBkgnd, and validates the update region. Without the pair the window would stay
    // invalid and keep asking to be painted.
    void OnPaint() override {
        PAINTSTRUCT ps{};
        ::BeginPaint(m_hWnd, &ps);
        ::EndPaint(m_hWnd, &ps);
    }
    BOOL OnEraseBkgnd(CDC* pDC) override {
        RECT client{};
        GetClientRect(&client);
        // Made and deleted within one erase, so repeated repaints leave no GDI object behind.
        const HBRUSH fill = ::CreateSolidBrush(kParentColour);
        ::FillRect(pDC->m_hDC, &client, fill);
        ::DeleteObject(fill);
        // TRUE says the background is done, so no default erase follows over the fill.
        return TRUE;
    }
    // Records the question first, then answers it. The text colour is set on the control's own DC,
    // which the control goes on to draw with; that is how a test recognises text painted with the
    // parent's settings.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override {
        asked.push_back(nCtlColor);
        if (brush != nullptr) {
            if (brush == static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH))) {
                ::SetBkMode(pDC->m_hDC, TRANSPARENT);
            }
            ::SetTextColor(pDC->m_hDC, RGB(0, 0, 200));
            return brush;
        }
        return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    }
};

// What a window shows: the bounding box of the pixels unlike `background`, and how many.
struct Ink {
    // Starts inside out so that the first pixel sets all four sides through min and max. With no
    // ink it stays {INT_MAX, INT_MAX, -1, -1}, so check `count` before trusting a side. Right and
    // bottom are exclusive.
    RECT box{INT_MAX, INT_MAX, -1, -1};
    int count = 0;
    // Distinct colours only; how often one occurs is not kept.
    std::set<COLORREF> colours;
    // Whether a pixel is about the colour: text is smoothed, so its pixels blend into the background.
    bool Has(COLORREF colour, int tolerance = 64) const {
        // The three channels are compared one by one. With the default tolerance of 64, black is
        // matched by (60, 60, 60) but not by (70, 60, 60), because one channel out of range is
        // enough to fail.
        return std::any_of(colours.begin(), colours.end(), [&](COLORREF c) {
            return std::abs(GetRValue(c) - GetRValue(colour)) <= tolerance &&
                   std::abs(GetGValue(c) - GetGValue(colour)) <= tolerance &&
                   std::abs(GetBValue(c) - GetBValue(colour)) <= tolerance;
        });
    }
};

// Reads back what is already on the window and paints nothing, so the caller must have updated the
// window first. `within` is in client coordinates and replaces the client area as it stands,
// without being clipped to it.
Ink InkOf(HWND window, COLORREF background, const RECT* within = nullptr) {
    RECT area{};
    ::GetClientRect(window, &area);
    if (within != nullptr) {
        area = *within;
    }
    Ink ink;
    const HDC dc = ::GetDC(window);
    for (LONG y = area.top; y < area.bottom; ++y) {
        for (LONG x = area.left; x < area.right; ++x) {
            const COLORREF c = ::GetPixel(dc, x, y);
            // The comparison is exact, so the faintest smoothed edge of a letter counts as ink.
            // The background passed in must be the precise colour the control was filled with.
            if (c == background) {
                continue;
            }
            ++ink.count;
            // One is added because right and bottom are exclusive: a single ink pixel at (5, 3)
            // gives the box {5, 3, 6, 4}, one wide and one high.
            ink.box = RECT{std::min(ink.box.left, x), std::min(ink.box.top, y),
                           std::max(ink.box.right, x + 1), std::max(ink.box.bottom, y + 1)};
            ink.colours.insert(c);
        }
    }
    ::ReleaseDC(window, dc);
    return ink;
}

COLORREF PixelOf(HWND window, int x, int y) {
    const HDC dc = ::GetDC(window);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(window, dc);
    return c;
}

class StaticButtonPaintTest : public ::testing::Test {
protected:
    // The presenter is installed before the first window is created. A failed ASSERT here makes
    // gtest skip the test body, so the tests may rely on a live parent.
    void SetUp() override {
        platform::display::InstallPresenter();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    }
    void TearDown() override { parent.DestroyWindow(); }

    // The parent, then its children, painted now.
    void PaintAll() {
        ::RedrawWindow(parent, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }

    // gtest builds a new fixture for each test, so `brush` starts null and `asked` empty whatever
    // the test before it did.
    CPaintParent parent;
};

TEST_F(StaticButtonPaintTest, StaticTextGoesWhereItsStyleAlignsIt) {
    // The parent's brush stays null here, so the base class answers for the label and its
    // background is the button face, against which the ink is measured.
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const struct {
        DWORD style;
        const char* text;
        int left, right;      // where the text's ink must begin and end (-1: anywhere)
        bool centredVertical; // else it starts at the top
    } cases[] = {
        {SS_LEFT, "Abc", 0, -1, false},
        {SS_CENTER, "Abc", -1, -1, false},
        {SS_RIGHT, "Abc", -1, 200, false},
        {SS_LEFT | SS_CENTERIMAGE, "Abc", 0, -1, true},
        {SS_CENTER | SS_CENTERIMAGE, "Abc", -1, -1, true},
    };
    for (const auto& c : cases) {
        CStatic label;
        // The label is 200 wide and 50 high, which is where the 200, 100 and 25 in the checks come
        // from.
        ASSERT_TRUE(label.Create(c.text, WS_CHILD | WS_VISIBLE | c.style, CRect(10, 10, 210, 60), &parent));
        PaintAll();
        const Ink ink = InkOf(label, face);
        ASSERT_GT(ink.count, 0) << c.style;
        if (c.left >= 0) {
            // Two pixels of slack, since a glyph's ink need not begin exactly at the edge of its
            // cell. The right side gets the same allowance.
            EXPECT_LE(ink.box.left, c.left + 2) << c.style;
        }
        if (c.right >= 0) {
            EXPECT_GE(ink.box.right, c.right - 2) << c.style;
        }
        // The low bits hold the alignment and the mask drops SS_CENTERIMAGE: SS_CENTER |
        // SS_CENTERIMAGE is 0x201, and 0x201 & 3 is 1, which is SS_CENTER.
        if ((c.style & 3) == SS_CENTER) {
            EXPECT_NEAR((ink.box.left + ink.box.right) / 2, 100, 3) << c.style;
        }
        if (c.centredVertical) {
            // The middle of the ink is compared, not the middle of the text line. Capitals without
            // descenders sit a little off the line's centre, hence the tolerance of 3.
            EXPECT_NEAR((ink.box.top + ink.box.bottom) / 2, 25, 3) << c.style;
        } else {
            EXPECT_LT(ink.box.top, 6) << c.style;
        }
        // The next case puts its label in the same place, so this one has to be gone before the
        // next painting.
        label.DestroyWindow();
    }
}

TEST_F(StaticButtonPaintTest, StaticTextPrefixesAndWrapping) {
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // Creates, paints, measures and destroys one label at a fixed origin, so the boxes of
    // different samples can be compared directly. It uses EXPECT because a fatal ASSERT returns
    // without a value and cannot stand in a lambda that returns Ink.
    const auto inkOf = [&](const char* text, DWORD style, int width = 200) {
        CStatic label;
        EXPECT_TRUE(
            label.Create(text, WS_CHILD | WS_VISIBLE | style, CRect(10, 10, 10 + width, 90), &parent));
        PaintAll();
        const Ink ink = InkOf(label, face);
        label.DestroyWindow();
        return ink;
    };
    // The three samples share letters and position, so a difference in ink comes from the '&'
    // alone: swallowed and turned into an underline, or drawn as a character that pushes the rest
    // to the right.
    const Ink plain = inkOf("Abc", SS_LEFT);
    const Ink prefixed = inkOf("&Abc", SS_LEFT);
    const Ink literal = inkOf("&Abc", SS_LEFT | SS_NOPREFIX);
    EXPECT_EQ(plain.box.right, prefixed.box.right) << "the '&' is not drawn";
    EXPECT_GT(prefixed.count, plain.count) << "the 'A' is underlined";
    EXPECT_GT(prefixed.box.bottom, plain.box.bottom) << "the underline is below the letters";
    EXPECT_GT(literal.box.right, plain.box.right) << "SS_NOPREFIX draws the '&'";

    const char* longText = "one two three four five six seven";
    const Ink wrapped = inkOf(longText, SS_LEFT, 60);
    // The same 60 pixels of width, but this style does not wrap: the text runs past the edge and
    // is cut, which gives the height of one line to measure the wrapped text by.
    const Ink oneLine = inkOf(longText, SS_LEFTNOWORDWRAP, 60);
    // More than twice the height of one line means the text broke more than once, so a single
    // break would not pass.
    EXPECT_GT(wrapped.box.bottom - wrapped.box.top, 2 * (oneLine.box.bottom - oneLine.box.top))
        << "SS_LEFT wraps at words";
}

TEST_F(StaticButtonPaintTest, ParentsBrushFillsAndAHollowOneKeepsTheParentsBackground) {
    const HBRUSH yellow = ::CreateSolidBrush(RGB(250, 240, 100));
    const struct {
        const char* what;
        const char* className;
        DWORD style;
        // At x = 150 of 200 the short "Abc" has long ended, even where a mark stands before it.
        POINT empty; // a point of the control that shows only the background
    } controls[] = {
        {"static", "Static", SS_LEFT, {150, 20}},
        {"check box", "Button", BS_AUTOCHECKBOX, {150, 20}},
        {"radio", "Button", BS_AUTORADIOBUTTON, {150, 20}},
    };
    for (const auto& c : controls) {
        // The solid brush must show at the empty point as itself. The hollow one paints nothing,
        // so the same point must show the parent's fill.
        for (const HBRUSH brush : {yellow, static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH))}) {
            parent.brush = brush;
            // Cleared for each control and brush, so that the CTLCOLOR_STATIC looked for below was
            // asked on behalf of this control.
            parent.asked.clear();
            CWnd control;
            ASSERT_TRUE(control.CreateEx(0, c.className, "Abc", WS_CHILD | WS_VISIBLE | c.style, 10, 10, 200,
                                         30, parent, nullptr));
            PaintAll();
            EXPECT_EQ(brush == yellow ? RGB(250, 240, 100) : kParentColour,
                      PixelOf(control, c.empty.x, c.empty.y))
                << c.what;
            // The background is sampled from the control itself, so one check serves both brushes:
            // whatever differs from the empty point is text or mark.
            EXPECT_TRUE(InkOf(control, PixelOf(control, c.empty.x, c.empty.y)).Has(RGB(0, 0, 200)))
                << c.what << ": the text is in the colour the parent set";
            // Check boxes and radio buttons ask as statics do, with CTLCOLOR_STATIC; CTLCOLOR_BTN
            // is not what they send for their background.
            EXPECT_NE(std::find(parent.asked.begin(), parent.asked.end(), CTLCOLOR_STATIC),
                      parent.asked.end())
                << c.what;
            control.DestroyWindow();
        }
    }
    // The parent lets go of its brush before the yellow one is deleted, so it cannot hand out a
    // dead handle.
    parent.brush = nullptr;
    ::DeleteObject(yellow);
}

TEST_F(StaticButtonPaintTest, ASeeThroughControlsOldTextGoesWhenItChanges) {
    // With a hollow brush the control cannot wipe its own old text. The old letters go only if
    // changing the text also makes the parent draw again beneath the control.
    parent.brush = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    const struct {
        const char* className;
        DWORD style;
        int textLeft; // where the text begins
    } controls[] = {{"Static", SS_LEFT, 0}, {"Button", BS_AUTOCHECKBOX, 17}};
    for (const auto& c : controls) {
        CWnd control;
        ASSERT_TRUE(control.CreateEx(0, c.className, "WWWWWWWWWW", WS_CHILD | WS_VISIBLE | c.style, 10, 10,
                                     200, 30, parent, nullptr));
        PaintAll();
        // Ten wide letters reach more than 60 pixels past the start of the text, far beyond the 15
        // allowed after the change, so a leftover letter cannot go unnoticed.
        EXPECT_GT(InkOf(control, kParentColour).box.right, c.textLeft + 60) << c.className;
        control.SetWindowText("i");
        // The parent goes first so that its background is in place before the control draws the
        // new text over it. UpdateWindow paints only what is already invalid, so this also proves
        // that SetWindowText invalidated the parent.
        parent.UpdateWindow();
        control.UpdateWindow();
        // Starts at the text, so the check box's own mark is not counted as ink.
        const RECT text{c.textLeft, 0, 200, 30};
        const Ink ink = InkOf(control, kParentColour, &text);
        EXPECT_GT(ink.count, 0) << c.className << ": the new text";
        EXPECT_LT(ink.box.right, c.textLeft + 15) << c.className << ": the parent drew its background again";
        control.DestroyWindow();
    }
    parent.brush = nullptr;
}

// A parent that clips its children never paints under them: a control it gives a hollow brush
// has the parent's drawing put under it when it paints, at first and after a change of its own.
TEST_F(StaticButtonPaintTest, ASeeThroughControlShowsItsClippingParentsDrawing) {
    parent.ModifyStyle(0, WS_CLIPCHILDREN);
    parent.brush = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    // The system asks for a read-only edit as a static and for a writable one under CTLCOLOR_EDIT.
    // The parent gives its brush for whatever code it is asked with, so both edits become
    // see-through.
    const struct {
        const char* className;
        DWORD style;
        int textLeft;
    } controls[] = {
        {"Static", SS_LEFT, 0},
        {"Button", BS_AUTOCHECKBOX, 17},
        {"Edit", ES_READONLY | ES_AUTOHSCROLL, 0},
        {"Edit", ES_AUTOHSCROLL, 0},
    };
    for (const auto& c : controls) {
        CWnd control;
        ASSERT_TRUE(control.CreateEx(0, c.className, "WWWWWWWWWW", WS_CHILD | WS_VISIBLE | c.style, 10, 10,
                                     200, 30, parent, nullptr));
        PaintAll();
        // Near the right edge, beyond the ten letters. The parent's clipping keeps its own
        // painting out of here, so this colour can only have been put there as part of the
        // control's painting.
        EXPECT_EQ(kParentColour, PixelOf(control, 190, 15)) << c.className << c.style;
        const Ink first = InkOf(control, kParentColour);
        EXPECT_GT(first.box.right, c.textLeft + 60) << c.className << c.style;
        EXPECT_TRUE(first.Has(RGB(0, 0, 200))) << c.className << c.style << ": the parent's text colour";
        control.SetWindowText("i");
        control.UpdateWindow(); // the parent is not painted again
        const RECT text{c.textLeft, 0, 200, 30};
        // Again measured from the start of the text. The old letters reached past textLeft + 60,
        // so a right side below textLeft + 15 shows that the background was renewed before "i" was
        // drawn.
        const Ink ink = InkOf(control, kParentColour, &text);
        EXPECT_GT(ink.count, 0) << c.className << c.style << ": the new text";
        EXPECT_LT(ink.box.right, c.textLeft + 15) << c.className << c.style << ": the old text went";
        control.DestroyWindow();
    }
    parent.brush = nullptr;
    parent.ModifyStyle(WS_CLIPCHILDREN, 0);
}

TEST_F(StaticButtonPaintTest, DisabledStaticIsGreyAndRepaintsOnTextAndEnable) {
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    CStatic label;
    ASSERT_TRUE(label.Create("Abc", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 40), &parent));
    PaintAll();
    EXPECT_TRUE(InkOf(label, face).Has(::GetSysColor(COLOR_WINDOWTEXT)));
    label.EnableWindow(FALSE);
    // No PaintAll here: UpdateWindow repaints only an invalid window, so the grey text appears
    // only if EnableWindow invalidated the label. The update after SetWindowText below works the
    // same way.
    label.UpdateWindow();
    const Ink grey = InkOf(label, face);
    // A narrower tolerance than the default 64, so that the pixels have to be close to the grey
    // itself.
    EXPECT_TRUE(grey.Has(::GetSysColor(COLOR_GRAYTEXT), 24));
    // The half that decides: smoothed dark text can leave grey pixels at its edges too, but
    // disabled text must leave none near the normal text colour.
    EXPECT_FALSE(grey.Has(::GetSysColor(COLOR_WINDOWTEXT)));
    const int before = grey.box.right;
    label.SetWindowText("Abcdefgh");
    label.UpdateWindow();
    EXPECT_GT(InkOf(label, face).box.right, before) << "the new text is shown";
}

TEST_F(StaticButtonPaintTest, BitmapAndIconStatics) {
    // A 20 x 12 bitmap, blue.
    const HDC screen = ::GetDC(nullptr);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 20, 12);
    const HDC memory = ::CreateCompatibleDC(screen);
    // A bitmap can be selected into only one memory DC at a time, so the old object goes back
    // before the controls draw this one.
    const HGDIOBJ old = ::SelectObject(memory, bitmap);
    const RECT all{0, 0, 20, 12};
    const HBRUSH blue = ::CreateSolidBrush(RGB(0, 0, 255));
    ::FillRect(memory, &all, blue);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);

    CStatic picture;
    ASSERT_TRUE(picture.Create("", WS_CHILD | WS_VISIBLE | SS_BITMAP, CRect(10, 10, 100, 100), &parent));
    // SetBitmap returns the bitmap it replaces, and a new control has none.
    EXPECT_EQ(nullptr, picture.SetBitmap(bitmap));
    EXPECT_EQ(bitmap, picture.GetBitmap());
    CRect rect;
    picture.GetClientRect(&rect);
    EXPECT_EQ(CSize(20, 12), rect.Size()) << "the control takes the bitmap's size";
    CStatic centred;
    // SS_CENTERIMAGE keeps the control at 60 x 40. The bitmap then covers columns 20 to 39 and
    // rows 14 to 25, so (30, 20) is blue and (5, 5) is background.
    ASSERT_TRUE(centred.Create("", WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_CENTERIMAGE,
                               CRect(110, 10, 170, 50), &parent));
    centred.SetBitmap(bitmap);
    CStatic icon;
    // Made 10 x 10 on purpose, so that the 32 x 32 found later must come from the icon.
    ASSERT_TRUE(icon.Create("", WS_CHILD | WS_VISIBLE | SS_ICON, CRect(200, 10, 210, 20), &parent));
    // A shared system icon: unlike the bitmap, it is not destroyed at the end.
    const HICON question = ::LoadIcon(nullptr, IDI_QUESTION);
    icon.SetIcon(question);
    EXPECT_EQ(question, icon.GetIcon());
    PaintAll();
    EXPECT_EQ(RGB(0, 0, 255), PixelOf(picture, 10, 6));
    EXPECT_EQ(RGB(0, 0, 255), PixelOf(centred, 30, 20)) << "centred";
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), PixelOf(centred, 5, 5)) << "the brush around it";
    icon.GetClientRect(&rect);
    EXPECT_EQ(CSize(32, 32), rect.Size());
    // A 32 x 32 icon has 1024 pixels. Asking for just over 100 proves that it was drawn without
    // depending on its exact picture.
    EXPECT_GT(InkOf(icon, ::GetSysColor(COLOR_BTNFACE)).count, 100) << "the icon is drawn";
    // A BS_BITMAP push button shows the bitmap centred on its face in place of its caption.
    CButton pictured;
    // An 80 x 30 face puts the bitmap at columns 30 to 49 and rows 9 to 20: (40, 15) falls on it
    // and (20, 15) beside it.
    ASSERT_TRUE(
        pictured.Create("OK", WS_CHILD | WS_VISIBLE | BS_BITMAP, CRect(10, 120, 90, 150), &parent, 411));
    EXPECT_EQ(nullptr, pictured.SetBitmap(bitmap));
    EXPECT_EQ(bitmap, pictured.GetBitmap());
    // This button was made after PaintAll, so it needs an update of its own.
    pictured.UpdateWindow();
    EXPECT_EQ(RGB(0, 0, 255), PixelOf(pictured, 40, 15));
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), PixelOf(pictured, 20, 15)) << "the face beside it";
    // The bitmap belongs to the test. The controls showing it go first and the bitmap is deleted
    // after them.
    pictured.DestroyWindow();
    picture.DestroyWindow();
    centred.DestroyWindow();
    ::DeleteObject(blue);
    ::DeleteObject(bitmap);
}

// Owner-drawn statics and buttons: what their DrawItem was given.
template <typename Base> class CDrawn : public Base {
public:
    // One entry per DrawItem call, so the size also tells how often the control was painted.
    std::vector<DRAWITEMSTRUCT> drawn;
    // Stores a copy because the pointer is good only during the call. The HDC inside a stored copy
    // must not be drawn on later.
    void DrawItem(LPDRAWITEMSTRUCT item) override { drawn.push_back(*item); }
};

TEST_F(StaticButtonPaintTest, OwnerDrawnStaticsAndButtonsDrawInDrawItem) {
    // The owner-draw request goes to the parent, which passes it back to the control's DrawItem;
    // CPaintParent needs no code of its own for that.
    CDrawn<CStatic> label;
    ASSERT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, CRect(10, 10, 60, 30), &parent, 301));
    CDrawn<CButton> button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 40, 60, 60), &parent, 302));
    PaintAll();
    // Exactly one: a full repaint must not ask an owner-drawn control twice.
    ASSERT_EQ(1u, label.drawn.size());
    EXPECT_EQ(ODT_STATIC, label.drawn[0].CtlType);
    EXPECT_EQ(301u, label.drawn[0].CtlID);
    // The item rectangle is in the control's own coordinates: 60 - 10 by 30 - 10, starting at
    // zero.
    EXPECT_EQ(CRect(0, 0, 50, 20), CRect(label.drawn[0].rcItem));
    ASSERT_EQ(1u, button.drawn.size());
    EXPECT_EQ(ODT_BUTTON, button.drawn[0].CtlType);
    EXPECT_EQ(0u, button.drawn[0].itemState & ODS_SELECTED);
    // Changes the pushed look alone, with no click. The second entry shows that the change
    // invalidated the button and was painted once.
    button.SetState(TRUE);
    button.UpdateWindow();
    ASSERT_EQ(2u, button.drawn.size());
    EXPECT_NE(0u, button.drawn[1].itemState & ODS_SELECTED) << "pushed";
    button.EnableWindow(FALSE);
    button.UpdateWindow();
    // Looks at the last entry, because the number of paintings that disabling causes is not part
    // of the check.
    EXPECT_NE(0u, button.drawn.back().itemState & ODS_DISABLED);
}

TEST_F(StaticButtonPaintTest, PushButtonFaces) {
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW),
                   frame = ::GetSysColor(COLOR_WINDOWFRAME), face = ::GetSysColor(COLOR_BTNFACE);
    const struct {
        const char* what;
        DWORD style;
        bool pushed;
        int check;
        // Light from the top left: a raised face has its highlight at (1, 1), a pushed one has the
        // shadow there or at the corner. A default button spends its outermost pixel on the frame,
        // which moves its edges inwards.
        COLORREF corner, inner; // the pixels at (0, 0) and (1, 1)
        int inset;              // of the bottom-right edge: 1 inside the default frame
    } cases[] = {
        {"raised", BS_PUSHBUTTON, false, BST_UNCHECKED, face, light, 0},
        {"pushed in", BS_PUSHBUTTON, true, BST_UNCHECKED, shadow, face, 0},
        {"default", BS_DEFPUSHBUTTON, false, BST_UNCHECKED, frame, face, 1},
        {"default pushed", BS_DEFPUSHBUTTON, true, BST_UNCHECKED, frame, shadow, 1},
        {"push-like, unchecked", BS_AUTOCHECKBOX | BS_PUSHLIKE, false, BST_UNCHECKED, face, light, 0},
        {"push-like, checked", BS_AUTOCHECKBOX | BS_PUSHLIKE, false, BST_CHECKED, shadow, face, 0},
    };
    for (const auto& c : cases) {
        CButton button;
        ASSERT_TRUE(
            button.Create("OK", WS_CHILD | WS_VISIBLE | c.style, CRect(10, 10, 90, 40), &parent, 401));
        button.SetState(c.pushed);
        button.SetCheck(c.check);
        PaintAll();
        EXPECT_EQ(c.corner, PixelOf(button, 0, 0)) << c.what;
        EXPECT_EQ(c.inner, PixelOf(button, 1, 1)) << c.what;
        // The button is 80 x 30, so its last pixel is (79, 29), or (78, 28) inside a default
        // frame. The expected colour follows from the case: "raised" has no shadow at its top left
        // and ends in the dark shadow, while "default pushed" has shadow at (1, 1) and so ends in
        // shadow too.
        EXPECT_EQ(c.corner == shadow || c.inner == shadow ? shadow : ::GetSysColor(COLOR_3DDKSHADOW),
                  PixelOf(button, 79 - c.inset, 29 - c.inset))
            << c.what << ": the bottom-right corner";
        const Ink ink = InkOf(button, face, nullptr);
        EXPECT_TRUE(ink.Has(::GetSysColor(COLOR_BTNTEXT))) << c.what << ": the caption";
        button.DestroyWindow();
    }
    // A pressed caption moves down and right by a pixel.
    CButton button;
    ASSERT_TRUE(
        button.Create("OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 90, 40), &parent, 402));
    PaintAll();
    // Leaves out four pixels on each side of the 80 x 30 face, so edges and frame are not counted
    // and the box is that of the caption alone.
    const RECT inside{4, 4, 76, 26};
    const RECT up = InkOf(button, face, &inside).box;
    button.SetState(TRUE);
    button.UpdateWindow();
    const RECT down = InkOf(button, face, &inside).box;
    EXPECT_EQ(up.left + 1, down.left);
    EXPECT_EQ(up.top + 1, down.top);
}

TEST_F(StaticButtonPaintTest, FocusMovesTheDefaultFrameAndDrawsTheFocusRectangle) {
    CButton ok, other;
    ASSERT_TRUE(
        ok.Create("OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, CRect(10, 10, 90, 40), &parent, IDOK));
    ASSERT_TRUE(
        other.Create("No", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(100, 10, 180, 40), &parent, 7));
    PaintAll();
    const COLORREF frame = ::GetSysColor(COLOR_WINDOWFRAME);
    EXPECT_EQ(frame, PixelOf(ok, 0, 0));
    EXPECT_NE(frame, PixelOf(other, 0, 0));
    // Inside the frame and the edges but wide enough to hold the focus rectangle, so the count
    // taken with the focus differs from the one without it by the dots.
    const RECT inside{3, 3, 77, 27};
    const int unfocused = InkOf(other, ::GetSysColor(COLOR_BTNFACE), &inside).count;
    other.SetFocus();
    // Both buttons are updated since both change: one gives up the frame, the other takes it.
    ok.UpdateWindow();
    other.UpdateWindow();
    EXPECT_NE(frame, PixelOf(ok, 0, 0)) << "the focused push button is the default now";
    EXPECT_EQ(frame, PixelOf(other, 0, 0));
    EXPECT_GT(InkOf(other, ::GetSysColor(COLOR_BTNFACE), &inside).count, unfocused + 40) << "the focus dots";
    ::SetFocus(nullptr);
    ok.UpdateWindow();
    other.UpdateWindow();
    EXPECT_EQ(frame, PixelOf(ok, 0, 0)) << "back on the default button";
}

TEST_F(StaticButtonPaintTest, CheckAndRadioMarks) {
    const COLORREF window = ::GetSysColor(COLOR_WINDOW), text = ::GetSysColor(COLOR_WINDOWTEXT),
                   grey = ::GetSysColor(COLOR_GRAYTEXT);
    const struct {
        const char* what;
        DWORD style;
        int check;
        // The lower limits leave room in the shape of the mark. The colour itself is compared
        // exactly, so the mark must be drawn unsmoothed.
        int marks; // ink of the mark's colour inside the box: 0, or at least this many
        COLORREF colour;
    } cases[] = {
        {"unchecked box", BS_AUTOCHECKBOX, BST_UNCHECKED, 0, text},
        {"checked box", BS_AUTOCHECKBOX, BST_CHECKED, 20, text},
        {"indeterminate box", BS_AUTO3STATE, BST_INDETERMINATE, 20, grey},
        {"unchecked radio", BS_AUTORADIOBUTTON, BST_UNCHECKED, 0, text},
        {"checked radio", BS_AUTORADIOBUTTON, BST_CHECKED, 8, text},
    };
    for (const auto& c : cases) {
        CButton button;
        ASSERT_TRUE(
            button.Create("Abc", WS_CHILD | WS_VISIBLE | c.style, CRect(10, 10, 110, 30), &parent, 501));
        PaintAll();
        // Set after the first painting, so the mark shows up only if SetCheck invalidated the
        // button.
        button.SetCheck(c.check);
        button.UpdateWindow();
        // The mark is 13 pixels square at the left, centred on the height.
        const RECT box{3, 6, 10, 13};
        // On a height of 20 the mark begins at row (20 - 13) / 2 = 3 and ends at row 15. `box`
        // takes columns 3 to 9 and rows 6 to 12, the middle of it, so the mark's border is not
        // counted.
        const HDC dc = ::GetDC(button);
        int marked = 0;
        for (LONG y = box.top; y < box.bottom; ++y) {
            for (LONG x = box.left; x < box.right; ++x) {
                marked += ::GetPixel(dc, x, y) == c.colour ? 1 : 0;
            }
        }
        EXPECT_EQ(window, ::GetPixel(dc, 2, 5)) << c.what << ": the mark's white inside";
        ::ReleaseDC(button, dc);
        if (c.marks == 0) {
            EXPECT_EQ(0, marked) << c.what;
        } else {
            EXPECT_GE(marked, c.marks) << c.what;
        }
        // Starts at column 15, past the 13 pixels of the mark, so ink found here belongs to the
        // caption.
        const RECT beside{15, 0, 100, 20};
        const Ink caption = InkOf(button, ::GetSysColor(COLOR_BTNFACE), &beside);
        EXPECT_TRUE(caption.Has(text)) << c.what << ": the caption beside the mark";
        button.DestroyWindow();
    }
}

TEST_F(StaticButtonPaintTest, GroupBoxCutsItsCaptionIntoTheEtchedFrame) {
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW), face = ::GetSysColor(COLOR_BTNFACE);
    const struct {
        DWORD align;
        int captionCentre; // -1: starts near the left
    } cases[] = {{0, -1}, {BS_CENTER, 100}};
    for (const auto& c : cases) {
        CButton group;
        ASSERT_TRUE(group.Create("Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX | c.align,
                                 CRect(10, 10, 210, 110), &parent, 601));
        PaintAll();
        // The caption's ink on the top rows, the frame's line below its middle.
        const RECT top{0, 0, 200, 14};
        const Ink caption = InkOf(group, face, &top);
        ASSERT_TRUE(caption.Has(::GetSysColor(COLOR_WINDOWTEXT)));
        if (c.captionCentre < 0) {
            EXPECT_LT(caption.box.left, 14);
        }
        int lineRow = -1;
        for (int y = 0; y < 14 && lineRow < 0; ++y) {
            // Looks for the first row that has shadow near both ends, at columns 2 and 195. A
            // caption between them cannot be taken for the line, and one end alone is not enough.
            if (PixelOf(group, 2, y) == shadow && PixelOf(group, 199 - 4, y) == shadow) {
                lineRow = y;
            }
        }
        // Fatal, because the pixels below are read along this row and -1 would mean that no line
        // was found.
        ASSERT_GE(lineRow, 3) << "the frame's top line runs through the caption's middle";
        // Along that line: shadow at both ends, broken where the caption is.
        int gap = 0;
        for (int x = 2; x < 196; ++x) {
            // Counts the pixels of the row that are not shadow. An unbroken line would give 0.
            gap += PixelOf(group, x, lineRow) == shadow ? 0 : 1;
        }
        EXPECT_GT(gap, 20) << "the caption cuts the line";
        // Row 60 is well below the caption and above the bottom line, so only the side of the
        // frame can be met here. The highlight next to the shadow makes the groove.
        EXPECT_EQ(shadow, PixelOf(group, 0, 60)) << "the left side";
        EXPECT_EQ(::GetSysColor(COLOR_BTNHIGHLIGHT), PixelOf(group, 1, 60)) << "etched";
        EXPECT_EQ(kParentColour, PixelOf(group, 100, 60)) << "the inside is left to what is behind";
        group.DestroyWindow();
    }
}

TEST_F(StaticButtonPaintTest, ATemplatedDialogAndAMessageBoxShowTheirControls) {
    platform::DialogTemplate t;
    t.id = 4211;
    t.caption = "Probe";
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    t.cx = 160;
    t.cy = 70;
    t.controls = {
        {100, "Static", "Name:", WS_VISIBLE | SS_LEFT, 10, 10, 60, 10},
        {101, "Button", "Remember", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 10, 26, 80, 12},
        {IDOK, "Button", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 20, 48, 50, 14},
        {IDCANCEL, "Button", "Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 90, 48, 50, 14},
    };
    CDialog dialog;
    // Created modeless, so no modal loop runs and the test can paint and probe the dialog itself.
    // The message box below is made the same way.
    ASSERT_TRUE(dialog.CreateIndirect(std::make_shared<platform::DialogTemplate>(t), nullptr));
    dialog.ShowWindow(SW_SHOW);
    ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    RECT client{};
    dialog.GetClientRect(&client);
    // The probe is taken from the real client width, at the top right, where the template places
    // no control.
    EXPECT_EQ(face, PixelOf(dialog, client.right - 3, 3)) << "the dialog's background";
    for (int id : {100, 101, IDOK, IDCANCEL}) {
        const HWND control = ::GetDlgItem(dialog, id);
        EXPECT_TRUE(InkOf(control, face).Has(::GetSysColor(COLOR_BTNTEXT))) << id << " shows its text";
    }
    EXPECT_EQ(::GetSysColor(COLOR_WINDOWFRAME), PixelOf(::GetDlgItem(dialog, IDOK), 0, 0)) << "the default";
    dialog.DestroyWindow();

    platform::MessageBoxRequest request;
    request.caption = "Box";
    request.text = "Delete the file?";
    request.flags = MB_YESNO | MB_ICONQUESTION;
    // The same request goes to the constructor and to MakeTemplate, so the dialog object and its
    // controls agree on the text, icon and buttons.
    CMessageBoxDialog box(request);
    ASSERT_TRUE(box.CreateIndirect(CMessageBoxDialog::MakeTemplate(request), nullptr));
    box.ShowWindow(SW_SHOW);
    ::RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const HWND icon = ::GetDlgItem(box, CMessageBoxDialog::kIconId);
    ASSERT_NE(nullptr, icon);
    EXPECT_GT(InkOf(icon, face).count, 100) << "the question icon";
    RECT iconRect{}, textRect{};
    ::GetWindowRect(icon, &iconRect);
    ::GetWindowRect(::GetDlgItem(box, CMessageBoxDialog::kTextId), &textRect);
    // Both rectangles are in screen coordinates, so their sides can be compared without
    // conversion.
    EXPECT_GE(textRect.left, iconRect.right) << "the text beside the icon";
    EXPECT_TRUE(
        InkOf(::GetDlgItem(box, CMessageBoxDialog::kTextId), face).Has(::GetSysColor(COLOR_WINDOWTEXT)));
    // MB_YESNO gives these two buttons, found by their standard ids.
    for (int id : {IDYES, IDNO}) {
        EXPECT_TRUE(InkOf(::GetDlgItem(box, id), face).Has(::GetSysColor(COLOR_BTNTEXT))) << id;
    }
    box.DestroyWindow();
}

} // namespace
