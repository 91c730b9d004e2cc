#pragma once
// A rectangle filled or framed in one colour, with a brush made and dropped for it: what the
// lobby's owner-painted windows draw most.

#include "platform/gdi/Gdi.h"

inline void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

inline void FrameSolid(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}
