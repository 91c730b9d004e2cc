#pragma once
// Window positions kept in [WindowPos] of the user options INI: the top-left corner as one number,
// (left << 16) | (top & 0xFFFF).

#include "platform/base/Types.h"

void SaveWindowPos(LPCSTR key, HWND window);
// Nothing stored: the window is centred, FALSE. Otherwise the stored corner, pulled inside the
// screen (a negative coordinate becomes 1), with the window's size kept; TRUE.
BOOL RestoreWindowPos(LPCSTR key, HWND window);
