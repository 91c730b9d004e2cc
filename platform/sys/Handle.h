#pragma once
// Closing a kernel handle, for code that opens handles and has no business with the table behind
// them (platform/sys/HandleTable.h).

#include "platform/base/Types.h"

// Closes a handle of any kernel object kind.
BOOL CloseHandle(HANDLE handle);
