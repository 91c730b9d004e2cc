#pragma once
// The scroll bars in a window's frame (WS_VSCROLL, WS_HSCROLL): where they lie, drawing them from
// the window's scroll state, shown and hidden as the range needs, and the mouse on them: presses on
// the arrows and page areas send WM_VSCROLL / WM_HSCROLL with SB_LINE* and SB_PAGE*, a dragged
// thumb SB_THUMBTRACK and SB_THUMBPOSITION, and every release SB_ENDSCROLL.

#include "platform/base/Types.h"
#include "platform/user/MessageQueue.h"

namespace platform::user {

// Takes the bars the style asks for from a client rectangle (window coordinates).
void SubtractScrollBars(DWORD style, RECT& client);
// A bar's rectangle in window coordinates (SB_HORZ, SB_VERT); false when the window shows none.
bool WindowScrollBarRect(HWND hwnd, int bar, RECT& out);
// HTVSCROLL, HTHSCROLL, HTSIZE for the corner between two bars, or HTNOWHERE.
LRESULT HitTestScrollBars(HWND hwnd, POINT screen);

// Draws the window's bars, if it has any, and marks them drawn.
void PaintWindowScrollBars(HWND hwnd);
// The bar's values changed: drawn at once when `redraw` and on the window's thread, otherwise at its
// next paint.
void ScrollBarChanged(HWND hwnd, BOOL redraw);
// Shows or hides the bar (the style bit, then the frame again) as `show` says.
void ShowWindowScrollBar(HWND hwnd, int bar, bool show);

// A press on a bar (WM_NCLBUTTONDOWN with HTVSCROLL / HTHSCROLL): the mouse is the bar's until the
// button is released.
void BeginScrollBarTracking(HWND hwnd, int hit, POINT screen);
// For DispatchMessage: true when the message is mouse input that a bar being tracked took.
bool TrackScrollBarMouse(const MSG& msg);

} // namespace platform::user
