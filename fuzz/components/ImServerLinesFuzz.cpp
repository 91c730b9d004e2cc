// The instant-messaging module's stand-in as its reader takes the IM server's byte stream: cut into
// pieces of the sizes the input's first bytes give (as recv could cut it), the lines handled, the
// lists and the conversation lines kept, requests and chats noted in the user data folder's
// "YixModuleSeen.ini". No line may grow the kept bytes past the line limit, and no line's text may
// make a note of a section or key of its own.

#include "components/YixModule/YixModuleStandIn.h"
#include "platform/sys/Path.h"
#include "platform/sys/Profile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// Whoever the module tells of new messages and club lines: nobody.
class SilentNotify final : public IYixModuleNotify {
public:
    void OnLogonResult(int) override {}
    void OnStatusChange(int) override {}
    void OnNewMessage(WPARAM, LPARAM) override {}
    void OnClubMessage(int, LPCSTR sender, LPCSTR text, int) override {
        if (sender == nullptr || text == nullptr) {
            __builtin_trap();
        }
    }
    void OnClubDeclaration(int, LPCSTR) override {}
    void OnEnterRoom(DWORD, DWORD, int) override {}
    void OnQuit(int) override {}
};

std::string g_folder; // the user data folder, Linux form

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string home = "/tmp/zb-fuzz-im-" + std::to_string(::getpid());
    std::filesystem::create_directories(home);
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    g_folder = home + "/Vantorio";
    std::filesystem::create_directories(g_folder);
    static const std::string s_home = home;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(s_home, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::string seen = g_folder + "/YixModuleSeen.ini";
    std::filesystem::remove(seen);
    // The first byte picks the size of the pieces the stream arrives in (1 to 256 bytes).
    const std::size_t piece = static_cast<std::size_t>(data[0]) + 1;
    ++data;
    --size;
    SilentNotify notify;
    auto* module = new CYixModuleStandIn();
    for (std::size_t at = 0; at < size; at += piece) {
        const std::size_t length = std::min(piece, size - at);
        module->TakeServerBytes(std::string_view(reinterpret_cast<const char*>(data) + at, length), &notify);
    }
    DWORD buffer[64];
    int count = 64;
    module->GetList(buffer, &count, YIX_LIST_FRIENDS);
    if (count < 0 || count > 64) {
        __builtin_trap(); // more ids than the buffer holds
    }
    module->Release();

    // The notes stay in their section, under the two keys of what came.
    const std::string file = platform::ToWindowsPath(seen);
    char names[256] = {};
    GetPrivateProfileSectionNames(names, sizeof(names), file.c_str());
    for (const char* name = names; *name != '\0'; name += std::strlen(name) + 1) {
        if (std::strcmp(name, "Seen") != 0) {
            __builtin_trap(); // a server's line made a section of its own
        }
    }
    static char entries[1 << 16];
    GetPrivateProfileSection("Seen", entries, sizeof(entries), file.c_str());
    for (const char* entry = entries; *entry != '\0'; entry += std::strlen(entry) + 1) {
        if (std::strncmp(entry, "Request=", 8) != 0 && std::strncmp(entry, "Chat=", 5) != 0) {
            __builtin_trap(); // a server's line made a key of its own
        }
    }
    return 0;
}
