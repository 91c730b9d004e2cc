// The real frame under Xvfb at the scripted test room, with the advertisement site on a page server
// on loopback: three seconds after the room is entered the panel loads the game's advertisement
// page, the user card keeps its place for the advertisement interval, then the page shows in the
// card's rectangle at the top of the panel without scroll bars; a click on its link opens the
// link in the desktop's browser (a recording launcher) and the page stays; after the card
// interval the card is back.

#include "tests/frame/xvfb/TestRoomFrame.h"
#include "tests/platform/display/XvfbSession.h"
#include "tests/platform/web/PageServer.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

// Xlib after gtest: its macros (None, Bool) would break gtest's templates.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// The screenshots use Xlib too.
#include "tests/frame/xvfb/ScreenShot.h"

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using test::xvfb::NowMs;

// The panel's timers: the first page load, the advertisement's and the card's intervals.
constexpr long kFirstLoadMs = 3000;
constexpr long kIntervalMs = 30000;
// What a loaded machine may add to a timer before its page shows.
constexpr long kSlackMs = 60000;
// The user card's height in the default skin, which the page takes too.
constexpr int kCardHeight = 120;

// The advertisement page's colours: its background and its link.
constexpr unsigned kPage = 0xffd700;
constexpr unsigned kLink = 0xc000c0;

bool Near(unsigned pixel, unsigned colour) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF)) >
            24) {
            return false;
        }
    }
    return true;
}

// Where the page shows on the screen: the bounds of its background's and its link's pixels.
struct Shown {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    long pixels = 0;
    long link = 0;
    int linkX = 0;
    int linkY = 0;
};

class AdvertXvfbTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_Session.Start()) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        ASSERT_NE(m_Session.X(), nullptr);
        ASSERT_NE(m_Pages.Port(), 0) << "the page server did not start";
        Display* x = m_Session.X();
        m_W = DisplayWidth(x, DefaultScreen(x));
        m_H = DisplayHeight(x, DefaultScreen(x));
        // The service's settings name the advertisement site.
        const std::filesystem::path options = m_Folders.Linux("config/Vantorio/CorvaneRes.ini");
        std::filesystem::create_directories(options.parent_path());
        std::ofstream(options, std::ios::binary) << "[Frame]\r\nAdSite=" << m_Pages.Url("") << "\r\n";
    }

    Shown Page() const {
        const std::vector<unsigned> pixels = m_Session.Pixels(0, 0, m_W, m_H);
        Shown shown{m_W, m_H, -1, -1};
        long linkX = 0;
        long linkY = 0;
        for (int y = 0; y < m_H && pixels.size() == static_cast<std::size_t>(m_W) * m_H; ++y) {
            for (int x = 0; x < m_W; ++x) {
                const unsigned pixel = pixels[static_cast<std::size_t>(y) * m_W + x];
                const bool link = Near(pixel, kLink);
                if (!link && !Near(pixel, kPage)) {
                    continue;
                }
                shown.left = std::min(shown.left, x);
                shown.top = std::min(shown.top, y);
                shown.right = std::max(shown.right, x + 1);
                shown.bottom = std::max(shown.bottom, y + 1);
                ++shown.pixels;
                if (link) {
                    ++shown.link;
                    linkX += x;
                    linkY += y;
                }
            }
        }
        if (shown.link > 0) {
            shown.linkX = static_cast<int>(linkX / shown.link);
            shown.linkY = static_cast<int>(linkY / shown.link);
        }
        return shown;
    }
    // Waits until the page shows (or has gone), at most until `deadline`; false when it did not.
    bool WaitPage(bool shows, long deadline) const {
        while (NowMs() < deadline) {
            if ((Page().pixels > 1000) == shows) {
                return true;
            }
            poll(nullptr, 0, 250);
        }
        return false;
    }
    void Picture(const std::string& pngName) const {
        if (XImage* screen = test::xvfb::GrabScreen(m_Session.X(), pngName)) {
            XDestroyImage(screen);
        }
    }

    test::TempFolders m_Folders;
    test::RecordingLauncher m_Launcher{m_Folders};
    test::web::PageServer m_Pages;
    test::xvfb::Session m_Session;
    test::xvfb::TestRoomFrame m_Frame;
    int m_W = 0;
    int m_H = 0;
};

TEST_F(AdvertXvfbTest, ThePageTakesTheCardsPlaceInTurnAndItsLinkOpensOutside) {
    m_Frame.Enter(m_Session, "Tictac");
    m_Frame.Send(30, ""); // the user list is complete: the room is entered
    const long entered = NowMs();

    // The game's page is loaded three seconds later, while the card keeps its place.
    const std::string address = "/MyGames/Hall/ad_Tictac.asp";
    while (!m_Pages.Saw(address) && NowMs() < entered + kFirstLoadMs + kSlackMs) {
        poll(nullptr, 0, 100);
    }
    ASSERT_TRUE(m_Pages.Saw(address)) << "the advertisement page was not asked for";
    EXPECT_GE(NowMs() - entered, kFirstLoadMs - 200) << "loaded before its timer";
    if (NowMs() - entered < kIntervalMs - 5000) {
        poll(nullptr, 0, 2000);
        Picture("zb-frame-advert-card.png");
        EXPECT_LT(Page().pixels, 100) << "the page shows before the advertisement interval";
    }

    // After the interval the page shows at the top of the panel, whole: no scroll bar.
    ASSERT_TRUE(WaitPage(true, entered + kIntervalMs + kSlackMs)) << "the page did not show";
    const long shownAt = NowMs();
    EXPECT_GE(shownAt - entered, kIntervalMs - 200) << "shown before the advertisement interval";
    poll(nullptr, 0, 1000);
    Picture("zb-frame-advert-page.png");
    const std::vector<unsigned> withPage = m_Session.Pixels(0, 0, m_W, m_H);
    const Shown page = Page();
    EXPECT_EQ(page.pixels, static_cast<long>(page.right - page.left) * (page.bottom - page.top))
        << "the page fills its rectangle: no scroll bar, nothing over it";
    EXPECT_EQ(page.bottom - page.top, kCardHeight) << "as high as the card";
    // The maximised frame lies whole on the screen, its border of a few pixels inside the screen's
    // edge: the page reaches the panel's right edge, just inside that border.
    EXPECT_LE(page.right, m_W - 1) << "inside the frame's border";
    EXPECT_GE(page.right, m_W - 1 - 4) << "up to the panel's right edge";
    EXPECT_GT(page.link, 0) << "the page's link shows";

    // A click on its link: the address goes to the desktop's browser as one argument, and the page
    // stays where it is.
    ASSERT_TRUE(m_Session.Xdotool(
        {"mousemove", std::to_string(page.linkX), std::to_string(page.linkY), "click", "1"}));
    auto starts = m_Launcher.Starts(1);
    for (const long by = NowMs() + kSlackMs; starts.empty() && NowMs() < by;) {
        starts = m_Launcher.Starts(1);
    }
    ASSERT_EQ(starts.size(), 1u) << "the link did not open outside";
    EXPECT_EQ(starts[0], std::vector<std::string>{m_Pages.Url("/ad_target.html?from-ad")});
    EXPECT_FALSE(m_Pages.Saw("/ad_target.html")) << "the link loaded inside the frame";
    EXPECT_GT(Page().link, 0) << "the page stays";

    // After the card interval the card is back; the page had covered its place and nothing else.
    ASSERT_TRUE(WaitPage(false, shownAt + kIntervalMs + kSlackMs)) << "the card did not come back";
    // The card's interval starts when the page is shown, at the end of the advertisement's.
    EXPECT_GE(NowMs() - entered, 2 * kIntervalMs - 200) << "the card came back before its interval";
    poll(nullptr, 0, 1000);
    Picture("zb-frame-advert-card-again.png");
    const std::vector<unsigned> withCard = m_Session.Pixels(0, 0, m_W, m_H);
    ASSERT_EQ(withCard.size(), withPage.size());
    long outside = 0;
    long inside = 0;
    for (int y = 0; y < page.bottom + 40; ++y) {
        for (int x = m_W / 2; x < m_W; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * m_W + x;
            const bool changed = !Near(withCard[at], withPage[at]);
            const bool inPage = x >= page.left && x < page.right && y >= page.top && y < page.bottom;
            (inPage ? inside : outside) += changed == inPage ? 0 : 1;
        }
    }
    EXPECT_EQ(outside, 0) << "the panel's top changed beside the page";
    EXPECT_LT(inside, page.pixels / 20) << "the card shows where the page was";
}

} // namespace
