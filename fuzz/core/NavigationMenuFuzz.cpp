// "NavigationV2.ini" as the navigation bar's menu reads it (a file of the user data folder that an
// edit or a damaged write may have left): the menu built, then the command ids of its entries, of
// the first entry past them and of their first sub-entries decoded. An action names only what the
// file holds, and a command the file does not list decodes to nothing.

#include "lobby/core/navigation/NavigationMenu.h"
#include "platform/sys/Path.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

const std::string& FilePath() {
    static const std::string path = "/tmp/zb-fuzz-navigation-" + std::to_string(::getpid()) + ".ini";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(FilePath().c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    const CNavigationMenu menu(platform::ToWindowsPath(FilePath()));
    int entries = 0;
    const auto items = menu.Build(entries);
    if (entries < 0 || items.size() > static_cast<std::size_t>(entries) + 1) {
        __builtin_trap(); // more items than entries read
    }
    // Each decode reads the file again, so only the entries read and the first one past them.
    for (int item = 0; item <= entries && item < 256; ++item) {
        for (int sub = -1; sub < 4; ++sub) {
            const UINT command =
                sub < 0 ? static_cast<UINT>(item + 1) : CNavigationMenu::EntryCommand(item, sub);
            const tagNavigationMenuAction action = menu.Decode(command, entries);
            if (action.kind != tagNavigationMenuAction::None && item >= entries &&
                action.kind != tagNavigationMenuAction::NotAnEntry) {
                __builtin_trap(); // an action for an entry the file does not have
            }
        }
    }
    ::unlink(FilePath().c_str());
    return 0;
}
