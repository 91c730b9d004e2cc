#pragma once
// The scaling of dialog controls for large fonts: above 100 dots per inch horizontal coordinates
// are multiplied by 90 / resolution and vertical ones by 96 / resolution (the dialogs were laid out
// for a narrower font than the system's at 96). At 100 dots per inch or less nothing changes.

#include "platform/base/Types.h"

class CDpiScale {
public:
    static bool Applies(int dotsPerInch) { return dotsPerInch > 100; }
    // The rectangle scaled for the resolution; without `scaleSize` only its top-left corner moves
    // and its size stays.
    static RECT Scale(const RECT& rect, int dotsPerInch, bool scaleSize);
};
