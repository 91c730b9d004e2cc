#pragma once
// The frame's command line: the module name, the channel name and a third word, which a room of
// the lobby makes "/GameRoom:<room window handle in decimal>". The lobby's game tree passes the
// module name alone for an offline game; the word "old" in second or third place selects the old
// start mode, in which a missing module only shows an error.

#include <string>
#include <string_view>

struct FrameCommandLine {
    static constexpr std::size_t kModuleNameMax = 63;
    static constexpr std::size_t kChannelNameMax = 63;
    static constexpr std::size_t kThirdWordMax = 259;

    std::string moduleName;
    std::string channelName;
    std::string thirdWord;

    bool OldMode() const { return channelName == "old" || thirdWord == "old"; }
    // The room window's handle behind "/gameroom:" (any case) of the third word; 0 without one and
    // in the old mode.
    int RoomWindow() const;

    // Splits at blanks into up to three words, each cut to its field.
    static FrameCommandLine Parse(std::string_view commandLine);
};

// A module name the frame loads: a plain file name of letters, digits, '_', '-' and '.', without
// a folder and without "..".
bool IsPlainModuleName(std::string_view name);

// The module name without a trailing ".dll" (any case): the game's folder under the program folder.
std::string ModuleShortName(std::string_view moduleName);
