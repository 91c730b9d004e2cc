#pragma once
// The keys held down, and the text a key press produced, as the presenter reports them.

#include "platform/base/Types.h"
#include "platform/user/MessageQueue.h"

#include <string>

namespace platform::user {

// Records a key going down or up (for GetKeyState).
void SetKeyDown(int virtualKey, bool down);
// Keeps the GBK text a key press produced and returns the value for bits 16..23 of its WM_KEYDOWN's
// lParam, by which TranslateMessage finds the text again.
BYTE RememberKeyText(const std::string& text);
// TranslateMessage's work: posts WM_CHAR (WM_SYSCHAR) for the text of a key press. A press without
// recorded text gives the character of its virtual key (letters, digits, space, enter, tab,
// backspace, escape), shifted as the key state says.
bool TranslateKeyMessage(const MSG& msg);

} // namespace platform::user
