// The control bar's own arithmetic and rules, headless: the button row formula, the growth bar,
// the room slots as a table of adds and closes, server-named programs and the argument vectors a
// started program receives, the download addresses, and the mission tip's day key.

#include "lobby/bar/ControlBarLayout.h"
#include "lobby/bar/RoomSlots.h"
#include "lobby/core/loaders/DownServiceHelper.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/logon/DlgGetMission.h"
#include "lobby/logon/DownloadTasks.h"
#include "lobby/logon/ProgramLauncher.h"
#include "platform/base/Gbk.h"
#include "tests/lobby/core/LobbyFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(ControlBarLayout, SpreadsTheSevenButtonsRightOfTheUserArea) {
    // cx 1024, w 48: c = (1024 - 270 - 336) / 8 = 52.
    const int expected[] = {302, 402, 502, 602, 702, 802, 902};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(ControlBarButtonX(1024, 48, i), expected[i]) << i;
    }
    // The last button ends one gap before the right edge less the user area's 20 pixels.
    EXPECT_EQ(ControlBarButtonX(1024, 48, 6) + 48 + 52, 1002);
    // Too narrow: the gap is negative and the buttons overlap, as the formula gives.
    EXPECT_EQ(ControlBarButtonX(500, 48, 1), -13 * 2 + 48 + 250);
}

TEST(ControlBarLayout, OnARoomsPageTheRowKeepsClearOfTheQuitButton) {
    // A wide bar: the row keeps the formula's places, right of the quit button (293 + 38).
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(ControlBarRoomButtonX(1280, 38, i, 331), ControlBarButtonX(1280, 38, i)) << i;
    }
    // 800 wide the formula's row starts at 283, under the quit button: the row spreads right of it,
    // c = (800 - 331 - 266) / 8 = 25, and still ends inside the bar.
    EXPECT_EQ(ControlBarRoomButtonX(800, 38, 0, 331), 356);
    EXPECT_EQ(ControlBarRoomButtonX(800, 38, 6, 331), 331 + 25 * 7 + 6 * 38);
    EXPECT_LE(ControlBarRoomButtonX(800, 38, 6, 331) + 38, 800);
}

TEST(ControlBarLayout, GrowthBarFillIsClampedAndComputedWithoutOverflow) {
    const struct {
        int width, base, upgrade, fill;
    } cases[] = {
        {120, 0, 0, 0},
        {120, 0, 50, 0},
        {120, 100, 100, 0},
        {120, 100, 25, 90},
        {120, 100, 0, 120},
        {120, 100, -50, 120},
        {120, 100, 150, 0},
        {120, -5, 3, 0},
        {120, 2000000000, 1000000000, 60},
        {120, 2147483647, -2147483647 - 1, 120},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GrowthBarFill(c.width, c.base, c.upgrade), c.fill) << c.base << " " << c.upgrade;
    }
}

struct Room {
    char name;
};

std::string Tabs(const CRoomSlots<Room>& slots) {
    std::string text;
    for (const Room* room : slots.m_pRooms) {
        text += room != nullptr ? room->name : '.';
    }
    return text;
}

TEST(RoomSlots, KeepsTheOrderOfOpeningAndCompactsOnClose) {
    Room a{'A'}, b{'B'}, c{'C'}, d{'D'}, e{'E'};
    CRoomSlots<Room> slots;
    const struct {
        char op; // '+' connect then add, '-' close, 'x' add a room that is not the connecting one
        Room* room;
        const char* tabs; // the five slots, '.' empty
        int current;
        int result;
    } steps[] = {
        {'+', &a, "A....", 0, 0}, {'+', &b, "AB...", 1, 1},   {'+', &c, "ABC..", 2, 2},
        {'+', &d, "ABCD.", 3, 3}, {'+', &e, "ABCDE", 3, -1}, // four open: the connecting room stays
        {'-', &c, "ABD.E", 0, 2}, {'-', &c, "ABD.E", 0, -1},  {'-', &a, "BD..E", 0, 0},
        {'-', &d, "B...E", 0, 1}, {'-', &b, "....E", 255, 0},
    };
    for (const auto& step : steps) {
        int result = 0;
        if (step.op == '+') {
            slots.m_pRooms[CRoomSlots<Room>::kConnecting] = step.room;
            result = slots.Add(step.room);
        } else {
            result = slots.Remove(step.room);
        }
        EXPECT_EQ(result, step.result) << step.op << step.room->name;
        EXPECT_EQ(Tabs(slots), step.tabs) << step.op << step.room->name;
        EXPECT_EQ(slots.m_cbCurrentRoom, step.current) << step.op << step.room->name;
    }
    EXPECT_EQ(slots.Add(&a), -1); // not the connecting room
    EXPECT_EQ(slots.Current(), nullptr);
}

TEST(ServerPrograms, OnlyBareNamesAreTaken) {
    const struct {
        const char* name;
        bool bare;
    } cases[] = {
        {"Chess.exe", true}, {"中国象棋.exe", true}, {"", false},        {".", false},
        {"..", false},       {"..\\x.exe", false},   {"a/b.exe", false}, {"C:x.exe", false},
        {"\\x.exe", false},  {"x\".exe", false},     {"x\n.exe", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsBareProgramName(c.name), c.bare) << c.name;
    }
}

class ProgramLauncherTest : public test::lobby::LobbyFixture {
protected:
    void SetUp() override {
        platform::CopyGbk(g_GlobalSettings.m_szProgramFolder, m_folders.Windows("program") + "\\");
        std::filesystem::copy_file(ZB_BIN_DIR "/argv_echo", m_folders.Linux("program/Chess"));
        std::filesystem::create_directories(m_folders.Linux("program/Go"));
        std::filesystem::copy_file(ZB_BIN_DIR "/argv_echo", m_folders.Linux("program/Go/Go"));
        ::setenv("ZB_ARGV_FILE", m_folders.Linux("argv.txt").c_str(), 1);
    }
    void TearDown() override {
        g_GlobalSettings.m_szProgramFolder[0] = 0;
        ::unsetenv("ZB_ARGV_FILE");
    }
    std::vector<std::string> Received() {
        std::vector<std::string> args;
        std::ifstream in(m_folders.Linux("argv.txt"), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (size_t at = 0; at < text.size();) {
            const size_t colon = text.find(':', at);
            const size_t length = std::stoul(text.substr(at, colon - at));
            args.push_back(text.substr(colon + 1, length));
            at = colon + 1 + length + 1;
        }
        return args;
    }
};

TEST_F(ProgramLauncherTest, FindsServerProgramsInTheProgramOrTheirOwnFolder) {
    const std::string program = m_folders.Windows("program") + "\\";
    EXPECT_EQ(FindServerProgram("Chess.exe"), program + "Chess.exe");
    EXPECT_EQ(FindServerProgram("chess.EXE"), program + "chess.EXE");
    EXPECT_EQ(FindServerProgram("Go.exe"), program + "Go\\Go.exe");
    EXPECT_EQ(FindServerProgram("Missing.exe"), "");
    EXPECT_EQ(FindServerProgram("..\\program\\Chess.exe"), "");
    EXPECT_EQ(FindServerProgram("Go\\Go.exe"), "");
}

TEST_F(ProgramLauncherTest, EachArgumentArrivesAsItStands) {
    // Names a server sent stay one argument each, whatever they hold.
    const std::vector<std::string> arguments{"20001", "tok en",    "a\"b",    "back\\slash\\", "\\\"",
                                             "",      "象棋 一区", "& del *", "$(x) `y`"};
    // The texts are GBK here; the started program receives them in UTF-8.
    std::vector<std::string> utf8;
    for (const std::string& argument : arguments) {
        utf8.push_back(platform::GbkToUtf8(argument));
    }
    EXPECT_EQ(LaunchProgram(FindServerProgram("Chess.exe"), arguments, true), 7);
    EXPECT_EQ(Received(), utf8);
    EXPECT_EQ(LaunchProgram(FindServerProgram("Chess.exe"), {}, true), 7);
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(LaunchProgram(m_folders.Windows("program") + "\\Missing.exe", {"x"}, true), -1);
    EXPECT_EQ(LaunchProgram("", {}, false), -1);
}

TEST(DownloadAddresses, SeedsAndValuesJoinTheQuery) {
    EXPECT_EQ(AppendSeed("https://h/p.exe", 42), "https://h/p.exe?seed=42");
    EXPECT_EQ(AppendSeed("https://h/p.exe?v=2", 9999), "https://h/p.exe?v=2&seed=9999");
    EXPECT_EQ(
        AppendQueryValues("http://h/page", {{"userid", "7"}, {"gamename", "象棋"}, {"roomname", "a&b=c d"}}),
        "http://h/page?userid=7&gamename=%CF%F3%C6%E5&roomname=a%26b%3Dc+d");
    EXPECT_EQ(AppendQueryValues("http://h/page?x=1", {{"userid", "7"}, {"gamename", ""}}),
              "http://h/page?x=1&userid=7&gamename=");
    EXPECT_EQ(AppendQueryValues(std::string(250, 'a'), {{"userid", "123456"}}).size(), 259u);
    for (const char* url : {"https://h/x.exe", "HTTPS://h/x.exe"}) {
        EXPECT_TRUE(IsInstallerUrl(url)) << url;
    }
    for (const char* url : {"http://h/x.exe", "https://", "ftp://h/x", "file:///x", ""}) {
        EXPECT_FALSE(IsInstallerUrl(url)) << url;
    }
    const tagDownloadTask task = MakeDownloadTask(3, 4, "title", "https://h/x", "\\data\\downLoads");
    EXPECT_EQ(task.nPriority, 10);
    EXPECT_EQ(task.nType, 3);
    EXPECT_STREQ(task.szFolder, "\\data\\downLoads");
}

TEST(MissionTip, TheDayKeyChangesFromEveryDayToTheNext) {
    // (month * 12 + day) gave 1/13 and 2/1 the same key.
    SYSTEMTIME a{}, b{}, c{};
    a.wYear = b.wYear = 2026;
    c.wYear = 2027;
    a.wMonth = 1;
    a.wDay = 13;
    b.wMonth = 2;
    b.wDay = 1;
    c.wMonth = 1;
    c.wDay = 13;
    EXPECT_NE(CDlgGetMission::DayKey(a), CDlgGetMission::DayKey(b));
    EXPECT_NE(CDlgGetMission::DayKey(a), CDlgGetMission::DayKey(c));
    EXPECT_EQ(CDlgGetMission::DayKey(a), 20260113);
}

} // namespace
