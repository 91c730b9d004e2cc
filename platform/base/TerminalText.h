#pragma once
// Text from outside (a server, a room, the channel) printed to a terminal: control characters would
// reach the terminal as commands (escape sequences move the cursor, rewrite the title, clear the
// screen), so each is shown as '?'. Line breaks and tabs stay.

#include <string>
#include <string_view>

namespace platform {

// GBK text in the UTF-8 of a terminal, with C0 controls (but '\n' and '\t'), DEL and C1 controls
// replaced by '?'.
std::string GbkToTerminal(std::string_view gbk);

} // namespace platform
