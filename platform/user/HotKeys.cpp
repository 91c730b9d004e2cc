/*
 * Keeps the registered key combinations and turns a matching key press into a posted WM_HOTKEY.
 * Registering adds an entry and asks the presenter to grab the combination; unregistering, or
 * dropping a window's keys, removes entries and lets the grabs go. The list is guarded by one
 * mutex, which is released before the presenter is called or a message posted.
 */
#include "platform/user/HotKeys.h"
#include "platform/user/User.h"

#include "platform/base/LastError.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Messages.h"
#include "platform/user/Presenter.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowModel.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform::user {
namespace {

struct HotKey {
    HWND hwnd;
    int id;
    UINT modifiers;
    UINT virtualKey;
};

// `mutex` guards `keys`, in which no two entries share both modifiers and key.
struct HotKeyTable {
    std::mutex mutex;
    std::vector<HotKey> keys;
};
HotKeyTable& TheHotKeys() {
    static HotKeyTable* table = new HotKeyTable;
    return *table;
}

// Other bits, such as MOD_NOREPEAT, are stripped at registration. HeldModifiers never yields them,
// so an entry that kept one could not match.
constexpr UINT kModifierMask = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;

// Builds the held modifiers from the same bits the table stores, so the two can be compared
// directly. Either Windows key counts as MOD_WIN.
UINT HeldModifiers() {
    UINT mods = 0;
    mods |= GetKeyState(VK_MENU) < 0 ? MOD_ALT : 0;
    mods |= GetKeyState(VK_CONTROL) < 0 ? MOD_CONTROL : 0;
    mods |= GetKeyState(VK_SHIFT) < 0 ? MOD_SHIFT : 0;
    mods |= (GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0) ? MOD_WIN : 0;
    return mods;
}

// Takes copies of entries already removed from the table, so it needs no lock. Without a presenter
// there is nothing to release.
void Ungrab(const std::vector<HotKey>& gone) {
    if (auto* presenter = CurrentPresenter()) {
        for (const HotKey& key : gone) {
            presenter->UngrabHotKey(key.modifiers, key.virtualKey);
        }
    }
}

} // namespace

void DropHotKeys(HWND hwnd) {
    HotKeyTable& table = TheHotKeys();
    std::vector<HotKey> gone;
    {
        std::lock_guard lock(table.mutex);
        for (const HotKey& key : table.keys) {
            if (key.hwnd == hwnd) {
                gone.push_back(key);
            }
        }
        std::erase_if(table.keys, [&](const HotKey& key) { return key.hwnd == hwnd; });
    }
    Ungrab(gone);
}

// The modifiers must match exactly: with Ctrl+K registered, Ctrl+Shift+K is not a hot key. True
// tells the caller that the press is used up.
bool DeliverHotKey(int virtualKey) {
    const UINT mods = HeldModifiers();
    HotKeyTable& table = TheHotKeys();
    HotKey found{};
    {
        std::lock_guard lock(table.mutex);
        const auto it = std::find_if(table.keys.begin(), table.keys.end(), [&](const HotKey& key) {
            return key.virtualKey == static_cast<UINT>(virtualKey) && key.modifiers == mods;
        });
        if (it == table.keys.end()) {
            return false;
        }
        found = *it;
    }
    // The low word of lParam carries the modifiers and the high word the key.
    PostMessage(found.hwnd, WM_HOTKEY, static_cast<WPARAM>(found.id), MAKELPARAM(mods, virtualKey));
    return true;
}

} // namespace platform::user

using platform::user::HotKey;

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT virtualKey) {
    if (hwnd != nullptr && !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    modifiers &= platform::user::kModifierMask;
    auto& table = platform::user::TheHotKeys();
    {
        std::lock_guard lock(table.mutex);
        // The check and the insertion share one lock, so two threads cannot both obtain a
        // combination. A second request from the same window is refused too.
        const bool taken = std::any_of(table.keys.begin(), table.keys.end(), [&](const HotKey& key) {
            return key.modifiers == modifiers && key.virtualKey == virtualKey;
        });
        if (taken) {
            SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
            return FALSE;
        }
        table.keys.push_back(HotKey{hwnd, id, modifiers, virtualKey});
    }
    if (auto* presenter = platform::user::CurrentPresenter()) {
        presenter->GrabHotKey(modifiers, virtualKey);
    }
    return TRUE;
}

// One id may stand for several combinations, so all matches are collected and removed; FALSE means
// that there were none.
BOOL UnregisterHotKey(HWND hwnd, int id) {
    auto& table = platform::user::TheHotKeys();
    std::vector<HotKey> gone;
    {
        std::lock_guard lock(table.mutex);
        for (const HotKey& key : table.keys) {
            if (key.hwnd == hwnd && key.id == id) {
                gone.push_back(key);
            }
        }
        std::erase_if(table.keys, [&](const HotKey& key) { return key.hwnd == hwnd && key.id == id; });
    }
    platform::user::Ungrab(gone);
    return gone.empty() ? FALSE : TRUE;
}
