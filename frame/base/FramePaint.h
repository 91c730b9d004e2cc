#pragma once
// What the frame's windows share in drawing themselves: a paint into a memory bitmap of the client
// size copied in one step, the children repainted after it, one button of a pair shown, and the
// 12-pixel font of their titles and labels.

#include "platform/gdi/GdiTypes.h"

#include <functional>

namespace frame {

// Runs the window's paint: `draw` fills a memory bitmap of the client size, which is then copied.
void PaintBuffered(HWND window, const std::function<void(HDC memory, const RECT& client)>& draw);
// Invalidates every child without erasing, so controls draw over a fresh background.
void InvalidateChildren(HWND window);
// Shows the control `shown` of the dialog and hides `hidden`.
void ShowOneOf(HWND dialog, int shown, int hidden);
// 12 pixels high, normal weight, GB2312 characters, stroke and character precision, variable pitch.
LOGFONT FrameFont(const char* face);

} // namespace frame
