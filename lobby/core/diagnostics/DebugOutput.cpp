#include "lobby/core/diagnostics/DebugOutput.h"

#include "platform/base/TerminalText.h"

#include <cstdio>

void DebugOutputText(LPCSTR text) {
    std::fprintf(stderr, "%s\n", platform::GbkToTerminal(text != nullptr ? text : "").c_str());
}
