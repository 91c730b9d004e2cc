#pragma once
// The window procedure of the tool-tip class ("tooltips_class32"): tools by window or by a
// rectangle of a window with an id, told of the mouse by TTM_RELAYEVENT; a tool the mouse rests
// on shows its text after the initial delay in a small top-most window, which goes after the
// auto-pop delay, when the mouse leaves the tool or a button is pressed.

#include "platform/base/Types.h"

namespace platform {

LRESULT ToolTipWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform
