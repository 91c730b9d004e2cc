/*
 * Splits the frame's command line into three words and reads the room window's handle out of the
 * third. Two helpers check a module name and derive its short name; Parse calls neither, so a
 * caller has to apply them to moduleName itself.
 */
#include "frame/core/FrameCommandLine.h"

#include "platform/base/Gbk.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

constexpr std::string_view kRoomWord = "/gameroom:";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string CutTo(std::string_view word, std::size_t max) {
    return std::string(word.substr(0, platform::GbkPrefixLength(word, max)));
}

bool EndsWithDll(std::string_view name) {
    // Without this test the subtraction below would wrap around for names shorter than four
    // characters.
    if (name.size() < 4) {
        return false;
    }
    std::string tail(name.substr(name.size() - 4));
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".dll";
}

} // namespace

FrameCommandLine FrameCommandLine::Parse(std::string_view commandLine) {
    std::string_view words[3];
    std::size_t count = 0;
    std::size_t at = 0;
    // Runs of blanks count as one separator. Missing words stay empty, and text after the third
    // word is ignored.
    while (count < 3) {
        while (at < commandLine.size() && IsBlank(commandLine[at])) {
            ++at;
        }
        if (at >= commandLine.size()) {
            break;
        }
        std::size_t end = at;
        while (end < commandLine.size() && !IsBlank(commandLine[end])) {
            ++end;
        }
        words[count++] = commandLine.substr(at, end - at);
        at = end;
    }
    FrameCommandLine line;
    line.moduleName = CutTo(words[0], kModuleNameMax);
    line.channelName = CutTo(words[1], kChannelNameMax);
    line.thirdWord = CutTo(words[2], kThirdWordMax);
    return line;
}

int FrameCommandLine::RoomWindow() const {
    if (OldMode()) {
        return 0;
    }
    std::string lower = thirdWord;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // The search text is lower case, hence the lowered copy. From "/GameRoom:1234" the ten
    // characters of the marker are skipped and atoi reads 1234; without digits it gives 0.
    std::size_t found = lower.find(kRoomWord);
    if (found == std::string::npos) {
        return 0;
    }
    return std::atoi(lower.c_str() + found + kRoomWord.size());
}

bool IsPlainModuleName(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        unsigned char u = static_cast<unsigned char>(c);
        // The range test comes first, so no locale can let a byte above 0x7F pass as a letter.
        // "chess.dll" passes, while a backslash, slash or colon fails.
        return u < 0x80 && (std::isalnum(u) || c == '_' || c == '-' || c == '.');
    });
}

std::string ModuleShortName(std::string_view moduleName) {
    // Only one ending is removed: "Chess.DLL" gives "Chess", "a.dll.dll" gives "a.dll".
    return std::string(EndsWithDll(moduleName) ? moduleName.substr(0, moduleName.size() - 4) : moduleName);
}
