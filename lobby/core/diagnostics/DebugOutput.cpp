/*
 * Prints one line to stderr; a null pointer gives an empty line.
 */
#include "lobby/core/diagnostics/DebugOutput.h"

#include "platform/base/Gbk.h"

#include <cstdio>

void DebugOutputText(LPCSTR text) {
    std::fprintf(stderr, "%s\n", platform::GbkToUtf8(text != nullptr ? text : "").c_str());
}
