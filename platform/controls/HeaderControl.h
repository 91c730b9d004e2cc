#pragma once
// The window procedure of the header control ("SysHeader32"): a strip of column items with text,
// width and format, drawn with the system look, pressed and resized with the mouse, telling its
// parent with HDN_ notifications.

#include "platform/base/Types.h"

namespace platform {

LRESULT HeaderWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform
