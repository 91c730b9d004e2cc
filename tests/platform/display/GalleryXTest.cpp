// The controls gallery used as a person would on a real X server: xdotool's plain clicks (press and
// release with no delay) on scroll arrows and caption buttons, the list box's and the other
// controls' scroll bars before any scrolling and after maximising, the popup menu shown and chosen
// from with the mouse and the keys, its sub-menu's delays, the tool tip shown on hover, a modal dialog that
// keeps the main window from input, the message box's caption, the modeless dialog on the screen, and Chinese
// typed through the input method.

#include "platform/user/Frame.h"
#include "platform/user/Styles.h"
#include "platform/user/SystemMetrics.h"
#include "tests/platform/display/XvfbSession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Where the gallery puts its window and controls (client coordinates, as ControlsGallery.cpp has them).
constexpr int kWindowX = 40;
constexpr int kWindowY = 40;
constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 460;
const RECT kListBox{560, 36, 790, 176};
const RECT kListView{10, 216, 330, 336};
const RECT kTree{340, 186, 550, 336};
const RECT kMultiEdit{340, 72, 550, 176};
const RECT kPush{10, 36, 90, 60};
const RECT kSingleLineEdit{20, 88, 320, 110};
// The edit's text, 单行编辑框, in GBK.
const std::string kSingleLineText = "B5A5D0D0B1E0BCADBFF2";
const RECT kMenuButton{175, 386, 250, 408};
const RECT kBoxButton{255, 386, 330, 408};
const RECT kModalButton{340, 392, 440, 414};
const RECT kModelessButton{450, 392, 550, 414};
// The menu's rows below the menu button (screen offsets from its bottom left corner): text rows of
// 22 pixels inside a 3-pixel edge, the separator 8, the owner-drawn row 24; items 120 wide, so the
// sub-menu of 更多 (77-99) opens at 123, its first row level with 更多, its second (99-121) beside
// the owner-drawn item (99-123).
constexpr int kMenuDelayMs = 1000;
const POINT kMoreItem{30, 88};
const POINT kOwnerDrawnItem{30, 110};
const POINT kSecondSubItem{175, 110};

class GalleryOnX : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_session.Start()) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        ASSERT_NE(m_session.X(), nullptr) << "Xvfb did not start";
        ASSERT_GT(m_session.SpawnReading({std::string(ZB_BIN_DIR) + "/gallery", "--controls", "--menu-delay",
                                          std::to_string(kMenuDelayMs)},
                                         m_lines),
                  0);
        const auto ready = m_lines->Next("ready ");
        ASSERT_TRUE(ready) << "the gallery did not show its window";
        ReadOrigin(*ready);
        Settle(); // the children paint after the window reports
    }

    void ReadOrigin(const std::string& line) {
        std::istringstream in(line.substr(line.find(' ') + 1));
        unsigned hwnd = 0;
        in >> hwnd >> m_originX >> m_originY;
    }
    POINT Centre(const RECT& client) const {
        return {m_originX + (client.left + client.right) / 2, m_originY + (client.top + client.bottom) / 2};
    }
    // (xdotool's --sync waits for a motion, which a move to where the pointer is never makes.)
    void MoveTo(POINT at) {
        if (at.x != m_pointer.x || at.y != m_pointer.y) {
            ASSERT_TRUE(
                m_session.Xdotool({"mousemove", "--sync", std::to_string(at.x), std::to_string(at.y)}));
            m_pointer = at;
        }
    }
    // A plain click: press and release with no delay between them.
    void ClickAt(POINT at, const char* button = "1") {
        MoveTo(at);
        ASSERT_TRUE(m_session.Xdotool({"click", button}));
    }
    void Key(const char* key) { ASSERT_TRUE(m_session.Xdotool({"key", key})); }
    std::string Next(const std::string& prefix, long limitMs = 5000) {
        return m_lines->Next(prefix, limitMs).value_or("none");
    }
    // The screen's distinct colours in a client rectangle of the gallery.
    int Colours(const RECT& client) const {
        const auto pixels = m_session.Pixels(m_originX + client.left, m_originY + client.top,
                                             client.right - client.left, client.bottom - client.top);
        return static_cast<int>(std::set<unsigned>(pixels.begin(), pixels.end()).size());
    }
    // A control's vertical scroll bar inside its one-pixel border, in client coordinates.
    static RECT VerticalBar(const RECT& control) {
        const int width = GetSystemMetrics(SM_CXVSCROLL);
        return {control.right - 1 - width, control.top + 1, control.right - 1, control.bottom - 1};
    }
    static RECT DownArrow(const RECT& control) {
        const RECT bar = VerticalBar(control);
        return {bar.left, bar.bottom - GetSystemMetrics(SM_CYVSCROLL), bar.right, bar.bottom};
    }
    static RECT UpArrow(const RECT& control) {
        const RECT bar = VerticalBar(control);
        return {bar.left, bar.top, bar.right, bar.top + GetSystemMetrics(SM_CYVSCROLL)};
    }
    std::vector<unsigned> Shot(const RECT& client) const {
        return m_session.Pixels(m_originX + client.left, m_originY + client.top, client.right - client.left,
                                client.bottom - client.top);
    }
    // A caption button of the main window on the screen, restored or maximised (over the screen's
    // whole width).
    static POINT CaptionButton(platform::user::CaptionButton which, bool maximised = false) {
        RECT button{};
        const DWORD style = WS_OVERLAPPEDWINDOW | (maximised ? WS_MAXIMIZE : 0);
        platform::user::CaptionButtonRect(style, 0, maximised ? 1366 : kWindowWidth, which, button);
        const POINT origin = maximised ? POINT{0, 0} : POINT{kWindowX, kWindowY};
        return {origin.x + (button.left + button.right) / 2, origin.y + (button.top + button.bottom) / 2};
    }
    static void Settle() { poll(nullptr, 0, 300); }
    // The children repaint after the window reports its new size, later on a loaded machine, and a
    // look in the middle of a repaint may see a bar between its background and its face: wait (up to
    // about twenty seconds) until two looks in a row see every bar, else tell which are wiped.
    template <std::size_t N> void ExpectBarsShown(const RECT (&bars)[N]) {
        const auto allShown = [&] {
            return std::all_of(std::begin(bars), std::end(bars),
                               [&](const RECT& bar) { return Colours(bar) > 2; });
        };
        bool shown = false;
        for (int tries = 0; tries < 60 && !shown; ++tries) {
            Settle();
            shown = allShown() && (Settle(), allShown());
        }
        if (shown) {
            return;
        }
        for (const RECT& bar : bars) {
            EXPECT_GT(Colours(bar), 2) << "the scroll bar at " << bar.left << "," << bar.top << " is wiped";
        }
    }

    test::xvfb::Session m_session;
    std::optional<test::xvfb::Lines> m_lines;
    LONG m_originX = 0;
    LONG m_originY = 0;
    POINT m_pointer{-1, -1};
};

// A window's name as the X server holds it (this file's narrow literals are GBK).
std::string Utf8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

// The top index in a list box's report, -1 for none.
int TopOf(const std::string& line) {
    return line.rfind("list-box top ", 0) == 0 ? std::stoi(line.substr(13)) : -1;
}

} // namespace

TEST_F(GalleryOnX, PlainClicksOnScrollArrowsScrollOneRowEachAndLeaveNoArrowPressed) {
    // The bar shows its arrows and thumb before the list was ever scrolled.
    EXPECT_GT(Colours(VerticalBar(kListBox)), 2) << "the list box's bar is blank";
    const std::vector<unsigned> downBefore = Shot(DownArrow(kListBox));

    // Down to the end of the range, one row a click, then once more at the end.
    int top = 0;
    int last = -1;
    for (int click = 0; click < 8 && top != last; ++click) {
        last = top;
        ClickAt(Centre(DownArrow(kListBox)));
        top = TopOf(Next("list-box top "));
        ASSERT_GE(top, 0) << "click " << click << " was ignored";
        EXPECT_LE(top, last + 1) << "a plain click repeated";
    }
    ASSERT_EQ(top, last) << "the end of the range was not reached";
    ASSERT_GT(top, 1);
    // Up one row from the end: the click is neither ignored nor repeated to the top.
    ClickAt(Centre(UpArrow(kListBox)));
    EXPECT_EQ(TopOf(Next("list-box top ")), top - 1);
    Settle();
    EXPECT_EQ(Next("list-box top ", 500), "none") << "the arrow went on repeating";
    EXPECT_EQ(Shot(DownArrow(kListBox)), downBefore) << "the down arrow is drawn pressed";
}

TEST_F(GalleryOnX, MaximisingKeepsEveryChildsScrollBar) {
    const RECT bars[] = {VerticalBar(kListBox), VerticalBar(kListView), VerticalBar(kTree),
                         VerticalBar(kMultiEdit)};
    const POINT maximise = CaptionButton(platform::user::CaptionButton::Maximize);
    ClickAt(maximise);
    const auto client = m_lines->Next("client ");
    ASSERT_TRUE(client) << "a plain click on the maximise button at " << maximise.x << "," << maximise.y
                        << " did nothing";
    ReadOrigin(*client);
    ExpectBarsShown(bars);
    // And restoring again.
    ClickAt(CaptionButton(platform::user::CaptionButton::Maximize, true));
    const auto restored = m_lines->Next("client ");
    ASSERT_TRUE(restored);
    ReadOrigin(*restored);
    ExpectBarsShown(bars);
}

TEST_F(GalleryOnX, ThePopupMenuShowsTracksTheMouseAndKeysAndCloses) {
    // Below the button, where it hangs over the bare screen: the menu's face, its texts and the
    // owner-drawn item's orange swatch.
    const int left = m_originX + kMenuButton.left;
    const int top = m_originY + kMenuButton.bottom;
    const auto menuArea = [&] {
        const auto pixels = m_session.Pixels(left, kWindowY + kWindowHeight + 2, 120, 80);
        return std::set<unsigned>(pixels.begin(), pixels.end());
    };
    EXPECT_LE(menuArea().size(), 2u);
    ClickAt(Centre(kMenuButton));
    EXPECT_EQ(Next("initmenupopup"), "initmenupopup");
    Settle();
    const auto shown = menuArea();
    EXPECT_GT(shown.size(), 3u) << "no menu below the button";
    EXPECT_EQ(shown.count(0xF09628), 1u) << "the owner-drawn item was not drawn by its owner";

    // The mouse lights the first item and a plain click chooses it; the menu goes.
    const POINT first{left + 30, top + 9};
    MoveTo(first);
    EXPECT_EQ(Next("menuselect "), "menuselect 2101");
    ClickAt(first);
    EXPECT_EQ(Next("command "), "command 2101");
    Settle();
    EXPECT_LE(menuArea().size(), 2u) << "the menu stayed";

    // The keys: Down lights items in turn, Enter chooses.
    ClickAt(Centre(kMenuButton));
    EXPECT_EQ(Next("initmenupopup"), "initmenupopup");
    Key("Down");
    Key("Down");
    EXPECT_EQ(Next("menuselect "), "menuselect 2101");
    EXPECT_EQ(Next("menuselect "), "menuselect 2102");
    Key("Return");
    EXPECT_EQ(Next("command "), "command 2102");

    // Up wraps to the last item; Right opens the sub-menu (by position 4) at its first item.
    ClickAt(Centre(kMenuButton));
    EXPECT_EQ(Next("initmenupopup"), "initmenupopup");
    Key("Up");
    EXPECT_EQ(Next("menuselect "), "menuselect 2106");
    Key("Up");
    EXPECT_EQ(Next("menuselect "), "menuselect 4");
    Key("Right");
    EXPECT_EQ(Next("initmenupopup"), "initmenupopup");
    EXPECT_EQ(Next("menuselect "), "menuselect 2104");
    Key("Return");
    EXPECT_EQ(Next("command "), "command 2104");

    // An item's letter: M opens the sub-menu, 2 chooses its second item.
    ClickAt(Centre(kMenuButton));
    EXPECT_EQ(Next("initmenupopup"), "initmenupopup");
    Key("m");
    EXPECT_EQ(Next("initmenupopup"), "initmenupopup");
    Key("2");
    EXPECT_EQ(Next("command "), "command 2105");

    // A click on the bare screen, where no window of the program lies, dismisses the menu too.
    ClickAt(Centre(kMenuButton));
    EXPECT_EQ(Next("initmenupopup"), "initmenupopup");
    ClickAt(POINT{1300, 740});
    EXPECT_EQ(Next("menuselect 0"), "menuselect 0");
    EXPECT_EQ(Next("command ", 500), "none");

    // A click elsewhere dismisses it without a command; so does Esc.
    ClickAt(Centre(kMenuButton));
    EXPECT_EQ(Next("initmenupopup"), "initmenupopup");
    ClickAt(Centre(kListView));
    EXPECT_EQ(Next("menuselect 0"), "menuselect 0");
    ClickAt(Centre(kMenuButton));
    EXPECT_EQ(Next("initmenupopup"), "initmenupopup");
    Key("Escape");
    EXPECT_EQ(Next("menuselect 0"), "menuselect 0");
    EXPECT_EQ(Next("command ", 500), "none");
    Settle();
    EXPECT_LE(menuArea().size(), 2u) << "the menu stayed";
}

// A sub-menu opens once the pointer rests on its item for the menu delay, and stays for the delay
// while the pointer slants across the item below on its way into it; resting on another item
// closes it after the delay.
// The keyboard is no window's of the gallery (another program had it) while the menu is open:
// Escape still reaches the menu and closes it.
TEST_F(GalleryOnX, EscapeClosesAMenuOpenedWhileTheKeyboardIsElsewhere) {
    ClickAt(Centre(kMenuButton));
    EXPECT_EQ(Next("initmenupopup"), "initmenupopup");
    Settle();
    XSetInputFocus(m_session.X(), None, RevertToNone, CurrentTime);
    XSync(m_session.X(), False);
    Key("Escape");
    EXPECT_EQ(Next("menuselect 0"), "menuselect 0") << "the menu stayed open";
}

TEST_F(GalleryOnX, ASubMenuWaitsForTheDelayToOpenAndToClose) {
    const auto at = [&](POINT offset) {
        return POINT{m_originX + kMenuButton.left + offset.x, m_originY + kMenuButton.bottom + offset.y};
    };
    const auto subMenuArea = [&] {
        const POINT corner = at(POINT{kSecondSubItem.x - 20, kSecondSubItem.y - 5});
        const auto pixels = m_session.Pixels(corner.x, corner.y, 40, 10);
        return std::set<unsigned>(pixels.begin(), pixels.end()).size();
    };
    ClickAt(Centre(kMenuButton));
    EXPECT_EQ(Next("initmenupopup"), "initmenupopup");
    const long rested = test::xvfb::NowMs();
    MoveTo(at(kMoreItem));
    EXPECT_EQ(Next("menuselect "), "menuselect 4");
    EXPECT_EQ(Next("initmenupopup"), "initmenupopup");
    EXPECT_GE(test::xvfb::NowMs() - rested, kMenuDelayMs - 200) << "the sub-menu opened without waiting";

    MoveTo(at(kOwnerDrawnItem));
    EXPECT_EQ(Next("menuselect "), "menuselect 2106");
    MoveTo(at(kSecondSubItem));
    EXPECT_EQ(Next("menuselect "), "menuselect 2105") << "the sub-menu closed as the pointer crossed";
    ClickAt(at(kSecondSubItem));
    EXPECT_EQ(Next("command "), "command 2105");

    ClickAt(Centre(kMenuButton));
    EXPECT_EQ(Next("initmenupopup"), "initmenupopup");
    MoveTo(at(kMoreItem));
    EXPECT_EQ(Next("initmenupopup"), "initmenupopup");
    Settle();
    EXPECT_GT(subMenuArea(), 1u) << "no sub-menu beside its item";
    MoveTo(at(kOwnerDrawnItem));
    EXPECT_EQ(Next("menuselect "), "menuselect 2106");
    const long crossed = test::xvfb::NowMs();
    while (subMenuArea() > 1 && test::xvfb::NowMs() - crossed < 5000) {
        poll(nullptr, 0, 50);
    }
    EXPECT_LE(subMenuArea(), 1u) << "the sub-menu stayed";
    Key("Escape");
    EXPECT_EQ(Next("menuselect 0"), "menuselect 0");
}

TEST_F(GalleryOnX, TheToolTipShowsOnHoverAndGoesWhenThePointerLeaves) {
    const POINT over = Centre(kPush);
    const auto tipColour = [&] {
        const auto pixels = m_session.Pixels(over.x, over.y, 60, 40);
        return std::count(pixels.begin(), pixels.end(), 0xFFFFE1u);
    };
    MoveTo(POINT{over.x - 5, over.y});
    MoveTo(over);
    EXPECT_EQ(Next("tip shown", 3000), "tip shown");
    Settle();
    EXPECT_GT(tipColour(), 100) << "no tip beside the pointer";
    MoveTo(Centre(kListView));
    Settle();
    EXPECT_EQ(tipColour(), 0) << "the tip stayed";
}

// A leave is tracked on the window's bare face; the pointer goes off every window of the program,
// from where no motion comes: the leave still arrives (a lit caption button goes dark).
TEST_F(GalleryOnX, ATrackedLeaveArrivesWhenThePointerGoesOffTheProgramsWindows) {
    MoveTo(POINT{m_originX + 700, m_originY + 300});
    MoveTo(POINT{m_originX + 702, m_originY + 302});
    Settle();
    MoveTo(POINT{m_originX + 700, m_originY + 520}); // below the window, on the bare screen
    EXPECT_EQ(Next("mouse left", 3000), "mouse left");
}

TEST_F(GalleryOnX, DialogsAreOwnedByTheMainWindowAndOnTheScreen) {
    // The modal dialog keeps the main window from the mouse until it ends.
    ClickAt(Centre(kModalButton));
    ASSERT_NE(m_session.WaitViewable(Utf8(u8"模态对话框"), 5000), 0u);
    ClickAt(Centre(kPush));
    EXPECT_EQ(Next("clicked 1101", 800), "none") << "the main window took a click under a modal dialog";
    Key("Escape");
    EXPECT_EQ(Next("modal ").substr(0, 8), "modal 2 ");

    // The message box carries the application's name as its caption.
    ClickAt(Centre(kBoxButton));
    const unsigned long box = m_session.WaitViewable(Utf8(u8"控件画廊"), 5000);
    ASSERT_NE(box, 0u) << "the message box has no caption";
    Key("Return");
    EXPECT_EQ(Next("answer "), "answer 6");

    // The modeless dialog lies on the screen, caption and all; a plain click on its close button
    // closes it.
    ClickAt(Centre(kModelessButton));
    const unsigned long modeless = m_session.WaitViewable(Utf8(u8"非模态对话框"), 5000);
    ASSERT_NE(modeless, 0u);
    const std::vector<int> rect = m_session.ScreenRect(modeless);
    EXPECT_GE(rect[0], 0);
    EXPECT_GE(rect[1], 0);
    RECT close{};
    ASSERT_TRUE(platform::user::CaptionButtonRect(WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, rect[2] - rect[0],
                                                  platform::user::CaptionButton::Close, close));
    // An owned window stays above its owner: the manager is told the owner, and a click on the
    // owner's face (which raises it) leaves the dialog above it.
    const unsigned long main = m_session.WaitViewable(Utf8(u8"控件 Controls"), 5000);
    ASSERT_NE(main, 0u);
    Window owner = 0;
    ASSERT_NE(XGetTransientForHint(m_session.X(), modeless, &owner), 0);
    EXPECT_EQ(owner, main);
    const POINT face{m_originX + 700, m_originY + 300};
    ASSERT_TRUE(face.x < rect[0] || face.x >= rect[2] || face.y < rect[1] || face.y >= rect[3])
        << "the owner's face lies under the dialog";
    {
        ClickAt(face);
        Settle();
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        ASSERT_NE(
            XQueryTree(m_session.X(), DefaultRootWindow(m_session.X()), &root, &parent, &children, &count),
            0);
        const std::vector<Window> stack(children, children + count); // bottom first
        XFree(children);
        const auto at = [&](Window w) { return std::find(stack.begin(), stack.end(), w) - stack.begin(); };
        EXPECT_GT(at(modeless), at(main)) << "the dialog fell behind its owner";
    }
    ClickAt(POINT{rect[0] + (close.left + close.right) / 2, rect[1] + (close.top + close.bottom) / 2});
    Settle();
    EXPECT_FALSE(m_session.Viewable(modeless)) << "a plain click on the close button did nothing";
}

// Chinese typed through the X input method: xdotool types 你好 as keys bound to the characters'
// own symbols, which only the input method's lookup turns into text; it reaches the edit as GBK
// bytes (C4E3 BAC3) after the Latin letter typed before, each character as WM_IME_CHAR.
TEST_F(GalleryOnX, ChineseTypedThroughTheInputMethodReachesTheEdit) {
    ClickAt(Centre(kSingleLineEdit));
    Key("End");
    ASSERT_TRUE(m_session.Xdotool({"type", "--delay", "80", "a"}));
    EXPECT_EQ(Next("edit-single ", 3000), "edit-single " + kSingleLineText + "61");
    ASSERT_TRUE(m_session.Xdotool({"type", "--delay", "80", Utf8(u8"你好")}));
    EXPECT_EQ(Next("edit-single ", 3000), "edit-single " + kSingleLineText + "61C4E3");
    EXPECT_EQ(Next("edit-single ", 3000), "edit-single " + kSingleLineText + "61C4E3BAC3");
}
