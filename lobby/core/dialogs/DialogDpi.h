#pragma once
// Dialog controls scaled for large fonts (the factors of CDpiScale), at the horizontal resolution
// of the dialog's screen.

#include "platform/base/Types.h"

class CWnd;

// Every child window, moved without repainting and given the skin's font.
void ScaleChildrenForDpi(CWnd* dialog);
// The listed controls; without `scaleSize` only their top-left corners move. The dialog then gets
// the skin's font.
void ScaleControlsForDpi(CWnd* dialog, const UINT* ids, int count, BOOL scaleSize);

// The same at a given resolution.
void ScaleChildrenForDpiAt(CWnd* dialog, int dotsPerInch);
void ScaleControlsForDpiAt(CWnd* dialog, const UINT* ids, int count, BOOL scaleSize, int dotsPerInch);
