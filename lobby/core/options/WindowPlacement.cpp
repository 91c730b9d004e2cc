/*
 * Saves a window's top-left corner as one packed number per key and moves the window back to it
 * later, within the primary screen's size.
 */
#include "lobby/core/options/WindowPlacement.h"

#include "lobby/core/options/SettingsFiles.h"
#include "platform/user/User.h"

#include <algorithm>

namespace {
constexpr const char* kSection = "WindowPos";
}

void SaveWindowPos(LPCSTR key, HWND window) {
    RECT rect{};
    if (!GetWindowRect(window, &rect)) {
        return;
    }
    // Corner (100, 50) gives 0x00640032, stored as 6553650. The mask keeps a negative top from
    // setting the bits of left.
    const auto value = static_cast<LONG>((static_cast<DWORD>(rect.left) << 16) | (rect.top & 0xFFFF));
    g_SettingsFiles.WriteIniInt(INI_KIND_USER, kSection, key, value);
}

BOOL RestoreWindowPos(LPCSTR key, HWND window) {
    const auto value = static_cast<DWORD>(g_SettingsFiles.ReadIniInt(INI_KIND_USER, kSection, key, 0));
    // Corner (0, 0) also packs to 0 and is treated as not stored.
    if (value == 0) {
        CenterWindow(window, nullptr);
        return FALSE;
    }
    RECT rect{};
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // The casts to short bring back the sign of each half: 0xFFF8 is -8.
    int left = static_cast<short>(value >> 16);
    int top = static_cast<short>(value & 0xFFFF);
    // On a screen 1024 wide, a window 800 wide goes no further right than 224.
    left = std::min(left < 0 ? 1 : left, GetSystemMetrics(SM_CXSCREEN) - width);
    top = std::min(top < 0 ? 1 : top, GetSystemMetrics(SM_CYSCREEN) - height);
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}
