#pragma once
// Hot keys: a key combination that posts WM_HOTKEY to a window wherever the focus is. One window may
// give the same id to more than one combination.

#include "platform/base/Types.h"

constexpr UINT MOD_ALT = 0x0001;
constexpr UINT MOD_CONTROL = 0x0002;
constexpr UINT MOD_SHIFT = 0x0004;
constexpr UINT MOD_WIN = 0x0008;
constexpr UINT MOD_NOREPEAT = 0x4000;

// Fails with ERROR_HOTKEY_ALREADY_REGISTERED when another registration holds the combination.
BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT virtualKey);
// Removes every combination the window registered under the id.
BOOL UnregisterHotKey(HWND hwnd, int id);
