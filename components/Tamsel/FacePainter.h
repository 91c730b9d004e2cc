#pragma once
// The pictures of the logo resource stand-in, drawn in code: a face per avatar index (head colour,
// eyes and mouth varied by the index; member faces wear a gold crown) and a numbered-looking badge
// per glory level. Each is drawn into a square or cell of the given device, the rest of it filled
// with the key colour.

#include "platform/gdi/Gdi.h"

class CFacePainter {
public:
    // A face in the square (x, y, size); `member` draws the member crown.
    static void DrawFace(HDC hdc, int x, int y, int size, int index, bool member);
    // Badge n (1 based) in the 21 x 16 cell at (x, y), keyed magenta.
    static void DrawBadge(HDC hdc, int x, int y, int number);
};
