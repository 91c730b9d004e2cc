#pragma once
// GetDCEx: a window's device with a choice of clip. DCX_PARENTCLIP gives the client area's device
// clipped to what shows of the parent's client area, over the parent's other children too, as drag
// feedback that leaves its window needs; DCX_WINDOW the whole window's. The cache and the clipping
// flags change nothing: every device here is a fresh one, clipped as the window's styles say.
// Released with ReleaseDC.

#include "platform/gdi/GdiTypes.h"

constexpr DWORD DCX_WINDOW = 0x00000001;
constexpr DWORD DCX_CACHE = 0x00000002;
constexpr DWORD DCX_CLIPCHILDREN = 0x00000008;
constexpr DWORD DCX_CLIPSIBLINGS = 0x00000010;
constexpr DWORD DCX_PARENTCLIP = 0x00000020;

// `clip` must be null: no region limits the device here.
HDC GetDCEx(HWND hWnd, HRGN clip, DWORD flags);
