// The lobby's browser control on a real X server: the page shows at the control's place and
// nowhere else, follows a resize, takes typing and Enter into its form, never sees a right click,
// stops a cancelled navigation before it is fetched, tells the page's size, and its web host ends
// with the window and with the program.

#include "tests/platform/display/XvfbSession.h"
#include "tests/platform/web/PageServer.h"

#include <gtest/gtest.h>

// Xlib after gtest: its macros (None, Bool) would break gtest's templates.

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <sstream>
#include <string>

namespace {

// The engine starts slowly on a busy machine.
constexpr long kPageLimitMs = 120000;

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

Rect ParseRect(const std::string& line) {
    std::istringstream in(line.substr(5));
    Rect r;
    in >> r.left >> r.top >> r.right >> r.bottom;
    return r;
}

bool ProcessGone(pid_t pid) {
    return kill(pid, 0) != 0 && errno == ESRCH;
}

bool WaitFor(const std::function<bool()>& done, long limitMs) {
    const long deadline = test::xvfb::NowMs() + limitMs;
    while (!done()) {
        if (test::xvfb::NowMs() > deadline) {
            return false;
        }
        poll(nullptr, 0, 50);
    }
    return true;
}

// The screen's pixel at (x, y) as 0xRRGGBB, read through the session's own reader.
unsigned PixelAt(const test::xvfb::Session& session, int px, int py) {
    const std::vector<unsigned> pixel = session.Pixels(px, py, 1, 1);
    return pixel.empty() ? 0xFFFFFFFFu : pixel.front();
}

// The page's green fills the rectangle (points a little inside each edge and across it) and stops
// at it (points just outside each edge).
bool GreenExactly(const test::xvfb::Session& session, const Rect& r) {
    const int inset = 3;
    for (int i = 0; i <= 4; ++i) {
        const int px = r.left + inset + (r.right - r.left - 2 * inset) * i / 4;
        const int py = r.top + inset + (r.bottom - r.top - 2 * inset) * i / 4;
        for (auto [ax, ay] :
             {std::pair{px, r.top + inset}, std::pair{px, r.bottom - 1 - inset},
              std::pair{r.left + inset, py}, std::pair{r.right - 1 - inset, py}, std::pair{px, py}}) {
            if (PixelAt(session, ax, ay) != 0x00FF00) {
                return false;
            }
        }
        for (auto [ax, ay] : {std::pair{px, r.top - inset}, std::pair{px, r.bottom + inset},
                              std::pair{r.left - inset, py}, std::pair{r.right + inset, py}}) {
            if (PixelAt(session, ax, ay) == 0x00FF00) {
                return false;
            }
        }
    }
    return true;
}

class WebOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        if (!session.Start()) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        ASSERT_NE(session.X(), nullptr) << "Xvfb did not start";
        ASSERT_NE(server.Port(), 0) << "the page server did not start";
    }

    // Starts the probe and reads its control's place and its host.
    void StartProbe() {
        pid = session.SpawnReading({std::string(ZB_BIN_DIR) + "/zb_web_probe"}, probe);
        ASSERT_GT(pid, 0);
        const auto rect = probe->Next("rect ", kPageLimitMs);
        const auto hostLine = probe->Next("host ", kPageLimitMs);
        ASSERT_TRUE(rect && hostLine) << "the probe did not come up";
        place = ParseRect(*rect);
        host = std::stoi(hostLine->substr(5));
        ASSERT_GT(host, 0);
    }
    void TearDown() override {
        if (pid > 0) {
            session.End(pid);
        }
    }
    void Order(const std::string& line) { probe->Program().WriteLine(line); }
    bool Click(int x, int y, const char* button) {
        return session.Xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)}) &&
               session.Xdotool({"click", button});
    }

    test::xvfb::Session session;
    test::web::PageServer server;
    std::optional<test::xvfb::Lines> probe;
    pid_t pid = -1;
    Rect place;
    pid_t host = -1;
};

TEST_F(WebOnX11, APageLivesInsideTheControlAndIsUsedAsAPersonWould) {
    StartProbe();

    // The page's colour fills the control and nothing else; the events come in a browser's order.
    const std::string size = server.Url("/size.html");
    Order("navigate " + size);
    EXPECT_EQ(probe->Next("event ", kPageLimitMs).value_or("none"), "event before " + size);
    EXPECT_EQ(probe->Next("event ", kPageLimitMs).value_or("none"), "event complete " + size);
    EXPECT_EQ(probe->Next("event ", kPageLimitMs).value_or("none"), "event document " + size);
    EXPECT_TRUE(WaitFor([&] { return GreenExactly(session, place); }, 10000)) << "the page is not in place";
    Order("pagesize");
    EXPECT_EQ(probe->Next("pagesize ").value_or("none"), "pagesize 1 800 600");

    // The page follows the control's new size.
    Order("resize 200 150");
    const auto resized = probe->Next("rect ");
    ASSERT_TRUE(resized.has_value());
    place = ParseRect(*resized);
    EXPECT_EQ(place.right - place.left, 200);
    EXPECT_TRUE(WaitFor([&] { return GreenExactly(session, place); }, 10000)) << "the page did not follow";

    // A right click never reaches the page; a left click does.
    const std::string mouse = server.Url("/mouse.html");
    Order("navigate " + mouse);
    ASSERT_TRUE(probe->Next("event document " + mouse, kPageLimitMs));
    const int cx = (place.left + place.right) / 2;
    const int cy = (place.top + place.bottom) / 2;
    ASSERT_TRUE(Click(cx, cy, "3"));
    ASSERT_TRUE(Click(cx, cy, "1"));
    EXPECT_TRUE(WaitFor([&] { return server.Saw("/mouse?button=0"); }, 10000)) << "the left click was lost";
    EXPECT_FALSE(server.Saw("/mouse?button=2"));
    EXPECT_FALSE(server.Saw("/contextmenu"));

    // Typing into the page's field and Enter submit its form.
    const std::string form = server.Url("/form.html");
    Order("navigate " + form);
    ASSERT_TRUE(probe->Next("event document " + form, kPageLimitMs));
    ASSERT_TRUE(Click(place.left + 20, place.top + 12, "1"));
    ASSERT_TRUE(session.Xdotool({"type", "--delay", "30", "hello"}));
    ASSERT_TRUE(session.Xdotool({"key", "Return"}));
    EXPECT_TRUE(probe->Next("event document " + server.Url("/submitted?q=hello"), kPageLimitMs))
        << "Enter did not submit the form";
    EXPECT_TRUE(server.Saw("/submitted?q=hello"));

    // A cancelled navigation is never fetched.
    Order("cancel /return");
    Order("navigate " + server.Url("/link.html"));
    EXPECT_TRUE(probe->Next("event before " + server.Url("/return?code=42"), kPageLimitMs));
    const std::string plain = server.Url("/plain.html");
    Order("navigate " + plain);
    ASSERT_TRUE(probe->Next("event document " + plain, kPageLimitMs));
    EXPECT_FALSE(server.Saw("/return"));

    // The host goes with the control's window.
    Order("destroy");
    ASSERT_TRUE(probe->Next("destroyed"));
    EXPECT_TRUE(WaitFor([&] { return ProcessGone(host); }, 5000)) << "the host outlived the window";
}

TEST_F(WebOnX11, TheHostEndsWithAKilledProgram) {
    StartProbe();
    const std::string plain = server.Url("/plain.html");
    Order("navigate " + plain);
    ASSERT_TRUE(probe->Next("event document " + plain, kPageLimitMs));
    probe->Program().Kill();
    EXPECT_TRUE(WaitFor([&] { return ProcessGone(host); }, 5000)) << "the host outlived the program";
}

} // namespace
