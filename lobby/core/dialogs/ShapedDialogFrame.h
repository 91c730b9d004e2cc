#pragma once
// The frame of the lobby's shaped pop-ups drawn on the options background (the options dialog, the
// user card): the window takes the background picture's size and shape (magenta left out), paints
// it with a bold white title in its top strip, and that strip drags the window.

#include "platform/mfc/Wnd.h"
#include "platform/skin/ImageEx.h"

constexpr RECT SHAPED_FRAME_DRAG_STRIP{0, 0, 438, 26};
constexpr RECT SHAPED_FRAME_TITLE{15, 6, 100, 22};

// Loads the picture, gives the window its size (keeping the window's own without it) and shape.
BOOL ShapeToBackground(CWnd& window, CImageEx& background, LPCSTR skinPath);
// The picture (or the face colour without it) and the title, into the device of a paint.
void PaintShapedFrame(CWnd& window, HDC dc, CImageEx& background, LPCSTR title);
// A press in the top strip drags the window as its caption would: TRUE when it did.
BOOL DragByTopStrip(CWnd& window, POINT point);
// The same for a press (a client point) in any strip of a window's client area.
BOOL DragByStrip(CWnd& window, POINT point, const RECT& strip);
