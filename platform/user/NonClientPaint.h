#pragma once
// The system's look of a window's non-client area: the frame edges the styles ask for, the caption
// strip with the window's text and its buttons, and the scroll bars; and the press on a caption
// button, followed until the button is released.

#include "platform/base/Types.h"
#include "platform/user/MessageQueue.h"

namespace platform::user {

// Draws the edges the styles give a window over `rect` (window coordinates) and narrows `rect` to
// what lies inside them: the one-pixel WS_BORDER line, the raised dialog and sizing frames, the
// sunken client edge and the one-pixel static edge. The caption strip is left to the caller.
void DrawFrameEdges(HDC dc, RECT& rect, DWORD style, DWORD exStyle);

// WM_NCPAINT's default: the frame of a top-level window (a control draws its own edges with
// DrawFrameEdges when it paints), the caption of a captioned window, then the scroll bars.
void PaintNonClient(HWND hwnd);
// Sends WM_NCPAINT when the window's frame is to be drawn again and it has one to draw.
void PaintFrameIfDirty(HWND hwnd);
// Draws the caption again now (its text or active state changed), when the window has one.
void RedrawCaption(HWND hwnd);

// A press on a caption button (WM_NCLBUTTONDOWN with HTCLOSE, HTMINBUTTON, HTMAXBUTTON): the button
// shows pressed while the pointer is on it, and a release there sends its WM_SYSCOMMAND.
void BeginCaptionButton(HWND hwnd, int hit);
// For DispatchMessage: true when the message is mouse input that a pressed caption button took.
bool TrackCaptionButtonMouse(const MSG& msg);

} // namespace platform::user
