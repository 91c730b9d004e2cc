#pragma once
// SEAM: the user menu's "设置旁观选项..." opens the spectator options dialog through this call.
// Until that dialog is part of the frame, nothing opens and nothing is chosen.

#include "platform/base/Types.h"

namespace frame {

// Runs the spectator options over the owner with the current look-on switch and flags; TRUE with
// the flags chosen on OK.
BOOL RunLookonOptions(HWND owner, BOOL allowed, DWORD flags, DWORD* chosen);

} // namespace frame
