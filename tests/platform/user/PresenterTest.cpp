/*
 * Checks what the window model and the tray icon list report to an attached presenter, and what
 * happens when a presenter feeds input back. A recording presenter stores most notifications in
 * containers, which the tests compare after calls such as ShowWindow, RegisterHotKey or
 * Shell_NotifyIcon. In the other direction the Inject functions stand for the user's mouse,
 * resizing and closing. Posted messages reach the test windows when a test pumps, so the shared
 * message log is read after that. The fixture clears the log before a test and detaches the
 * presenter after it.
 */
#include "platform/user/Presenter.h"
#include "platform/base/Gbk.h"
#include "platform/gdi/GdiImages.h"
#include "platform/user/NotifyIcon.h"
#include "platform/user/TrayIcons.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using test::MessageLog;

// Records what the window model tells a presenter.
class RecordingPresenter : public platform::user::IPresenter {
public:
    // The size and the 120 dpi differ from the 1366 by 768 at 96 dpi that the window model tests
    // expect with no presenter set, so a test can tell that the answer came from here.
    platform::user::ScreenInfo Screen() const override { return platform::user::ScreenInfo{1920, 1080, 120}; }
    // Keyed by window, so a later notification replaces the earlier one and a test reads the
    // newest state, not a history.
    void WindowChanged(const platform::user::TopLevelState& state) override { states[state.hwnd] = state; }
    void WindowGone(HWND hwnd) override { gone.push_back(hwnd); }
    void SurfaceChanged(HWND, const RECT&) override {}
    void Raise(HWND hwnd) override { raised.push_back(hwnd); }
    void SetCursor(const platform::user::CursorShape& cursor) override { cursors.push_back(cursor.systemId); }
    void GrabHotKey(UINT modifiers, UINT key) override { grabs.emplace_back(modifiers, key); }
    // Erases every entry equal to the pair, so grabs shows what is held now. A combination
    // recorded twice would disappear with one release.
    void UngrabHotKey(UINT modifiers, UINT key) override {
        std::erase(grabs, std::make_pair(modifiers, key));
    }
    void RequestAttention(HWND hwnd, bool on) override { attention.emplace_back(hwnd, on); }
    void TrayIconChanged(const platform::user::TrayIcon& icon) override { trayTold.push_back(icon.tip); }
    void TrayIconGone(HWND, UINT id) override { trayGone.push_back(id); }

    // Keeps the entries of destroyed windows too, since WindowGone adds to gone and removes
    // nothing here.
    std::map<HWND, platform::user::TopLevelState> states;
    std::vector<HWND> gone;
    std::vector<HWND> raised;
    std::vector<int> cursors;
    std::vector<std::pair<UINT, UINT>> grabs;
    std::vector<std::pair<HWND, bool>> attention;
    std::vector<std::string> trayTold;
    std::vector<UINT> trayGone;
};

class PresenterTest : public ::testing::Test {
protected:
    // The log is shared through Instance(), so entries left by an earlier test would be counted in
    // this one.
    void SetUp() override { MessageLog::Instance().Clear(); }
    // The presenter is a member of the fixture and is destroyed after TearDown, so the model has
    // to let go of its address first.
    void TearDown() override { platform::user::SetPresenter(nullptr); }
    RecordingPresenter presenter;
};

TEST_F(PresenterTest, TopLevelChangesReachThePresenter) {
    // Created before the presenter is set: its entry in states can come from SetPresenter
    // reporting the windows that are already there.
    HWND before = test::CreateTestWindow(WS_POPUP, 5, 5, 20, 20);
    platform::user::SetPresenter(&presenter);
    EXPECT_EQ(presenter.states.count(before), 1u); // windows that exist already are told
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(platform::user::ScreenDpi(), 120);

    HWND top = test::CreateTestWindow(WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, nullptr, 0, 0, "大厅");
    HWND child = test::CreateTestWindow(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top);
    ASSERT_EQ(presenter.states.count(top), 1u);
    EXPECT_EQ(presenter.states.count(child), 0u); // only top-level windows
    EXPECT_FALSE(presenter.states[top].visible);
    EXPECT_EQ(presenter.states[top].title, "大厅");
    ShowWindow(top, SW_SHOW);
    EXPECT_TRUE(presenter.states[top].visible);
    EXPECT_FALSE(presenter.states[top].popup);
    EXPECT_EQ(presenter.raised.back(), top);
    MoveWindow(top, 40, 50, 320, 240, TRUE);
    EXPECT_EQ(presenter.states[top].rect.left, 40);
    // The rectangle holds edges, not sizes: top 50 plus height 240 gives 290.
    EXPECT_EQ(presenter.states[top].rect.bottom, 290);
    MoveWindow(child, 1, 1, 5, 5, TRUE); // a child's change updates its top-level window's state
    SetWindowText(top, "房间");
    EXPECT_EQ(presenter.states[top].title, "房间");

    // Input fed in by the presenter lands on the window under the pointer.
    platform::user::InjectMouse(WM_MOUSEMOVE, POINT{200, 200});
    // The move shows in the log once messages are pumped. Its point (200, 200) lies inside top,
    // which now spans 40 to 360 across and 50 to 290 down.
    test::PumpPending();
    EXPECT_EQ(MessageLog::Instance().Messages(top, {WM_MOUSEMOVE}).size(), 1u);
    platform::user::InjectMoveSize(top, RECT{0, 0, 400, 300});
    // Checked without pumping: the new rectangle has reached the presenter by the time
    // InjectMoveSize returns.
    EXPECT_EQ(presenter.states[top].rect.right, 400);
    platform::user::InjectClose(top);
    test::PumpPending(); // WM_SYSCOMMAND SC_CLOSE, WM_CLOSE, DefWindowProc destroys
    EXPECT_FALSE(IsWindow(top));
    EXPECT_EQ(presenter.gone.back(), top);
    DestroyWindow(before);
}

TEST_F(PresenterTest, HotKeysAreGrabbedAndAttentionAsked) {
    platform::user::SetPresenter(&presenter);
    HWND a = test::CreateTestWindow(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    HWND b = test::CreateTestWindow(WS_POPUP | WS_VISIBLE, 100, 0, 50, 50);
    EXPECT_TRUE(RegisterHotKey(a, 1, MOD_ALT, 'Q'));
    EXPECT_EQ(presenter.grabs, (std::vector<std::pair<UINT, UINT>>{{MOD_ALT, 'Q'}}));
    DestroyWindow(a); // its hot keys go with it
    EXPECT_TRUE(presenter.grabs.empty());

    // Shown last, c takes the activation from b. Both the flash and the click below need b to be
    // in the background.
    HWND c = test::CreateTestWindow(WS_POPUP | WS_VISIBLE, 200, 0, 50, 50);
    FLASHWINFO flash{sizeof flash, b, FLASHW_ALL | FLASHW_TIMERNOFG, 0, 0};
    EXPECT_FALSE(FlashWindowEx(&flash)); // b is not the active window
    EXPECT_EQ(presenter.attention.back(), std::make_pair(b, true));

    // A made-up click at b's corner brings it up, as the frame does when asked for attention.
    SetCursorPos(101, 1);
    // A button event without a move flag acts where the pointer is, here at (101, 1), just inside
    // b, which spans 100 to 150 across and 0 to 50 down.
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    // Read before pumping: the press activates b at once, while the button messages still wait to
    // be handled.
    EXPECT_EQ(GetActiveWindow(), b);
    test::PumpPending();
    EXPECT_EQ(MessageLog::Instance().Messages(b, {WM_LBUTTONDOWN, WM_LBUTTONUP}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    SetCursor(LoadCursor(nullptr, IDC_HAND));
    // The resource number behind IDC_HAND, passed on as the systemId of the shape.
    EXPECT_EQ(presenter.cursors.back(), 32649);
    DestroyWindow(b);
    DestroyWindow(c);
}

} // namespace

namespace {

// Builds a record whose remaining fields are zero. The callback number is filled in whether or not
// flags holds NIF_MESSAGE, so a record without that flag can show that the number is then ignored.
NOTIFYICONDATA IconRecord(HWND hwnd, UINT id, UINT flags, const char* tip = "", HICON icon = nullptr) {
    NOTIFYICONDATA data{};
    data.cbSize = sizeof data;
    data.hWnd = hwnd;
    data.uID = id;
    data.uFlags = flags;
    data.uCallbackMessage = WM_USER + 10;
    data.hIcon = icon;
    platform::CopyGbk(data.szTip, tip);
    return data;
}

// Collects the callback messages of one window in the order they were logged. The number tested
// here has to stay the same as the one IconRecord puts into uCallbackMessage.
std::vector<std::pair<WPARAM, LPARAM>> Callbacks(HWND hwnd) {
    std::vector<std::pair<WPARAM, LPARAM>> seen;
    for (const auto& e : MessageLog::Instance().Entries()) {
        if (e.hwnd == hwnd && e.message == WM_USER + 10) {
            seen.emplace_back(e.wParam, e.lParam);
        }
    }
    return seen;
}

} // namespace

TEST_F(PresenterTest, TrayIconsAreKeptToldAndCallTheirWindowBack) {
    HWND top = test::CreateTestWindow(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    platform::user::SetPresenter(&presenter);
    HICON picture = LoadIcon(nullptr, IDI_APPLICATION);

    auto add = IconRecord(top, 10, NIF_ICON | NIF_TIP | NIF_MESSAGE, "大厅", picture);
    EXPECT_TRUE(Shell_NotifyIcon(NIM_ADD, &add));
    auto again = IconRecord(top, 10, NIF_TIP, "again"); // as after "TaskbarCreated": changes it
    EXPECT_TRUE(Shell_NotifyIcon(NIM_ADD, &again));
    auto icons = platform::user::TrayIcons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].tip, "again");
    EXPECT_NE(icons[0].picture, nullptr); // kept: NIF_ICON was not in the second call
    EXPECT_EQ(icons[0].callbackMessage, WM_USER + 10u);
    EXPECT_EQ(presenter.trayTold, (std::vector<std::string>{"大厅", "again"}));

    // The tip is cut to 127 bytes, never inside a double-byte character.
    std::string tip(126, 'x');
    // The character takes two bytes, so 126 + 2 = 128 bytes fill the field to its end. A cut at
    // 127 would split the character, so it is dropped whole and 126 bytes remain.
    tip += "中";
    auto longTip = IconRecord(top, 10, NIF_TIP, "");
    std::memcpy(longTip.szTip, tip.data(), tip.size()); // 128 bytes, no terminator
    EXPECT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &longTip));
    EXPECT_EQ(platform::user::TrayIcons()[0].tip, std::string(126, 'x'));

    // Mouse events come back as the callback message: id in wParam, mouse message in lParam.
    EXPECT_TRUE(platform::user::InjectTrayMouse(top, 10, WM_LBUTTONDBLCLK));
    EXPECT_TRUE(platform::user::InjectTrayMouse(top, 10, WM_RBUTTONUP));
    // Fails because there is no icon 11 yet. The same call further down fails for another reason:
    // icon 11 then exists but was added without NIF_MESSAGE.
    EXPECT_FALSE(platform::user::InjectTrayMouse(top, 11, WM_RBUTTONUP));
    auto silent = IconRecord(top, 11, NIF_TIP, "no callback");
    EXPECT_TRUE(Shell_NotifyIcon(NIM_ADD, &silent));
    EXPECT_FALSE(platform::user::InjectTrayMouse(top, 11, WM_RBUTTONUP));
    test::PumpPending();
    EXPECT_EQ(Callbacks(top),
              (std::vector<std::pair<WPARAM, LPARAM>>{{10, WM_LBUTTONDBLCLK}, {10, WM_RBUTTONUP}}));

    // A tray that appears is told every icon, and top-level windows hear "TaskbarCreated".
    presenter.trayTold.clear();
    platform::user::TrayRestarted();
    // Icons 10 and 11 both exist by now, and both are told again, including the one without a
    // callback.
    EXPECT_EQ(presenter.trayTold.size(), 2u);
    // Registering the same text gives the same message number within a session, so this matches
    // the message the windows receive.
    const UINT created = RegisterWindowMessage("TaskbarCreated");
    EXPECT_TRUE(test::PumpUntil([&] { return !MessageLog::Instance().Messages(top, {created}).empty(); }));

    // Errors: unknown icons, windows that are not windows, a version we do not speak.
    auto unknown = IconRecord(top, 99, NIF_TIP, "x");
    EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &unknown));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &unknown));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_SETVERSION, &add));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, nullptr));
    auto noWindow = IconRecord(reinterpret_cast<HWND>(0x7FFFFFF0), 1, NIF_TIP, "x");
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &noWindow));

    // The record used for adding serves for deleting too, since window and id identify the icon.
    // With 11 gone, destroying the window below has just icon 10 left to report.
    EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, &silent));
    EXPECT_EQ(presenter.trayGone, (std::vector<UINT>{11}));
    // A window that goes takes its icons along.
    DestroyWindow(top);
    EXPECT_EQ(presenter.trayGone, (std::vector<UINT>{11, 10}));
    EXPECT_TRUE(platform::user::TrayIcons().empty());
}
