#pragma once
// A bitmap's pixels as 32-bit 0x00RRGGBB values, rows from the top.

#include "platform/gdi/GdiTypes.h"

#include <vector>

// Empty when the bitmap cannot be read; `width` and `height` are its size.
std::vector<DWORD> ReadBitmapPixels(HBITMAP bitmap, int& width, int& height);
