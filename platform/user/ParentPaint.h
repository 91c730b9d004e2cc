#pragma once
// A child window's parent painted under it.

#include "platform/base/Types.h"
#include "platform/gdi/GdiTypes.h"

namespace platform::user {

// Paints a child window's parent under it, into the part of the surface that `hdc` (a device on the
// child) may draw: the parent's WM_ERASEBKGND and WM_PAINT there, as if the parent had just painted
// that part itself, also when it clips its children. A control whose parent gave it a hollow brush
// calls it before it draws, so that it shows the parent's drawing and never what it showed before.
void PaintParentUnder(HWND child, HDC hdc);

} // namespace platform::user
