#pragma once
// The window procedure of the scroll-bar class ("ScrollBar"): arrows at both ends and a thumb
// sized by the page; presses send WM_VSCROLL or WM_HSCROLL (SB_LINE*, SB_PAGE*, SB_THUMBTRACK while
// the thumb is dragged, SB_THUMBPOSITION where it is let go, then SB_ENDSCROLL) to the parent with
// the control's handle; as on Windows the parent moves the position itself.

#include "platform/base/Types.h"

namespace platform {

constexpr UINT SBM_SETPOS = 0x00E0;
constexpr UINT SBM_GETPOS = 0x00E1;
constexpr UINT SBM_SETRANGE = 0x00E2;
constexpr UINT SBM_GETRANGE = 0x00E3;
constexpr UINT SBM_SETRANGEREDRAW = 0x00E6;
constexpr UINT SBM_SETSCROLLINFO = 0x00E9;
constexpr UINT SBM_GETSCROLLINFO = 0x00EA;

LRESULT ScrollBarWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform
