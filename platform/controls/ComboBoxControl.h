#pragma once
// The window procedure of the "ComboBox" window class.

#include "platform/base/Types.h"

namespace platform {

LRESULT ComboBoxWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform
