#pragma once
// The window procedure of the hot-key class ("msctls_hotkey32"): a sunken field that takes the
// next key pressed with the modifiers held (Ctrl, Shift, Alt), shows it as text ("Ctrl + Alt +
// F12") and tells the parent with EN_CHANGE; Backspace clears it. Combinations the rules forbid
// take the rules' modifiers instead.

#include "platform/base/Types.h"

#include <string>

namespace platform {

// The name of a virtual key as the control shows it.
std::string HotKeyName(UINT virtualKey);
// A key with its HOTKEYF_ modifiers as the control shows it; empty for none.
std::string HotKeyText(UINT virtualKey, WORD modifiers);

LRESULT HotKeyWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform
