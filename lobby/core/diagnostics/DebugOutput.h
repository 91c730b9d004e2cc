#pragma once
// The lobby's debugging output: a GBK text written as a line to the error stream in UTF-8. No log
// file is written.

#include "platform/base/Types.h"

void DebugOutputText(LPCSTR text);
