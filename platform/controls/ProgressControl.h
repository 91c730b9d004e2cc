#pragma once
// The window procedure of the progress bar class ("msctls_progress32"): a range, a position kept
// within it, a step, and a sunken bar filled in blocks (or smoothly) up to the position.

#include "platform/base/Types.h"

namespace platform {

LRESULT ProgressWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform
