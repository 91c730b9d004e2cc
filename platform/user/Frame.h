#pragma once
// The thickness of the frame that the styles give a window outside its client area, and where the
// caption strip and its buttons lie in it.

#include "platform/base/Types.h"

namespace platform::user {

// Left, top, right and bottom thicknesses of the non-client frame (the caption in `top`).
RECT FrameInsets(DWORD style, DWORD exStyle);

// The window's own edge (border, dialog frame or sizing frame), outside the caption.
int WindowEdge(DWORD style, DWORD exStyle);
// The client edge (WS_EX_CLIENTEDGE, WS_EX_STATICEDGE), inside the caption.
int ClientEdge(DWORD exStyle);
// The caption's height with the line under it; 0 without WS_CAPTION.
int CaptionHeight(DWORD style, DWORD exStyle);

// The caption strip (without the line under it) in window coordinates for a window `width` wide;
// empty without a caption.
RECT CaptionRect(DWORD style, DWORD exStyle, int width);

enum class CaptionButton { None, Close, Maximize, Minimize };

// Where a caption button lies (window coordinates); false when the styles show none. Minimise and
// maximise come together when either box is asked for; a tool window has only the close button.
bool CaptionButtonRect(DWORD style, DWORD exStyle, int width, CaptionButton button, RECT& out);
// Whether the button does something: its box is in the styles.
bool CaptionButtonEnabled(DWORD style, CaptionButton button);
// The caption button at a point in window coordinates, or None.
CaptionButton CaptionButtonAt(DWORD style, DWORD exStyle, int width, POINT at);

} // namespace platform::user
