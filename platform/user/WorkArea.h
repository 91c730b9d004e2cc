#pragma once
// Keeping windows where a person can reach them: a window placed by the system (a dialog, a
// centred window, a pop-up menu) is moved, never resized, so that it lies on the work area as far
// as it fits, its top-left corner (and so its caption) always on it.

#include "platform/base/Types.h"

namespace platform::user {

RECT KeptInWorkArea(const RECT& window);

} // namespace platform::user
