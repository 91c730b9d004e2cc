/*
 * Keeps one process-wide table of key states and a ring of recently typed texts, and turns
 * key-down messages into character messages. A press's text is stored first, and its slot number
 * travels in the message's lParam until translation takes the text out again. Key states are
 * atomics read without a lock, while the texts and the next slot are guarded by the mutex.
 */
#include "platform/user/KeyboardState.h"

#include "platform/user/VirtualKeys.h"

#include <array>
#include <atomic>
#include <mutex>

namespace platform::user {
namespace {

struct Keys {
    std::array<std::atomic<BYTE>, 256> state{}; // 0x80 down, 0x01 toggled
    std::mutex mutex;
    std::array<std::string, 256> texts; // slot 0 means none
    BYTE nextSlot = 1;
};
Keys& TheKeys() {
    // Never deleted, so the table stays usable during static destruction at exit.
    static Keys* keys = new Keys;
    return *keys;
}

// The character a key gives without recorded text; 0 for none.
char CharOfKey(int vk, bool shift) {
    if (vk >= 'A' && vk <= 'Z') {
        const bool caps = (TheKeys().state[VK_CAPITAL].load() & 0x01) != 0;
        // Shift and caps lock cancel out: with both on, 'A' (65) gives 65 - 65 + 97, which is 'a'.
        return static_cast<char>(shift != caps ? vk : vk - 'A' + 'a');
    }
    if (vk >= '0' && vk <= '9' && !shift) {
        return static_cast<char>(vk);
    }
    switch (vk) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return '\r';
    case VK_TAB:
        return '\t';
    case VK_BACK:
        return '\b';
    case VK_ESCAPE:
        return 0x1B;
    default:
        return 0;
    }
}

} // namespace

void SetKeyDown(int virtualKey, bool down) {
    if (virtualKey <= 0 || virtualKey > 0xFF) {
        return;
    }
    std::atomic<BYTE>& key = TheKeys().state[static_cast<std::size_t>(virtualKey)];
    const BYTE old = key.load();
    BYTE now = down ? static_cast<BYTE>(old | 0x80) : static_cast<BYTE>(old & ~0x80);
    // Only the change from up to down flips the toggle, so auto-repeat leaves it alone: 0x00
    // becomes 0x81 on press, 0x01 on release, 0x80 on the next press.
    if (down && (old & 0x80) == 0) {
        now ^= 0x01;
    }
    key.store(now);
}

BYTE RememberKeyText(const std::string& text) {
    if (text.empty()) {
        return 0;
    }
    Keys& keys = TheKeys();
    std::lock_guard lock(keys.mutex);
    const BYTE slot = keys.nextSlot;
    // Wraps from 255 to 1, skipping 0; a text still untranslated after 255 newer ones is
    // overwritten.
    keys.nextSlot = static_cast<BYTE>(slot == 0xFF ? 1 : slot + 1);
    keys.texts[slot] = text;
    return slot;
}

bool TranslateKeyMessage(const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) {
        return false;
    }
    const UINT charMessage = msg.message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    const BYTE slot = static_cast<BYTE>((static_cast<DWORD>(msg.lParam) >> 16) & 0xFF);
    std::string text;
    if (slot != 0) {
        Keys& keys = TheKeys();
        std::lock_guard lock(keys.mutex);
        // Swapping empties the slot, so a text is delivered once.
        text.swap(keys.texts[slot]);
    }
    if (text.empty()) {
        const char c = CharOfKey(static_cast<int>(msg.wParam), GetKeyState(VK_SHIFT) < 0);
        if (c == 0) {
            return false;
        }
        text.assign(1, c);
    }
    for (const char c : text) {
        // The BYTE cast keeps bytes above 0x7F from sign-extending; a two-byte GBK character is
        // posted as two messages.
        PostMessage(msg.hwnd, charMessage, static_cast<BYTE>(c), msg.lParam);
    }
    return true;
}

} // namespace platform::user

SHORT GetKeyState(int virtualKey) {
    if (virtualKey <= 0 || virtualKey > 0xFF) {
        return 0;
    }
    const BYTE state = platform::user::TheKeys().state[static_cast<std::size_t>(virtualKey)].load();
    // Bit 15 makes the SHORT negative, which is what the "< 0" test for shift relies on.
    return static_cast<SHORT>(((state & 0x80) != 0 ? 0x8000 : 0) | (state & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey) {
    return static_cast<SHORT>(GetKeyState(virtualKey) & 0x8000);
}
