#pragma once
// The ids of the calling thread and process, as Windows numbers them (a thread id is unique on the
// machine while the thread lives).

#include "platform/base/Types.h"

DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
