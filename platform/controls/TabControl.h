#pragma once
// The window procedure of the tab class ("SysTabControl32"): a row of tabs along the top with
// texts, images and data; a click on another tab asks the parent (TCN_SELCHANGING, which may
// refuse) and then tells it (TCN_SELCHANGE); a selection made by the program is not told.

#include "platform/base/Types.h"

namespace platform {

LRESULT TabWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform
