/*
 * Rectangle arithmetic on plain RECT values, with no state kept between calls. Null pointers make
 * a call return FALSE, except that IsRectEmpty counts null as empty. The combining functions rest
 * on IsRectEmpty and store an empty result as all zeros. They work out the new value before
 * writing it, so the destination may be one of the sources.
 */
#include "platform/user/Rects.h"

#include <algorithm>

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (rect == nullptr) {
        return FALSE;
    }
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) {
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT dst, const RECT* src) {
    if (dst == nullptr || src == nullptr) {
        return FALSE;
    }
    *dst = *src;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) {
    // Inverted rectangles count as empty too, not only those of zero width or height.
    return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top ? TRUE : FALSE;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    return a != nullptr && b != nullptr && a->left == b->left && a->top == b->top && a->right == b->right &&
                   a->bottom == b->bottom
               ? TRUE
               : FALSE;
}

BOOL PtInRect(const RECT* rect, POINT pt) {
    // With the right and bottom edges left out, a point on the border between two adjoining
    // rectangles belongs to just one of them.
    return rect != nullptr && pt.x >= rect->left && pt.x < rect->right && pt.y >= rect->top &&
                   pt.y < rect->bottom
               ? TRUE
               : FALSE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
    if (rect == nullptr) {
        return FALSE;
    }
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy) {
    if (rect == nullptr) {
        return FALSE;
    }
    // Both sides move, so the width grows by twice dx: {10, 10, 20, 20} inflated by 2 and 3
    // becomes {8, 7, 22, 23}. Negative amounts shrink it and may turn it inside out.
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (dst == nullptr || a == nullptr || b == nullptr) {
        return FALSE;
    }
    // Rectangles that only touch do not overlap: {0, 0, 10, 10} and {10, 0, 20, 10} give left 10
    // and right 10, which is empty.
    const RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                 std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        *dst = RECT{};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (dst == nullptr || a == nullptr || b == nullptr) {
        return FALSE;
    }
    // An empty rectangle adds nothing, wherever it lies; taking its corners into the minimum and
    // maximum would stretch the result towards it.
    if (IsRectEmpty(a)) {
        *dst = IsRectEmpty(b) ? RECT{} : *b;
    } else if (IsRectEmpty(b)) {
        *dst = *a;
    } else {
        *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                    std::max(a->bottom, b->bottom)};
    }
    return IsRectEmpty(dst) ? FALSE : TRUE;
}

BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (dst == nullptr || a == nullptr || b == nullptr) {
        return FALSE;
    }
    // From {0, 0, 10, 10}, taking {0, 0, 4, 10} leaves {4, 0, 10, 10}. Taking {3, 0, 6, 10} would
    // leave two pieces, and {0, 0, 4, 4} an L shape, so both return the first rectangle whole. A
    // full cover moves left up to right, and the last step turns that into zeros.
    RECT r = *a;
    RECT overlap{};
    if (IntersectRect(&overlap, a, b)) {
        // Only a cut that leaves a rectangle changes the result, as on Windows.
        if (overlap.top == r.top && overlap.bottom == r.bottom) {
            if (overlap.left == r.left) {
                r.left = overlap.right;
            } else if (overlap.right == r.right) {
                r.right = overlap.left;
            }
        } else if (overlap.left == r.left && overlap.right == r.right) {
            if (overlap.top == r.top) {
                r.top = overlap.bottom;
            } else if (overlap.bottom == r.bottom) {
                r.bottom = overlap.top;
            }
        }
    }
    *dst = IsRectEmpty(&r) ? RECT{} : r;
    return IsRectEmpty(dst) ? FALSE : TRUE;
}
