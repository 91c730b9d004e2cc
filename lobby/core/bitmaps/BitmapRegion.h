#pragma once
// The settings object's shape of a bitmap as a region: every pixel whose red, green and blue each
// lie between the key colour's value and that value plus the tolerance's is left out. It is the
// skinned library's region, made 2000 rectangles at a time.

#include "platform/skin/SkinDraw.h"

inline HRGN CreateRegionFromBitmap(HBITMAP bitmap, COLORREF key, COLORREF tolerance) {
    return platform::skin::RegionFromBitmap(bitmap, key, tolerance);
}
