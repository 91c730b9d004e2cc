// The two programs' command lines as any caller could start them: the lobby's forms read from the
// words the platform splits, and the frame's three words with its module name check and room
// window.

#include "frame/core/FrameCommandLine.h"
#include "lobby/app/LobbyCommandLine.h"
#include "platform/sys/ProcessCommandLine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words = platform::SplitCommandLine("zebulo " + line);
    words.erase(words.begin());
    tagLobbyCommandLine parsed;
    int passwordWord = -1;
    ParseLobbyCommandLine(words, parsed, passwordWord);
    if (passwordWord >= static_cast<int>(words.size())) {
        __builtin_trap(); // the word to wipe must be one of the words
    }

    const FrameCommandLine frame = FrameCommandLine::Parse(line);
    if (frame.moduleName.size() > FrameCommandLine::kModuleNameMax ||
        frame.channelName.size() > FrameCommandLine::kChannelNameMax ||
        frame.thirdWord.size() > FrameCommandLine::kThirdWordMax) {
        __builtin_trap(); // a word longer than its field
    }
    frame.RoomWindow();
    if (IsPlainModuleName(frame.moduleName) && (frame.moduleName.find('/') != std::string::npos ||
                                                frame.moduleName.find("..") != std::string::npos)) {
        __builtin_trap(); // a module name that leaves the program folder
    }
    return 0;
}
