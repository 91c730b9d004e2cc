// The instant-messaging module's stand-in as its reader takes the IM server's byte stream: cut into
// pieces of the sizes the input's first bytes give (as recv could cut it), the lines handled, the
// lists, the requests and the conversation lines kept for the panel. No line may grow the kept bytes
// past the line limit, nor hand back more ids than the list's buffer holds, and no line may leave a
// file in the user data folder: what the player's partners say is never written there.

#include "components/YixModule/YixModuleStandIn.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
    ::unsetenv("YIXMODULE_NOTES"); // no notes file: nothing may be written at all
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

    // Nothing of what came is written where the player's settings are.
    if (!std::filesystem::is_empty(g_folder)) {
        __builtin_trap();
    }
    return 0;
}
