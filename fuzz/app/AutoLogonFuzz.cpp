// The automatic log-on hand-over block as the program that starts the lobby could leave it: a
// named mapping as long as the input (shorter than a block too) holding the input, and the event
// the lobby sets. The lobby's own taking reads it; what it keeps has its texts ended.

#include "lobby/app/AutoLogonHandOver.h"
#include "lobby/core/settings/AutoLogonInfo.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "platform/sys/FileMapping.h"
#include "platform/sys/Handle.h"
#include "platform/sys/Synch.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

constexpr std::size_t kMaxInput = 4096;

std::string HandOverName() {
    static int counter = 0;
    return "ZbFuzzHandOver" + std::to_string(::getpid()) + "x" + std::to_string(counter++);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > kMaxInput) {
        return 0;
    }
    const std::string name = HandOverName();
    const HANDLE event = CreateEvent(nullptr, TRUE, FALSE, (name + "_EVENT_MAP").c_str());
    const HANDLE mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                             static_cast<DWORD>(size), (name + "_FILE_MAP").c_str());
    void* view = mapping != nullptr ? MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, size) : nullptr;
    if (event == nullptr || view == nullptr) {
        __builtin_trap(); // the harness could not make the creator's objects
    }
    std::memcpy(view, data, size);
    CGlobalSettings settings;
    const BOOL taken = TakeAutoLogon(name.c_str(), settings);
    const bool told = WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
    const tagAutoLogonInfo* info = settings.GetAutoLogonInfo();
    if ((taken != FALSE) != told || (taken != FALSE && size < sizeof(tagAutoLogonShare))) {
        __builtin_trap(); // a creator told of a block it was not taken from, or one too short
    }
    if (taken != FALSE &&
        (info == nullptr || info->dwLogonType < 1 || info->dwLogonType > 3 ||
         strnlen(info->szIdentifier, sizeof info->szIdentifier) == sizeof info->szIdentifier ||
         strnlen(info->szSecondText, sizeof info->szSecondText) == sizeof info->szSecondText)) {
        __builtin_trap(); // a kept record with a wrong kind or a text without its end
    }
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    CloseHandle(event);
    return 0;
}
