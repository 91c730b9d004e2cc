#pragma once
// The shape of a bitmap as a region: every pixel whose red, green and blue each lie between the key
// colour's value and that value plus the tolerance's is left out.

#include "platform/gdi/GdiTypes.h"

HRGN CreateRegionFromBitmap(HBITMAP bitmap, COLORREF key, COLORREF tolerance);
