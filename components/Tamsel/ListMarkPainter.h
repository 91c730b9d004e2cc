#pragma once
// The user lists' marks of the logo resource stand-in, drawn in code: status dots (free, seated,
// ready, playing, offline, looking on), ringed for a friend and crossed for a disliked user, the
// free-seat mark of placeholder rows, and the rights and membership shields.

#include "platform/gdi/Gdi.h"

class CListMarkPainter {
public:
    // Mark m (1 based, the list-icon cell after the badges) in the 21 x 16 cell at (x, y), keyed
    // magenta.
    static void DrawMark(HDC hdc, int x, int y, int mark);
};
