// The table view as a person uses it: the table gallery (500 tables of four chairs full of users,
// the room's seat logic behind them) on a private X server with the X11 presenter, xdotool
// clicking, scrolling with the wheel and the keys, and the screen looked at.

#include "tests/platform/display/XvfbSession.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

namespace {

// What the gallery prints is UTF-8; narrow literals here are GBK.
std::string Utf8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

class TablesXTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_Session.Start()) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        ASSERT_NE(m_Session.X(), nullptr);
        ASSERT_GT(
            m_Session.SpawnReading({std::string(ZB_BIN_DIR) + "/table_gallery", "--tables", "500"}, m_Lines),
            0);
        const auto ready = m_Lines->Next("ready ", 20000);
        ASSERT_TRUE(ready.has_value());
        std::istringstream in(ready->substr(6));
        unsigned hwnd = 0;
        in >> hwnd >> m_OriginX >> m_OriginY;
        for (int i = 0; i < 32; ++i) {
            const auto chair = m_Lines->Next("chair ", 5000);
            ASSERT_TRUE(chair.has_value());
            std::istringstream values(chair->substr(6));
            int table = 0, number = 0, x = 0, y = 0;
            values >> table >> number >> x >> y;
            m_Chairs[{table, number}] = {x, y};
        }
    }

    // A click as a person makes it: move there, press, release.
    void Click(int x, int y, const char* button = "1") {
        ASSERT_TRUE(
            m_Session.Xdotool({"mousemove", std::to_string(m_OriginX + x), std::to_string(m_OriginY + y)}));
        ASSERT_TRUE(m_Session.Xdotool({"click", button}));
    }
    void ClickChair(int table, int chair, const char* button = "1") {
        const auto [x, y] = m_Chairs.at({table, chair});
        Click(x, y, button);
    }
    std::string Next(const std::string& prefix) { return m_Lines->Next(prefix, 10000).value_or("(nothing)"); }

    test::TempFolders m_Folders;
    test::xvfb::Session m_Session;
    std::optional<test::xvfb::Lines> m_Lines;
    int m_OriginX = 0, m_OriginY = 0;
    std::map<std::pair<int, int>, std::pair<int, int>> m_Chairs;
};

TEST_F(TablesXTest, SitScrollRefuseAndOpenTheMenu) {
    // The view shows the tables: the first table's chair is painted where the gallery says.
    const auto [cx, cy] = m_Chairs.at({0, 0});
    const auto pixels = m_Session.Pixels(m_OriginX + cx, m_OriginY + cy, 1, 1);
    ASSERT_EQ(pixels.size(), 1u);
    EXPECT_EQ(pixels[0], 0x5A96C8u) << std::hex << pixels[0] << " (the empty chair's blue)";

    // A free chair: the request goes out and the own user shows there.
    ClickChair(0, 0);
    EXPECT_EQ(Next("send "), "send 50 0 0");
    m_Session.Xdotool({"sleep", "0.4"});
    EXPECT_NE(m_Session.Pixels(m_OriginX + cx, m_OriginY + cy, 1, 1)[0], 0x5A96C8u)
        << "his face is on the chair";

    // His own chair again: he stands up.
    ClickChair(0, 0);
    EXPECT_EQ(Next("send "), "send 52 65535 255");

    // Table 4 refuses him: the box says why, Return closes it.
    ClickChair(3, 1);
    EXPECT_EQ(Next("send "), "send 50 3 1");
    EXPECT_EQ(Next("box "), Utf8(u8"box 您的逃跑率太高，有人不愿跟您同桌"));
    m_Session.Xdotool({"sleep", "0.5"});
    m_Session.Xdotool({"key", "Return"});

    // The wheel and the keys scroll.
    Click(cx, cy + 58); // the table's middle, off the chairs: the view takes the focus
    m_Session.Xdotool({"click", "5"});
    EXPECT_EQ(Next("scroll "), "scroll 60");
    m_Session.Xdotool({"key", "Next"});
    EXPECT_EQ(Next("scroll "), "scroll 660");
    m_Session.Xdotool({"key", "End"});
    // 4 columns of 200 in the 1000-pixel window: 125 rows, 3 of them visible.
    EXPECT_EQ(Next("scroll "), "scroll " + std::to_string(125 * 200 - 3 * 200));
    m_Session.Xdotool({"key", "Home"});
    EXPECT_EQ(Next("scroll "), "scroll 0");

    // A right click off the chairs opens the table menu; Escape closes it.
    Click(cx, cy + 58, "3");
    EXPECT_EQ(Next("menu "), Utf8(u8"menu 【 游戏桌子菜单 】"));
    m_Session.Xdotool({"sleep", "0.3"});
    m_Session.Xdotool({"key", "Escape"});
}

TEST_F(TablesXTest, ALockedTableAsksItsPassword) {
    ClickChair(2, 0);
    EXPECT_EQ(Next("box "), Utf8(u8"box 此游戏桌设置了密码，你现在是否填写密码进入？"));
    m_Session.Xdotool({"sleep", "0.5"});
    m_Session.Xdotool({"key", "Return"}); // Yes
    m_Session.Xdotool({"sleep", "0.8"});
    m_Session.Xdotool({"type", "--delay", "40", "1234"});
    m_Session.Xdotool({"key", "Return"});
    EXPECT_EQ(Next("send "), "send 50 2 0");
}

} // namespace
