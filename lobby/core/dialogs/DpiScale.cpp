/*
 * Scales a rectangle in integer arithmetic, so fractions are dropped.
 */
#include "lobby/core/dialogs/DpiScale.h"

RECT CDpiScale::Scale(const RECT& rect, int dotsPerInch, bool scaleSize) {
    if (!Applies(dotsPerInch)) {
        return rect;
    }
    RECT scaled;
    // At 120 dots per inch a left of 200 becomes 150, a top of 200 becomes 160.
    scaled.left = rect.left * 90 / dotsPerInch;
    scaled.top = rect.top * 96 / dotsPerInch;
    if (scaleSize) {
        scaled.right = rect.right * 90 / dotsPerInch;
        scaled.bottom = rect.bottom * 96 / dotsPerInch;
    } else {
        scaled.right = scaled.left + (rect.right - rect.left);
        scaled.bottom = scaled.top + (rect.bottom - rect.top);
    }
    return scaled;
}
