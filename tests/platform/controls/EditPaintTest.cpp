#include "platform/mfc/Edit.h"

#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/Clock.h"
#include "platform/user/Presenter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using Range = std::pair<int, int>;

// The selection's start and end.
Range Selection(CEdit& edit) {
    int start = -1;
    int end = -1;
    edit.GetSel(start, end);
    return {start, end};
}

// "row 0", "row 1" ... on lines of their own.
std::string Rows(int count) {
    std::string text = "row 0";
    for (int row = 1; row < count; ++row) {
        text += "\r\nrow " + std::to_string(row);
    }
    return text;
}

// What the edit's vertical bar holds, after a paint.
SCROLLINFO Bar(CEdit& edit) {
    edit.UpdateWindow();
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_ALL;
    EXPECT_TRUE(edit.GetScrollInfo(SB_VERT, &bar));
    return bar;
}

class EditPaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr));
        ASSERT_TRUE(
            edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 210, 32), &owner, 1240));
        edit.SetWindowText("查找游戏 search");
    }
    void TearDown() override { owner.DestroyWindow(); }

    // How many pixels of a colour the edit shows.
    int Count(COLORREF colour) {
        edit.UpdateWindow();
        const HDC dc = ::GetDC(edit);
        int n = 0;
        for (int y = 0; y < 22; ++y) {
            for (int x = 0; x < 200; ++x) {
                n += ::GetPixel(dc, x, y) == colour;
            }
        }
        ::ReleaseDC(edit, dc);
        return n;
    }

    CWnd owner;
    CEdit edit;
};

TEST_F(EditPaintTest, SystemColoursAndTheSelectionOnlyWhileFocused) {
    EXPECT_EQ(0, Count(::GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_GT(Count(::GetSysColor(COLOR_WINDOW)), 2000) << "an edit's background";
    edit.SetFocus();
    edit.SetSel(0, -1);
    const int selected = Count(::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_GT(selected, 100);
    edit.SetSel(0, 4); // the two Chinese characters only
    const int part = Count(::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_GT(part, 20);
    EXPECT_LT(part, selected);
    owner.SetFocus();
    EXPECT_EQ(0, Count(::GetSysColor(COLOR_HIGHLIGHT))) << "hidden without the focus";
    edit.SetReadOnly(TRUE);
    EXPECT_GT(Count(::GetSysColor(COLOR_BTNFACE)), 2000) << "read-only: a static text's colours";
}

TEST_F(EditPaintTest, AClickPutsTheCaretAtTheNearestCharacterBoundary) {
    const struct {
        int x;
        int start;
        int end;
    } cases[] = {{0, 0, 0}, {199, 15, 15}};
    for (const auto& c : cases) {
        edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, 10));
        edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.x, 10));
        EXPECT_EQ(Selection(edit), Range(c.start, c.end)) << "x " << c.x;
    }
    // A drag from the start to past the end selects everything; a boundary is never inside a
    // double-byte character.
    edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 10));
    edit.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(250, 10));
    edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(250, 10));
    EXPECT_EQ(Selection(edit), Range(0, 15));
    for (int x = 0; x < 60; x += 3) {
        edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 10));
        edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, 10));
        const int start = Selection(edit).first;
        if (start <= 8) {
            EXPECT_EQ(0, start % 2) << "x " << x << " within the Chinese characters";
        }
    }
}

// The client area's pixels of a window.
std::vector<COLORREF> Pixels(CWnd& window) {
    window.UpdateWindow();
    RECT client{};
    ::GetClientRect(window, &client);
    const HDC dc = ::GetDC(window);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            pixels.push_back(::GetPixel(dc, x, y));
        }
    }
    ::ReleaseDC(window, dc);
    return pixels;
}

// Each password character shows as one mark, whatever its width in bytes: the edit looks as a
// plain edit holding the marks does.
TEST_F(EditPaintTest, APasswordShowsOneMarkForEachCharacter) {
    CEdit password;
    ASSERT_TRUE(password.Create(WS_CHILD | WS_VISIBLE | ES_PASSWORD, CRect(10, 40, 210, 62), &owner, 1241));
    password.SetWindowText("ab中c");
    edit.SetWindowText("****");
    EXPECT_EQ(Pixels(password), Pixels(edit));
    password.SetPasswordChar('#');
    edit.SetWindowText("####");
    EXPECT_EQ(Pixels(password), Pixels(edit));
}

void PumpPending() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::DispatchMessage(&msg);
    }
}

// On the test's clock: the caret blinks only while the edit has the focus, and each move shows it
// at once and starts the blink over.
TEST_F(EditPaintTest, TheCaretBlinksWhileFocusedAndShowsOnEachMove) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    owner.SetFocus();
    const std::vector<COLORREF> noCaret = Pixels(edit);
    edit.SetFocus();
    edit.SetSel(15, 15);
    const std::vector<COLORREF> caret = Pixels(edit);
    ASSERT_NE(caret, noCaret);
    const struct {
        std::uint64_t advance;
        bool shown;
    } phases[] = {{529, true}, {1, false}, {530, true}, {530, false}};
    for (const auto& phase : phases) {
        clock.Advance(phase.advance);
        PumpPending();
        EXPECT_EQ(phase.shown, Pixels(edit) == caret) << "after " << phase.advance;
    }
    edit.SendMessage(WM_KEYDOWN, VK_LEFT);
    edit.SendMessage(WM_KEYDOWN, VK_RIGHT);
    EXPECT_EQ(Pixels(edit), caret) << "a move shows the caret";
    clock.Advance(529);
    PumpPending();
    EXPECT_EQ(Pixels(edit), caret) << "the blink starts over";
    owner.SetFocus();
    clock.Advance(2000);
    PumpPending();
    EXPECT_EQ(Pixels(edit), noCaret) << "no caret without the focus";
}

// A multi-line edit without ES_AUTOHSCROLL breaks its lines at its width: after the last space that
// fits, or inside a run without spaces (Chinese text); it looks as an edit holding the line breaks.
TEST_F(EditPaintTest, AMultiLineEditWrapsAtItsWidth) {
    const struct {
        const char* text;
        const char* firstLine;
    } cases[] = {{"alpha beta gamma", "alpha beta "}, {"一二三四五六七八九十", "一二三四五"}};
    const HDC dc = ::GetDC(owner);
    const HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    for (const auto& c : cases) {
        SIZE first{};
        ::GetTextExtentPoint32(dc, c.firstLine, static_cast<int>(std::strlen(c.firstLine)), &first);
        const int width = first.cx + 2 + 2; // the text's margins and a little room
        const DWORD style = WS_CHILD | WS_VISIBLE | ES_MULTILINE;
        CEdit wrapped;
        CEdit broken;
        ASSERT_TRUE(wrapped.Create(style, CRect(0, 0, width, 60), &owner, 1));
        ASSERT_TRUE(broken.Create(style, CRect(150, 0, 150 + width, 60), &owner, 2));
        wrapped.SetWindowText(c.text);
        const std::string text = c.text;
        const std::size_t cut = std::strlen(c.firstLine);
        broken.SetWindowText((text.substr(0, cut) + "\r\n" + text.substr(cut)).c_str());
        EXPECT_EQ(Pixels(wrapped), Pixels(broken)) << c.text;
        wrapped.DestroyWindow();
        broken.DestroyWindow();
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(owner, dc);
}

// Up and down (a line, a page) keep the caret's x on the line they reach, within the lines; a
// single-line edit ignores them.
TEST_F(EditPaintTest, UpAndDownMoveTheCaretByLinesAndPages) {
    CEdit lines;
    ASSERT_TRUE(lines.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, CRect(10, 40, 210, 95),
                             &owner, 1242));
    lines.SetWindowText(Rows(10).c_str());
    const int page = static_cast<int>(Bar(lines).nPage);
    ASSERT_GT(page, 1);
    ASSERT_LE(2 * page, 9) << "two pages down stay within the lines";
    auto at = [](int row) { return row * 7 + 3; }; // "row N\r\n": the caret after "row"
    lines.SetSel(at(0), at(0));
    const struct {
        WPARAM key;
        int caret;
    } steps[] = {{VK_DOWN, at(1)}, {VK_DOWN, at(2)},    {VK_UP, at(1)},          {VK_UP, at(0)},
                 {VK_UP, at(0)},   {VK_NEXT, at(page)}, {VK_NEXT, at(2 * page)}, {VK_PRIOR, at(page)}};
    for (const auto& step : steps) {
        lines.SendMessage(WM_KEYDOWN, step.key);
        EXPECT_EQ(Selection(lines), Range(step.caret, step.caret)) << "key " << step.key;
    }
    edit.SetSel(4, 4);
    edit.SendMessage(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(Selection(edit), Range(4, 4)) << "a single line has no lines to move to";
}

// Keys as the display hands them over: Delete comes with the text DEL (0x7F), which must delete the
// character after the caret and type nothing; no control character of a key enters the text.
TEST_F(EditPaintTest, DeleteDeletesAfterTheCaretAndNoControlCharacterIsTyped) {
    edit.SetWindowText("carduser");
    edit.SetFocus();
    edit.SetSel(0, 0);
    auto press = [](int key, const std::string& text) {
        platform::user::InjectKey(key, true, text);
        platform::user::InjectKey(key, false);
        MSG msg{};
        for (int i = 0; i < 100 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    };
    auto shown = [this] {
        char text[32] = {};
        edit.GetWindowText(text, sizeof text);
        return std::string(text);
    };
    press(VK_DELETE, "\x7f");
    EXPECT_EQ("arduser", shown());
    press(VK_ESCAPE, "\x1b");
    press('A', "\x01"); // Ctrl+A selects all, and types nothing
    EXPECT_EQ("arduser", shown());
    for (const unsigned char c : {0x7F, 0x1B, 0x02, 0x1F}) {
        edit.SetSel(0, 0);
        edit.SendMessage(WM_CHAR, c);
        EXPECT_EQ("arduser", shown()) << "character " << int{c};
    }
}

// A multi-line edit with a vertical bar, as the lobby's read-only list of recent players is: the bar
// shows the lines, its requests and the wheel move the lines shown without moving the caret, and
// what shows is what an edit holding the text from that line on shows.
TEST(EditScrollTest, TheBarAndTheWheelScrollTheLinesShown) {
    platform::display::InstallPresenter();
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, nullptr, nullptr));
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY;
    CEdit list;
    CEdit rest;
    ASSERT_TRUE(list.Create(style, CRect(0, 0, 150, 90), &owner, 1));
    ASSERT_TRUE(rest.Create(style, CRect(160, 0, 310, 90), &owner, 2));
    const std::string text = Rows(20) + "\r\nlast";
    list.SetWindowText(text.c_str());
    const SCROLLINFO bar = Bar(list);
    const int page = static_cast<int>(bar.nPage);
    EXPECT_EQ(0, bar.nMin);
    EXPECT_EQ(20, bar.nMax);
    EXPECT_GT(page, 2);
    EXPECT_LT(page, 10);
    EXPECT_EQ(0, bar.nPos);

    const int bottom = 21 - page;
    const struct {
        UINT message;
        WPARAM wParam;
        int first;
    } steps[] = {
        {WM_VSCROLL, SB_LINEDOWN, 1},
        {WM_VSCROLL, SB_PAGEDOWN, 1 + page},
        {WM_VSCROLL, SB_BOTTOM, bottom},
        {WM_VSCROLL, SB_LINEDOWN, bottom},
        {WM_VSCROLL, SB_PAGEUP, bottom - page},
        {WM_VSCROLL, SB_TOP, 0},
        {WM_VSCROLL, SB_LINEUP, 0},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)), 6},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 3},
    };
    for (const auto& step : steps) {
        list.SendMessage(step.message, step.wParam, 0);
        list.UpdateWindow();
        EXPECT_EQ(step.first, list.SendMessage(EM_GETFIRSTVISIBLELINE)) << step.message << " " << step.wParam;
        EXPECT_EQ(step.first, list.GetScrollPos(SB_VERT)) << step.message << " " << step.wParam;
    }
    EXPECT_EQ(Selection(list), Range(0, 0)) << "scrolling leaves the caret";
    rest.SetWindowText(text.substr(text.find("row 3")).c_str());
    EXPECT_EQ(Pixels(list), Pixels(rest));
    owner.DestroyWindow();
}

} // namespace
