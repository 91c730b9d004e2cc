#pragma once
// Drawing of the skinned library's bitmaps, shared by its image classes and buttons: copies and
// stretches, colour-keyed copies, tiling, and the shape of a bitmap as a region.

#include "platform/gdi/Gdi.h"

namespace platform::skin {

// The bitmap's size; 0 by 0 for a null or dead handle.
SIZE BitmapSize(HBITMAP bitmap);

// Copies the source rectangle of the bitmap onto the target rectangle by a raster operation,
// stretched when the sizes differ.
BOOL DrawBitmap(HDC dc, HBITMAP bitmap, const RECT& target, const RECT& source, DWORD rop = SRCCOPY);
// The same, leaving out the source's pixels of the colour `key`.
BOOL DrawBitmapKeyed(HDC dc, HBITMAP bitmap, const RECT& target, const RECT& source, COLORREF key);
// Repeats the whole bitmap over the target from its top-left corner; the last row and column of
// copies are cut at the target's edges.
BOOL TileBitmap(HDC dc, HBITMAP bitmap, const RECT& target);

// Inverts the rectangle with the halftone brush (every other pixel), the outline a dragged splitter
// shows over any picture; a second call takes it away.
void InvertHalftone(HDC dc, const RECT& rect);

// Text in the skin font and `colour` on a transparent background (DrawText's `format`).
void DrawSkinText(HDC dc, LPCSTR text, int length, RECT* area, COLORREF colour, UINT format);

// The bitmap's shape as a region in the bitmap's coordinates: every pixel whose red, green and blue
// each lie between the key colour's value and that value plus the tolerance's (capped at 255) is
// left out. Row by row, each run of shape pixels is one rectangle; the rectangles become regions
// 2000 at a time, combined into the result, so a large bitmap never needs one huge record. Null for
// a null or unreadable bitmap; an empty region when every pixel is left out.
HRGN RegionFromBitmap(HBITMAP bitmap, COLORREF key, COLORREF tolerance = 0);

} // namespace platform::skin
