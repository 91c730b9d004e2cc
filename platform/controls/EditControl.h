#pragma once
// The window procedure of the "Edit" window class.

#include "platform/base/Types.h"

namespace platform {

LRESULT EditWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform
