#pragma once
// The thickness of the frame that the styles give a window outside its client area.

#include "platform/base/Types.h"

namespace platform::user {

// Left, top, right and bottom thicknesses of the non-client frame (the caption in `top`).
RECT FrameInsets(DWORD style, DWORD exStyle);

} // namespace platform::user
