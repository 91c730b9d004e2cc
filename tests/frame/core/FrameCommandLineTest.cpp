/*
 * Checks how the frame's command line is split into module, channel and third word, and what mode
 * and room window follow from them. Each line goes through FrameCommandLine::Parse, whose result
 * keeps the words as fields and answers OldMode and RoomWindow. The module name checks are
 * separate functions that take a bare name.
 */
#include "frame/core/FrameCommandLine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LineCase {
    const char* line;
    const char* module;
    const char* channel;
    bool oldMode;
    // 0 when the line names no room window, and also in old mode.
    int roomWindow;
};

TEST(FrameCommandLineTest, WordsModesAndRoomWindow) {
    // The room option matches in either case and even inside a word, as in x/GameRoom:8, but "old"
    // counts in lower case only, as second or third word.
    const LineCase cases[] = {
        {"Tictac chan7 /GameRoom:1234", "Tictac", "chan7", false, 1234},
        {"Tictac chan7 /GAMEROOM:1234", "Tictac", "chan7", false, 1234},
        {"Tictac chan7 /gameroom:99", "Tictac", "chan7", false, 99},
        {"  Tictac\tchan7   /GameRoom:5  ", "Tictac", "chan7", false, 5},
        {"Tictac chan7", "Tictac", "chan7", false, 0},
        {"Tictac chan7 x/GameRoom:8", "Tictac", "chan7", false, 8},
        {"Tictac", "Tictac", "", false, 0},
        {"Tictac old", "Tictac", "old", true, 0},
        {"Tictac chan7 old", "Tictac", "chan7", true, 0},
        {"Tictac old /GameRoom:1234", "Tictac", "old", true, 0},
        {"Tictac OLD", "Tictac", "OLD", false, 0},
        {"Tictac chan7 /GameRoom:12 extra", "Tictac", "chan7", false, 12},
        {"", "", "", false, 0},
        {"   ", "", "", false, 0},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        FrameCommandLine line = FrameCommandLine::Parse(c.line);
        EXPECT_EQ(line.moduleName, c.module);
        EXPECT_EQ(line.channelName, c.channel);
        EXPECT_EQ(line.OldMode(), c.oldMode);
        EXPECT_EQ(line.RoomWindow(), c.roomWindow);
    }
}

TEST(FrameCommandLineTest, OverLongWordsAreCutToTheirFields) {
    std::string module(100, 'm');
    std::string channel(100, 'c');
    std::string third = "/GameRoom:42" + std::string(300, '9');
    FrameCommandLine line = FrameCommandLine::Parse(module + " " + channel + " " + third);
    EXPECT_EQ(line.moduleName, std::string(63, 'm'));
    EXPECT_EQ(line.channelName, std::string(63, 'c'));
    // The third word is 12 + 300 = 312 characters long and keeps 259.
    EXPECT_EQ(line.thirdWord.size(), 259u);
    // A GBK character is never split at the cut.
    FrameCommandLine gbk = FrameCommandLine::Parse(std::string(62, 'a') + "游");
    // After 62 letters one byte of the 63 is left, too few for the character, so it is dropped
    // whole.
    EXPECT_EQ(gbk.moduleName, std::string(62, 'a'));
}

TEST(FrameCommandLineTest, OnlyPlainFileNamesAreModuleNames) {
    for (const char* name : {"Tictac", "Tic.tac-1_x.dll", "A"}) {
        EXPECT_TRUE(IsPlainModuleName(name)) << name;
    }
    // Separators, a drive colon, double dots, spaces and non-ASCII characters are each refused, as
    // is an empty name.
    for (const char* name :
         {"", "..", "a..b", "..\\Tictac", "a\\b", "a/b", "C:x", "\\Tictac", "游戏", "a b"}) {
        EXPECT_FALSE(IsPlainModuleName(name)) << name;
    }
    EXPECT_EQ(ModuleShortName("Tictac.DLL"), "Tictac");
    EXPECT_EQ(ModuleShortName("Tictac"), "Tictac");
}

} // namespace
