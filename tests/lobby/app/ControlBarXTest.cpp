// The main window with its control bar as a person uses it: after log-on the bar shows the user's
// name, id, level and growth bar; the boss key hides and restores the whole window; a click on the
// mission figure shows the mission tip, shaped and translucent, which the mouse drags.

#include "tests/lobby/app/LobbyXFixture.h"

namespace {

using namespace test::lobbyx;

// The main window's skinned caption: the bar starts this far below the window's top.
constexpr int kCaption = 26;

class ControlBarXTest : public LobbyXFixture {
protected:
    // The window's position and size on the screen.
    bool Geometry(const std::string& window, int& x, int& y, int& width, int& height) {
        std::optional<test::xvfb::Lines> lines;
        const pid_t pid =
            m_Session.SpawnReading({"/usr/bin/xdotool", "getwindowgeometry", "--shell", window}, lines);
        const std::string text = lines->Rest(5000).value_or("");
        m_Session.End(pid);
        auto value = [&](const char* key) {
            const size_t at = text.find(key);
            return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + std::strlen(key));
        };
        x = value("X=");
        y = value("Y=");
        width = value("WIDTH=");
        height = value("HEIGHT=");
        return width > 0;
    }
    std::string Property(const std::string& window, const char* name) {
        std::optional<test::xvfb::Lines> lines;
        const pid_t pid = m_Session.SpawnReading({"/usr/bin/xprop", "-id", window, name}, lines);
        const std::string text = lines->Rest(5000).value_or("");
        m_Session.End(pid);
        return text;
    }
    // The share of the picture's pixels that are the key colour (what a shape leaves out is shown
    // as the background; the tip's corners must not be magenta).
    double Crop(const std::string& png, int x, int y, int w, int h, const std::string& out) {
        const std::string script = "import sys\nfrom PIL import Image\n"
                                   "a=Image.open(sys.argv[1]).convert('RGB')\n"
                                   "x,y,w,h=map(int,sys.argv[3:7])\n"
                                   "c=a.crop((x,y,x+w,y+h)); c.save(sys.argv[2])\n"
                                   "print(sum(1 for p in c.getdata() if p==(255,0,255))/(w*h))\n";
        test::ChildProcess python({ZB_PYTHON, "-c", script, png, out, std::to_string(x), std::to_string(y),
                                   std::to_string(w), std::to_string(h)});
        const std::string line = python.NextLine();
        return line.empty() ? 1.0 : std::atof(line.c_str());
    }
};

TEST_F(ControlBarXTest, TheBarShowsTheUserTheBossKeyHidesAndTheTipDrags) {
    int port = 0;
    auto server = StartServer({}, port);
    ASSERT_GT(port, 0);
    pid_t lobby = -1;
    const std::string logon = OpenLogonWindow(lobby);
    ASSERT_FALSE(logon.empty()) << "the log-on window did not show";
    TypeAndLogOn(logon, "alice", "secret");
    const std::string main = FindWindow("Vantorio \\(2012.1.2\\)");
    ASSERT_FALSE(main.empty()) << "the main window did not show";
    ASSERT_TRUE(Gone(Title(u8"用户登录")));
    m_Session.Xdotool({"sleep", "1.5"});

    // The user area: name, id, level and growth bar, as its expected picture within a tolerance.
    const std::string shot = m_Folders.Linux("main.png");
    Snapshot(main, shot);
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(Geometry(main, x, y, width, height));
    const std::string area = m_Folders.Linux("user-area.png");
    Crop(shot, 0, kCaption, 280, 90, area);
    const std::string expected =
        std::string(ZB_SOURCE_DIR) + "/tests/lobby/app/expected/control_bar_user.png";
    if (std::getenv("ZB_UPDATE_EXPECTED") != nullptr) {
        fs::copy_file(area, expected, fs::copy_options::overwrite_existing);
    }
    EXPECT_LT(Difference(area, expected), 0.03) << "snapshot in " << area << " and " << shot;

    // The boss key hides the whole lobby and brings it back.
    EXPECT_TRUE(m_Session.Xdotool({"key", "alt+F12"}));
    EXPECT_TRUE(Gone("Vantorio \\(2012.1.2\\)")) << "the boss key did not hide the lobby";
    EXPECT_TRUE(m_Session.Xdotool({"key", "alt+F12"}));
    const std::string again = FindWindow("Vantorio \\(2012.1.2\\)");
    EXPECT_EQ(again, main) << "the boss key did not bring the lobby back";
    m_Session.Xdotool({"sleep", "1"});

    // A click on the mission figure shows the tip at (260, 29) of the screen: shaped (its corners
    // show what lies below, not the key colour) and translucent (the window asks for 220 of 255).
    EXPECT_TRUE(m_Session.Xdotool(
        {"mousemove", "--window", main, "235", std::to_string(kCaption + 30), "click", "1"}));
    const std::string tip = FindWindow(Title(u8"任务提示"));
    ASSERT_FALSE(tip.empty()) << "the mission tip did not show";
    ASSERT_TRUE(Geometry(tip, x, y, width, height));
    EXPECT_EQ(x, 260);
    EXPECT_EQ(y, 29);
    EXPECT_NE(Property(tip, "_NET_WM_WINDOW_OPACITY").find(std::to_string(220ul * 0xFFFFFFFFul / 255)),
              std::string::npos);
    const std::string screen = m_Folders.Linux("screen.png");
    Snapshot("root", screen);
    const std::string tipShot = m_Folders.Linux("tip.png");
    EXPECT_EQ(Crop(screen, x, y, 4, 4, m_Folders.Linux("corner.png")), 0.0)
        << "the key colour shows: no shape";
    EXPECT_EQ(Crop(screen, x, y, width, height, tipShot), 0.0) << "in " << tipShot;
    if (const char* keep = std::getenv("ZB_KEEP_SHOTS")) {
        fs::copy_file(screen, std::string(keep) + "/screen.png", fs::copy_options::overwrite_existing);
        fs::copy_file(shot, std::string(keep) + "/main.png", fs::copy_options::overwrite_existing);
    }

    // Dragged by the mouse from its plate (screen coordinates: the window moves under the pointer).
    EXPECT_TRUE(m_Session.Xdotool({"mousemove", "360", "99", "mousedown", "1"}));
    EXPECT_TRUE(m_Session.Xdotool({"mousemove", "420", "159"}));
    EXPECT_TRUE(m_Session.Xdotool({"mousemove", "480", "219", "mouseup", "1"}));
    m_Session.Xdotool({"sleep", "0.5"});
    int movedX = 0, movedY = 0;
    ASSERT_TRUE(Geometry(tip, movedX, movedY, width, height));
    EXPECT_EQ(movedX, 260 + 120);
    EXPECT_EQ(movedY, 29 + 120);

    m_Session.End(lobby);
}

} // namespace
