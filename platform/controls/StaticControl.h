#pragma once
// The window procedure of the "Static" window class.

#include "platform/base/Types.h"

namespace platform {

LRESULT StaticWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform
