// The real frame under Xvfb, used as a person uses it: at the scripted test room its props bar under
// the user list shows the player's props from the props client, and a prop picked in the bar and
// then a player picked in the list is used on him (held) or bought for him (none held); started
// without the lobby, a line typed into the chat input while there is no link stays in the input;
// the loudspeaker the props client refuses shows the frame's notice.

#include "tests/frame/xvfb/TestRoomFrame.h"
#include "tests/platform/display/XvfbSession.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

// Xlib after gtest: its macros (None, Bool) would break gtest's templates.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// The screenshots use Xlib too.
#include "tests/frame/xvfb/ScreenShot.h"

#include <poll.h>

#include <string>
#include <vector>

namespace {

using test::xvfb::Utf8;

// The skin's values the clicks aim by (tools/skin/frame_pictures/skin_ini.py).
constexpr int kTitleHeight = 25;
constexpr int kPanelWidth = 280;
constexpr int kCardHeight = 120;
constexpr unsigned kBarFace = 0xFAF0D7; // the props client's bar, RGB(250, 240, 215)

class PropsBarXvfbTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_Session.Start()) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        ASSERT_NE(m_Session.X(), nullptr);
        Display* x = m_Session.X();
        m_W = DisplayWidth(x, DefaultScreen(x));
        m_H = DisplayHeight(x, DefaultScreen(x));
    }
    XImage* Screen(const std::string& pngName) {
        poll(nullptr, 0, 500);
        return test::xvfb::GrabScreen(m_Session.X(), pngName);
    }
    static unsigned Pixel(XImage* image, int x, int y) {
        return static_cast<unsigned>(XGetPixel(image, x, y)) & 0xFFFFFF;
    }
    void Click(int x, int y) {
        ASSERT_TRUE(m_Session.Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}));
        poll(nullptr, 0, 500);
    }
    // The panel's left edge (right of the 10-pixel splitter) and its user list's bottom.
    int PanelLeft() const { return m_W - kPanelWidth + 5; }
    int ListTop() const { return kTitleHeight + kCardHeight; }
    int ListBottom() const { return ListTop() + (m_H - kTitleHeight - 3) * 15 / 100; }
    // The first row of the bar's face under the list, -1 when none shows.
    int BarRow(XImage* image) const {
        for (int y = ListBottom(); y < ListBottom() + 80 && y < m_H; ++y) {
            if (Pixel(image, PanelLeft() + 30, y) == kBarFace) {
                return y;
            }
        }
        return -1;
    }

    test::xvfb::Session m_Session;
    int m_W = 0;
    int m_H = 0;
};

std::string Prop(unsigned id, unsigned count) {
    std::string entry(10, '\0');
    for (int i = 0; i < 4; ++i) {
        entry[static_cast<std::size_t>(i)] = static_cast<char>(id >> (8 * i));
    }
    entry[4] = static_cast<char>(count);
    return entry;
}

TEST_F(PropsBarXvfbTest, ThePropsBarShowsThePropsAndOneIsUsedOnAPlayerPickedFromTheList) {
    test::xvfb::TestRoomFrame room;
    room.Enter(m_Session, "Tictac");
    room.Send(30, ""); // the table's users are all there: the props client comes, its bar placed
    // Two props: the first held twice, the second not held at all.
    room.Send(110, Prop(5, 2) + Prop(7, 0));
    XImage* shown = nullptr;
    int bar = -1;
    for (int tries = 0; tries < 30 && bar < 0; ++tries) {
        if (shown != nullptr) {
            XDestroyImage(shown);
        }
        shown = Screen("zb-frame-props-bar.png");
        ASSERT_NE(shown, nullptr);
        bar = BarRow(shown);
    }
    ASSERT_GE(bar, 0) << "no props bar under the user list";
    // The bar spans the panel's width (placed by the panel, not left at its first empty size).
    EXPECT_EQ(Pixel(shown, m_W - 40, bar + 4), kBarFace);
    // The game's seat windows (96 x 120 at its top left corner) show the players' avatars.
    EXPECT_NE(Pixel(shown, 11 + 48, 33 + 60), 0u) << "the seat shows no avatar";
    XDestroyImage(shown);

    // The held prop, then the opponent's row (the local player's row comes first): it is used on him.
    const int rowHeight = 18;
    const int opponentRow = ListTop() + 24 + rowHeight + rowHeight / 2;
    Click(PanelLeft() + 20, bar + 10);
    Click(PanelLeft() + 40, opponentRow);
    const std::string used = room.Sent(84);
    ASSERT_FALSE(used.empty()) << "the prop was not used";
    // Own index 3, target index 4, prop 5.
    EXPECT_EQ(used.substr(0, 16), "0300040005000000");
    XImage* after = Screen("zb-frame-prop-used.png");
    XDestroyImage(after);

    // The prop not held is bought for the one picked.
    Click(PanelLeft() + 20 + 60, bar + 10);
    Click(PanelLeft() + 40, opponentRow);
    const std::string bought = room.Sent(95);
    ASSERT_FALSE(bought.empty()) << "the prop was not bought";
    EXPECT_EQ(bought.substr(0, 10), "0107000000");                                  // kind 1, prop 7
    EXPECT_NE(bought.find(test::xvfb::Hex("\xb6\xd4\xca\xd6")), std::string::npos); // for "对手"
}

// The loudspeaker button beside the chat target: the props client's loudspeaker refuses (the test
// service has none), and the frame says so in its box, which Enter closes.
TEST_F(PropsBarXvfbTest, TheLoudspeakerRefusedByThePropsClientShowsItsNotice) {
    test::xvfb::TestRoomFrame room;
    room.Enter(m_Session, "Tictac");
    room.Send(30, ""); // the table's users are all there: the props client comes
    XImage* before = Screen("zb-frame-loudspeaker-before.png");
    XDestroyImage(before);
    // The third tool of the row above the input (表, 语, 喇, …), right of the target combo: its
    // middle 157 pixels into the panel and 38 above the screen's bottom.
    Click(PanelLeft() + 157, m_H - 38);
    const unsigned long box = m_Session.WaitViewable(Utf8(u8"提示"), 15000);
    ASSERT_NE(box, 0u) << "no notice";
    XImage* shown = Screen("zb-frame-loudspeaker-notice.png");
    XDestroyImage(shown);
    ASSERT_TRUE(m_Session.Xdotool({"key", "Return"}));
    poll(nullptr, 0, 800);
    EXPECT_FALSE(m_Session.Viewable(box));
}

TEST_F(PropsBarXvfbTest, ALineTypedWithoutALinkStaysInTheInput) {
    test::ChildProcess frame;
    ASSERT_TRUE(m_Session.Start(frame, {std::string(ZB_BIN_DIR) + "/frame", "Tictac"},
                                test::ChildProcess::Output::Discarded));
    ASSERT_NE(m_Session.WaitViewable(Utf8(u8"井字棋"), 30000), 0u) << "the frame did not show";
    poll(nullptr, 0, 1500);
    // The input line at the panel's bottom.
    const int inputX = PanelLeft() + 40;
    const int inputY = m_H - 3 - 12;
    XImage* empty = Screen("zb-frame-input-empty.png");
    ASSERT_NE(empty, nullptr);
    Click(inputX, inputY);
    ASSERT_TRUE(m_Session.Xdotool({"type", "--delay", "60", "hello there"}));
    poll(nullptr, 0, 300);
    ASSERT_TRUE(m_Session.Xdotool({"key", "Return"}));
    XImage* kept = Screen("zb-frame-input-kept.png");
    ASSERT_NE(kept, nullptr);
    int changed = 0;
    for (int x = PanelLeft() + 10; x < PanelLeft() + 120; ++x) {
        for (int y = inputY - 6; y < inputY + 6; ++y) {
            changed += Pixel(empty, x, y) != Pixel(kept, x, y);
        }
    }
    XDestroyImage(empty);
    XDestroyImage(kept);
    EXPECT_GT(changed, 30) << "the typed line is gone from the input";
}

} // namespace
