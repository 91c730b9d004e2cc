// The real frame on a real X server: its error boxes reach the screen and are answered with the keys,
// a maximised frame paints all of its window, also beyond the game's own window, a game that starts
// folded opens full size, and the skinned
// frame dialog (its panel's user list in the skinned scroll frame) is used with the mouse: the
// panel folds and comes back, the splitter is dragged, sound is switched off (kept in the user's
// copy of the game's settings, never the installed game folder's), the window is
// restored and maximised, and a message board shows its strip in the title bar.

#include "tests/platform/display/XvfbSession.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ProgramFolderCopy.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

// Xlib after gtest: its macros (None, Bool) would break gtest's templates.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// The screenshots use Xlib too.
#include "tests/frame/xvfb/ScreenShot.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

class FrameOnX11 : public ::testing::Test {
protected:
    // The frame runs from a program folder of the test's own, with a user data folder of the
    // test's own, where the game's settings it keeps go.
    test::TempFolders m_Folders;
    test::ProgramFolderCopy m_Program{{"Tictac"}, {"frame"}};
    const std::string kFrame = (m_Program / "frame").string();

    void SetUp() override {
        if (!m_Session.Start()) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        ASSERT_NE(m_Session.X(), nullptr) << "Xvfb did not start";
    }

    // Whether a window of this name shows within the time.
    bool WaitWindow(const std::string& name, long limitMs = 15000) {
        const long deadline = test::xvfb::NowMs() + limitMs;
        while (test::xvfb::NowMs() < deadline) {
            if (m_Session.Xdotool({"search", "--onlyvisible", "--name", name})) {
                return true;
            }
            poll(nullptr, 0, 100);
        }
        return false;
    }

    // The screen as it is now, kept as a PNG for a person to look at.
    XImage* Screen(const std::string& pngName) { return test::xvfb::GrabScreen(m_Session.X(), pngName); }

    // The frame, its output discarded.
    bool StartFrame(test::ChildProcess& frame, std::vector<std::string> args) {
        args.insert(args.begin(), kFrame);
        return m_Session.Start(frame, std::move(args), test::ChildProcess::Output::Discarded);
    }

    test::xvfb::Session m_Session;
};

// Text as the desktop's programs see it (narrow literals here are GBK).
std::string Utf8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

TEST_F(FrameOnX11, AFrameStartedWithoutTheLobbyShowsItsErrorAndEndsOnEnter) {
    test::ChildProcess frame;
    ASSERT_TRUE(StartFrame(frame, {}));
    ASSERT_TRUE(WaitWindow(Utf8(u8"错误"))) << "the error box did not show";
    // Let the box paint before it is looked at.
    poll(nullptr, 0, 1000);
    XImage* screen = Screen("zb-frame-error-box.png");
    ASSERT_NE(screen, nullptr);
    XDestroyImage(screen);
    ASSERT_TRUE(m_Session.Xdotool({"key", "Return"}));
    // The frame ends as it does headless once the box is answered: its start failed.
    EXPECT_EQ(frame.Wait(std::chrono::minutes(1)), 1);
}

TEST_F(FrameOnX11, AMaximisedFramePaintsTheStripsBesideTheGame) {
    test::ChildProcess frame;
    ASSERT_TRUE(StartFrame(frame, {"Tictac"}));
    ASSERT_TRUE(WaitWindow(Utf8(u8"井字棋"))) << "the frame did not show";
    // The last columns and rows of the screen lie beyond the game's window: the frame's own
    // background. The first paints land late on a loaded machine: look again for a while.
    const auto blackInStrips = [](XImage* screen) {
        const int right = screen->width - 3;
        const int bottom = screen->height - 3;
        int black = 0;
        for (int y = screen->height / 4; y < bottom; y += 16) {
            black += (XGetPixel(screen, right, y) & 0xFFFFFF) == 0;
        }
        for (int x = screen->width / 4; x < right; x += 16) {
            black += (XGetPixel(screen, x, bottom) & 0xFFFFFF) == 0;
        }
        return black;
    };
    int black = -1;
    for (int tries = 0; tries < 40 && black != 0; ++tries) {
        poll(nullptr, 0, 500);
        XImage* screen = Screen("zb-frame-maximised.png");
        ASSERT_NE(screen, nullptr);
        black = blackInStrips(screen);
        XDestroyImage(screen);
    }
    EXPECT_EQ(black, 0) << "black pixels in the strips at the right and the bottom";
}

// A game whose record starts with the panel folded opens with its game area over the whole window:
// below the title, from the left border to the folded bar at the right edge, the screen is one
// colour, the game area's, with no panel and no template-sized box in it.
TEST_F(FrameOnX11, AStartFoldedGameOpensFullSize) {
    test::ChildProcess frame;
    ASSERT_TRUE(StartFrame(frame, {"FoldedBoard"}));
    ASSERT_TRUE(WaitWindow("FoldedBoard")) << "the frame did not show";
    const auto others = [](XImage* screen) {
        const unsigned face =
            static_cast<unsigned>(XGetPixel(screen, screen->width / 2, screen->height / 2)) & 0xFFFFFF;
        int differ = 0;
        for (int y = 40; y < screen->height - 10; y += 20) {
            for (int x = 10; x < screen->width - 20; x += 20) {
                differ += (static_cast<unsigned>(XGetPixel(screen, x, y)) & 0xFFFFFF) != face;
            }
        }
        return differ;
    };
    int differ = -1;
    for (int tries = 0; tries < 40 && differ != 0; ++tries) {
        poll(nullptr, 0, 500);
        XImage* screen = Screen("zb-frame-start-folded.png");
        ASSERT_NE(screen, nullptr);
        differ = others(screen);
        XDestroyImage(screen);
    }
    EXPECT_EQ(differ, 0) << "the game area does not cover the window";
}

// The skin's values the clicks aim by (tools/skin/frame_pictures/skin_ini.py).
constexpr int kTitleHeight = 25;
constexpr int kPanelWidth = 280;
constexpr int kCardHeight = 120;         // AvatarDialogHeight, above the user list
constexpr int kListLeft = 4;             // LeftBorder, in the panel
constexpr unsigned kBorder = 0x286EAA;   // RGB(40, 110, 170)
constexpr unsigned kGameFace = 0xF5ECD0; // the sample game's board colour

unsigned Pixel(XImage* image, int x, int y) {
    return static_cast<unsigned>(XGetPixel(image, x, y)) & 0xFFFFFF;
}

bool Bluish(unsigned pixel) {
    return (pixel & 0xFF) > ((pixel >> 16) & 0xFF) + 40;
}

class FrameDialogOnX11 : public FrameOnX11 {
protected:
    void SetUp() override {
        FrameOnX11::SetUp();
        if (IsSkipped()) {
            return;
        }
        m_Ini = m_Folders.Linux("config/Vantorio/Tictac/Tictac.ini");
        Display* x = m_Session.X();
        m_W = DisplayWidth(x, DefaultScreen(x));
        m_H = DisplayHeight(x, DefaultScreen(x));
    }

    void Click(int x, int y) {
        ASSERT_TRUE(m_Session.Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}));
        poll(nullptr, 0, 600);
    }
    XImage* Look(const std::string& name) {
        poll(nullptr, 0, 400);
        return Screen(name);
    }
    // Looks again until the screen shows what `settled` waits for (a loaded machine repaints late);
    // after about twenty seconds the last look is returned for the test's own checks.
    template <class Settled> XImage* LookFor(const std::string& name, Settled settled) {
        for (int tries = 1;; ++tries) {
            XImage* image = Look(name);
            if (image == nullptr || settled(image) || tries == 50) {
                return image;
            }
            XDestroyImage(image);
        }
    }
    // The splitter's middle, where its fold button sits, for a panel of 280 pixels.
    int BarX() const { return m_W - kPanelWidth; }
    int BarY() const { return kTitleHeight + (m_H - kTitleHeight - 3) / 2; }
    // The panel's user list: right of the 10-pixel splitter, under the card, 15 % of the panel high.
    int ListLeft() const { return BarX() + 5 + kListLeft; }
    int ListBottom() const { return kTitleHeight + kCardHeight + (m_H - kTitleHeight - 3) * 15 / 100; }
    // Title buttons from the right: close 26 wide, maximise 22, minimise 22, 5 apart, help 22,
    // then the sound pair.
    int SoundX() const { return m_W - 5 - 26 - 22 - 22 - 5 - 22 - 22 + 11; }
    int MaximiseX() const { return m_W - 5 - 26 - 22 + 11; }

    std::filesystem::path m_Ini;
    int m_W = 0;
    int m_H = 0;
};

TEST_F(FrameDialogOnX11, TheSkinnedFrameFoldsItsPanelAndKeepsTheSplitterInItsLimits) {
    test::ChildProcess frame;
    ASSERT_TRUE(StartFrame(frame, {"Tictac"}));
    ASSERT_TRUE(WaitWindow(Utf8(u8"井字棋"))) << "the frame did not show";
    poll(nullptr, 0, 1500);
    XImage* shown = Look("zb-frame-dialog.png");
    ASSERT_NE(shown, nullptr);
    // The skinned title and the 4-pixel border in the skin's colour.
    EXPECT_TRUE(Bluish(Pixel(shown, 200, 12))) << std::hex << Pixel(shown, 200, 12);
    EXPECT_EQ(Pixel(shown, 1, m_H / 2), kBorder);
    EXPECT_EQ(Pixel(shown, m_W - 2, m_H / 2), kBorder);
    // The panel beside the game.
    const unsigned panelBefore = Pixel(shown, m_W - 40, m_H / 2);
    EXPECT_NE(panelBefore, kGameFace);
    XDestroyImage(shown);
    // The user list sits in its skinned scroll frame: its columns are wider than the panel, so the
    // horizontal bar shows, its left arrow the skin's blue plate where the system's bar is grey.
    const auto listBar = [&](XImage* image) {
        return Bluish(Pixel(image, ListLeft() + 3, ListBottom() - 8));
    };
    XImage* list = LookFor("zb-frame-user-list.png", listBar);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(listBar(list)) << std::hex << Pixel(list, ListLeft() + 3, ListBottom() - 8);
    XDestroyImage(list);

    // Resting on the help button brings its tip up under it, over the panel's empty top.
    const int helpX = MaximiseX() - 22 - 5 - 22;
    ASSERT_TRUE(m_Session.Xdotool({"mousemove", std::to_string(helpX - 2), "12"}));
    poll(nullptr, 0, 200);
    ASSERT_TRUE(m_Session.Xdotool({"mousemove", std::to_string(helpX), "12"}));
    poll(nullptr, 0, 1500);
    XImage* tip = Look("zb-frame-tooltip.png");
    ASSERT_NE(tip, nullptr);
    int dark = 0;
    for (int y = kTitleHeight + 2; y < kTitleHeight + 40; ++y) {
        for (int x = helpX - 80; x < std::min(helpX + 120, m_W); ++x) {
            dark += (Pixel(tip, x, y) & 0xFF) < 0x40 && ((Pixel(tip, x, y) >> 16) & 0xFF) < 0x40;
        }
    }
    XDestroyImage(tip);
    EXPECT_GT(dark, 20) << "no tip text under the help button";

    Click(BarX(), BarY());
    XImage* folded = LookFor("zb-frame-folded.png",
                             [&](XImage* image) { return Pixel(image, m_W - 100, m_H / 2) == kGameFace; });
    ASSERT_NE(folded, nullptr);
    // The game reaches across where the panel was.
    EXPECT_EQ(Pixel(folded, m_W - 100, m_H / 2), kGameFace);
    XDestroyImage(folded);

    Click(m_W - 10 - 3 + 5, BarY());
    XImage* back = LookFor("zb-frame-unfolded.png",
                           [&](XImage* image) { return Pixel(image, m_W - 40, m_H / 2) == panelBefore; });
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Pixel(back, m_W - 40, m_H / 2), panelBefore);
    const unsigned barBefore = Pixel(back, BarX() - 3, 100);
    XDestroyImage(back);

    // The sample game's panel has equal limits: a drag shows the ghost and drops back in place.
    ASSERT_TRUE(m_Session.Xdotool({"mousemove", std::to_string(BarX()), "100", "mousedown", "1"}));
    for (int step = 1; step <= 5; ++step) {
        ASSERT_TRUE(m_Session.Xdotool({"mousemove", std::to_string(BarX() - 30 * step), "100"}));
        poll(nullptr, 0, 80);
    }
    // Held past the limit, the ghost stops half a bar left of the bar's place: drawn over the
    // dialog, so over the game's edge too, where every other pixel of its face is inverted.
    const unsigned inverted = ~kGameFace & 0xFFFFFF;
    const auto ghostShows = [&](XImage* image) {
        return Pixel(image, BarX() - 8, 100) == inverted || Pixel(image, BarX() - 7, 100) == inverted;
    };
    XImage* held = LookFor("zb-frame-ghost.png", ghostShows);
    ASSERT_NE(held, nullptr);
    int ghost = 0;
    int face = 0;
    for (int x = BarX() - 9; x <= BarX() - 6; ++x) {
        ghost += Pixel(held, x, 100) == inverted ? 1 : 0;
        face += Pixel(held, x, 100) == kGameFace ? 1 : 0;
    }
    XDestroyImage(held);
    EXPECT_EQ(ghost, 2) << "no ghost over the game's edge while the bar is held";
    EXPECT_EQ(face, 2);
    ASSERT_TRUE(m_Session.Xdotool({"mouseup", "1"}));
    XImage* dropped = LookFor("zb-frame-dragged.png", [&](XImage* image) {
        return Pixel(image, BarX() - 3, 100) == barBefore && Pixel(image, BarX() - 100, 100) == kGameFace;
    });
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(Pixel(dropped, BarX() - 3, 100), barBefore);
    EXPECT_EQ(Pixel(dropped, BarX() - 100, 100), kGameFace) << "a ghost stayed behind";
    XDestroyImage(dropped);
}

TEST_F(FrameDialogOnX11, SoundGoesOffIntoTheGamesSettingsAndTheWindowRestoresAndMaximises) {
    test::ChildProcess frame;
    ASSERT_TRUE(StartFrame(frame, {"Tictac"}));
    ASSERT_TRUE(WaitWindow(Utf8(u8"井字棋"))) << "the frame did not show";
    poll(nullptr, 0, 1500);
    Click(SoundX(), kTitleHeight / 2);
    // The frame writes the game's settings when it handles the click, later on a loaded machine.
    std::string text;
    for (const long until = test::xvfb::NowMs() + 15000;
         text.find("EnableSound=0") == std::string::npos && test::xvfb::NowMs() < until;
         poll(nullptr, 0, 100)) {
        std::ifstream ini(m_Ini);
        std::stringstream read;
        read << ini.rdbuf();
        text = read.str();
    }
    EXPECT_NE(text.find("EnableSound=0"), std::string::npos) << text;
    std::ifstream installed(m_Program / "Tictac/Tictac.ini");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(installed), {}).find("EnableSound"),
              std::string::npos);
    XImage* muted = Look("zb-frame-muted.png");
    XDestroyImage(muted);

    // Restored, the window takes its normal size; the panel and the game follow its new width.
    // It started maximised, so the restore button is the one that shows: one click restores.
    Click(MaximiseX(), kTitleHeight / 2);
    const unsigned long window = m_Session.FindNamed(Utf8(u8"井字棋"));
    ASSERT_NE(window, 0u);
    // The restored window is about as large as the screen; what shows of it keeps the panel at
    // its right edge and the game left of it.
    int right = m_W;
    const auto panelBesideGame = [&](XImage* image) {
        const std::vector<int> rect = m_Session.ScreenRect(window);
        right = rect.size() == 4 ? std::min(rect[2], m_W) : m_W;
        return Pixel(image, right - kPanelWidth - 60, m_H / 2) == kGameFace &&
               Pixel(image, right - 40, m_H / 2) != kGameFace;
    };
    XImage* restored = LookFor("zb-frame-restored.png", panelBesideGame);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(Pixel(restored, right - kPanelWidth - 60, m_H / 2), kGameFace);
    EXPECT_NE(Pixel(restored, right - 40, m_H / 2), kGameFace);
    XDestroyImage(restored);
    // Dragged by its title strip, held down, the restored window follows the pointer.
    std::vector<int> before = m_Session.ScreenRect(window);
    ASSERT_EQ(before.size(), 4u);
    const int grabX = before[0] + 150;
    const int grabY = before[1] + kTitleHeight / 2;
    ASSERT_TRUE(
        m_Session.Xdotool({"mousemove", std::to_string(grabX), std::to_string(grabY), "mousedown", "1"}));
    for (int step = 1; step <= 6; ++step) {
        poll(nullptr, 0, 80);
        ASSERT_TRUE(m_Session.Xdotool(
            {"mousemove", std::to_string(grabX + 10 * step), std::to_string(grabY + 8 * step)}));
    }
    poll(nullptr, 0, 200);
    ASSERT_TRUE(m_Session.Xdotool({"mouseup", "1"}));
    std::vector<int> after;
    for (const long until = test::xvfb::NowMs() + 10000; test::xvfb::NowMs() < until; poll(nullptr, 0, 100)) {
        after = m_Session.ScreenRect(window);
        if (after.size() == 4 && after[0] == before[0] + 60) {
            break;
        }
    }
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0], before[0] + 60);
    EXPECT_EQ(after[1], before[1] + 48);
    EXPECT_EQ(after[2] - after[0], before[2] - before[0]); // moved, not sized
    XImage* moved = Look("zb-frame-moved.png");
    XDestroyImage(moved);
    // And back, so that its title buttons are on the screen again.
    const int backX = grabX + 60;
    const int backY = grabY + 48;
    ASSERT_TRUE(
        m_Session.Xdotool({"mousemove", std::to_string(backX), std::to_string(backY), "mousedown", "1"}));
    for (int step = 1; step <= 6; ++step) {
        poll(nullptr, 0, 80);
        ASSERT_TRUE(m_Session.Xdotool(
            {"mousemove", std::to_string(backX - 10 * step), std::to_string(backY - 8 * step)}));
    }
    poll(nullptr, 0, 200);
    ASSERT_TRUE(m_Session.Xdotool({"mouseup", "1"}));
    for (const long until = test::xvfb::NowMs() + 10000; test::xvfb::NowMs() < until; poll(nullptr, 0, 100)) {
        after = m_Session.ScreenRect(window);
        if (after.size() == 4 && after[0] == before[0]) {
            break;
        }
    }
    ASSERT_EQ(after, before);
    Click(MaximiseX() - (m_W - right), kTitleHeight / 2);
    XImage* maximised = LookFor("zb-frame-maximised-again.png",
                                [&](XImage* image) { return Pixel(image, m_W - 2, m_H / 2) == kBorder; });
    ASSERT_NE(maximised, nullptr);
    EXPECT_EQ(Pixel(maximised, m_W - 2, m_H / 2), kBorder);
    XDestroyImage(maximised);
}

TEST_F(FrameDialogOnX11, ABoardFromTheRoomShowsItsStripInTheTitle) {
    test::ChildProcess room;
    const std::vector<std::string> environment = m_Session.Environment();
    ASSERT_TRUE(room.Start({std::string(ZB_BIN_DIR) + "/frame_test_room", kFrame, "Tictac"},
                           test::ChildProcess::Output::Piped, &environment));
    std::string line;
    ASSERT_TRUE(room.WaitLine("keys ", &line, 30000));
    ASSERT_NE(line, "keys -");
    ASSERT_TRUE(WaitWindow(Utf8(u8"井字棋"))) << "the frame did not show";
    poll(nullptr, 0, 1500);
    // The board record: the name at byte 8, the phrase at 41, ten minutes at 105.
    std::string board(113, '\0');
    board.replace(8, 6, "poster");
    board.replace(41, 5, "hello");
    board[105] = static_cast<char>(600 & 0xFF);
    board[106] = static_cast<char>(600 >> 8);
    std::string hex;
    for (unsigned char c : board) {
        static const char digits[] = "0123456789abcdef";
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    room.WriteLine("send 121 " + hex);
    ASSERT_TRUE(room.WaitLine("sent ", &line));
    XImage* strip = LookFor("zb-frame-board.png", [&](XImage* image) {
        return !Bluish(Pixel(image, 340, 3)) && Bluish(Pixel(image, 600, 3));
    });
    ASSERT_NE(strip, nullptr);
    // The strip's pale body between the name's end at 320 and 570, over the blue title.
    EXPECT_FALSE(Bluish(Pixel(strip, 340, 3))) << std::hex << Pixel(strip, 340, 3);
    EXPECT_TRUE(Bluish(Pixel(strip, 600, 3)));
    XDestroyImage(strip);
}

} // namespace
