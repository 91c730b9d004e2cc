#pragma once
// The window procedure of the "Button" window class.

#include "platform/base/Types.h"

namespace platform {

LRESULT ButtonWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform
