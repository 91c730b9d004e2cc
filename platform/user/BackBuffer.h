#pragma once
// A memory device kept for a window from one paint to the next, so that a buffered paint does not
// make (and fault in) a new bitmap of the client's size every time. The bitmap is made again when
// the size asked for changes, which follows the window's resizing; it goes with the window.

#include "platform/base/Types.h"

namespace platform::user {

// The window's back buffer with a bitmap of `width` by `height` (at least 1 by 1) selected. Its
// pixels are what the last paint left; the device's state is the caller's to save and restore.
HDC BackBufferOf(HWND window, int width, int height);
// Deletes the window's back buffer (when the window is destroyed).
void DropBackBuffer(HWND window);

} // namespace platform::user
