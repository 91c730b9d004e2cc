/*
 * Tests tabs, tool tips, the hot key field, progress and scroll bars, and strings loaded by
 * number. The control tests share one owner window at the screen's corner that records the
 * notifications, commands and scroll requests it gets, so they can tell what a user's action
 * reports from what the program's own calls leave silent. Messages are mostly sent straight to the
 * control; where timers or the real pointer matter, input is injected and the queue pumped until a
 * condition holds or time runs out.
 */
#include "platform/mfc/HotKeyCtrl.h"
#include "platform/mfc/ProgressCtrl.h"
#include "platform/mfc/ScrollBar.h"
#include "platform/mfc/TabCtrl.h"
#include "platform/mfc/ToolTipCtrl.h"
#include "platform/user/StringTable.h"

#include "platform/controls/EditTypes.h"
#include "platform/display/Display.h"
#include "platform/user/Presenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

namespace {

// Records the notifications, commands and scroll requests its controls send.
class COwner : public CWnd {
public:
    std::vector<UINT> notes;
    std::vector<std::pair<UINT, UINT>> scrolls; // code, position
    std::vector<UINT> commands;
    // When set, the owner answers TCN_SELCHANGING with TRUE, which forbids the change of tab.
    bool refuse = false;

protected:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override {
        // Notification structures begin with an NMHDR, so the code can be read without knowing
        // which control sent it.
        const UINT code = reinterpret_cast<NMHDR*>(lParam)->code;
        notes.push_back(code);
        *pResult = code == TCN_SELCHANGING && refuse ? TRUE : 0;
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        // The high word is the notification code, such as EN_CHANGE; the control's id in the low
        // word is not kept.
        commands.push_back(HIWORD(wParam));
        return TRUE;
    }
    void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) override {
        scrolls.emplace_back(nSBCode, nPos);
        // A scroll bar asks and its parent moves it. The owner does so for a line down alone, so
        // other requests leave the position as it was. A null pointer means the window's own
        // scroll bar instead of a control.
        if (nSBCode == SB_LINEDOWN && pScrollBar != nullptr) {
            pScrollBar->SetScrollPos(SB_CTL, pScrollBar->GetScrollPos(SB_CTL) + 1);
        }
    }
};

// Gets and dispatches messages until `done` holds or `ms` of real time passed.
bool PumpUntil(const std::function<bool()>& done, int ms) {
    // The steady clock is not affected when the system time is set.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    MSG msg{};
    // The condition is tested first, so one that already holds returns true without taking a
    // message. With a condition that is never true this simply pumps for the given time, and
    // several tests use it that way.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        if (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        } else {
            // Nothing is waiting, so the thread rests briefly instead of spinning until a timer
            // comes due.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    return true;
}

class CommonControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the owner is created, as in the tests of the combo box.
        platform::display::InstallPresenter();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
    }
    void TearDown() override { owner.DestroyWindow(); }
    COwner owner;
};

TEST_F(CommonControlsTest, TabClickAsksThenTellsAndProgramSelectionIsSilent) {
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 250, 100), &owner, 7));
    EXPECT_EQ(0, tabs.InsertItem(0, "保险柜"));
    EXPECT_EQ(1, tabs.InsertItem(1, "转账"));
    // The first tab inserted becomes the selected one without a call to SetCurSel.
    EXPECT_EQ(0, tabs.GetCurSel());
    char text[100] = {};
    // The caller lends the buffer: GetItem writes the text into it, up to the size given.
    TCITEM item{TCIF_TEXT, 0, 0, text, sizeof text, 0, 0};
    ASSERT_TRUE(tabs.GetItem(1, &item));
    EXPECT_STREQ("转账", text);
    CRect first;
    CRect second;
    ASSERT_TRUE(tabs.GetItemRect(0, first));
    ASSERT_TRUE(tabs.GetItemRect(1, second));
    EXPECT_EQ(first.right, second.left);
    // The rectangles are in the control's client coordinates, the same ones a mouse message
    // carries, so the middle can be sent as it is.
    const CPoint p = second.CenterPoint();
    tabs.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(p.x, p.y));
    // The owner is asked first and told afterwards; a refusal stops between the two.
    EXPECT_EQ((std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}), owner.notes);
    EXPECT_EQ(1, tabs.GetCurSel());
    owner.refuse = true;
    const CPoint q = first.CenterPoint();
    tabs.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(q.x, q.y));
    EXPECT_EQ(1, tabs.GetCurSel()) << "refused";
    owner.notes.clear();
    // Returns the tab selected before, which is still 1 because the click was refused. The owner
    // would refuse this change too, but it is not asked.
    EXPECT_EQ(1, tabs.SetCurSel(0));
    EXPECT_TRUE(owner.notes.empty());
    CRect page(0, 0, 250, 100);
    // FALSE turns the control's window rectangle into the area left for a page, which has to begin
    // below the row of tabs.
    tabs.AdjustRect(FALSE, page);
    EXPECT_GE(page.top, second.bottom);
}

TEST_F(CommonControlsTest, ToolTipShowsARelayedToolAfterItsDelayAndFollowsTextUpdates) {
    CWnd button;
    ASSERT_TRUE(button.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &owner, 1358));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&owner));
    ASSERT_TRUE(tip.AddTool(&button, "可以回到上次登陆时第一个进入的服务器"));
    const CRect growth(53, 47, 173, 59);
    // A tool can also be a part of a window: a rectangle in the owner's client coordinates, known
    // by the owner together with the id 2.
    ASSERT_TRUE(tip.AddTool(&owner, "成长信息", growth, 2));
    EXPECT_EQ(2, tip.GetToolCount());
    tip.SetDelayTime(0); // shown without delay
    tip.Activate(TRUE);
    // The position is relative to the button, which is 50 x 20, so (5, 5) is inside it. The
    // message is made by hand and never queued.
    MSG move{button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, {0, 0}};
    tip.RelayEvent(&move);
    EXPECT_TRUE(tip.IsWindowVisible());
    char shown[128] = {};
    tip.GetWindowText(shown, sizeof shown);
    EXPECT_STREQ("可以回到上次登陆时第一个进入的服务器", shown);
    MSG press{button, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5), 0, {0, 0}};
    tip.RelayEvent(&press);
    EXPECT_FALSE(tip.IsWindowVisible()) << "a press hides the tip";

    // The rectangle tool of the owner; outside it nothing shows.
    MSG outside{owner, WM_MOUSEMOVE, 0, MAKELPARAM(200, 200), 0, {0, 0}};
    // (200, 200) is outside the rectangle, which runs from 53 to 173 across and from 47 to 59
    // down.
    tip.RelayEvent(&outside);
    EXPECT_FALSE(tip.IsWindowVisible());
    // The window and id have to be those given to AddTool. The text changes while the tip is
    // hidden and is read back after it has shown.
    tip.UpdateTipText("成长值 30", &owner, 2);
    MSG inside{owner, WM_MOUSEMOVE, 0, MAKELPARAM(60, 50), 0, {0, 0}};
    tip.RelayEvent(&inside);
    EXPECT_TRUE(tip.IsWindowVisible());
    CString text;
    tip.GetText(text, &owner, 2);
    EXPECT_EQ(CString("成长值 30"), text);

    // With a delay the tip waits for its timer.
    tip.Pop();
    // Leaves the tool first, so that the next move enters it again and starts the delay.
    tip.RelayEvent(&outside);
    tip.SetDelayTime(TTDT_INITIAL, 50);
    tip.RelayEvent(&inside);
    EXPECT_FALSE(tip.IsWindowVisible());
    MSG msg{};
    // At most 200 rounds of 5 ms when the queue is idle, about a second for a delay of 50 ms; the
    // check below fails if that was not enough.
    for (int i = 0; i < 200 && !tip.IsWindowVisible(); ++i) {
        if (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::DispatchMessage(&msg);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    EXPECT_TRUE(tip.IsWindowVisible());
    tip.DestroyWindow();
}

TEST_F(CommonControlsTest, ATipOfAToolAtTheScreensCornerStaysWholeOnTheScreen) {
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    ASSERT_GT(width, 200);
    ASSERT_GT(height, 100);
    // Puts the small owner exactly into the lower right corner, so a tip placed right of or below
    // the pointer would leave the screen.
    owner.SetWindowPos(nullptr, width - 80, height - 50, 80, 50, SWP_NOZORDER);
    CWnd button;
    ASSERT_TRUE(button.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(40, 10, 78, 40), &owner, 1359));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&owner));
    ASSERT_TRUE(tip.AddTool(&button, "Pelloran，在全部服务器范围中寻找"));
    tip.SetDelayTime(0);
    tip.Activate(TRUE);
    // (30, 25) on the button is (70, 35) in the owner: 10 pixels from the right edge of the screen
    // and 15 from the bottom.
    MSG move{button, WM_MOUSEMOVE, 0, MAKELPARAM(30, 25), 0, {0, 0}};
    tip.RelayEvent(&move);
    ASSERT_TRUE(tip.IsWindowVisible());
    CRect shown;
    tip.GetWindowRect(&shown);
    // Makes sure the text is long enough to force a move; a narrow tip could pass the checks below
    // without one.
    EXPECT_GT(shown.Width(), 80) << "wider than the room left at the right edge";
    EXPECT_GE(shown.left, 0);
    EXPECT_LE(shown.right, width) << "moved left, not cut at the screen's edge";
    EXPECT_LE(shown.bottom, height) << "above the pointer, not below the screen";
    CPoint cursor(30, 25);
    // Turns the button's point into a screen point, to compare it with the tip's window rectangle.
    button.ClientToScreen(&cursor);
    EXPECT_LT(shown.bottom, cursor.y) << "clear of the pointer";
    tip.DestroyWindow();
}

TEST_F(CommonControlsTest, HotKeyTakesTheKeyWithTheModifiersHeld) {
    CHotKeyCtrl hotKey;
    ASSERT_TRUE(hotKey.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 20), &owner, 9));
    // With Alt down, key presses arrive as WM_SYSKEYDOWN. The control has to remember the
    // modifiers from their own messages, because sent messages do not change the keyboard's state.
    hotKey.SendMessage(WM_KEYDOWN, VK_CONTROL);
    hotKey.SendMessage(WM_SYSKEYDOWN, VK_MENU);
    hotKey.SendMessage(WM_SYSKEYDOWN, VK_F12);
    WORD key = 0;
    WORD modifiers = 0;
    hotKey.GetHotKey(key, modifiers);
    EXPECT_EQ(VK_F12, key);
    EXPECT_EQ(HOTKEYF_CONTROL | HOTKEYF_ALT, modifiers);
    EXPECT_EQ(CString("Ctrl + Alt + F12"), hotKey.GetHotKeyName());
    // Three key messages, one notice: the modifiers alone are no finished hot key.
    EXPECT_EQ((std::vector<UINT>{EN_CHANGE}), owner.commands);
    // Without these releases Ctrl and Alt would still count as held, and 'Z' below would not be a
    // bare key.
    hotKey.SendMessage(WM_KEYUP, VK_CONTROL);
    hotKey.SendMessage(WM_SYSKEYUP, VK_MENU);
    // Declares a key without modifiers invalid and names Alt as what to add to it.
    hotKey.SetRules(HKCOMB_NONE, HOTKEYF_ALT);
    hotKey.SendMessage(WM_KEYDOWN, 'Z');
    // The key is in the low byte and the modifiers in the high byte.
    EXPECT_EQ(static_cast<DWORD>(MAKEWORD('Z', HOTKEYF_ALT)), hotKey.GetHotKey()) << "a bare key takes Alt";
    hotKey.SendMessage(WM_KEYDOWN, VK_BACK);
    // Backspace empties the field instead of becoming the hot key.
    EXPECT_EQ(0u, hotKey.GetHotKey());
    hotKey.SetHotKey('Q', HOTKEYF_SHIFT);
    EXPECT_EQ(CString("Shift + Q"), hotKey.GetHotKeyName());
    // One each for F12, 'Z' and Backspace.
    EXPECT_EQ(3u, owner.commands.size()) << "the program's setting is not told";
}

TEST_F(CommonControlsTest, ProgressKeepsItsPositionInRangeAndStepsRound) {
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 16), &owner, 3));
    progress.SetRange32(0, 50);
    // SetPos returns the position before the call; 70 is cut to the upper end, 50.
    EXPECT_EQ(0, progress.SetPos(70));
    EXPECT_EQ(50, progress.GetPos());
    progress.SetPos(45);
    progress.SetStep(10);
    progress.StepIt();
    // 45 + 10 is 55, which is 5 past the end, so the bar goes on at 5 and not at 0 or 50.
    EXPECT_EQ(5, progress.GetPos()) << "past the end it starts again";
    int low = -1;
    int high = -1;
    progress.GetRange(low, high);
    EXPECT_EQ(0, low);
    EXPECT_EQ(50, high);
    progress.UpdateWindow();
}

TEST_F(CommonControlsTest, ScrollBarSendsRequestsAndKeepsPositionWithinThePage) {
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 16, 200), &owner, 4));
    // With a range of 0 to 99 and a page of 10 the last position is 99 - 9 = 90, so the 95 asked
    // for is cut to that.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 95, 0};
    bar.SetScrollInfo(&info);
    EXPECT_EQ(90, bar.GetScrollPos()) << "max - (page - 1)";
    EXPECT_EQ(90, bar.GetScrollLimit());
    bar.SetScrollPos(0);
    // The bar is 200 high: y = 4 is on the upper arrow and y = 150 in the track below the thumb.
    // Each press makes one request and each release an SB_ENDSCROLL, four in all.
    bar.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(8, 4));
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(8, 4));
    bar.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(8, 150));
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(8, 150));
    ASSERT_EQ(4u, owner.scrolls.size());
    EXPECT_EQ(static_cast<UINT>(SB_LINEUP), owner.scrolls[0].first);
    EXPECT_EQ(static_cast<UINT>(SB_ENDSCROLL), owner.scrolls[1].first);
    EXPECT_EQ(static_cast<UINT>(SB_PAGEDOWN), owner.scrolls[2].first);
    EXPECT_EQ(0, bar.GetScrollPos()) << "the parent moves the position itself";

    // Dragging the thumb to the end tracks and then lands on the last position.
    owner.scrolls.clear();
    // At position 0 the thumb lies right under the upper arrow, so y = 20 takes hold of it.
    bar.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(8, 20));
    // Far below the bar's 200 pixels, yet the position reported stays at the last one, 90.
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, 400));
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(8, 400));
    // Tracking, the final position and the end of scrolling; the press on the thumb makes no
    // request itself.
    ASSERT_EQ(3u, owner.scrolls.size());
    EXPECT_EQ(static_cast<UINT>(SB_THUMBTRACK), owner.scrolls[0].first);
    EXPECT_EQ(90u, owner.scrolls[0].second);
    EXPECT_EQ(static_cast<UINT>(SB_THUMBPOSITION), owner.scrolls[1].first);
    EXPECT_EQ(90u, owner.scrolls[1].second);
}

TEST_F(CommonControlsTest, AHeldArrowRepeatsItsRequestUntilReleased) {
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 16, 200), &owner, 4));
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
    bar.SetScrollInfo(&info);
    // Counts the requests for a line down; they carry 0 as their position, since only thumb
    // requests report one.
    const auto lines = [&] {
        return std::count(owner.scrolls.begin(), owner.scrolls.end(), std::pair<UINT, UINT>{SB_LINEDOWN, 0});
    };
    // y = 196 is on the lower arrow of the 200 pixel bar.
    bar.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(8, 196));
    EXPECT_EQ(1, lines()) << "the press itself, then a delay";
    // The first is the press itself, so three means that the timer has repeated it at least twice.
    EXPECT_TRUE(PumpUntil([&] { return lines() >= 3; }, 3000));
    // Pulled off the arrow, it waits; back on it, it goes on.
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, 100));
    // Just lets time pass, with no condition to wait for. The count is taken afterwards, so the
    // wait for more lines measures what comes once the pointer is back.
    PumpUntil([] { return false; }, 120);
    const long away = lines();
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, 196));
    EXPECT_TRUE(PumpUntil([&] { return lines() > away; }, 3000));
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(8, 196));
    ASSERT_FALSE(owner.scrolls.empty());
    EXPECT_EQ(static_cast<UINT>(SB_ENDSCROLL), owner.scrolls.back().first);
    const std::size_t released = owner.scrolls.size();
    // Every request but the closing SB_ENDSCROLL was a line down, and the owner moved the bar by
    // one for each, starting from 0.
    EXPECT_EQ(static_cast<int>(released - 1), bar.GetScrollPos()) << "one line for each request";
    // Time enough for a timer still running to show itself by another request.
    PumpUntil([] { return false; }, 120);
    EXPECT_EQ(released, owner.scrolls.size()) << "nothing repeats after the release";
}

TEST_F(CommonControlsTest, ASubclassingToolTipWatchesItsToolsMouseItself) {
    CWnd button;
    ASSERT_TRUE(button.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &owner, 1358));
    // Remembered to see the tip put itself in front of the button's procedure and later give the
    // same one back.
    const LONG_PTR ownProc = ::GetWindowLongPtr(button, GWLP_WNDPROC);
    // Starts with the pointer off the button, so that the first move onto it counts as entering.
    platform::user::InjectMouse(WM_MOUSEMOVE, POINT{250, 250});
    PumpUntil([] { return false; }, 10);
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&owner));
    // As the lobby's tips add a whole control: the window is the tool, watched by the tip.
    TOOLINFO info{sizeof(TOOLINFO),
                  TTF_IDISHWND | TTF_SUBCLASS,
                  owner.m_hWnd,
                  reinterpret_cast<UINT_PTR>(button.m_hWnd),
                  {},
                  nullptr,
                  const_cast<LPSTR>("游戏帮助中心"),
                  0};
    ASSERT_TRUE(tip.SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
    // With TTF_SUBCLASS the tip replaces the window's procedure, which lets it see the mouse
    // without calls to RelayEvent.
    EXPECT_NE(ownProc, ::GetWindowLongPtr(button, GWLP_WNDPROC));
    tip.SetDelayTime(TTDT_INITIAL, 30);
    tip.Activate(TRUE);

    const auto visible = [&] { return tip.IsWindowVisible() != FALSE; };
    const auto hidden = [&] { return tip.IsWindowVisible() == FALSE; };
    const struct {
        const char* what;
        UINT message;
        POINT at;
    } ends[] = {
        {"the pointer leaving", WM_MOUSEMOVE, {250, 250}},
        {"a press", WM_LBUTTONDOWN, {20, 20}},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.what);
        platform::user::InjectMouse(WM_MOUSEMOVE, POINT{20, 20});
        EXPECT_TRUE(PumpUntil(visible, 3000)) << "shown after the delay, without any relay";
        char shown[64] = {};
        tip.GetWindowText(shown, sizeof shown);
        EXPECT_STREQ("游戏帮助中心", shown);
        platform::user::InjectMouse(end.message, end.at);
        EXPECT_TRUE(PumpUntil(hidden, 3000));
        if (end.message == WM_LBUTTONDOWN) {
            // The button is let go and the pointer taken away, so that the next move to (20, 20)
            // enters the tool afresh.
            platform::user::InjectMouse(WM_LBUTTONUP, end.at);
            platform::user::InjectMouse(WM_MOUSEMOVE, POINT{250, 250});
            PumpUntil([] { return false; }, 10);
        }
    }

    // The auto-pop delay hides it too.
    tip.SetDelayTime(TTDT_AUTOPOP, 60);
    platform::user::InjectMouse(WM_MOUSEMOVE, POINT{20, 20});
    // The pointer stays where it is after this, so the tip can disappear only through its own
    // timer.
    EXPECT_TRUE(PumpUntil(visible, 3000));
    EXPECT_TRUE(PumpUntil(hidden, 3000));

    // Deleting the tool gives the window its own procedure back, as destroying the tip does.
    tip.SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(ownProc, ::GetWindowLongPtr(button, GWLP_WNDPROC));
    // Added once more, so that destroying the tip has a replaced procedure to give back.
    ASSERT_TRUE(tip.SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
    tip.DestroyWindow();
    EXPECT_EQ(ownProc, ::GetWindowLongPtr(button, GWLP_WNDPROC));

    // A watched window destroyed while its tip shows takes the tip down with it.
    ASSERT_TRUE(tip.Create(&owner));
    // Created anew after DestroyWindow, the tip needs its delay and its tool set again.
    tip.SetDelayTime(TTDT_INITIAL, 0);
    ASSERT_TRUE(tip.SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
    // Off the button and back on, so the new tip sees the pointer enter.
    platform::user::InjectMouse(WM_MOUSEMOVE, POINT{250, 250});
    platform::user::InjectMouse(WM_MOUSEMOVE, POINT{20, 20});
    EXPECT_TRUE(PumpUntil(visible, 3000));
    button.DestroyWindow();
    // Checked without pumping: the tip has to be gone by the time DestroyWindow returns.
    EXPECT_FALSE(tip.IsWindowVisible());
    tip.DestroyWindow();
    platform::user::InjectMouse(WM_MOUSEMOVE, POINT{250, 250});
    PumpUntil([] { return false; }, 10);
}

TEST(StringTable, CStringLoadsByNumber) {
    platform::user::RegisterStrings({{128, "游戏广场"}});
    CString title("old");
    // An unknown number returns FALSE and leaves the old text in place, as the next line checks.
    EXPECT_FALSE(title.LoadString(129));
    EXPECT_EQ(CString("old"), title);
    EXPECT_TRUE(title.LoadString(128));
    EXPECT_EQ(CString("游戏广场"), title);
}

} // namespace
